#pragma once
// The built-ins that ask what a value is (kind tests, `typeof`, `instanceof`, `is_instanceof`),
// convert between kinds (`real`, `bool`, `int64`, `ptr`), read handle texts back into references
// (`handle_parse`) and convert between characters and codes (`chr`, `ansi_char`, `ord`).

#include "runner/value/heap/rvalue.h"

#define BW_TYPE_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

BW_TYPE_BUILTIN(is_bool)
BW_TYPE_BUILTIN(is_real)
BW_TYPE_BUILTIN(is_numeric)
BW_TYPE_BUILTIN(is_string)
BW_TYPE_BUILTIN(is_array)
BW_TYPE_BUILTIN(is_undefined)
BW_TYPE_BUILTIN(is_int32)
BW_TYPE_BUILTIN(is_int64)
BW_TYPE_BUILTIN(is_ptr)
BW_TYPE_BUILTIN(is_struct)
BW_TYPE_BUILTIN(is_callable)
BW_TYPE_BUILTIN(is_handle)
BW_TYPE_BUILTIN(is_method)
BW_TYPE_BUILTIN(is_nan)
BW_TYPE_BUILTIN(is_infinity)
BW_TYPE_BUILTIN(instanceof)
BW_TYPE_BUILTIN(is_instanceof)
BW_TYPE_BUILTIN(real)
BW_TYPE_BUILTIN(int64)
BW_TYPE_BUILTIN(ptr)
BW_TYPE_BUILTIN(handle_parse)
BW_TYPE_BUILTIN(chr)
BW_TYPE_BUILTIN(ansi_char)
BW_TYPE_BUILTIN(ord)

#undef BW_TYPE_BUILTIN

namespace bw {
// `typeof` and `bool` are words of the language these routines are written in: their routines are
// F_ and the name, as other built-ins' are.
void F_typeof(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_bool(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Direct forms (function_registry.h) of the kind tests a copy or a walk of a tree of values asks
// of every value: the routine's answer from the caller's own value.
bool is_struct_Direct(RValue& result, const RValue* v, const RValue*, const RValue*, const RValue*);
bool is_array_Direct(RValue& result, const RValue* v, const RValue*, const RValue*, const RValue*);
}  // namespace bw
