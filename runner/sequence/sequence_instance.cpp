/*
 * Keeps the table of playing sequence instances and the life of what each one makes at run time.
 * Creating puts a new object in the lowest free slot and in the global object container;
 * destroying lets go of its driven instances, sounds and particle systems, then empties the slot.
 * Pausing and resuming work on the same per-path sound and instance records. The release hook
 * frees sounds again, so the records are reset as they are freed.
 */
#include "runner/sequence/sequence_instance.h"

#include <vector>

#include "runner/audio/engine/audio_wrappers.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"

namespace bw {
namespace {
// Slots are ids; the table doubles when full and is never compacted.
std::vector<CSequenceInstance*> g_sequenceInstanceTable;
constexpr uint32_t kSequenceInstanceDriven = bw::INSTANCE_SEQUENCE_OWNED, kMade = bw::INSTANCE_SEQUENCE_FLAG;

// An entry hash of 0 marks an unused map slot. The sound is stopped before its emitter goes, and
// both ids become -1 so that a later pass over the same map doesn't name ids already given back.
void FreeSounds(CSequenceInstance* instance) {
  for (int32_t i = 0; i < instance->soundMap.Capacity(); ++i) {
    auto& entry = instance->soundMap.At(i);
    if (entry.hash == 0 || !Audio_EmitterExists(entry.record.emitter)) continue;
    if (entry.record.sound != -1) Audio_SoundStop(entry.record.sound);
    Audio_EmitterFree(entry.record.emitter);
    entry.record.sound = entry.record.emitter = -1;
  }
}
}  // namespace
}  // namespace bw

CSequenceInstance::CSequenceInstance() {
  objectKind = 9;
  bw::Sequence_InstanceInstallAccessors(this);
}

bool CSequenceInstance::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  if (activeTracks != nullptr) bw::GC_MarkObject(activeTracks, false, this);
  // The sequence is held by table index, not by pointer, so it has to be looked up before it can
  // be marked.
  if (CSequence* s = bw::Sequence_Get(sequence)) bw::GC_MarkObject(s, false, this);
  // The keys the driven-instance records name are held by their tracks, which the sequence marks.
  return true;
}

void CSequenceInstance::PrepareRelease() {
  bw::FreeSounds(this);
  soundMap.Clear();
  CSequenceBaseClass::PrepareRelease();
}

namespace bw {
// Takes the lowest empty slot. With four slots all taken, slot is 4 and the table grows to 8; an
// empty table grows to 1.
CSequenceInstance* Sequence_CreateInstance() {
  auto& t = bw::g_sequenceInstanceTable;
  size_t slot = 0;
  while (slot < t.size() && t[slot] != nullptr) ++slot;
  if (slot == t.size()) t.resize(t.empty() ? 1 : t.size() * 2, nullptr);
  auto* instance = new CSequenceInstance();
  instance->index = static_cast<int32_t>(slot);
  t[slot] = instance;
  bw::GlobalObjectContainer_Add(instance);
  return instance;
}
}  // namespace bw

CSequenceInstance* bw::SequenceInstance_Get(int32_t id) {
  return id >= 0 && static_cast<size_t>(id) < bw::g_sequenceInstanceTable.size() ? bw::g_sequenceInstanceTable[id] : nullptr;
}

int32_t bw::Sequence_InstanceCapacity() { return static_cast<int32_t>(bw::g_sequenceInstanceTable.size()); }

