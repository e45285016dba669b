// Animation-curve built-ins: make, find, destroy and evaluate curves, channels and points.
#include "runner/sequence/animcurve_builtins.h"

#include <cstring>

#include "runner/value/memory/handle_type.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_builtins.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
// These must equal the objectKind values set by the CAnimCurve and CAnimCurveChannel constructors,
// because the casts below depend on them.
constexpr int32_t kAnimcurveCurveKind = 11;
constexpr int32_t kAnimcurveChannelKind = 12;

// The old value is released before it is overwritten, so this can be called again on a result that
// is already set.
void AnimcurveSetReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}
// Takes the place of the number that most built-ins store first: a failure on the way leaves that
// number, and success replaces it with the object.
void SetStruct(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.obj = object;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}
}  // namespace

// The new curve is listed in the table, which keeps it alive until it is destroyed even if the
// script drops the result.
void F_animcurve_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  AnimcurveSetReal(result, -1.0);
  CAnimCurve* curve = AnimCurve_Create();
  if (curve == nullptr) {
    Runtime_ReportError("animcurve_create() - could not create new curve");
    return;
  }
  SetStruct(result, curve);
}

// The result is -1 on success too. With more than one argument the count is reported and the call
// goes on with the first one.
void F_animcurve_destroy(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  AnimcurveSetReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("animcurve_destroy() - requires a curve ID or object");
    if (argc < 1) return;  // nothing to read past a reported count
  }
  CAnimCurve* curve = AnimCurve_FromArg(args);
  if (curve == nullptr) {
    Runtime_ReportError("animcurve_destroy() - specified curve not valid");
    return;
  }
  // A curve from the data file stays listed.
  if (curve->fromDataFile) {
    Runtime_ReportError("animcurve_destroy() - can't delete a curve created in the IDE");
    return;
  }
  AnimCurve_Destroy(curve);
}

// A wrong count gives -1; otherwise the answer is 1 or 0.
void F_animcurve_exists(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 1) {
    AnimcurveSetReal(result, -1.0);
    Runtime_ReportError("animcurve_exists() - requires an animcurve ID or struct");
    return;
  }
  bool exists = false;
  if (args[0].Kind() == KIND_OBJECT) {
    const VxObjectBase* o = args[0].obj;
    // The kind is checked before the cast. A destroyed curve is still a readable struct, but no
    // slot holds it, so the answer is 0.
    exists = o != nullptr && o->objectKind == kAnimcurveCurveKind &&
             AnimCurve_Exists(static_cast<const CAnimCurve*>(o));
  } else {
    const int32_t index =
        Arg_GetHandleInRange(args, 0, bw::kHandleAnimCurve, Sequence_AnimCurveCapacity(), nullptr, true, true);
    // An index within the capacity can still belong to a free slot, so the slot itself decides.
    exists = AnimCurve_Get(index) != nullptr;
  }
  AnimcurveSetReal(result, exists ? 1.0 : 0.0);
}

void F_animcurve_get(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  AnimcurveSetReal(result, -1.0);
  if (argc != 1) {
    Runtime_ReportError("animcurve_get() - requires a curve ID");
    if (argc < 1) return;
  }
  CAnimCurve* curve = AnimCurve_FromArg(args);
  if (curve == nullptr) {
    Runtime_ReportError("animcurve_get() - specified curve not valid");
    return;
  }
  SetStruct(result, curve);
}

