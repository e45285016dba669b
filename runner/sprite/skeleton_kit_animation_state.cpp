// The skeleton kit's animation state (skeleton_kit_animation_state.h): the mix table, entry
// times, the per-frame Update (times, queued entries starting, crossfades finishing) and Apply
// (every track's timelines onto the skeleton, weighted by the mix chain), entry pooling and the
// notice queue. Update and Apply run once a frame per skeleton instance on the main thread and
// allocate nothing once the pool and the per-entry vectors have their sizes.
#include "runner/sprite/skeleton_kit_animation_state.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

namespace {

// How a timeline of an entry mixes with the entries around it.
enum TimelineMode : int32_t {
  kSubsequent = 0,     // an earlier track keys the property: blend as the track says
  kFirst = 1,          // first to key it: mix from the setup pose
  kHoldSubsequent = 2, // the next entry keys it too: hold at full weight (no dip)
  kHoldFirst = 3,
  kHoldMix = 4,        // held until the entry mixing in after the next one takes over
};

// Slot attachment marks relative to the apply's base (unkeyedState_ in the header).
constexpr int kSetupState = 1;
constexpr int kCurrentState = 2;

}  // namespace

// ---- mix table ----

// The table is a list searched linearly: a skeleton has few mixed pairs, and GetMix runs once per
// entry set, not per frame.
void AnimationStateData::SetMix(const Animation* from, const Animation* to, float duration) {
  for (Mix& mix : mixes_) {
    if (mix.from == from && mix.to == to) {
      mix.duration = duration;
      return;
    }
  }
  mixes_.push_back(Mix{from, to, duration});
}

bool AnimationStateData::SetMix(std::string_view fromName, std::string_view toName,
                                float duration) {
  const Animation* from = skeletonData.FindAnimation(fromName);
  const Animation* to = skeletonData.FindAnimation(toName);
  if (from == nullptr || to == nullptr) return false;
  SetMix(from, to, duration);
  return true;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
  for (const Mix& mix : mixes_)
    if (mix.from == from && mix.to == to) return mix.duration;
  return defaultMix;
}

// ---- track entries ----

float TrackEntry::GetAnimationTime() const {
  if (loop) {
    const float duration = animationEnd - animationStart;
    if (duration == 0) return animationStart;
    return std::fmod(trackTime, duration) + animationStart;
  }
  return std::min(trackTime + animationStart, animationEnd);
}

float TrackEntry::GetTrackComplete() const {
  const float duration = animationEnd - animationStart;
  if (duration != 0) {
    if (loop) return duration * (1 + static_cast<int>(trackTime / duration));
    if (trackTime < duration) return duration;
  }
  return trackTime;
}

// ---- animation state ----

AnimationState::AnimationState(AnimationStateData& d) : data(d) {
  events_.reserve(16);
  queue_.reserve(16);
}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::EmptyAnimation() {
  static const Animation empty("<empty>", {}, 0);
  return &empty;
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || trackIndex >= TrackCount()) return nullptr;
  return tracks[trackIndex];
}

