/*
 * Links caller-owned entries into a list, so an entry must stay alive until it is popped.
 */
#include "runner/value/memory/stack_trace.h"

namespace bw::value {
StackTraceEntry* g_head = nullptr;
}  // namespace bw::value

StackTraceEntry* bw::StackTrace_Push(StackTraceEntry* entry, const char* name, int32_t line) {
  entry->name = name;
  entry->line = line;
  entry->prev = bw::value::g_head;
  bw::value::g_head = entry;
  return entry;
}

// Pop innermost first: popping an outer entry also unlinks those above it.
void bw::StackTrace_Pop(StackTraceEntry* entry) { bw::value::g_head = entry->prev; }

namespace bw {
StackTraceEntry* Value_StackTraceHead() { return value::g_head; }
}  // namespace bw
