#pragma once
// Variable access by id on an object: the object model's reads and writes of variable `id`, and
// the target ids and values that the access by target (runner/instance/target_variable_access.h)
// resolves to objects.
//
// Variable ids: 0..9999 built-in (table index), 100000 and up user variables.
// Target ids: -1 self, -2 other, -3 every instance of the current room, -4 noone, -5 the global
// object, 0..99999 an object index (with its descendants), 100000 and up an instance id. A
// target may also be a value: kind 6 is an object target; reals, int32, int64, bools and
// references are turned into a target id.
//
// Error texts are the runtime's own; reports go through Runtime_ReportError, so a failed read or
// write returns only while reporting is suppressed.

#include <cstdint>

#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

class CInstance;

// Set when a target selected no object or instance.
extern bool VariableTargetNotFound;

namespace bw {
// The object whose variables are being read or written; the array and accessor code use it to
// find the owner. Every routine that changes it restores the previous value.
extern VxObjectBase* g_variableCurrentObject;

constexpr int32_t kTargetSelf = -1;
constexpr int32_t kTargetOther = -2;
constexpr int32_t kTargetAll = -3;
constexpr int32_t kTargetNoone = -4;
constexpr int32_t kTargetGlobal = -5;
constexpr int32_t kFirstInstanceId = 100000;

// The target id a non-object target value stands for.
int32_t Value_VariableTargetIdFromValue(const RValue& target);

// Reads member `id` of an object (the object model's GetVariable): instance built-ins through
// their getters; otherwise the own slot, then the prototype chain (or, for an object without a
// prototype, the static struct of the running code). A miss leaves `out` unset and fails, except
// that a by-reference read creates the member as an empty array.
bool Value_ObjectGetVariable(VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                        bool byReference, bool grow);

// Whether id names a built-in variable of object, an instance (read and written through the
// built-in table, never through the object's map).
inline bool Value_ObjectIdIsInstanceBuiltin(const VxObjectBase* object, int32_t id) {
  return uint32_t(id) <= uint32_t(kBuiltinVariableIdLimit) && id < InstanceBuiltinCount &&
         object->objectKind == OBJECT_KIND_INSTANCE;
}

// The read Value_ObjectGetVariable makes first, inline for the callers that read most: the whole value
// of an own member found at its home entry (not an instance's built-in), that holds no reference,
// copied into an out that holds none, with the home test of the compiled-code slot routines. True
// when it made the read; false leaves everything as it was, for Value_ObjectGetVariable to read.
inline bool Value_ObjectGetPlainMemberAtHome(const VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out) {
  if (arrayIndex != ARRAY_INDEX_NONE || object->map == nullptr || Value_ObjectIdIsInstanceBuiltin(object, id))
    return false;
  const uint32_t h = Value_HomeHashOf(id);
  const PropertyMapEntry& home = Value_HomeEntryOf(object->map, h);
  const RValue* slot = home.slot;
  if (static_cast<uint32_t>(home.hash) != h || slot == nullptr || !Value_KindsCopyPlain(out->kind, slot->kind))
    return false;
  Value_CopyPlain(out, slot);
  return true;
}

// The store Variable_SetOnObject makes first, inline for the callers that write most: the whole
// value of a struct's own member found at its home entry (an instance's writes keep their rules),
// neither the member nor the value holding a reference, copied in place: no owner push, barrier
// or member log has anything to see. True when it made the store; false leaves everything as it
// was, for Variable_SetOnObject to store.
inline bool Value_ObjectSetPlainMemberAtHome(VxObjectBase* object, int32_t id, int32_t arrayIndex, const RValue* value) {
  if (arrayIndex != ARRAY_INDEX_NONE || object->map == nullptr || object->objectKind == OBJECT_KIND_INSTANCE)
    return false;
  const uint32_t h = Value_HomeHashOf(id);
  const PropertyMapEntry& home = Value_HomeEntryOf(object->map, h);
  RValue* slot = home.slot;
  if (static_cast<uint32_t>(home.hash) != h || slot == nullptr || !Value_KindsCopyPlain(slot->kind, value->kind))
    return false;
  Value_CopyPlain(slot, value);
  return true;
}

// Writes member `id` of an object: instance built-ins through their setters (refused with the
// runtime's report when read-only), managed-object rules through the runtime's hooks; otherwise
// the own slot (or an inherited native accessor).
bool Variable_SetOnObject(VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* value);
}  // namespace bw
