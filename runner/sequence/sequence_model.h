#pragma once
// The sequence object model: sequences (object kind 8), sequence instances (9), tracks (10),
// keyframe stores (14), keyframes (15) and track keys (16). They are collected objects: each marks
// what it holds, and a sequence in the table is kept alive by the global object container until
// it leaves the table.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runner/sequence/keyframe_store.h"
#include "runner/sequence/sequence_objects.h"
#include "runner/sequence/track_particle_map.h"
#include "runner/value/vx_object.h"

class CSequence;
class CSequenceBaseTrack;
struct SequenceEvalNode;

// ---- track keys (object kind 16) ----

class CTrackKeyBase : public CSequenceBaseClass {
 public:
  CTrackKeyBase(int32_t type, const char* scriptClass);
  int32_t keyType;  // the track type number the key belongs to
  int32_t channel = -1;
};

class CGraphicTrackKey : public CTrackKeyBase {
 public:
  CGraphicTrackKey() : CTrackKeyBase(1, "SequenceGraphicKeyframeData") {}
  int32_t spriteIndex = -1;
};
class CAudioTrackKey : public CTrackKeyBase {
 public:
  CAudioTrackKey() : CTrackKeyBase(2, "SequenceAudioKeyframeData") {}
  int32_t soundIndex = -1, emitterIndex = -1, playbackMode = 0;
};
class CRealTrackKey : public CTrackKeyBase {
 public:
  CRealTrackKey() : CTrackKeyBase(3, "SequenceRealKeyframeData") {}
  float value = 0;
  int32_t hasEmbeddedCurve = 0, curveIndex = -1;
};
class CColorTrackKey : public CTrackKeyBase {
 public:
  CColorTrackKey() : CTrackKeyBase(4, "SequenceColourKeyframeData") {}
  uint32_t colour = 0xFFFFFFFF;
  int32_t hasEmbeddedCurve = 0, curveIndex = -1;
};
class CBoolTrackKey : public CTrackKeyBase {
 public:
  CBoolTrackKey() : CTrackKeyBase(5, "SequenceBoolKeyframeData") {}
  bool value = false;
};
class CStringTrackKey : public CTrackKeyBase {
 public:
  CStringTrackKey() : CTrackKeyBase(6, "SequenceStringKeyframeData") {}
  std::string value;
};
class CSequenceTrackKey : public CTrackKeyBase {
 public:
  CSequenceTrackKey() : CTrackKeyBase(7, "SequenceSequenceKeyframeData") {}
  int32_t sequence = -1;  // index in the sequence table
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
};
class CSpriteFramesTrackKey : public CTrackKeyBase {
 public:
  CSpriteFramesTrackKey() : CTrackKeyBase(13, "SequenceSpriteFramesKeyframeData") {}
  int32_t value = 0;
};
class CInstanceTrackKey : public CTrackKeyBase {
 public:
  CInstanceTrackKey() : CTrackKeyBase(14, "SequenceInstanceKeyframeData") {}
  int32_t objectIndex = -1;
};
class CMessageEventKey : public CTrackKeyBase {
 public:
  CMessageEventKey() : CTrackKeyBase(15, "SequenceMessageEventKeyframeData") {}
  std::vector<std::string> messages;
};
class CMomentEventKey : public CTrackKeyBase {
 public:
  CMomentEventKey();
};
class CTextTrackKey : public CTrackKeyBase {
 public:
  CTextTrackKey() : CTrackKeyBase(17, "SequenceTextKeyframeData") {}
  std::string text;
  int32_t font = -1;
  uint32_t alignment = 0;  // horizontal in bits 0-7, vertical in bits 8-15
  bool wrap = false;
};
class CParticleTrackKey : public CTrackKeyBase {
 public:
  CParticleTrackKey() : CTrackKeyBase(18, "SequenceParticleKeyframeData") {}
  int32_t particleSystem = -1;
};
class CAudioEffectTrackKey : public CTrackKeyBase {
 public:
  CAudioEffectTrackKey() : CTrackKeyBase(19, "SequenceAudioEffectKeyframeData") {}
  float value = 0;
};

// ---- keyframes (15); the stores (14) are CKeyFrameStore<T> ----

class KeyframeBase : public CSequenceBaseClass {
 public:
  explicit KeyframeBase(int32_t type);
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  int32_t keyType;
  float frame = 0, length = 1;
  bool stretch = false, disabled = false;
  std::vector<std::pair<int32_t, CTrackKeyBase*>> channelMap;  // channel -> key
};
template <class T>
class Keyframe : public KeyframeBase {
 public:
  Keyframe();
};

// ---- tracks (10) ----

