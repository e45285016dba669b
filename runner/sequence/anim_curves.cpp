/*
 * Keeps the table of listed curves and turns each channel's points into the samples that Evaluate
 * reads. Evaluate asks NeedsRebuild whether a point has changed, lets RebuildSamples refill the
 * samples by curve type, then finds the segment around the position by binary search. Changes
 * travel as stamps: a point with a newer stamp makes its channel rebuild, and RefreshStamp passes
 * changes of channels on to their curve. A listed curve has a slot, its own index and an entry in
 * the global object container, which are set and dropped together.
 */
#include "runner/sequence/anim_curves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
// count is the number of slots that are not null. AnimCurve_Create grows the table when count
// equals the slot count, so filling or emptying a slot without adjusting count would break that
// test.
struct CurveTable {
  int32_t count = 0;
  std::vector<CAnimCurve*> slots;  // capacity = slots.size(); null marks a free slot
};
CurveTable& Table() {
  static CurveTable table;
  return table;
}
// The Catmull-Rom sampler's working points, shared by all channels (main thread only).
std::vector<std::pair<float, float>>& Scratch() {
  static std::vector<std::pair<float, float>> scratch;
  return scratch;
}
// Does nothing unless the slot at curve->index holds this very curve, so destroying a curve and
// releasing it later lowers count once.
void TakeOutOfTable(CAnimCurve* curve) {
  CurveTable& t = Table();
  const int32_t i = curve->index;
  if (i < 0 || i >= static_cast<int32_t>(t.slots.size()) || t.slots[i] != curve) return;
  t.slots[i] = nullptr;
  --t.count;
  curve->index = -1;
  GlobalObjectContainer_Remove(curve);
}
// Knot distance of centripetal parametrisation: |AB| ^ 0.5, coincident points 0.1 apart.
double KnotDistance(const std::pair<float, float>& a, const std::pair<float, float>& b) {
  const float dx = b.first - a.first;
  const float dy = b.second - a.second;
  float q = dx * dx + dy * dy;
  // Catmull-Rom end segments repeat a point, which makes q zero. The fourth root of 0.0001 is 0.1,
  // so the knots stay apart and Blend does not divide by zero.
  if (q == 0.0f) q = 0.0001f;
  return std::sqrt(std::sqrt(static_cast<double>(q)));
}
// ((ta - t) * p + (t - tb) * q) / (ta - tb), rounded to single precision per coordinate.
std::pair<float, float> Blend(double ta, double tb, double t, const std::pair<float, float>& p,
                              const std::pair<float, float>& q) {
  // Yields p at t = tb and q at t = ta; the two knots must differ.
  const double wp = ta - t;
  const double wq = t - tb;
  const double d = ta - tb;
  return {static_cast<float>((wp * p.first + wq * q.first) / d),
          static_cast<float>((wp * p.second + wq * q.second) / d)};
}
}  // namespace
}  // namespace bw

CCurvePoint::CCurvePoint() {
  objectKind = 13;
  bw::Sequence_CurvePointBindScriptClass(this);
}

CAnimCurveChannel::CAnimCurveChannel() {
  objectKind = 12;
  bw::Sequence_AnimCurveChannelBindScriptClass(this);
}

// The channel holds plain pointers, so this marking is what keeps its points alive through it.
bool CAnimCurveChannel::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  for (CCurvePoint* p : points) {
    if (p != nullptr) bw::GC_MarkObject(p, false, this);
  }
  return true;
}

void CAnimCurveChannel::RefreshStamp() {
  for (CCurvePoint* p : points) {
    if (p != nullptr && p->IsChangedSince(changeStamp)) {
      RebuildSamples();
      return;
    }
  }
}

CAnimCurveChannel::Sample* CAnimCurveChannel::AddSample() {
  samples.push_back({0.0f, 0.0f});
  return &samples.back();
}

// An empty table asks for a rebuild on every call. Otherwise lastRefresh holds the change counter
// of the last look at the points, which are not walked again until the counter has moved past it.
bool CAnimCurveChannel::NeedsRebuild() {
  if (samples.empty()) return true;
  if (lastRefresh >= SequenceChangeCounter) return false;
  for (CCurvePoint* p : points) {
    if (p != nullptr && p->IsChangedSince(changeStamp)) {
      lastRefresh = SequenceChangeCounter;
      return true;
    }
  }
  lastRefresh = SequenceChangeCounter;
  return false;
}

void CAnimCurveChannel::RebuildSamples() {
  samples.clear();
  if (curveType == 1) {
    SampleCatmullRom();
  } else if (curveType == 2) {
    SampleBezier();
  } else {
    for (CCurvePoint* p : points) {
      if (p != nullptr) *AddSample() = {p->posx, p->value};
    }
  }
  for (CCurvePoint* p : points) {
    if (p != nullptr) changeStamp = std::max(changeStamp, p->changeStamp);
  }
}

