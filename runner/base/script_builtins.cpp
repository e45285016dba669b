// The script built-ins: test, name and call scripts and built-in functions by id.
#include "runner/base/script_builtins.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/value/memory/handle_type.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/method_function_index.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"

namespace bw {
namespace {

// A script or function id: a method value stands for the function it calls; anything else is
// read unranged (silent for script_exists).
int32_t FunctionIdArg(const RValue* args, int i, bool lenient) {
  if (Value_IsMethodValue(&args[i])) return Method_GetFunctionIndex(&args[i]);
  return Arg_GetHandleInRange(args, i, bw::kHandleScript, Script_Count(), nullptr, true, lenient);
}

// A constructor function may be run through these calls: the pending-new count is 1 for the
// duration and restored on every exit.
struct PendingNewAsOne {
  int32_t saved = g_pendingNewCount;
  PendingNewAsOne() { g_pendingNewCount = 1; }
  ~PendingNewAsOne() { g_pendingNewCount = saved; }
  PendingNewAsOne(const PendingNewAsOne&) = delete;
  PendingNewAsOne& operator=(const PendingNewAsOne&) = delete;
};

struct CurrentBuiltinAs {
  const BuiltinFunctionEntry* saved;
  explicit CurrentBuiltinAs(const BuiltinFunctionEntry* e) : saved(Value_SetCurrentBuiltin(e)) {}
  ~CurrentBuiltinAs() { Value_SetCurrentBuiltin(saved); }
  CurrentBuiltinAs(const CurrentBuiltinAs&) = delete;
  CurrentBuiltinAs& operator=(const CurrentBuiltinAs&) = delete;
};

bool IsBuiltinId(int32_t id) { return id >= 0 && id < 100000 && id < g_builtinFunctions.count; }

// Runs script `id` (with or without the 100000 offset) and moves its value into the result.
void RunScript(RValue& result, CInstance* self, CInstance* other, int32_t id, int argc,
               RValue* values) {
  if (!Script_Exists(id)) {
    Runtime_ReportError("Trying to execute non-existing script.");
    return;
  }
  RValue returned;
  returned.flags = 0;
  Value_InitUndefined(&returned);
  Script_Run(id >= 100000 ? id : id + 100000, self, other, argc, &returned, values);
  RValue_ReleaseIfRef(&result);
  result = returned;
}

// Releases the copies made for a call, also when the call raises.
struct CopiedArgs {
  std::vector<RValue> values;
  ~CopiedArgs() {
    for (RValue& v : values) RValue_ReleaseIfRefNoThrow(&v);
  }
};

}  // namespace

void F_script_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, Script_Exists(FunctionIdArg(args, 0, true)) ? 1 : 0);
}

void F_script_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (Value_IsMethodValue(&args[0])) {
    auto* m = static_cast<CScriptRef*>(args[0].obj);
    if (m->name == nullptr && m->compiled != nullptr) {
      if (const CScript* s = Script_FindByRoutine(m->compiled)) {
        const char* name = s->name;
        if (name != nullptr && std::strncmp(name, "bws_Script_", 11) == 0) name += 11;
        m->name = name;
      }
    }
    if (m->name != nullptr) Base_ResultSetString(result, m->name);
    return;
  }
  const int32_t id = Arg_GetHandleInRange(args, 0, bw::kHandleScript, Script_Count(), nullptr,
                                               true, false);
  if (id < 0) {
    Base_ResultSetString(result, "<undefined>");
  } else if (id >= 100000) {
    Base_ResultSetString(result, Script_GetName(id));
  } else if (id < g_builtinFunctions.count) {
    Base_ResultSetString(result, g_builtinFunctions.entries[id].name);
  } else {
    Base_ResultSetString(result, "<unknown>");
  }
}

void F_script_execute(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  // With no argument at all there is no id: it is treated as naming no script.
  const int32_t id = argc >= 1 ? FunctionIdArg(args, 0, false) : -1;
  PendingNewAsOne pendingNew;
  const int passed = std::max(argc - 1, 0);
  RValue* rest = argc >= 1 ? args + 1 : args;
  if (IsBuiltinId(id)) {
    const BuiltinFunctionEntry& entry = g_builtinFunctions.entries[id];
    CurrentBuiltinAs current(&entry);
    entry.routine(result, self, other, passed, rest);
    return;
  }
  RunScript(result, self, other, id, passed, rest);
}

void F_script_execute_ext(RValue& result, CInstance* self, CInstance* other, int argc,
                          RValue* args) {
  const bool isArray = argc >= 2 && (args[1].kind & KIND_MASK) == KIND_ARRAY;
  const RValue* candidates = nullptr;
  int32_t count = 0;
  if (isArray && args[1].arr != nullptr && args[1].arr->elements != nullptr) {
    candidates = args[1].arr->elements;
    count = args[1].arr->length;
  }
  if (argc >= 3) {
    const int32_t offset = Arg_GetInt32(args, 2);
    if (offset < 0 || offset > count) {
      Runtime_ReportError("array base offset %d is out of range 0..%d", offset, count);
      return;
    }
    if (candidates != nullptr) candidates += offset;
    count -= offset;
  }
  // A negative count passes nothing.
  if (argc >= 4) count = std::clamp(Arg_GetInt32(args, 3), 0, count);
  if (argc >= 2 && !isArray) {
    Runtime_ReportError("script_execute_ext : argument 2 is not an array");
    return;
  }
  PendingNewAsOne pendingNew;
  const int32_t id = argc >= 1 ? FunctionIdArg(args, 0, false) : -1;
  CopiedArgs copies;
  copies.values.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) RValue_CopyInit(&copies.values[i], &candidates[i]);
  RValue* values = copies.values.data();
  if (IsBuiltinId(id)) {
    g_builtinFunctions.entries[id].routine(result, self, other, count, values);
    return;
  }
  RunScript(result, self, other, id, count, values);
}

}  // namespace bw
