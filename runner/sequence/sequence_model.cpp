// The sequence object model: tracks, keyframes, keys, sequences and the sequence table.
#include "runner/sequence/sequence_model.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "runner/sequence/anim_curves.h"
#include "runner/value/gc.h"
#include "runner/value/object_container.h"

namespace bw::sequence_model_detail {
// Gives a new sequence object its kind and script class name.
void Classify(VxObjectBase* object, int32_t kind, const char* scriptClass) {
  object->objectKind = kind;
  object->InitNativeClass(nullptr, scriptClass, nullptr, nullptr, 0);
}
}  // namespace bw::sequence_model_detail

CTrackKeyBase::CTrackKeyBase(int32_t type, const char* scriptClass) : keyType(type) {
  bw::sequence_model_detail::Classify(this, 16, scriptClass);
}

KeyframeBase::KeyframeBase(int32_t type) : keyType(type) {
  bw::sequence_model_detail::Classify(this, 15, "SequenceKeyframe");
}

namespace bw::sequence_model_detail {
std::vector<CSequence*> g_table(1, nullptr);  // starts with one slot, doubles when full
std::vector<VxObjectBase*> g_evalStack;
int32_t g_nextTrackId = 0;

void Mark(VxObjectBase* object, VxObjectBase* container) {
  if (object != nullptr) GC_MarkObject(object, false, container);
}
}  // namespace bw::sequence_model_detail

namespace ssd = bw::sequence_model_detail;

CMomentEventKey::CMomentEventKey() : CTrackKeyBase(16, "SequenceKeyframeData") {
  SetReal("event", -1.0, 0);
}

bool CSequenceTrackKey::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CTrackKeyBase::GCMarkTree(bits, bitCount)) return false;
  ssd::Mark(SequenceTable_Get(sequence), this);
  return true;
}

bool KeyframeBase::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  for (auto& [channel, key] : channelMap) ssd::Mark(key, this);
  return true;
}

namespace bw::sequence_model_detail {
// The key type number of each key class, without making a collected key to ask it.
template <class T> constexpr int32_t kKeyType = 0;
template <> constexpr int32_t kKeyType<CGraphicTrackKey> = 1;
template <> constexpr int32_t kKeyType<CAudioTrackKey> = 2;
template <> constexpr int32_t kKeyType<CRealTrackKey> = 3;
template <> constexpr int32_t kKeyType<CColorTrackKey> = 4;
template <> constexpr int32_t kKeyType<CBoolTrackKey> = 5;
template <> constexpr int32_t kKeyType<CStringTrackKey> = 6;
template <> constexpr int32_t kKeyType<CSequenceTrackKey> = 7;
template <> constexpr int32_t kKeyType<CSpriteFramesTrackKey> = 13;
template <> constexpr int32_t kKeyType<CInstanceTrackKey> = 14;
template <> constexpr int32_t kKeyType<CMessageEventKey> = 15;
template <> constexpr int32_t kKeyType<CMomentEventKey> = 16;
template <> constexpr int32_t kKeyType<CTextTrackKey> = 17;
template <> constexpr int32_t kKeyType<CParticleTrackKey> = 18;
template <> constexpr int32_t kKeyType<CAudioEffectTrackKey> = 19;
}  // namespace bw::sequence_model_detail

template <class T>
Keyframe<T>::Keyframe() : KeyframeBase(ssd::kKeyType<T>) {}


// The audio and audio-effect tracks make their own stores (the other ten come with the
// keyframe-store constructors).
template <>
CKeyFrameStore<CAudioTrackKey>::CKeyFrameStore() {
  InstallKeyframesAccessor();
}
template <>
CKeyFrameStore<CAudioEffectTrackKey>::CKeyFrameStore() {
  InstallKeyframesAccessor();
}
// A sequence's own stores of broadcast messages and moments.
template <>
CKeyFrameStore<CMessageEventKey>::CKeyFrameStore() {
  InstallKeyframesAccessor();
}
template <>
CKeyFrameStore<CMomentEventKey>::CKeyFrameStore() {
  InstallKeyframesAccessor();
}

CSequenceBaseTrack::CSequenceBaseTrack(int32_t typeArg) : type(typeArg) {
  id = ssd::g_nextTrackId++;
  ssd::Classify(this, 10, "SequenceTrack");
}

