/*
 * Creates, fills and searches the keyframe lists of sequence tracks. A key type number selects a
 * store class, and that store makes keyframes of its own type when one is added, inserting them in
 * ascending frame order. The binary searches for a position or for the keyframes crossed in a step
 * depend on that order. Change stamps travel the other way, pulled up from keys or curves to the
 * keyframe and from keyframes to the store. Scripts reach the list through an accessor object that
 * each concrete store installs on itself during construction.
 */
#include "runner/sequence/keyframe_store.h"

#include "runner/base/keyframe_store.h"

#include <algorithm>
#include <cfloat>

#include "runner/sequence/anim_curves.h"
#include "runner/base/sequence_keys.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/array_access.h"
#include "runner/value/entry_points.h"
#include "runner/value/gc.h"
#include "runner/value/object_convert.h"
#include "runner/value/variable_names.h"

namespace bw::keyframe_store_detail {
// The key type number of each key class, without making a collected key to ask it.
template <class T> constexpr int32_t kKeyType = 0;
// These numbers must agree with the cases in MakeByType: a store is picked by the case but reports
// the number given here. A key class without a line here would get 0.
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

// The binary search shape of every search here: the last index in 0 .. n-1 whose keyframe passes
// the test (0 when none does), for a test that holds on a prefix of the list.
template <class Test>
int32_t LastPassing(int32_t n, Test test) {
  // For n = 3 and a test that holds for 0 and 1, mid goes 1 (passes), 2 (fails), then (1 + 2) / 2
  // = 1, which equals low and ends the loop. Index 0 is never tested.
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (test(mid)) low = mid;
    else high = mid;
    mid = (low + high) / 2;
  }
  return mid;
}
}  // namespace bw::keyframe_store_detail

namespace ksd = bw::keyframe_store_detail;

KeyframeBase::KeyframeBase(int32_t type) : keyType(type) {
  objectKind = 15;
  bw::Keyframe_InitScriptAccessors(this);
}

// The channel map holds plain pointers, so the collector learns of the keys only through this
// walk. When the base returns false, the keys are not visited.
bool KeyframeBase::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  for (const auto& [channel, key] : channelMap) {
    if (key != nullptr) GC_MarkObject(key, false, this);
  }
  return true;
}

// Marking a key does not touch the keyframe that holds it; the newer stamp is fetched here
// instead. With a stamp of 5 and keys at 7 and 9, the keyframe ends at 9. The stamp never goes
// down.
void KeyframeBase::RefreshStamp() {
  const int32_t reference = changeStamp;
  // Real and audio-effect keyframes follow the table curves their keys name; the others their keys.
  const bool followsCurves = keyType == 3 || keyType == 19;
  for (const auto& [channel, key] : channelMap) {
    if (key == nullptr) continue;
    CSequenceBaseClass* source = key;
    if (followsCurves) {
      source = AnimCurve_Get(static_cast<const CCurveDrivenKey*>(key)->curveIndex);
      // Without a curve the key adds nothing, not even its own stamp.
      if (source == nullptr) continue;
    }
    if (source->IsChangedSince(reference)) changeStamp = std::max(changeStamp, source->changeStamp);
  }
}

template <class T>
Keyframe<T>::Keyframe() : KeyframeBase(ksd::kKeyType<T>) {}

// The "keyframes" member is not added here; the CKeyFrameStore constructor does that once this one
// has run.
IKeyframeStore::IKeyframeStore() {
  objectKind = 14;
  bw::Struct_InitPlain(this);
  className = "SequenceKeyframeStore";
}

void IKeyframeStore::InstallKeyframesAccessor() {
  VxObjectBase* accessor =
      Accessor_Create(this, KeyframeStore_KeyframesGetter, KeyframeStore_KeyframesSetter);
  RValue* slot = GetOwnSlot(Variable_GetOrAddId("keyframes"));
  // The old value has to be released before its fields are overwritten by hand. The write barrier
  // below then tells the collector about the store's new reference.
  RValue_ReleaseIfRef(slot);
  slot->obj = accessor;
  slot->flags = 0;
  slot->kind = KIND_OBJECT;
  GC_WriteBarrier(this, accessor);
}

bool IKeyframeStore::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  for (KeyframeBase* k : keyframes) {
    if (k != nullptr) GC_MarkObject(k, false, this);
  }
  return true;
}

void IKeyframeStore::RefreshStamp() {
  const int32_t reference = changeStamp;
  for (KeyframeBase* k : keyframes) {
    if (k != nullptr && k->IsChangedSince(reference)) changeStamp = std::max(changeStamp, k->changeStamp);
  }
}