// Each segment is sampled from t = 0 up to but not including 1, because t = 1 is the next
// segment's first sample; the last point is added once at the end. Three points and 16 iterations
// give 2 * 32 + 1 = 65 samples, and zero iterations leave just the last point.
void CAnimCurveChannel::SampleBezier() {
  std::vector<const CCurvePoint*> pts;
  for (CCurvePoint* p : points) {
    if (p != nullptr) pts.push_back(p);
  }
  if (pts.size() < 2) {
    bw::Console_DebugPrintf("%s",
                                 "Cannot evaluate bezier animation curve, a minimum of 2 points is required");
    return;
  }
  const int32_t steps = 2 * std::max(iterations, 0);
  if (steps > 0) {
    const float dt = 1.0f / static_cast<float>(steps);
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      const CCurvePoint& a = *pts[k];
      const CCurvePoint& b = *pts[k + 1];
      const float p0x = a.posx, p0y = a.value;
      const float c1x = p0x + a.outHandle[0], c1y = p0y + a.outHandle[1];
      const float p3x = b.posx, p3y = b.value;
      const float c2x = p3x + b.inHandle[0], c2y = p3y + b.inHandle[1];
      for (int32_t s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) * dt;
        const float u = 1.0f - t;
        const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
        *AddSample() = {w0 * p0x + w1 * c1x + w2 * c2x + w3 * p3x,
                        w0 * p0y + w1 * c1y + w2 * c2y + w3 * p3y};
      }
    }
  }
  *AddSample() = {pts.back()->posx, pts.back()->value};
}

void CAnimCurveChannel::SampleCatmullRom() {
  std::vector<const CCurvePoint*> pts;
  for (CCurvePoint* p : points) {
    if (p != nullptr) pts.push_back(p);
  }
  const size_t n = pts.size();
  if (n < 2) {
    bw::Console_DebugPrintf(
        "%s", "Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required");
    return;
  }
  // Values are normalised so that the spline's shape does not depend on the value range.
  float lo = pts[0]->value, hi = pts[0]->value;
  for (const CCurvePoint* p : pts) {
    lo = std::min(lo, p->value);
    hi = std::max(hi, p->value);
  }
  // The floor of 1 avoids dividing by zero on a flat curve. Values -20, -15 and -10 give scale 10
  // and become 0, 0.5 and 1.
  const float scale = hi - lo > 1.0f ? hi - lo : 1.0f;
  auto& w = bw::Scratch();
  if (w.size() < n + 2) w.resize(n + 2);
  for (size_t j = 0; j < n; ++j) w[j + 1] = {pts[j]->posx, (pts[j]->value - lo) / scale};
  // The repeated end points complete the four that each segment needs: k reaches n - 2, where p3
  // is w[n + 1].
  w[0] = w[1];
  w[n + 1] = w[n];
  const int32_t iters = std::max(iterations, 0);
  for (size_t k = 0; k + 1 < n; ++k) {
    const auto& p0 = w[k];
    const auto& p1 = w[k + 1];
    const auto& p2 = w[k + 2];
    const auto& p3 = w[k + 3];
    const double t0 = 0.0;
    const double t1 = bw::KnotDistance(p0, p1);
    const double t2 = t1 + bw::KnotDistance(p1, p2);
    const double t3 = t2 + bw::KnotDistance(p2, p3);
    float previousX = p1.first;
    for (int32_t s = 0; s < iters; ++s) {
      const double t = t1 + static_cast<double>(s) * (t2 - t1) / static_cast<double>(iters);
      // Three rounds of blending reduce four points to one. At s = 0, t equals t1 and the result
      // is p1, so the spline passes through its points.
      const auto a1 = bw::Blend(t1, t0, t, p0, p1);
      const auto a2 = bw::Blend(t2, t1, t, p1, p2);
      const auto a3 = bw::Blend(t3, t2, t, p2, p3);
      const auto b1 = bw::Blend(t2, t0, t, a1, a2);
      const auto b2 = bw::Blend(t3, t1, t, a2, a3);
      const auto r = bw::Blend(t2, t1, t, b1, b2);
      // x never decreases inside a segment and stays within its two points.
      float x = r.first;
      // The negated comparison also catches a NaN, which becomes previousX.
      if (!(x > previousX)) x = previousX;
      if (!(x < p2.first)) x = p2.first;
      previousX = x;
      *AddSample() = {x, r.second * scale + lo};
    }
  }
  *AddSample() = {pts.back()->posx, pts.back()->value};
}

float CAnimCurveChannel::Evaluate(float position) {
  if (NeedsRebuild()) {
    RebuildSamples();
    // The stamp is taken as a change takes it, counter and all: an edit made right after this
    // evaluation then gets a later stamp and is seen by the next one.
    MarkChanged();
  }
  const float p = std::clamp(position, 0.0f, 1.0f);
  const auto count = static_cast<int32_t>(samples.size());
  // Fewer than two samples have no segment: the one sample's value, or 0 for none.
  if (count == 0) return 0.0f;
  if (count == 1) return samples[0].y;
  // The samples must rise in x, and nothing here sorts the points. The loop ends with high == low
  // + 1 and mid == low, so mid + 1 is a valid index. The two end samples are not compared, so
  // positions outside them use the end segments: samples (0.2, 0) and (0.6, 4) give -2 at position
  // 0 and 8 at position 1.
  int32_t high = count - 1;
  int32_t low = 0;
  int32_t mid = high / 2;
  while (mid != low) {
    if (p >= samples[mid].x) {
      low = mid;
    } else {
      high = mid;
    }
    mid = (low + high) / 2;
  }
  const Sample& a = samples[mid];
  const Sample& b = samples[mid + 1];
  if (a.x != b.x) return (p - a.x) / (b.x - a.x) * (b.y - a.y) + a.y;
  return a.y;
}

