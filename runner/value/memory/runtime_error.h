#pragma once
// Runtime_ReportError: the one entry for runtime errors of scripts and built-ins.
//
// While error reporting is live the message (formatted into 1,024 bytes, longer output cut) goes to
// the error reporter, which throws VxBWSException: the call does not return. While a caller
// evaluates something tolerantly (the debugger's watch expressions, the unhandled-exception path),
// reporting is suppressed: only the error-pending flag is set and the call returns, so every
// reporting routine must go on with its documented fallback result.

#include <cstdarg>

#include "runner/value/memory/setting_scope.h"

namespace bw {
void Runtime_ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text is used as the format; callers pass texts without conversion specifiers.
void Runtime_ReportErrorText(const char* text);
// Formats into 1,024 bytes (longer output is cut) and writes to the error console.
void ErrorConsole_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats straight to standard error, never through the error console: the collector thread
// reports through it.
void Value_ErrorConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace bw

namespace bw {

constexpr int RUNTIME_ERROR_MESSAGE_SIZE = 1024;

bool Value_ErrorReportingSuppressed();
// Returns the previous setting.
bool Value_SetErrorReportingSuppressed(bool suppressed);
// Set by a report made while suppressed; cleared by each Code_Execute.
bool Value_ErrorPending();
void Value_SetErrorPending(bool pending);

// Suppresses reporting for a scope and restores the previous setting.
using ErrorSuppressionScope = SettingScope<&Value_SetErrorReportingSuppressed>;

void Value_RuntimeReportErrorV(const char* format, va_list args);

// The text of the last error shown, read by the compile-error report; set by the error report.
const char* Value_LastErrorText();
void Value_SetLastErrorText(const char* text);

}  // namespace bw
