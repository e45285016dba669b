#pragma once
// Modal message boxes over the game window.

#include <string>

namespace bw {

enum class MessageBoxChoice { Abort, Ignore, Unavailable };

// Shows the text with "Abort" and, when allowIgnore, "Ignore". Unavailable when no box can be
// shown (no display).
MessageBoxChoice MessageBox_ShowError(const char* caption, const std::string& text, bool allowIgnore);
// An information box with "OK", or "Yes" and "No" when question; *yes tells which closed it.
// False when no box can be shown (no display); the system's reason then goes to *reason.
bool MessageBox_Ask(const char* caption, const char* text, bool question, bool* yes, std::string* reason);

}  // namespace bw
