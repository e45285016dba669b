/*
 * Holds the process-wide registration of compiled routines and of the code chunk view, with plain
 * setters and getters. Only pointers are stored, so the registered table and view must outlive
 * their use.
 */
#include "runner/value/compiled_code.h"

namespace bw::compiled_code_detail {
const CodeChunkView* g_codeChunk = nullptr;
}  // namespace bw::compiled_code_detail

namespace bw {

CompiledRoutines g_compiledRoutines = {nullptr, 0};

// Before registration this returns null and sets the count to 0.
const CompiledRoutineEntry* CompiledRoutineTable(int32_t* count) {
  *count = g_compiledRoutines.count;
  return g_compiledRoutines.entries;
}

void SetCompiledRoutineTable(CompiledRoutineEntry* entries, int32_t count) {
  g_compiledRoutines = {entries, count};
}

const CodeChunkView* GameData_CodeChunk() { return compiled_code_detail::g_codeChunk; }
void SetGameDataCodeChunk(const CodeChunkView* view) { compiled_code_detail::g_codeChunk = view; }

// Event routines share the routine field with script routines.
CompiledRoutine CompiledEntryRoutine(const CompiledRoutineEntry* entry) { return entry->routine; }
void FillCompiledEntry(CompiledRoutineEntry* entry, const char* name, CompiledRoutine routine) {
  entry->name = name;
  entry->routine = routine;
  // Refilling an entry drops its earlier ref without releasing it.
  entry->ref = nullptr;
}

int32_t g_localSlotCount = 0;
int32_t LocalSlotCount() { return g_localSlotCount; }

}  // namespace bw