// Per track: the times move by delta (after any delay still running); a queued entry whose
// start time has come becomes current (with the time it overshot); an entry past its trackEnd
// with nothing queued leaves the track; crossfades advance and the entries they finish end.
void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (size_t i = 0; i < tracks.size(); ++i) {
    TrackEntry* current = tracks[i];
    if (current == nullptr) continue;
    current->animationLast = current->nextAnimationLast;
    current->trackLast = current->nextTrackLast;
    float currentDelta = delta * current->timeScale;
    if (current->delay > 0) {
      current->delay -= currentDelta;
      if (current->delay > 0) continue;
      currentDelta = -current->delay;
      current->delay = 0;
    }
    TrackEntry* next = current->next;
    if (next != nullptr) {
      // The next entry starts once the current one reaches its delay.
      const float nextTime = current->trackLast - next->delay;
      if (nextTime >= 0) {
        next->delay = 0;
        next->trackTime +=
            current->timeScale == 0 ? 0 : (nextTime / current->timeScale + delta) * next->timeScale;
        current->trackTime += currentDelta;
        SetCurrent(static_cast<int>(i), next, true);
        while (next->mixingFrom != nullptr) {
          next->mixTime += delta;
          next = next->mixingFrom;
        }
        continue;
      }
    } else if (current->trackLast >= current->trackEnd && current->mixingFrom == nullptr) {
      tracks[i] = nullptr;
      Queue(EventType::End, current);
      ClearNext(current);
      continue;
    }
    if (current->mixingFrom != nullptr && UpdateMixingFrom(current, delta)) {
      // Every entry it mixed from has finished.
      TrackEntry* from = current->mixingFrom;
      current->mixingFrom = nullptr;
      if (from != nullptr) from->mixingTo = nullptr;
      while (from != nullptr) {
        Queue(EventType::End, from);
        from = from->mixingFrom;
      }
    }
    current->trackTime += currentDelta;
  }
  Drain();
}

// Walks the mix chain from the oldest entry up; true when every entry `to` mixed from is done.
bool AnimationState::UpdateMixingFrom(TrackEntry* to, float delta) {
  TrackEntry* from = to->mixingFrom;
  if (from == nullptr) return true;
  const bool finished = UpdateMixingFrom(from, delta);
  from->animationLast = from->nextAnimationLast;
  from->trackLast = from->nextTrackLast;
  // The mix must have been applied at least once before it can end.
  if (to->mixTime > 0 && to->mixTime >= to->mixDuration) {
    if (from->totalAlpha == 0 || to->mixDuration == 0) {
      to->mixingFrom = from->mixingFrom;
      if (from->mixingFrom != nullptr) from->mixingFrom->mixingTo = to;
      to->interruptAlpha = from->interruptAlpha;
      Queue(EventType::End, from);
    }
    return finished;
  }
  from->trackTime += delta * from->timeScale;
  to->mixTime += delta;
  return false;
}

// Track 0 mixes from the setup pose (MixBlend::First), later tracks by their own blend. An entry
// at full weight on track 0, or additive, applies its timelines directly; otherwise each timeline
// mixes by its mode, and rotations take the short way. Events of the played span are collected
// and queued here, so a listener hears them after the pose is set.
bool AnimationState::Apply(Skeleton& skeleton) {
  if (animationsChanged_) AnimationsChanged();
  bool applied = false;
  for (size_t i = 0; i < tracks.size(); ++i) {
    TrackEntry* current = tracks[i];
    if (current == nullptr || current->delay > 0) continue;
    applied = true;
    const MixBlend blend = i == 0 ? MixBlend::First : current->mixBlend;

    float mix = current->alpha;
    if (current->mixingFrom != nullptr)
      mix *= ApplyMixingFrom(current, skeleton, blend);
    else if (current->trackTime >= current->trackEnd && current->next == nullptr)
      mix = 0;

    const float animationLast = current->animationLast;
    const float animationTime = current->GetAnimationTime();
    float applyTime = animationTime;
    EventList* applyEvents = &events_;
    if (current->reverse) {
      applyTime = current->animation->duration - applyTime;
      applyEvents = nullptr;
    }
    const auto& timelines = current->animation->timelines;
    const size_t timelineCount = timelines.size();
    if ((i == 0 && mix == 1) || blend == MixBlend::Add) {
      for (const auto& timeline : timelines) {
        if (timeline->type == TimelineType::Attachment)
          ApplyAttachmentTimeline(static_cast<const AttachmentTimeline&>(*timeline), skeleton,
                                  applyTime, blend, true);
        else
          timeline->Apply(skeleton, animationLast, applyTime, applyEvents, mix, blend,
                          MixDirection::In);
      }
    } else {
      const bool firstFrame = current->timelinesRotation.size() != timelineCount << 1;
      if (firstFrame) current->timelinesRotation.assign(timelineCount << 1, 0.0f);
      for (size_t ii = 0; ii < timelineCount; ++ii) {
        const Timeline& timeline = *timelines[ii];
        const MixBlend timelineBlend =
            ii < current->timelineMode.size() && current->timelineMode[ii] == kSubsequent
                ? blend
                : MixBlend::Setup;
        if (timeline.type == TimelineType::Rotate)
          ApplyRotateTimeline(static_cast<const BoneTimeline1&>(timeline), skeleton, applyTime,
                              mix, timelineBlend, current->timelinesRotation,
                              static_cast<int>(ii << 1), firstFrame);
        else if (timeline.type == TimelineType::Attachment)
          ApplyAttachmentTimeline(static_cast<const AttachmentTimeline&>(timeline), skeleton,
                                  applyTime, blend, true);
        else
          timeline.Apply(skeleton, animationLast, applyTime, applyEvents, mix, timelineBlend,
                         MixDirection::In);
      }
    }
    QueueEvents(current, animationTime);
    events_.clear();
    current->nextAnimationLast = animationTime;
    current->nextTrackLast = current->trackTime;
  }

  // Slots whose attachment a mixing-out animation set, and that nothing keyed since, go back to
  // their setup attachment.
  const int setupState = unkeyedState_ + kSetupState;
  for (auto& slot : skeleton.slots) {
    if (slot->attachmentState == setupState) {
      const std::string& name = slot->data.attachmentName;
      slot->SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(slot->data.index, name));
    }
  }
  unkeyedState_ += 2;
  Drain();
  return applied;
}

