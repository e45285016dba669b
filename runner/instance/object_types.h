#pragma once
// Object types: the record of an object type with its instance lists and physics settings, and
// the name lookups over the object type table that the asset built-ins use.

#include <cstdint>
#include <vector>

#include "runner/instance/object_table.h"  // ObjectTable_Find, the table these records live in

class CInstance;

namespace bw {
// The physics data of an object type.
struct ObjectPhysicsData {
  int32_t shape = 0;  // 0 circle, 1 box, 2 custom
  std::vector<float> points;  // x, y pairs
  float density = 0, restitution = 0, friction = 0;
  int16_t group = 0;
  float linearDamping = 0, angularDamping = 0;
  bool sensor = false, awake = true, kinematic = false;
};
}  // namespace bw

class ObjectAsset {
 public:
  const char* name = "";
  int32_t index = 0;
  int32_t parentIndex = -1;
  ObjectAsset* parent = nullptr;
  uint32_t flags = 0;  // 1 solid, 2 visible, 4 persistent, 0x08/0x20 collisions, 0x80 managed
  float depth = 0;
  int32_t spriteIndex = -1;
  int32_t maskIndex = -1;
  bool hasCollisionEvents = false;
  bool usesPhysics = false;
  bw::ObjectPhysicsData physics;
  std::vector<CInstance*> instances;  // own list, oldest first
  // Instances of this object and of every descendant, in the order they were added.
  std::vector<CInstance*> instancesWithChildren;

  void AddInstance(CInstance* inst);
  void RemoveInstance(CInstance* inst);
  void ClearInstanceLists();  // empties both lists
};

// Lookups over the object table that the asset built-ins use.
bool ObjectTable_Exists(int32_t objectIndex);
// The object's name, or "<undefined>" when no object has that index.
const char* ObjectTable_GetName(int32_t objectIndex);
// Index of the first object (in iteration order) whose name is exactly the text, -1 when none.
int32_t ObjectTable_FindByName(const char* name);
// Appends every object's index in iteration order, leaving out the runner's internal objects.
void ObjectTable_ListIds(std::vector<int32_t>& out);
