// The sequence object model: the track classes of each type and their factory, the track model
// names, a track's owned curves and the sequence table.
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/sequence_model.h"

#include <algorithm>
#include <cstring>

#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"

namespace bw {
namespace {
// Builds tracks by type number and keeps sequences in a table where the position is the sequence's
// index. Creating a sequence fills the first empty slot and pins it in the global object
// container; destroying it empties the slot and drops the pin, after which its index may be given
// out again. Tracks get their keyframe store in the constructor and their script class in the
// factory, so they should be made through the factory. Object collection walks tracks, their
// children and the sequences they nest, resolving those through the same table.
std::vector<CSequence*> g_sequenceModelTable(1, nullptr);  // starts with one slot, doubles when full

// Accepts null, so the mark routines can pass a bus or effect that has not been made yet.
void Mark(VxObjectBase* object, VxObjectBase* container) {
  if (object != nullptr) GC_MarkObject(object, false, container);
}

// The track model names after their two-character prefix, by type number.
struct ModelName {
  const char* name;
  int32_t type;
};
// Holds the same type numbers as the switch in Sequence_TrackCreate; 12, 15 and 16 are absent from
// both. A type added to one needs adding to the other, or its name will not lead to a track.
constexpr ModelName kModelNames[] = {
    {"GraphicTrack", 1},       {"AudioTrack", 2},        {"RealTrack", 3},
    {"ColourTrack", 4},        {"BoolTrack", 5},         {"StringTrack", 6},
    {"SequenceTrack", 7},      {"ClipMaskTrack", 8},     {"ClipMask_Mask", 9},
    {"ClipMask_Subject", 10},  {"GroupTrack", 11},       {"SpriteFramesTrack", 13},
    {"InstanceTrack", 14},     {"TextTrack", 17},        {"ParticleTrack", 18},
    {"AudioEffectTrack", 19},
};
}  // namespace
}  // namespace bw

// The track classes: a track of one type number, with the store of its key class when it has one.
template <class Base, int32_t Type, bool HasStore>
class SequenceTrackOf : public Base {
 public:
  SequenceTrackOf() : Base(Type) {
    // The this-> is required, as SetStore belongs to a base that depends on a template parameter.
    if constexpr (HasStore) this->SetStore(bw::Sequence_KeyframeStoreCreate(Type));
  }
};
class CSequenceGraphicTrack : public SequenceTrackOf<CSequenceBaseTrack, 1, true> {};
class CSequenceRealTrack : public SequenceTrackOf<CSequenceParameterTrack, 3, true> {};
class CSequenceColorTrack : public SequenceTrackOf<CSequenceParameterTrack, 4, true> {};
class CSequenceBoolTrack : public SequenceTrackOf<CSequenceBaseTrack, 5, true> {};
class CSequenceStringTrack : public SequenceTrackOf<CSequenceBaseTrack, 6, true> {};
class CSequenceSequenceTrack : public SequenceTrackOf<CSequenceBaseTrack, 7, true> {};
// Types 8 to 11 pass false and get no store here, so code that reads a track's store must allow
// for null, as CollectFromTracks does.
class CSequenceClipMaskTrack : public SequenceTrackOf<CSequenceBaseTrack, 8, false> {};
class CSequenceClipMask_MaskTrack : public SequenceTrackOf<CSequenceBaseTrack, 9, false> {};
class CSequenceClipMask_SubjectTrack : public SequenceTrackOf<CSequenceBaseTrack, 10, false> {};
class CSequenceGroupTrack : public SequenceTrackOf<CSequenceBaseTrack, 11, false> {};
class CSequenceSpriteFramesTrack : public SequenceTrackOf<CSequenceBaseTrack, 13, true> {};
class CSequenceInstanceTrack : public SequenceTrackOf<CSequenceBaseTrack, 14, true> {};
class CSequenceTextTrack : public SequenceTrackOf<CSequenceBaseTrack, 17, true> {};
class CSequenceParticleTrack : public SequenceTrackOf<CSequenceBaseTrack, 18, true> {};

CSequenceAudioTrack::CSequenceAudioTrack() : CSequenceBaseTrack(2) { SetStore(bw::Sequence_KeyframeStoreCreate(2)); }

