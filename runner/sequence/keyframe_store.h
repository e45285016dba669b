#pragma once
// The store as a container of keyframes; the ten script-made stores' construction
// belongs to the asset built-ins. A keyframe store holds a track's keyframes (objects of kind 15) in
// time order and shows them to scripts through its own "keyframes" member, an accessor over the list.

#include <cstdint>
#include <vector>

#include "runner/sequence/sequence_objects.h"

// Key classes; the stores only use them to tell their instantiations apart.
class CBoolTrackKey;
class CColorTrackKey;
class CGraphicTrackKey;
class CInstanceTrackKey;
class CParticleTrackKey;
class CRealTrackKey;
class CSequenceTrackKey;
class CSpriteFramesTrackKey;
class CStringTrackKey;
class CTextTrackKey;

class IKeyframeStore : public CSequenceBaseClass {
 public:
  // Object kind 14, class "SequenceKeyframeStore", a plain extensible struct otherwise.
  IKeyframeStore();

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  virtual int32_t GetKeyframeCount() const { return static_cast<int32_t>(keyframes.size()); }

  // Keyframes in ascending frame order (objects of kind 15).
  std::vector<VxObjectBase*> keyframes;

 protected:
  // Gives the store its "keyframes" member: an accessor whose getter and setter read and
  // replace the keyframe list as a script array.
  void InstallKeyframesAccessor();
};

template <class T>
class CKeyFrameStore : public IKeyframeStore {
 public:
  CKeyFrameStore();
};

extern template class CKeyFrameStore<CBoolTrackKey>;
extern template class CKeyFrameStore<CColorTrackKey>;
extern template class CKeyFrameStore<CGraphicTrackKey>;
extern template class CKeyFrameStore<CInstanceTrackKey>;
extern template class CKeyFrameStore<CParticleTrackKey>;
extern template class CKeyFrameStore<CRealTrackKey>;
extern template class CKeyFrameStore<CSequenceTrackKey>;
extern template class CKeyFrameStore<CSpriteFramesTrackKey>;
extern template class CKeyFrameStore<CStringTrackKey>;
extern template class CKeyFrameStore<CTextTrackKey>;

// The accessor routines behind "keyframes" (self is the store; argument 0 the index value for the
// getter, the new value then the index value for the setter).
RValue& KeyframeStore_KeyframesGetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                      RValue** args);
RValue& KeyframeStore_KeyframesSetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                      RValue** args);
