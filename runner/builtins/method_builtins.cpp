/*
 * Makes, inspects and calls method objects, which pair a function with an optional bound self. A
 * function index goes through MethodFromIndex, which wraps a built-in or builds a script method,
 * while an existing script method is rebuilt around the new self. Unbound results made from an
 * index are kept in one shared cache, tied to the current global object container, which also
 * keeps them alive. A call through an array works on copies of the chosen elements.
 */
#include "runner/builtins/method_builtins.h"

#include <vector>

#include "runner/base/method_function_index.h"
#include "runner/base/instance.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/id_hash_map.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Unbound methods by function index. Its methods live in the global object container, so the
// cache belongs to the container it was filled under; without a container nothing is cached
// (the methods would not be pinned).
struct MethodCache {
  IdHashMap map{8};
  // Serves only as an identity to compare with the current container.
  const GCObjectContainer* container = nullptr;
};
MethodCache g_cache;

IdHashMap* CacheForCurrentContainer() {
  if (g_globalObjectContainer == nullptr) return nullptr;
  // A different container means the cached methods were pinned elsewhere, so the old entries are
  // dropped before the map is used again.
  if (g_cache.container != g_globalObjectContainer) {
    g_cache.map.Clear();
    g_cache.container = g_globalObjectContainer;
  }
  return &g_cache.map;
}

void Remember(int32_t index, VxObjectBase* method) {
  IdHashMap* cache = CacheForCurrentContainer();
  if (cache == nullptr) return;
  // The map holds only a raw pointer, so the container must take the method as well to keep it
  // alive while it is cached.
  GlobalObjectContainer_Add(method);
  cache->Insert(index, method);
}

