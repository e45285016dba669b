#pragma once
// Stand-in until runner/input builds the system and device built-ins: the operating-system
// variables read fixed answers, kept as Windows gives them.

#include <cstdint>

namespace bw {
// Answers of the operating-system variables (os_type ...).
struct OsVariableState {
  int32_t osType = 0, osDevice = 0, osVersion = 0, osBrowser = -1;
  int32_t browserWidth = 0, browserHeight = 0;
};
extern OsVariableState g_osVars;
}  // namespace bw

// Registers the operating-system variables (after the runtime's own global variables).
void OsVariables_Register();
