// The internal built-ins ("@@...@@" and a few others) through which compiled and interpreted code
// reach the language's operators. Their registration order fixes their built-in indices.

#include <cstring>
#include <vector>

#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/error_objects.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/globals.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/object_pool.h"

namespace bw {
namespace {

// Answers null for everything that is not a live method object, so callers need a single test. The
// kind is checked before the payload is used as a pointer, and the object kind before the
// downcast, which is valid for methods only.
CScriptRef* AsMethod(const RValue& v) {
  if ((v.kind & KIND_MASK) != KIND_OBJECT || v.obj == nullptr ||
      v.obj->objectKind != OBJECT_KIND_METHOD)
    return nullptr;
  return static_cast<CScriptRef*>(v.obj);
}

// Releases what the result held before overwriting it. A null object is accepted and gives a value
// of object kind with a null pointer, which NullObject relies on.
void SetObject(RValue& result, VxObjectBase* obj) {
  RValue_ReleaseIfRef(&result);
  result.obj = obj;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

// Restores the pending-new count on every exit of a construction.
struct PendingNewScope {
  int32_t saved;
  // The count is 1 just for the constructor about to run. Constructor_Begin takes it back to 0, so
  // a constructor called directly from that body is still reported. The destructor also runs when
  // a C++ exception leaves the call, so a failed construction cannot leave the count raised for
  // its caller.
  PendingNewScope() : saved(bw::g_pendingNewCount) { bw::g_pendingNewCount = 1; }
  ~PendingNewScope() { bw::g_pendingNewCount = saved; }
};

// The constructor a script id names: the global variable named after the script, made from the
// script when the global object does not hold it yet.
bool ConstructorForScript(int32_t n, RValue* out) {
  const char* name = Script_GetName(n);
  VxObjectBase* global = bw::Value_GlobalObject();
  const int32_t id = Variable_GetOrAddId(name);
  RValue* slot = global->FindMapSlot(id);
  // A global that exists but is unset or undefined counts as missing, so it is filled as well.
  if (slot == nullptr || (slot->kind & KIND_MASK) == KIND_UNSET ||
      (slot->kind & KIND_MASK) == KIND_UNDEFINED) {
    RValue made;
    Value_MakeUnboundMethod(&made, n);
    made.flags = 0;
    VxObjectBase::SetValue(global, name, &made, 0);
    // Looked up again because the first search may have found no slot at all, and the value has
    // only now been stored.
    slot = global->FindMapSlot(id);
  }
  *out = *slot;
  return true;
}

// Carries out `new` for a constructor in args[0] and its arguments in the rest. The struct is
// created and placed in the result first, then linked to the constructor's statics, and the body
// runs with it as self. After an error the result therefore already holds the new struct.
void NewBWSObject(RValue& result, CInstance*, CInstance* other, int argc, RValue* args) {
  RValue_ReleaseIfRef(&result);
  RValue_InitNewObject(&result);
  VxObjectBase* created = result.obj;
  RValue ctor;
  RValue_InitUnset(&ctor);
  // With no arguments the constructor stays unset and ends in the reference error below.
  if (argc > 0) ctor = args[0];
  const uint32_t k = ctor.kind & KIND_MASK;
  if (k == KIND_UNSET) {
    Exception_ThrowReferenceError("Trying to find a constructor which does not exist");
    return;
  }
  if (bw::Value_KindIsNumberLike(k) || k == KIND_REF) {
    const int32_t n = RValue_ToInt32(&ctor);
    // Only numbers from 100000 on can name a script. A smaller number, or an id without a script,
    // stays a number and is rejected by the method check that follows.
    if (n >= 100000 && Script_Exists(n)) ConstructorForScript(n, &ctor);
  }
  CScriptRef* method = AsMethod(ctor);
  if (method == nullptr) {
    Runtime_ReportError("Trying to construct something that isn't a function");
    return;
  }
  if ((method->flags & VXOBJ_CONSTRUCTOR) == 0)
    Runtime_ReportError("target function for 'new' must be a constructor");
  // Set before the body runs, so that the body can already reach the statics through its self. The
  // write barrier tells the collector about the new reference.
  created->prototype = method->statics;
  GC_WriteBarrier(created, method->statics);
  CInstance* callSelf = bw::Value_AsInstance(created);
  CInstance* callOther = other;
  // A constructor bound to an object sees that object as other. An unbound one sees the other of
  // the calling code.
  if ((method->boundSelf.kind & KIND_MASK) == KIND_OBJECT && method->boundSelf.obj != nullptr)
    callOther = bw::Value_AsInstance(method->boundSelf.obj);
  // Receives whatever the body returns, which is then dropped: the value of the expression is the
  // new struct already in the result.
  RValue scratch;
  bw::Value_InitUndefined(&scratch);
  scratch.flags = 0;
  {
    PendingNewScope pending;
    // Leaves out the constructor itself: three arguments mean two for the body, args[1] and
    // args[2].
    const int n = argc > 0 ? argc - 1 : 0;
    // A compiled body takes an array of pointers, so the caller's values are passed without
    // copying.
    if (method->compiled != nullptr) {
      std::vector<RValue*> ptrs(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) ptrs[size_t(i)] = &args[i + 1];
      method->compiled(callSelf, callOther, scratch, n, ptrs.data());
    } else {
      // The other path wants the values side by side, so each is copied with its own reference and
      // released after the call.
      std::vector<RValue> copies(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) RValue_CopyInit(&copies[size_t(i)], &args[i + 1]);
      Method_CallObject(callSelf, callOther, &scratch, method, n, copies.data());
      for (RValue& c : copies) RValue_ReleaseIfRef(&c);
    }
  }
  RValue_ReleaseIfRef(&scratch);
  // The class name shares the script's own string instead of copying it, so that string must
  // outlive the struct. The statics object gets the same name, which replaces the one it had
  // before.
  if (method->script != nullptr && method->script->name != nullptr) {
    created->className = method->script->name;
    if (created->prototype != nullptr) created->prototype->className = method->script->name;
  }
}

// Builds an array holding the arguments in order; without arguments the result is an empty array.
void NewBWSArray(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_ReleaseIfRef(&result);
  ScriptArray* array = ScriptArray_Create();
  result.arr = array;
  result.flags = 0;
  result.kind = KIND_ARRAY;
  if (argc <= 0) return;
  // Sized once to its final length before filling. Each element then takes its own reference,
  // because the arguments belong to the caller.
  Value_ScriptArrayResize(array, argc);
  for (int i = argc - 1; i >= 0; --i) RValue_CopyInit(&array->elements[i], &args[i]);
}

void This(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  SetObject(result, bw::Value_AsObject(self));
}

void Global(RValue& result, CInstance*, CInstance*, int, RValue*) {
  SetObject(result, bw::Value_GlobalObject());
}

void Other(RValue& result, CInstance*, CInstance* other, int, RValue*) {
  SetObject(result, bw::Value_AsObject(other));
}

// Gives a value of null kind, unlike NullObject, whose value has object kind and a null pointer.
// TypeOf answers "object" for both.
void Null(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_ReleaseIfRef(&result);
  result.i64 = 0;
  result.flags = 0;
  result.kind = KIND_NULL;
}

void NullObject(RValue& result, CInstance*, CInstance*, int, RValue*) {
  SetObject(result, nullptr);
}

void GetInstance(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  // Without an argument there is nothing to look up, so the search is skipped and a null instance
  // is used.
  CInstance* inst = argc > 0 ? InstanceIterator_FirstOf(self, other, RValue_ToInt32(&args[0]))
                             : nullptr;
  SetObject(result, bw::Value_AsObject(inst));
}

void NewObject(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_ReleaseIfRef(&result);
  RValue_InitNewObject(&result);
  VxObjectBase* obj = result.obj;
  // Arguments come as name and value pairs. An odd one at the end is ignored: with five arguments
  // the loop handles 0 and 2 and stops, since 4 + 1 is not below 5.
  for (int i = 0; i + 1 < argc; i += 2) {
    const char* name = bw::Value_StringText(&args[i]);
    // A name that yields no text drops its pair, and the remaining pairs are still stored.
    if (name == nullptr) continue;
    VxObjectBase::SetValue(obj, name, &args[i + 1],
                           PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  }
}

// Makes the object that holds an accessor pair. The setter arrives as the first argument and the
// getter as the second, but the slots are the other way round: slot 0 is the getter, slot 1 the
// setter.
void NewProperty(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  VxObjectBase* pair = VxObjectBase_AllocPooled(2, KIND_UNSET, OBJECT_KIND_PROPERTY_PAIR);
  const RValue* getter = argc > 1 ? &args[1] : nullptr;
  const RValue* setter = argc > 0 ? &args[0] : nullptr;
  const RValue* sources[2] = {getter, setter};
  for (int slotIndex = 0; slotIndex < 2; ++slotIndex) {
    RValue* slot = pair->GetOwnSlot(slotIndex);
    const RValue* src = sources[slotIndex];
    slot->flags = 0;
    slot->kind = KIND_ACCESSOR;
    // Anything but an object becomes a null accessor, so a property with only a getter or only a
    // setter keeps the same two-slot shape.
    slot->obj = (src != nullptr && (src->kind & KIND_MASK) == KIND_OBJECT) ? src->obj : nullptr;
    if (slot->obj != nullptr) GC_WriteBarrier(pair, slot->obj);
  }
  SetObject(result, pair);
}

void InstanceOf(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue unset;
  // Stands in for a missing operand, so too few arguments give the same reference errors as
  // operands that do not exist.
  RValue_InitUnset(&unset);
  const RValue& lhs = argc > 0 ? args[0] : unset;
  const RValue& rhs = argc > 1 ? args[1] : unset;
  if ((lhs.kind & KIND_MASK) == KIND_UNSET) {
    Exception_ThrowReferenceError("lhs of instanceof does not exist");
    return;
  }
  if ((rhs.kind & KIND_MASK) == KIND_UNSET) {
    Exception_ThrowReferenceError("rhs of instanceof does not exist");
    return;
  }
  RValue_ReleaseIfRef(&result);
  // False is stored before the remaining checks, so the result is defined even when one of them
  // reports an error.
  RValue_InitBool(&result, false);
  if ((rhs.kind & KIND_MASK) != KIND_OBJECT || rhs.obj == nullptr) {
    Runtime_ReportError("Trying to look for instances of something which isn't an object");
    return;
  }
  CScriptRef* fn = AsMethod(rhs);
  if (fn == nullptr) {
    Runtime_ReportError("Trying to find instances of something which isn't a function (2)");
    return;
  }
  if (fn->hasInstance == nullptr) {
    Runtime_ReportError("Trying to find instances of something which isn't a function (1)");
    return;
  }
  // The answer has three values: 1 means an instance, 2 means the left side is no object and is an
  // error, and anything else leaves the false stored above.
  const int answer = fn->hasInstance(fn, &lhs);
  if (answer == 2) {
    Runtime_ReportError("Left-hand side of instanceof is not an object");
    return;
  }
  if (answer == 1) RValue_InitBool(&result, true);
}

// References count as numbers, and a value that was never set reads the same as undefined. Kinds
// without a case, arrays among them, fall to the default. The returned texts are literals, so
// nobody has to free them.
const char* TypeOfName(const RValue& v) {
  switch (v.kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      return "number";
    case KIND_STRING:
      return "string";
    case KIND_UNDEFINED:
    case KIND_UNSET:
      return "undefined";
    case KIND_OBJECT:
      return AsMethod(v) != nullptr ? "function" : "object";
    case KIND_NULL:
      return "object";
    case KIND_BOOL:
      return "boolean";
    default:
      return "[[unknown]]";
  }
}

void TypeOf(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue unset;
  RValue_InitUnset(&unset);
  // The name is determined before the result is released, since the result may share its value
  // with the argument.
  const char* name = TypeOfName(argc > 0 ? args[0] : unset);
  RValue_ReleaseIfRef(&result);
  RValue_InitString(&result, name);
}

// Runs the target's own construct routine, while NewBWSObject creates the struct itself. The
// checks after the method case only choose the error: an unset target is a reference error, and
// objects and other values each get their own message.
void New(RValue& result, CInstance*, CInstance* other, int argc, RValue* args) {
  // Without arguments there is no target to read.
  if (argc <= 0) {
    Runtime_ReportError("Trying to construct something which isn't an object");
    return;
  }
  const RValue& target = args[0];
  const uint32_t k = target.kind & KIND_MASK;
  if (CScriptRef* fn = AsMethod(target)) {
    if (fn->construct == nullptr) {
      Runtime_ReportError("Trying to construct something that does not have a constructor");
      return;
    }
    // Keeps the method reachable for the collector while its construct routine runs. The local
    // struct takes the root off again on return and also when an exception passes through, which
    // keeps pushes and pops balanced.
    GCRoots_Push(fn);
    struct Pop {
      ~Pop() { GCRoots_PopOne(); }
    } pop;
    // The method itself is passed as self, and the target is stripped from the arguments: with
    // three arguments the routine sees two.
    fn->construct(result, bw::Value_AsInstance(fn), other, argc - 1, args + 1);
    return;
  }
  if (k == KIND_UNSET) {
    Exception_ThrowReferenceError("Trying to find a constructor which does not exist");
    return;
  }
  if (k == KIND_OBJECT) {
    Runtime_ReportError("Trying to construct something that isn't a function");
    return;
  }
  Runtime_ReportError("Trying to construct something which isn't an object");
}

void Delete(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc > 0) {
    RValue_ReleaseIfRef(&args[0]);
    bw::Value_InitUndefined(&args[0]);
  }
  RValue_ReleaseIfRef(&result);
  bw::Value_InitUndefined(&result);
}

void Throw(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  bw::PendingException& p = bw::g_pendingException;
  // Lets go of the value left from an earlier throw, because FinishCatch clears the pending mark
  // but leaves the value in place.
  RValue_ReleaseIfRef(&p.value);
  if (argc > 0) {
    // Copied with its own reference, since the argument lives only as long as this call while the
    // exception must survive until something catches it.
    RValue_CopyInit(&p.value, &args[0]);
  } else {
    bw::Value_InitUndefined(&p.value);
  }
  // Marked before raising, so that FinishFinally can tell an exception still under way from a
  // normal exit.
  p.pending = true;
  Exception_Raise();
}

void TryHook(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // A missing position is passed on as -1.
  const int32_t catchAt = argc > 0 ? RValue_ToInt32(&args[0]) : -1;
  const int32_t finallyAt = argc > 1 ? RValue_ToInt32(&args[1]) : -1;
  // The hook is null when no bytecode interpreter is present, and then the try block is reported
  // as an error instead of being entered.
  if (Value_RuntimeHooks().interpreterPushTry != nullptr) {
    Value_RuntimeHooks().interpreterPushTry(catchAt, finallyAt);
  } else {
    Runtime_ReportError("%s", "try blocks need the bytecode interpreter, which this runner lacks");
  }
}

void TryUnhook(RValue&, CInstance*, CInstance*, int, RValue*) {
  if (Value_RuntimeHooks().interpreterPopTry != nullptr) {
    Value_RuntimeHooks().interpreterPopTry();
  } else {
    Runtime_ReportError("%s", "try blocks need the bytecode interpreter, which this runner lacks");
  }
}

void FinishCatch(RValue&, CInstance*, CInstance*, int, RValue*) {
  // The exception counts as handled from here on. Without this, a FinishFinally after the catch
  // would raise it again.
  bw::g_pendingException.pending = false;
  bw::g_pendingException.catchingFrame = nullptr;
}

void FinishFinally(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // With nothing pending the finally block simply ends and the result is left alone. Otherwise the
  // exception continues on its way, and if raising returns, the result gets its own copy of the
  // value.
  if (!bw::g_pendingException.pending) return;
  Exception_Raise();
  RValue_ReleaseIfRef(&result);
  RValue_CopyInit(&result, &bw::g_pendingException.value);
}

// The static struct of the function the interpreter is running, made on first use.
VxObjectBase* RunningFunctionStatics() {
  auto currentScript = Value_RuntimeHooks().interpreterCurrentScript;
  // No hook or no running script gives null, and both callers then do nothing.
  CScript* s = currentScript != nullptr ? currentScript() : nullptr;
  if (s == nullptr) return nullptr;
  if (s->statics == nullptr) {
    s->statics = Prototype_Create();
    // Shares the script's name string without copying it.
    s->statics->className = s->name;
  }
  return s->statics;
}

// Makes the statics of the given script the prototype of the running function's statics, so names
// not found in the first are looked up in the second.
void CopyStatic(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  VxObjectBase* statics = RunningFunctionStatics();
  if (statics == nullptr || argc < 1) return;
  int32_t n = RValue_ToInt32(&args[0]);
  // Accepts a script index or a script id: 3 and 100003 both become 3 here and 100003 in the
  // lookup below.
  if (n >= 100000) n -= 100000;
  VxObjectBase* parent = Script_GetStatics(n + 100000);
  statics->prototype = parent;
  GC_WriteBarrier(statics, parent);
}

// Makes the running function's statics the prototype of self, which is how a struct built by an
// interpreted constructor reaches them.
void SetStatic(RValue&, CInstance* self, CInstance*, int, RValue*) {
  VxObjectBase* statics = RunningFunctionStatics();
  VxObjectBase* obj = bw::Value_AsObject(self);
  // Outside an interpreted function there is no static struct to give.
  if (obj == nullptr || statics == nullptr) return;
  obj->prototype = statics;
  GC_WriteBarrier(obj, statics);
}

void Print(RValue&, CInstance*, CInstance*, int, RValue* args) {
  ErrorConsole_Printf("%s", Arg_GetString(args, 0));
}

void Fail(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The text is passed as an argument and not as the format, so a percent sign in it is printed as
  // it stands. Four registered names share this routine.
  Runtime_ReportError("%s", Arg_GetString(args, 0));
}

// Installs the handler for exceptions nobody catches and returns the previous one. It takes a
// function id, a callable value or undefined, which removes the handler. Everything is checked
// before the first change, so a rejected argument leaves the current handler installed.
void UnhandledHandler(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue handler;
  bw::Value_InitUndefined(&handler);
  handler.flags = 0;
  if (argc > 0) handler = args[0];
  const uint32_t k = handler.kind & KIND_MASK;
  RValue made;
  if (bw::Value_KindIsNumberLike(k) || k == KIND_REF) {
    const int32_t n = RValue_ToInt32(&handler);
    // Valid ids are the built-in indices from 0 up to the table's count, and ids above 99999 that
    // name an existing script. The numbers between are rejected.
    if (!((n >= 0 && n < bw::g_builtinFunctions.count) || (n > 99999 && Script_Exists(n)))) {
      Runtime_ReportError("attempting to call invalid function with script index %d", n);
      return;
    }
    Value_MakeUnboundMethod(&made, n);
    made.flags = 0;
    handler = made;
  } else if (k != KIND_UNDEFINED && !JS_IsCallable(&handler)) {
    Runtime_ReportError("argument needs to be callable");
    return;
  }
  RValue& current = bw::g_unhandledExceptionHandler;
  // The old handler leaves the container before the new one enters. Installing the same object
  // again therefore ends with it registered; the reverse order could take it out.
  if ((current.kind & KIND_MASK) == KIND_OBJECT && current.obj != nullptr)
    GlobalObjectContainer_Remove(current.obj);
  if ((handler.kind & KIND_MASK) == KIND_OBJECT && handler.obj != nullptr)
    GlobalObjectContainer_Add(handler.obj);
  RValue_ReleaseIfRef(&result);
  result = current;  // the previous handler moves into the result
  // Overwrites without a release, which is right only because the old value has just moved to the
  // result and its reference went with it.
  RValue_CopyInit(&current, &handler);
}

}  // namespace
}  // namespace bw

void bw::InternalBuiltins_Register() {
  using bw::CopyStatic;
  using bw::Delete;
  using bw::Fail;
  using bw::FinishCatch;
  using bw::FinishFinally;
  using bw::GetInstance;
  using bw::Global;
  using bw::InstanceOf;
  using bw::New;
  using bw::NewBWSArray;
  using bw::NewBWSObject;
  using bw::NewObject;
  using bw::NewProperty;
  using bw::Null;
  using bw::NullObject;
  using bw::Other;
  using bw::Print;
  using bw::SetStatic;
  using bw::This;
  using bw::Throw;
  using bw::TryHook;
  using bw::TryUnhook;
  using bw::TypeOf;
  using bw::UnhandledHandler;
  // Inserting or moving a line shifts the index of each later entry, and code that calls by index
  // would then reach a different routine. The number after the routine is no limit in
  // Builtin_Call's inline path: this entry has 0 there, yet reads the constructor and its
  // arguments through argc.
  bw::Function_Add("@@NewBWSObject@@", NewBWSObject, 0, 1);
  bw::Function_Add("@@NewBWSArray@@", NewBWSArray, 0, 1);
  bw::Function_Add("@@This@@", This, 0, 1);
  bw::Function_Add("@@Global@@", Global, 0, 1);
  bw::Function_Add("@@try_hook@@", TryHook, 2, 1);
  bw::Function_Add("@@try_unhook@@", TryUnhook, 0, 1);
  bw::Function_Add("@@throw@@", Throw, 1, 1);
  bw::Function_Add("@@finish_catch@@", FinishCatch, 0, 1);
  bw::Function_Add("@@finish_finally@@", FinishFinally, 0, 1);
  bw::Function_Add("$PRINT", Print, 1, 1);
  bw::Function_Add("$FAIL", Fail, 1, 1);
  bw::Function_Add("$ERROR", Fail, 1, 1);
  bw::Function_Add("ERROR", Fail, 1, 1);
  bw::Function_Add("testFailed", Fail, 1, 1);
  bw::Function_Add("@@typeof@@", TypeOf, 1, 1);
  bw::Function_Add("@@new@@", New, 1, 1);
  bw::Function_Add("@@delete@@", Delete, 1, 1);
  bw::Function_Add("exception_unhandled_handler", UnhandledHandler, 1, 1);
  bw::Function_Add("@@instanceof@@", InstanceOf, 2, 1);
  bw::Function_Add("@@Null@@", Null, 0, 1);
  bw::Function_Add("@@NullObject@@", NullObject, 0, 1);
  bw::Function_Add("@@Other@@", Other, 0, 1);
  bw::Function_Add("@@GetInstance@@", GetInstance, 1, 1);
  // A second name for the routine already registered as @@Global@@, with an index of its own.
  bw::Function_Add("@@GlobalScope@@", Global, 0, 1);
  bw::Function_Add("@@NewObject@@", NewObject, 0, 1);
  bw::Function_Add("@@NewProperty@@", NewProperty, 0, 1);
  bw::Function_Add("@@CopyStatic@@", CopyStatic, 1, 1);
  bw::Function_Add("@@SetStatic@@", SetStatic, 1, 1);
}
