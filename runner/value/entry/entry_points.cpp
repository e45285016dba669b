/*
 * Carries out calls to built-ins by table index and to method values, lays out argument blocks for
 * scripts, finishes member reads and writes, and ends the process on an unhandled exception.
 * Argument ownership differs by path: built-ins read bitwise copies that hold no references, while
 * Method_CallObject and the ScriptArgs blocks get copies with references of their own that must be
 * dropped afterwards. A block from ScriptArgs_Build therefore needs a matching ScriptArgs_Free. An
 * unhandled exception goes back through Method_Call when a handler is set.
 */
#include "runner/value/entry/entry_points.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/process_exit.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/object_pool.h"

namespace bw {
// Constructor_Begin takes one off for each constructor it starts; finding 0 there means no new is
// pending.
int32_t g_pendingNewCount = 0;
// Chooses what a bound method sees as other: the caller's self when true, the caller's other when
// false.
bool g_methodOtherIsCallerSelf = true;
int32_t g_exitCode = 0;
}  // namespace bw

namespace bw {
namespace {

// Up to 16 arguments stay on the stack; a call with 17 or more uses a vector.
constexpr int kInlineArgs = 16;

// The value a call's result held, taken out of the result (which becomes undefined) and released
// only when the call ends: the result may be one of the call's own arguments, whose bitwise copy
// the built-in reads, so what it holds must outlive the call.
class ReleasedAfterCall {
 public:
  explicit ReleasedAfterCall(RValue* result) {
    // The plain copy has to come first: it moves the held value over without a new reference, and
    // the next line then clears the slot so that held_ is its one owner.
    Value_CopyPlain(&held_, result);
    Value_InitUndefined(result);
  }
  ~ReleasedAfterCall() {
    // The non-throwing release is needed because this destructor also runs while an error raised
    // by the built-in unwinds.
    if (Value_KindIsReleased(held_.kind)) RValue_ReleaseIfRefNoThrow(&held_);
  }
  // A copy would release the same held value a second time.
  ReleasedAfterCall(const ReleasedAfterCall&) = delete;
  ReleasedAfterCall& operator=(const ReleasedAfterCall&) = delete;

 private:
  RValue held_;
};

}  // namespace
}  // namespace bw

RValue& bw::Value_BuiltinCallGeneral(CInstance* self, CInstance* other, RValue& result, int argc, int index,
                                RValue** args) {
  // A reference the binder could not resolve carries -1; it must not index the table.
  if (uint32_t(index) >= uint32_t(bw::g_builtinFunctions.count)) {
    // The unsigned comparison covers both ends at once: -1 becomes 4294967295 and fails just like
    // an index past the table. The result keeps its old value on this path.
    Runtime_ReportError("attempting to call invalid function with script index %d", index);
    return result;
  }
  RValue inlineArgs[kInlineArgs];
  std::vector<RValue> heapArgs;
  RValue* values = inlineArgs;
  if (argc > kInlineArgs) {
    heapArgs.resize(size_t(argc));
    values = heapArgs.data();
  }
  // Bitwise copies: the built-in reads its arguments without owning them.
  for (int i = 0; i < argc; ++i) bw::Value_CopyArgument(&values[i], args[i]);
  // This must follow the argument copies. If result is also args[0], copying after this line would
  // hand the built-in undefined instead of the value.
  ReleasedAfterCall previous(&result);
  BuiltinFunctionEntry* entry = &bw::g_builtinFunctions.entries[index];
  // Makes the entry the one that the argument readers name in errors. It is declared after
  // previous and so ends first, which leaves the old result to be released last.
  bw::CurrentBuiltinScope current(entry);
  entry->routine(result, self, other, argc, values);
  return result;
}

