#pragma once
// The keyframe stores and keyframes made by key type, and the "keyframes" accessor of a store
// (the records are runner/base/keyframe_store.h's).

#include <cstdint>

#include "runner/base/keyframe_store.h"

// The store of a key type number, null for a type without keys.
IKeyframeStore* KeyframeStore_Create(int32_t keyType);
// The keyframe of a key type with an empty channel map; null for a type without keys.
KeyframeBase* SequenceKeyframe_Create(int32_t type);

// The accessor routines behind "keyframes" (self is the store; argument 0 the index value for the
// getter, the new value then the index value for the setter).
RValue& KeyframeStore_KeyframesGetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                      RValue** args);
RValue& KeyframeStore_KeyframesSetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                      RValue** args);
