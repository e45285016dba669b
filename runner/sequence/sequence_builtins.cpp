// Sequence built-ins: sequences made, found and destroyed by scripts, the objects a sequence uses,
// overriding the object a playing sequence instance shows, and the constructors of keyframes,
// keys and tracks.
#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/value/memory/handle_type.h"
#include "runner/sequence/sequence_builtins.h"

#include <vector>

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_handlers.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/instance/object_table.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Releases whatever the result holds before overwriting it, which lets a built-in store -1 first
// and replace it once it has succeeded.
void ResultReal(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
}
// Has the same release-then-write order as ResultReal; kind, flags and pointer are all written,
// since nothing of the old value may show through.
void ResultObject(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.obj = object;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

// A call without any argument reads an undefined value in its place, so it goes on as a call
// with a bad argument would.
RValue* ArgsOrUndefined(int argc, RValue* args, RValue* spare) {
  if (argc > 0) return args;
  // The returned pointer may be the spare itself, so the caller's spare has to live as long as the
  // arguments are read.
  spare->flags = 0;
  Value_InitUndefined(spare);
  return spare;
}

// The constructors share their steps: count check, type, the object or the unsupported report.
template <class Make>
void Construct(RValue& result, int argc, RValue* args, const char* countText,
               const char* unsupportedText, Make make) {
  // Set before anything can fail, so a report that unwinds and one that returns both leave -1 as
  // the result.
  ResultReal(result, -1.0);
  // There is no return after this report. If the report comes back, a call with two arguments
  // builds from the first, and a call with none reads the undefined spare.
  if (argc != 1) Runtime_ReportErrorText(countText);
  RValue spare;
  const int32_t type = Arg_GetInt32(ArgsOrUndefined(argc, args, &spare), 0);
  VxObjectBase* made = make(type);
  // The factory decides which types exist by returning null, so a new type needs no change here.
  if (made == nullptr) {
    Runtime_ReportErrorText(unsupportedText);
    return;
  }
  ResultObject(result, made);
}

// The object table keeps no count, so an object argument is checked by presence; -3 (every
// object) passes.
bool ObjectOrAll(int32_t index) { return index == -3 || ObjectTable_Find(index) != nullptr; }

}  // namespace

CSequence* Sequence_FromArg(RValue* args) {
  const RValue& v = args[0];
  if (v.Kind() == KIND_OBJECT) {
    VxObjectBase* o = v.obj;
    // The static_cast checks nothing at run time, so the objectKind test has to come first. An
    // animation curve (kind 11) or a null object therefore gives null instead of a wrongly typed
    // pointer.
    return o != nullptr && o->objectKind == 8 ? static_cast<CSequence*>(o) : nullptr;
  }
  if (v.Kind() == KIND_STRING) return Sequence_FindByName(bw::Value_StringText(&v));
  // With both trailing flags false an index out of range is reported. F_sequence_exists passes
  // true for both and gets a quiet answer instead.
  const int32_t index = Arg_GetHandleInRange(args, 0, bw::kHandleSequence,
                                                  bw::Sequence_TableCapacity(), nullptr, false, false);
  return Sequence_Get(index);
}
}  // namespace bw

// There is no string branch as in Sequence_FromArg, so a name goes to the handle reader like any
// other value and is not looked up.
CAnimCurve* bw::AnimCurve_FromArg(RValue* args) {
  const RValue& v = args[0];
  if (v.Kind() == KIND_OBJECT) {
    VxObjectBase* o = v.obj;
    return o != nullptr && o->objectKind == 11 ? static_cast<CAnimCurve*>(o) : nullptr;
  }
  const int32_t index =
      Arg_GetHandleInRange(args, 0, bw::kHandleAnimCurve, bw::Sequence_AnimCurveCapacity(), nullptr, false, false);
  return bw::AnimCurve_Get(index);
}

namespace bw {

void F_sequence_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  ResultReal(result, -1.0);
  CSequence* s = Sequence_Create();
  if (s == nullptr) {
    Runtime_ReportError("sequence_create() - could not create new sequence");
    return;
  }
  ResultObject(result, s);
}

void F_sequence_destroy(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ResultReal(result, -1.0);
  // Reports and goes on; ArgsOrUndefined keeps the read of argument 0 valid when the call had
  // none.
  if (argc != 1) Runtime_ReportError("sequence_destroy() - requires a sequence ID or object");
  RValue spare;
  CSequence* s = Sequence_FromArg(ArgsOrUndefined(argc, args, &spare));
  // A script can still hold the struct of a sequence that has left the table. The registration
  // test turns a second destroy through such a struct into an error.
  if (s == nullptr || !Sequence_IsRegistered(s)) {
    Runtime_ReportError("sequence_destroy() - specified sequence not valid");
    return;
  }
  // Sequence_LoadChunk sets this flag on the sequences it makes, so those loaded from the data
  // file stay, while sequences made by sequence_create can go.
  if (s->fromDataFile) {
    Runtime_ReportError("sequence_destroy() - can't delete a sequence created in the IDE");
    return;
  }
  Sequence_Destroy(s);
}