bool CSequenceAudioTrack::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  // When the base returns false the walk stops here and the bus is not marked again.
  if (!CSequenceBaseTrack::GCMarkTree(bits, bitCount)) return false;
  // The track holds the bus by raw pointer, so this mark is what tells the collector that the
  // track still uses it.
  bw::Mark(bus, this);
  return true;
}

CSequenceAudioEffectTrack::CSequenceAudioEffectTrack() : CSequenceParameterTrack(19) {
  SetStore(bw::Sequence_KeyframeStoreCreate(19));
}

bool CSequenceAudioEffectTrack::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceParameterTrack::GCMarkTree(bits, bitCount)) return false;
  // Same rule as the audio track's bus: the effect is reached through a raw pointer and needs its
  // own mark.
  bw::Mark(effect, this);
  return true;
}

CSequenceBaseTrack* bw::Sequence_TrackCreate(int32_t type) {
  CSequenceBaseTrack* t = nullptr;
  switch (type) {
    case 1: t = new CSequenceGraphicTrack(); break;
    case 2: t = new CSequenceAudioTrack(); break;
    case 3: t = new CSequenceRealTrack(); break;
    case 4: t = new CSequenceColorTrack(); break;
    case 5: t = new CSequenceBoolTrack(); break;
    case 6: t = new CSequenceStringTrack(); break;
    case 7: t = new CSequenceSequenceTrack(); break;
    case 8: t = new CSequenceClipMaskTrack(); break;
    case 9: t = new CSequenceClipMask_MaskTrack(); break;
    case 10: t = new CSequenceClipMask_SubjectTrack(); break;
    case 11: t = new CSequenceGroupTrack(); break;
    case 13: t = new CSequenceSpriteFramesTrack(); break;
    case 14: t = new CSequenceInstanceTrack(); break;
    case 17: t = new CSequenceTextTrack(); break;
    case 18: t = new CSequenceParticleTrack(); break;
    case 19: t = new CSequenceAudioEffectTrack(); break;
    // Returns before the binding below, which therefore runs on a real track.
    default: return nullptr;
  }
  bw::Sequence_TrackBindScriptClass(t);
  return t;
}

void bw::Sequence_TrackAddOwnedCurve(CSequenceBaseTrack* track, CAnimCurve* curve) {
  if (curve == nullptr) return;
  track->ownedCurves.push_back(curve);
  // Tells the collector about the new reference from track to curve; a curve added to ownedCurves
  // without it could be missed by a collection in progress.
  bw::GC_WriteBarrier(track, curve);
}

// Matching is exact and case-sensitive. Null and unknown names both give 0, for which
// Sequence_TrackCreate returns null.
int32_t bw::Sequence_TrackTypeOfModelName(const char* name) {
  if (name == nullptr) return 0;
  for (const auto& m : bw::kModelNames) {
    if (std::strcmp(m.name, name) == 0) return m.type;
  }
  return 0;
}


namespace bw {
CSequence* Sequence_Create() {
  auto& t = bw::g_sequenceModelTable;
  // The lowest empty slot wins, so a destroyed sequence's index is handed out again.
  auto free = std::find(t.begin(), t.end(), nullptr);
  if (free == t.end()) {
    const size_t old = t.size();
    t.resize(old * 2, nullptr);
    // The resize invalidates the iterator, so it is rebuilt from the old size. A full table of 4
    // grows to 8 and the new sequence gets index 4.
    free = t.begin() + static_cast<std::ptrdiff_t>(old);
  }
  auto* s = new CSequence();
  s->index = static_cast<int32_t>(free - t.begin());
  *free = s;
  // The table itself does not keep a sequence alive; this pin does, until Sequence_Destroy removes
  // it.
  bw::GlobalObjectContainer_Add(s);
  return s;
}

CSequence* Sequence_Get(int32_t index) {
  auto& t = bw::g_sequenceModelTable;
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. An
  // empty slot also gives null.
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[index] : nullptr;
}

// If two sequences share a name, the one with the lower index is returned.
CSequence* Sequence_FindByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (CSequence* s : bw::g_sequenceModelTable)
    if (s != nullptr && s->name == name) return s;
  return nullptr;
}

// Compares addresses against the table without reading from the object.
bool Sequence_IsRegistered(const VxObjectBase* object) {
  return object != nullptr &&
         std::find(bw::g_sequenceModelTable.begin(), bw::g_sequenceModelTable.end(), object) != bw::g_sequenceModelTable.end();
}

