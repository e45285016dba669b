/*
 * Moves an instance's image index one step, by image speed alone or scaled by the sprite's
 * playback speed, and raises the animation end event when the index leaves the frame range.
 */
#include "runner/instance/instance_animation.h"

#include "runner/base/instance.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/frame_timing.h"

namespace bw {
namespace {
constexpr int kInstanceAnimationOtherEvent = 7;
constexpr int kAnimationEnd = 7;
}  // namespace
}  // namespace bw

void bw::Instance_AdvanceAnimation(CInstance* inst) { bw::Instance_AdvanceFrames(inst, Sprite_Get(inst->spriteIndex)); }

void bw::Instance_AdvanceFrames(CInstance* inst, const CSprite* sprite) {
  if (sprite != nullptr && sprite->sequence != nullptr) return;  // the sequences' work
  if (sprite == nullptr) {
    inst->imageIndex += inst->imageSpeed;
  } else if (sprite->speedType == 1) {
    inst->imageIndex += inst->imageSpeed * sprite->playbackSpeed;
  } else {
    const float fps = static_cast<float>(bw::Base_FrameTime().rate);
    if (fps != 0) inst->imageIndex += sprite->playbackSpeed / fps * inst->imageSpeed;
  }
  // Without frames there is nothing to wrap into, and no animation to end.
  const float count = static_cast<float>(Sprite_GetFrameCount(inst->spriteIndex));
  if (count <= 0) return;
  if (inst->imageIndex >= count) {
    // Keeps what the wrap takes away, so index plus delta still gives the unwrapped frame: with 4
    // frames, 5 becomes index 1 and delta 4. Instance_GetCollisionFrame adds it back.
    inst->frameDelta += count;
    inst->imageIndex -= count;
  } else if (inst->imageIndex < 0) {
    inst->frameDelta -= count;
    inst->imageIndex += count;
  } else {
    return;
  }
  // Raised last, so the event's code sees the index already wrapped.
  Instance_PerformEventCatching(inst, inst, bw::kInstanceAnimationOtherEvent, bw::kAnimationEnd);
}
