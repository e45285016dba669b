/*
 * Turns the keyframes of a parameter track into per-row sample tables and answers value, colour
 * and integral queries from them. EvaluateValue and EvaluateColour check the track and its
 * keyframes, then go through EvaluateChannel, which bakes stale rows before it searches them.
 * BakeChannel reads each key through a common view and writes either curve samples or the ends of
 * a constant hold. The tables and the two change marks live on the track, so evaluating also
 * modifies it. IntegrateChannel reads the tables as they stand, so its row must have been baked
 * first.
 */
#include "runner/sequence/sequence_model.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_links.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr int32_t kColourTrack = 4, kAudioEffectTrack = 19;

// The parts of a real, colour or audio-effect key that baking reads.
struct KeyView {
  // Only one of value and colour is filled, depending on the key's type; the other stays 0.
  float value = 0;
  uint32_t colour = 0;
  int32_t hasEmbeddedCurve = 0, curveIndex = -1;
  CAnimCurve* embeddedCurve = nullptr;
  bool HasCurve() const { return curveIndex != -1 || embeddedCurve != nullptr; }
};

// Copies just the curve fields, which the three key types share by name; the caller fills in value
// or colour afterwards.
template <class Key>
KeyView ViewOf(const Key* k) {
  KeyView v;
  v.hasEmbeddedCurve = k->hasEmbeddedCurve;
  v.curveIndex = k->curveIndex;
  v.embeddedCurve = k->embeddedCurve;
  return v;
}

// The casts rely on keyType matching the key's real class. A null key or another type returns
// false and leaves the output untouched.
bool ParameterTrackReadKey(const CTrackKeyBase* key, KeyView* out) {
  if (key == nullptr) return false;
  switch (key->keyType) {
    case 3: {
      const auto* k = static_cast<const CRealTrackKey*>(key);
      *out = ViewOf(k);
      out->value = k->value;
      return true;
    }
    case 4: {
      const auto* k = static_cast<const CColorTrackKey*>(key);
      *out = ViewOf(k);
      out->colour = k->colour;
      return true;
    }
    case 19: {
      const auto* k = static_cast<const CAudioEffectTrackKey*>(key);
      *out = ViewOf(k);
      out->value = k->value;
      return true;
    }
    default: return false;
  }
}

const CTrackKeyBase* KeyForChannel(const KeyframeBase* frame, int32_t channel) { return frame->channelMap.Find(channel); }
const CTrackKeyBase* FirstKey(const KeyframeBase* frame) { return frame->channelMap.First(); }

// The colour's byte for a row: 0 alpha, 1 red, 2 green, 3 blue.
float ColourRow(uint32_t colour, int32_t row) {
  // Alpha sits in the top byte and red in the lowest, so 0xFF0000FF gives 1 for rows 0 and 1 and 0
  // for rows 2 and 3.
  static constexpr int32_t kShift[4] = {24, 0, 8, 16};
  if (row < 0 || row > 3) return 0;
  return static_cast<float>((colour >> kShift[row]) & 0xFF) / 255.0f;
}

// Appends the curve channel's samples, x spread over [x0, x0 + xScale] and y scaled.
void BakeCurveInto(CAnimCurveChannel* channel, std::vector<std::pair<float, float>>* row, float x0, float xScale,
                   float yScale) {
  // The samples are rebuilt before they are read, because the loop below copies whatever the
  // channel holds at that moment.
  if (channel->NeedsRebuild()) {
    channel->RebuildSamples();
    channel->MarkChanged();
  }
  for (const CAnimCurveChannel::Sample& s : channel->samples) row->emplace_back(xScale * s.x + x0, yScale * s.y);
}

// The cast below holds only for audio-effect tracks, so call this for that type alone. The bus
// name is compared without regard to case and is tried first, so a bus track needs no effect of
// its own.
const AudioParamDescriptor* ParamDescriptor(const CSequenceParameterTrack* track, int32_t row) {
  const std::vector<AudioParamDescriptor>* table = nullptr;
  if (strcasecmp(track->name.c_str(), "audioEffect_bus") == 0) table = &AudioBus_GetParamDescriptors();
  else if (const AudioEffectStruct* effect = static_cast<const CSequenceAudioEffectTrack*>(track)->effect)
    table = &effect->GetParamDescriptors();
  // A row past the parameters has none: it reads as a plain real row.
  if (table == nullptr || row < 0 || row >= static_cast<int32_t>(table->size())) return nullptr;
  return &(*table)[row];
}

