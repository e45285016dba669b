/*
 * Adapts script calls on timers to the plain functions behind them, which work on ids and numbers.
 * TimeFunctions_Register binds script names to handlers; a handler reads its arguments, makes one
 * call into the back end and writes the answer, if it has one, into the result slot. Handlers that
 * differ only in the function they call are stamped out from templates. No state is kept here:
 * what outlives a call belongs to the sources themselves.
 */
#include "runner/value/memory/handle_type.h"
#include "runner/base/time_source_builtins.h"

#include <cstddef>
#include <vector>

#include "runner/base/time_source.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {


int32_t SourceArg(RValue* args, int index) {
  // Unregistered ids are answered by the back end's console message, not by the reader.
  return Arg_GetHandleChecked(args, index, bw::kHandleTimeSource, nullptr, true, false);
}

// Makes -1.0 a reserved answer: a query returning exactly that shows as undefined, while 0 and
// other numbers pass through as reals. The slot's old content is released before it is
// overwritten.
void SetRealOrUndefined(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  if (value == -1.0) bw::Value_InitUndefined(&result);
  else RValue_InitReal(&result, value);
}

// Writes the id under the same handle kind that SourceArg asks for, so a script can hand the
// result straight back to the other built-ins.
void SetSourceRef(RValue& result, int32_t id) {
  RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, bw::kHandleTimeSource, id);
}

// The optional tail shared by create and reconfigure: [argument array], [repetitions], [expiry].
struct ConfigArgs {
  // Borrowed pointer into the caller's argument list, good only for the duration of the call; null
  // when no argument array was passed.
  const RValue* arguments = nullptr;
  int64_t repetitions = 1;
  int32_t expiry = 1;
};

// Works for both callers because the first four slots match: id, period, units, callback. With
// argc 6, slots 4 and 5 are read and expiry keeps its default of 1.
ConfigArgs ReadOptional(RValue* args, int argc) {
  ConfigArgs c;
  if (argc >= 5) c.arguments = &args[4];
  if (argc >= 6) c.repetitions = Arg_GetInt64(args, 5);
  if (argc >= 7) c.expiry = Arg_GetInt32(args, 6);
  return c;
}

void F_TimeSourceCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4 || argc > 7) {
    // The result is set before the error is reported, so it already holds -1 whether or not the
    // report returns.
    RValue_ReleaseIfRef(&result);
    RValue_InitReal(&result, -1.0);
    Runtime_ReportError("time_source_create: 4-7 arguments are required");
    // Needed when the report does return: with fewer than four arguments the reads below would run
    // past the list.
    return;
  }
  const int32_t parent = SourceArg(args, 0);
  const double period = Arg_GetReal(args, 1);
  const int32_t units = Arg_GetInt32(args, 2);
  const ConfigArgs c = ReadOptional(args, argc);
  SetSourceRef(result, TimeSource_Create(parent, period, units, &args[3], c.arguments,
                                             c.repetitions, c.expiry));
}

// Same argument layout as create, except that slot 0 names the source to change and not a parent.
// The result slot is left untouched.
void F_TimeSourceReconfigure(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 4 || argc > 7) {
    Runtime_ReportError("time_source_reconfigure: 4-7 arguments are required");
    return;
  }
  const int32_t id = SourceArg(args, 0);
  const double period = Arg_GetReal(args, 1);
  const int32_t units = Arg_GetInt32(args, 2);
  const ConfigArgs c = ReadOptional(args, argc);
  TimeSource_Reconfigure(id, period, units, &args[3], c.arguments, c.repetitions, c.expiry);
}

void F_TimeSourceDestroy(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  const int32_t id = SourceArg(args, 0);
  // The second argument is looked at only when present; leaving it out means the same as passing
  // false.
  if (argc >= 2 && Arg_GetBool(args, 1)) TimeSource_DestroyTree(id);
  else TimeSource_Destroy(id);
}

// The back-end function is a template parameter, so each instantiation is an ordinary function
// with the built-in signature and can be registered directly.
template <void (*Op)(int32_t)>
void F_SourceAction(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Op(SourceArg(args, 0));
}

template <double (*Query)(int32_t)>
void F_SourceQuery(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  SetRealOrUndefined(result, Query(SourceArg(args, 0)));
}

