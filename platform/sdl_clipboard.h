#pragma once
// The desktop's text clipboard, in UTF-8.

#include <string>

namespace bw {

// True when the clipboard holds text.
bool Clipboard_HasText();
// The clipboard's text; empty when it holds none or cannot be read.
std::string Clipboard_GetText();
// Replaces the clipboard's contents; the empty text empties it. False when the clipboard
// cannot be written (no video subsystem).
bool Clipboard_SetText(const std::string& text);

}  // namespace bw
