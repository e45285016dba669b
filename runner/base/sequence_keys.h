#pragma once
// Track keys (object kind 16): the value one channel of a keyframe holds for its track type — a
// sprite, a sound, a number or colour with an optional driving curve, a text, broadcast messages,
// a moment's function. Each key class is bound to its own script class when it is made. The keys
// with a driving curve and the sequence key are runner/sequence/track_key_kinds.h's.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/base/sequence_objects.h"

class CTrackKeyBase : public CSequenceBaseClass {
 public:
  explicit CTrackKeyBase(int32_t type);
  // Binds the key to the script class of its key type (the moment key keeps the base class).
  void InitScriptAccessors();

  int32_t keyType;  // the track type number the key belongs to (15 messages, 16 moments)
  int32_t channel = -1;
};

class CGraphicTrackKey : public CTrackKeyBase {
 public:
  CGraphicTrackKey();
  int32_t spriteIndex = -1;
};
class CAudioTrackKey : public CTrackKeyBase {
 public:
  CAudioTrackKey();
  int32_t soundIndex = -1, emitterIndex = -1, playbackMode = 0;
};
class CBoolTrackKey : public CTrackKeyBase {
 public:
  CBoolTrackKey();
  bool value = false;
};
class CStringTrackKey : public CTrackKeyBase {
 public:
  CStringTrackKey();
  std::string value;
};
class CSpriteFramesTrackKey : public CTrackKeyBase {
 public:
  CSpriteFramesTrackKey();
  int32_t imageIndex = 0;
};
class CInstanceTrackKey : public CTrackKeyBase {
 public:
  CInstanceTrackKey();
  int32_t objectIndex = -1;
};
class CMessageEventKey : public CTrackKeyBase {
 public:
  CMessageEventKey();
  std::vector<std::string> messages;
};
class CMomentEventKey : public CTrackKeyBase {
 public:
  // Also gives the key its plain member "event", the real -1 until a function is bound to it.
  CMomentEventKey();
  std::string eventName;  // from loading until the function is bound; empty for none
};
class CTextTrackKey : public CTrackKeyBase {
 public:
  CTextTrackKey();
  std::string text;
  int32_t fontIndex = -1;
  int32_t alignment = 0;  // horizontal in bits 0-7, vertical in bits 8 and up
  bool wrap = false;
};
class CParticleTrackKey : public CTrackKeyBase {
 public:
  CParticleTrackKey();
  int32_t particleSystemIndex = -1;
};

// The key as its class when it is of that type number, else null: a store may hold keys of any
// type, since scripts write keyframes of one track type into another's store.
namespace bw {
template <class K, class Base>
K* Base_TrackKeyAs(Base* key, int32_t type) {
  return key != nullptr && key->keyType == type ? static_cast<K*>(key) : nullptr;
}
}  // namespace bw
