/*
 * Turns a report into either a raised error or a pending flag, depending on one process-wide
 * suppression switch. Both report routes test the switch first, then build a bounded message on
 * the stack and pass it to Value_RuntimeRaiseError. The last error text is kept apart: reporting
 * here does not set it.
 */
#include "runner/value/memory/runtime_error.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
bool g_suppressed = false;
bool g_pending = false;
std::string g_lastErrorText;
}  // namespace

bool Value_ErrorReportingSuppressed() { return g_suppressed; }

// Handing back the old setting lets scopes nest: an inner scope gets true and puts true back, so
// reporting stays suppressed until the outer one ends.
bool Value_SetErrorReportingSuppressed(bool suppressed) {
  const bool previous = g_suppressed;
  g_suppressed = suppressed;
  return previous;
}

// The pointer is good only until the next Value_SetLastErrorText.
const char* Value_LastErrorText() { return g_lastErrorText.c_str(); }
void Value_SetLastErrorText(const char* text) { g_lastErrorText = text ? text : ""; }

void Value_ErrorConsolePrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

bool Value_ErrorPending() { return g_pending; }
void Value_SetErrorPending(bool pending) { g_pending = pending; }

void Value_RuntimeReportErrorV(const char* format, va_list args) {
  if (g_suppressed) {
    // The message is dropped unformatted; only the flag tells the caller that something failed.
    g_pending = true;
    return;
  }
  char message[RUNTIME_ERROR_MESSAGE_SIZE] = "";
  // A null format leaves the message empty; otherwise at most 1023 characters and the terminator
  // fit.
  if (format != nullptr) std::vsnprintf(message, sizeof message, format, args);
  Value_RuntimeRaiseError(message, true, false);
}

}  // namespace bw

void bw::Runtime_ReportError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  bw::Value_RuntimeReportErrorV(format, args);
  va_end(args);
}

void bw::Runtime_ReportErrorText(const char* text) {
  if (bw::g_suppressed) {
    bw::g_pending = true;
    return;
  }
  // The text is the format, as callers promise it holds no conversion specifier; it is still
  // passed as an argument so that a stray '%' cannot read the stack.
  char message[bw::RUNTIME_ERROR_MESSAGE_SIZE];
  std::snprintf(message, sizeof message, "%s", text == nullptr ? "" : text);
  bw::Value_RuntimeRaiseError(message, true, false);
}

// Suppression is not consulted here, so console text still appears during a tolerant evaluation.
void bw::ErrorConsole_Printf(const char* format, ...) {
  char text[1024] = "";
  va_list args;
  va_start(args, format);
  if (format != nullptr) std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  bw::Value_ErrorConsoleWrite(text);
}
