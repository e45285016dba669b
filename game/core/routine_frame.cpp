/*
 * Holds the out-of-line half of the routine frame: the calls its inline paths pass on, and the
 * making of function values, script references, arrays and structs. The id bound to a name decides
 * the route, since built-ins, scripts and extension functions occupy rising ranges of ids. Results
 * are built in a raw RValue that starts undefined and is then adopted by a Value, and a name that
 * leads nowhere is reported and yields undefined.
 */
#include "game/core/routine_frame.h"

#include "runner/extensions/extension_packages.h"

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/main/asset_ids.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"

namespace bw::game {

static_assert(sizeof(Value) == sizeof(RValue), "a Value array is passed to the runtime as an RValue array");

namespace {
// Calls past this many arguments are not made by the game's scripts (the longest is the small
// chest's coin value, a choose over 118 weighted entries).
constexpr int kMaxCallArgs = 128;

// The runtime's `new`: (constructor, arguments...).
BW_FUNCTION_AS(newObject, "@@NewBWSObject@@");

}  // namespace

// Reached for long argument lists, extension functions and names that did not resolve. The ranges
// are tested in turn, so whatever arrives at the script run is either negative or a script id.
Value RoutineFrame::CallSlow(FunctionName& f, int argc, Value* args) {
  const int32_t id = f.Id();
  RValue result;
  Value_InitUndefined(&result);
  // Checked before the pointer array below is filled, as that array has room for kMaxCallArgs
  // entries only.
  if (argc > kMaxCallArgs) {
    Runtime_ReportError("too many arguments (%d) in a call of %s", argc, f.Name());
    return Value();
  }
  if (id >= 0 && id < FUNCTION_ID_SCRIPT_BASE) {
    RValue* pointers[kMaxCallArgs];
    for (int i = 0; i < argc; ++i) pointers[i] = args[i].Raw();
    Builtin_Call(self, other, result, argc, id, pointers);
    return Value::Adopt(result);
  }
  // A function of an extension package (bound by its name when the game data loaded).
  if (id >= FUNCTION_ID_EXTENSION_BASE) {
    if (Extension_Call(self, other, id - FUNCTION_ID_EXTENSION_BASE, argc, reinterpret_cast<RValue*>(args), &result))
      return Value::Adopt(result);
    // The result is still a raw RValue that no Value owns, so a reference in it has to be released
    // by hand on the failure paths.
    RValue_ReleaseIfRef(&result);
    Runtime_ReportError("unknown function %s", f.Name());
    return Value();
  }
  if (id < 0 || !Script_Run(id, self, other, argc, &result, reinterpret_cast<RValue*>(args))) {
    RValue_ReleaseIfRef(&result);
    Runtime_ReportError("unknown function %s", f.Name());
    return Value();
  }
  return Value::Adopt(result);
}

Value RoutineFrame::CallMethodWith(const Value& method, int argc, Value* args) {
  RValue result;
  Value_InitUndefined(&result);
  Method_Invoke(self, &result, method.Raw(), argc, reinterpret_cast<RValue*>(args));
  return Value::Adopt(result);
}

Value RoutineFrame::FunctionValue(FunctionName& f) {
  const int32_t id = f.Id();
  // Built-in ids pass without a lookup; only ids from the script base upward must exist as
  // scripts.
  if (id < 0 || (id >= FUNCTION_ID_SCRIPT_BASE && !Script_Exists(id))) {
    Runtime_ReportError("unknown function %s", f.Name());
    return Value();
  }
  RValue v;
  Value_InitUndefined(&v);
  Value_MakeUnboundMethod(&v, id);
  return Value::Adopt(v);
}

Value RoutineFrame::ScriptAsset(FunctionName& f) {
  // Stricter than FunctionValue: a built-in has no script asset, so its id is refused here.
  const int32_t id = f.Id();
  if (id < FUNCTION_ID_SCRIPT_BASE || !Script_Exists(id)) {
    Runtime_ReportError("unknown function %s", f.Name());
    return Value();
  }
  return Value::Asset(ASSET_SCRIPT, id - FUNCTION_ID_SCRIPT_BASE);
}

Value RoutineFrame::StaticsOf(FunctionName& f) {
  const int32_t id = f.Id();
  VxObjectBase* statics = id >= FUNCTION_ID_SCRIPT_BASE && Script_Exists(id) ? Script_GetStatics(id) : nullptr;
  if (statics == nullptr) {
    Runtime_ReportError("unknown function %s", f.Name());
    return Value();
  }
  RValue v;
  v.flags = 0;
  v.obj = statics;
  v.kind = KIND_OBJECT;
  // Not adopted like the results elsewhere, because this struct belongs to the script and was not
  // created here.
  return Value(v);
}

FunctionName& RoutineFrame::NewObjectFunction() { return newObject; }

Value RoutineFrame::Array(std::initializer_list<Value> elements) {
  Value array;
  const int32_t n = int32_t(elements.size());
  Value_ResultSetNewArray(*array.Raw(), n);
  for (int32_t i = 0; i < n; ++i) RValue_SetIndexed(array.Raw(), elements.begin()[i].Raw(), nullptr, i);
  return array;
}

Value RoutineFrame::NewStruct() {
  RValue v;
  Value_InitUndefined(&v);
  v.flags = 0;
  RValue_InitNewStruct(&v);
  return Value::Adopt(v);
}

}  // namespace bw::game
