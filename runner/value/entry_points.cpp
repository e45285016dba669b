/*
 * Does the work that compiled script routines hand to the runner: calling built-ins and methods,
 * walking instances in `with` loops, reading variables by target, making structs, methods and
 * argument blocks, and ending the process on an unhandled exception. Both call routines check the
 * callee before they clear the result slot. A `with` loop runs Begin, then Next until it gives
 * false, then End, and WithIterator carries the state between them. Static structs are made on
 * first request and remembered in a map, which has to be emptied when the script table goes.
 */
#include "runner/value/entry_points.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/value/function_registry.h"
#include "runner/instance/instance.h"
#include "runner/value/method.h"
#include "runner/value/object_container.h"
#include "runner/value/object_convert.h"
#include "runner/value/room_hooks.h"
#include "runner/value/script_calls.h"
#include "runner/value/scripts.h"
#include "runner/value/seams_code.h"

namespace bw {
int32_t g_pendingNewCount = 0;
bool g_methodOtherIsCallerSelf = true;
int32_t g_exitCode = 0;
}  // namespace bw

namespace bw::entry_points_detail {

// Script number -> static struct; a miss (null included) is remembered.
std::unordered_map<int32_t, VxObjectBase*> g_statics;

constexpr int kInlineArgs = 16;

// Compares whole kinds, so the caller must mask the kind with KIND_MASK first.
bool IsNumberLike(uint32_t k) {
  return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL;
}

// An instance takes part in `with` when it is active and neither destroyed, marked for
// destruction nor deferred.
bool InstanceCounts(const CInstance* inst) { return bw::Instance_CountsForWith(inst); }

// Installs a gathered list (end marker first) and makes its last entry self.
int InstallList(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                const std::vector<CInstance*>& found) {
  const size_t n = found.size();
  // With nothing gathered, self and other stay as they are and the list stays null, which makes
  // Next give false at once.
  if (n == 0) return 0;
  // The extra slot holds the null end marker. For found = {a, b, c} the list is {null, a, b, c}:
  // self starts as c, Next gives b, then a, then meets the marker.
  it->list = static_cast<CInstance**>(std::malloc(sizeof(CInstance*) * (n + 1)));
  it->list[0] = nullptr;
  for (size_t i = 0; i < n; ++i) it->list[i + 1] = found[i];
  // Self is the last gathered; Next moves down from there.
  it->cursor = it->list + n;
  *otherVar = it->savedSelf;
  *selfVar = found[n - 1];
  return int(n);
}

// The one-entry form of InstallList, with no test of instance flags, so it also serves structs.
// The first Next steps onto the marker and ends the loop.
int OneSlot(WithIterator* it, CInstance** selfVar, CInstance** otherVar, CInstance* self) {
  it->list = static_cast<CInstance**>(std::malloc(sizeof(CInstance*) * 2));
  it->list[0] = nullptr;
  it->list[1] = self;
  it->cursor = it->list + 1;
  *otherVar = it->savedSelf;
  *selfVar = self;
  return 1;
}

// The first occurrence keeps its place. The search is linear, so the cost grows with the square of
// the number gathered.
void AddUnique(std::vector<CInstance*>& found, CInstance* inst) {
  for (CInstance* p : found)
    if (p == inst) return;
  found.push_back(inst);
}

}  // namespace bw::entry_points_detail

namespace bw {
void Statics_ForgetAll() { entry_points_detail::g_statics.clear(); }

bool Instance_CountsForWith(const CInstance* inst) {
  const uint32_t f = Instance_Flags(inst);
  // Bit 0x4 must be set and the three bits of 0x100003 clear: flags 0x4 count, flags 0x5 do not,
  // because 0x5 & 0x100003 is 1.
  return (f & 0x4u) != 0 && (f & 0x100003u) == 0;
}

// The first unit of the global list with that index.
CCode* CodeList_FindByIndex(int32_t index) {
  for (CCode* unit = CodeList_Head(); unit != nullptr; unit = unit->next)
    if (unit->index == index) return unit;
  return nullptr;
}
}  // namespace bw

