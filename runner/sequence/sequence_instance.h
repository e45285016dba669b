#pragma once
// A playing copy of a sequence (object kind 9, script class "SequenceInstance"): its play head,
// direction, speed and pause and finish state, the tree of nodes its last evaluation left, and
// what its tracks made at run time (sounds on emitters, driven instances, particle systems), each
// kept per evaluation path or track. The table of instances hands out ids as slots: the first
// free one, the table doubling when full, so an id is reused once its instance is destroyed.

#include <cstdint>

#include "runner/sequence/path_hash_map.h"
#include "runner/base/sequence_objects.h"
#include "runner/sequence/track_particle_map.h"

class CInstanceTrackKey;
class CSequence;
class TrackEvalNode;

// An audio key's sound: the sound instance playing (-1 none), the integer direction it started
// in, and the emitter it plays on.
struct SequenceSoundRecord {
  int32_t sound = -1;
  int32_t direction = 1;
  int32_t emitter = -1;
};

// An instance-track key's instance: the key, the object to make (-1: the key's own), the
// instance (-1 none) and whether the sequence made it.
struct SequenceDrivenInstance {
  CInstanceTrackKey* key = nullptr;
  int32_t objectIndex = -1;
  int32_t instanceId = -1;
  bool created = false;
};

class CSequenceInstance : public CSequenceBaseClass {
 public:
  CSequenceInstance();
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  // Stops the sounds still playing and frees their emitters.
  void PrepareRelease() override;

  int32_t index = -1;  // slot in the instance table
  TrackEvalNode* activeTracks = nullptr;
  int32_t sequence = -1;  // index in the sequence table
  float headPosition = 0, previousHeadPosition = 0, headDirection = 1, speedScale = 1, volume = 1;
  bool paused = false, finished = false, started = false, wrappedThisStep = false;
  int32_t elementID = -1;
  bw::PathHashMap<SequenceSoundRecord> soundMap;
  bw::PathHashMap<SequenceDrivenInstance> instanceMap;
  // Per particle track id: the live system drawing made for it, and the asset it was made from.
  TrackParticleMap particleMap, particleAssetMap;
};

// The instance table.
namespace bw {
CSequenceInstance* Sequence_CreateInstance();
// Releases what the instance made (driven instances, sounds, particle systems), empties its slot
// and leaves it to the collector.
void Sequence_DestroyInstance(CSequenceInstance* instance);
void Sequence_DestroyAll();

// Null for a negative id, one past the table or an empty slot.
CSequenceInstance* SequenceInstance_Get(int32_t id);

// Pausing pauses its sounds and lets its driven instances run on their own; resuming resumes
// the sounds (the next evaluation attaches the instances again).
void SequenceInstance_Pause(CSequenceInstance* instance);
void SequenceInstance_Resume(CSequenceInstance* instance);
// Marks every live driven instance as driven by this instance, or frees it from it.
void SequenceInstance_SetInstancesAttached(CSequenceInstance* instance, bool attached);
int32_t Sequence_InstanceCapacity();
// The driven instance id recorded for the evaluation stack's present path, -1 for none.
int32_t Sequence_InstanceFindInstanceAtStack(CSequenceInstance* instance);
// Gives a new instance its script-visible members (sequence_instance_properties.cpp holds them).
void Sequence_InstanceInstallAccessors(CSequenceInstance* instance);
}  // namespace bw
