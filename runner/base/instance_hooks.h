#pragma once
// The calls the instance record's construction and release make up into runner/instance, which
// owns object types, the collision trees and the physics bodies an instance is tied to. The table
// is filled at start-up (Instance_FillRuntimeHooks); a null entry is skipped. Each entry is called
// once per instance made or released, never per frame.

#include <cstdint>

class CInstance;

namespace bw {

struct InstanceHooks {
  // A new instance takes its object type: the object's lists, mask, depth, collision flags and
  // sprite (Instance_SetObjectIndex).
  void (*setObjectIndex)(CInstance* inst, int32_t index, bool addToObjectLists) = nullptr;
  // Unties the instance from the frame's pending lists, its physics body, the collision trees,
  // its object's lists and its skeletons; safe to run more than once
  // (Instance_DetachFromEverything).
  void (*detach)(CInstance* inst) = nullptr;
};

InstanceHooks& Instance_Hooks();

}  // namespace bw
