/*
 * Holds the tables of the loaded game and hands them to the runtime. The setters keep the pointers
 * they are given and copy nothing behind them, so the tables must stay alive until they are
 * replaced or cleared. The two debug lookups follow offsets into the image, checking each before
 * reading through it, and answer null when a check fails.
 */
#include "runner/value/heap/compiled_code.h"

#include <cstring>

namespace bw {
namespace {
const CodeChunkView* g_codeChunk = nullptr;
const DebugInfoView* g_debugInfo = nullptr;

// Copying the bytes lets the word be read at any alignment, which Value_DebugCodeText relies on.
uint32_t WordAt(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

CompiledRoutines g_compiledRoutines = {nullptr, 0};

const CompiledRoutineEntry* Value_CompiledRoutineTable(int32_t* count) {
  *count = g_compiledRoutines.count;
  return g_compiledRoutines.entries;
}

void Value_SetCompiledRoutineTable(CompiledRoutineEntry* entries, int32_t count) {
  g_compiledRoutines = {entries, count};
}

const CodeChunkView* Value_GameDataCodeChunk() { return g_codeChunk; }
void Value_SetGameDataCodeChunk(const CodeChunkView* view) { g_codeChunk = view; }

const DebugInfoView* Value_DebugInfo() { return g_debugInfo; }
void Value_SetDebugInfo(const DebugInfoView* view) { g_debugInfo = view; }

const uint32_t* DebugInfo_GetCodeRecord(int32_t n) {
  const DebugInfoView* d = g_debugInfo;
  if (d == nullptr || d->image == nullptr || n < 0 || static_cast<uint32_t>(n) >= d->indexCount) return nullptr;
  const uint32_t i = d->indexes[n];
  if (i >= d->offsetCount) return nullptr;
  const uint32_t at = d->offsets[i];
  // The size test comes first so that size - 4 cannot wrap below zero. The offset must be a
  // multiple of 4 because the record is returned as a pointer to 32-bit words.
  if (at == 0 || d->size < 4 || at > d->size - 4 || (at & 3) != 0) return nullptr;
  // The record's words must lie inside the image too.
  const uint32_t words = WordAt(d->image + at);
  // Dividing the room left avoids the overflow that words * 4 could have. With size 100 and offset
  // 40, (100 - 40 - 4) / 4 allows 14 words, which end exactly at 100.
  if (words > (d->size - at - 4) / 4) return nullptr;
  return reinterpret_cast<const uint32_t*>(d->image + at);
}

const char* Value_DebugCodeText(int32_t n) {
  const DebugInfoView* d = g_debugInfo;
  if (d == nullptr || d->image == nullptr || n < 0 || static_cast<uint32_t>(n) >= d->scriptCount) return nullptr;
  const uint32_t at = d->scripts[n];
  if (at == 0 || d->size < 4 || at > d->size - 4) return nullptr;
  // The text is two steps away: scripts[n] locates a word, and that word holds the offset of the
  // text.
  const uint32_t text = WordAt(d->image + at);
  if (text == 0 || text >= d->size) return nullptr;
  // The terminator must lie inside the image, so that callers can read the result as a C string
  // without running past the end.
  if (std::memchr(d->image + text, 0, d->size - text) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(d->image + text);
}

// Event routines share the routine field with script routines.
CompiledRoutine Value_CompiledEntryRoutine(const CompiledRoutineEntry* entry) { return entry->routine; }
void Value_FillCompiledEntry(CompiledRoutineEntry* entry, const char* name, CompiledRoutine routine) {
  entry->name = name;
  entry->routine = routine;
  entry->ref = nullptr;
}

int32_t g_localSlotCount = 0;
uint32_t g_instanceVariableCount = 2;
int32_t Value_LocalSlotCount() { return g_localSlotCount; }

}  // namespace bw
