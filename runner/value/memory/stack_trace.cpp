#include "runner/value/memory/stack_trace.h"

namespace bw::stack_trace_detail {
StackTraceEntry* g_head = nullptr;
}  // namespace bw::stack_trace_detail

StackTraceEntry* StackTrace_Push(StackTraceEntry* entry, const char* name, int32_t line) {
  entry->name = name;
  entry->line = line;
  entry->prev = bw::stack_trace_detail::g_head;
  bw::stack_trace_detail::g_head = entry;
  return entry;
}

void StackTrace_Pop(StackTraceEntry* entry) { bw::stack_trace_detail::g_head = entry->prev; }

namespace bw {
StackTraceEntry* StackTrace_Head() { return stack_trace_detail::g_head; }
}  // namespace bw
