#pragma once
// Laying out the text of a text element of a room layer inside its frame: paragraphs at line
// breaks, word wrapping at the frame width, character, line and paragraph spacing, and the
// horizontal (left, centre, right, stretch) and vertical (top, middle, bottom) alignments.
// Measured with the font in use (Text_SelectFont).

#include <cstdint>

class TStringList;

namespace bw {
// The alignment word: horizontal in the low byte (0 left, 1 centre, 2 right, 3 stretch),
// vertical in the next (0 top, 1 middle, 2 bottom; applied only when wrapping).
void Text_LayoutElement(const char* text, TStringList* list, int32_t frameWidth,
                            int32_t frameHeight, uint32_t alignment, bool wrap,
                            float characterSpacing, float lineSpacing, float paragraphSpacing,
                            float* widest, float* totalHeight);
}  // namespace bw
