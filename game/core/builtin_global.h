#pragma once
// The runner's global built-in variables (event_type, view_camera, application_surface, ...) read
// through their getters: they belong to no instance, so they are not read as a member of self.

#include "game/core/names.h"
#include "game/core/routine_frame.h"
#include "game/core/value.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/script_array.h"

namespace bw::game {

// `index` is the element for array built-ins (view_camera[1]).
inline Value BuiltinGlobal(RoutineFrame& f, VariableName& v, int32_t index = ARRAY_INDEX_NONE) {
  RValue out;
  out.flags = 0;
  Value_InitUndefined(&out);
  BuiltinVariable_Get(f.self, v.Id(), index, &out);
  return Value::Adopt(out);
}

}  // namespace bw::game
