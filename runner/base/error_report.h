#pragma once
// Showing runtime errors: the error form, error_last, error_occurred and the abort of a fatal
// error.

#include <cstdint>
#include <string>

namespace bw {
// The runtime error path of scripts and built-ins: composes the report (the running event's
// context line, the script position) and throws it as a VxBWSException carrying the error
// struct, or, with noThrow or before the game's variable names exist, shows it with Error_Show.
void Main_RaiseRuntimeError(const char* message, bool fatal, bool noThrow);
}  // namespace bw
namespace bw {
// Shows an error text; a fatal one ends the game (room change -400) and asks the loop to quit.
void Error_Show(const char* text, bool fatal);

// The context line of the running event for a message (action number as reported).
std::string Main_RuntimeErrorContextLine(const char* message, int32_t actionNumber);
bool Base_ErrorAborting();
void Base_ErrorClearAborting();
// The form's text layout: the rule, then the text's lines with CR-LF line ends, tabs as 7
// spaces.
std::string Base_ErrorFormLayout(const char* text);
// The error form record: the laid-out text of the error on show and whether it may be ignored.
struct ErrorFormRecord {
  std::string text;
  bool allowIgnore = false;
};
ErrorFormRecord& Base_ErrorFormRecord();
// The game's abort-on-error option.
void Base_ErrorSetAbortOnError(bool on);
}  // namespace bw
