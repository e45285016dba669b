#include "runner/value/memory/stack_trace.h"

namespace bw::memory_detail {
StackTraceEntry* g_head = nullptr;
}  // namespace bw::memory_detail

StackTraceEntry* StackTrace_Push(StackTraceEntry* entry, const char* name, int32_t line) {
  entry->name = name;
  entry->line = line;
  entry->prev = bw::memory_detail::g_head;
  bw::memory_detail::g_head = entry;
  return entry;
}

void StackTrace_Pop(StackTraceEntry* entry) { bw::memory_detail::g_head = entry->prev; }

namespace bw {
StackTraceEntry* Value_StackTraceHead() { return memory_detail::g_head; }
}  // namespace bw
