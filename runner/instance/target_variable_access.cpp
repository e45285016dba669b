/*
 * Reads and writes one variable through a target, which is an object value or a number: an
 * instance id, an object index or a negative special id. The entry points sort numbers by range,
 * using the id map from kFirstInstanceId up and the object's instance list plus the pending lists
 * below it, and then hand the instance to the object-level get or set. Reads stop at the first
 * live instance, while writes visit every live match. A failed read leaves its cause in the shared
 * VariableTargetNotFound and ArrayIndexError, from which the report code picks its message, so
 * they must be read before another access changes them.
 */
#include "runner/instance/target_variable_access.h"

#include <cstring>

#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_selection.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/running_code.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/vx_object.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/base/instance.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

// The strict test, for instances met while walking a list: one of the three flags is enough to
// skip the instance.
inline bool IsLive(const CInstance* inst) {
  return (inst->instanceFlags & (bw::INSTANCE_DESTROYED | bw::INSTANCE_DEACTIVATED |
                                 bw::INSTANCE_DESTROY_DEFERRED)) == 0;
}
// Looser than IsLive: a deactivated instance still passes, so it can be read and written by its
// own id while walks over an object or the room pass it by.
inline bool IsUsableById(const CInstance* inst) {
  return (inst->instanceFlags & (bw::INSTANCE_DESTROYED | bw::INSTANCE_DESTROY_DEFERRED)) == 0;
}

// Gives the %s of a report a printable text both when no object has the index and when the object
// has no name.
const char* ObjectNameOrNull(int32_t index) {
  const ObjectAsset* o = ObjectTable_Find(index);
  return o != nullptr && o->name != nullptr ? o->name : "(null)";
}

// Gives -1 for a struct or other non-instance, which the reports then print as the object index.
// The cast is valid only after the kind check.
int32_t ObjectIndexOf(VxObjectBase* obj) {
  if (!bw::Value_IsInstanceObject(obj)) return -1;
  return static_cast<CInstance*>(obj)->objectIndex;
}

// The order of the three searches decides which instance a read sees: the object's own list, then
// changed, then activation. An index without an object still goes through the pending lists.
CInstance* FirstLiveOfObject(int32_t objectIndex) {
  if (ObjectAsset* o = ObjectTable_Find(objectIndex)) {
    for (CInstance* inst : o->instancesWithChildren)
      if (IsLive(inst)) return inst;
  }
  // The pending lists are not sorted by object, so each entry needs the Instance_IsOfObject test
  // that the object's own list does without.
  for (CInstance* inst : bw::g_pendingLists.changed)
    if (IsLive(inst) && bw::Instance_IsOfObject(inst, objectIndex)) return inst;
  for (CInstance* inst : bw::g_pendingLists.activation)
    if (IsLive(inst) && bw::Instance_IsOfObject(inst, objectIndex)) return inst;
  return nullptr;
}

// Follows the room pointer without a null test; the callers make that test first.
CInstance* FirstLiveOfRoom() {
  for (CInstance* inst = bw::g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext)
    if (IsLive(inst)) return inst;
  return nullptr;
}

// The report of a failed by-id read, shared by the checked and the self/other forms.
void ReportFailedTargetIdRead(int32_t target, int32_t id, int32_t arrayIndex) {
  // An index error wins over a missing target when both are set. Target 100001, variable 7, index
  // 5 in an array of 2 gives "Variable Index [5] out of range [2] - 100001.7(7,5)".
  if (ArrayIndexError.raised) {
    Runtime_ReportError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", ArrayIndexError.index,
                             ArrayIndexError.length, target, id, id, arrayIndex);
  } else if (VariableTargetNotFound) {
    Runtime_ReportError("Unable to find any instance for object index '%d' name '%s'", target,
                             ObjectTable_GetName(target));
  } else {
    // Self is shown as the id of the running instance when there is one, so -1 may print as
    // 100001; with no running code it stays -1.
    int32_t shown = target;
    if (target == kTargetSelf) {
      if (CInstance* running = bw::Value_CurrentCodeSelf()) shown = running->id;
    }
    Runtime_ReportError("Variable Get %d (%d, %d)", shown, id, arrayIndex);
  }
}



