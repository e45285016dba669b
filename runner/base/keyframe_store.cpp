// The keyframe and keyframe store records (runner/base/keyframe_store.h): their marking, their
// change stamps and the searches playback uses.
#include "runner/base/keyframe_store.h"

#include <algorithm>
#include <cfloat>

#include "runner/base/sequence_keys.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/object_convert.h"

namespace bw {
namespace {
// The binary search shape of every search here: the last index in 0 .. n-1 whose keyframe passes
// the test (0 when none does), for a test that holds on a prefix of the list.
template <class Test>
int32_t LastPassing(int32_t n, Test test) {
  // Index 0 is never tested, so a result of 0 can also mean that nothing passed, and callers must
  // settle that themselves. With n = 5 and 0 .. 2 passing, mid goes 2 (passes), 3 (fails), then 2
  // again, which equals low and ends the loop.
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (test(mid)) low = mid;
    else high = mid;
    mid = (low + high) / 2;
  }
  return mid;
}
}  // namespace
}  // namespace bw

// Its script class is bound by the keyframe of its key class, which is the only one made.
KeyframeBase::KeyframeBase(int32_t type) : keyType(type) { objectKind = 15; }

bool KeyframeBase::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  for (const auto& [channel, key] : channelMap) {
    if (key != nullptr) bw::GC_MarkObject(key, false, this);
  }
  return true;
}

void KeyframeBase::RefreshStamp() {
  // Taken before the walk so that all keys are compared with the same stamp, even if the
  // keyframe's own stamp moves meanwhile.
  const int32_t reference = changeStamp;
  for (const auto& [channel, key] : channelMap) TakeChangeOf(key, reference);
}

IKeyframeStore::IKeyframeStore() {
  objectKind = 14;
  bw::Struct_InitPlain(this);
  className = "SequenceKeyframeStore";
}

bool IKeyframeStore::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  for (KeyframeBase* k : keyframes) {
    if (k != nullptr) bw::GC_MarkObject(k, false, this);
  }
  return true;
}

void IKeyframeStore::RefreshStamp() {
  const int32_t reference = changeStamp;
  for (KeyframeBase* k : keyframes) TakeChangeOf(k, reference);
}

bool IKeyframeStore::FindKeyframesBetween(float a, float b, int32_t* outA, int32_t* outB,
                                          float direction, bool inclusiveEnds, float end) const {
  const auto n = static_cast<int32_t>(keyframes.size());
  if (n == 0) return false;
  const float lo = std::min(a, b), hi = std::max(a, b);
  // These two flags decide ties at the window's edges. Going forward, a keyframe starting exactly
  // at hi is left to the next step: 3 to 5 skips one at frame 5, and 5 to 7 takes it.
  // inclusiveEnds lifts this at the sequence's two ends.
  const bool endAtLo = direction > 0 || (inclusiveEnds && lo == 0);
  const bool startAtHi = direction <= 0 || (inclusiveEnds && hi == end);
  const KeyframeBase* first = At(0);
  // Past this test the first keyframe is known to start inside the upper bound, so a 0 from the
  // lastIndex search below is a real match.
  if (first->frame > hi || (first->frame == hi && !startAtHi)) return false;
  const KeyframeBase* last = At(n - 1);
  const float lastEnd = last->frame + last->length;
  if (!last->stretch && (lastEnd < lo || (lastEnd == lo && !endAtLo))) return false;
  int32_t firstIndex = bw::LastPassing(n, [&](int32_t i) { return At(i)->frame <= lo; });
  const KeyframeBase* k = At(firstIndex);
  const float kEnd = k->frame + k->length;
  if (kEnd < lo || (kEnd == lo && !endAtLo)) ++firstIndex;
  const int32_t lastIndex = bw::LastPassing(n, [&](int32_t i) {
    return startAtHi ? At(i)->frame <= hi : At(i)->frame < hi;
  });
  // The window can fall in a gap. With unstretched keyframes at 0, 10 and 20, each 5 long, a
  // forward window of 16 to 18 gives firstIndex 2 and lastIndex 1.
  if (lastIndex < firstIndex) return false;
  if (a > b) {
    *outA = lastIndex;
    *outB = firstIndex;
  } else {
    *outA = firstIndex;
    *outB = lastIndex;
  }
  return true;
}

