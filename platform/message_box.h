#pragma once
// Modal message boxes. A box needs a display: with the offscreen or dummy video driver (headless
// runs, tests) or no display at all, none is shown and the caller hears so.

#include <string>

namespace bw {

enum class MessageBoxKind { Information, Error };

// False when no box can be shown on this process's video driver (offscreen, dummy).
bool MessageBox_CanShow();

constexpr int kMessageBoxUnavailable = -1;
constexpr int kMessageBoxDismissed = -2;

// Shows the text with the buttons (left to right; the first is the default of the Return key)
// and returns the index of the one chosen. Escape, or closing the box, chooses escapeIndex, or
// gives kMessageBoxDismissed when that is -1. kMessageBoxUnavailable when no box can be shown;
// the reason then goes to *reason when given.
int MessageBox_Choose(const char* caption, const char* text, MessageBoxKind kind,
                      const char* const* buttons, int count, int escapeIndex, std::string* reason);

// The box is as wide as its longest line, so MessageBox_Choose shows the text broken into lines
// that fit the screen: lines of at most `columns` characters, broken at spaces; a word longer
// than a line (a path) is broken after a slash where one falls in the line, else where the line is
// full. The text's own line breaks stay.
std::string MessageBox_WrapText(const std::string& text, size_t columns);

}  // namespace bw
