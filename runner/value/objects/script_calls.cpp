/*
 * Turns a script value into a running call and routes script exceptions. Method_Invoke and
 * Method_InvokeWithOther settle self and other from the method's bound self, then
 * Method_CallObject picks the interpreted, built-in or compiled body; property getters and setters
 * enter by a path of their own. Interpreted bodies run through a runtime hook. An exception is
 * stored in g_pendingException first and raised second, since Exception_Raise reads the value from
 * there. The heap's upward calls are filled while the program's globals are initialised.
 */
#include "runner/value/objects/script_calls.h"

#include <cstring>
#include <vector>

#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/error_objects.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/heap_hooks.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw {
PendingException g_pendingException = {{}, false, nullptr};
RValue g_unhandledExceptionHandler = {{0}, 0, KIND_UNDEFINED};
}  // namespace bw

namespace bw {
namespace {

constexpr int kInlineArgs = 16;

// Keeps self on the owner stack while a native body runs, popping it on every exit.
struct OwnerScope {
  explicit OwnerScope(VxObjectBase* obj) { GCRoots_Push(obj); }
  ~OwnerScope() { GCRoots_PopOne(); }
  // A copy would pop the owner stack a second time for one push.
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;
};

// The variable id of "length", looked up once per launch (bw::Value_ScriptCallsForgetLengthId).
int32_t g_lengthId = -1;

int32_t LengthId() {
  if (g_lengthId < 0) g_lengthId = Variable_GetOrAddId("length");
  return g_lengthId;
}

// The declared parameter count, read from the function's "length" member. A missing, unset or
// undefined member counts as 0, so RunInterpreted then pads nothing.
int32_t FunctionLength(VxObjectBase* fn) {
  const RValue* slot = fn->FindMapSlot(LengthId());
  if (slot == nullptr) return 0;
  const uint32_t k = slot->kind & KIND_MASK;
  if (k == KIND_UNSET || k == KIND_UNDEFINED) return 0;
  return int32_t(RValue_ToReal(slot));
}

// Calls a routine with the compiled signature on values, building the pointer array.
void CallCompiled(CompiledRoutine routine, CInstance* self, CInstance* other, RValue* result,
                  int argc, RValue* args) {
  RValue* inlinePtrs[kInlineArgs];
  std::vector<RValue*> heapPtrs;
  RValue** ptrs = inlinePtrs;
  // Up to 16 arguments need no allocation; a 17th moves the pointer table to the vector, which has
  // to live until the routine returns.
  if (argc > kInlineArgs) {
    heapPtrs.resize(size_t(argc));
    ptrs = heapPtrs.data();
  }
  for (int i = 0; i < argc; ++i) ptrs[i] = &args[i];
  routine(self, other, *result, argc, ptrs);
}

// The interpreted body of a method: a "Locals" frame, missing arguments filled in (not for
// property pairs), an arguments object when the body builds one, then the interpreter.
void RunInterpreted(CInstance* self, CInstance* other, RValue* result, CScriptRef* method,
                    int argc, RValue* args, bool pairCall) {
  CCode* code = method->script->GetCode();
  const uint32_t callFlags = code != nullptr ? code->codeFlags : 0;
  VxObjectBase* locals = Locals_Create(Value_LocalSlotCount());
  if (locals != nullptr && (method->boundValue.kind & KIND_MASK) == KIND_OBJECT)
    locals->poolPrev = method->boundValue.obj;
  std::vector<RValue> filled;
  // A function declaring 3 parameters and called with 1 gets its argument, then two undefined
  // values, and argc becomes 3. Extra arguments are passed on untouched. A pair call sets declared
  // to 0 and so never pads.
  const int32_t declared = pairCall ? 0 : FunctionLength(method);
  if (declared > argc) {
    filled.resize(size_t(declared));
    for (int i = 0; i < declared; ++i) {
      if (i < argc) {
        filled[size_t(i)] = args[i];
      } else {
        filled[size_t(i)].flags = 0;
        bw::Value_InitUndefined(&filled[size_t(i)]);
      }
    }
    args = filled.data();
    argc = declared;
  }
  RValue arguments;
  bw::Value_InitUndefined(&arguments);
  arguments.flags = 0;
  if (!pairCall && (callFlags & 1u) != 0) Arguments_Create(&arguments, method, argc, args, false);
  if (Value_RuntimeHooks().runCode != nullptr) {
    Value_RuntimeHooks().runCode(self, other, result, code, locals, argc, args, &arguments);
  } else {
    Runtime_ReportError("%s", "bytecode needs the interpreter, which this runner lacks");
  }
  // An ordinary call keeps its frame when flag bit 0 or 1 is set, a pair call only for bit 1, as
  // it builds no arguments object. With flags 1 a pair call frees its frame at once and an
  // ordinary call leaves it in place.
  const uint32_t keep = pairCall ? 2u : 3u;
  if (locals != nullptr && (callFlags & keep) == 0) {
    // The collector has to drop the frame before its memory goes, or it could later visit a freed
    // object.
    GC_ForgetObject(locals);
    locals->FreeImmediately(true);
  }
}

// Runs the function object a property pair slot holds, with self as self and other.
void CallPairFunction(VxObjectBase* fn, CInstance* self, RValue* result, int argc, RValue* args) {
  if (fn->objectKind == OBJECT_KIND_METHOD) {
    CScriptRef* m = static_cast<CScriptRef*>(fn);
    if (m->script != nullptr) {
      RunInterpreted(self, self, result, m, argc, args, true);
      return;
    }
    if (m->builtin != nullptr || m->compiled != nullptr) {
      Method_CallObject(self, self, result, m, argc, args);
      return;
    }
  }
  // A native function without routines: its "[[Call_Cpp_Builtin]]" member holds the routine.
  const int32_t id = Variable_FindId("[[Call_Cpp_Builtin]]");
  const RValue* slot = id < 0 ? nullptr : fn->FindMapSlot(id);
  if (slot == nullptr || (slot->kind & KIND_MASK) != KIND_PTR || slot->ptr == nullptr) return;
  using NativeCall = void (*)(CInstance*, int, RValue*);
  // The signature has room for one value pointer: a setter call passes its argument, a getter
  // call, with argc 0, passes the result to be written.
  reinterpret_cast<NativeCall>(slot->ptr)(self, 0, argc > 0 ? args : result);
}

// The heap's calls up (heap_hooks.h), filled as the program starts: the heap finalises objects,
// frees structs and reads a struct as a number without naming this layer.
void CallMethodForHeap(VxObjectBase* self, RValue* result, const RValue* method) {
  Method_Invoke(self, result, method, 0, nullptr);
}

// A missing "dispose" member, or one that cannot be called, is passed over. The method's return
// value is released here because nobody else receives it.
void DisposeStruct(VxObjectBase* object) {
  RValue dispose;
  dispose.i64 = 0;
  dispose.flags = 0;
  dispose.kind = KIND_UNSET;
  JS_Get(object, &dispose, "dispose");
  if (dispose.Kind() == KIND_OBJECT && JS_IsCallable(&dispose)) {
    RValue result;
    result.i64 = 0;
    result.flags = 0;
    result.kind = KIND_UNDEFINED;
    Method_Invoke(object, &result, &dispose, 0, nullptr);
    RValue_Release(&result);
  }
}

void ReadAccessor(RValue* dest, RValue* slot, VxObjectBase* self) {
  RValue_GetIndexed(dest, slot, self, static_cast<int32_t>(0x80000000u));
}

bool StructNumber(RValue* out, const RValue* v) { return JS_ToNumber(out, v, false) == 0; }

// The variable exists for its initialiser, which stores the functions during start-up; nothing
// reads it, hence maybe_unused.
[[maybe_unused]] const bool g_heapHooksFilled = [] {
  HeapHooks& calls = Value_HeapHooks();
  calls.callMethod = CallMethodForHeap;
  calls.disposeStruct = DisposeStruct;
  calls.readAccessor = ReadAccessor;
  calls.structNumber = StructNumber;
  return true;
}();

}  // namespace
}  // namespace bw

