#include "runner/instance/instance_animation.h"

#include "runner/base/instance.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/frame_timing.h"

namespace bw::instance_animation_detail {
constexpr int kOtherEvent = 7;
constexpr int kAnimationEnd = 7;
}  // namespace bw::instance_animation_detail

SpriteSequenceHooks& bw::Instance_SpriteSequenceHooks() {
  static SpriteSequenceHooks hooks;
  return hooks;
}

void Instance_SetSequenceHead(CInstance* inst, float position, bool noEvents) {
  if (bw::Instance_SpriteSequenceHooks().setHead != nullptr) bw::Instance_SpriteSequenceHooks().setHead(inst, position, noEvents);
}

void Instance_AdvanceAnimation(CInstance* inst) {
  namespace d = bw::instance_animation_detail;
  const CSprite* sprite = Sprite_Get(inst->spriteIndex);
  if (sprite != nullptr && sprite->sequence != nullptr) {
    // The sequences, a floor above, move the head (see Instance_SpriteSequenceHooks).
    if (bw::Instance_SpriteSequenceHooks().advance != nullptr) bw::Instance_SpriteSequenceHooks().advance(inst, sprite->sequence);
    return;
  }
  if (sprite == nullptr) {
    inst->imageIndex += inst->imageSpeed;
  } else if (sprite->speedType == 1) {
    inst->imageIndex += inst->imageSpeed * sprite->playbackSpeed;
  } else {
    const float fps = static_cast<float>(bw::Frame_Time().rate);
    if (fps != 0) inst->imageIndex += sprite->playbackSpeed / fps * inst->imageSpeed;
  }
  // Without frames there is nothing to wrap into, and no animation to end.
  const float count = static_cast<float>(Sprite_GetFrameCount(inst->spriteIndex));
  if (count <= 0) return;
  if (inst->imageIndex >= count) {
    inst->frameDelta += count;
    inst->imageIndex -= count;
  } else if (inst->imageIndex < 0) {
    inst->frameDelta -= count;
    inst->imageIndex += count;
  } else {
    return;
  }
  PerformEventCatching(inst, inst, d::kOtherEvent, d::kAnimationEnd);
}