// Returns false if a keyframe already sits at exactly this time, before channels is touched, so a
// refused map stays with the caller. On success the map is moved into the new keyframe and the
// caller's is left empty; a null channels gives a keyframe without keys.
bool IKeyframeStore::AddKeyframe(float time, float length, bool stretch, bool disabled,
                                 ChannelMap* channels) {
  for (const KeyframeBase* k : keyframes) {
    if (k != nullptr && k->frame == time) return false;
  }
  // Finds the first later keyframe, or the end of the list. Adding 10, 0 and 5 in turn gives 0, 5,
  // 10, the order the binary searches need.
  auto at = std::find_if(keyframes.begin(), keyframes.end(),
                         [time](const KeyframeBase* k) { return k != nullptr && k->frame > time; });
  KeyframeBase* frame = NewKeyframe();
  frame->frame = time;
  frame->length = length;
  frame->stretch = stretch;
  frame->disabled = disabled;
  if (channels != nullptr) {
    frame->channelMap = std::move(*channels);
    *channels = ChannelMap();
  }
  // The keys now hang off a new owner, so each is reported to the collector, as is the keyframe
  // itself after the insert.
  for (const auto& [channel, key] : frame->channelMap) GC_WriteBarrier(frame, key);
  keyframes.insert(at, frame);
  GC_WriteBarrier(this, frame);
  frame->MarkChanged();
  MarkChanged();
  return true;
}