// Returns 1 and leaves result alone when the value is no method. A bound self replaces the caller
// as self while the caller is passed as other; without one the caller serves as both.
int bw::Method_Invoke(CInstance* self, RValue* result, const RValue* method, int argc, RValue* args) {

  if (!bw::Value_IsMethodValue(method)) return 1;
  CScriptRef* m = static_cast<CScriptRef*>(method->obj);
  CInstance* callSelf = self;
  if ((m->boundSelf.kind & KIND_MASK) == KIND_OBJECT && m->boundSelf.obj != nullptr)
    callSelf = bw::Value_AsInstance(m->boundSelf.obj);
  return Method_CallObject(callSelf, self, result, m, argc, args);
}

// The given other counts only for an unbound method. With self A, other B and a method bound to C,
// the body runs with self C and other A; unbound, it runs with A and B.
int bw::Method_InvokeWithOther(CInstance* self, CInstance* other, RValue* result, const RValue* method,
                                    int argc, RValue* args) {

  if (!bw::Value_IsMethodValue(method)) return 1;
  CScriptRef* m = static_cast<CScriptRef*>(method->obj);
  if ((m->boundSelf.kind & KIND_MASK) == KIND_OBJECT && m->boundSelf.obj != nullptr)
    return Method_CallObject(bw::Value_AsInstance(m->boundSelf.obj), self, result, m, argc, args);
  return Method_CallObject(self, other, result, m, argc, args);
}