inline void MethodSetObject(RValue& result, VxObjectBase* object) {
  // The old value has to be released before its pointer and kind are overwritten, or its reference
  // would be lost.
  RValue_ReleaseIfRef(&result);
  result.obj = object;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

inline void Bind(CScriptRef* m, VxObjectBase* self) {
  // Without a self the method's boundSelf stays as it was created, which is what makes it unbound.
  if (self == nullptr) return;
  m->boundSelf.obj = self;
  m->boundSelf.flags = 0;
  m->boundSelf.kind = KIND_OBJECT;
  // Tells the collector about the new reference from the method to its self.
  GC_WriteBarrier(m, self);
}

inline CScriptRef* AsMethodObject(const RValue& v) {
  // The kind is masked before the comparison, and the object kind is checked before the downcast;
  // structs and other objects give null.
  return (v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr &&
                 v.obj->objectKind == OBJECT_KIND_METHOD
             ? static_cast<CScriptRef*>(v.obj)
             : nullptr;
}

// A new method running the script, bound to self when given. The script's static struct is
// shared with its code unit (made on first use, named for the script).
CScriptRef* MakeScriptMethod(CScript* s, VxObjectBase* self) {
  CCode* code = s->GetCode();
  RValue v;
  v.flags = 0;
  RValue_InitNewMethod(&v);
  auto* m = static_cast<CScriptRef*>(v.obj);
  // Until this function returns, the method is reachable only through locals, so it is rooted
  // while further objects such as the statics are created. The destructor of Pop removes the root
  // on each way out, including an exception.
  GCRoots_Push(m);
  struct Pop {
    ~Pop() { GCRoots_PopOne(); }
  } pop;
  m->className = "method";
  // The script's own statics come first, then those of its code unit; a new struct is made only
  // when neither exists. Storing the choice in both places lets later methods of the script find
  // the same struct.
  VxObjectBase* statics = s->statics != nullptr ? s->statics : (code != nullptr ? code->statics : nullptr);
  if (statics == nullptr) {
    statics = Prototype_Create();
    statics->className = s->name;
  }
  s->statics = statics;
  if (code != nullptr) code->statics = statics;
  m->name = s->name;
  m->statics = statics;
  GC_WriteBarrier(m, statics);
  if ((s->codeNumber & 0x80000000u) != 0) m->flags |= VXOBJ_CONSTRUCTOR;
  Bind(m, self);
  // A compiled routine is how this runner runs a script; the record serves the interpreter.
  if (s->compiled != nullptr) {
    m->compiled = Value_CompiledEntryRoutine(s->compiled);
  } else {
    m->script = s;
  }
  return m;
}

CScript* ScriptOfMethod(const CScriptRef* m) {
  // Reverses the choice made in MakeScriptMethod: a method that holds a script record gives it
  // directly, and one that holds a compiled routine is looked up by that routine. A wrapped
  // built-in that matches no script gives null.
  if (m->script != nullptr) return m->script;
  return m->compiled != nullptr ? Script_FindByRoutine(m->compiled) : nullptr;
}

// The function a method value of `method` is made from, by index.
void MethodFromIndex(RValue& result, int32_t i, VxObjectBase* self) {
  // Only unbound methods are shared; one with a self has to be its own object.
  if (self == nullptr) {
    if (IdHashMap* cache = CacheForCurrentContainer()) {
      if (void* cached = cache->Find(i)) {
        MethodSetObject(result, static_cast<VxObjectBase*>(cached));
        return;
      }
    }
  }
  if (i == -1) return;
  // The low 24 bits are tried as a built-in index first. With 178 built-ins, 0x1000005 gives entry
  // 5, while 0x10000C8 gives 200, which is too large, and its set bit 24 then ends the search with
  // result untouched.
  const int32_t builtin = i & 0xFFFFFF;
  if (builtin < g_builtinFunctions.count) {
    const BuiltinFunctionEntry& entry = g_builtinFunctions.entries[builtin];
    auto* fn = static_cast<CScriptRef*>(FunctionObject_CreateNative(entry.routine, entry.argc, false));
    fn->name = entry.name;
    Bind(fn, self);
    if (self == nullptr) Remember(i, fn);
    MethodSetObject(result, fn);
    return;
  }
  if ((i & 0x1000000) != 0) return;
  CScript* s = i >= FUNCTION_ID_SCRIPT_BASE ? Script_Get(i - FUNCTION_ID_SCRIPT_BASE) : Script_FindByCodeIndex(i);
  // An index that names no script gives undefined rather than a value without an object.
  if (s == nullptr) return;
  CScriptRef* m = MakeScriptMethod(s, self);
  if (self == nullptr) Remember(i, m);
  MethodSetObject(result, m);
}

}  // namespace

void Builtins_MethodCacheForget() {
  g_cache.map.Clear();
  // Clearing the container too makes the next lookup adopt the current one afresh.
  g_cache.container = nullptr;
}
}  // namespace bw

void method(RValue& result, CInstance* self, CInstance* other, int, RValue* args) {
  using bw::AsMethodObject;
  using bw::MakeScriptMethod;
  using bw::MethodFromIndex;
  using bw::MethodSetObject;
  using bw::ScriptOfMethod;
  const RValue& context = args[0];
  // Stays null for an undefined context, which asks for an unbound method.
  VxObjectBase* bound = nullptr;
  const uint32_t k = context.kind & KIND_MASK;
  if (k == KIND_OBJECT) {
    bound = context.obj;
  } else if (k != KIND_UNDEFINED) {
    const int32_t id = bw::RValue_ToInt32(&context);
    bound = bw::Value_AsObject(bw::InstanceIterator_FirstOf(self, other, id));
    // An id without an instance is an error, except -16, which goes on with no bound self.
    if (bound == nullptr && id != -16) {
      bw::Runtime_ReportError("Unable to find instance for id %d", id);
      return;
    }
  }
  const RValue& function = args[1];
  if ((function.kind & KIND_MASK) == KIND_OBJECT) {
    CScriptRef* given = AsMethodObject(function);
    if (given == nullptr) return;
    CScript* s = ScriptOfMethod(given);
    if (s == nullptr) {
      // A wrapped built-in stays as it is.
      bw::RValue_ReleaseIfRef(&result);
      bw::RValue_CopyInit(&result, &function);
      return;
    }
    // Builds a new method from the same script; the given one keeps its own self, which is not
    // carried over.
    MethodSetObject(result, MakeScriptMethod(s, bound));
    return;
  }
  MethodFromIndex(result, bw::Arg_GetInt32(args, 1), bound);
}

