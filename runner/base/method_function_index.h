#pragma once
// The function a method value calls, as the built-ins that take a script or a method need it.

#include <cstdint>

struct RValue;

namespace bw {
// The script index plus 100000 for a script function, the built-in index for a built-in, else
// -1 (also for a value that is not a method).
int32_t Method_GetFunctionIndex(const RValue* method);
}  // namespace bw