RValue& Builtin_Call(CInstance* self, CInstance* other, RValue& result, int argc, int index,
                     RValue** args) {
  using namespace bw::entry_points_detail;
  // A reference the binder could not resolve carries -1; it must not index the table.
  if (uint32_t(index) >= uint32_t(bw::g_builtinFunctions.count)) {
    Runtime_ReportError("attempting to call invalid function with script index %d", index);
    return result;
  }
  // Up to 16 arguments stay on the stack; a call with 17 or more takes a heap block. The same
  // split is used in Method_Call.
  RValue inlineArgs[kInlineArgs];
  std::vector<RValue> heapArgs;
  RValue* values = inlineArgs;
  if (argc > kInlineArgs) {
    heapArgs.resize(size_t(argc));
    values = heapArgs.data();
  }
  // Bitwise copies: the built-in reads its arguments without owning them.
  for (int i = 0; i < argc; ++i) std::memcpy(&values[i], args[i], sizeof(RValue));
  // Comes after the index check, so a refused call leaves the result as the caller had it.
  RValue_ReleaseIfRef(&result);
  bw::InitUndefined(&result);
  BuiltinFunctionEntry* entry = &bw::g_builtinFunctions.entries[index];
  bw::CurrentBuiltinScope current(entry);
  entry->routine(result, self, other, argc, values);
  return result;
}

// Accepts a method object, or a number or reference that names a function, which is first wrapped
// in an unbound method so that the rest handles one form. Reporting an error can return, so each
// refusal also returns, with the result untouched.
RValue& Method_Call(CInstance* self, CInstance* other, RValue& result, int argc,
                    const RValue& callee, RValue** args) {
  using namespace bw::entry_points_detail;
  const uint32_t k = callee.kind & KIND_MASK;
  RValue temp;
  bw::InitUndefined(&temp);
  const RValue* fn = &callee;
  // The upper 32 bits of a reference are tested before its number is used, so a reference of
  // another type cannot be called through a number that happens to match a function.
  if (k == KIND_REF && uint32_t(uint64_t(callee.i64) >> 32) != 0x1000005u) {
    Runtime_ReportError("argument is not a method, unable to call");
    return result;
  }
  if (IsNumberLike(k) || k == KIND_REF) {
    const int32_t n = RValue_ToInt32(&callee);
    // With 3000 built-ins, 2999 passes as a built-in, 3000 fails both tests, and 100004 passes if
    // that script exists.
    const bool builtin = n >= 0 && n < bw::g_builtinFunctions.count;
    const bool script = n >= 100000 && Script_Exists(n);
    if (!builtin && !script) {
      Runtime_ReportError("attempting to call invalid function with script index %d", n);
      Runtime_ReportError("argument is not a method, unable to call");
      return result;
    }
    bw::MakeUnboundMethod(&temp, n);
    fn = &temp;
  } else if (k != KIND_OBJECT || callee.obj == nullptr ||
             callee.obj->objectKind != OBJECT_KIND_METHOD) {
    Runtime_ReportError("argument is not a method, unable to call");
    return result;
  }

  CScriptRef* method = static_cast<CScriptRef*>(fn->obj);
  RValue_ReleaseIfRef(&result);
  bw::InitUndefined(&result);
  result.flags = 0;

  CInstance* callSelf = self;
  CInstance* callOther = other;
  // A bound object replaces self. If a method bound to S is called with self A and other B, it
  // runs with self S, and with other A or B depending on g_methodOtherIsCallerSelf. An unbound
  // method keeps A and B.
  if ((method->boundSelf.kind & KIND_MASK) == KIND_OBJECT && method->boundSelf.obj != nullptr) {
    callSelf = bw::AsInstance(method->boundSelf.obj);
    callOther = bw::g_methodOtherIsCallerSelf ? self : other;
  }
  if (method->compiled != nullptr) {
    // A compiled routine takes the caller's pointer array as it is; the other path needs the
    // values side by side, and holds its own references to them during the call.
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
      RValue_TakeReference(&values[i], args[i]);
    }
    // Drops those references on a normal return and also when the call throws, hence the no-throw
    // release. It is declared after heapArgs, so it is destroyed first, while the values still
    // exist.
    struct Release {
      RValue* v;
      int n;
      ~Release() {
        for (int i = 0; i < n; ++i) {
          RValue_ReleaseIfRefNoThrow(&v[i]);
          bw::InitUndefined(&v[i]);
        }
      }
    } release{values, argc};
    Method_CallObject(callSelf, callOther, &result, method, argc, values);
  }
  return result;
}