// The index of the last sample at or before the position (0 when before all), by halving.
int32_t SearchSamples(const std::vector<std::pair<float, float>>& s, int32_t n, float position) {
  // Needs samples in ascending frame order. With frames 0, 4, 10, 14 and position 7, mid goes 2,
  // then 1, and stays there. Among samples on the same frame the last one wins, which lets a new
  // keyframe take over exactly on its frame.
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (s[mid].first <= position) low = mid;
    else high = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

bool NeedsBake(CSequenceParameterTrack* track, int32_t row) {
  // A count of 0 also covers a row that baked to nothing, so such a row is tried again on each
  // evaluation.
  if (row >= static_cast<int32_t>(track->bakedRows.size()) || track->bakedRows[row].count == 0) return true;
  // While the global counter has not moved since the last look, the store is not asked again.
  if (track->lastRefresh >= SequenceChangeCounter) return false;
  const bool changed = track->store != nullptr && track->store->IsChangedSince(track->changeStamp);
  track->lastRefresh = SequenceChangeCounter;
  return changed;
}

// Bakes again every row baked before and the rows up to this one.
void Rebake(CSequenceParameterTrack* track, int32_t row, float length) {
  const int32_t before = static_cast<int32_t>(track->bakedRows.size());
  // All baked rows are redone together because the track keeps one change stamp for the lot;
  // refreshing only the requested row would leave the others stale yet marked as current.
  const int32_t rows = std::max(before, row + 1);
  for (int32_t r = 0; r < rows; ++r)
    if (r >= before || track->bakedRows[r].count != -1) track->BakeChannel(r, length);
  if (track->store != nullptr) track->changeStamp = std::max(track->changeStamp, track->store->changeStamp);
}

}  // namespace
}  // namespace bw

