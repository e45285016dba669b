#pragma once
// Cutting a text into lines for drawing and measuring: lines end at CR or LF (a CR-LF or LF-CR
// pair is one break) and, with a width limit, by word wrapping measured with the advances of the
// font in use (Text_SelectFont). Wrapping never splits or hyphenates a word.

#include <cstdint>

class TStringList;

namespace bw {
// Fills the list (cleared first). A width limit below 0 is none. A limit too small for one
// character stops breaking with a line on the main console, keeping the lines made so far.
void Text_BreakLines(const char* text, int32_t widthLimit, TStringList* list);
bool Text_IsWhitespace(uint32_t c);
}  // namespace bw