bool CSequenceBaseTrack::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  ssd::Mark(parent, this);
  ssd::Mark(tracks, this);
  ssd::Mark(next, this);
  ssd::Mark(store, this);
  return true;
}

namespace bw::sequence_model_detail {
const char* TrackClassName(int32_t type) {
  switch (type) {
    case 1: return "SequenceGraphicTrack";
    case 2: return "SequenceAudioTrack";
    case 3: return "SequenceRealTrack";
    case 4: return "SequenceColourTrack";
    case 5: return "SequenceBoolTrack";
    case 6: return "SequenceStringTrack";
    case 7: return "SequenceSequenceTrack";
    case 8: return "SequenceClipMaskTrack";
    case 9: return "SequenceClipMask_MaskTrack";
    case 10: return "SequenceClipMask_SubjectTrack";
    case 11: return "SequenceGroupTrack";
    case 13: return "SequenceSpriteFramesTrack";
    case 14: return "SequenceInstanceTrack";
    case 17: return "SequenceTextTrack";
    case 18: return "SequenceParticleTrack";
    case 19: return "SequenceAudioEffectTrack";
    default: return "SequenceTrack";
  }
}
}  // namespace bw::sequence_model_detail

void CSequenceBaseTrack::InitScriptAccessors() { className = ssd::TrackClassName(type); }

void CSequenceBaseTrack::SetStore(IKeyframeStore* s) {
  store = s;
  GC_WriteBarrier(this, s);
}

// The track classes: a track of one type number, with the store of its key class when it has one.
template <class Base, int32_t Type, class Key>
class SequenceTrackOf : public Base {
 public:
  SequenceTrackOf() : Base(Type) {
    if constexpr (!std::is_void_v<Key>) this->SetStore(new CKeyFrameStore<Key>());
  }
};
class CSequenceGraphicTrack : public SequenceTrackOf<CSequenceBaseTrack, 1, CGraphicTrackKey> {};
class CSequenceAudioTrack : public SequenceTrackOf<CSequenceBaseTrack, 2, CAudioTrackKey> {};
class CSequenceRealTrack : public SequenceTrackOf<CSequenceParameterTrack, 3, CRealTrackKey> {};
class CSequenceColorTrack : public SequenceTrackOf<CSequenceParameterTrack, 4, CColorTrackKey> {};
class CSequenceBoolTrack : public SequenceTrackOf<CSequenceBaseTrack, 5, CBoolTrackKey> {};
class CSequenceStringTrack : public SequenceTrackOf<CSequenceBaseTrack, 6, CStringTrackKey> {};
class CSequenceSequenceTrack : public SequenceTrackOf<CSequenceBaseTrack, 7, CSequenceTrackKey> {};
class CSequenceClipMaskTrack : public SequenceTrackOf<CSequenceBaseTrack, 8, void> {};
class CSequenceClipMask_MaskTrack : public SequenceTrackOf<CSequenceBaseTrack, 9, void> {};
class CSequenceClipMask_SubjectTrack : public SequenceTrackOf<CSequenceBaseTrack, 10, void> {};
class CSequenceGroupTrack : public SequenceTrackOf<CSequenceBaseTrack, 11, void> {};
class CSequenceSpriteFramesTrack
    : public SequenceTrackOf<CSequenceBaseTrack, 13, CSpriteFramesTrackKey> {};
class CSequenceInstanceTrack : public SequenceTrackOf<CSequenceBaseTrack, 14, CInstanceTrackKey> {};
class CSequenceTextTrack : public SequenceTrackOf<CSequenceBaseTrack, 17, CTextTrackKey> {};
class CSequenceParticleTrack : public SequenceTrackOf<CSequenceBaseTrack, 18, CParticleTrackKey> {};
class CSequenceAudioEffectTrack
    : public SequenceTrackOf<CSequenceParameterTrack, 19, CAudioEffectTrackKey> {};

CSequenceBaseTrack* SequenceTrack_Create(int32_t type) {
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
    default: return nullptr;
  }
  t->InitScriptAccessors();
  return t;
}

