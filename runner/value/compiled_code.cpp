#include "runner/value/compiled_code.h"

namespace bw::compiled_code_detail {
const CodeChunkView* g_codeChunk = nullptr;
}  // namespace bw::compiled_code_detail

namespace bw {

CompiledRoutines g_compiledRoutines = {nullptr, 0};

const CompiledRoutineEntry* CompiledRoutineTable(int32_t* count) {
  *count = g_compiledRoutines.count;
  return g_compiledRoutines.entries;
}

void SetCompiledRoutineTable(CompiledRoutineEntry* entries, int32_t count) {
  g_compiledRoutines = {entries, count};
}

const CodeChunkView* GameData_CodeChunk() { return compiled_code_detail::g_codeChunk; }
void SetGameDataCodeChunk(const CodeChunkView* view) { compiled_code_detail::g_codeChunk = view; }

}  // namespace bw
