#include "runner/value/memory/runtime_hooks.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace bw {

RuntimeHooks& Runtime_Hooks() {
  static RuntimeHooks hooks;
  return hooks;
}

void MainConsole_Printf(const char* format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (Runtime_Hooks().mainConsoleWrite != nullptr) {
    Runtime_Hooks().mainConsoleWrite(text);
  } else {
    std::fputs(text, stdout);
    std::fflush(stdout);
  }
}

void ErrorConsole_Write(const char* text) {
  if (text == nullptr) return;
  if (Runtime_Hooks().errorConsoleWrite != nullptr) {
    Runtime_Hooks().errorConsoleWrite(text);
  } else {
    std::fputs(text, stderr);
  }
}

void DebugConsole_Write(const char* text) {
  if (text == nullptr) return;
  if (Runtime_Hooks().debugConsoleWrite != nullptr) {
    Runtime_Hooks().debugConsoleWrite(text);
  } else {
    std::fputs(text, stderr);
  }
}

void Runtime_RaiseError(const char* message, bool fatal, bool noThrow) {
  if (Runtime_Hooks().raiseError != nullptr) {
    Runtime_Hooks().raiseError(message, fatal, noThrow);
    return;
  }
  ErrorConsole_Write(message);
  ErrorConsole_Write("\n");
}

}  // namespace bw

void Console_DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char text[1024];
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length >= static_cast<int>(sizeof text)) {
    // A longer line is written whole.
    std::string whole(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(whole.data(), whole.size(), format, again);
    bw::DebugConsole_Write(whole.c_str());
  } else if (length >= 0) {
    bw::DebugConsole_Write(text);
  }
  va_end(again);
}
