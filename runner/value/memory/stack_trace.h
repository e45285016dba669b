#pragma once
// The script stack trace: every compiled routine links its own entry at the head on entry (its
// table name and the line it starts at), keeps the line current while it runs and unlinks the
// entry on every exit, normal or by exception. Error reports and the debugger read the list from
// the head (innermost first). Main-thread state.

#include <cstdint>

struct StackTraceEntry {
  StackTraceEntry* prev;
  const char* name;
  int32_t line;
};

namespace bw {
StackTraceEntry* StackTrace_Push(StackTraceEntry* entry, const char* name, int32_t line);
void StackTrace_Pop(StackTraceEntry* entry);
}  // namespace bw

namespace bw::value {
// The head of the list (Value_StackTraceHead).
extern StackTraceEntry* g_head;
}  // namespace bw::value

namespace bw {

// The innermost entry, null when no routine runs.
StackTraceEntry* Value_StackTraceHead();

// Pushes on construction and pops on every exit from the scope, inline: every routine call
// makes one, so the link and unlink cost a store or two rather than two calls.
class StackTraceScope {
 public:
  StackTraceScope(const char* name, int32_t line) {
    entry_.name = name;
    entry_.line = line;
    entry_.prev = value::g_head;
    value::g_head = &entry_;
  }
  ~StackTraceScope() { value::g_head = entry_.prev; }
  StackTraceScope(const StackTraceScope&) = delete;
  StackTraceScope& operator=(const StackTraceScope&) = delete;
  void SetLine(int32_t line) { entry_.line = line; }
  StackTraceEntry* Entry() { return &entry_; }

 private:
  StackTraceEntry entry_;
};

}  // namespace bw