// Applies the entry `to` fades in over (and, first, the entries that one fades in over) at the
// weight left to it, 1 - mix, each timeline by its mode; returns the mix, the weight of `to`.
// Events of a fading entry fire only while the mix is under its eventThreshold.
float AnimationState::ApplyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend) {
  TrackEntry* from = to->mixingFrom;
  if (from->mixingFrom != nullptr) ApplyMixingFrom(from, skeleton, blend);

  float mix;
  if (to->mixDuration == 0) {
    mix = 1;
    if (blend == MixBlend::First) blend = MixBlend::Setup;
  } else {
    mix = to->mixTime / to->mixDuration;
    if (mix > 1) mix = 1;
    if (blend != MixBlend::First) blend = from->mixBlend;
  }

  const bool attachments = mix < from->attachmentThreshold;
  const bool drawOrder = mix < from->drawOrderThreshold;
  const auto& timelines = from->animation->timelines;
  const size_t timelineCount = timelines.size();
  const float alphaHold = from->alpha * to->interruptAlpha, alphaMix = alphaHold * (1 - mix);
  const float animationLast = from->animationLast, animationTime = from->GetAnimationTime();
  float applyTime = animationTime;
  EventList* events = nullptr;
  if (from->reverse)
    applyTime = from->animation->duration - applyTime;
  else if (mix < from->eventThreshold)
    events = &events_;

  if (blend == MixBlend::Add) {
    for (const auto& timeline : timelines)
      timeline->Apply(skeleton, animationLast, applyTime, events, alphaMix, blend,
                      MixDirection::Out);
  } else {
    const bool firstFrame = from->timelinesRotation.size() != timelineCount << 1;
    if (firstFrame) from->timelinesRotation.assign(timelineCount << 1, 0.0f);
    from->totalAlpha = 0;
    for (size_t i = 0; i < timelineCount; ++i) {
      const Timeline& timeline = *timelines[i];
      MixDirection direction = MixDirection::Out;
      MixBlend timelineBlend;
      float alpha;
      const int mode = i < from->timelineMode.size() ? from->timelineMode[i] : kFirst;
      switch (mode) {
        case kSubsequent:
          if (!drawOrder && timeline.type == TimelineType::DrawOrder) continue;
          timelineBlend = blend;
          alpha = alphaMix;
          break;
        case kFirst:
          timelineBlend = MixBlend::Setup;
          alpha = alphaMix;
          break;
        case kHoldSubsequent:
          timelineBlend = blend;
          alpha = alphaHold;
          break;
        case kHoldFirst:
          timelineBlend = MixBlend::Setup;
          alpha = alphaHold;
          break;
        default: {
          timelineBlend = MixBlend::Setup;
          const TrackEntry* holdMix = from->timelineHoldMix[i];
          const float held = holdMix && holdMix->mixDuration > 0
                                 ? 1 - holdMix->mixTime / holdMix->mixDuration
                                 : 0;
          alpha = alphaHold * std::max(0.0f, held);
          break;
        }
      }
      from->totalAlpha += alpha;
      if (timeline.type == TimelineType::Rotate) {
        ApplyRotateTimeline(static_cast<const BoneTimeline1&>(timeline), skeleton, applyTime,
                            alpha, timelineBlend, from->timelinesRotation,
                            static_cast<int>(i << 1), firstFrame);
      } else if (timeline.type == TimelineType::Attachment) {
        ApplyAttachmentTimeline(static_cast<const AttachmentTimeline&>(timeline), skeleton,
                                applyTime, timelineBlend, attachments);
      } else {
        if (drawOrder && timeline.type == TimelineType::DrawOrder &&
            timelineBlend == MixBlend::Setup)
          direction = MixDirection::In;
        timeline.Apply(skeleton, animationLast, applyTime, events, alpha, timelineBlend,
                       direction);
      }
    }
  }

  if (to->mixDuration > 0) QueueEvents(from, animationTime);
  events_.clear();
  from->nextAnimationLast = animationTime;
  from->nextTrackLast = from->trackTime;
  return mix;
}