bool IKeyframeStore::FindKeyframesInRange(int32_t mode, float stepScale, float length, float from,
                                          float to, float direction, int32_t first[2],
                                          int32_t last[2], bool inclusiveEnds, bool wrapped) const {
  // FindKeyframesBetween leaves its outputs alone when it fails, so the -1 marks must be set
  // first.
  first[0] = first[1] = last[0] = last[1] = -1;
  bool found = false;
  auto window = [&](float a, float b, int32_t range, float dir, bool inclusive, float end) {
    if (FindKeyframesBetween(a, b, &first[range], &last[range], dir, inclusive, end)) found = true;
  };
  switch (mode) {
    case 0:
      window(from, to, 0, direction, inclusiveEnds, length);
      break;
    case 1:
      if (direction > 0) {
        // A wrapped step splits at the end: with length 100, from 95 to 3 searches 95 .. 100 into
        // range 0 and 0 .. 3 into range 1. The first part is dropped when the head already stood
        // on the end and ends are inclusive.
        if (wrapped || from > to) {
          if (!(inclusiveEnds && from == length)) window(from, length, 0, direction, inclusiveEnds, length);
          window(0, to, 1, direction, inclusiveEnds, length);
        } else {
          window(from, to, 0, direction, inclusiveEnds, length);
        }
      } else {
        if (wrapped || to > from) {
          if (!(inclusiveEnds && from == 0)) window(from, 0, 0, direction, inclusiveEnds, length);
          window(length, to, 1, direction, inclusiveEnds, length);
        } else {
          window(from, to, 0, direction, inclusiveEnds, length);
        }
      }
      break;
    case 2: {
      // A step that moved the head by less than 0.99 step lengths is a bounce.
      const float step = stepScale > 0 ? 1.0f / stepScale : 0.0f;
      if (direction > 0) {
        if (!wrapped && from <= to && to - from >= 0.99f * step) {
          window(from, to, 0, direction, false, -1);
        } else {
          // Here direction is the one after the bounce, so the first leg runs against it: from 3
          // to 2 going forward searches 3 down to 0, then 0 up to 2.
          if (!(inclusiveEnds && from <= 0)) window(from, 0, 0, -direction, false, -1);
          window(0, to, 1, direction, inclusiveEnds, length);
        }
      } else {
        if (!wrapped && to <= from && from - to >= 0.99f * step) {
          window(from, to, 0, direction, false, -1);
        } else {
          if (!(inclusiveEnds && from >= length)) window(from, length, 0, -direction, false, -1);
          window(length, to, 1, direction, inclusiveEnds, length);
        }
      }
      break;
    }
    default:
      return false;
  }
  return found;
}

int32_t IKeyframeStore::FindKeyframeAt(float position, float end) const {
  const auto n = static_cast<int32_t>(keyframes.size());
  if (n == 0) return -1;
  // A stretched keyframe spans to the next one's frame; the last one without bound.
  auto span = [&](int32_t i) {
    const KeyframeBase* k = At(i);
    if (!k->stretch) return k->length;
    return i + 1 < n ? At(i + 1)->frame - k->frame : FLT_MAX;
  };
  auto covers = [&](int32_t i) {
    const KeyframeBase* k = At(i);
    // The end is exclusive, so a keyframe at 10 with length 5 covers 14.9 but not 15, and
    // back-to-back keyframes never both match.
    return position >= k->frame && position < k->frame + span(i);
  };
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (covers(mid)) return mid;
    if (position < At(mid)->frame) high = mid;
    else low = mid;
    mid = (low + high) / 2;
  }
  // The loop can stop on an index it has not tested, index 0 among them, so this check is needed.
  if (covers(mid)) return mid;
  // The exclusive end would otherwise leave the final position uncovered: a last keyframe at 90
  // with length 10 owns position 100 when end is 100.
  if (mid == n - 1 && position == end && At(mid)->frame + span(mid) == end) return mid;
  return -1;
}

float IKeyframeStore::GetKeyframeLength(int32_t index, float end) const {
  const auto n = static_cast<int32_t>(keyframes.size());
  if (index < 0 || index >= n) return 0;
  const KeyframeBase* k = At(index);
  if (!k->stretch) return k->length;
  // A stretched keyframe at 10 followed by one at 25 yields 14; the last one measures against end
  // instead.
  const float next = index + 1 < n ? At(index + 1)->frame : end;
  return next - k->frame - 1;
}
