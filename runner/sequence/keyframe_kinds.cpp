#include "runner/sequence/keyframe_kinds.h"

#include "runner/base/keyframe_store.h"

#include <algorithm>

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {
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
}  // namespace
}  // namespace bw

template <class T>
Keyframe<T>::Keyframe() : KeyframeBase(bw::kKeyType<T>) {
  bw::Keyframe_InitScriptAccessors(this);
}

template <class T>
void Keyframe<T>::RefreshStamp() {
  if constexpr (bw::kKeyType<T> != 3 && bw::kKeyType<T> != 19) {
    KeyframeBase::RefreshStamp();
  } else {
    const int32_t reference = changeStamp;
    for (const auto& [channel, key] : channelMap) {
      const CCurveDrivenKey* driven = bw::Sequence_TrackKeyAsCurveDriven(key);
      if (driven != nullptr) TakeChangeOf(bw::AnimCurve_Get(driven->curveIndex), reference);
    }
  }
}

namespace bw {
namespace {
// Gives the store its "keyframes" member: an accessor whose getter and setter read and replace
// the keyframe list as a script array.
void InstallKeyframesAccessor(IKeyframeStore* store) {
  VxObjectBase* accessor =
      Accessor_Create(store, Sequence_KeyframeStoreKeyframesGetter, Sequence_KeyframeStoreKeyframesSetter);
  RValue* slot = store->GetOwnSlot(Variable_GetOrAddId("keyframes"));
  RValue_ReleaseIfRef(slot);
  slot->obj = accessor;
  slot->flags = 0;
  slot->kind = KIND_OBJECT;
  GC_WriteBarrier(store, accessor);
}
}  // namespace
}  // namespace bw

template <class T>
CKeyFrameStore<T>::CKeyFrameStore() {
  bw::InstallKeyframesAccessor(this);
}
template <class T>
int32_t CKeyFrameStore<T>::KeyType() const {
  return bw::kKeyType<T>;
}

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

namespace bw {
namespace {
// One dispatch for the stores and the keyframes of a key type.
template <class T>
VxObjectBase* Make(bool store) {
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
    default: return nullptr;
  }
}
}  // namespace
}  // namespace bw

IKeyframeStore* bw::Sequence_KeyframeStoreCreate(int32_t keyType) {
  return static_cast<IKeyframeStore*>(MakeByType(keyType, true));
}

KeyframeBase* bw::Sequence_KeyframeCreate(int32_t type) {
  // Scripts make keyframes of every key class but the audio-effect one.
  if (type == 19) return nullptr;
  return static_cast<KeyframeBase*>(MakeByType(type, false));
}

bool bw::Sequence_AddKeyframe(IKeyframeStore* store, float time, float length, bool stretch, bool disabled,
                              ChannelMap* channels) {
  std::vector<KeyframeBase*>& keyframes = store->keyframes;
  for (const KeyframeBase* k : keyframes) {
    if (k != nullptr && k->frame == time) return false;
  }
  auto at = std::find_if(keyframes.begin(), keyframes.end(),
                         [time](const KeyframeBase* k) { return k != nullptr && k->frame > time; });
  auto* frame = static_cast<KeyframeBase*>(MakeByType(store->KeyType(), false));
  frame->frame = time;
  frame->length = length;
  frame->stretch = stretch;
  frame->disabled = disabled;
  if (channels != nullptr) {
    frame->channelMap = std::move(*channels);
    *channels = ChannelMap();
  }
  for (const auto& [channel, key] : frame->channelMap) bw::GC_WriteBarrier(frame, key);
  keyframes.insert(at, frame);
  bw::GC_WriteBarrier(store, frame);
  frame->MarkChanged();
  store->MarkChanged();
  return true;
}

RValue& bw::Sequence_KeyframeStoreKeyframesGetter(CInstance* self, CInstance*, RValue& result, int argc,
                                      RValue** args) {
  auto* store = static_cast<IKeyframeStore*>(bw::Value_AsObject(self));
  bw::Sequence_KeyframeListRead(store, result, argc >= 1 ? args[0] : nullptr);
  return result;
}

RValue& bw::Sequence_KeyframeStoreKeyframesSetter(CInstance* self, CInstance*, RValue& result, int,
                                      RValue** args) {
  auto* store = static_cast<IKeyframeStore*>(bw::Value_AsObject(self));
  if (args == nullptr || args[0] == nullptr) return result;
  bw::Sequence_KeyframeListWrite(store, args[0], args[1], "Track data is corrupted");
  return result;
}