CAnimCurve::CAnimCurve() {
  objectKind = 11;
  bw::Sequence_AnimCurveBindScriptClass(this);
}

bool CAnimCurve::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  for (CAnimCurveChannel* c : channels) {
    if (c != nullptr) bw::GC_MarkObject(c, false, this);
  }
  return true;
}

void CAnimCurve::RefreshStamp() {
  const int32_t s = changeStamp;
  for (CAnimCurveChannel* c : channels) TakeChangeOf(c, s);
}

// The table lets go first, so no slot is left pointing to a curve that is being released.
void CAnimCurve::ReleaseAndDelete(bool keepMap) {
  bw::TakeOutOfTable(this);
  CSequenceBaseClass::ReleaseAndDelete(keepMap);
}

void CAnimCurve::PrepareRelease() {
  bw::TakeOutOfTable(this);
  CSequenceBaseClass::PrepareRelease();
}

CAnimCurve* bw::AnimCurve_Create() {
  auto& t = bw::Table();
  auto* curve = new CAnimCurve();
  // Capacity goes 1, 2, 4, 8. Growth adds slots at the end, so listed curves keep their indices.
  if (t.count == static_cast<int32_t>(t.slots.size()))
    t.slots.resize(t.slots.empty() ? 1 : t.slots.size() * 2, nullptr);
  for (size_t i = 0; i < t.slots.size(); ++i) {
    if (t.slots[i] == nullptr) {
      t.slots[i] = curve;
      curve->index = static_cast<int32_t>(i);
      ++t.count;
      GlobalObjectContainer_Add(curve);
      return curve;
    }
  }
  // Not reached while the count is kept: a full table always grows first. The curve is still
  // registered, so the collector takes it back.
  return nullptr;
}

CAnimCurve* bw::AnimCurve_Get(int32_t index) {
  const auto& t = bw::Table();
  if (index < 0 || index >= static_cast<int32_t>(t.slots.size())) return nullptr;
  return t.slots[index];
}

// Reads curve->index, so the pointer must refer to a live curve; Sequence_AnimCurveUnlist compares
// pointers instead.
bool bw::AnimCurve_Exists(const CAnimCurve* curve) {
  return curve != nullptr && bw::AnimCurve_Get(curve->index) == curve;
}

void bw::AnimCurve_Destroy(CAnimCurve* curve) {
  if (curve != nullptr) bw::TakeOutOfTable(curve);
}

void bw::Sequence_AnimCurveUnlist(const CAnimCurve* curve) {
  for (CAnimCurve* c : bw::Table().slots) {
    if (c != nullptr && c == curve) {
      bw::TakeOutOfTable(c);
      return;
    }
  }
}

void bw::AnimCurve_DestroyAll() {
  // Sequences and their instances refer to curves, so they go first.
  Sequence_DestroyAll();
  auto& t = bw::Table();
  for (CAnimCurve* c : t.slots) {
    if (c != nullptr) {
      // With index at -1, a later release of this curve leaves the table alone.
      c->index = -1;
      GlobalObjectContainer_Remove(c);
    }
  }
  t.slots.clear();
  t.count = 0;
}

int32_t bw::Sequence_AnimCurveCapacity() {
  return static_cast<int32_t>(bw::Table().slots.size());
}

bool bw::AnimCurve_IndexExists(int32_t index) { return bw::AnimCurve_Get(index) != nullptr; }

// The text belongs to the curve's name, so the pointer is good only while that curve and its name
// stay unchanged. An unnamed curve gives an empty string, not null.
const char* bw::AnimCurve_GetName(int32_t index) {
  const CAnimCurve* c = bw::AnimCurve_Get(index);
  return c != nullptr ? c->name.c_str() : nullptr;
}

// The match is exact and case-sensitive. Unnamed curves are skipped, so searching for an empty
// name gives -1.
int32_t bw::AnimCurve_FindIndex(const char* name) {
  if (name == nullptr) return -1;
  for (const CAnimCurve* c : bw::Table().slots) {
    if (c != nullptr && !c->name.empty() && c->name == name) return c->index;
  }
  return -1;
}

// Appends to out without clearing it.
void bw::AnimCurve_ListIndexes(std::vector<int32_t>& out) {
  // Every slot is scanned: a curve above a destroyed one stays listed.
  const auto& slots = bw::Table().slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] != nullptr) out.push_back(static_cast<int32_t>(i));
  }
}