// The curve is given as a struct or an index, the channel as a name or an index. A struct is used
// as it is, without asking whether the curve is listed.
void F_animcurve_get_channel(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  AnimcurveSetReal(result, -1.0);
  if (argc != 2) {
    Runtime_ReportError("animcurve_get_channel() - wrong number of arguments");
    return;
  }
  CAnimCurve* curve = nullptr;
  if (args[0].Kind() == KIND_OBJECT) {
    VxObjectBase* o = args[0].obj;
    if (o == nullptr || o->objectKind != kAnimcurveCurveKind) {
      Runtime_ReportError(
          "animcurve_get_channel() - invalid object specified as curve object (either null or "
          "wrong type)");
      return;
    }
    curve = static_cast<CAnimCurve*>(o);
  } else {
    curve = AnimCurve_Get(Arg_GetInt32(args, 0));
  }
  // An index without a curve leaves -1 and reports nothing here, unlike a wrong struct.
  if (curve == nullptr) return;
  if (args[1].Kind() == KIND_STRING) {
    const char* name = Value_StringText(&args[1]);
    // The first channel with exactly this name wins. No match leaves -1 without an error.
    for (CAnimCurveChannel* c : curve->channels) {
      if (c != nullptr && name != nullptr && c->name == name) {
        SetStruct(result, c);
        return;
      }
    }
    return;
  }
  const int32_t index = Arg_GetInt32(args, 1);
  if (index < 0 || index >= static_cast<int32_t>(curve->channels.size())) {
    Runtime_ReportError("animcurve_get_channel() - specified channel index out of range");
    return;
  }
  CAnimCurveChannel* channel = curve->channels[static_cast<size_t>(index)];
  // Channel lists may contain null entries, so an index in range is not enough.
  if (channel == nullptr) {
    Runtime_ReportError("animcurve_get_channel() - specified channel is invalid");
    return;
  }
  SetStruct(result, channel);
}

void F_animcurve_get_channel_index(RValue& result, CInstance*, CInstance*, int argc,
                                   RValue* args) {
  AnimcurveSetReal(result, -1.0);
  if (argc != 2) {
    Runtime_ReportError("animcurve_get_channel_index() - wrong number of arguments");
    return;
  }
  CAnimCurve* curve = AnimCurve_FromArg(args);
  if (curve == nullptr) {
    Runtime_ReportError("animcurve_get_channel_index() - specified curve not valid");
    return;
  }
  if (args[1].Kind() != KIND_STRING) {
    Runtime_ReportError("animcurve_get_channel_index() - channel name should be a string");
    return;
  }
  const char* name = Value_StringText(&args[1]);
  // Null channels are skipped but still counted, so the position found is the one
  // animcurve_get_channel expects as an index.
  for (size_t i = 0; i < curve->channels.size(); ++i) {
    const CAnimCurveChannel* c = curve->channels[i];
    if (c != nullptr && name != nullptr && c->name == name) {
      AnimcurveSetReal(result, static_cast<double>(i));
      return;
    }
  }
}

void F_animcurve_channel_evaluate(RValue& result, CInstance*, CInstance*, int argc,
                                  RValue* args) {
  // Here a failed call leaves 0, not the -1 of the lookups.
  AnimcurveSetReal(result, 0.0);
  if (argc != 2) {
    Runtime_ReportError("animcurvechannel_evaluate() - wrong number of arguments");
    return;
  }
  // The order matters: obj is read only once the value is known to be an object, and objectKind
  // only once obj is not null.
  if (args[0].Kind() != KIND_OBJECT || args[0].obj == nullptr ||
      args[0].obj->objectKind != kAnimcurveChannelKind) {
    Runtime_ReportError(
        "animcurvechannel_evaluate() - first parameter is not valid animation curve channel");
    return;
  }
  auto* channel = static_cast<CAnimCurveChannel*>(args[0].obj);
  const float position = Arg_GetFloat(args, 1);
  AnimcurveSetReal(result, static_cast<double>(channel->Evaluate(position)));
}

// The channel belongs to no curve and is not in the table. It starts linear with 16 iterations and
// no points, so evaluating it as it is gives 0.
void F_animcurve_channel_new(RValue& result, CInstance*, CInstance*, int, RValue*) {
  SetStruct(result, new CAnimCurveChannel());
}

// The point starts at (0, 0) with zero handles; a Bezier segment between two such handles is a
// straight line.
void F_animcurve_point_new(RValue& result, CInstance*, CInstance*, int, RValue*) {
  SetStruct(result, new CCurvePoint());
}

}  // namespace bw