// Returns true only after making its report, and the caller must then drop the write. With no
// rollback game running, or for an instance whose object is absent or not managed, it answers
// false without looking at the value.
bool ManagedWriteRefused(CInstance* inst, int32_t id, const RValue* value) {
  if (!RollbackGameRunning || inst->object == nullptr ||
      (inst->object->flags & bw::OBJECT_MANAGED) == 0)
    return false;
  // The read-only count refuses a write whatever the value is, so it is tested before the value's
  // kind.
  if (RollbackReadOnlyCount > 0) {
    Runtime_ReportError("Writing to variable '%s' in managed object '%s' which is read-only. %s",
                             Variable_GetName(id), inst->object->name, RollbackReasonText);
    return true;
  }
  // The low 32 bits of a reference are the instance id: (0x4000001 << 32) | 100002 looks up
  // 100002. A reference that finds no instance is let through.
  if (value->Kind() == KIND_REF) {
    CInstance* target = Base_InstanceIdMapFind(int32_t(value->i64 & 0xffffffff));
    if (target != nullptr && (target->instanceFlags & bw::INSTANCE_MANAGED) == 0) {
      Runtime_ReportError(
          "Writing reference to unmanaged object '%s' to variable '%s' in managed object '%s'.",
          target->object != nullptr ? target->object->name : "<undefined>", Variable_GetName(id),
          inst->object->name);
      return true;
    }
  }
  return false;
}

// Whether a target of this kind names an instance or an object by number (its value an id).
bool IsNumberTarget(uint32_t kind) {
  // These are the kinds that RValue_ToInt32 is asked to turn into a target id. Callers turn the
  // others away first, so an array or undefined never becomes a number by accident.
  switch (kind) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return true;
    default:
      return false;
  }
}

// Stores straight into the member map, past built-in setters and the managed-object rule, so the
// id must be that of a user variable. The object stays a GC root over both the slot lookup and the
// store, and the push needs its one matching pop.
void DirectStore(CInstance* inst, int32_t id, int32_t arrayIndex, RValue* value) {
  VxObjectBase* obj = inst;
  GCRoots_Push(obj);
  RValue* slot = VxObjectBase::GetMapSlot(obj, id);
  RValue_SetIndexed(slot, value, inst, arrayIndex);
  GCRoots_PopOne();
}

}  // namespace
namespace {

// Variable_GetFromTargetChecked of an object target but for the plain member read made inline.
[[gnu::noinline]] bool GetFromObjectChecked(VxObjectBase* obj, int32_t id, int32_t arrayIndex, RValue* out,
                                            bool byReference, bool grow) {
  if (Value_ObjectGetVariable(obj, id, arrayIndex, out, byReference, grow)) return true;
  // A struct yields -1 here, so index 5 in its array of 2 is reported as "[5] out of range [2] -
  // -1." followed by the variable id.
  const int32_t objectIndex = ObjectIndexOf(obj);
  if (ArrayIndexError.raised) {
    Runtime_ReportError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)",
                             ArrayIndexError.index, ArrayIndexError.length, objectIndex, id, id,
                             arrayIndex);
  } else if (VariableTargetNotFound) {
    Runtime_ReportError("Unable to find any instance for object index '%d' name '%s'",
                             objectIndex, ObjectTable_GetName(objectIndex));
  } else {
    // With neither flag set the variable itself is missing. The object is given by address because
    // a struct has no instance id to print.
    Runtime_ReportError("Unable to get variable %s from object %p\n", Variable_GetName(id),
                             static_cast<void*>(obj));
  }
  return false;
}

}  // namespace
}  // namespace bw

// The inline Variable_GetFromTargetChecked has already split off object values, so the target left
// here is reduced to one integer and then sorted by range.
bool bw::Instance_GetFromTargetValueChecked(RValue target, int32_t id, int32_t arrayIndex, RValue* out, bool byReference,
                                   bool grow) {
  return Variable_GetFromTargetIdChecked(Value_VariableTargetIdFromValue(target), id, arrayIndex, out, byReference,
                                                 grow);
}

