// Stand-in until runner/main builds the debug console (see debug_console_standin.h).
#include "runner/main/debug_console_standin.h"

#include <cstdarg>
#include <cstdio>

void DebugConsole_Printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
}