// Gives -1 for undefined and the targets -4, -5 and -7, 0 when nothing is selected, and otherwise
// the number of entries, with self already on the first one to run. Self and other are saved
// before anything else because End restores them whatever the outcome.
int WithIterator_Begin(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                       const RValue* target) {
  using namespace bw::entry_points_detail;
  it->savedSelf = *selfVar;
  it->savedOther = *otherVar;
  it->list = nullptr;
  it->cursor = nullptr;
  const uint32_t k = target->kind & KIND_MASK;
  if (k == KIND_UNDEFINED) return -1;
  if (k == KIND_OBJECT) {
    // A struct value without an object selects nothing.
    if (target->obj == nullptr) return 0;
    return OneSlot(it, selfVar, otherVar, bw::AsInstance(target->obj));
  }
  if (!(IsNumberLike(k) || k == KIND_STRING || k == KIND_REF)) {
    Runtime_ReportError("invalid with reference");
    // Suppressed reporting: nothing runs for a target of an unsupported kind.
    return 0;
  }
  const int32_t t = RValue_ToInt32(target);
  // Negative targets are fixed selectors: -1 and -6 run once for the current self, -2 once for the
  // current other, and -3 for each counting instance in the room.
  switch (t) {
    case -1:
    case -6:
      return OneSlot(it, selfVar, otherVar, it->savedSelf);
    case -2:
      return OneSlot(it, selfVar, otherVar, it->savedOther);
    case -3: {
      std::vector<CInstance*> found;
      for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
        if (InstanceCounts(inst)) found.push_back(inst);
      return InstallList(it, selfVar, otherVar, found);
    }
    case -4:
    case -5:
    case -7:
      return -1;
    default:
      break;
  }
  // -8, -9 and below: nothing runs (no instance is ever taken from the payload).
  if (t < 0) return 0;
  // From here the number's size decides: 42 is an object index and selects its instances, 100042
  // is the id of one instance. An instance that does not count is treated like a missing one.
  if (t < 100000) return WithIterator_CollectObject(it, selfVar, otherVar, t);
  CInstance* inst = bw::Instance_FindById(t);
  if (inst == nullptr || !InstanceCounts(inst)) return 0;
  return OneSlot(it, selfVar, otherVar, inst);
}

// Needs savedSelf already filled in by Begin. The list is a snapshot, so instances created by the
// loop body are not visited.
int WithIterator_CollectObject(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                               int objectIndex) {
  using namespace bw::entry_points_detail;
  if (!bw::Object_Exists(objectIndex)) return 0;
  std::vector<CInstance*> found;
  // The counting part of the object's with-children list is exactly the room's active instances
  // of the object or its descendants.
  for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
    if (InstanceCounts(inst) && bw::Instance_IsOfObject(inst, objectIndex)) AddUnique(found, inst);
  // Instances still waiting to be activated or to change object are gathered too. They may already
  // have been found in the room, and AddUnique keeps the body from running twice for them.
  for (CInstance* inst : bw::Frame_PendingActivations())
    if (InstanceCounts(inst) && bw::Instance_IsOfObject(inst, objectIndex)) AddUnique(found, inst);
  for (CInstance* inst : bw::Frame_PendingObjectChanges())
    if (InstanceCounts(inst) && bw::Instance_IsOfObject(inst, objectIndex)) AddUnique(found, inst);
  return InstallList(it, selfVar, otherVar, found);
}

// Leaves other alone, as it is the same for the whole loop. After false the cursor rests on the
// end marker or is null, so Next must not be called again before a new Begin.
bool WithIterator_Next(WithIterator* it, CInstance** selfVar) {
  if (it->list == nullptr) return false;
  --it->cursor;
  if (*it->cursor == nullptr) return false;
  *selfVar = *it->cursor;
  return true;
}

// Fits every outcome of Begin, since freeing a null list does nothing.
void WithIterator_End(WithIterator* it, CInstance** selfVar, CInstance** otherVar) {
  std::free(it->list);
  it->list = nullptr;
  it->cursor = nullptr;
  *selfVar = it->savedSelf;
  *otherVar = it->savedOther;
}

