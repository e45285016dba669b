#pragma once
// The struct a runtime error throws: class "VxBWSException" with the members "message",
// "longMessage" (the full report), "script", "line" and "stacktrace" (an array of texts,
// innermost first). Its prototype is one shared "[[VxBWSException]]" object, pinned in the
// global object container, whose native toString gives the long message.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
// *out receives a new struct (overwritten without release).
void Exception_BuildStruct(RValue* out, const char* message, const char* longMessage,
                                const char* script, int32_t line, const char* const* stackLines,
                                int32_t stackCount);

// Drops the shared prototype (its container is going away with the run).
void Value_ExceptionPrototypeForget();
}  // namespace bw
