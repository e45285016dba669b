/*
 * Resolves a target number to the first object it selects and answers questions about instances'
 * object types. A few negative targets stand for the caller's instances, the room's active list or
 * the global object; other numbers go to the id map or the object table.
 */
#include "runner/instance/instance_selection.h"

#include "runner/base/instance.h"
#include "runner/value/objects/variable_access.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/object_table.h"
#include "runner/value/objects/globals.h"

namespace bw {

int32_t Instance_Id(const VxObjectBase* inst) { return static_cast<const CInstance*>(inst)->id; }

VxObjectBase* Instance_TargetFirstObject(int32_t target, CInstance* self, CInstance* other) {
  switch (target) {
    case -1:
      return self;
    case -2:
      return other;
    case -5:
      return g_globalObject;
    case -3:
      // Without a current room there is nothing to walk and the result is null.
      for (CInstance* i = g_currentRoom ? g_currentRoom->firstActive : nullptr; i; i = i->roomNext)
        if ((i->instanceFlags & 0x3) == 0) return i;
      return nullptr;
    default:
      // 100000 is looked up as an instance id, while 99999 is still an object index.
      if (target >= 100000) return Base_InstanceIdMapFind(target);
      if (ObjectAsset* o = ObjectTable_Find(target); o != nullptr && !o->instancesWithChildren.empty())
        return o->instancesWithChildren.front();
      return nullptr;
  }
}

bool Instance_IsOfObject(const CInstance* inst, int32_t objectIndex) {
  // The walk starts at the instance's own object, so an exact match counts; an instance without an
  // object gives false.
  for (const ObjectAsset* o = inst->object; o != nullptr; o = o->parent)
    if (o->index == objectIndex) return true;
  return false;
}

int32_t Instance_CurrentInstanceObjectIndex() {
  VxObjectBase* current = g_variableCurrentObject;
  // This check guards the cast below, since the current object need not be an instance.
  if (current == nullptr || current->objectKind != OBJECT_KIND_INSTANCE) return -1;
  return static_cast<CInstance*>(current)->objectIndex;
}

void Instance_DestroyPhysicsBody(VxObjectBase* obj) {
  Instance_PhysicsBodyRelease(static_cast<CInstance*>(obj));
}

}  // namespace bw