namespace bw {
void Sequence_DestroyInstance(CSequenceInstance* instance) {
  // The slot must still hold this very object, so a second call, or one after the id was reused,
  // does nothing.
  if (instance == nullptr || bw::SequenceInstance_Get(instance->index) != instance) return;
  // The instances it drove go free; those it made go with their destroy events.
  for (int32_t i = 0; i < instance->instanceMap.Capacity(); ++i) {
    auto& entry = instance->instanceMap.At(i);
    if (entry.hash == 0 || entry.record.instanceId < 0) continue;
    const bool made = entry.record.created;
    CInstance* inst = Instance_FindById(entry.record.instanceId);
    // The record is emptied and the instance unlinked before its destroy events run, so those
    // events don't find it still tied to this sequence instance.
    entry.record.instanceId = -1;
    if (inst == nullptr) continue;
    inst->instanceFlags &= ~(bw::kSequenceInstanceDriven | bw::kMade);
    inst->sequenceInstance = nullptr;
    if (made) bw::Instance_RunDestroyEvents(inst);
  }
  bw::FreeSounds(instance);
  for (int32_t i = 0; i < instance->particleMap.Capacity(); ++i) {
    int64_t track = 0;
    int32_t system = -1;
    if (instance->particleMap.SlotAt(i, &track, &system) && system != -1 && bw::PartSystem_Exists(system))
      bw::PartSystem_Destroy(system);
  }
  instance->particleMap.Clear();
  instance->particleAssetMap.Clear();
  // Emptied last: while the destroy events above run, the id still finds this instance.
  bw::g_sequenceInstanceTable[instance->index] = nullptr;
  bw::GlobalObjectContainer_Remove(instance);
}

// Empties both sequence tables: every playing instance first (it may still draw on a sequence),
// then every sequence.
void Sequence_DestroyAll() {
  for (CSequenceInstance* instance : bw::g_sequenceInstanceTable) Sequence_DestroyInstance(instance);
  bw::g_sequenceInstanceTable.clear();
  for (int32_t i = 0; i < bw::Sequence_TableCapacity(); ++i) Sequence_Destroy(Sequence_Get(i));
}
}  // namespace bw

void bw::SequenceInstance_SetInstancesAttached(CSequenceInstance* instance, bool attached) {
  if (instance == nullptr) return;
  for (int32_t i = 0; i < instance->instanceMap.Capacity(); ++i) {
    const auto& entry = instance->instanceMap.At(i);
    if (entry.hash == 0 || entry.record.instanceId < 0) continue;
    CInstance* inst = Instance_FindById(entry.record.instanceId);
    if (inst == nullptr) continue;
    if (attached) {
      inst->instanceFlags |= bw::kSequenceInstanceDriven;
      inst->sequenceInstance = instance;
      // The object instance now points at the sequence instance, so the collector is told of the
      // new reference.
      bw::GC_WriteBarrier(inst, instance);
    } else {
      // Only the link is cut. The record keeps its instance id, so a later call with attached true
      // can restore it.
      inst->instanceFlags &= ~bw::kSequenceInstanceDriven;
      inst->sequenceInstance = nullptr;
    }
  }
}

void bw::SequenceInstance_Pause(CSequenceInstance* instance) {
  if (instance == nullptr || instance->paused) return;
  instance->paused = true;
  for (int32_t i = 0; i < instance->soundMap.Capacity(); ++i) {
    const auto& entry = instance->soundMap.At(i);
    // Sounds already paused are passed over, as are records with no sound.
    if (entry.hash != 0 && entry.record.sound != -1 && !Audio_SoundIsPaused(entry.record.sound))
      Audio_SoundPause(entry.record.sound);
  }
  bw::SequenceInstance_SetInstancesAttached(instance, false);
}

void bw::SequenceInstance_Resume(CSequenceInstance* instance) {
  if (instance == nullptr || !instance->paused) return;
  instance->paused = false;
  for (int32_t i = 0; i < instance->soundMap.Capacity(); ++i) {
    const auto& entry = instance->soundMap.At(i);
    if (entry.hash != 0 && entry.record.sound != -1 && Audio_SoundIsPaused(entry.record.sound))
      Audio_SoundResume(entry.record.sound);
  }
}

int32_t bw::Sequence_InstanceFindInstanceAtStack(CSequenceInstance* instance) {
  if (instance == nullptr) return -1;
  // The path on the evaluation stack is the key, so the answer depends on where the evaluation
  // stands at the time of the call.
  const SequenceDrivenInstance* e =
      instance->instanceMap.Find(bw::Sequence_EvalStackItems(), bw::Sequence_EvalStackDepth());
  return e != nullptr ? e->instanceId : -1;
}
