#pragma once
// The text renderer's state: the current font and the two text alignments, and the font every
// draw and measure uses (the current font when it exists, else the built-in default font).

#include <cstdint>

class CFontBw;

namespace bw {
// An index naming an existing font becomes current; any other value selects the default font
// (-1) and makes sure it exists.
void Text_SetFont(int32_t font);
int32_t Text_GetFont();
// 1 and 2 are kept; anything else is 0 (left, top).
void Text_SetHAlign(int32_t align);
void Text_SetVAlign(int32_t align);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// At game end: default font, left and top, the default draw colour at full alpha.
void Text_ResetState();
// Picks the font in use for the next draw or measure.
void Text_SelectFont();

// The font chosen by the last Text_SelectFont; never null after it.
CFontBw* Draw_TextFontInUse();
}  // namespace bw
