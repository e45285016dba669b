#pragma once
// Showing runtime errors: the error form, error_last, error_occurred and the abort of a fatal
// error.

#include <string>

// Shows an error text; a fatal one ends the game (room change -400) and asks the loop to quit.
void Error_Show(const char* text, bool fatal);
// True when the user chose Abort.
bool ErrorForm_Show(const char* text, bool allowIgnore);

namespace bw {
bool Error_Aborting();
void Error_ClearAborting();
// The form's text layout: the rule, then the text's lines with CR-LF line ends, tabs as 7
// spaces.
std::string ErrorForm_Layout(const char* text);
// The game's abort-on-error option.
void Error_SetAbortOnError(bool on);
}  // namespace bw
