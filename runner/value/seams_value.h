#pragma once
// Stand-ins for routines that other parts of the runtime own and that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

#include <cstddef>
#include <cstdint>

// The compiled routine table, the CODE chunk view and the debug records come from the game data
// loader.
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/rvalue.h"

// Error reporting: RaiseRuntimeError.
#include "runner/main/error_report.h"


namespace bw {
// Consoles (runner/main): printf-style lines to the main console and text to the error console.
void MainConsole_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorConsole_Write(const char* text);
}  // namespace bw

class CCode;
class VMBuffer;

namespace bw {

// Debugging (debug information): the source text of a code number; null when there is none.
const char* DebugInfo_GetCodeText(int32_t index);

// Debugging (interpreter and profiler): runs a unit's bytecode with the published script
// arguments inside a profiler section; frees a buffer's instruction index.
void Interpreter_RunUnit(CCode* unit, CInstance* self, CInstance* other, RValue* result, int argc);
void Interpreter_FreeInstructionIndex(VMBuffer* buffer);

}  // namespace bw
