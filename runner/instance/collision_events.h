#pragma once
// The collision event pass of a frame: every pair of instances whose boxes meet, one of which has
// a collision event with the other's object, confirmed by the instance test, solids moved back,
// then the collision events of both. Only the instances in the collision-check queue are
// examined, each against its own tree.

#include <cstdint>

class CInstance;

namespace bw {
void Collision_ProcessEvents();
// The frame's collision phase: the pass above, outside physics rooms (a room with a physics
// world reports contacts from its world instead).
void Instance_CollisionPhase();

// The pass number: incremented at the end of every pass.
extern int32_t g_collisionPass;
}  // namespace bw
