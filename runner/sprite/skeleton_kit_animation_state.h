#pragma once
// The skeleton kit's animation state: tracks of queued animations, each entry with its own time,
// loop and mix; crossfades between entries on a track (mix durations from AnimationStateData,
// per pair or a default); events and entry notices delivered to one listener. Updating and
// applying never allocate once the tracks are set.
//
// Invariants: the state owns every TrackEntry (a pool it reuses), and the data, the skeleton
// data behind it and every animation it plays must outlive it. An entry pointer handed out stays
// valid until the listener has been told End or Dispose for it; after that the entry may be
// reused for another animation, so a holder must drop it then. Times are in seconds. Notices are
// queued while tracks change and delivered in order after each Update and Apply; a listener may
// change tracks from inside a notice (the new notices join the same delivery).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runner/sprite/skeleton_kit_animation.h"

namespace bw::kit {

class AnimationState;
class Skeleton;

class AnimationStateData {
 public:
  struct Mix {
    const Animation* from;
    const Animation* to;
    float duration;
  };

  explicit AnimationStateData(SkeletonData& skeletonData) : skeletonData(skeletonData) {}
  void SetMix(const Animation* from, const Animation* to, float duration);
  // False, table unchanged, when either name matches no animation.
  bool SetMix(std::string_view fromName, std::string_view toName, float duration);
  // The pair's duration, else the default mix.
  float GetMix(const Animation* from, const Animation* to) const;
  const std::vector<Mix>& Mixes() const { return mixes_; }

  SkeletonData& skeletonData;
  float defaultMix = 0;

 private:
  std::vector<Mix> mixes_;
};

// The numbering is relied on by the host (5: a user event).
enum class EventType : int32_t { Start = 0, Interrupt = 1, End = 2, Complete = 3, Dispose = 4,
                                 Event = 5 };

// One queued or playing animation on a track. The entry pointers link it into its track: previous
// and next are the queue (next plays after this one), mixingFrom is the entry this one fades in
// over (a chain, the oldest last) and mixingTo the entry fading in over this one.
struct TrackEntry {
  // Track time mapped into the animation (looped or held at its end).
  float GetAnimationTime() const;
  // When the current loop (or the animation) completes, in track time.
  float GetTrackComplete() const;
  bool IsComplete() const { return trackTime >= animationEnd - animationStart; }

