#pragma once
// The script classes of the sequence objects: every member a script reads or writes is a
// property backed by a native getter and setter over the object's fields. Each class has one
// shared prototype, built on first use, that holds the accessors.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CAnimCurve;
class CAnimCurveChannel;
class CCurvePoint;
class CSequence;
class CSequenceBaseTrack;
class CTrackKeyBase;
class IKeyframeStore;
class KeyframeBase;

namespace bw {

void Sequence_BindScriptClass(CSequence* sequence);
// By the track's type: the specialised classes of real, colour, audio-effect and clip-mask tracks.
void Sequence_TrackBindScriptClass(CSequenceBaseTrack* track);
void Keyframe_InitScriptAccessors(KeyframeBase* keyframe);
// By the key's type number.
void Sequence_TrackKeyBindScriptClass(CTrackKeyBase* key);
void Sequence_AnimCurveBindScriptClass(CAnimCurve* curve);
void Sequence_AnimCurveChannelBindScriptClass(CAnimCurveChannel* channel);
void Sequence_CurvePointBindScriptClass(CCurvePoint* point);

// The shared prototypes belong to the global object container they were made under; a test
// that starts with a fresh container drops them so that they are built again.
void Sequence_ScriptClassesForget();

// A keyframe list property: read whole (a new array) or one element by the index value.
void Sequence_KeyframeListRead(IKeyframeStore* store, RValue& result, const RValue* indexValue);
// Replaces the store's list with the array's keyframes; `missingText` is reported when the
// store is null.
void Sequence_KeyframeListWrite(IKeyframeStore* store, const RValue* value, const RValue* indexValue,
                        const char* missingText);

}  // namespace bw
