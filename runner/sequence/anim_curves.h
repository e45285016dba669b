#pragma once
// Animation curves: a curve holds channels, a channel an ordered list of points
// and a curve type. A channel is evaluated through a table of samples built from its points (one
// per point for a linear channel, a sampled centripetal Catmull-Rom spline or cubic Bezier curve
// otherwise), rebuilt lazily when a point has changed; evaluation interpolates linearly in it.
// Curves made by scripts or read from the game data file live in the runner's curve table; the
// global object container keeps them alive while they are listed.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/base/sequence_objects.h"

class CAnimCurveChannel;

// Object kind 13: a point (posx, value) with its Bezier handles, offsets from the point.
class CCurvePoint : public CSequenceBaseClass {
 public:
  CCurvePoint();
  float posx = 0, value = 0;
  float inHandle[2] = {0, 0};
  float outHandle[2] = {0, 0};
};

// Object kind 12.
class CAnimCurveChannel : public CSequenceBaseClass {
 public:
  struct Sample {
    float x, y;
  };
  CAnimCurveChannel();

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void RefreshStamp() override;

  // The value at a normalised position (clamped to 0..1); positions between the first or last
  // sample and the ends follow the first or last segment.
  float Evaluate(float position);
  bool NeedsRebuild();
  void RebuildSamples();
  void SampleCatmullRom();
  void SampleBezier();
  Sample* AddSample();

  std::string name;
  int32_t curveType = 0;  // 0 linear, 1 Catmull-Rom, 2 Bezier; others sample as linear
  int32_t iterations = 16;
  std::vector<CCurvePoint*> points;
  std::vector<Sample> samples;
};

// Object kind 11.
class CAnimCurve : public CSequenceBaseClass {
 public:
  CAnimCurve();

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void RefreshStamp() override;
  void ReleaseAndDelete(bool keepMap) override;
  void PrepareRelease() override;

  int32_t index = -1;  // slot in the curve table, -1 when in none
  std::string name;    // empty: no name
  std::vector<CAnimCurveChannel*> channels;
  bool fromDataFile = false;
};

namespace bw {

// The curve table.
CAnimCurve* AnimCurve_Create();                // a new curve in the first free slot, or null
CAnimCurve* AnimCurve_Get(int32_t index);      // null outside the table or for an empty slot
bool AnimCurve_Exists(const CAnimCurve* curve);  // this very curve occupies a slot
void AnimCurve_Destroy(CAnimCurve* curve);     // out of the table, left to the collector
void AnimCurve_DestroyAll();
// Takes the curve out of the table when a slot holds this very pointer; the curve is not read
// unless it is found.
void Sequence_AnimCurveUnlist(const CAnimCurve* curve);
int32_t Sequence_AnimCurveCapacity();
// Asset-id queries by index and name.
bool AnimCurve_IndexExists(int32_t index);
const char* AnimCurve_GetName(int32_t index);  // null when there is no such curve
int32_t AnimCurve_FindIndex(const char* name);  // first named curve in slot order, else -1
void AnimCurve_ListIndexes(std::vector<int32_t>& out);
}  // namespace bw
