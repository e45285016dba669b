#pragma once
// A modal error box over the game window.

#include <string>

namespace bw {

enum class MessageBoxChoice { Abort, Ignore, Unavailable };

// Shows the text with "Abort" and, when allowIgnore, "Ignore". Unavailable when no box can be
// shown (no display).
MessageBoxChoice MessageBox_ShowError(const char* caption, const std::string& text, bool allowIgnore);

}  // namespace bw
