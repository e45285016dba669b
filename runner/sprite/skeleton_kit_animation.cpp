// Timelines and animations of the skeleton kit (skeleton_kit_animation.h): curve storage and
// evaluation, then each timeline kind's Apply with the four blends. Runs inside AnimationState
// Apply, once a frame per track per skeleton instance.
#include "runner/sprite/skeleton_kit_animation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

namespace {

constexpr int kLinear = 0;
constexpr int kStepped = 1;
// Types from 2 up carry a sample offset: type - kBezier is the block's first float in
// bezierSamples, so a block starting at 18 is stored as type 20.
constexpr int kBezier = 2;
// Nine points (x, y) sampled at t = 0.1 .. 0.9 per bezier channel; between them the curve is read
// linearly. More samples would follow the curve closer at the cost of memory per key.
constexpr int kBezierSize = 18;  // nine sampled points per curve channel

// Property kinds: timelines keying the same property of the same bone or slot mix together.
enum PropertyKind : uint64_t {
  // The kind's number fills the bits above 48 of a property id. Sorting ids therefore groups them
  // by kind, and equal indexes of different kinds never compare equal.
  kRotate, kX, kY, kScaleX, kScaleY, kShearX, kShearY, kRgb, kAlpha, kRgb2, kAttachmentKey,
  kDeformKey, kEventKey, kDrawOrderKey
};

// The index takes the low 48 bits, far more than any skeleton's bones, slots or attachments.
uint64_t PropertyId(PropertyKind kind, uint64_t index) { return uint64_t(kind) << 48 | index; }

// Zero gives 0 rather than a sign. In ApplyKeyed a pose scale of 0 that fades out therefore stays
// 0.
float Signum(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

// At least one key, so Duration and Search always have a last key to read; the last key's curve
// is stepped, as nothing follows it.
Timeline::Timeline(TimelineType t, int entries, int frameCount)
    : type(t), frameEntries(entries) {
  if (frameCount < 1) frameCount = 1;
  // A one-value bone timeline with 3 keys gets 6 floats, laid out time, value, time, value. Times
  // and values read as 0 until SetFrame fills them.
  frames.assign(static_cast<size_t>(frameCount) * entries, 0.0f);
  curveTypes.assign(frameCount, kLinear);
  curveTypes[frameCount - 1] = kStepped;
}

// Replaces whatever curve the key had. A bezier block already sampled for it stays in
// bezierSamples, but the key no longer refers to it.
void Timeline::SetStepped(int frame) { curveTypes[frame] = kStepped; }

// Samples the cubic by forward differences with a step of 0.1: 0.3, 0.03 and 0.006 are 3 dt,
// 3 dt^2 and 6 dt^3. The channels of one key must be set in order from value 0, whose call marks
// the key's curve with the start of the block; the others' blocks follow it.
void Timeline::SetBezier(int frame, int value, float time1, float value1, float cx1, float cy1,
                         float cx2, float cy2, float time2, float value2) {
  size_t i = bezierSamples.size();
  // Only channel 0 records the offset. CurveValue finds the other channels by counting whole
  // blocks from it, so another key's samples must not come between them.
  if (value == 0) curveTypes[frame] = kBezier + static_cast<int32_t>(i);
  bezierSamples.resize(i + kBezierSize);
  // This is the quadratic part of the cubic's step. For evenly spaced control times 0, 1/3, 2/3, 1
  // both tmpx and dddx are 0 and dx is 0.1, so the samples fall at 0.1, 0.2 and so on to 0.9.
  const float tmpx = (time1 - cx1 * 2 + cx2) * 0.03f, tmpy = (value1 - cy1 * 2 + cy2) * 0.03f;
  const float dddx = ((cx1 - cx2) * 3 - time1 + time2) * 0.006f;
  const float dddy = ((cy1 - cy2) * 3 - value1 + value2) * 0.006f;
  float ddx = tmpx * 2 + dddx, ddy = tmpy * 2 + dddy;
  // The factor 1/6 turns the third difference, 6 dt^3, back into the dt^3 that the first step
  // needs.
  float dx = (cx1 - time1) * 0.3f + tmpx + dddx * 0.16666667f;
  float dy = (cy1 - value1) * 0.3f + tmpy + dddy * 0.16666667f;
  // Starts at t = 0.1, not at the key. The two end points are not stored, since the evaluators
  // read them from the keys on either side.
  float x = time1 + dx, y = value1 + dy;
  for (size_t n = i + kBezierSize; i < n; i += 2) {
    bezierSamples[i] = x;
    bezierSamples[i + 1] = y;
    // Each difference must take the old value of the next higher one, so dx grows before ddx does,
    // and x moves last. Another order would bend the curve.
    dx += ddx;
    dy += ddy;
    ddx += dddx;
    ddy += dddy;
    x += dx;
    y += dy;
  }
}

// Starts at the second key, so a time before the first key also gives 0; callers test that case
// themselves. With times 0, 1, 2 and a step of 2, time 1.5 gives index 2. The comparison is
// strict, so a time equal to a key selects that key, and among keys of equal time the last one.
int Timeline::Search(const std::vector<float>& frames, float time, int step) {
  const int n = static_cast<int>(frames.size());
  for (int i = step; i < n; i += step)
    if (frames[i] > time) return i - step;
  return n - step;
}

// Reads the curve as ten straight pieces: from the key to the first sample, between the nine
// samples, and from the last sample to the next key. frameIndex counts floats in frames, while i
// counts floats in bezierSamples.
float Timeline::BezierValue(float time, int frameIndex, int valueOffset, int i) const {
  const float* s = bezierSamples.data();
  if (s[i] > time) {
    const float x = frames[frameIndex], y = frames[frameIndex + valueOffset];
    return y + (time - x) / (s[i] - x) * (s[i + 1] - y);
  }
  const int n = i + kBezierSize;
  for (i += 2; i < n; i += 2) {
    if (s[i] >= time) {
      const float x = s[i - 2], y = s[i - 1];
      return y + (time - x) / (s[i] - x) * (s[i + 1] - y);
    }
  }
  // The time lies past the last sample, so the piece ends at the next key. That key must exist,
  // which CurveValue checks before calling.
  frameIndex += frameEntries;
  const float x = s[n - 2], y = s[n - 1];
  return y + (time - x) / (frames[frameIndex] - x) * (frames[frameIndex + valueOffset] - y);
}

// A sample block that the samples do not hold (a curve whose channels were not all set) reads as
// the key's own value rather than past the samples.
float Timeline::CurveValue(float time, int i, int k) const {
  // i is a float index, so dividing by the key size gives the key's number, by which curveTypes is
  // indexed.
  const int type = curveTypes[i / frameEntries];
  // Without a following key there is nothing to interpolate toward, so the last key holds its
  // value whatever its curve type says.
  const bool hasNext = static_cast<size_t>(i + frameEntries) < frames.size();
  if (type == kStepped || !hasNext) return frames[i + k];
  if (type == kLinear) {
    const float before = frames[i], value = frames[i + k];
    // Keys of 10 at 1 s and 30 at 3 s read at 1.5 s give 10 + 0.5 / 2 * 20 = 15.
    return value + (time - before) / (frames[i + frameEntries] - before) *
                       (frames[i + frameEntries + k] - value);
  }
  // k counts from 1 because offset 0 is the time. For type 20 and the second value the block
  // starts at 18 + 18 = 36.
  const size_t start = static_cast<size_t>(type - kBezier) + static_cast<size_t>(k - 1) * kBezierSize;
  if (start + kBezierSize > bezierSamples.size()) return frames[i + k];
  return BezierValue(time, i, k, static_cast<int>(start));
}

// Indexes frames directly by key number, so it suits only timelines with one float per key, such
// as deform. The result is the share of the next key to mix in; 0 keeps the current key, which is
// what stepped curves and the last key return.
float Timeline::CurvePercent(float time, int frame) const {
  const int type = curveTypes[frame];
  const bool hasNext = static_cast<size_t>(frame + 1) < frames.size();
  if (type == kStepped || !hasNext) return 0;
  if (type == kLinear) {
    const float x = frames[frame];
    return (time - x) / (frames[frame + 1] - x);
  }
  int i = type - kBezier;
  if (static_cast<size_t>(i) + kBezierSize > bezierSamples.size()) return 0;
  const float* s = bezierSamples.data();
  if (s[i] > time) {
    const float x = frames[frame];
    // No values are stored beside the times, so the curve is taken to begin at 0 on this key and
    // to reach 1 on the next; the last piece below uses that 1.
    return s[i + 1] * (time - x) / (s[i] - x);
  }
  const int n = i + kBezierSize;
  for (i += 2; i < n; i += 2) {
    if (s[i] >= time) {
      const float x = s[i - 2], y = s[i - 1];
      return y + (time - x) / (s[i] - x) * (s[i + 1] - y);
    }
  }
  const float x = s[n - 2], y = s[n - 1];
  return y + (1 - y) * (time - x) / (frames[frame + 1] - x);
}

// ---- bone timelines ----

namespace {

// Channel matters only for the two-value types. Translate yields the same kinds as TranslateX and
// TranslateY, so a combined timeline and a single-axis one on the same bone are found to overlap.
PropertyKind BoneProperty(TimelineType type, int channel) {
  switch (type) {
    case TimelineType::Rotate: return kRotate;
    case TimelineType::TranslateX: return kX;
    case TimelineType::TranslateY: return kY;
    case TimelineType::ScaleX: return kScaleX;
    case TimelineType::ScaleY: return kScaleY;
    case TimelineType::ShearX: return kShearX;
    case TimelineType::ShearY: return kShearY;
    case TimelineType::Translate: return channel == 0 ? kX : kY;
    case TimelineType::Scale: return channel == 0 ? kScaleX : kScaleY;
    case TimelineType::Shear: return channel == 0 ? kShearX : kShearY;
    default: return kRotate;
  }
}

// The pose value and setup value a bone timeline channel keys.
struct BoneChannel {
  // Points into the live bone, so writing through it changes the pose at once; setup beside it is
  // a copy.
  float* value;
  float setup;
  bool scale;
};

// The scale flag decides in ApplyKeyed whether a keyed value is multiplied into the setup value or
// added to it. Shear y takes the default branch, so a new property kind needs its own case.
BoneChannel ChannelOf(Bone& bone, PropertyKind kind) {
  switch (kind) {
    case kRotate: return {&bone.rotation, bone.data.rotation, false};
    case kX: return {&bone.x, bone.data.x, false};
    case kY: return {&bone.y, bone.data.y, false};
    case kScaleX: return {&bone.scaleX, bone.data.scaleX, true};
    case kScaleY: return {&bone.scaleY, bone.data.scaleY, true};
    case kShearX: return {&bone.shearX, bone.data.shearX, false};
    default: return {&bone.shearY, bone.data.shearY, false};
  }
}

// Before the first key only the setup and first blends act (back to the setup pose); replace and
// add leave the pose as the other tracks made it.
void ApplyBeforeFirst(BoneChannel ch, float alpha, MixBlend blend) {
  // Setup jumps back regardless of alpha, while first moves by weight: pose 30, setup 10 and alpha
  // 0.25 give 25.
  if (blend == MixBlend::Setup)
    *ch.value = ch.setup;
  else if (blend == MixBlend::First)
    *ch.value += (ch.setup - *ch.value) * alpha;
}

// Keyed values are relative to the setup pose: added to it for rotation, translation and shear,
// multiplied into it for scale. A scale mixed by weight keeps the sign of the pose it mixes from
// (fading in) or toward (fading out), so a mirrored bone does not pass through zero scale.
void ApplyKeyed(BoneChannel ch, float v, float alpha, MixBlend blend, MixDirection direction) {
  float& p = *ch.value;
  if (!ch.scale) {
    // With setup 10, key 20, pose 50 and alpha 0.5, setup gives 20, first and replace give 40, and
    // add gives 60. Only setup ignores the current pose.
    switch (blend) {
      case MixBlend::Setup: p = ch.setup + v * alpha; break;
      case MixBlend::First:
      case MixBlend::Replace: p += (ch.setup + v - p) * alpha; break;
      case MixBlend::Add: p += v * alpha; break;
    }
    return;
  }
  const float x = v * ch.setup;
  if (alpha == 1) {
    // Add contributes just the difference from the setup scale: setup 2 and key 1.5 make x 3, so
    // the pose grows by 1.
    if (blend == MixBlend::Add)
      p += x - ch.setup;
    else
      p = x;
    return;
  }
  if (blend == MixBlend::Add) {
    p += (x - ch.setup) * alpha;
    return;
  }
  // With pose -1, x 2 and alpha 0.5, fading out gives the target the pose's sign and yields -1.5.
  // Fading in gives the start the target's sign and yields 1.5.
  if (direction == MixDirection::Out) {
    const float bx = blend == MixBlend::Setup ? ch.setup : p;
    p = bx + (std::fabs(x) * Signum(bx) - bx) * alpha;
  } else {
    const float bx = std::fabs(blend == MixBlend::Setup ? ch.setup : p) * Signum(x);
    p = bx + (x - bx) * alpha;
  }
}

}  // namespace

BoneTimeline1::BoneTimeline1(TimelineType t, int frameCount, int bone)
    : Timeline(t, 2, frameCount), boneIndex(bone) {
  propertyIds.push_back(PropertyId(BoneProperty(t, 0), static_cast<uint64_t>(bone)));
}

void BoneTimeline1::SetFrame(int frame, float time, float value) {
  frames[frame * 2] = time;
  frames[frame * 2 + 1] = value;
}

// Finds the key as Search does and falls back to the last one. Before the first key it would work
// from key 0, so Apply handles that time first.
float BoneTimeline1::GetCurveValue(float time) const {
  int i = static_cast<int>(frames.size()) - 2;
  for (int ii = 2; ii <= i; ii += 2) {
    if (frames[ii] > time) {
      i = ii - 2;
      break;
    }
  }
  return CurveValue(time, i, 1);
}

void BoneTimeline1::Apply(Skeleton& skeleton, float, float time, EventList*, float alpha,
                          MixBlend blend, MixDirection direction) const {
  Bone& bone = *skeleton.bones[boneIndex];
  // An inactive bone keeps its pose untouched, even under the setup blend.
  if (!bone.active) return;
  const BoneChannel ch = ChannelOf(bone, BoneProperty(type, 0));
  if (time < frames[0]) {
    ApplyBeforeFirst(ch, alpha, blend);
    return;
  }
  ApplyKeyed(ch, GetCurveValue(time), alpha, blend, direction);
}

BoneTimeline2::BoneTimeline2(TimelineType t, int frameCount, int bone)
    : Timeline(t, 3, frameCount), boneIndex(bone) {
  // Registers both axes separately, so HasTimeline reports an overlap when another animation keys
  // just one of them.
  propertyIds.push_back(PropertyId(BoneProperty(t, 0), static_cast<uint64_t>(bone)));
  propertyIds.push_back(PropertyId(BoneProperty(t, 1), static_cast<uint64_t>(bone)));
}

void BoneTimeline2::SetFrame(int frame, float time, float value1, float value2) {
  frames[frame * 3] = time;
  frames[frame * 3 + 1] = value1;
  frames[frame * 3 + 2] = value2;
}

void BoneTimeline2::Apply(Skeleton& skeleton, float, float time, EventList*, float alpha,
                          MixBlend blend, MixDirection direction) const {
  Bone& bone = *skeleton.bones[boneIndex];
  if (!bone.active) return;
  const BoneChannel ch1 = ChannelOf(bone, BoneProperty(type, 0));
  const BoneChannel ch2 = ChannelOf(bone, BoneProperty(type, 1));
  if (time < frames[0]) {
    ApplyBeforeFirst(ch1, alpha, blend);
    ApplyBeforeFirst(ch2, alpha, blend);
    return;
  }
  const int i = Search(frames, time, 3);
  const float v1 = CurveValue(time, i, 1), v2 = CurveValue(time, i, 2);
  // At full weight the old pose and its sign do not matter, so both scales are written directly,
  // with the same result ApplyKeyed would give. Testing ch1 is enough, as both channels come from
  // one timeline type.
  if (ch1.scale && alpha == 1 && blend != MixBlend::Add) {
    *ch1.value = v1 * ch1.setup;
    *ch2.value = v2 * ch2.setup;
    return;
  }
  ApplyKeyed(ch1, v1, alpha, blend, direction);
  ApplyKeyed(ch2, v2, alpha, blend, direction);
}

// ---- slot colour ----

namespace {

// Counts the time as well as the values, so rgba is 1 + 4 = 5.
int ColorEntries(TimelineType type) {
  switch (type) {
    case TimelineType::Rgba: return 5;
    case TimelineType::Rgb: return 4;
    case TimelineType::Alpha: return 2;
    case TimelineType::Rgba2: return 8;
    default: return 7;  // Rgb2
  }
}

}  // namespace

ColorTimeline::ColorTimeline(TimelineType t, int frameCount, int slot)
    : Timeline(t, ColorEntries(t), frameCount), slotIndex(slot) {
  const uint64_t s = static_cast<uint64_t>(slot);
  // Light rgb, light alpha and dark rgb have separate ids. An rgb and an alpha timeline on one
  // slot do not overlap, while an rgba timeline overlaps both.
  if (t != TimelineType::Alpha) propertyIds.push_back(PropertyId(kRgb, s));
  if (t == TimelineType::Rgba || t == TimelineType::Alpha || t == TimelineType::Rgba2)
    propertyIds.push_back(PropertyId(kAlpha, s));
  if (t == TimelineType::Rgba2 || t == TimelineType::Rgb2)
    propertyIds.push_back(PropertyId(kRgb2, s));
}

// Reads frameEntries - 1 floats from values, packed in the order light rgb, alpha, dark rgb,
// without gaps for channels the type does not key.
void ColorTimeline::SetFrame(int frame, float time, const float* values) {
  float* f = &frames[static_cast<size_t>(frame) * frameEntries];
  f[0] = time;
  for (int i = 1; i < frameEntries; ++i) f[i] = values[i - 1];
}

void ColorTimeline::Apply(Skeleton& skeleton, float, float time, EventList*, float alpha,
                          MixBlend blend, MixDirection) const {
  Slot& slot = *skeleton.slots[slotIndex];
  if (!slot.bone.active) return;
  // Channels this timeline keys: light rgb, light alpha, dark rgb.
  const bool rgb = type != TimelineType::Alpha;
  const bool a = type == TimelineType::Rgba || type == TimelineType::Alpha ||
                 type == TimelineType::Rgba2;
  const bool dark = type == TimelineType::Rgba2 || type == TimelineType::Rgb2;
  Color& light = slot.color;
  Color& darkColor = slot.darkColor;
  const Color& setupLight = slot.data.color;
  const Color& setupDark = slot.data.darkColor;

  float v[7] = {};  // r, g, b, a, r2, g2, b2
  if (time < frames[0]) {
    if (blend != MixBlend::Setup && blend != MixBlend::First) return;
    const float mix = blend == MixBlend::Setup ? 1.0f : alpha;
    if (rgb) {
      light.r += (setupLight.r - light.r) * mix;
      light.g += (setupLight.g - light.g) * mix;
      light.b += (setupLight.b - light.b) * mix;
    }
    if (a) light.a += (setupLight.a - light.a) * mix;
    if (dark) {
      darkColor.r += (setupDark.r - darkColor.r) * mix;
      darkColor.g += (setupDark.g - darkColor.g) * mix;
      darkColor.b += (setupDark.b - darkColor.b) * mix;
    }
    return;
  }
  const int i = Search(frames, time, frameEntries);
  // k advances just past the channels that are keyed, while v has fixed places. An alpha timeline
  // reads offset 1 into v[3], and an rgb2 timeline reads dark red from offset 4 into v[4].
  int k = 1;
  if (rgb) {
    v[0] = CurveValue(time, i, k++);
    v[1] = CurveValue(time, i, k++);
    v[2] = CurveValue(time, i, k++);
  }
  if (a) v[3] = CurveValue(time, i, k++);
  if (dark) {
    v[4] = CurveValue(time, i, k++);
    v[5] = CurveValue(time, i, k++);
    v[6] = CurveValue(time, i, k++);
  }
  // Puts the setup colour back first, so the shared mix below starts from it and not from the
  // current pose. At full weight the start is overwritten anyway.
  if (alpha != 1 && blend == MixBlend::Setup) {
    if (rgb) {
      light.r = setupLight.r;
      light.g = setupLight.g;
      light.b = setupLight.b;
    }
    if (a) light.a = setupLight.a;
    if (dark) {
      darkColor.r = setupDark.r;
      darkColor.g = setupDark.g;
      darkColor.b = setupDark.b;
    }
  }
  // From here the blend no longer matters: add moves toward the keyed colour just as replace does.
  // A red of 0.2 keyed to 1 at weight 0.5 becomes 0.6.
  const float mix = alpha == 1 ? 1.0f : alpha;
  if (rgb) {
    light.r += (v[0] - light.r) * mix;
    light.g += (v[1] - light.g) * mix;
    light.b += (v[2] - light.b) * mix;
  }
  if (a) light.a += (v[3] - light.a) * mix;
  if (dark) {
    darkColor.r += (v[4] - darkColor.r) * mix;
    darkColor.g += (v[5] - darkColor.g) * mix;
    darkColor.b += (v[6] - darkColor.b) * mix;
  }
  if (alpha == 1) {
    // Exact values at full weight.
    if (rgb) light.Set(v[0], v[1], v[2], light.a);
    if (a) light.a = v[3];
    if (dark) darkColor.Set(v[4], v[5], v[6], darkColor.a);
  }
}

// ---- attachment ----

AttachmentTimeline::AttachmentTimeline(int frameCount, int slot)
    : Timeline(TimelineType::Attachment, 1, frameCount),
      slotIndex(slot),
      attachmentNames(frames.size()),
      hasName(frames.size(), 0) {
  // With one float per key, frames.size() is the number of keys, so the name and flag vectors
  // match the keys one to one.
  propertyIds.push_back(PropertyId(kAttachmentKey, static_cast<uint64_t>(slot)));
}

void AttachmentTimeline::SetFrame(int frame, float time, std::string_view name, bool named) {
  frames[frame] = time;
  attachmentNames[frame] = std::string(name);
  // The flag, not the text, decides whether a key shows something. A key that was never set reads
  // as none.
  hasName[frame] = named ? 1 : 0;
}

const std::string* AttachmentTimeline::NameAt(float time) const {
  if (time < frames[0]) return nullptr;
  const int i = Search(frames, time, 1);
  return hasName[i] ? &attachmentNames[i] : nullptr;
}

namespace {
// A null name empties the slot; otherwise the name is looked up on the skeleton for this slot at
// each apply.
void ShowNamed(Skeleton& skeleton, Slot& slot, const std::string* name) {
  slot.SetAttachment(name == nullptr ? nullptr : skeleton.GetAttachment(slot.data.index, *name));
}
}  // namespace

void AttachmentTimeline::Apply(Skeleton& skeleton, float, float time, EventList*, float,
                               MixBlend blend, MixDirection direction) const {
  Slot& slot = *skeleton.slots[slotIndex];
  if (!slot.bone.active) return;
  const std::string* setupName =
      slot.data.attachmentName.empty() ? nullptr : &slot.data.attachmentName;
  // Names cannot be mixed by weight, so alpha is ignored. A track fading out does nothing except
  // under the setup blend, where it restores the setup attachment.
  if (direction == MixDirection::Out) {
    if (blend == MixBlend::Setup) ShowNamed(skeleton, slot, setupName);
    return;
  }
  if (time < frames[0]) {
    if (blend == MixBlend::Setup || blend == MixBlend::First) ShowNamed(skeleton, slot, setupName);
    return;
  }
  // The time is at or past the first key here, so a null from NameAt can only mean a key of none.
  ShowNamed(skeleton, slot, NameAt(time));
}

// ---- deform ----

DeformTimeline::DeformTimeline(int frameCount, int slot, VertexAttachment* a)
    : Timeline(TimelineType::Deform, 1, frameCount),
      slotIndex(slot),
      attachment(a),
      frameVertices(frames.size()) {
  // The 48 index bits are shared: slot above, the low 24 bits of the attachment id below. Slot 2
  // with id 5 gives 2 * 2^24 + 5 = 33554437. The attachment is read here, so it must not be null.
  propertyIds.push_back(PropertyId(
      kDeformKey, static_cast<uint64_t>(slot) << 24 | (static_cast<uint64_t>(a->id) & 0xffffff)));
}

// Each key needs the same number of floats, because Apply takes the count from key 0 and reads
// that many from the others.
void DeformTimeline::SetFrame(int frame, float time, std::vector<float> vertices) {
  frames[frame] = time;
  frameVertices[frame] = std::move(vertices);
}

void DeformTimeline::Apply(Skeleton& skeleton, float, float time, EventList*, float alpha,
                           MixBlend blend, MixDirection) const {
  Slot& slot = *skeleton.slots[slotIndex];
  if (!slot.bone.active) return;
  Attachment* shown = slot.attachment;
  if (shown == nullptr) return;
  // The cast below is valid just for these vertex-carrying kinds, so the type must be tested
  // first.
  switch (shown->type) {
    case AttachmentType::BoundingBox:
    case AttachmentType::Mesh:
    case AttachmentType::LinkedMesh:
    case AttachmentType::Path:
    case AttachmentType::Clipping:
      break;
    default:
      return;
  }
  // Compares the shown attachment's deformAttachment rather than the attachment itself, so one
  // that shares another's deform follows the timeline too.
  if (static_cast<VertexAttachment*>(shown)->deformAttachment != attachment) return;
  const VertexAttachment& va = *attachment;
  std::vector<float>& deform = slot.deform;
  // An empty buffer means the setup shape. Mixing from it would start at the zeros that resize
  // fills in, so the blend becomes setup.
  if (deform.empty()) blend = MixBlend::Setup;
  const size_t vertexCount = frameVertices[0].size();
  // For weighted attachments the keys are offsets from the setup pose, so their setup value counts
  // as 0 in the formulas below.
  const bool weighted = !va.bones.empty();
  // Unweighted deform keys hold absolute positions, so they mix against the setup vertices.
  if (!weighted && va.vertices.size() < vertexCount) return;
  const float* setup = va.vertices.data();

  if (time < frames[0]) {
    switch (blend) {
      case MixBlend::Setup:
        // Emptying the buffer restores the setup shape without copying vertices, and the vector
        // keeps its capacity for the next key.
        deform.clear();
        return;
      case MixBlend::First: {
        if (alpha == 1) {
          deform.clear();
          return;
        }
        deform.resize(vertexCount);
        if (!weighted) {
          for (size_t i = 0; i < vertexCount; ++i) deform[i] += (setup[i] - deform[i]) * alpha;
        } else {
          // Offsets fade toward 0, so an alpha of 0.25 keeps 0.75 of each one.
          const float keep = 1 - alpha;
          for (size_t i = 0; i < vertexCount; ++i) deform[i] *= keep;
        }
        return;
      }
      default:
        return;
    }
  }

  deform.resize(vertexCount);
  const size_t lastFrame = frames.size() - 1;
  // Times at or past the last key are handled here, which guarantees that the interpolation
  // further down has a following key.
  if (time >= frames[lastFrame]) {
    const std::vector<float>& last = frameVertices[lastFrame];
    if (alpha == 1) {
      if (blend == MixBlend::Add) {
        for (size_t i = 0; i < vertexCount; ++i) deform[i] += last[i] - (weighted ? 0 : setup[i]);
      } else {
        std::copy(last.begin(), last.begin() + vertexCount, deform.begin());
      }
      return;
    }
    switch (blend) {
      case MixBlend::Setup:
        for (size_t i = 0; i < vertexCount; ++i)
          deform[i] = weighted ? last[i] * alpha : setup[i] + (last[i] - setup[i]) * alpha;
        break;
      case MixBlend::First:
      case MixBlend::Replace:
        for (size_t i = 0; i < vertexCount; ++i) deform[i] += (last[i] - deform[i]) * alpha;
        break;
      case MixBlend::Add:
        for (size_t i = 0; i < vertexCount; ++i)
          deform[i] += (last[i] - (weighted ? 0 : setup[i])) * alpha;
        break;
    }
    return;
  }

  const int frame = Search(frames, time, 1);
  const float percent = CurvePercent(time, frame);
  const std::vector<float>& prev = frameVertices[frame];
  const std::vector<float>& next = frameVertices[frame + 1];
  for (size_t i = 0; i < vertexCount; ++i) {
    // From 4 to 8 at 25 percent v is 5. With an unweighted setup of 2 and alpha 0.5, the setup
    // blend then gives 2 + 3 * 0.5 = 3.5, and add raises the current value by 1.5.
    const float v = prev[i] + (next[i] - prev[i]) * percent;
    if (alpha == 1) {
      if (blend == MixBlend::Add)
        deform[i] += v - (weighted ? 0 : setup[i]);
      else
        deform[i] = v;
      continue;
    }
    switch (blend) {
      case MixBlend::Setup:
        deform[i] = weighted ? v * alpha : setup[i] + (v - setup[i]) * alpha;
        break;
      case MixBlend::First:
      case MixBlend::Replace:
        deform[i] += (v - deform[i]) * alpha;
        break;
      case MixBlend::Add:
        deform[i] += (v - (weighted ? 0 : setup[i])) * alpha;
        break;
    }
  }
}

// ---- draw order ----

DrawOrderTimeline::DrawOrderTimeline(int frameCount)
    : Timeline(TimelineType::DrawOrder, 1, frameCount), drawOrders(frames.size()) {
  // A skeleton has a single draw order, so the index is fixed at 0 and draw order timelines all
  // share one id.
  propertyIds.push_back(PropertyId(kDrawOrderKey, 0));
}

void DrawOrderTimeline::SetFrame(int frame, float time, std::vector<int> drawOrder) {
  frames[frame] = time;
  drawOrders[frame] = std::move(drawOrder);
}

void DrawOrderTimeline::Apply(Skeleton& skeleton, float, float time, EventList*, float,
                              MixBlend blend, MixDirection direction) const {
  // The setup order is the order of the slots vector. Entries are overwritten in place, so
  // drawOrder must already hold as many entries as there are slots.
  auto setupOrder = [&] {
    for (size_t i = 0; i < skeleton.slots.size(); ++i) skeleton.drawOrder[i] = skeleton.slots[i].get();
  };
  if (direction == MixDirection::Out) {
    if (blend == MixBlend::Setup) setupOrder();
    return;
  }
  if (time < frames[0]) {
    if (blend == MixBlend::Setup || blend == MixBlend::First) setupOrder();
    return;
  }
  const std::vector<int>& order = drawOrders[Search(frames, time, 1)];
  // A list of the wrong length cannot be a full ordering, so it is treated like an empty one and
  // gives the setup order.
  if (order.empty() || order.size() != skeleton.slots.size()) {
    setupOrder();
    return;
  }
  for (size_t i = 0; i < order.size(); ++i) skeleton.drawOrder[i] = skeleton.slots[order[i]].get();
}

// ---- events ----

EventTimeline::EventTimeline(int frameCount)
    : Timeline(TimelineType::Event, 1, frameCount), events(frames.size()) {
  propertyIds.push_back(PropertyId(kEventKey, 0));
}

void EventTimeline::SetFrame(int frame, Event event) {
  frames[frame] = event.time;
  events[frame] = std::move(event);
}

void EventTimeline::Apply(Skeleton& skeleton, float lastTime, float time, EventList* fired,
                          float alpha, MixBlend blend, MixDirection direction) const {
  // Without a list there is nowhere to report events. Weight, blend and direction do not filter
  // what fires; the caller does that by passing null.
  if (fired == nullptr) return;
  const int frameCount = static_cast<int>(frames.size());
  if (lastTime > time) {
    // Wrapped: the keys after lastTime up to the end, then from the start.
    Apply(skeleton, lastTime, FLT_MAX, fired, alpha, blend, direction);
    // With keys at 0.1, 0.5 and 0.9, going from 0.8 to 0.2 fires 0.9 in the nested call. Then -1
    // lies before the first key, so the code below starts at key 0 and fires 0.1.
    lastTime = -1;
  } else if (lastTime >= frames[frameCount - 1]) {
    return;
  }
  // Must follow the wrap step: a wrapped time before the first key still has to fire the events at
  // the end of the loop.
  if (time < frames[0]) return;
  int i;
  if (lastTime < frames[0]) {
    i = 0;
  } else {
    // Search gives the last key at or before lastTime, which has already fired, so the next one is
    // the first candidate.
    i = Search(frames, lastTime, 1) + 1;
    if (i >= frameCount) return;
    const float frameTime = frames[i];
    while (i > 0 && frames[i - 1] == frameTime) i--;
  }
  // The list receives pointers into this timeline's events, so they are valid only while the
  // timeline lives and its events vector is left unchanged.
  for (; i < frameCount && time >= frames[i]; i++) fired->push_back(&events[i]);
}

// ---- animation ----

Animation::Animation(std::string_view n, std::vector<std::unique_ptr<Timeline>> list, float d)
    : name(n), timelines(std::move(list)), duration(d) {
  for (const auto& timeline : timelines)
    timelineIds_.insert(timelineIds_.end(), timeline->propertyIds.begin(),
                        timeline->propertyIds.end());
  // HasTimeline searches by halves, which needs sorted ids. They are gathered just once here, so
  // timelines added later would not be found.
  std::sort(timelineIds_.begin(), timelineIds_.end());
}

void Animation::Apply(Skeleton& skeleton, float lastTime, float time, bool loop,
                      EventList* events, float alpha, MixBlend blend,
                      MixDirection direction) const {
  // A zero duration must skip the wrap, because fmod by 0 gives NaN.
  if (loop && duration != 0) {
    time = std::fmod(time, duration);
    // With duration 2, going from 1.9 to 2.1 becomes 1.9 to 0.1, and the event timeline recognises
    // the loop by lastTime being greater. A negative lastTime stays as it is, so that a key at 0
    // still fires: fmod(-1, 1) would be -0, which no longer lies before that key.
    if (lastTime > 0) lastTime = std::fmod(lastTime, duration);
  }
  for (const auto& timeline : timelines)
    timeline->Apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

bool Animation::HasTimeline(const std::vector<uint64_t>& ids) const {
  // One shared id is enough for true, and an empty list gives false.
  for (uint64_t id : ids)
    if (std::binary_search(timelineIds_.begin(), timelineIds_.end(), id)) return true;
  return false;
}

}  // namespace bw::kit
