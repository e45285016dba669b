#pragma once
// What the end-to-end test programs' compiled routines share: built-in calls by function id and
// the small value conversions around them, written as compiled code writes them, and the program
// entry that runs the runner with the program's own compiled routine table.

#include <cstddef>
#include <initializer_list>
#include <string>

#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/main/launch_stages.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::test_routines {

// One built-in call by function id; the result is returned to the caller to release.
inline RValue Call(CInstance* self, CInstance* other, const CompiledNameRef& fn,
                   std::initializer_list<RValue*> args) {
  RValue result;
  RValue_InitUnset(&result);
  RValue* list[8] = {};
  int n = 0;
  for (RValue* a : args) list[n++] = a;
  Builtin_Call(self, other, result, n, fn.id, list);
  return result;
}

// A built-in call whose result is dropped.
inline void CallDropping(CInstance* self, CInstance* other, const CompiledNameRef& fn,
                         std::initializer_list<RValue*> args) {
  RValue result = Call(self, other, fn, args);
  RValue_ReleaseIfRef(&result);
}

inline RValue Real(double v) {
  RValue r;
  RValue_InitReal(&r, v);
  return r;
}

inline RValue Text(const char* t) {
  RValue r;
  r.flags = 0;
  RValue_InitString(&r, t);
  return r;
}

inline std::string AsText(RValue v) {
  const char* t = Value_StringText(&v);
  std::string out = t != nullptr ? t : "<not a string>";
  RValue_ReleaseIfRef(&v);
  return out;
}

inline double AsReal(RValue v) {
  const double out = RValue_ToReal(&v);
  RValue_ReleaseIfRef(&v);
  return out;
}

// A routine of the form the test programs write, as a compiled routine table entry's routine.
inline CompiledRoutine AsCompiledRoutine(void (*routine)(CInstance*, CInstance*)) {
  return reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(routine));
}

// Runs the runner with the routines and the null-terminated function and variable lists as the
// program's compiled routine table.
template <std::size_t N>
int RunWithRoutines(int argc, char** argv, CompiledRoutineEntry (&routines)[N],
                    CompiledNameRef** functions, CompiledNameRef** variables) {
  static CompiledRoutineEntry* s_routines;
  static CompiledNameRef** s_functions;
  static CompiledNameRef** s_variables;
  s_routines = routines;
  s_functions = functions;
  s_variables = variables;
  Main_SetCompiledCodeFiller([](CompiledCodeInfo* info) {
    info->routineCount = static_cast<int32_t>(N);
    info->routines = s_routines;
    info->variables = s_variables;
    info->functions = s_functions;
  });
  return Main_RunnerMain(argc, argv);
}

}  // namespace bw::test_routines
