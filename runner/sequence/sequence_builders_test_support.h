#pragma once
// Building sequences, tracks and keyframes in tests, as the data-file reader leaves them.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_evaluation.h"

namespace bw::sequence_test {

// A track of the type; a parameter track takes its kind from the name.
inline CSequenceBaseTrack* NewTrack(int32_t type, const char* name = "") {
  CSequenceBaseTrack* t = SequenceTrack_Create(type);
  t->name = name;
  if (type == 3 || type == 4 || type == 19) {
    auto* p = static_cast<CSequenceParameterTrack*>(t);
    p->subType = SequenceTrack_ParameterKindOfName(name);
    p->interpolation = 1;
  }
  return t;
}

// Appends a sub-track (keeping list order).
inline CSequenceBaseTrack* AddChild(CSequenceBaseTrack* parent, CSequenceBaseTrack* child) {
  CSequenceBaseTrack** link = &parent->tracks;
  while (*link != nullptr) link = &(*link)->next;
  *link = child;
  child->parent = parent;
  return child;
}

// A keyframe at frame for length frames holding the keys by channel, appended in frame order.
inline KeyframeBase* AddKeyframe(CSequenceBaseTrack* track, float frame, float length,
                                 std::initializer_list<CTrackKeyBase*> keys, bool stretch = false) {
  // Scripts cannot make audio-effect keyframes; a real one holds the keys the same way.
  const int32_t type = keys.size() > 0 ? (*keys.begin())->keyType : 3;
  KeyframeBase* k = SequenceKeyframe_Create(type == 19 ? 3 : type);
  k->frame = frame;
  k->length = length;
  k->stretch = stretch;
  int32_t channel = 0;
  for (CTrackKeyBase* key : keys) k->channelMap.Insert(channel++, key);
  track->store->keyframes.push_back(k);
  track->store->MarkChanged();
  return k;
}

template <class Key>
Key* NewKey(int32_t type) {
  if (type == 19) return static_cast<Key*>(static_cast<CTrackKeyBase*>(new CAudioEffectTrackKey()));
  return static_cast<Key*>(SequenceTrackKey_Create(type));
}
inline CRealTrackKey* RealKey(float value) {
  auto* k = NewKey<CRealTrackKey>(3);
  k->value = value;
  return k;
}
inline CColorTrackKey* ColourKey(uint32_t colour) {
  auto* k = NewKey<CColorTrackKey>(4);
  k->colour = colour;
  return k;
}

}  // namespace bw::sequence_test