void F_sequence_get(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ResultReal(result, -1.0);
  if (argc != 1) Runtime_ReportError("sequence_get() - requires a sequence ID");
  RValue spare;
  CSequence* s = Sequence_FromArg(ArgsOrUndefined(argc, args, &spare));
  // Null is the sole failure here: unlike sequence_destroy, no registration test follows, and a
  // struct argument comes back as the same object.
  if (s == nullptr) {
    Runtime_ReportError("sequence_get() - specified sequence not valid");
    return;
  }
  ResultObject(result, s);
}

void F_sequence_exists(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Returns at once, unlike sequence_get, because args[0] is read directly below without a spare
  // to stand in for it.
  if (argc != 1) {
    ResultReal(result, -1.0);
    Runtime_ReportError("sequence_exists() - requires a sequence ID or struct");
    return;
  }
  const RValue& v = args[0];
  if (v.Kind() == KIND_OBJECT) {
    const VxObjectBase* o = v.obj;
    // A sequence struct counts as existing while it is registered, so the same struct gives 1
    // before sequence_destroy and 0 after it.
    ResultReal(result, o != nullptr && o->objectKind == 8 && Sequence_IsRegistered(o) ? 1 : 0);
    return;
  }
  const int32_t index = Arg_GetHandleInRange(args, 0, bw::kHandleSequence, Sequence_TableCapacity(),
                                                  nullptr, true, true);
  // An index inside the capacity can still name an empty slot, so the slot's content decides the
  // answer.
  ResultReal(result, Sequence_Get(index) != nullptr ? 1.0 : 0.0);
}

void F_sequence_keyframe_new(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Construct(result, argc, args, "sequencekeyframe_new() - requires a type parameter",
                 "Unsupported keyframe type",
                 [](int32_t type) -> VxObjectBase* { return Sequence_KeyframeCreate(type); });
}

void F_sequence_keyframedata_new(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Construct(result, argc, args, "sequencekeyframedata_new() - requires a type parameter",
                 "Unsupported keyframe type",
                 [](int32_t type) -> VxObjectBase* { return Sequence_TrackKeyCreate(type); });
}

void F_sequence_track_new(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Construct(result, argc, args, "sequencetrack_new() - requires a type parameter",
                 "Unsupported track type",
                 [](int32_t type) -> VxObjectBase* { return Sequence_TrackCreate(type); });
}

void F_sequence_get_objects(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ResultReal(result, -1.0);
  // The return protects the direct use of args in Sequence_FromArg below.
  if (argc != 1) {
    Runtime_ReportError("sequence_get_objects() - wrong number of arguments");
    return;
  }
  const CSequence* s = Sequence_FromArg(args);
  // A sequence that isn't found leaves -1 without a report of this function's own, so a script
  // must check for an array before indexing.
  if (s == nullptr) return;
  std::vector<int32_t> objects;
  Sequence_GetObjects(s, &objects);
  ScriptArray* array = ScriptArray_Create();
  // Resizing first gives every index of the loop an element to write. The objects 5, 9 and 7
  // become an array of three object references in that order.
  Value_ScriptArrayResize(array, static_cast<int32_t>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    array->elements[i].flags = 0;
    Value_InitRef(&array->elements[i], bw::kHandleObject, objects[i]);
  }
  // The array is complete before it takes the place of the -1 in the result.
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.flags = 0;
  result.kind = KIND_ARRAY;
}

void F_sequence_instance_override_object(RValue& result, CInstance*, CInstance*, int argc,
                                         RValue* args) {
  ResultReal(result, -1.0);
  if (argc != 3) {
    Runtime_ReportError("sequence_instance_override_object() - wrong number of arguments");
    return;
  }
  const RValue& v = args[0];
  // Kind 9 marks a sequence instance. Any other struct, a sequence (kind 8) included, becomes null
  // and ends in the error below.
  auto* instance = v.Kind() == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == 9
                       ? static_cast<CSequenceInstance*>(v.obj)
                       : nullptr;
  // One null test below covers two cases: the argument was no sequence instance, or the instance
  // names a slot that holds no sequence.
  CSequence* sequence = instance ? Sequence_Get(instance->sequence) : nullptr;
  if (sequence == nullptr) {
    Runtime_ReportError(
        "sequence_instance_override_object() - specified sequence instance is not valid");
    return;
  }
  // ObjectOrAll is the validity check, so -3 gets through although the object table has no such
  // entry.
  const int32_t object =
      Arg_GetHandleChecked(args, 1, bw::kHandleObject, ObjectOrAll, false, false);
  const int32_t replacement = Arg_GetInt32(args, 2);
  // Instances are looked up by a path that starts at the sequence, so it has to be on the
  // evaluation stack while the track instances are made. Push and pop must stay paired, or later
  // lookups would start from the wrong depth.
  SequenceEvalStack_Push(sequence);
  SequenceInstance_CreateTrackInstances(instance, sequence->tracks, object, replacement, -1);
  SequenceEvalStack_PopOne();
}

}  // namespace bw
