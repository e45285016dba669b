#pragma once
// Stand-in until runner/sequence's keyframe stores answer keyframe searches themselves: the
// keyframe covering a position, a keyframe's effective length, the keyframes one step of the
// head crossed, and a keyframe's first key.

#include <cstdint>

class CTrackKeyBase;
class IKeyframeStore;
class KeyframeBase;

// The index of the keyframe covering the position, -1 for none; end is the sequence's length.
int32_t KeyframeStore_FindKeyframeAt(const IKeyframeStore* store, float position, float end);
float KeyframeStore_GetKeyframeLength(const IKeyframeStore* store, int32_t index, float end);
// Up to two index ranges of the keyframes crossed between from and to (-1 for an unused range).
bool KeyframeStore_FindKeyframesInRange(const IKeyframeStore* store, int32_t mode, float stepScale, float length,
                                        float from, float to, float direction, int32_t first[2], int32_t last[2],
                                        bool inclusiveEnds, bool wrapped);
// The key of the keyframe's first live channel, null for none.
CTrackKeyBase* Keyframe_FirstKey(const KeyframeBase* frame);
KeyframeBase* KeyframeStore_At(const IKeyframeStore* store, int32_t index);
