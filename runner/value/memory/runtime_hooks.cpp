/*
 * Holds the process's one hook table and the calls that go through it. Each writer looks up its
 * hook at the time of the call and falls back to a standard stream, so a hook set later takes
 * effect from the next text on.
 */
#include "runner/value/memory/runtime_hooks.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace bw {

RuntimeHooks& Value_RuntimeHooks() {
  // Built on the first call, so an owner can fill it during static initialisation whatever the
  // order of the source files.
  static RuntimeHooks hooks;
  return hooks;
}

void Value_MainConsolePrintf(const char* format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (Value_RuntimeHooks().mainConsoleWrite != nullptr) {
    Value_RuntimeHooks().mainConsoleWrite(text);
  } else {
    std::fputs(text, stdout);
    // Standard output may be buffered; the flush makes the line appear at once.
    std::fflush(stdout);
  }
}

void Value_ErrorConsoleWrite(const char* text) {
  if (text == nullptr) return;
  if (Value_RuntimeHooks().errorConsoleWrite != nullptr) {
    Value_RuntimeHooks().errorConsoleWrite(text);
  } else {
    std::fputs(text, stderr);
  }
}

void Value_DebugConsoleWrite(const char* text) {
  if (text == nullptr) return;
  if (Value_RuntimeHooks().debugConsoleWrite != nullptr) {
    Value_RuntimeHooks().debugConsoleWrite(text);
  } else {
    std::fputs(text, stderr);
  }
}

void Value_RuntimeRaiseError(const char* message, bool fatal, bool noThrow) {
  if (Value_RuntimeHooks().raiseError != nullptr) {
    Value_RuntimeHooks().raiseError(message, fatal, noThrow);
    return;
  }
  // Without a hook, fatal and noThrow have no effect and control returns to the reporter.
  Value_ErrorConsoleWrite(message);
  Value_ErrorConsoleWrite("\n");
}

}  // namespace bw

void bw::Console_DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_list again;
  va_copy(again, args);
  char text[1024];
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The length leaves out the terminator: 1023 characters fit, 1024 take the second pass.
  if (length >= static_cast<int>(sizeof text)) {
    // A longer line is written whole.
    std::string whole(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(whole.data(), whole.size(), format, again);
    bw::Value_DebugConsoleWrite(whole.c_str());
  } else if (length >= 0) {
    bw::Value_DebugConsoleWrite(text);
  }
  va_end(again);
}
