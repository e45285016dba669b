#pragma once
// How the `with` loops and target selection see instances: their ids and object types.

#include <cstdint>

class CInstance;
class VxObjectBase;

namespace bw {

int32_t Instance_Id(const VxObjectBase* inst);
// The first object a target selects: self (-1), other (-2), the first active instance (-3), the
// global object (-5), an instance by id, or the first instance of an object; null when none.
VxObjectBase* Instance_TargetFirstObject(int32_t target, CInstance* self, CInstance* other);
// Whether the instance's object is objectIndex or descends from it.
bool Instance_IsOfObject(const CInstance* inst, int32_t objectIndex);

// The object index of the instance whose variables are being accessed, -1 when none.
int32_t Instance_CurrentInstanceObjectIndex();
// Destroys and frees an instance's physics body (as it leaves the global object container).
void Instance_DestroyPhysicsBody(VxObjectBase* inst);

}  // namespace bw
