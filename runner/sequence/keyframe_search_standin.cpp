// Stand-in until runner/sequence's keyframe stores answer keyframe searches (see
// keyframe_search_standin.h).
#include "runner/sequence/keyframe_search_standin.h"

#include <algorithm>
#include <limits>

#include "runner/sequence/sequence_model_standin.h"

namespace bw::keyframe_search_standin_detail {

// Does no range check of its own, unlike KeyframeStore_At, so callers must first rule out an empty
// store and keep i below the count.
const KeyframeBase* At(const IKeyframeStore* s, int32_t i) { return static_cast<const KeyframeBase*>(s->keyframes[i]); }

// mid = n / 2 halving: the last index whose keyframe passes the test (0 when none does).
template <class Test>
int32_t Halve(int32_t n, Test passes) {
  // Index 0 is never handed to the test: with n = 3 and nothing passing, 1 fails, mid drops to 0
  // and the loop ends. A result of 0 can mean the first index or none, and callers have to tell
  // the two apart.
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (passes(mid)) low = mid;
    else high = mid;
    mid = (low + high) / 2;
  }
  return mid;
}

bool FindBetween(const IKeyframeStore* s, float a, float b, int32_t* outA, int32_t* outB, float direction,
                 bool inclusiveEnds, float end) {
  const int32_t n = s->GetKeyframeCount();
  if (n == 0) return false;
  const float lo = std::min(a, b), hi = std::max(a, b);
  // Going forwards, a keyframe ending exactly at lo counts and one starting exactly at hi does
  // not; going backwards it is the reverse. inclusiveEnds admits the other edge too, but only
  // where lo is 0 or hi is end.
  const bool endAtLo = direction > 0 || (inclusiveEnds && lo == 0);
  const bool startAtHi = direction <= 0 || (inclusiveEnds && hi == end);
  const KeyframeBase* firstKey = At(s, 0);
  // Past this check keyframe 0 satisfies the test used for last, so a 0 from that search is a real
  // match.
  if (firstKey->frame > hi || (firstKey->frame == hi && !startAtHi)) return false;
  const KeyframeBase* lastKey = At(s, n - 1);
  const float lastEnd = lastKey->frame + lastKey->length;
  if (!lastKey->stretch && (lastEnd < lo || (lastEnd == lo && !endAtLo))) return false;
  int32_t first = Halve(n, [&](int32_t i) { return At(s, i)->frame <= lo; });
  const float firstEnd = At(s, first)->frame + At(s, first)->length;
  // With one-frame keyframes at 0, 5 and 10, a forward window 7..8 lands on index 1, which ends at
  // 6, so first becomes 2 while last is 1 and nothing was crossed. first can reach n, but then
  // last < first returns before it is used.
  if (firstEnd < lo || (firstEnd == lo && !endAtLo)) ++first;
  const int32_t last = Halve(n, [&](int32_t i) { return startAtHi ? At(s, i)->frame <= hi : At(s, i)->frame < hi; });
  if (last < first) return false;
  *outA = a > b ? last : first;
  *outB = a > b ? first : last;
  return true;
}

}  // namespace bw::keyframe_search_standin_detail

namespace kssd = bw::keyframe_search_standin_detail;

KeyframeBase* KeyframeStore_At(const IKeyframeStore* store, int32_t index) {
  if (store == nullptr || index < 0 || index >= store->GetKeyframeCount()) return nullptr;
  return static_cast<KeyframeBase*>(store->keyframes[index]);
}

int32_t KeyframeStore_FindKeyframeAt(const IKeyframeStore* store, float position, float end) {
  if (store == nullptr) return -1;
  const int32_t n = store->GetKeyframeCount();
  if (n == 0) return -1;
  const auto spanEnd = [&](int32_t i) {
    const KeyframeBase* k = kssd::At(store, i);
    if (!k->stretch) return k->frame + k->length;
    return i + 1 < n ? kssd::At(store, i + 1)->frame : std::numeric_limits<float>::max();
  };
  const auto covers = [&](int32_t i) { return kssd::At(store, i)->frame <= position && position < spanEnd(i); };
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (covers(mid)) return mid;
    if (position < kssd::At(store, mid)->frame) high = mid;
    else low = mid;
    mid = (low + high) / 2;
  }
  if (covers(mid)) return mid;
  // Spans are half-open, so a plain keyframe at 50 of length 10 does not cover 60. It is still
  // returned for position 60 when end is 60, but not when end is 70.
  if (mid == n - 1 && position == end && spanEnd(mid) == end) return mid;
  return -1;
}

float KeyframeStore_GetKeyframeLength(const IKeyframeStore* store, int32_t index, float end) {
  const KeyframeBase* k = KeyframeStore_At(store, index);
  if (k == nullptr) return 0;
  if (!k->stretch) return k->length;
  const KeyframeBase* next = KeyframeStore_At(store, index + 1);
  return (next != nullptr ? next->frame : end) - k->frame - 1;
}

bool KeyframeStore_FindKeyframesInRange(const IKeyframeStore* s, int32_t mode, float stepScale, float length,
                                        float from, float to, float direction, int32_t first[2], int32_t last[2],
                                        bool inclusiveEnds, bool wrapped) {
  // Cleared before the null check, so the caller can read all four values even when the result is
  // false.
  first[0] = first[1] = last[0] = last[1] = -1;
  if (s == nullptr) return false;
  bool any = false;
  const auto search = [&](int32_t range, float a, float b, float dir, bool inclusive, float end) {
    any |= kssd::FindBetween(s, a, b, &first[range], &last[range], dir, inclusive, end);
  };
  if (mode == 0) {
    search(0, from, to, direction, inclusiveEnds, length);
  } else if (mode == 1) {
    if (direction > 0) {
      if (wrapped || from > to) {
        // With inclusive ends, a head already resting on the end skips the tail part and only the
        // part from 0 is searched.
        if (!(inclusiveEnds && from == length)) search(0, from, length, direction, inclusiveEnds, length);
        search(1, 0, to, direction, inclusiveEnds, length);
      } else {
        search(0, from, to, direction, inclusiveEnds, length);
      }
    } else if (wrapped || to > from) {
      if (!(inclusiveEnds && from == 0)) search(0, from, 0, direction, inclusiveEnds, length);
      search(1, length, to, direction, inclusiveEnds, length);
    } else {
      search(0, from, to, direction, inclusiveEnds, length);
    }
  } else if (mode == 2) {
    const float step = stepScale > 0 ? 1 / stepScale : 0;
    if (direction > 0) {
      // direction is the one after the bounce, so range 0 is searched with its opposite, towards
      // the end the head turned at, and range 1 leads back from there.
      if (!wrapped && from <= to && to - from >= 0.99f * step) {
        search(0, from, to, direction, false, -1);
      } else {
        if (!(inclusiveEnds && from <= 0)) search(0, from, 0, -direction, false, -1);
        search(1, 0, to, direction, inclusiveEnds, length);
      }
    } else if (!wrapped && to <= from && from - to >= 0.99f * step) {
      search(0, from, to, direction, false, -1);
    } else {
      if (!(inclusiveEnds && from >= length)) search(0, from, length, -direction, false, -1);
      search(1, length, to, direction, inclusiveEnds, length);
    }
  }
  return any;
}

CTrackKeyBase* Keyframe_FirstKey(const KeyframeBase* frame) {
  if (frame == nullptr) return nullptr;
  // First means first in the map's own walk order, which need not be the lowest channel number.
  for (const auto& [channel, key] : frame->channelMap)
    if (key != nullptr) return key;
  return nullptr;
}