void Variable_GetOrReport(int targetId, int variableId, int arrayIndex, RValue* result) {
  // Both flags are global and may still be set from an earlier read, so they are cleared before
  // the lookup; afterwards they choose the message. An index error takes precedence over a missing
  // target.
  ArrayIndexError.raised = false;
  VariableTargetNotFound = false;
  if (Variable_GetFromTargetId(targetId, variableId, arrayIndex, result, false, false)) return;
  if (!ArrayIndexError.raised) {
    if (VariableTargetNotFound) {
      Runtime_ReportError("Unable to find any instance for object index '%d' name '%s'",
                          targetId, bw::Object_Name(targetId));
    } else {
      int shown = targetId;
      // Target -1 means self, so the message shows the object index of the current instance
      // instead.
      if (shown == -1) shown = bw::CurrentInstanceObjectIndex();
      Runtime_ReportError("Variable Get %d (%d, %d)", shown, variableId, arrayIndex);
    }
    return;
  }
  Runtime_ReportError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)",
                      ArrayIndexError.index, ArrayIndexError.length, targetId, variableId,
                      variableId, arrayIndex);
}

// Id 100007 becomes number 7, looked up among the scripts first and then among the code units. The
// struct belongs to the script or unit found, and the map only remembers the pointer. Ids below
// 100000 have no statics.
VxObjectBase* Script_GetStatics(int functionId) {
  using namespace bw::entry_points_detail;
  if (functionId < 100000) return nullptr;
  const int32_t number = functionId - 100000;
  auto it = g_statics.find(number);
  if (it != g_statics.end()) return it->second;
  VxObjectBase* statics = nullptr;
  if (CScript* s = Script_Get(number)) {
    if (s->statics == nullptr) s->statics = Prototype_Create();
    statics = s->statics;
  } else if (CCode* unit = bw::CodeList_FindByIndex(number)) {
    VxObjectBase*& unitStatics = unit->statics;
    if (unitStatics == nullptr) unitStatics = Prototype_Create();
    statics = unitStatics;
  }
  g_statics.emplace(number, statics);
  return statics;
}

VxObjectBase* Prototype_Create() {
  VxObjectBase* objectPrototype = ObjectPrototype_Create();
  RValue v;
  RValue_InitNewStruct(&v);
  VxObjectBase* p = v.obj;
  p->flags |= VXOBJ_EXTENSIBLE;
  p->className = "[[Method]]";
  p->prototype = objectPrototype;
  GC_WriteBarrier(p, objectPrototype);
  bw::Object_SetDefaultHooks(p);
  GlobalObjectContainer_Add(p);
  return p;
}

// The counter is taken down at once, so the 1 set by `new` covers a single constructor body: a
// constructor called directly from inside that body finds 0 and is reported.
void Constructor_Begin(VxObjectBase* newStruct, VxObjectBase* statics) {
  const int32_t was = bw::g_pendingNewCount--;
  if (was == 0)
    Runtime_ReportError(
        "calling a constructor directly - constructors should only be called using new\n");
  newStruct->prototype = statics;
  GC_WriteBarrier(newStruct, statics);
}

// Overwrites v without releasing it, so v must not own a value beforehand.
void RValue_InitNewStruct(RValue* v) {
  v->obj = VxObjectBase_AllocPooled(bw::InstanceVariableCount(), KIND_UNSET, OBJECT_KIND_STRUCT);
  v->kind = KIND_OBJECT;
}

void RValue_InitNewMethod(RValue* v) {
  v->obj = new CScriptRef(bw::InstanceVariableCount(), KIND_UNSET);
  v->kind = KIND_OBJECT;
}

// With a null self the method stays unbound and runs with the caller's self. A routine that
// belongs to no script still gives a callable method, only without script statics.
void Method_CreateFromRoutine(RValue* v, CompiledRoutine routine, VxObjectBase* self) {
  RValue_InitNewMethod(v);
  CScriptRef* method = static_cast<CScriptRef*>(v->obj);
  if (self != nullptr) {
    method->boundSelf.obj = self;
    method->boundSelf.flags = 0;
    method->boundSelf.kind = KIND_OBJECT;
    GC_WriteBarrier(method, self);
  }
  method->compiled = routine;
  CScript* s = Script_FindByRoutine(routine);
  if (s == nullptr) return;
  bw::Method_TakeScriptStatics(method, s);
}

VxObjectBase* Locals_Create(int n) {
  // A routine without locals gets null, not an empty struct.
  if (n <= 0) return nullptr;
  VxObjectBase* locals = VxObjectBase_AllocPooled(uint32_t(n), KIND_UNSET, OBJECT_KIND_STRUCT);
  locals->className = "Locals";
  locals->prototype = nullptr;
  return locals;
}

