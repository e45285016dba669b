/*
 * Backs the running-code queries with two plain globals, null until something stores to them, and
 * turns a message box into a count plus a copy of its text that can be read afterwards. Debug
 * console output goes to standard error.
 */
#include "runner/value/seams_registries.h"

#include <cstdarg>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// branch code: the running code

namespace bw {
CInstance* g_seamRunningSelf = nullptr;
VxObjectBase* g_seamRunningStatics = nullptr;
CInstance* CurrentCodeSelf() { return g_seamRunningSelf; }
VxObjectBase* CurrentCodeStatics() { return g_seamRunningStatics; }

}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystem 5

namespace bw {
int32_t g_messageBoxCount = 0;
char g_lastMessageBox[256] = {};
}  // namespace bw
void ShowMessageBox(const char* text) {
  ++bw::g_messageBoxCount;
  // Each call replaces the previous text; one longer than 255 characters is cut to leave room for
  // the terminator.
  std::snprintf(bw::g_lastMessageBox, sizeof bw::g_lastMessageBox, "%s", text);
}

// ---------------------------------------------------------------------------------------------
// subsystem 2

void DebugConsole_Printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
}
