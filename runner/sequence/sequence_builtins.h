#pragma once
// The argument readers of the sequence and animation-curve built-ins.

#include "runner/value/heap/rvalue.h"

class CSequence;
class CAnimCurve;

namespace bw {
// Argument 0 as a sequence: a struct holding a sequence (object kind 8) gives it, another struct
// null; a string the first sequence of the table with exactly that name; anything else a sequence
// handle read against the table's capacity with a range report. Null when there is none.
CSequence* Sequence_FromArg(RValue* args);

// Argument 0 as an animation curve: a struct holding a curve (object kind 11) gives it, another
// struct null; anything else an animcurve handle read against the curve table's capacity with a
// range report, giving the curve in that slot or null.
CAnimCurve* AnimCurve_FromArg(RValue* args);
}  // namespace bw

class CInstance;

// The built-ins of this file that the "Resource.." group registers.
namespace bw {

void F_sequence_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_destroy(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_get(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_keyframe_new(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_keyframedata_new(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_track_new(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_get_objects(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sequence_instance_override_object(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
