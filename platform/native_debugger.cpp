/*
 * Linux gives the tracer's process id, 0 for none, in /proc/self/status; it is read afresh at each
 * call, and an unreadable file counts as no tracer.
 */
#include "platform/native_debugger.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool NativeDebugger_Attached() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return false;
  char line[256];
  long tracer = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      tracer = std::strtol(line + 10, nullptr, 10);
      break;
    }
  }
  std::fclose(status);
  return tracer != 0;
}

void NativeDebugger_Break() {
  if (NativeDebugger_Attached()) std::raise(SIGTRAP);
}