// The first body present wins, in the order script, builtin, compiled. A method with none of them
// does nothing and still returns 0, so the return code does not tell whether a body ran.
int bw::Method_CallObject(CInstance* self, CInstance* other, RValue* result, CScriptRef* method,
                               int argc, RValue* args) {
  using bw::CallCompiled;
  using bw::OwnerScope;
  using bw::RunInterpreted;
  if (method->script != nullptr) {
    RunInterpreted(self, other, result, method, argc, args, false);
  } else if (method->builtin != nullptr) {
    OwnerScope owner(bw::Value_AsObject(self));
    method->builtin(*result, self, other, argc, args);
  } else if (method->compiled != nullptr) {
    OwnerScope owner(bw::Value_AsObject(self));
    // Built-in routines take the values as one array, compiled ones an array of pointers, so this
    // branch goes through the adapter.
    CallCompiled(method->compiled, self, other, result, argc, args);
  }
  // A script exception never returns here: it leaves as a C++ exception (VxBWSException, or the
  // interpreter's own throw to a frame with a try record), through this call and its caller.
  return 0;
}

// Slot 0 of the pair object holds the getter. A null pair object or absent slot leaves result
// unchanged, while an empty getter turns it into undefined.
void bw::PropertyPair_CallGetter(CInstance* self, RValue* result, const RValue* pair) {
  VxObjectBase* p = pair->obj;
  if (p == nullptr) return;
  const RValue* getter = p->FindMapSlot(0);
  if (getter == nullptr) return;
  const uint32_t k = getter->kind & KIND_MASK;
  if (k == KIND_UNSET || k == KIND_UNDEFINED || getter->obj == nullptr) {
    bw::RValue_ReleaseIfRef(result);
    bw::Value_InitUndefined(result);
    return;
  }
  bw::CallPairFunction(getter->obj, self, result, 0, nullptr);
}

// Slot 1 holds the setter; without one the write is dropped with no error.
void bw::PropertyPair_CallSetter(CInstance* self, const RValue* value, const RValue* pair) {
  VxObjectBase* p = pair->obj;
  if (p == nullptr) return;
  const RValue* setter = p->FindMapSlot(1);
  if (setter == nullptr) return;
  const uint32_t k = setter->kind & KIND_MASK;
  if (k == KIND_UNSET || k == KIND_UNDEFINED || setter->obj == nullptr) return;
  RValue arg = *value;
  // Receives whatever the setter returns, which is then released unused.
  RValue scratch;
  bw::Value_InitUndefined(&scratch);
  scratch.flags = 0;
  bw::CallPairFunction(setter->obj, self, &scratch, 1, &arg);
  bw::RValue_ReleaseIfRef(&scratch);
}

// Turns a plain struct into an "Arguments" object with its own read hook and keeps the values in a
// separate storage struct, held in own slot 1. The indexed values are flagged enumerable, "length"
// and "callee" are not.
void bw::Arguments_Create(RValue* out, VxObjectBase* function, int argc, RValue* args,
                               bool omitCallee) {
  using bw::FunctionLength;
  RValue_InitNewObject(out);
  VxObjectBase* obj = out->obj;
  obj->className = "Arguments";
  obj->getOwnHook = Arguments_GetHook;
  RValue length;
  bw::RValue_InitReal(&length, double(argc));
  length.flags = PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
  Object_DefineOwnProperty(obj, "length", &length, false);

  // The storage covers the larger of the declared and passed counts. A function of length 3 given
  // 1 argument gets 3 slots, the loop writes only the first, and "length" is 1.
  int32_t slots = FunctionLength(function);
  if (slots < argc) slots = argc;
  VxObjectBase* storage =
      bw::VxObjectBase_AllocPooled(uint32_t(slots), KIND_UNDEFINED, OBJECT_KIND_STRUCT);
  RValue* holder = obj->GetOwnSlot(1);
  holder->obj = storage;
  holder->flags = 0;
  holder->kind = KIND_OBJECT;
  // The slot was written directly, so the collector has to be told of the new link from obj to
  // storage.
  bw::GC_WriteBarrier(obj, storage);
  bw::GCRoots_Push(storage);
  for (int i = argc - 1; i >= 0; --i) {
    RValue* slot = storage->GetOwnSlot(i);
    bw::RValue_ReleaseIfRef(slot);
    bw::RValue_CopyOver(slot, &args[i]);
    // Set after the copy, so that the argument's own flags cannot replace the property flags.
    slot->flags = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
  }
  bw::GCRoots_PopOne();
  if (!omitCallee) {
    RValue callee;
    callee.obj = function;
    callee.flags = PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
    callee.kind = KIND_OBJECT;
    ObjectPutHook put = Object_DefineOwnProperty;
    // The nearest prototype with a put hook handles the store; if the chain has none, the property
    // is defined directly.
    for (VxObjectBase* p = obj->prototype; p != nullptr; p = p->prototype) {
      if (p->putHook != nullptr) {
        put = p->putHook;
        break;
      }
    }
    put(obj, "callee", &callee, false);
  }
}

