#pragma once
// Result writers shared by the asset built-ins: each releases what the result held first.

#include <cstdint>
#include <vector>

#include "runner/value/rvalue.h"

struct ScriptArray;

namespace bw {

void Result_SetReal(RValue& result, double value);
void Result_SetBool(RValue& result, bool value);
void Result_SetString(RValue& result, const char* text);  // copies the text
void Result_SetRef(RValue& result, uint32_t typeCode, int32_t index);
// A new array of `length` unset elements; the caller fills every element.
ScriptArray* Result_SetNewArray(RValue& result, int32_t length);
// A new array of reals.
void Result_SetRealArray(RValue& result, const std::vector<int32_t>& values);
// A new array of references of one type code.
void Result_SetRefArray(RValue& result, uint32_t typeCode, const std::vector<int32_t>& indexes);

}  // namespace bw