class CSequenceBaseTrack : public CSequenceBaseClass {
 public:
  explicit CSequenceBaseTrack(int32_t type);
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // Binds the track to its script class.
  virtual void InitScriptAccessors();
  // Attaches a store (with the write barrier).
  void SetStore(IKeyframeStore* s);

  int32_t type;
  int32_t id;  // unique among the tracks made in this run
  std::string name;
  CSequenceBaseTrack* next = nullptr;    // following sibling
  CSequenceBaseTrack* parent = nullptr;
  CSequenceBaseTrack* tracks = nullptr;  // first sub-track
  IKeyframeStore* store = nullptr;
  bool enabled = true, visible = true;
};
class CSequenceParameterTrack : public CSequenceBaseTrack {
 public:
  using CSequenceBaseTrack::CSequenceBaseTrack;
  int32_t interpolation = 0;
};

// Makes the track of a type number with its store and script class; null for an unsupported type.
CSequenceBaseTrack* SequenceTrack_Create(int32_t type);
// The keyframe of a key type with an empty channel map, and a key with its defaults; null for a
// type without a key class that scripts may make.
KeyframeBase* SequenceKeyframe_Create(int32_t type);
CTrackKeyBase* SequenceTrackKey_Create(int32_t type);

// ---- sequences (8) and sequence instances (9) ----

class CSequence : public CSequenceBaseClass {
 public:
  CSequence();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // Appends a top-level track (with the write barrier).
  void AddTrack(CSequenceBaseTrack* track);

  int32_t index = -1;
  std::string name;
  bool fromDataFile = false;
  float playbackSpeed = 60.0f;
  int32_t playbackSpeedType = 0;
  float length = 0;  // in frames
  int32_t loopmode = 0;  // 0 play once, 1 loop, 2 ping-pong
  float xorigin = 0, yorigin = 0;
  float volume = 1.0f;  // gain of every sound its audio tracks play
  CSequenceBaseTrack* tracks = nullptr;  // first top-level track
  IKeyframeStore* messageEventKeyframes = nullptr;
  IKeyframeStore* momentKeyframes = nullptr;
};

class CSequenceInstance : public CSequenceBaseClass {
 public:
  CSequenceInstance();
  // Nothing when already paused / not paused; the instance's sounds are not played yet.
  void Pause() { paused = true; }
  void Resume() { paused = false; }
  int32_t id = -1;  // slot in the sequence-instance table
  int32_t sequenceIndex = -1;
  float headPosition = 0, headPositionPrevious = 0, headDirection = 1, speedScale = 1;
  bool paused = false, finished = false;
  // The evaluation's node tree for drawing, null until evaluated; not owned here (see
  // sequence_evaluation_standin.h).
  SequenceEvalNode* evalTree = nullptr;
  // Instance tracks bound to a replacement instance or object (track, replacement).
  std::vector<std::pair<CSequenceBaseTrack*, int32_t>> overrides;
  // The instances its instance tracks drive: the evaluation path of each instance-track key (the
  // sequence, the tracks entered, the keyframe and the key) -> instance id. Evaluation fills it
  // once it exists; until then tests do.
  std::vector<std::pair<std::vector<VxObjectBase*>, int32_t>> instanceMap;
  // Per particle track (by track id): the live system it made, and the asset it was made from.
  TrackParticleMap particleSystems, particleAssets;
};

// ---- the sequence table ----

CSequence* SequenceTable_Create();
CSequence* SequenceTable_Get(int32_t index);
CSequence* SequenceTable_FindByName(const char* name);
bool SequenceTable_Contains(const VxObjectBase* object);
void SequenceTable_Destroy(CSequence* sequence);
bool Sequence_Exists(int32_t index);
const char* Sequence_GetName(int32_t index);  // "<undefined>" for a missing one
int32_t Sequence_FindByName(const char* name);
void Sequence_ListIds(std::vector<int32_t>* out);

// The distinct object indices of the sequence's instance-track keys, in the order first met.
void Sequence_CollectObjects(const CSequence* sequence, std::vector<int32_t>* out);
// Binds the instance tracks of the tracks list that show the object (every one for -3) to the
// replacement.
void SequenceInstance_OverrideObject(CSequenceInstance* instance, CSequenceBaseTrack* tracks,
                                     int32_t object, int32_t replacement, int32_t unused);

void SequenceEvalStack_Push(VxObjectBase* object);
void SequenceEvalStack_PopOne();
// The id the instance map holds for the evaluation stack's present content, -1 for none.
int32_t SequenceInstance_FindInstanceAtStack(const CSequenceInstance* instance);

namespace bw {
int32_t SequenceTable_Capacity();
int32_t SequenceEvalStack_Depth();   // test support
void SequenceTable_Reset();          // test support: empties the table without freeing
}  // namespace bw

// Shutdown: the sequences' tables that exist so far (the animation curves) freed.
void Sequences_Free();
