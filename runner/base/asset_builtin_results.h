#pragma once
// Result writers shared by the asset built-ins: each releases what the result held first. The
// plain ones (real, bool, reference) and new arrays are the value runtime's (result_setters.h,
// array_results.h).

#include <cstdint>
#include <vector>

#include "runner/value/heap/array_results.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/heap/rvalue.h"

struct ScriptArray;

namespace bw {

void Base_ResultSetString(RValue& result, const char* text);  // copies the text
// A new array of reals.
void Base_ResultSetRealArray(RValue& result, const std::vector<int32_t>& values);
// A new array of references of one type code.
void Base_ResultSetRefArray(RValue& result, uint32_t typeCode, const std::vector<int32_t>& indexes);

}  // namespace bw