void AnimationState::ApplyAttachmentTimeline(const AttachmentTimeline& timeline,
                                             Skeleton& skeleton, float time, MixBlend blend,
                                             bool attachments) {
  Slot& slot = *skeleton.slots[timeline.slotIndex];
  if (!slot.bone.active) return;
  if (time < timeline.frames[0]) {
    if (blend == MixBlend::Setup || blend == MixBlend::First) {
      const std::string* setupName =
          slot.data.attachmentName.empty() ? nullptr : &slot.data.attachmentName;
      SetSlotAttachment(skeleton, slot, setupName, attachments);
    }
  } else {
    SetSlotAttachment(skeleton, slot, timeline.NameAt(time), attachments);
  }
  // An attachment not set now (before the first key, or attachments off) is reset later.
  if (slot.attachmentState <= unkeyedState_) slot.attachmentState = unkeyedState_ + kSetupState;
}

void AnimationState::SetSlotAttachment(Skeleton& skeleton, Slot& slot, const std::string* name,
                                       bool attachments) {
  slot.SetAttachment(name == nullptr ? nullptr : skeleton.GetAttachment(slot.data.index, *name));
  if (attachments) slot.attachmentState = unkeyedState_ + kCurrentState;
}

void AnimationState::ApplyRotateTimeline(const BoneTimeline1& timeline, Skeleton& skeleton,
                                         float time, float alpha, MixBlend blend,
                                         std::vector<float>& timelinesRotation, int i,
                                         bool firstFrame) {
  if (firstFrame) timelinesRotation[i] = 0;
  if (alpha == 1) {
    timeline.Apply(skeleton, 0, time, nullptr, 1, blend, MixDirection::In);
    return;
  }
  Bone& bone = *skeleton.bones[timeline.boneIndex];
  if (!bone.active) return;
  float r1, r2;
  if (time < timeline.frames[0]) {
    switch (blend) {
      case MixBlend::Setup:
        bone.rotation = bone.data.rotation;
        return;
      case MixBlend::First:
        r1 = bone.rotation;
        r2 = bone.data.rotation;
        break;
      default:
        return;
    }
  } else {
    r1 = blend == MixBlend::Setup ? bone.data.rotation : bone.rotation;
    r2 = bone.data.rotation + timeline.GetCurveValue(time);
  }
  // Mix along the shorter way round on the first frame, then keep that direction while the
  // difference crosses zero, so a mix never flips half a turn.
  float total, diff = r2 - r1;
  // Wraps diff into -180..180: the truncation of 16384.5 - diff / 360 rounds diff / 360 to the
  // nearest whole turn while diff is under about 5.9 million degrees (the offset keeps the value
  // truncated positive, where truncation is a floor).
  diff -= (16384 - static_cast<int>(16384.499999999996 - diff / 360)) * 360;
  if (diff == 0) {
    total = timelinesRotation[i];
  } else {
    float lastTotal, lastDiff;
    if (firstFrame) {
      lastTotal = 0;
      lastDiff = diff;
    } else {
      lastTotal = timelinesRotation[i];
      lastDiff = timelinesRotation[i + 1];
    }
    auto sign = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    const bool current = diff > 0;
    bool dir = lastTotal >= 0;
    // Crossing zero (not 180) keeps the direction; a cross after a whole turn is a loop.
    if (sign(lastDiff) != sign(diff) && std::fabs(lastDiff) <= 90) {
      if (std::fabs(lastTotal) > 180) lastTotal += 360 * sign(lastTotal);
      dir = current;
    }
    total = diff + lastTotal - std::fmod(lastTotal, 360.0f);
    if (dir != current) total += 360 * sign(lastTotal);
    timelinesRotation[i] = total;
  }
  timelinesRotation[i + 1] = diff;
  bone.rotation = r1 + total * alpha;
}