namespace bw::sequence_model_detail {
template <class T>
T* KeyOrFrame(bool keyframe, KeyframeBase** frame) {
  if (keyframe) {
    *frame = new Keyframe<T>();
    return nullptr;
  }
  return new T();
}
// One dispatch for both constructors: a keyframe of the key class, or a key.
CTrackKeyBase* MakeKeyed(int32_t type, bool keyframe, KeyframeBase** frame) {
  switch (type) {
    case 1: return KeyOrFrame<CGraphicTrackKey>(keyframe, frame);
    case 2: return KeyOrFrame<CAudioTrackKey>(keyframe, frame);
    case 3: return KeyOrFrame<CRealTrackKey>(keyframe, frame);
    case 4: return KeyOrFrame<CColorTrackKey>(keyframe, frame);
    case 5: return KeyOrFrame<CBoolTrackKey>(keyframe, frame);
    case 6: return KeyOrFrame<CStringTrackKey>(keyframe, frame);
    case 7: return KeyOrFrame<CSequenceTrackKey>(keyframe, frame);
    case 13: return KeyOrFrame<CSpriteFramesTrackKey>(keyframe, frame);
    case 14: return KeyOrFrame<CInstanceTrackKey>(keyframe, frame);
    case 15: return KeyOrFrame<CMessageEventKey>(keyframe, frame);
    case 16: return KeyOrFrame<CMomentEventKey>(keyframe, frame);
    case 17: return KeyOrFrame<CTextTrackKey>(keyframe, frame);
    case 18: return KeyOrFrame<CParticleTrackKey>(keyframe, frame);
    default: return nullptr;
  }
}
}  // namespace bw::sequence_model_detail

KeyframeBase* SequenceKeyframe_Create(int32_t type) {
  KeyframeBase* frame = nullptr;
  ssd::MakeKeyed(type, true, &frame);
  return frame;
}

CTrackKeyBase* SequenceTrackKey_Create(int32_t type) {
  KeyframeBase* unused = nullptr;
  return ssd::MakeKeyed(type, false, &unused);
}

CSequence::CSequence() {
  ssd::Classify(this, 8, "Sequence");
  messageEventKeyframes = new CKeyFrameStore<CMessageEventKey>();
  GC_WriteBarrier(this, messageEventKeyframes);
  momentKeyframes = new CKeyFrameStore<CMomentEventKey>();
  GC_WriteBarrier(this, momentKeyframes);
}

bool CSequence::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  ssd::Mark(messageEventKeyframes, this);
  ssd::Mark(momentKeyframes, this);
  for (CSequenceBaseTrack* t = tracks; t != nullptr; t = t->next) ssd::Mark(t, this);
  return true;
}

void CSequence::AddTrack(CSequenceBaseTrack* track) {
  if (track == nullptr) return;
  CSequenceBaseTrack** link = &tracks;
  while (*link != nullptr) link = &(*link)->next;
  *link = track;
  GC_WriteBarrier(this, track);
}

CSequenceInstance::CSequenceInstance() { ssd::Classify(this, 9, "SequenceInstance"); }

CSequence* SequenceTable_Create() {
  auto& t = ssd::g_table;
  auto free = std::find(t.begin(), t.end(), nullptr);
  if (free == t.end()) {
    const size_t old = t.size();
    t.resize(old * 2, nullptr);
    free = t.begin() + static_cast<std::ptrdiff_t>(old);
  }
  auto* s = new CSequence();
  s->index = static_cast<int32_t>(free - t.begin());
  *free = s;
  GlobalObjectContainer_Add(s);
  return s;
}

CSequence* SequenceTable_Get(int32_t index) {
  auto& t = ssd::g_table;
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[index] : nullptr;
}

CSequence* SequenceTable_FindByName(const char* name) {
  if (name == nullptr) return nullptr;
  for (CSequence* s : ssd::g_table)
    if (s != nullptr && s->name == name) return s;
  return nullptr;
}

bool SequenceTable_Contains(const VxObjectBase* object) {
  return object != nullptr &&
         std::find(ssd::g_table.begin(), ssd::g_table.end(), object) != ssd::g_table.end();
}

// The slot empties and the global container lets go: the collector frees the sequence once
// nothing else refers to it.
void SequenceTable_Destroy(CSequence* sequence) {
  auto& t = ssd::g_table;
  auto it = std::find(t.begin(), t.end(), sequence);
  if (it == t.end() || sequence == nullptr) return;
  *it = nullptr;
  sequence->index = -1;
  GlobalObjectContainer_Remove(sequence);
}

