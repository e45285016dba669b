#pragma once
// Argument readers for built-ins: every built-in reads each argument through a typed reader that
// accepts a fixed set of kinds, converts, and otherwise reports a uniform error naming the built-in
// being called (the current built-in) and the argument's 1-based position. While error reporting is
// suppressed the readers return their error results.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/objects/function_registry.h"

struct BuiltinFunctionEntry;

namespace bw {
// The readers' every-kind halves: what the inline readers below call for any argument that is
// not a real they answer themselves.
bool Value_ArgGetBoolGeneral(const RValue* args, int index);
float Value_ArgGetFloatGeneral(const RValue* args, int index);
int32_t Value_ArgGetInt32General(const RValue* args, int index);
int64_t Value_ArgGetInt64General(const RValue* args, int index);
double Value_ArgGetRealGeneral(const RValue* args, int index);

// A real argument, the common case of every call, is read inline with the general reader's
// result; every other kind (and a real the conversion does not take exactly) goes to it.
// A boolean too: a routine's flags and the truth arguments it writes (true, false) are booleans.
inline bool Arg_GetBool(const RValue* args, int index) {
  const RValue& v = args[index];
  const uint32_t kind = v.kind & KIND_MASK;
  if (kind == KIND_REAL) return v.real > 0.5;
  if (kind == KIND_BOOL) return v.real != 0.0;
  return bw::Value_ArgGetBoolGeneral(args, index);
}
inline float Arg_GetFloat(const RValue* args, int index) {
  const RValue& v = args[index];
  if ((v.kind & KIND_MASK) == KIND_REAL) return static_cast<float>(v.real);
  return bw::Value_ArgGetFloatGeneral(args, index);
}
inline int32_t Arg_GetInt32(const RValue* args, int index) {
  const RValue& v = args[index];
  if ((v.kind & KIND_MASK) == KIND_REAL && v.real > -2147483649.0 && v.real < 2147483648.0)
    return static_cast<int32_t>(v.real);
  return bw::Value_ArgGetInt32General(args, index);
}
inline int64_t Arg_GetInt64(const RValue* args, int index) {
  const RValue& v = args[index];
  if ((v.kind & KIND_MASK) == KIND_REAL && v.real >= -9223372036854775808.0 && v.real < 9223372036854775808.0)
    return static_cast<int64_t>(v.real);
  return bw::Value_ArgGetInt64General(args, index);
}
inline double Arg_GetReal(const RValue* args, int index) {
  const RValue& v = args[index];
  if ((v.kind & KIND_MASK) == KIND_REAL) return v.real;
  return bw::Value_ArgGetRealGeneral(args, index);
}
uint32_t Arg_GetUInt32(const RValue* args, int index);
// The text of a string, else the rendered value in scratch memory (valid until the frame ends).
const char* Arg_GetString(const RValue* args, int index);
void* Arg_GetPointer(const RValue* args, int index);
int64_t Arg_GetNumberOrPointer(const RValue* args, int index);
VxObjectBase* Arg_GetStruct(const RValue* args, int index);
ScriptArray* Arg_GetArray(const RValue* args, int index, bool mustBeMutable);
// A method value: the argument itself, or a scratch value wrapping a function index.
RValue* Arg_GetCallable(RValue* args, int index, CInstance* self, CInstance* other);
int32_t Arg_GetHandle(const RValue* args, int index, uint32_t typeCode, bool lenient);
int32_t Arg_GetHandleInRange(const RValue* args, int index, uint32_t typeCode, int32_t count,
                                  void* const* table, bool allowInvalid, bool lenient);
int32_t Arg_GetHandleChecked(const RValue* args, int index, uint32_t typeCode,
                                  bool (*validityTest)(int32_t index), bool skipTest, bool lenient);
void Builtin_RequireInstance(CInstance* self);
// The entry's name, or "Unknown Function" for null.
const char* BuiltinFunction_Name(const BuiltinFunctionEntry* entry);
}  // namespace bw