// A target that is not a number, such as undefined, gives false with no report and no write.
bool bw::Instance_SetOnOtherTarget(RValue target, int32_t id, int32_t arrayIndex, RValue* value) {
  if (!bw::IsNumberTarget(target.Kind())) return false;
  return Variable_SetOnTargetId(bw::RValue_ToInt32(&target), id, arrayIndex, value);
}

// A false result from the inline attempt does not mean that the variable is missing, only that the
// shortcut did not apply; the full read then starts over and decides.
bool bw::Instance_GetFromObjectTargetChecked(VxObjectBase* obj, int32_t id, int32_t arrayIndex, RValue* out,
                                    bool byReference, bool grow) {
  // A struct's plain member first: the read compiled code makes most, with no call and no
  // register saved; the rest of the read, and its reports, out of line, as the reads of every
  // other target (each a call here would make every read save registers).
  if (bw::Value_ObjectGetPlainMemberAtHome(obj, id, arrayIndex, out)) return true;
  return bw::GetFromObjectChecked(obj, id, arrayIndex, out, byReference, grow);
}

// A true result does not prove that out was written: a missing instance also counts as done.
// Targets without a branch of their own, such as self and other, leave ok false and end in the
// report.
bool bw::Variable_GetFromTargetIdChecked(int32_t target, int32_t id, int32_t arrayIndex, RValue* out,
                                                 bool byReference, bool grow) {
  bool ok = false;
  if (target >= bw::kFirstInstanceId) {
    CInstance* inst = bw::Base_InstanceIdMapFind(target);
    // An unknown id or an instance being destroyed leaves out as it was, with no report: an out
    // holding 77 still holds 77.
    if (inst == nullptr || !bw::IsUsableById(inst)) return true;
    ok = bw::Value_ObjectGetVariable(inst, id, arrayIndex, out, byReference, grow);
  } else if (target >= 0) {
    return Variable_GetFromObjectIndexChecked(target, id, arrayIndex, out, byReference, grow);
  } else if (target == bw::kTargetGlobal) {
    // Without a global object ok stays false, so the read ends in the report below.
    if (bw::g_globalObject != nullptr)
      ok = bw::Value_ObjectGetVariable(bw::g_globalObject, id, arrayIndex, out, byReference, grow);
  } else if (target == bw::kTargetNoone) {
    // Noone is a successful read of undefined, unlike a missing id, which does not touch out.
    out->i64 = 0;
    out->kind = KIND_UNDEFINED;
    return true;
  } else if (target == bw::kTargetAll) {
    // No room gives false in silence, whereas a room without a live instance goes on to the
    // report.
    if (bw::g_currentRoom == nullptr) return false;
    if (CInstance* inst = bw::FirstLiveOfRoom())
      ok = bw::Value_ObjectGetVariable(inst, id, arrayIndex, out, byReference, grow);
  }
  if (ok) return true;
  bw::ReportFailedTargetIdRead(target, id, arrayIndex);
  return false;
}

// Repeats the choice of instance made by the checked read without reading anything, so the two
// must change together. Object values are turned away before the conversion, and negative ids give
// null.
CInstance* bw::Instance_VariableTargetInstanceForRead(const RValue& target) {
  if (target.Kind() == KIND_OBJECT) return nullptr;
  const int32_t id = Value_VariableTargetIdFromValue(target);
  if (id >= bw::kFirstInstanceId) {
    CInstance* inst = Base_InstanceIdMapFind(id);
    return inst != nullptr && bw::IsUsableById(inst) ? inst : nullptr;
  }
  return id >= 0 ? bw::FirstLiveOfObject(id) : nullptr;
}