  const Animation* animation = nullptr;
  TrackEntry* previous = nullptr;
  TrackEntry* next = nullptr;
  TrackEntry* mixingFrom = nullptr;
  TrackEntry* mixingTo = nullptr;
  int trackIndex = 0;
  bool loop = false, holdPrevious = false, reverse = false;
  // Mix fractions (0..1) under which a fading-out entry still fires events, sets attachments
  // and sets the draw order.
  float eventThreshold = 0, attachmentThreshold = 0, drawOrderThreshold = 0;
  // The played span of the animation, and the animation time of the last apply (-1: never
  // applied, so every key at time 0 fires on the first apply).
  float animationStart = 0, animationEnd = 0, animationLast = -1, nextAnimationLast = -1;
  // Seconds still to wait before this entry starts (a queued entry), seconds played, the track
  // time of the last update (-1: none) and the track time at which the entry ends (FLT_MAX: it
  // plays until replaced).
  float delay = 0, trackTime = 0, trackLast = -1, nextTrackLast = -1, trackEnd = 0;
  float timeScale = 1;
  // The entry's weight (0..1), the crossfade's progress and length in seconds, the weight it had
  // when interrupted, and the summed weight of its mix chain.
  float alpha = 1, mixTime = 0, mixDuration = 0, interruptAlpha = 1, totalAlpha = 0;
  MixBlend mixBlend = MixBlend::Replace;
  // Per timeline of the animation: how it mixes with the entries around it (kFirst, kHold... in
  // the .cpp), the entry it is held for, and two floats per timeline that keep a rotation's
  // short-way mix turning the same way from frame to frame.
  std::vector<int32_t> timelineMode;
  std::vector<TrackEntry*> timelineHoldMix;
  std::vector<float> timelinesRotation;
  void* rendererObject = nullptr;  // the host's own pointer; the kit never reads it
};

using AnimationStateListener = void (*)(AnimationState* state, EventType type, TrackEntry* entry,
                                        const Event* event);

class AnimationState {
 public:
  explicit AnimationState(AnimationStateData& data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Advances every track by delta seconds (scaled by timeScale).
  void Update(float delta);
  // Poses the skeleton from every track; user events fire here. False when no track applied.
  bool Apply(Skeleton& skeleton);

  TrackEntry* SetAnimation(int trackIndex, const Animation* animation, bool loop);
  TrackEntry* SetAnimation(int trackIndex, std::string_view name, bool loop);  // null: no such
  TrackEntry* AddAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
  TrackEntry* AddAnimation(int trackIndex, std::string_view name, bool loop, float delay);
  // Mixes the track out to the setup pose over mixDuration.
  TrackEntry* SetEmptyAnimation(int trackIndex, float mixDuration);
  void SetEmptyAnimations(float mixDuration);
  void ClearTrack(int trackIndex);
  void ClearTracks();
  TrackEntry* GetCurrent(int trackIndex) const;
  int TrackCount() const { return static_cast<int>(tracks.size()); }

  void SetListener(AnimationStateListener l) { listener = l; }
  static const Animation* EmptyAnimation();

  AnimationStateData& data;
  std::vector<TrackEntry*> tracks;
  float timeScale = 1;
  void* rendererObject = nullptr;
  AnimationStateListener listener = nullptr;

 private:
  struct Notice {
    EventType type;
    TrackEntry* entry;
    const Event* event;
  };
  TrackEntry* NewEntry(int trackIndex, const Animation* animation, bool loop, TrackEntry* last);
  TrackEntry* ExpandToIndex(int index);
  void SetCurrent(int index, TrackEntry* current, bool interrupt);
  void ClearNext(TrackEntry* entry);
  bool UpdateMixingFrom(TrackEntry* to, float delta);
  float ApplyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend);
  void ApplyAttachmentTimeline(const AttachmentTimeline& timeline, Skeleton& skeleton, float time,
                               MixBlend blend, bool attachments);
  void SetSlotAttachment(Skeleton& skeleton, Slot& slot, const std::string* name,
                         bool attachments);
  void ApplyRotateTimeline(const BoneTimeline1& timeline, Skeleton& skeleton, float time,
                           float alpha, MixBlend blend, std::vector<float>& timelinesRotation,
                           int i, bool firstFrame);
  void QueueEvents(TrackEntry* entry, float animationTime);
  void AnimationsChanged();
  void ComputeHold(TrackEntry* entry);
  void Queue(EventType type, TrackEntry* entry, const Event* event = nullptr);
  void Drain();

  std::vector<std::unique_ptr<TrackEntry>> entries_;  // every entry made, for reuse
  std::vector<TrackEntry*> free_;  // entries past their End or Dispose notice, ready for reuse
  EventList events_;               // the user events one apply collected, reused
  std::vector<Notice> queue_;
  // The properties the tracks key (bone rotation, slot colour...), collected anew when the
  // animations change, to settle each timeline's mix mode.
  std::vector<uint64_t> propertyIds_;
  bool draining_ = false;  // a delivery is under way: a nested Drain returns at once
  bool animationsChanged_ = false;
  // The base of this apply's slot marks, raised by 2 after each apply: a slot marked base + 1
  // (kSetupState) had its attachment set only by an entry mixing out and takes its setup
  // attachment back; base + 2 (kCurrentState) was set by a playing entry. Older marks are stale.
  int unkeyedState_ = 0;
};

}  // namespace bw::kit
