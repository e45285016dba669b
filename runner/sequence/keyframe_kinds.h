#pragma once
// The keyframes and keyframe stores of each key class and those made by key type, and the
// "keyframes" accessor of a store (the base records are runner/base/keyframe_store.h's).

#include <cstdint>

#include "runner/base/keyframe_store.h"

class CAudioEffectTrackKey;
class CAudioTrackKey;
class CBoolTrackKey;
class CColorTrackKey;
class CGraphicTrackKey;
class CInstanceTrackKey;
class CMessageEventKey;
class CMomentEventKey;
class CParticleTrackKey;
class CRealTrackKey;
class CSequenceTrackKey;
class CSpriteFramesTrackKey;
class CStringTrackKey;
class CTextTrackKey;

// The keyframe of a key class, bound to its script class when it is made.
template <class T>
class Keyframe : public KeyframeBase {
 public:
  Keyframe();
  // Real and audio-effect keyframes follow the table curves their keys name; the others their keys.
  void RefreshStamp() override;
};

// The store of a key class. Making it gives it its "keyframes" member: an accessor whose getter
// and setter read and replace the keyframe list as a script array.
template <class T>
class CKeyFrameStore : public IKeyframeStore {
 public:
  CKeyFrameStore();
  int32_t KeyType() const override;
};

extern template class CKeyFrameStore<CAudioEffectTrackKey>;
extern template class CKeyFrameStore<CAudioTrackKey>;
extern template class CKeyFrameStore<CBoolTrackKey>;
extern template class CKeyFrameStore<CColorTrackKey>;
extern template class CKeyFrameStore<CGraphicTrackKey>;
extern template class CKeyFrameStore<CInstanceTrackKey>;
extern template class CKeyFrameStore<CMessageEventKey>;
extern template class CKeyFrameStore<CMomentEventKey>;
extern template class CKeyFrameStore<CParticleTrackKey>;
extern template class CKeyFrameStore<CRealTrackKey>;
extern template class CKeyFrameStore<CSequenceTrackKey>;
extern template class CKeyFrameStore<CSpriteFramesTrackKey>;
extern template class CKeyFrameStore<CStringTrackKey>;
extern template class CKeyFrameStore<CTextTrackKey>;

namespace bw {
// The store of a key type number, null for a type without keys.
IKeyframeStore* Sequence_KeyframeStoreCreate(int32_t keyType);
// The keyframe of a key type with an empty channel map; null for a type without keys.
KeyframeBase* Sequence_KeyframeCreate(int32_t type);
// Inserts a new keyframe of the store's key class at its place in frame order and hands it the
// channel map; refused (false, the caller keeps the map) when a keyframe with exactly that frame
// exists.
bool Sequence_AddKeyframe(IKeyframeStore* store, float time, float length, bool stretch, bool disabled,
                          ChannelMap* channels);

// The accessor routines behind "keyframes" (self is the store; argument 0 the index value for the
// getter, the new value then the index value for the setter).
RValue& Sequence_KeyframeStoreKeyframesGetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                      RValue** args);
RValue& Sequence_KeyframeStoreKeyframesSetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                      RValue** args);
}  // namespace bw