// The events collected by the last apply, in order: those before the loop point of this update,
// then Complete when a loop (or the animation) ended in it, then those after the loop point.
void AnimationState::QueueEvents(TrackEntry* entry, float animationTime) {
  const float animationStart = entry->animationStart, animationEnd = entry->animationEnd;
  const float duration = animationEnd - animationStart;
  const float trackLastWrapped = duration != 0 ? std::fmod(entry->trackLast, duration) : 0;

  // Events before the loop completes, then the completion, then the events after it.
  size_t i = 0;
  const size_t n = events_.size();
  for (; i < n; ++i) {
    const Event* event = events_[i];
    if (event->time < trackLastWrapped) break;
    if (event->time > animationEnd) continue;
    Queue(EventType::Event, entry, event);
  }
  bool complete;
  if (entry->loop)
    complete = duration == 0 || trackLastWrapped > std::fmod(entry->trackTime, duration);
  else
    complete = animationTime >= animationEnd && entry->animationLast < animationEnd;
  if (complete) Queue(EventType::Complete, entry);
  for (; i < n; ++i) {
    const Event* event = events_[i];
    if (event->time < animationStart) continue;
    Queue(EventType::Event, entry, event);
  }
}

void AnimationState::ClearTracks() {
  const bool oldDraining = draining_;
  draining_ = true;
  for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
  tracks.clear();
  draining_ = oldDraining;
  Drain();
}

void AnimationState::ClearTrack(int trackIndex) {
  if (trackIndex < 0 || trackIndex >= TrackCount()) return;
  TrackEntry* current = tracks[trackIndex];
  if (current == nullptr) return;
  Queue(EventType::End, current);
  ClearNext(current);
  TrackEntry* entry = current;
  while (true) {
    TrackEntry* from = entry->mixingFrom;
    if (from == nullptr) break;
    Queue(EventType::End, from);
    entry->mixingFrom = nullptr;
    entry->mixingTo = nullptr;
    entry = from;
  }
  tracks[current->trackIndex] = nullptr;
  Drain();
}

void AnimationState::SetCurrent(int index, TrackEntry* current, bool interrupt) {
  TrackEntry* from = ExpandToIndex(index);
  tracks[index] = current;
  current->previous = nullptr;
  if (from != nullptr) {
    if (interrupt) Queue(EventType::Interrupt, from);
    current->mixingFrom = from;
    from->mixingTo = current;
    current->mixTime = 0;
    // An interrupted mix keeps the share it had reached.
    if (from->mixingFrom != nullptr && from->mixDuration > 0)
      current->interruptAlpha *= std::min(1.0f, from->mixTime / from->mixDuration);
    from->timelinesRotation.clear();
  }
  Queue(EventType::Start, current);
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view name, bool loop) {
  const Animation* animation = data.skeletonData.FindAnimation(name);
  return animation ? SetAnimation(trackIndex, animation, loop) : nullptr;
}

