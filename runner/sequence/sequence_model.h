#pragma once
// The sequence object model's routines: the parameter and audio track classes, the tracks' factory
// and lookups, the sequence table and the shutdown, over the records of
// runner/base/sequence_record.h (sequences, tracks, keyframe stores, keyframes, track keys). A
// sequence in the table is kept alive by the global object container until it leaves the table.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runner/base/sequence_record.h"
#include "runner/sequence/track_key_kinds.h"
#include "runner/value/heap/vx_object.h"

class AudioBusStruct;
class AudioEffectStruct;
class CAnimCurve;

// ---- the parameter and audio tracks (10) ----

class CSequenceParameterTrack : public CSequenceBaseTrack {
 public:
  using CSequenceBaseTrack::CSequenceBaseTrack;
  // Parameter tracks (real, colour and audio-effect tracks): each channel row is baked into a
  // table of (frame, value) samples from the keyframes' constant values and curves, and evaluated
  // by a binary search and one interpolation in it. A row is baked on its first evaluation and all
  // baked rows are baked again once the keyframe store reports a change (parameter_track.cpp).

  // The track's value at a position in frames (length: the sequence's length in frames). Real and
  // audio-effect tracks write the row's value; a colour track packs its four rows (alpha, red,
  // green, blue) into alpha << 24 | blue << 16 | green << 8 | red. False when the track is
  // disabled, has no keyframes, or the row has no samples.
  bool EvaluateValue(int32_t row, float position, float length, float* out);
  bool EvaluateColour(float position, float length, uint32_t* out);
  // One row's value, re-baking first when needed.
  bool EvaluateChannel(int32_t row, float position, float length, float* out);
  // Rebuilds one row's sample table.
  void BakeChannel(int32_t row, float length);
  // The integral of a baked row between two positions (clamped to at least 0); false when the
  // track is disabled or the row has no samples.
  bool IntegrateChannel(int32_t row, float from, float to, float* out);

  int32_t interpolation = 0;  // 0 or 1
  // Baked channel tables, one row per channel; count -1: never baked.
  struct BakedRow {
    int32_t count = -1;
    std::vector<std::pair<float, float>> samples;  // (frame, value)
  };
  std::vector<BakedRow> bakedRows;
};
// The bus its audio-effect sub-tracks feed, made by their first evaluation.
class CSequenceAudioTrack : public CSequenceBaseTrack {
 public:
  CSequenceAudioTrack();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  AudioBusStruct* bus = nullptr;
};
// The effect the track drives, made by its first evaluation.
class CSequenceAudioEffectTrack : public CSequenceParameterTrack {
 public:
  CSequenceAudioEffectTrack();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  AudioEffectStruct* effect = nullptr;
};

namespace bw {

// The parameter kind a track's name gives (its subType); 0 for a name that names none.
int32_t Sequence_TrackParameterKindOfName(const char* name);

// Makes the track of a type number with its store and script class; null for an unsupported type.
CSequenceBaseTrack* Sequence_TrackCreate(int32_t type);
// The type number of a track model name (the part after its two-character prefix), 0 for none.
int32_t Sequence_TrackTypeOfModelName(const char* name);
// Appends a curve the track owns (with the write barrier).
void Sequence_TrackAddOwnedCurve(CSequenceBaseTrack* track, CAnimCurve* curve);
}  // namespace bw


// ---- the sequence table ----

namespace bw {
CSequence* Sequence_Create();
void Sequence_Destroy(CSequence* sequence);
CSequence* Sequence_Get(int32_t index);
CSequence* Sequence_FindByName(const char* name);
bool Sequence_IsRegistered(const VxObjectBase* object);
bool Sequence_Exists(int32_t index);
const char* Sequence_GetName(int32_t index);  // "<undefined>" for a missing one
int32_t Sequence_FindIndex(const char* name);
void Sequence_ListIndexes(std::vector<int32_t>* out);

// The distinct object indices of the sequence's instance-track keys, in the order first met.
void Sequence_GetObjects(const CSequence* sequence, std::vector<int32_t>* out);


int32_t Sequence_TableCapacity();
void Sequence_TableReset();          // test support: empties the table without freeing
// Shutdown: the sequence tables and the animation curves freed.
void Sequences_Free();
}  // namespace bw