void F_TimeSourceGetChildren(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const std::vector<CTimeSource*>* children = TimeSource_GetChildren(SourceArg(args, 0));
  // An unregistered id leaves the result as the caller set it; a source without children gives an
  // empty array instead.
  if (children == nullptr) return;
  ScriptArray* array = ScriptArray_Create();
  // Sized before the loop, which writes straight into the element slots. The array is a snapshot
  // of ids, so later changes to the tree do not show in it.
  Value_ScriptArrayResize(array, static_cast<int32_t>(children->size()));
  for (size_t i = 0; i < children->size(); ++i)
    RValue_InitReal(&array->elements[i], static_cast<double>((*children)[i]->id));
  RValue_ReleaseIfRef(&result);
  // The new array is handed over by filling the fields directly, with no extra reference taken
  // here. The old content has to be released first, as these writes overwrite it.
  result.arr = array;
  result.kind = KIND_ARRAY;
  result.flags = 0;
}

void F_TimeSourceExists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const bool exists = TimeSource_Exists(SourceArg(args, 0));
  RValue_ReleaseIfRef(&result);
  RValue_InitBool(&result, exists ? 1 : 0);
}

template <double (*Convert)(double)>
void F_TimeConvert(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double x = Arg_GetReal(args, 0);
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, Convert(x));
}

void F_CallLater(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  const double period = Arg_GetReal(args, 0);
  const int32_t units = Arg_GetInt32(args, 1);
  const bool loop = argc >= 4 && Arg_GetBool(args, 3);
  const int32_t id = TimeSource_CallLater(period, units, &args[2], loop);
  // Failure is passed on as the real -1, not as undefined or a reference. It cannot be mistaken
  // for a source, since script sources start at id 3.
  if (id == -1) {
    RValue_ReleaseIfRef(&result);
    RValue_InitReal(&result, -1.0);
    return;
  }
  SetSourceRef(result, id);
}

void F_CallCancel(RValue&, CInstance*, CInstance*, int, RValue* args) {
  TimeSource_CancelCall(SourceArg(args, 0));
}

}  // namespace
}  // namespace bw

// The last argument is the argument count; -1 marks the built-ins with optional arguments, whose
// handlers look at argc themselves.
void bw::TimeFunctions_Register() {
  bw::Function_Add("time_source_create", bw::F_TimeSourceCreate, -1);
  bw::Function_Add("time_source_destroy", bw::F_TimeSourceDestroy, -1);
  bw::Function_Add("time_source_start", bw::F_SourceAction<TimeSource_Start>, 1);
  bw::Function_Add("time_source_stop", bw::F_SourceAction<TimeSource_Stop>, 1);
  bw::Function_Add("time_source_pause", bw::F_SourceAction<TimeSource_Pause>, 1);
  bw::Function_Add("time_source_resume", bw::F_SourceAction<TimeSource_Resume>, 1);
  bw::Function_Add("time_source_reset", bw::F_SourceAction<TimeSource_Reset>, 1);
  bw::Function_Add("time_source_reconfigure", bw::F_TimeSourceReconfigure, -1);
  bw::Function_Add("time_source_get_period", bw::F_SourceQuery<TimeSource_GetPeriod>, 1);
  bw::Function_Add("time_source_get_reps_completed", bw::F_SourceQuery<TimeSource_GetRepsCompleted>, 1);
  bw::Function_Add("time_source_get_reps_remaining", bw::F_SourceQuery<TimeSource_GetRepsRemaining>, 1);
  bw::Function_Add("time_source_get_units", bw::F_SourceQuery<TimeSource_GetUnits>, 1);
  bw::Function_Add("time_source_get_time_remaining", bw::F_SourceQuery<TimeSource_GetTimeRemaining>, 1);
  bw::Function_Add("time_source_get_state", bw::F_SourceQuery<TimeSource_GetState>, 1);
  bw::Function_Add("time_source_get_parent", bw::F_SourceQuery<TimeSource_GetParent>, 1);
  bw::Function_Add("time_source_get_children", bw::F_TimeSourceGetChildren, 1);
  bw::Function_Add("time_source_exists", bw::F_TimeSourceExists, 1);
  bw::Function_Add("time_seconds_to_bpm", bw::F_TimeConvert<Time_SecondsToBpm>, 1);
  bw::Function_Add("time_bpm_to_seconds", bw::F_TimeConvert<Time_BpmToSeconds>, 1);
  bw::Function_Add("call_later", bw::F_CallLater, -1);
  bw::Function_Add("call_cancel", bw::F_CallCancel, 1);
}
