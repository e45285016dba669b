/*
 * Gives the sprite code two hooks into instances: one marks those showing a sprite for a new
 * bounding box, the other raises an event on one instance.
 */
#include "runner/instance/instance_sprite_hooks.h"

#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/sprite_hooks.h"

namespace bw {
namespace {

constexpr int kInstanceSpriteHooksOtherEvent = 7;

void MarkInstancesDirty(int32_t sprite) {
  CRoom* room = bw::g_currentRoom;
  if (room == nullptr) return;
  // Deactivated instances are marked as well, so they do not keep a stale box; both lists are
  // chained through roomNext.
  for (CInstance* first : {room->firstActive, room->firstDeactivated}) {
    for (CInstance* inst = first; inst != nullptr; inst = inst->roomNext) {
      if (inst->spriteIndex != sprite) continue;
      inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
      Instance_QueueCollisionUpdate(inst);
    }
  }
}

// The same instance is passed for both instance parameters.
void OtherEvent(CInstance* inst, int32_t subtype) { Instance_PerformEventCatching(inst, inst, kInstanceSpriteHooksOtherEvent, subtype); }

}  // namespace

void Instance_FillSpriteHooks() {
  Sprite_Hooks().markInstancesDirty = &MarkInstancesDirty;
  Sprite_Hooks().otherEvent = &OtherEvent;
}

}  // namespace bw