// An object without a live instance is a quiet success here and out keeps its value;
// Variable_GetFromObjectIndex treats the same case as a failure.
bool bw::Variable_GetFromObjectIndexChecked(int32_t objectIndex, int32_t id, int32_t arrayIndex,
                                                    RValue* out, bool byReference, bool grow) {
  CInstance* inst = bw::FirstLiveOfObject(objectIndex);
  if (inst == nullptr) return true;
  return bw::Value_ObjectGetVariable(inst, id, arrayIndex, out, byReference, grow);
}

namespace bw {
namespace {

bool Variable_GetFromObjectIndex(int32_t objectIndex, int32_t id, int32_t arrayIndex, RValue* out,
                                         bool byReference, bool grow) {
  CInstance* inst = bw::FirstLiveOfObject(objectIndex);
  if (inst == nullptr) {
    // Tells the caller that the target was missing rather than the variable, which a bare false
    // could not.
    VariableTargetNotFound = true;
    return false;
  }
  return bw::Value_ObjectGetVariable(inst, id, arrayIndex, out, byReference, grow);
}

}  // namespace
}  // namespace bw

bool bw::Variable_GetFromTargetId(int32_t target, int32_t id, int32_t arrayIndex, RValue* out,
                                          bool byReference, bool grow) {
  // Cleared first so that a true flag afterwards belongs to this call. ArrayIndexError is not
  // cleared here; Variable_GetOrReport does that itself.
  VariableTargetNotFound = false;
  if (target == bw::kTargetAll) {
    CInstance* inst = bw::g_currentRoom != nullptr ? bw::FirstLiveOfRoom() : nullptr;
    if (inst != nullptr) return bw::Value_ObjectGetVariable(inst, id, arrayIndex, out, byReference, grow);
  } else if (target >= bw::kFirstInstanceId) {
    CInstance* inst = bw::Base_InstanceIdMapFind(target);
    if (inst != nullptr && bw::IsUsableById(inst))
      return bw::Value_ObjectGetVariable(inst, id, arrayIndex, out, byReference, grow);
  } else if (target >= 0) {
    return Variable_GetFromObjectIndex(target, id, arrayIndex, out, byReference, grow);
  }
  // Reached by a target without a usable instance and by the negative ids other than all. Self and
  // other must therefore be turned into instance ids beforehand, as Variable_GetFromTarget does.
  VariableTargetNotFound = true;
  return false;
}

// The return value tells success for object targets only. For a number target it is false either
// way, and the value, if found, arrives in out.
bool bw::Variable_GetFromTarget(const RValue& target, int32_t id, int32_t arrayIndex, RValue* out,
                                        CInstance* self, CInstance* other) {
  if (target.Kind() == KIND_OBJECT)
    return bw::Value_ObjectGetVariable(target.obj, id, arrayIndex, out, false, false);
  if (!bw::IsNumberTarget(target.Kind())) return false;
  int32_t t = bw::RValue_ToInt32(&target);
  // Variable_GetFromTargetId has no branch for self or other, so they become instance ids here:
  // with other being 100002, -2 turns into 100002. When the matching pointer is null the number
  // stays negative and the read fails as a missing target.
  if (t == bw::kTargetOther && other != nullptr) t = other->id;
  if (t == bw::kTargetSelf && self != nullptr) t = self->id;
  if (!Variable_GetFromTargetId(t, id, arrayIndex, out, false, false))
    bw::ReportFailedTargetIdRead(t, id, arrayIndex);
  return false;
}

// Below kFirstInstanceId the number is an object index, otherwise an instance id.
CInstance* bw::Instance_FindFirstOfObject(int32_t n) {
  if (n < bw::kFirstInstanceId) {
    ObjectAsset* o = ObjectTable_Find(n);
    CInstance* choice = nullptr;
    if (o != nullptr) {
      for (CInstance* inst : o->instancesWithChildren)
        if (bw::IsLive(inst)) {
          choice = inst;
          break;
        }
    }
    // Once the object's own list has given a live instance, a pending one takes its place: the
    // first match in changed overrides it, and a match in activation overrides both.
    // FirstLiveOfObject ranks them the other way round.
    if (choice != nullptr) {
      for (CInstance* inst : bw::g_pendingLists.changed)
        if (bw::IsLive(inst) && bw::Instance_IsOfObject(inst, n)) {
          choice = inst;
          break;
        }
      for (CInstance* inst : bw::g_pendingLists.activation)
        if (bw::IsLive(inst) && bw::Instance_IsOfObject(inst, n)) return inst;
      return choice;
    }
  } else if (CInstance* inst = bw::Base_InstanceIdMapFind(n)) {
    // An id is answered straight from the map, with no test of the instance's flags.
    return inst;
  }
  bw::Runtime_ReportError("Unable to find any instance for object index '%d' name '%s'", n,
                               bw::ObjectNameOrNull(n));
  return nullptr;
}

