#pragma once
// Binding of the names that game code uses to the runner's ids, once per load: the FUNC and
// VARI chunks patch the operand words of the bytecode in the loaded image; the compiled code's
// name records get their ids written into them.

#include <cstddef>
#include <cstdint>

#include "runner/value/heap/compiled_code.h"

namespace bw {
class ChunkView;
}

// What the compiled code hands to the loader. The names of its records are texts that live for
// the whole run and never change (the literals of the program's name records): the name tables
// keep them as they are, without copies.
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

namespace bw {
// Both patch the bytecode operands in the image.
bool Variables_BindChunk(uint8_t* body, uint32_t length, uint8_t* image);
bool Functions_BindChunk(uint8_t* body, uint32_t length, uint8_t* image);

void Main_FunctionsLoadChunk(const ChunkView& c);
void Main_CompiledBindingCreate();
void Main_CompiledBindingFree();
void Main_CompiledBindingEnterGlobals();
void Main_CompiledBindingBindReferences();

}  // namespace bw
