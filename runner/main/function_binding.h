#pragma once
// Binding of the names that game code uses to the runner's ids, once per load: the FUNC and
// VARI chunks patch the operand words of the bytecode in the loaded image; the compiled code's
// name records get their ids written into them.

#include <cstddef>
#include <cstdint>

#include "runner/value/rvalue.h"

namespace bw {
class ChunkView;
}

// A name the compiled code refers to, with the id the loader gives it.
struct CompiledNameRef {
  const char* name;
  int32_t id;
};

// One compiled routine: "bws_Script_..." and "bws_GlobalScript_..." name script routines,
// "bws_Object_..." object events (their (self, other) routines are stored in the same field).
// ref, when set, receives the routine's function id.
struct CompiledRoutineEntry {
  const char* name;
  CompiledRoutine routine;
  CompiledNameRef* ref;
};

// What the compiled code hands to the loader.
struct CompiledCodeInfo {
  const uint8_t* image = nullptr;  // an image carried by the program; null reads the file
  uint32_t imageSize = 0;
  int32_t globalCount = 0;
  int32_t instanceCount = 0;
  int32_t routineCount = 0;
  CompiledNameRef** variables = nullptr;  // null-terminated
  CompiledNameRef** functions = nullptr;  // null-terminated
  CompiledRoutineEntry* routines = nullptr;
  void* stackTraceHead = nullptr;
};

// Both patch the bytecode operands in the image.
bool Variables_BindChunk(uint8_t* body, uint32_t length, uint8_t* image);
bool Functions_BindChunk(uint8_t* body, uint32_t length, uint8_t* image);

namespace bw {

void Functions_BindChecked(const ChunkView& c);
void CompiledBinding_Create();
void CompiledBinding_Free();
void CompiledBinding_EnterGlobals();
void CompiledBinding_BindReferences();

// The routine table of the loaded compiled code, count entries; null when there is none.
struct CompiledRoutines {
  CompiledRoutineEntry* entries;
  int32_t count;
};
extern CompiledRoutines g_compiledRoutines;
const CompiledRoutineEntry* CompiledRoutineTable(int32_t* count);
void SetCompiledRoutineTable(CompiledRoutineEntry* entries, int32_t count);

// The CODE chunk as the pre-scan found it; null when the data has none.
struct CodeChunkView {
  const uint8_t* image;
  size_t imageSize;
  int32_t count;            // code entries
  const uint32_t* offsets;  // image offset of each code entry
  bool newFormat;           // the newer-data-format switch
};
const CodeChunkView* GameData_CodeChunk();
void SetGameDataCodeChunk(const CodeChunkView* view);

}  // namespace bw
