#pragma once
// The sequence record: sequences (object kind 8), their tracks (10) with their tags and the
// track-id map of their links, keyframe stores (14), keyframes (15) and track keys (16) as the
// objects that hold them read them (a sprite that plays its own sequence, the sprite information
// built-in). Their members are defined beside them (sequence_record.cpp, keyframe_store.cpp,
// sequence_keys.cpp, sequence_objects.cpp); what they need of the script classes, the stores'
// classes and the curve table they reach through bw::Base_SequenceRecordHooks()
// (sequence_record_hooks.h). The track classes of each type, their evaluation, the table and the
// tracks' factory are runner/sequence's (sequence_model.h). They are collected objects: each
// marks what it holds.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runner/base/keyframe_store.h"
#include "runner/base/sequence_keys.h"
#include "runner/base/sequence_objects.h"
#include "runner/value/heap/id_hash_map.h"
#include "runner/value/heap/vx_object.h"

class CAnimCurve;
class CSequence;


// ---- tags: plain records owned by their track ----

struct TrackTag {
  explicit TrackTag(int32_t k) : kind(k) {}
  virtual ~TrackTag();
  int32_t kind;  // 0 link, 1 invisible, 2 disabled
};
// The track uses the keyframe store of the track it links to.
struct TagLink : TrackTag {
  explicit TagLink(int32_t id) : TrackTag(0), linkedId(id) {}
  int32_t linkedId;
};

// ---- tracks (10) ----

class CSequenceBaseTrack : public CSequenceBaseClass {
 public:
  explicit CSequenceBaseTrack(int32_t type);
  ~CSequenceBaseTrack() override;
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void PrepareRelease() override;
  // Attaches a store (with the write barrier).
  void SetStore(IKeyframeStore* s);

  // The tag of a kind (0 link, 1 invisible, 2 disabled), null when absent.
  TrackTag* Tag(int32_t kind) const { return kind >= 0 && kind < 3 ? tags[kind].get() : nullptr; }
  // Puts a tag in (replacing one of its kind) or takes the kind out.
  void SetTag(int32_t kind, std::unique_ptr<TrackTag> tag);
  bool IsVisible() const;  // false with an invisible tag
  bool IsEnabled() const;  // false with a disabled tag
  // The first track the link tag names (null when unlinked or the id names no track), and the
  // last track of the chain of links. A chain that comes back on itself counts as no link.
  CSequenceBaseTrack* GetLinkedTrackStep() const;
  CSequenceBaseTrack* GetLinkedTrack() const;
  // The store the track's keyframes live in: the last linked track's, else its own.
  IKeyframeStore* GetLinkedKeyframeStore() const;
  int32_t GetKeyframeCount() const;
  // Appends a child at the end of the sub-track list (with the write barrier).
  void AddChild(CSequenceBaseTrack* child);
  // Puts the track in place of the first sub-track of its type, or at the front of the sub-track
  // list when there is none (with the write barrier).
  void ReplaceChildOfType(CSequenceBaseTrack* child);
  // The first sub-track of a type, null for none.
  CSequenceBaseTrack* FirstChildOfType(int32_t childType) const;

  int32_t type;
  int32_t id;  // unique among the tracks made in this run; the key of the global track map
  std::string name;
  int32_t subType = 0;  // the parameter the track drives
  int32_t traits = 0;
  bool creationOnly = false;
  std::vector<CAnimCurve*> ownedCurves;  // embedded in the track's record; also in the curve table
  CSequenceBaseTrack* parent = nullptr;
  CSequenceBaseTrack* tracks = nullptr;     // first sub-track
  CSequenceBaseTrack* lastChild = nullptr;  // last sub-track
  CSequenceBaseTrack* next = nullptr;       // following sibling
  CSequenceBaseTrack* previous = nullptr;   // preceding sibling
  IKeyframeStore* store = nullptr;          // the track's own store; null for types without keys
  // The tags by kind: the three kinds index the table directly.
  std::unique_ptr<TrackTag> tags[3];

 private:
  void LeaveTables();
};
namespace bw {
// The track of an id, null when no live track has it.
CSequenceBaseTrack* Base_SequenceTrackFindById(int32_t id);
}  // namespace bw

// ---- sequences (8) and sequence instances (9) ----

class CSequence : public CSequenceBaseClass {
 public:
  CSequence();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // Appends a top-level track at the end of the list (with the write barrier).
  void AddTrack(CSequenceBaseTrack* track);
  // Puts a top-level track at the front of the list (with the write barrier), as the reader does.
  void PushTrackFront(CSequenceBaseTrack* track);

  int32_t index = 0;  // slot in the sequence table; 0 for a sequence in none
  std::string name;
  bool fromDataFile = false;
  float playbackSpeed = 30.0f;
  int32_t playbackSpeedType = 0;  // 0 frames per second, 1 frames per game frame
  float length = 0;  // in frames
  int32_t loopmode = 0;  // 0 play once, 1 loop, 2 ping-pong
  float xorigin = 0, yorigin = 0;
  float volume = 1.0f;  // gain of every sound its audio tracks play
  CSequenceBaseTrack* tracks = nullptr;     // first top-level track
  CSequenceBaseTrack* lastTrack = nullptr;  // last top-level track
  IKeyframeStore* messageEventKeyframes = nullptr;
  IKeyframeStore* momentKeyframes = nullptr;
  // Event-script entries of the record with a name, and event id -> function id of those found.
  int32_t eventScriptCount = 0;
  bw::RobinHoodIdMap<int32_t, bw::IdHashLow32> eventScripts;
};
