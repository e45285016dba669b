#include "runner/instance/collision_events.h"

#include <utility>
#include <vector>

#include "runner/instance/collision_trees.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_types.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/base/profiler.h"
#include "runner/base/room.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
int32_t g_collisionPass = 0;

namespace {

constexpr int32_t kCollisionEvent = 4;
constexpr int kProfileGroupCollision = 6;
constexpr uint32_t kGone = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED;

// Reused between passes so that a pass allocates nothing once warm.
std::vector<std::pair<CInstance*, CInstance*>> g_pairs;
std::vector<CInstance*> g_carryOver;

bool HasCollisionEvent(const CInstance* inst, int32_t otherObject) {
  return inst->object != nullptr &&
         inst->object->HasEvent(kCollisionEvent, otherObject);
}

void AddPair(CInstance* a, CInstance* b) {
  if (g_pairs.size() == g_pairs.capacity())
    g_pairs.reserve(2 * (g_pairs.capacity() > 32 ? g_pairs.capacity() : 32));
  g_pairs.emplace_back(a, b);
}

void MoveBack(CInstance* inst) {
  bw::Instance_SetPosition(inst, inst->xprevious, inst->yprevious);
  if (inst->pathTimeline != nullptr && inst->pathTimeline->pathIndex >= 0)
    inst->SetPathPosition(inst->pathTimeline->pathPositionPrevious);
}

// Whether the examined instance must be looked at again next frame although it did not move: a
// per-pixel mask on a sprite with several frames changes shape as it animates.
bool AnimatesPrecisely(const CInstance* inst) {
  if (!inst->HasFlag(INSTANCE_PRECISE_MASK)) return false;
  const CSprite* spr = Sprite_Get(inst->maskIndex >= 0 ? inst->maskIndex : inst->spriteIndex);
  return spr != nullptr && spr->frameCount > 1;
}

// Steps 3 to 5 of a dispatch: solids moved back, both events, the compatibility moves.
void RunPair(CInstance* first, CInstance* second);

// While rollback runs, managed instances are out of the trees: the pairs of objects with
// collision events between them, one of them managed, are tested instance by instance.
void DispatchManagedPair(void*, int32_t lower, int32_t higher) {
  ObjectAsset* a = ObjectTable_Find(lower);
  ObjectAsset* b = ObjectTable_Find(higher);
  if (a == nullptr || b == nullptr) return;
  if (!((a->flags | b->flags) & OBJECT_MANAGED)) return;
  // The events may add instances to these lists: new nodes join at the tail and are met too;
  // instances leave the lists only at the frame's safe points.
  for (InstanceListNode* pn = a->instances.Head(); pn != nullptr; pn = pn->next) {
    CInstance* p = pn->instance;
    for (InstanceListNode* qn = b->instances.Head(); qn != nullptr; qn = qn->next) {
      CInstance* q = qn->instance;
      if ((p->instanceFlags & kGone) || (q->instanceFlags & kGone)) continue;
      if (Instance_CollidesWithInstance(p, q, true)) RunPair(p, q);
    }
  }
}

// Tree search callback: records the pair (examined, found) when it qualifies; always continues.
bool Collision_GatherPair(CInstance* found, void* context) {
  CInstance* examined = static_cast<CInstance*>(context);
  if (found == examined || found->collisionStamp == bw::g_collisionPass) return true;
  if (!bw::HasCollisionEvent(examined, found->objectIndex) &&
      !bw::HasCollisionEvent(found, examined->objectIndex))
    return true;
  bw::AddPair(examined, found);
  return true;
}

void Collision_DispatchPair(CInstance* first, CInstance* second) {
  if (!bw::Instance_CollidesWithInstance(first, second, false)) return;
  if (first->HasFlag(bw::INSTANCE_DEACTIVATED) || second->HasFlag(bw::INSTANCE_DEACTIVATED)) return;
  Instance_QueueCollisionCheck(second);
  bw::RunPair(first, second);
}

void RunPair(CInstance* first, CInstance* second) {
  const bool solid = first->HasFlag(bw::INSTANCE_SOLID) || second->HasFlag(bw::INSTANCE_SOLID);
  if (solid) {
    MoveBack(first);
    MoveBack(second);
  }
  Instance_PerformEventCatching(first, second, kCollisionEvent, second->objectIndex);
  Instance_PerformEventCatching(second, first, kCollisionEvent, first->objectIndex);
  if (bw::g_integerCollisionMode && solid) {
    bw::Instance_AdvancePath(first);
    bw::Instance_AdvancePath(second);
    bw::Instance_SetPosition(first, first->x + first->hspeed, first->y + first->vspeed);
    bw::Instance_SetPosition(second, second->x + second->hspeed, second->y + second->vspeed);
    if (Instance_CollidesWithInstance(first, second, true)) {
      MoveBack(first);
      MoveBack(second);
    }
  }
}

}  // namespace
}  // namespace bw

void bw::Instance_CollisionPhase() {
  const CRoom* room = bw::g_currentRoom;
  if (room == nullptr || (!room->physics && room->physicsWorld == nullptr)) Collision_ProcessEvents();
}

void bw::Collision_ProcessEvents() {
  // The whole pass is the collision group's section 0 of the profiler.
  const bool profiled = bw::g_profilerOn;
  if (profiled) bw::Profiler::BeginSection(bw::kProfileGroupCollision, 0);
  bw::g_pairs.clear();
  bw::g_carryOver.clear();
  CollisionTrees_RefreshQueued();
  while (CInstance* e = bw::Instance_CollisionQueuePopCheck()) {
    if (e->instanceFlags & bw::kGone) continue;
    bw::InstanceRTree* tree = CollisionTrees_Get(Instance_GetCollisionTree(e));
    tree->busy = true;
    tree->SearchWith(bw::Instance_TreeRect(e),
                     [e](CInstance* v) { return Collision_GatherPair(v, e); });
    tree->busy = false;
    if (bw::AnimatesPrecisely(e)) bw::g_carryOver.push_back(e);
    e->collisionStamp = bw::g_collisionPass;
  }
  ++bw::g_collisionPass;
  bw::Instance_CollisionQueueClearChecks();
  for (CInstance* inst : bw::g_carryOver) Instance_QueueCollisionCheck(inst);
  for (size_t i = 0; i < bw::g_pairs.size(); ++i)
    Collision_DispatchPair(bw::g_pairs[i].first, bw::g_pairs[i].second);
  if (RollbackGameRunning && bw::Instance_CollisionPairSetSize() > 0)
    bw::Instance_CollisionPairSetForEach(bw::DispatchManagedPair, nullptr);
  if (profiled) bw::Profiler::EndSection();
}
