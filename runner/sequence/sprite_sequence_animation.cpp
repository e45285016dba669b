#include "runner/sequence/sprite_sequence_animation.h"

#include <cmath>

#include "runner/base/frame_timing.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_animation.h"
#include "runner/base/keyframe_store.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_playback_mode.h"
#include "runner/sequence/track_handlers.h"
#include "runner/sequence/track_links.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {
constexpr int kOtherEvent = 7;
constexpr int kAnimationEnd = 7;
constexpr int32_t kSpriteFramesTrack = 13;

// The instance's words beside its head: where the head was before its last move, and the
// direction the head plays in (1 forwards; a ping-pong sequence turns it round).
float& OldHead(CInstance* inst) { return inst->spriteAnimWords[0]; }
float& HeadDirection(CInstance* inst) { return inst->spriteAnimWords[1]; }

// The keyframes of the sequence's sprite-frames track, null when its track is another kind.
const IKeyframeStore* SpriteFrames(const CSequence* sequence) {
  const CSequenceBaseTrack* track = sequence->tracks;
  if (track == nullptr || track->type != kSpriteFramesTrack) return nullptr;
  return track->GetLinkedKeyframeStore();
}

// Frames per game frame the sequence plays at; 0 for a per-second speed without a game speed.
float SequenceStep(const CSequence* sequence) {
  if (sequence->playbackSpeedType != 0) return sequence->playbackSpeed;
  const float fps = static_cast<float>(bw::Base_FrameTime().rate);
  return fps != 0 ? sequence->playbackSpeed / fps : 0.0f;
}

// The head position image_index points at: its fraction of the sprite's images picks a keyframe
// and a point inside it. False when there is nothing to point at.
bool HeadForImageIndex(const CInstance* inst, const IKeyframeStore* frames, float* head) {
  const int32_t images = Sprite_GetFrameCount(inst->spriteIndex);
  const int32_t keys = frames->GetKeyframeCount();
  // Without images the fraction is a division by zero; a non-finite index points nowhere.
  if (images <= 0 || keys <= 0 || !std::isfinite(inst->imageIndex)) return false;
  float f = inst->imageIndex / static_cast<float>(images);
  f -= std::trunc(f);
  if (f < 0) f += 1;
  const float x = static_cast<float>(keys) * f;
  int32_t k = static_cast<int32_t>(std::floor(x));
  float t = x - static_cast<float>(k);
  if (t + 0.00001f >= 1) {
    ++k;
    t = 0;
  }
  if (k > keys - 1) k = keys - 1;
  if (k < 0) k = 0;
  const KeyframeBase* key = Sequence_KeyframeStoreAt(frames, k);
  if (key == nullptr) return false;
  *head = key->frame + t * key->length;
  return true;
}

// SetHead along `sequence`, the sequence of the instance's sprite.
void SetHeadAlong(CInstance* inst, const CSequence* sequence, float position, bool noEvents) {
  const float from = inst->sequenceHead;
  OldHead(inst) = from;
  // The move plays at image_speed times the head's direction; its sign is the way the head went.
  const float scale = inst->imageSpeed * HeadDirection(inst);
  float direction = scale > 0 ? 1.0f : scale < 0 ? -1.0f : 0.0f;
  const float before = direction;
  float head = position;
  bool finished = false, wrapped = false;
  Sequence_ApplyPlaybackMode(sequence, &head, &direction, &finished, &wrapped);
  if (before != 0 && direction != before) HeadDirection(inst) = -HeadDirection(inst);
  inst->sequenceHead = head;
  if (const IKeyframeStore* frames = SpriteFrames(sequence); frames != nullptr) {
    const float frame = Sequence_TrackEvaluateSpriteFrame(sequence->tracks, head);
    if (frame >= 0) inst->imageIndex = frame;
  }
  if (!noEvents && sequence->playbackSpeed != 0)
    Sequence_RunMomentsFor(sequence, inst, static_cast<float>(bw::Base_FrameTime().rate), std::fabs(scale), direction,
                           from, head, wrapped);
  if (wrapped) Instance_PerformEventCatching(inst, inst, kOtherEvent, kAnimationEnd);
}

// An instance whose sprite plays its own sequence, once a step (the caller found the sequence).
void Advance(CInstance* inst, const CSequence* sequence) {
  // A script that set image_index moved the animation: the head catches up first, silently.
  if (const IKeyframeStore* frames = SpriteFrames(sequence); frames != nullptr && frames->GetKeyframeCount() > 0) {
    const float shown = Sequence_TrackEvaluateSpriteFrame(sequence->tracks, inst->sequenceHead);
    float head = 0;
    if (std::fabs(shown - inst->imageIndex) > 0.00001f && HeadForImageIndex(inst, frames, &head))
      SetHeadAlong(inst, sequence, head, true);
  }
  const float step = inst->imageSpeed * HeadDirection(inst) * SequenceStep(sequence);
  SetHeadAlong(inst, sequence, inst->sequenceHead + step, false);
}

}  // namespace
}  // namespace bw

void bw::Instance_SetSequenceHead(CInstance* inst, float position, bool noEvents) {
  const CSprite* sprite = Sprite_Get(inst->spriteIndex);
  if (sprite != nullptr && sprite->sequence != nullptr)
    bw::SetHeadAlong(inst, sprite->sequence, position, noEvents);
}

void bw::Sequence_AdvanceAnimation(CInstance* inst) {
  const CSprite* sprite = Sprite_Get(inst->spriteIndex);
  if (sprite != nullptr && sprite->sequence != nullptr) return bw::Advance(inst, sprite->sequence);
  Instance_AdvanceFrames(inst, sprite);
}
