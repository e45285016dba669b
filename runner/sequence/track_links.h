#pragma once
// What evaluation reads of a track and its keyframes, safe on null objects and indices outside
// the store: whether the track is enabled and visible, the end of its link chain (whose keyframes
// it plays, so one set of keys can drive several tracks), the keyframe covering a position, the
// keyframes one step of the head crossed, and a keyframe's first key.

#include <cstdint>

class CSequenceBaseTrack;
class CTrackKeyBase;
class IKeyframeStore;
class KeyframeBase;

namespace bw {
// The end of the track's link chain; the track itself without a link.
CSequenceBaseTrack* Sequence_TrackGetLinkedTrack(CSequenceBaseTrack* track);

KeyframeBase* Sequence_KeyframeStoreAt(const IKeyframeStore* store, int32_t index);
// The index of the keyframe covering the position, -1 for none; end is the sequence's length.
int32_t Sequence_KeyframeStoreFindKeyframeAt(const IKeyframeStore* store, float position, float end);
float Sequence_KeyframeStoreGetKeyframeLength(const IKeyframeStore* store, int32_t index, float end);
bool Sequence_KeyframeStoreFindKeyframesInRange(const IKeyframeStore* store, int32_t mode, float stepScale, float length,
                                        float from, float to, float direction, int32_t first[2], int32_t last[2],
                                        bool inclusiveEnds, bool wrapped);
// The key of the keyframe's first live channel, null for none.
CTrackKeyBase* Sequence_KeyframeFirstKey(const KeyframeBase* frame);
}  // namespace bw