const char* bw::Variable_OwnerTypeName(CInstance* self, CInstance* other, int32_t target) {
  VxObjectBase* obj = bw::Instance_TargetFirstObject(target, self, other);
  const char* name = nullptr;
  if (obj != nullptr) {
    // Only kind 1 is a CInstance, so the cast and the use of its object must stay behind this
    // test.
    if (obj->objectKind == 1) {
      ObjectAsset* o = static_cast<CInstance*>(obj)->object;
      name = o != nullptr ? o->name : nullptr;
    } else if (obj->objectKind == 2) {
      return "accessor";
    } else if (obj->objectKind == 3) {
      return "function";
    } else if (obj->className != nullptr) {
      name = obj->className;
      // Skips the 11 characters of the prefix, so "bws_Script_Point" gives "Point". The next test
      // depends on this having run: "bws_Script____struct___12" must first become "___struct___12"
      // to be recognised as "struct".
      if (std::strncmp(name, "bws_Script_", 11) == 0) name += 11;
      if (std::strncmp(name, "___struct___", 12) == 0) return "struct";
    }
  }
  // Covers no object at all, an instance without an object or object name, and a struct without a
  // class name. The caller gets a text rather than null, and the flag tells it from a real name.
  if (name == nullptr) {
    VariableTargetNotFound = true;
    return "<unknown_object>";
  }
  return name;
}


bool bw::Instance_SetOnObjectTarget(VxObjectBase* obj, int32_t id, int32_t arrayIndex, RValue* value) {
  // A struct's plain member first, inline, as the checked read does.
  if (bw::Value_ObjectSetPlainMemberAtHome(obj, id, arrayIndex, value)) return true;
  return Variable_SetOnObject(obj, id, arrayIndex, value);
}

// Stores into every live match and returns the result of the last store only. The separate any
// flag keeps a store that returned false from being reported as a missing instance.
bool bw::Variable_SetOnTargetId(int32_t target, int32_t id, int32_t arrayIndex, RValue* value) {
  if (target == bw::kTargetAll) {
    if (bw::g_currentRoom == nullptr) return false;
    bool result = false;
    bool any = false;
    for (CInstance* inst = bw::g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext) {
      if (!bw::IsLive(inst)) continue;
      any = true;
      result = bw::Variable_SetOnObject(inst, id, arrayIndex, value);
    }
    if (!any) bw::Runtime_ReportError("Unable to find any instance for object index '%d'", target);
    return result;
  }
  if (target >= bw::kFirstInstanceId) {
    CInstance* inst = bw::Base_InstanceIdMapFind(target);
    if (inst == nullptr) {
      bw::Runtime_ReportError("Unable to find any instance for object index '%d'", target);
      return false;
    }
    // An instance being destroyed is passed over without a report, while an id that finds nothing
    // is reported above.
    if (!bw::IsUsableById(inst)) return false;
    return bw::Variable_SetOnObject(inst, id, arrayIndex, value);
  }
  if (target >= 0) {
    bool result = false;
    bool any = false;
    // An index without an object is no error yet, since a pending instance may still match. If
    // none does, index 55 is reported with the name '(null)'.
    if (ObjectAsset* o = ObjectTable_Find(target)) {
      for (CInstance* inst : o->instancesWithChildren) {
        if (!bw::IsLive(inst)) continue;
        any = true;
        result = bw::Variable_SetOnObject(inst, id, arrayIndex, value);
      }
    }
    // An instance that stands in a pending list as well as in the object's list is written once
    // for each, so its setter runs twice.
    for (auto* list : {&bw::g_pendingLists.changed, &bw::g_pendingLists.activation}) {
      for (CInstance* inst : *list) {
        if (!bw::IsLive(inst) || !bw::Instance_IsOfObject(inst, target)) continue;
        any = true;
        result = bw::Variable_SetOnObject(inst, id, arrayIndex, value);
      }
    }
    if (!any)
      bw::Runtime_ReportError("Unable to find any instance for object index '%d' name '%s'", target,
                                   bw::ObjectNameOrNull(target));
    return result;
  }
  // The remaining negative targets end here: no write, no report.
  return false;
}

