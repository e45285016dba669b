// Stand-in until runner/debug builds the debugger link and the debug information (see
// debugger_standin.h).
#include "runner/debug/debugger_standin.h"

namespace bw::debugger_standin_detail {
std::vector<std::string> g_debugMessages;
}  // namespace bw::debugger_standin_detail

namespace bw {
bool DebugInfo_LookupPosition(const VM_Frame*, const char**, int32_t*, const char**) {
  return false;
}
const char* CodeFrame_RoutineName(const VM_Frame*) { return nullptr; }
bool Debug_IsConnected() { return false; }
void Debug_SendConsoleText(const char*) {}
void Debug_BreakOnError(const char*) {}
void Debug_QueueMessage(int32_t, const char* text) {
  debugger_standin_detail::g_debugMessages.emplace_back(text);
}
const std::vector<std::string>& Debug_QueuedMessages() {
  return debugger_standin_detail::g_debugMessages;
}
void Debug_ClearQueuedMessages() { debugger_standin_detail::g_debugMessages.clear(); }
}  // namespace bw

// Nothing to poll without a debugger link.
void Debug_NetworkPoll() {}