// outA belongs to the a side of the window and outB to the b side, so a backward step yields the
// higher index first: with one-frame keyframes at 0, 5 and 10, going from 10 to 0 gives 2 and 0.
// Both are left untouched when the result is false.
bool IKeyframeStore::FindKeyframesBetween(float a, float b, int32_t* outA, int32_t* outB,
                                          float direction, bool inclusiveEnds, float end) const {
  const auto n = static_cast<int32_t>(keyframes.size());
  if (n == 0) return false;
  const float lo = std::min(a, b), hi = std::max(a, b);
  const bool endAtLo = direction > 0 || (inclusiveEnds && lo == 0);
  const bool startAtHi = direction <= 0 || (inclusiveEnds && hi == end);
  const KeyframeBase* first = At(0);
  // Also guarantees that index 0 passes the second search's test, which LastPassing itself never
  // checks.
  if (first->frame > hi || (first->frame == hi && !startAtHi)) return false;
  const KeyframeBase* last = At(n - 1);
  const float lastEnd = last->frame + last->length;
  if (!last->stretch && (lastEnd < lo || (lastEnd == lo && !endAtLo))) return false;
  int32_t firstIndex = ksd::LastPassing(n, [&](int32_t i) { return At(i)->frame <= lo; });
  const KeyframeBase* k = At(firstIndex);
  const float kEnd = k->frame + k->length;
  // The keyframe found starts at or before lo but may already be over, in which case the next one
  // is the first candidate. If that is past the end of the list, lastIndex is smaller and the
  // function returns false.
  if (kEnd < lo || (kEnd == lo && !endAtLo)) ++firstIndex;
  const int32_t lastIndex = ksd::LastPassing(n, [&](int32_t i) {
    return startAtHi ? At(i)->frame <= hi : At(i)->frame < hi;
  });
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

// Splits one step of the head into at most two windows. Range 0 holds the plain step or the part
// up to a turn or wrap, range 1 the part after it. A range without a match keeps its -1, because
// FindKeyframesBetween writes only on success.
bool IKeyframeStore::FindKeyframesInRange(int32_t mode, float stepScale, float length, float from,
                                          float to, float direction, int32_t first[2],
                                          int32_t last[2], bool inclusiveEnds, bool wrapped) const {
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
        if (wrapped || from > to) {
          if (!(inclusiveEnds && from == length)) window(from, length, 0, direction, inclusiveEnds, length);
          window(0, to, 1, direction, inclusiveEnds, length);
        } else {
          window(from, to, 0, direction, inclusiveEnds, length);
        }
      } else {
        if (wrapped || to > from) {
          if (!(inclusiveEnds && from == 0)) window(from, 0, 0, direction, inclusiveEnds, length);
          // Looping backwards from 5 to 55 in a 60-frame sequence searches 5 down to 0 as range 0,
          // then 60 down to 55 as range 1.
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
          if (!(inclusiveEnds && from <= 0)) window(from, 0, 0, -direction, false, -1);
          window(0, to, 1, direction, inclusiveEnds, length);
        }
      } else {
        if (!wrapped && to <= from && from - to >= 0.99f * step) {
          window(from, to, 0, direction, false, -1);
        } else {
          // Here direction already points backwards, so the way up to the end is searched with its
          // opposite. For a head at 56.5 of 60, a keyframe at 57 is found on the way up and again
          // on the way back.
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
    return position >= k->frame && position < k->frame + span(i);
  };
  // Besides returning early on a hit, the loop narrows by start frame alone. A position in a gap
  // therefore settles on the keyframe before the gap, and the check after the loop rejects it.
  int32_t low = 0, high = n, mid = n / 2;
  while (mid != low) {
    if (covers(mid)) return mid;
    if (position < At(mid)->frame) high = mid;
    else low = mid;
    mid = (low + high) / 2;
  }
  if (covers(mid)) return mid;
  // A span excludes its own end, so the sequence's final position would belong to no plain
  // keyframe. The last one gets it if its span ends exactly there: 50 + 10 matches an end of 60,
  // not of 70.
  if (mid == n - 1 && position == end && At(mid)->frame + span(mid) == end) return mid;
  return -1;
}

float IKeyframeStore::GetKeyframeLength(int32_t index, float end) const {
  const auto n = static_cast<int32_t>(keyframes.size());
  if (index < 0 || index >= n) return 0;
  const KeyframeBase* k = At(index);
  if (!k->stretch) return k->length;
  const float next = index + 1 < n ? At(index + 1)->frame : end;
  // Stretched keyframes at 0 and 10 in a 60-frame sequence have lengths 10 - 0 - 1 = 9 and 60 - 10
  // - 1 = 49; the stored length is ignored.
  return next - k->frame - 1;
}

template <class T>
CKeyFrameStore<T>::CKeyFrameStore() {
  InstallKeyframesAccessor();
}
template <class T>
int32_t CKeyFrameStore<T>::KeyType() const {
  return ksd::kKeyType<T>;
}
template <class T>
KeyframeBase* CKeyFrameStore<T>::NewKeyframe() const {
  // Lets AddKeyframe, which knows only the base class, create keyframes of the store's own key
  // type.
  return new Keyframe<T>();
}

// The template members are defined in this source file, so other sources can link only against the
// stores instantiated here. A new key type needs a line here, a kKeyType number and a case in
// MakeByType.
template class CKeyFrameStore<CAudioEffectTrackKey>;
template class CKeyFrameStore<CAudioTrackKey>;
template class CKeyFrameStore<CBoolTrackKey>;
template class CKeyFrameStore<CColorTrackKey>;
template class CKeyFrameStore<CGraphicTrackKey>;
template class CKeyFrameStore<CInstanceTrackKey>;
template class CKeyFrameStore<CMessageEventKey>;
template class CKeyFrameStore<CMomentEventKey>;
template class CKeyFrameStore<CParticleTrackKey>;
template class CKeyFrameStore<CRealTrackKey>;
template class CKeyFrameStore<CSequenceTrackKey>;
template class CKeyFrameStore<CSpriteFramesTrackKey>;
template class CKeyFrameStore<CStringTrackKey>;
template class CKeyFrameStore<CTextTrackKey>;

namespace bw::keyframe_store_detail {
// One dispatch for the stores and the keyframes of a key type.
template <class T>
VxObjectBase* Make(bool store) {
  // Both kinds come back as VxObjectBase, so the caller's cast has to match the flag it passed.
  if (store) return new CKeyFrameStore<T>();
  return new Keyframe<T>();
}
VxObjectBase* MakeByType(int32_t type, bool store) {
  switch (type) {
    case 1: return Make<CGraphicTrackKey>(store);
    case 2: return Make<CAudioTrackKey>(store);
    case 3: return Make<CRealTrackKey>(store);
    case 4: return Make<CColorTrackKey>(store);
    case 5: return Make<CBoolTrackKey>(store);
    case 6: return Make<CStringTrackKey>(store);
    case 7: return Make<CSequenceTrackKey>(store);
    case 13: return Make<CSpriteFramesTrackKey>(store);
    case 14: return Make<CInstanceTrackKey>(store);
    case 15: return Make<CMessageEventKey>(store);
    case 16: return Make<CMomentEventKey>(store);
    case 17: return Make<CTextTrackKey>(store);
    case 18: return Make<CParticleTrackKey>(store);
    case 19: return Make<CAudioEffectTrackKey>(store);
    // Numbers without a key class, such as 8 to 12, end here, and the null passes unchanged
    // through the casts in the two create functions.
    default: return nullptr;
  }
}
}  // namespace bw::keyframe_store_detail

IKeyframeStore* KeyframeStore_Create(int32_t keyType) {
  return static_cast<IKeyframeStore*>(ksd::MakeByType(keyType, true));
}

KeyframeBase* SequenceKeyframe_Create(int32_t type) {
  // Scripts make keyframes of every key class but the audio-effect one.
  if (type == 19) return nullptr;
  return static_cast<KeyframeBase*>(ksd::MakeByType(type, false));
}

RValue& KeyframeStore_KeyframesGetter(CInstance* self, CInstance*, RValue& result, int argc,
                                      RValue** args) {
  // The cast is unchecked; it relies on this routine being reached through the accessor a store
  // installed on itself.
  auto* store = static_cast<IKeyframeStore*>(bw::AsObject(self));
  bw::KeyframeList_Read(store, result, argc >= 1 ? args[0] : nullptr);
  return result;
}

RValue& KeyframeStore_KeyframesSetter(CInstance* self, CInstance*, RValue& result, int,
                                      RValue** args) {
  auto* store = static_cast<IKeyframeStore*>(bw::AsObject(self));
  // Without a new value the list stays as it was. result is handed back unchanged on both paths.
  if (args == nullptr || args[0] == nullptr) return result;
  bw::KeyframeList_Write(store, args[0], args[1], "Track data is corrupted");
  return result;
}
