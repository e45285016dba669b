#pragma once
// Variable access by target: the routines that compiled scripts and the interpreter call to read
// or write variable `id` of a target id or value (self, other, every instance of the room, an
// object index with its descendants, an instance id, the global object); see
// runner/value/objects/variable_access.h for the ids.
//
// Error texts are the runtime's own; reports go through Runtime_ReportError, so a failed read or
// write returns only while reporting is suppressed.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/objects/variable_access.h"

struct RValue;
class CInstance;

namespace bw {
// Reading.
// Reads variable `id` of a target id without reporting (VariableTargetNotFound tells a missing
// target); the compiled code's reads by target id use it.
bool Variable_GetFromTargetId(int32_t target, int32_t id, int32_t arrayIndex, RValue* out,
                                      bool byReference, bool grow);
// The same, reporting a missing target, a missing variable or an index out of range.
void Variable_GetOrReport(int targetId, int variableId, int arrayIndex, RValue* result);
}  // namespace bw
// The checked read and write of a target test its kind inline and hand on its object, or the
// target as a value of its own (in registers): the target's address never leaves the caller, so a
// target that is a local value stays out of memory, and every store through a pointer leaves its
// kind and object known (rvalue.h says why that matters).
namespace bw {
bool Instance_GetFromObjectTargetChecked(VxObjectBase* obj, int32_t id, int32_t arrayIndex, RValue* out,
                                bool byReference, bool grow);
bool Instance_GetFromTargetValueChecked(RValue target, int32_t id, int32_t arrayIndex, RValue* out, bool byReference,
                               bool grow);
bool Instance_SetOnObjectTarget(VxObjectBase* obj, int32_t id, int32_t arrayIndex, RValue* value);
bool Instance_SetOnOtherTarget(RValue target, int32_t id, int32_t arrayIndex, RValue* value);
inline bool Variable_GetFromTargetChecked(const RValue& target, int32_t id, int32_t arrayIndex,
                                          RValue* out, bool byReference, bool grow) {
  if (target.Kind() == KIND_OBJECT)
    return bw::Instance_GetFromObjectTargetChecked(target.obj, id, arrayIndex, out, byReference, grow);
  return bw::Instance_GetFromTargetValueChecked(target, id, arrayIndex, out, byReference, grow);
}
bool Variable_GetFromTargetIdChecked(int32_t target, int32_t id, int32_t arrayIndex, RValue* out,
                                             bool byReference, bool grow);
// The instance whose variable Variable_GetFromTargetChecked reads for `target` when the target is
// an instance id or an object index and that instance exists; null for every other target (a
// struct, global, noone, all) and when none exists, whose reads take that routine's full path.
CInstance* Instance_VariableTargetInstanceForRead(const RValue& target);
bool Variable_GetFromObjectIndexChecked(int32_t objectIndex, int32_t id, int32_t arrayIndex,
                                        RValue* out, bool byReference, bool grow);
bool Variable_GetFromTarget(const RValue& target, int32_t id, int32_t arrayIndex, RValue* out,
                                    CInstance* self, CInstance* other);
CInstance* Instance_FindFirstOfObject(int32_t objectOrInstance);
const char* Variable_OwnerTypeName(CInstance* self, CInstance* other, int32_t target);

// Writing: honour built-in setters and the managed-object rules.
inline bool Variable_SetOnTarget(const RValue& target, int32_t id, int32_t arrayIndex, RValue* value) {
  if (target.Kind() == KIND_OBJECT) return bw::Instance_SetOnObjectTarget(target.obj, id, arrayIndex, value);
  return bw::Instance_SetOnOtherTarget(target, id, arrayIndex, value);
}
bool Variable_SetOnTargetId(int32_t target, int32_t id, int32_t arrayIndex, RValue* value);
// Raw slot writes for user variables: no built-in dispatch, no managed checks, no messages.
bool Variable_SetOnTargetDirect(const RValue& target, int32_t id, int32_t arrayIndex,
                                        RValue* value);
bool Variable_SetOnTargetIdDirect(int32_t target, int32_t id, int32_t arrayIndex, RValue* value);

// The managed-object rule of writes (the runtime's instanceWriteRefused hook): true, with the
// report made, when rollback forbids writing `value` into `id` of the instance.
bool Instance_WriteRefused(CInstance* inst, int32_t id, const RValue* value);
}  // namespace bw