bool bw::Variable_SetOnTargetDirect(const RValue& target, int32_t id, int32_t arrayIndex,
                                            RValue* value) {
  // Object values take the ordinary store, setters included; only number targets go on to the raw
  // slot write.
  if (target.Kind() == KIND_OBJECT) return bw::Variable_SetOnObject(target.obj, id, arrayIndex, value);
  return Variable_SetOnTargetIdDirect(bw::RValue_ToInt32(&target), id, arrayIndex, value);
}

// True means that the form of the target was accepted, not that anything was stored: a missing
// instance also gives true, with no report. Negative ids other than all give false.
bool bw::Variable_SetOnTargetIdDirect(int32_t target, int32_t id, int32_t arrayIndex, RValue* value) {
  if (target == bw::kTargetAll) {
    if (bw::g_currentRoom != nullptr) {
      for (CInstance* inst = bw::g_currentRoom->firstActive; inst != nullptr;
           inst = inst->roomNext)
        if (bw::IsLive(inst)) bw::DirectStore(inst, id, arrayIndex, value);
    }
    return true;
  }
  if (target < 0) return false;
  if (target >= bw::kFirstInstanceId) {
    CInstance* inst = bw::Base_InstanceIdMapFind(target);
    if (inst != nullptr && bw::IsUsableById(inst)) bw::DirectStore(inst, id, arrayIndex, value);
    return true;
  }
  if (ObjectAsset* o = ObjectTable_Find(target)) {
    for (CInstance* inst : o->instancesWithChildren)
      if (bw::IsLive(inst)) bw::DirectStore(inst, id, arrayIndex, value);
  }
  // Only the changed list is searched here, so an instance found solely in the activation list is
  // not written; Variable_SetOnTargetId searches both.
  for (CInstance* inst : bw::g_pendingLists.changed)
    if (bw::IsLive(inst) && bw::Instance_IsOfObject(inst, target))
      bw::DirectStore(inst, id, arrayIndex, value);
  return true;
}

namespace bw {
// The rule itself has internal linkage, so other source files reach it through this function.
bool Instance_WriteRefused(CInstance* inst, int32_t id, const RValue* value) {
  return ManagedWriteRefused(inst, id, value);
}
}  // namespace bw

void bw::Variable_GetOrReport(int targetId, int variableId, int arrayIndex, RValue* result) {
  // The message is chosen from these flags after the read. Variable_GetFromTargetId resets only
  // the second, so an index error left by an earlier access would otherwise be reported for this
  // one.
  ArrayIndexError.raised = false;
  VariableTargetNotFound = false;
  if (Variable_GetFromTargetId(targetId, variableId, arrayIndex, result, false, false)) return;
  if (!ArrayIndexError.raised) {
    if (VariableTargetNotFound) {
      bw::Runtime_ReportError("Unable to find any instance for object index '%d' name '%s'",
                                   targetId, ObjectTable_GetName(targetId));
    } else {
      int shown = targetId;
      if (shown == -1) shown = bw::Instance_CurrentInstanceObjectIndex();
      bw::Runtime_ReportError("Variable Get %d (%d, %d)", shown, variableId, arrayIndex);
    }
    return;
  }
  bw::Runtime_ReportError("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)",
                               ArrayIndexError.index, ArrayIndexError.length, targetId, variableId,
                               variableId, arrayIndex);
}