// The track grows to trackIndex + 1 entries (callers bound the index: the runner allows 1,024).
TrackEntry* AnimationState::SetAnimation(int trackIndex, const Animation* animation, bool loop) {
  if (trackIndex < 0 || animation == nullptr) return nullptr;
  bool interrupt = true;
  TrackEntry* current = ExpandToIndex(trackIndex);
  if (current != nullptr) {
    if (current->nextTrackLast == -1) {
      // Never applied: replace it outright instead of mixing from it.
      tracks[trackIndex] = current->mixingFrom;
      Queue(EventType::Interrupt, current);
      Queue(EventType::End, current);
      ClearNext(current);
      current = current->mixingFrom;
      interrupt = false;
    } else {
      ClearNext(current);
    }
  }
  TrackEntry* entry = NewEntry(trackIndex, animation, loop, current);
  SetCurrent(trackIndex, entry, interrupt);
  Drain();
  return entry;
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, std::string_view name, bool loop,
                                         float delay) {
  const Animation* animation = data.skeletonData.FindAnimation(name);
  return animation ? AddAnimation(trackIndex, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, const Animation* animation, bool loop,
                                         float delay) {
  if (trackIndex < 0 || animation == nullptr) return nullptr;
  TrackEntry* last = ExpandToIndex(trackIndex);
  if (last != nullptr)
    while (last->next != nullptr) last = last->next;
  TrackEntry* entry = NewEntry(trackIndex, animation, loop, last);
  if (last == nullptr) {
    SetCurrent(trackIndex, entry, true);
    Drain();
  } else {
    last->next = entry;
    entry->previous = last;
    // A delay of 0 or less counts from the end of the last entry's current loop, less the mix,
    // so the crossfade finishes where that entry completes.
    if (delay <= 0) delay += last->GetTrackComplete() - entry->mixDuration;
  }
  entry->delay = delay;
  return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
  TrackEntry* entry = SetAnimation(trackIndex, EmptyAnimation(), false);
  if (entry == nullptr) return nullptr;
  entry->mixDuration = mixDuration;
  entry->trackEnd = mixDuration;
  return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
  const bool oldDraining = draining_;
  draining_ = true;
  for (int i = 0; i < TrackCount(); ++i)
    if (tracks[i] != nullptr) SetEmptyAnimation(i, mixDuration);
  draining_ = oldDraining;
  Drain();
}

TrackEntry* AnimationState::ExpandToIndex(int index) {
  if (index < TrackCount()) return tracks[index];
  tracks.resize(index + 1, nullptr);
  return nullptr;
}

TrackEntry* AnimationState::NewEntry(int trackIndex, const Animation* animation, bool loop,
                                     TrackEntry* last) {
  TrackEntry* entry;
  if (!free_.empty()) {
    entry = free_.back();
    free_.pop_back();
  } else {
    entries_.push_back(std::make_unique<TrackEntry>());
    entry = entries_.back().get();
  }
  // Reset every field; the vectors keep their storage.
  entry->animation = animation;
  entry->previous = entry->next = entry->mixingFrom = entry->mixingTo = nullptr;
  entry->trackIndex = trackIndex;
  entry->loop = loop;
  entry->holdPrevious = false;
  entry->reverse = false;
  entry->eventThreshold = entry->attachmentThreshold = entry->drawOrderThreshold = 0;
  entry->animationStart = 0;
  entry->animationEnd = animation->duration;
  entry->animationLast = entry->nextAnimationLast = -1;
  entry->delay = 0;
  entry->trackTime = 0;
  entry->trackLast = entry->nextTrackLast = -1;
  entry->trackEnd = FLT_MAX;
  entry->timeScale = 1;
  entry->alpha = 1;
  entry->interruptAlpha = 1;
  entry->mixTime = 0;
  entry->mixDuration = last == nullptr ? 0 : data.GetMix(last->animation, animation);
  entry->totalAlpha = 0;
  entry->mixBlend = MixBlend::Replace;
  entry->timelineMode.clear();
  entry->timelineHoldMix.clear();
  entry->timelinesRotation.clear();
  entry->rendererObject = nullptr;
  return entry;
}

void AnimationState::ClearNext(TrackEntry* entry) {
  TrackEntry* next = entry->next;
  while (next != nullptr) {
    Queue(EventType::Dispose, next);
    next = next->next;
  }
  entry->next = nullptr;
}

void AnimationState::AnimationsChanged() {
  animationsChanged_ = false;
  propertyIds_.clear();
  for (TrackEntry* entry : tracks) {
    if (entry == nullptr) continue;
    while (entry->mixingFrom != nullptr) entry = entry->mixingFrom;
    do {
      if (entry->mixingTo == nullptr || entry->mixBlend != MixBlend::Add) ComputeHold(entry);
      entry = entry->mixingTo;
    } while (entry != nullptr);
  }
}

void AnimationState::ComputeHold(TrackEntry* entry) {
  const TrackEntry* to = entry->mixingTo;
  const auto& timelines = entry->animation->timelines;
  const size_t timelineCount = timelines.size();
  entry->timelineMode.assign(timelineCount, kFirst);
  entry->timelineHoldMix.assign(timelineCount, nullptr);
  // Adds the ids; true when any was new.
  auto addAll = [this](const std::vector<uint64_t>& ids) {
    bool added = false;
    for (uint64_t id : ids) {
      if (std::find(propertyIds_.begin(), propertyIds_.end(), id) == propertyIds_.end()) {
        propertyIds_.push_back(id);
        added = true;
      }
    }
    return added;
  };
  if (to != nullptr && to->holdPrevious) {
    for (size_t i = 0; i < timelineCount; ++i)
      entry->timelineMode[i] = addAll(timelines[i]->propertyIds) ? kHoldFirst : kHoldSubsequent;
    return;
  }
  for (size_t i = 0; i < timelineCount; ++i) {
    const Timeline& timeline = *timelines[i];
    const std::vector<uint64_t>& ids = timeline.propertyIds;
    if (!addAll(ids)) {
      entry->timelineMode[i] = kSubsequent;
    } else if (to == nullptr || timeline.type == TimelineType::Attachment ||
               timeline.type == TimelineType::DrawOrder ||
               timeline.type == TimelineType::Event || !to->animation->HasTimeline(ids)) {
      entry->timelineMode[i] = kFirst;
    } else {
      entry->timelineMode[i] = kHoldFirst;
      for (TrackEntry* next = to->mixingTo; next != nullptr; next = next->mixingTo) {
        if (next->animation->HasTimeline(ids)) continue;
        if (entry->mixDuration > 0) {
          entry->timelineMode[i] = kHoldMix;
          entry->timelineHoldMix[i] = next;
        }
        break;
      }
    }
  }
}

void AnimationState::Queue(EventType type, TrackEntry* entry, const Event* event) {
  if (type == EventType::Start || type == EventType::Interrupt || type == EventType::End)
    animationsChanged_ = true;
  queue_.push_back(Notice{type, entry, event});
}

void AnimationState::Drain() {
  if (draining_) return;
  draining_ = true;
  // The listener may change tracks, which queues more notices: walk by index.
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Notice notice = queue_[i];
    if (listener != nullptr) listener(this, notice.type, notice.entry, notice.event);
    if (notice.type == EventType::End) {
      if (listener != nullptr) listener(this, EventType::Dispose, notice.entry, nullptr);
    }
    if ((notice.type == EventType::End || notice.type == EventType::Dispose) &&
        std::find(free_.begin(), free_.end(), notice.entry) == free_.end())
      free_.push_back(notice.entry);
  }
  queue_.clear();
  draining_ = false;
}

}  // namespace bw::kit
