#pragma once
// The track keys that name a curve or a sequence, and the track keys made by type number (the
// other key records are runner/base/sequence_keys.h's).

#include <cstdint>

#include "runner/base/sequence_keys.h"

class CAnimCurve;

// The curve reference shared by the real, colour and audio-effect keys: an embedded curve (in no
// table) or the index of a curve in the curve table.
class CCurveDrivenKey : public CTrackKeyBase {
 public:
  using CTrackKeyBase::CTrackKeyBase;
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // The driving curve: the embedded one, else the table's curve at curveIndex; null for none.
  CAnimCurve* DrivingCurve() const;
  // Drops any curve reference.
  void ClearCurve();

  int32_t hasEmbeddedCurve = 0;
  int32_t curveIndex = -1;
  CAnimCurve* embeddedCurve = nullptr;
};

class CRealTrackKey : public CCurveDrivenKey {
 public:
  CRealTrackKey();
  float value = 0;
};
class CColorTrackKey : public CCurveDrivenKey {
 public:
  CColorTrackKey();
  uint32_t colour = 0xFFFFFFFF;  // bytes from the lowest: red, green, blue, alpha
};
class CAudioEffectTrackKey : public CCurveDrivenKey {
 public:
  CAudioEffectTrackKey();
  float value = 0;
};
namespace bw {
// The key as a curve-driven one (a real, colour or audio-effect key), else null: scripts may
// write keys of any type into a keyframe's channels, and only these name a curve.
inline const CCurveDrivenKey* Sequence_TrackKeyAsCurveDriven(const CTrackKeyBase* key) {
  if (key == nullptr) return nullptr;
  switch (key->keyType) {
    case 3:
    case 4:
    case 19: return static_cast<const CCurveDrivenKey*>(key);
    default: return nullptr;
  }
}
}  // namespace bw

class CSequenceTrackKey : public CTrackKeyBase {
 public:
  CSequenceTrackKey();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  int32_t sequence = -1;  // index in the sequence table
};

namespace bw {
// The key of a type number (15 messages, 16 moments) with its defaults; null for a type without
// a key class.
CTrackKeyBase* Sequence_TrackKeyCreate(int32_t type);
}  // namespace bw
