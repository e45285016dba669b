#pragma once
// Stand-in until runner/instance builds the collision queues and trees: an instance is marked as
// queued or in the tree, and the requests are counted, but no tree is kept.

class CInstance;

extern bool Collision_AllObjectsSwitch;
// When set, clearing `solid` leaves the instance in the collision structure.
extern bool KeepAllInCollisionFlag;
void Instance_QueueCollisionUpdate(CInstance* inst);
void Instance_RemoveFromCollision(CInstance* inst);
bool Instance_UpdateCollisionTree(CInstance* inst, const float oldBox[4]);
// The trees dropped (many removals at once) and rebuilt from the current room (clear: with the
// objects' collision flags cleared); only counted.
void CollisionTrees_Free();
void CollisionTrees_Rebuild(bool clear);
namespace bw {
struct CollisionQueues {
  int queued = 0;       // queue requests seen
  int removed = 0;      // removals seen
  int treeUpdates = 0;  // tree moves seen
  int drops = 0;        // whole trees dropped
  int rebuilds = 0;     // whole trees rebuilt
};
extern CollisionQueues g_collisionQueues;
}  // namespace bw
