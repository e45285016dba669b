#pragma once
// How the verb and binding routines call a method of one of the library's records (player,
// binding, source, verb state): `record.method(args...)` with the record as self, whether the
// record keeps the method bound on itself or shares it through its constructor's statics.

#include "game/core/routine.h"
#include "runner/value/objects/script_calls.h"

namespace bw::game::input_records {

template <typename... Args>
Value CallOn(const Value& record, VariableName& method, const Args&... args) {
  Value values[sizeof...(Args) + 1] = {Value(args)...};
  const Value m = RoutineFrame::Member(record, method);
  RValue result;
  Value_InitUndefined(&result);
  Method_Invoke(record.Raw()->obj, &result, m.Raw(), int(sizeof...(Args)), values[0].Raw());
  return Value::Adopt(result);
}

}  // namespace bw::game::input_records
