#pragma once
// Animations of the skeleton kit: keyed timelines (bone rotate, translate, scale and shear; slot
// colour, attachment and deform; draw order; events) with linear, stepped and bezier curves,
// applied to a skeleton at a time with a blend weight. Applying never allocates (a deform's
// buffer is sized on its first apply and kept).
//
// Invariants: `frames` holds FrameCount() keys of frameEntries floats each, expected in ascending
// time (the reader keeps the text's order and does not check it; Search assumes it). Bone and
// slot indexes are the skeleton data's, checked by the reader, so an animation may only be
// applied to skeletons of the data it was read for. Times in seconds, rotations in degrees,
// colours 0..1.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/sprite/skeleton_kit_data.h"

namespace bw::kit {

class Skeleton;
class VertexAttachment;

// How a timeline's value meets the current pose: setup replaces from the setup pose, first and
// replace mix from the current pose (first also restores the setup pose before the first key),
// add adds to it.
enum class MixBlend { Setup, First, Replace, Add };
enum class MixDirection { In, Out };

enum class TimelineType {
  Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Shear, ShearX, ShearY,
  Rgba, Rgb, Alpha, Rgba2, Rgb2, Attachment, Deform, DrawOrder, Event, IkConstraint
};

// Events fired while applying are appended here; capacity is kept between frames.
using EventList = std::vector<const Event*>;

class Timeline {
 public:
  Timeline(TimelineType type, int frameEntries, int frameCount);
  virtual ~Timeline() = default;
  virtual void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events,
                     float alpha, MixBlend blend, MixDirection direction) const = 0;
  int FrameCount() const { return static_cast<int>(frames.size()) / frameEntries; }
  float Duration() const { return frames.empty() ? 0 : frames[frames.size() - frameEntries]; }
  // Property ids this timeline keys (kind << 48 | bone, slot or attachment index).
  const std::vector<uint64_t>& PropertyIds() const { return propertyIds; }

  // The segment starting at key `frame` holds its value until the next key.
  void SetStepped(int frame);
  // Bezier for value channel `value` of the segment from key `frame` to the next.
  void SetBezier(int frame, int value, float time1, float value1, float cx1, float cy1, float cx2,
                 float cy2, float time2, float value2);

  TimelineType type;
  int frameEntries;          // floats per key: the time, then the values
  std::vector<float> frames;
  std::vector<uint64_t> propertyIds;

 protected:
  // Interpolated value channel `value` (1-based offset within a key) at time, key index i*entries.
  float CurveValue(float time, int frameIndex, int valueOffset) const;
  float BezierValue(float time, int frameIndex, int valueOffset, int sample) const;
  // Curve per segment (key): 0 linear, 1 stepped, 2 + n: bezier whose samples start at
  // bezierSamples[n] (one block per value channel, consecutive).
  std::vector<int32_t> curveTypes;
  std::vector<float> bezierSamples;

 public:
  // Index of the key at or before time (in floats, a multiple of frameEntries); the last key for
  // a time past it. A linear scan: timelines hold few keys, and it runs per timeline per apply.
  static int Search(const std::vector<float>& frames, float time, int step);
  // The curve percent (0..1) of key `frame` at time, for timelines keyed by time alone.
  float CurvePercent(float time, int frame) const;
};

// One value per key: rotate, translate x or y, scale x or y, shear x or y, alpha.
class BoneTimeline1 : public Timeline {
 public:
  BoneTimeline1(TimelineType type, int frameCount, int boneIndex);
  void SetFrame(int frame, float time, float value);
  float GetCurveValue(float time) const;
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  int boneIndex;
};

// Two values per key: translate, scale, shear.
class BoneTimeline2 : public Timeline {
 public:
  BoneTimeline2(TimelineType type, int frameCount, int boneIndex);
  void SetFrame(int frame, float time, float value1, float value2);
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  int boneIndex;
};

// Slot colour: rgba (4 values), rgb (3), alpha (1), rgba2 (light rgba and dark rgb, 7),
// rgb2 (light and dark rgb, 6).
class ColorTimeline : public Timeline {
 public:
  ColorTimeline(TimelineType type, int frameCount, int slotIndex);
  void SetFrame(int frame, float time, const float* values);  // frameEntries - 1 values
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  int slotIndex;
};

class AttachmentTimeline : public Timeline {
 public:
  AttachmentTimeline(int frameCount, int slotIndex);
  void SetFrame(int frame, float time, std::string_view attachmentName, bool hasName);
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  // The attachment name keyed at time (null before the first key or for a key of none).
  const std::string* NameAt(float time) const;
  int slotIndex;
  std::vector<std::string> attachmentNames;
  std::vector<uint8_t> hasName;
};

class DeformTimeline : public Timeline {
 public:
  DeformTimeline(int frameCount, int slotIndex, VertexAttachment* attachment);
  void SetFrame(int frame, float time, std::vector<float> vertices);
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  int slotIndex;
  VertexAttachment* attachment;
  std::vector<std::vector<float>> frameVertices;
};

class DrawOrderTimeline : public Timeline {
 public:
  explicit DrawOrderTimeline(int frameCount);
  // drawOrder[i] is the slot index drawn i-th; empty: the setup order.
  void SetFrame(int frame, float time, std::vector<int> drawOrder);
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  std::vector<std::vector<int>> drawOrders;
};

class EventTimeline : public Timeline {
 public:
  explicit EventTimeline(int frameCount);
  void SetFrame(int frame, Event event);
  // Appends the events keyed after lastTime up to and including time (wrapping when lastTime >
  // time).
  void Apply(Skeleton& skeleton, float lastTime, float time, EventList* events, float alpha,
             MixBlend blend, MixDirection direction) const override;
  std::vector<Event> events;  // in key order
};

class Animation {
 public:
  Animation(std::string_view name, std::vector<std::unique_ptr<Timeline>> timelines,
            float duration);
  // Applies every timeline at time (wrapped into the duration when looping).
  void Apply(Skeleton& skeleton, float lastTime, float time, bool loop, EventList* events,
             float alpha, MixBlend blend, MixDirection direction) const;
  bool HasTimeline(const std::vector<uint64_t>& ids) const;

  std::string name;
  std::vector<std::unique_ptr<Timeline>> timelines;
  float duration;

 private:
  std::vector<uint64_t> timelineIds_;  // sorted
};

}  // namespace bw::kit
