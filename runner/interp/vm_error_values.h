#pragma once
// The value a runtime error becomes when a script `try` can catch it: a "VxBWSException" struct
// with "message", "longMessage", "script", "line" and "stacktrace" (one text per stack line,
// innermost first).

#include <cstdint>

struct RValue;

namespace bw {
// Builds the error value into `result`, releasing what it held. Each line text (allocated with
// the memory manager) is copied into the value, then freed, and its pointer in `lines` cleared.
RValue* Exception_MakeErrorValue(RValue* result, const char* message, const char* longMessage,
                                 const char* script, int32_t line, char** lines, int32_t count);
}  // namespace bw
