#pragma once
// Stand-ins for routines that other parts of the runtime own and that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

#include <cstddef>
#include <cstdint>

#include "runner/value/rvalue.h"

// Error reporting (runner/main): reports the message with the script stack trace and throws
// VxBWSException unless noThrow is set.
void RaiseRuntimeError(const char* message, bool fatal, bool noThrow);


namespace bw {
// Consoles (runner/main): printf-style lines to the main console and text to the error console.
void MainConsole_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorConsole_Write(const char* text);
}  // namespace bw

class CCode;
class VMBuffer;

// Function and variable binding (runner/main): the compiled routine table's records. Event
// routines (self, other) are stored in the routine field too.
struct CompiledNameRef {
  const char* name;
  int32_t id;
};
struct CompiledRoutineEntry {
  const char* name;  // "bws_Script_" + name, "bws_GlobalScript_" + name, "bws_Object_" + ...
  CompiledRoutine routine;
  CompiledNameRef* ref;
};

namespace bw {

struct CompiledRoutines {
  CompiledRoutineEntry* entries;
  int32_t count;
};
// binding (data loader): the routine table of the compiled game, as a record and through calls.
extern CompiledRoutines g_compiledRoutines;
const CompiledRoutineEntry* CompiledRoutineTable(int32_t* count);
void SetCompiledRoutineTable(CompiledRoutineEntry* entries, int32_t count);

// runner/main (game data loader): the loaded CODE chunk; null when the data has none.
struct CodeChunkView {
  const uint8_t* image;      // the game data image
  size_t imageSize;
  int32_t count;             // code entries
  const uint32_t* offsets;   // image offset of each code entry
  bool newFormat;            // the newer-data-format switch
};
const CodeChunkView* GameData_CodeChunk();
void SetGameDataCodeChunk(const CodeChunkView* view);
// runner/main (debug information): the record of a code number (a count followed by that many
// 32-bit words) and its source text; null when there is none.
const uint32_t* DebugInfo_GetCodeRecord(int32_t index);
const char* DebugInfo_GetCodeText(int32_t index);

// Debugging (interpreter and profiler): runs a unit's bytecode with the published script
// arguments inside a profiler section; frees a buffer's instruction index.
void Interpreter_RunUnit(CCode* unit, CInstance* self, CInstance* other, RValue* result, int argc);
void Interpreter_FreeInstructionIndex(VMBuffer* buffer);

}  // namespace bw