// Takes the larger of the two counts: 2 given and 3 declared make 3 entries, the last undefined,
// while 5 given and 2 declared keep all 5. Every declared argument can thus be read without a
// bounds test.
void ScriptArgs_Build(ScriptArgs* args, int given, int declared, RValue** values) {
  const int n = given > declared ? given : declared;
  args->count = n;
  if (n <= 0) {
    args->storage = nullptr;
    return;
  }
  // One block holds both parts, n pointers and then n values, so a single free is enough and
  // ScriptArgs_Free can find the values again from the count.
  void* storage = CodeMain_Alloc(size_t(n) * (sizeof(RValue*) + sizeof(RValue)));
  RValue** ptrs = static_cast<RValue**>(storage);
  RValue* vals = reinterpret_cast<RValue*>(ptrs + n);
  for (int i = 0; i < n; ++i) {
    if (i < given) {
      vals[i].flags = values[i]->flags;
      vals[i].kind = values[i]->kind;
      vals[i].i64 = values[i]->i64;
      RValue_TakeReference(&vals[i], values[i]);
    } else {
      vals[i].flags = 0;
      bw::InitUndefined(&vals[i]);
    }
    ptrs[i] = &vals[i];
  }
  args->storage = storage;
}

// The count must still be the one set by ScriptArgs_Build, as it locates the values. Clearing both
// fields makes a second call harmless.
void ScriptArgs_Free(ScriptArgs* args) {
  if (args->storage != nullptr) {
    RValue** ptrs = static_cast<RValue**>(args->storage);
    RValue* vals = reinterpret_cast<RValue*>(ptrs + args->count);
    for (int i = 0; i < args->count; ++i) {
      RValue_ReleaseIfRef(&vals[i]);
      bw::InitUndefined(&vals[i]);
    }
    Memory_Free(args->storage);
  }
  args->storage = nullptr;
  args->count = 0;
}

RValue* VxObjectBase_CallGetVarSlotForRead(VxObjectBase* obj, int variableId) {
  return obj->GetVarSlotForRead(variableId);
}

RValue* VxObjectBase_CallGetVarSlotForWrite(VxObjectBase* obj, int variableId) {
  return obj->GetVarSlotForWrite(variableId);
}

namespace bw::entry_points_detail {

// An exception struct, known by its class name, gives its long message and then one line per stack
// entry; any other thrown value gives just its string form. If that conversion fails, only the
// line break is left.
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
    text += bw::ValueText(message);
    text += hashes;
    text += "\n";
    RValue stack;
    RValue_InitUnset(&stack);
    JS_Get(exception.obj, &stack, "stacktrace");
    if ((stack.kind & KIND_MASK) == KIND_ARRAY && stack.arr != nullptr) {
      for (int32_t i = 0; i < stack.arr->length; ++i) {
        text += bw::ValueText(stack.arr->elements[i]);
        text += "\n";
      }
    }
    return text;
  }
  RValue s;
  bw::InitUndefined(&s);
  if (JS_ToString(&s, &exception) == 0) text += bw::ValueText(s);
  RValue_ReleaseIfRef(&s);
  text += "\n";
  return text;
}

}  // namespace bw::entry_points_detail

void Exception_ReportUnhandled(const RValue& exception) {
  using namespace bw::entry_points_detail;
  int32_t code;
  if (JS_IsCallable(&bw::g_unhandledExceptionHandler)) {
    RValue result;
    // Method_Call leaves this 1 in place if it refuses the callee, so the exit code is then 1. A
    // handler that returns nothing leaves undefined, which becomes 0, and one that returns 3 gives
    // 3.
    RValue_InitReal(&result, 1.0);
    result.flags = 0;
    RValue arg = exception;
    RValue* argp = &arg;
    CInstance* global = bw::AsInstance(bw::GlobalObject());
    Method_Call(global, global, result, 1, bw::g_unhandledExceptionHandler, &argp);
    bw::SetErrorReportingSuppressed(true);
    const uint32_t k = result.kind & KIND_MASK;
    code = (k == KIND_UNDEFINED || k == KIND_UNSET) ? 0 : RValue_ToInt32(&result);
  } else {
    const std::string text = UnhandledReportText(exception);
    Error_Show(text.c_str(), true);
    code = 1;
  }
  // Stored first, because Process_Exit does not come back.
  bw::g_exitCode = code;
  bw::Process_Exit(code);
}