void CSequenceParameterTrack::BakeChannel(int32_t row, float length) {
  CSequenceParameterTrack* const track = this;
  if (row < 0) return;
  // The resize must come before the reference below is taken, since growing the vector can move
  // its rows.
  if (row >= static_cast<int32_t>(track->bakedRows.size())) track->bakedRows.resize(row + 1);
  CSequenceParameterTrack::BakedRow& out = track->bakedRows[row];
  out.samples.clear();
  // The row is emptied before the stores are checked, so a track without a store ends up with no
  // samples rather than old ones.
  out.count = 0;
  const IKeyframeStore* store = track->store;
  const IKeyframeStore* linked = track->GetLinkedKeyframeStore();
  if (store == nullptr || linked == nullptr) return;
  // Keyframes come from the track's own store, as many as the linked store holds, never more
  // than its own.
  const int32_t n = std::min(linked->GetKeyframeCount(), store->GetKeyframeCount());
  const bool colour = track->type == bw::kColourTrack;
  // A stretched last keyframe runs one frame past the sequence: a length of 60 ends at 61.
  const float end = length + 1;
  for (int32_t i = 0; i < n; ++i) {
    const auto* k = static_cast<const KeyframeBase*>(store->keyframes[i]);
    if (k == nullptr) continue;
    const auto* next = i + 1 < n ? static_cast<const KeyframeBase*>(store->keyframes[i + 1]) : nullptr;
    bw::KeyView key;
    // A row without its own key can borrow the keyframe's first key. A colour key holds all four
    // bytes, so it serves any row; for other tracks only a curve is shared, and a constant stays
    // on its own channel.
    if (!bw::ParameterTrackReadKey(bw::KeyForChannel(k, row), &key)) {
      bw::KeyView first;
      if (!bw::ParameterTrackReadKey(bw::FirstKey(k), &first) || (!colour && !first.HasCurve())) continue;
      key = first;
    }
    if (key.HasCurve()) {
      // Curve spans are whole frames. A stretched key at 10 followed by one at 25.7 spans 15
      // frames and ends at 25; if the next keyframe is not later, the key's own length is kept.
      float span = std::trunc(k->length);
      if (k->stretch) {
        if (next == nullptr) {
          if (end <= 0) continue;
          span = std::trunc(end - k->frame);
        } else if (next->frame > k->frame) {
          span = std::trunc(next->frame - k->frame);
        }
      }
      CAnimCurve* curve = key.hasEmbeddedCurve ? key.embeddedCurve : bw::AnimCurve_Get(key.curveIndex);
      if (curve == nullptr) {
        bw::Console_DebugPrintf("Could not find anim curve.\n");
        continue;
      }
      const auto channels = static_cast<int32_t>(curve->channels.size());
      if (channels == 0) continue;
      // A curve with fewer channels than the track has rows repeats its last channel for the
      // remaining rows.
      CAnimCurveChannel* channel = curve->channels[row < channels ? row : channels - 1];
      if (channel == nullptr) continue;
      // Colour curves are scaled by 1/255 so that their samples share the 0 to 1 range of constant
      // colour bytes.
      bw::BakeCurveInto(channel, &out.samples, k->frame, span, colour ? 1.0f / 255.0f : 1.0f);
      continue;
    }
    const float v = colour ? bw::ColourRow(key.colour, row) : key.value;
    const float last = colour ? 1.0f : 0.0f;  // colour keys hold to their last whole frame
    out.samples.emplace_back(k->frame, v);
    // A second sample marks the end of the hold, so interpolation ramps only across the gap after
    // it. Frame 0 with length 4 ends at 4 for a real key and at 3 for a colour key; length 1
    // leaves a single sample.
    if (!k->stretch && k->length > 1) out.samples.emplace_back(k->frame + k->length - last, v);
    if (k->stretch && next == nullptr && end - k->frame > 1) out.samples.emplace_back(end, v);
    if (k->stretch && next != nullptr && next->frame > k->frame + 1) out.samples.emplace_back(next->frame - last, v);
  }
  out.count = static_cast<int32_t>(out.samples.size());
}

bool CSequenceParameterTrack::EvaluateChannel(int32_t row, float position, float length,
                                    float* out) {
  CSequenceParameterTrack* const track = this;
  if (out == nullptr || row < 0) return false;
  if (bw::NeedsBake(track, row)) bw::Rebake(track, row, length);
  const auto& samples = track->bakedRows[row].samples;
  const auto n = static_cast<int32_t>(samples.size());
  if (n == 0) return false;
  const bool interpolate = track->interpolation == 1;

  if (track->type != bw::kAudioEffectTrack) {
    // Outside the table the nearest end value holds, so nothing is extrapolated.
    if (position < samples.front().first) return *out = samples.front().second, true;
    if (position > samples.back().first) return *out = samples.back().second, true;
    const int32_t mid = bw::SearchSamples(samples, n, position);
    if (interpolate && mid < n - 1) {
      const auto& a = samples[mid];
      const auto& b = samples[mid + 1];
      const float f = b.first - a.first > 0 ? (position - a.first) / (b.first - a.first) : 0;
      *out = (1 - f) * a.second + f * b.second;
    } else {
      *out = samples[mid].second;
    }
    return true;
  }

  // Audio-effect rows start from the parameter's default before their first sample, keep row 0
  // (bypass) unblended and give integer parameters whole values.
  if (position > samples.back().first) return *out = samples.back().second, true;
  const AudioParamDescriptor* d = bw::ParamDescriptor(track, row);
  const float fallback = d != nullptr ? static_cast<float>(d->defaultValue) : 0.0f;
  const bool before = position < samples.front().first;
  const int32_t mid = bw::SearchSamples(samples, n, position);
  // Blending needs a following sample. A row with a single sample therefore steps from the default
  // straight to its value.
  if (interpolate && mid < n - 1) {
    std::pair<float, float> a = samples[mid], b = samples[mid + 1];
    // Before the first sample the ramp starts at frame 0 with the default. A default of 1 and a
    // first sample of 0.5 at frame 10 give 0.75 at frame 5.
    if (before) a = {0.0f, fallback}, b = samples[mid];
    if (row == 0) return *out = a.second, true;
    if (b.first - a.first > 0) {
      const float f = (position - a.first) / (b.first - a.first);
      float v = (1 - f) * a.second + f * b.second;
      // Rounding down comes after the blend, so an integer parameter halfway between 2 and 5 reads
      // 3, not 3.5.
      if (d != nullptr && d->integer) v = std::floor(v);
      *out = v;
    } else {
      *out = a.second;
    }
    return true;
  }
  *out = before ? fallback : samples[mid].second;
  return true;
}