// Accepts a method object, or a function index held as a number or a suitable reference, which is
// first wrapped in an unbound method. When the callee is refused and the report returns, result is
// left untouched.
RValue& bw::Method_Call(CInstance* self, CInstance* other, RValue& result, int argc,
                             const RValue& callee, RValue** args) {
  using bw::kInlineArgs;
  const uint32_t k = callee.kind & KIND_MASK;
  RValue temp;
  bw::Value_InitUndefined(&temp);
  const RValue* fn = &callee;
  // A reference keeps its type code in the upper 32 bits and its index in the lower ones:
  // 0x0100000500000007 has type code 0x1000005 and index 7.
  if (k == KIND_REF && uint32_t(uint64_t(callee.i64) >> 32) != 0x1000005u) {
    bw::Runtime_ReportError("argument is not a method, unable to call");
    return result;
  }
  if (bw::Value_KindIsNumberLike(k) || k == KIND_REF) {
    const int32_t n = bw::RValue_ToInt32(&callee);
    // Built-ins take the indexes from 0 to count - 1. Scripts start at 100000 and must also exist,
    // so an index between the two ranges is refused.
    const bool builtin = n >= 0 && n < bw::g_builtinFunctions.count;
    const bool script = n >= 100000 && bw::Script_Exists(n);
    if (!builtin && !script) {
      bw::Runtime_ReportError("attempting to call invalid function with script index %d", n);
      bw::Runtime_ReportError("argument is not a method, unable to call");
      return result;
    }
    bw::Value_MakeUnboundMethod(&temp, n);
    fn = &temp;
  } else if (k != KIND_OBJECT || callee.obj == nullptr ||
             callee.obj->objectKind != OBJECT_KIND_METHOD) {
    bw::Runtime_ReportError("argument is not a method, unable to call");
    return result;
  }

  // The cast holds for both sources of fn: temp was just filled with a method, and callee passed
  // the object kind check above.
  CScriptRef* method = static_cast<CScriptRef*>(fn->obj);
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitUndefined(&result);
  result.flags = 0;

  CInstance* callSelf = self;
  CInstance* callOther = other;
  // With caller self A and other C, a method bound to B runs with self B, and with other A or C
  // depending on the flag. An unbound method runs with A and C unchanged.
  if ((method->boundSelf.kind & KIND_MASK) == KIND_OBJECT && method->boundSelf.obj != nullptr) {
    callSelf = bw::Value_AsInstance(method->boundSelf.obj);
    callOther = bw::g_methodOtherIsCallerSelf ? self : other;
  }
  if (method->compiled != nullptr) {
    // The compiled form takes the array of pointers as it is; the other branch needs the values
    // side by side and so copies them.
    method->compiled(callSelf, callOther, result, argc, args);
  } else {
    RValue inlineArgs[kInlineArgs];
    std::vector<RValue> heapArgs;
    RValue* values = inlineArgs;
    if (argc > kInlineArgs) {
      heapArgs.resize(size_t(argc));
      values = heapArgs.data();
    }
    for (int i = 0; i < argc; ++i) {
      values[i] = *args[i];
      bw::RValue_TakeReference(&values[i], args[i]);
    }
    // A local destructor drops the references even if the call throws. It is declared after
    // heapArgs, so it runs before that storage goes away.
    struct Release {
      RValue* v;
      int n;
      ~Release() {
        for (int i = 0; i < n; ++i) {
          bw::RValue_ReleaseIfRefNoThrow(&v[i]);
          bw::Value_InitUndefined(&v[i]);
        }
      }
    } release{values, argc};
    bw::Method_CallObject(callSelf, callOther, &result, method, argc, values);
  }
  return result;
}



void bw::Constructor_Begin(VxObjectBase* newStruct, VxObjectBase* statics) {
  // The test uses the count from before the decrement: 1 means a new is pending and leaves 0,
  // while 0 is reported.
  const int32_t was = bw::g_pendingNewCount--;
  if (was == 0)
    bw::Runtime_ReportError(
        "calling a constructor directly - constructors should only be called using new\n");
  newStruct->prototype = statics;
  // Tells the collector about the reference from newStruct to statics that was just stored.
  bw::GC_WriteBarrier(newStruct, statics);
}





// Builds one block holding n pointers followed by the n values they point to, where n is the
// larger of given and declared. With 2 given and 3 declared, the third value is undefined; with 3
// given and 2 declared, the extra one is kept.
void bw::ScriptArgs_Build(ScriptArgs* args, int given, int declared, RValue** values) {
  const int n = given > declared ? given : declared;
  args->count = n;
  if (n <= 0) {
    args->storage = nullptr;
    return;
  }
  void* storage = bw::CodeMain_Alloc(size_t(n) * (sizeof(RValue*) + sizeof(RValue)));
  RValue** ptrs = static_cast<RValue**>(storage);
  // ScriptArgs_Free finds the values by the same sum from count, so count must not change in
  // between.
  RValue* vals = reinterpret_cast<RValue*>(ptrs + n);
  for (int i = 0; i < n; ++i) {
    if (i < given) {
      // The block is raw memory without constructed values, so the fields are set one by one
      // before the reference is taken.
      vals[i].flags = values[i]->flags;
      vals[i].kind = values[i]->kind;
      vals[i].i64 = values[i]->i64;
      bw::RValue_TakeReference(&vals[i], values[i]);
    } else {
      vals[i].flags = 0;
      bw::Value_InitUndefined(&vals[i]);
    }
    ptrs[i] = &vals[i];
  }
  args->storage = storage;
}

