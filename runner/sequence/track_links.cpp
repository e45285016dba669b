/*
 * Wraps track and keyframe store calls so that null stores and bad indices give neutral results:
 * null, -1, 0 or false. Evaluation code can therefore chain these lookups and test only the last
 * one.
 */
#include "runner/sequence/track_links.h"

#include "runner/base/keyframe_store.h"
#include "runner/sequence/sequence_model.h"

CSequenceBaseTrack* bw::Sequence_TrackGetLinkedTrack(CSequenceBaseTrack* track) {
  if (track == nullptr) return nullptr;
  CSequenceBaseTrack* end = track->GetLinkedTrack();
  return end != nullptr ? end : track;
}

KeyframeBase* bw::Sequence_KeyframeStoreAt(const IKeyframeStore* store, int32_t index) {
  // Accepts the -1 of a failed search and the index after the last keyframe, which callers use to
  // ask for a next keyframe.
  if (store == nullptr || index < 0 || index >= store->GetKeyframeCount()) return nullptr;
  return store->At(index);
}

int32_t bw::Sequence_KeyframeStoreFindKeyframeAt(const IKeyframeStore* store, float position, float end) {
  return store != nullptr ? store->FindKeyframeAt(position, end) : -1;
}

float bw::Sequence_KeyframeStoreGetKeyframeLength(const IKeyframeStore* store, int32_t index, float end) {
  return store != nullptr ? store->GetKeyframeLength(index, end) : 0;
}

bool bw::Sequence_KeyframeStoreFindKeyframesInRange(const IKeyframeStore* store, int32_t mode, float stepScale, float length,
                                        float from, float to, float direction, int32_t first[2], int32_t last[2],
                                        bool inclusiveEnds, bool wrapped) {
  // Set before the null test, so both ranges read as empty even when the search never runs.
  first[0] = first[1] = last[0] = last[1] = -1;
  return store != nullptr && store->FindKeyframesInRange(
                                 mode, stepScale, length, from, to, direction, first, last, inclusiveEnds, wrapped);
}

CTrackKeyBase* bw::Sequence_KeyframeFirstKey(const KeyframeBase* frame) { return frame != nullptr ? frame->channelMap.First() : nullptr; }