bool CSequenceParameterTrack::EvaluateValue(int32_t row, float position, float length,
                                  float* out) {
  CSequenceParameterTrack* const track = this;
  if (!track->IsEnabled() || track->store == nullptr ||
      track->store->GetKeyframeCount() == 0)
    return false;
  return track->EvaluateChannel(row, position, length, out);
}

bool CSequenceParameterTrack::EvaluateColour(float position, float length, uint32_t* out) {
  CSequenceParameterTrack* const track = this;
  if (!track->IsEnabled() || track->store == nullptr ||
      track->store->GetKeyframeCount() == 0)
    return false;
  static constexpr int32_t kShift[4] = {24, 0, 8, 16};
  uint32_t colour = 0;
  for (int32_t row = 0; row < 4; ++row) {
    float v = 0;
    // One row without samples fails the whole colour, and the output is left unwritten because it
    // is only set after the loop.
    if (!track->EvaluateChannel(row, position, length, &v)) return false;
    const float scaled = v * 255.0f;
    // NaN is caught first because clamp lets it through and converting it to an integer is
    // undefined. The fraction is dropped: 0.5 becomes 127.
    const int32_t byte = std::isnan(scaled) ? 0 : static_cast<int32_t>(std::clamp(scaled, 0.0f, 255.0f));
    colour |= static_cast<uint32_t>(byte) << kShift[row];
  }
  *out = colour;
  return true;
}

// Adds three parts: the stretch before the first sample, the segments between samples, and the
// stretch after the last. An empty or reversed range gives 0 and still succeeds, and a negative
// total is raised to 0.
bool CSequenceParameterTrack::IntegrateChannel(int32_t row, float from, float to, float* out) {
  CSequenceParameterTrack* const track = this;
  if (out == nullptr || !track->IsEnabled() || row < 0 ||
      row >= static_cast<int32_t>(track->bakedRows.size()))
    return false;
  const auto& s = track->bakedRows[row].samples;
  const auto n = static_cast<int32_t>(s.size());
  if (n == 0) return false;
  if (to - from <= 0) return *out = 0, true;
  if (n == 1) return *out = std::max(0.0f, (to - from) * s[0].second), true;
  float sum = 0;
  // The first value is held backwards; capping at the range's end keeps a range lying wholly
  // before the samples from being counted too far.
  const float before = std::min(s[0].first, to) - from;
  if (before > 0) sum += before * s[0].second;
  int32_t i = 0;
  for (; i + 1 < n && s[i].first < to; ++i) {
    const auto& a = s[i];
    const auto& b = s[i + 1];
    if (b.first <= from) continue;
    const float start = std::max(a.first, from);
    const float l = std::min(b.first, to) - start;
    if (l <= 0) continue;
    if (track->interpolation == 1 && b.first - a.first > 0) {
      const float m = (b.second - a.second) / (b.first - a.first);
      const float v = a.second + m * (start - a.first);
      // Area under the line over l frames, starting from value v. From 1 to 3 over 10 frames the
      // slope is 0.2, so 0.2 * 100 / 2 + 1 * 10 = 20.
      sum += m * l * l / 2 + v * l;
    } else {
      sum += a.second * l;
    }
  }
  // Starting from the later of the last sample and the range's start keeps a range wholly past the
  // samples at its own width.
  const float after = to - std::max(s[n - 1].first, from);
  if (after > 0) sum += after * s[n - 1].second;
  *out = std::max(0.0f, sum);
  return true;
}
