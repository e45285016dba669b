#pragma once
// The collision event pass of a frame: every pair of instances whose boxes meet, one of which has
// a collision event with the other's object, confirmed by the instance test, solids moved back,
// then the collision events of both. Only the instances in the collision-check queue are
// examined, each against its own tree.

#include <cstdint>

class CInstance;

void Collision_ProcessEvents();
namespace bw {
// The frame's collision phase: the pass above, outside physics rooms (a room with a physics
// world reports contacts from its world instead).
void Instance_CollisionPhase();
}  // namespace bw
// Tree search callback: records the pair (examined, found) when it qualifies; always continues.
bool Collision_GatherPair(CInstance* found, void* examined);
void Collision_DispatchPair(CInstance* first, CInstance* second);

namespace bw {
// The pass number: incremented at the end of every pass.
extern int32_t g_collisionPass;
}  // namespace bw