void method_get_index(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // A value that is not a method leaves result as the caller set it.
  if (bw::AsMethodObject(args[0]) == nullptr) return;
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, bw::kHandleScript, bw::Method_GetFunctionIndex(&args[0]));
}

void method_get_self(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CScriptRef* m = bw::AsMethodObject(args[0]);
  if (m == nullptr || (m->boundSelf.kind & KIND_MASK) != KIND_OBJECT || m->boundSelf.obj == nullptr) return;
  VxObjectBase* self = m->boundSelf.obj;
  // An instance is returned as a handle made from its id, while another kind of object is returned
  // as the object itself.
  if (self->objectKind == OBJECT_KIND_INSTANCE) {
    bw::RValue_ReleaseIfRef(&result);
    bw::Value_InitRef(&result, bw::kHandleInstance, bw::Value_AsInstance(self)->id);
    return;
  }
  bw::MethodSetObject(result, self);
}

void method_call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  if (argc <= 0) {
    bw::Runtime_ReportError("method_call : wrong number of arguments");
    return;
  }
  const ScriptArray* array = nullptr;
  if (argc >= 2) {
    if ((args[1].kind & KIND_MASK) != KIND_ARRAY) {
      bw::Runtime_ReportError("method_call : argument 1 must be an array");
      return;
    }
    array = args[1].arr;
  }
  const int64_t length = array != nullptr && array->elements != nullptr ? array->length : 0;
  // Offset and count are widened to 64 bits, so the sums and the negation below cannot overflow.
  const int64_t offset = argc > 2 ? bw::Arg_GetInt32(args, 2) : 0;
  const int64_t wanted = argc > 3 ? bw::Arg_GetInt32(args, 3) : length;
  // A negative offset counts from the end: with length 5, -2 starts at element 3.
  int64_t start = offset < 0 ? offset + length : offset;
  if (start > length) start = length;
  int64_t count;
  int64_t step;
  if (wanted >= 0) {
    step = 1;
    // A start before the array is taken as its first element.
    if (start < 0) start = 0;
    // Trims a count that runs past the end: length 5, start 3 and wanted 4 leave 2 elements.
    count = start + wanted > length ? length - start : wanted;
  } else {
    step = -1;
    // A backward walk starts on the last element at most.
    if (start >= length) start = length - 1;
    // A negative count walks towards the front and stops at element 0: start 3 with -2 takes
    // elements 3 and 2, while start 1 with -4 takes only 1 and 0. An empty array puts start at -1
    // and gives no elements.
    count = start + wanted >= 0 ? -wanted : start + 1;
    if (start < 0) count = 0;
  }
  // The callee gets copies: a callee that resizes the array must not leave it reading freed
  // elements.
  std::vector<RValue> values(static_cast<size_t>(count > 0 ? count : 0));
  // Both vectors get their full size up front, so the addresses stored in pointers stay valid.
  std::vector<RValue*> pointers(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    bw::RValue_CopyInit(&values[i], &array->elements[start + int64_t(i) * step]);
    pointers[i] = &values[i];
  }
  struct Release {
    std::vector<RValue>& v;
    // Runs even when the called method throws, so the copies are released; the release must not
    // throw itself during unwinding.
    ~Release() {
      for (RValue& x : v) bw::RValue_ReleaseIfRefNoThrow(&x);
    }
  } release{values};
  bw::Method_Call(self, other, result, static_cast<int>(values.size()), args[0], pointers.data());
}