bool Sequence_Exists(int32_t index) { return SequenceTable_Get(index) != nullptr; }
const char* Sequence_GetName(int32_t index) {
  const CSequence* s = SequenceTable_Get(index);
  return s ? s->name.c_str() : "<undefined>";
}
int32_t Sequence_FindByName(const char* name) {
  const CSequence* s = SequenceTable_FindByName(name);
  return s ? s->index : -1;
}
void Sequence_ListIds(std::vector<int32_t>* out) {
  for (size_t i = 0; i < ssd::g_table.size(); ++i)
    if (ssd::g_table[i]) out->push_back(static_cast<int32_t>(i));
}

namespace bw::sequence_model_detail {
void CollectFromTracks(const CSequenceBaseTrack* track, std::vector<int32_t>* out,
                       std::vector<const CSequence*>* visiting) {
  for (; track != nullptr; track = track->next) {
    if (track->type == 14 && track->store) {
      for (const VxObjectBase* frame : track->store->keyframes)
        if (const auto* k = static_cast<const KeyframeBase*>(frame))
        for (auto& [channel, key] : k->channelMap) {
          const int32_t object = static_cast<const CInstanceTrackKey*>(key)->objectIndex;
          if (object != -1 && std::find(out->begin(), out->end(), object) == out->end())
            out->push_back(object);
        }
    }
    CollectFromTracks(track->tracks, out, visiting);
    if (track->type == 7 && track->store) {
      for (const VxObjectBase* frame : track->store->keyframes)
        if (const auto* k = static_cast<const KeyframeBase*>(frame))
        for (auto& [channel, key] : k->channelMap) {
          const CSequence* nested =
              SequenceTable_Get(static_cast<const CSequenceTrackKey*>(key)->sequence);
          // A sequence that refers back to one being walked would never end.
          if (nested == nullptr ||
              std::find(visiting->begin(), visiting->end(), nested) != visiting->end())
            continue;
          visiting->push_back(nested);
          CollectFromTracks(nested->tracks, out, visiting);
          visiting->pop_back();
        }
    }
  }
}
}  // namespace bw::sequence_model_detail

void Sequence_CollectObjects(const CSequence* sequence, std::vector<int32_t>* out) {
  if (sequence == nullptr) return;
  std::vector<const CSequence*> visiting{sequence};
  ssd::CollectFromTracks(sequence->tracks, out, &visiting);
}

void SequenceInstance_OverrideObject(CSequenceInstance* instance, CSequenceBaseTrack* tracks,
                                     int32_t object, int32_t replacement, int32_t) {
  for (CSequenceBaseTrack* t = tracks; t != nullptr; t = t->next) {
    if (t->type == 14 && t->store) {
      bool shows = object == -3;
      for (const VxObjectBase* frame : t->store->keyframes)
        if (const auto* k = static_cast<const KeyframeBase*>(frame))
        for (auto& [channel, key] : k->channelMap)
          shows = shows || static_cast<const CInstanceTrackKey*>(key)->objectIndex == object;
      if (shows) {
        auto it = std::find_if(instance->overrides.begin(), instance->overrides.end(),
                               [t](const auto& o) { return o.first == t; });
        if (it != instance->overrides.end()) it->second = replacement;
        else instance->overrides.emplace_back(t, replacement);
      }
    }
    SequenceInstance_OverrideObject(instance, t->tracks, object, replacement, -1);
  }
}

void SequenceEvalStack_Push(VxObjectBase* object) { ssd::g_evalStack.push_back(object); }
void SequenceEvalStack_PopOne() {
  if (!ssd::g_evalStack.empty()) ssd::g_evalStack.pop_back();
}

int32_t SequenceInstance_FindInstanceAtStack(const CSequenceInstance* instance) {
  for (const auto& [path, id] : instance->instanceMap)
    if (path == ssd::g_evalStack) return id;
  return -1;
}

namespace bw {
int32_t SequenceTable_Capacity() { return static_cast<int32_t>(ssd::g_table.size()); }
int32_t SequenceEvalStack_Depth() { return static_cast<int32_t>(ssd::g_evalStack.size()); }
void SequenceTable_Reset() {
  ssd::g_table.assign(1, nullptr);
  ssd::g_evalStack.clear();
}
}  // namespace bw

// The animation curves are the sequences' tables that exist so far.
void Sequences_Free() { AnimCurve_DestroyAll(); }
