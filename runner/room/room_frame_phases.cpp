#include "runner/room/room_frame_phases.h"

#include "runner/base/instance.h"
#include "runner/instance/instance_animation.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/physics_world.h"
#include "runner/instance/event_lists.h"
#include "runner/base/frame_timing.h"
#include "runner/base/room.h"
#include "runner/base/frame_clock.h"
#include "runner/sequence/sprite_sequence_animation.h"

namespace bw {

void Room_PreStep(CRoom* room) {
  if (room == nullptr) return;
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    inst->xprevious = inst->x;
    inst->yprevious = inst->y;
    if (inst->pathTimeline != nullptr)
      inst->pathTimeline->pathPositionPrevious = inst->pathTimeline->pathPosition;
    Sequence_AdvanceAnimation(inst);
    inst = next;
  }
}

void Room_StepMotion(CRoom* room) {
  if (room == nullptr) return;
  // A room with a world moves its instances from their bodies instead.
  if (room->physicsWorld != nullptr) {
    bool anyPath = false;
    for (CInstance* inst = room->firstActive; inst != nullptr && !anyPath; inst = inst->roomNext)
      anyPath = inst->pathTimeline != nullptr && inst->pathTimeline->pathIndex >= 0;
    room->physicsWorld->Step(static_cast<int32_t>(bw::Base_FrameTime().rate), anyPath);
    return;
  }
  if (room->physics) return;
  // Instances created from here on (by an end-of-path event) still move, but raise no
  // end-of-path event this step.
  const int64_t stamp = Instance_PhaseTakeStamp();
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    if (!inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED))
      Instance_StepMotion(inst, stamp);
    inst = next;
  }
}

}  // namespace bw
