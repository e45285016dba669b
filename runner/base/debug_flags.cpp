#include "runner/base/debug_flags.h"

#include "runner/base/command_line.h"

namespace bw {
// The command line, the ini file and the built-ins already keep this word in the runner's
// switches; the overlay reads and writes that same word.
uint32_t& Base_DebugFlags() { return Base_Switches().debugOverlayFlags; }

uint32_t& Base_DebugCollapseFlags() {
  static uint32_t collapse = 0;
  return collapse;
}
}  // namespace bw