// Numbers below the builtin count name builtins, and from 100000 up they name scripts: 100003 asks
// for script 3 and fails if there is none. Negative numbers and those between the two ranges are
// refused. For a ref only the type code in the upper 32 bits is tested, not the index.
bool bw::RValue_IsCallableRef(const RValue* v) {

  const uint32_t k = v->kind & KIND_MASK;
  if (k == KIND_OBJECT) return bw::Value_IsMethodValue(v);
  if (k == KIND_REF) return uint32_t(uint64_t(v->i64) >> 32) == 0x1000005u;
  if (!bw::Value_KindIsNumberLike(k)) return false;
  const int32_t n = bw::RValue_ToInt32(v);
  if (n < 0) return false;
  if (n < bw::g_builtinFunctions.count) return true;
  return n > 99999 && Script_Get(n - 100000) != nullptr;
}

void bw::Exception_ThrowValue(const RValue* value) {
  bw::PendingException& p = bw::g_pendingException;
  // Raising the value already in the record must not release it first, so the copy is skipped
  // then.
  if (&p.value != value) {
    // Read before the release, because value may point into what the old exception holds.
    const RValue snapshot = *value;
    bw::RValue_ReleaseIfRef(&p.value);
    bw::RValue_CopyInit(&p.value, &snapshot);
  }
  p.pending = true;
  // Reset before raising, since Exception_Raise may leave by a C++ throw and later lines would not
  // run.
  ArrayIndexError.raised = false;
  VariableTargetNotFound = false;
  Exception_Raise();
}

void bw::Exception_ThrowReferenceError(const char* message) {
  RValue text;
  bw::RValue_InitString(&text, message);
  text.flags = 0;
  RValue error;
  bw::Value_InitUndefined(&error);
  ErrorObject_Create("ReferenceError", nullptr, &error, 1, &text);
  bw::RValue_ReleaseIfRef(&text);
  bw::PendingException& p = bw::g_pendingException;
  bw::RValue_ReleaseIfRef(&p.value);
  p.value = error;
  p.pending = true;
  Exception_Raise();
}

// Has three ways out: an interpreter frame takes the exception and the function returns, a struct
// of class "VxBWSException" leaves as a C++ throw, and anything else is reported as unhandled.
// Callers must therefore be ready for it to return.
void bw::Exception_Raise() {
  // An interpreter frame with a try record takes the exception and resumes at its handler.
  auto catchPending = bw::Value_RuntimeHooks().interpreterCatchPending;
  if (catchPending != nullptr && catchPending()) return;
  const RValue& v = bw::g_pendingException.value;
  if ((v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr && v.obj->className != nullptr &&
      std::strcmp(v.obj->className, "VxBWSException") == 0) {
    // Cleared first because the throw leaves at once; from here the C++ exception carries the
    // value.
    bw::g_pendingException.pending = false;
    throw VxBWSException(v);
  }
  const std::string text = bw::Value_Text(v);
  if ((v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr &&
      VxObjectBase::HasVariable(v.obj, "callstack")) {
    RValue stack;
    JS_Get(v.obj, &stack, "callstack");
    const std::string stackText = bw::Value_Text(stack);
    bw::Runtime_ReportError("Unable to find a handler for exception %s\n%s\n", text.c_str(),
                                 stackText.c_str());
    return;
  }
  bw::Runtime_ReportError("Unable to find a handler for exception %s\n", text.c_str());
}

// -1, -2 and -5 are answered here. Of the other negatives only -3 goes on to the hook, together
// with targets from 0 up; -4 gives null. An unfilled hook gives null as well.
CInstance* bw::InstanceIterator_FirstOf(CInstance* self, CInstance* other, int target) {
  switch (target) {
    case -1:
      return self;
    case -2:
      return other;
    case -5:
      return bw::Value_AsInstance(bw::Value_GlobalObject());
    default:
      break;
  }
  if (target < 0 && target != -3) return nullptr;
  // All instances, an object's or one by id: the instances' owner walks the room.
  auto firstOf = bw::Value_RuntimeHooks().firstInstanceOf;
  return firstOf != nullptr ? firstOf(target) : nullptr;
}

void bw::RValue_TakeReferenceAlt3(RValue* dst, const RValue* src) { bw::RValue_TakeReference(dst, src); }

// Needed when variable ids are handed out anew, or LengthId would keep an id that may then belong
// to another name.
void bw::Value_ScriptCallsForgetLengthId() { bw::g_lengthId = -1; }