// The slot empties and the global container lets go: the collector frees the sequence once
// nothing else refers to it.
void Sequence_Destroy(CSequence* sequence) {
  auto& t = bw::g_sequenceModelTable;
  auto it = std::find(t.begin(), t.end(), sequence);
  // The null test matters because searching for null finds an empty slot. A sequence that is not
  // in the table is left untouched, so destroying one twice does nothing the second time.
  if (it == t.end() || sequence == nullptr) return;
  *it = nullptr;
  sequence->index = -1;
  bw::GlobalObjectContainer_Remove(sequence);
}

bool Sequence_Exists(int32_t index) { return Sequence_Get(index) != nullptr; }
const char* Sequence_GetName(int32_t index) {
  const CSequence* s = Sequence_Get(index);
  return s ? s->name.c_str() : "<undefined>";
}
int32_t Sequence_FindIndex(const char* name) {
  const CSequence* s = Sequence_FindByName(name);
  return s ? s->index : -1;
}
// Appends in ascending order and does not clear the list first.
void Sequence_ListIndexes(std::vector<int32_t>* out) {
  for (size_t i = 0; i < bw::g_sequenceModelTable.size(); ++i)
    if (bw::g_sequenceModelTable[i]) out->push_back(static_cast<int32_t>(i));
}

namespace {
// Siblings are walked by the loop, children and nested sequences by recursion. For each track its
// own instance keys come first, then its children, then any sequences it plays. The out list
// doubles as the record of objects already met.
void CollectFromTracks(const CSequenceBaseTrack* track, std::vector<int32_t>* out,
                       std::vector<const CSequence*>* visiting) {
  for (; track != nullptr; track = track->next) {
    if (track->type == 14 && track->store) {
      for (const KeyframeBase* frame : track->store->keyframes)
        if (const auto* k = static_cast<const KeyframeBase*>(frame))
        for (const auto& [channel, key] : k->channelMap) {
          const auto* instanceKey = Base_TrackKeyAs<const CInstanceTrackKey>(key, 14);
          // A missing key of this type and a key without an object both come out as -1 and are
          // skipped.
          const int32_t object = instanceKey != nullptr ? instanceKey->objectIndex : -1;
          if (object != -1 && std::find(out->begin(), out->end(), object) == out->end())
            out->push_back(object);
        }
    }
    CollectFromTracks(track->tracks, out, visiting);
    if (track->type == 7 && track->store) {
      for (const KeyframeBase* frame : track->store->keyframes)
        if (const auto* k = static_cast<const KeyframeBase*>(frame))
        for (const auto& [channel, key] : k->channelMap) {
          const auto* sequenceKey = Base_TrackKeyAs<const CSequenceTrackKey>(key, 7);
          const CSequence* nested = sequenceKey != nullptr ? Sequence_Get(sequenceKey->sequence) : nullptr;
          // A sequence that refers back to one being walked would never end.
          if (nested == nullptr ||
              std::find(visiting->begin(), visiting->end(), nested) != visiting->end())
            continue;
          // The list holds just the path being walked, not everything seen. With A playing B and B
          // playing A, the second A is skipped; a sequence played twice side by side is walked
          // twice, and the search in out keeps its objects from being repeated.
          visiting->push_back(nested);
          CollectFromTracks(nested->tracks, out, visiting);
          visiting->pop_back();
        }
    }
  }
}
}  // namespace

void Sequence_GetObjects(const CSequence* sequence, std::vector<int32_t>* out) {
  if (sequence == nullptr) return;
  // Starts with the sequence itself, so a track that plays its own sequence is skipped too.
  std::vector<const CSequence*> visiting{sequence};
  bw::CollectFromTracks(sequence->tracks, out, &visiting);
}

// Counts slots, not sequences: after three creations in a new table it is 4, from growing 1, 2, 4.
int32_t Sequence_TableCapacity() { return static_cast<int32_t>(g_sequenceModelTable.size()); }
void Sequence_TableReset() {
  // Goes back to a single empty slot, so the next sequence gets index 0.
  g_sequenceModelTable.assign(1, nullptr);
  Sequence_ScriptClassesForget();
}
}  // namespace bw

// The curves go last: emptying them empties the sequence tables first.
void bw::Sequences_Free() { bw::AnimCurve_DestroyAll(); }
