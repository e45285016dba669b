#pragma once
// The calls the sequence records of this floor make up into runner/sequence, which owns the
// script classes, the keyframe stores' classes and the curve table: a plain function pointer each,
// filled when the runner starts (bw::Sequence_FillRecordHooks). A null entry is skipped.

#include <cstdint>

class CAnimCurve;
class CSequence;
class CTrackKeyBase;
class IKeyframeStore;
class VxObjectBase;

namespace bw {

struct SequenceRecordHooks {
  // Binds a new sequence, or a new key by its key type number, to its script class.
  void (*bindSequence)(CSequence* sequence) = nullptr;
  void (*bindTrackKey)(CTrackKeyBase* key) = nullptr;
  // The empty keyframe store of a key type number (a new sequence's broadcast messages and moments).
  IKeyframeStore* (*newKeyframeStore)(int32_t keyType) = nullptr;
  // A curve a track owns: marked with the track, and taken out of the curve table when the track goes.
  void (*markOwnedCurve)(CAnimCurve* curve, VxObjectBase* track) = nullptr;
  void (*unlistOwnedCurve)(const CAnimCurve* curve) = nullptr;
};

SequenceRecordHooks& Base_SequenceRecordHooks();

}  // namespace bw