void bw::ScriptArgs_Free(ScriptArgs* args) {
  if (args->storage != nullptr) {
    RValue** ptrs = static_cast<RValue**>(args->storage);
    RValue* vals = reinterpret_cast<RValue*>(ptrs + args->count);
    for (int i = 0; i < args->count; ++i) {
      bw::RValue_ReleaseIfRef(&vals[i]);
      bw::Value_InitUndefined(&vals[i]);
    }
    bw::Memory_Free(args->storage);
  }
  // Clearing storage makes a second call do nothing.
  args->storage = nullptr;
  args->count = 0;
}

RValue* bw::Value_MemberForReadAtSiteRest(VxObjectBase* object, int32_t id, MemberSite& site) {
  return bw::Value_MemberForRead(object, id, site);
}

RValue* bw::Value_MemberForWriteAtSiteRest(VxObjectBase* object, int32_t id, MemberSite& site) {
  return bw::Value_MemberForWrite(object, id, site);
}

void bw::Value_MemberAssignSlow(VxObjectBase* object, int32_t id, RValue* slot, RValue value) {
  // Keeps the object rooted while the assignment runs; each way out pops exactly this one root.
  bw::GCRoots_Push(object);
  // The barrier of the copy logs this member of an old object rather than the whole object.
  const GCMemberStore outer = g_memberStore;
  // A negative id names no member, so the record is left empty. The previous record is restored on
  // both exits, which lets assignments nest.
  g_memberStore = id >= 0 ? GCMemberStore{object, slot, id} : GCMemberStore{};
  try {
    bw::RValue_Assign(slot, &value);
  } catch (...) {
    g_memberStore = outer;
    bw::GCRoots_Pop(1);
    throw;
  }
  g_memberStore = outer;
  bw::GCRoots_Pop(1);
}

namespace bw {
namespace {

// Builds the text in one of two shapes, chosen by class name: a VxBWSException gives its
// longMessage between two rows of 92 hashes, then one line per stack entry; any other value is
// converted to a string.
std::string UnhandledReportText(const RValue& exception) {
  std::string text;
  if ((exception.kind & KIND_MASK) == KIND_OBJECT && exception.obj != nullptr &&
      exception.obj->className != nullptr &&
      std::strcmp(exception.obj->className, "VxBWSException") == 0) {
    const std::string hashes(92, '#');
    RValue message;
    RValue_InitUnset(&message);
    JS_Get(exception.obj, &message, "longMessage");
    text += hashes;
    text += "\n";
    text += bw::Value_Text(message);
    // No newline is added after the message, so this row starts on a line of its own only when
    // longMessage ends with one.
    text += hashes;
    text += "\n";
    RValue stack;
    RValue_InitUnset(&stack);
    JS_Get(exception.obj, &stack, "stacktrace");
    if ((stack.kind & KIND_MASK) == KIND_ARRAY && stack.arr != nullptr) {
      for (int32_t i = 0; i < stack.arr->length; ++i) {
        text += bw::Value_Text(stack.arr->elements[i]);
        text += "\n";
      }
    }
    return text;
  }
  RValue s;
  bw::Value_InitUndefined(&s);
  // Zero means the conversion worked; otherwise the report is just the newline.
  if (JS_ToString(&s, &exception) == 0) text += bw::Value_Text(s);
  RValue_ReleaseIfRef(&s);
  text += "\n";
  return text;
}

}  // namespace
}  // namespace bw

void bw::Exception_ReportUnhandled(const RValue& exception) {
  using bw::UnhandledReportText;
  int32_t code;
  if (bw::JS_IsCallable(&bw::g_unhandledExceptionHandler)) {
    RValue result;
    // Method_Call replaces this 1 with undefined before it runs the handler, so it survives only
    // when the callee is refused, and the exit code is then 1.
    bw::RValue_InitReal(&result, 1.0);
    result.flags = 0;
    RValue arg = exception;
    RValue* argp = &arg;
    CInstance* global = bw::Value_AsInstance(bw::Value_GlobalObject());
    Method_Call(global, global, result, 1, bw::g_unhandledExceptionHandler, &argp);
    bw::Value_SetErrorReportingSuppressed(true);
    const uint32_t k = result.kind & KIND_MASK;
    // A handler that returns nothing gives exit code 0; one that returns 3 gives 3.
    code = (k == KIND_UNDEFINED || k == KIND_UNSET) ? 0 : bw::RValue_ToInt32(&result);
  } else {
    const std::string text = UnhandledReportText(exception);
    if (bw::Value_RuntimeHooks().showError != nullptr) {
      bw::Value_RuntimeHooks().showError(text.c_str(), true);
    } else {
      bw::Value_ErrorConsoleWrite(text.c_str());
    }
    code = 1;
  }
  // Stored before the exit call, so the code is already in place whatever runs during the exit.
  bw::g_exitCode = code;
  bw::Value_ProcessExit(code);
}
