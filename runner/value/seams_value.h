#pragma once
// Stand-ins for routines that other parts of the runtime own and that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

#include <cstdint>

#include "runner/value/rvalue.h"

// Script object conversions (branch `code`): 0 done, 1 no primitive value, 2 an exception unwinds.
int JS_ToNumber(RValue* out, const RValue* value, bool keepInteger);

// Method objects (branch `code`).
void Method_CreateFromRoutine(RValue* value, CompiledRoutine routine, VxObjectBase* self);

// Error reporting (runner/main): reports the message with the script stack trace and throws
// VxBWSException unless noThrow is set.
void RaiseRuntimeError(const char* message, bool fatal, bool noThrow);


namespace bw {
// Consoles (runner/main): printf-style lines to the main console and text to the error console.
void MainConsole_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorConsole_Write(const char* text);
}  // namespace bw
