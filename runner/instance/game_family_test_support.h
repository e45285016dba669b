#pragma once
// Test support for the game group's built-ins: calls a built-in by its registered name with a
// self and other, registering the game group's families on first use. The room and game family
// stands a floor above the instances: its test program names it in HigherFamily, which is
// registered in the family's place in the group.

#include <gtest/gtest.h>

#include <vector>

#include "runner/instance/game_group_families.h"
#include "runner/instance/motion_grid.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/function_registry.h"
#include "runner/value/vx_exception.h"

namespace bw::testing_game {

inline void (*HigherFamily)() = nullptr;

inline BuiltinRoutine Routine(const char* name, int* argc = nullptr) {
  int id = -1;
  if (!Function_Find(name, &id)) {
    PathMotionBuiltins_Register();
    MotionGridBuiltins_Register();
    MotionPlanningBuiltins_Register();
    if (HigherFamily != nullptr) HigherFamily();
    ActivationBuiltins_Register();
    ShapeBuiltins_Register();
    if (!Function_Find(name, &id)) {
      ADD_FAILURE() << name << " is not registered";
      return nullptr;
    }
  }
  const char* n = nullptr;
  BuiltinRoutine routine = nullptr;
  int count = 0;
  Function_GetInfo(id, &n, &routine, &count);
  if (argc != nullptr) *argc = count;
  return routine;
}

inline testing_io::CallResult CallAs(CInstance* self, const char* name, std::vector<RValue> args,
                                     CInstance* other = nullptr) {
  testing_io::CallResult out;
  out.value.flags = 0;
  InitUndefined(&out.value);
  BuiltinRoutine fn = Routine(name);
  if (fn == nullptr) return out;
  try {
    fn(out.value, self, other != nullptr ? other : self, static_cast<int>(args.size()), args.data());
  } catch (const VxBWSException& e) {
    out.error = testing_io::ThrownMessage(e.Value());
  }
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  return out;
}
inline testing_io::CallResult Call(const char* name, std::vector<RValue> args) {
  return CallAs(nullptr, name, std::move(args));
}
inline double Real(const char* name, std::vector<RValue> args) { return Call(name, std::move(args)).real(); }

}  // namespace bw::testing_game
