#pragma once
// The code the value runtime runs, as the game data loader publishes it: the compiled routine
// table (routines by "bws_..." name) and the CODE chunk of the loaded image. Both are plain
// records the loader sets when it binds a game and clears when it frees it; code units and
// scripts read them here, so the runtime needs nothing from the loader itself.

#include <cstddef>
#include <cstdint>

#include "runner/value/heap/rvalue.h"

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

namespace bw {

// The routine table of the loaded compiled code, count entries; null when there is none.
struct CompiledRoutines {
  CompiledRoutineEntry* entries;
  int32_t count;
};
extern CompiledRoutines g_compiledRoutines;
const CompiledRoutineEntry* Value_CompiledRoutineTable(int32_t* count);
void Value_SetCompiledRoutineTable(CompiledRoutineEntry* entries, int32_t count);

// The CODE chunk as the pre-scan found it; null when the data has none.
struct CodeChunkView {
  const uint8_t* image;
  size_t imageSize;
  int32_t count;            // code entries
  const uint32_t* offsets;  // image offset of each code entry
  bool newFormat;           // the newer-data-format switch
};
const CodeChunkView* Value_GameDataCodeChunk();
void Value_SetGameDataCodeChunk(const CodeChunkView* view);

// The debug-information file's tables as the loader stored them (every table bounds-checked by
// its reader, counts in words); null while no such file is loaded. A code unit takes its debug
// table and its source text from here as it binds.
struct DebugInfoView {
  const uint8_t* image;
  uint32_t size;
  const uint32_t* indexes;  // DBGI: a code number's record index
  uint32_t indexCount;
  const uint32_t* offsets;  // DBGI: a record's image offset
  uint32_t offsetCount;
  const uint32_t* scripts;  // SCPT: by code number, the offset of the word that holds its text's offset
  uint32_t scriptCount;
};
const DebugInfoView* Value_DebugInfo();
void Value_SetDebugInfo(const DebugInfoView* view);
// The debug-information record of a code number (its word count, then its words), null when
// there is none or it lies outside the image.
const uint32_t* DebugInfo_GetCodeRecord(int32_t codeNumber);
// The source text the SCPT table gives a code number, null when there is none.
const char* Value_DebugCodeText(int32_t codeNumber);

// The routine of an entry, read in one place whatever form its records take.
CompiledRoutine Value_CompiledEntryRoutine(const CompiledRoutineEntry* entry);
// Test support: fills one entry.
void Value_FillCompiledEntry(CompiledRoutineEntry* entry, const char* name, CompiledRoutine routine);

// The local-variable slot count of the variable chunk (the size of script call frames), which
// the loader writes when it binds the chunk and clears when it frees the game.
int32_t Value_LocalSlotCount();
extern int32_t g_localSlotCount;
// The instance variable count of the same chunk: the slot count every instance records and new
// structs start with, 2 until a file sets it (the loader writes it, and puts 2 back as it frees).
extern uint32_t g_instanceVariableCount;

}  // namespace bw
