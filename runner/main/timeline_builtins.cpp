// The timeline built-ins: create, edit and query timelines.
#include "runner/main/timeline_builtins.h"

#include "runner/value/memory/handle_type.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/method_function_index.h"
#include "runner/instance/timelines.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The bound is Timeline_Count() at each call, so an index is checked against the list as it stands
// now. The exists query sets both flags, the name query only allowInvalid.
int32_t TimelineArg(const RValue* args, int i, bool allowInvalid, bool lenient) {
  return Arg_GetHandleInRange(args, i, bw::kHandleTimeline, Timeline_Count(), nullptr, allowInvalid,
                                   lenient);
}
// The result can be null, since a slot inside the range may be empty after a delete, so callers
// test it before use.
CTimeLine* TimelineOf(const RValue* args, int i) {
  return Timeline_Get(TimelineArg(args, i, false, false));
}

}  // namespace

void F_timeline_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // A reference-kind value whose whole payload is 1 or 0.
  Value_ResultSetRef(result, 0, Timeline_Exists(TimelineArg(args, 0, true, true)) ? 1 : 0);
}
void F_timeline_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Base_ResultSetString(result, Timeline_GetName(TimelineArg(args, 0, true, false)));
}
void F_timeline_add(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetRef(result, bw::kHandleTimeline, Timelines_Add());
}
void F_timeline_delete(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = TimelineArg(args, 0, false, false);
  // Being in range is not enough: with two timelines, deleting 0 leaves slot 1 empty but still in
  // range, and deleting 1 then ends here.
  if (!Timeline_Exists(index)) {
    // Set before the report, so that a suppressed error still leaves 0 as the answer.
    Value_ResultSetReal(result, 0);
    Runtime_ReportError("Trying to delete non-existing timeline.");
    return;
  }
  Value_ResultSetReal(result, Timelines_Delete(index) ? 1 : 0);
}
void F_timeline_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CTimeLine* t = TimelineOf(args, 0)) t->Clear();
}
void F_timeline_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CTimeLine* t = TimelineOf(args, 0);
  // -1 means no such timeline, 0 one without moments.
  Value_ResultSetReal(result, t != nullptr ? t->GetMomentCount() : -1);
}
void F_timeline_max_moment(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const CTimeLine* t = TimelineOf(args, 0);
  if (t == nullptr) {
    Value_ResultSetReal(result, -1);
    return;
  }
  const int n = t->GetMomentCount();
  // Moments are kept in ascending time, so the last holds the maximum. A 0 can mean no moments or
  // a last moment at time 0; the size tells them apart.
  Value_ResultSetReal(result, n > 0 ? t->GetMomentTime(n - 1) : 0);
}
void F_timeline_moment_add_script(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CTimeLine* t = TimelineOf(args, 0);
  const int32_t time = Arg_GetInt32(args, 1);
  // A method value is reduced to its function index; anything else is read as a number.
  const int32_t script =
      Value_IsMethodValue(&args[2]) ? Method_GetFunctionIndex(&args[2]) : Arg_GetInt32(args, 2);
  if (t == nullptr) return;
  // A negative position means no moment has this time. Replacing the script otherwise keeps each
  // time at most once.
  if (t->FindMoment(time) >= 0) {
    t->SetMomentScript(time, script);
  } else {
    t->InsertMoment(time, script);
  }
}
void F_timeline_moment_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CTimeLine* t = TimelineOf(args, 0);
  const int32_t time = Arg_GetInt32(args, 1);
  if (t != nullptr) t->DeleteMoment(time);
}

}  // namespace bw
