#pragma once
// The text renderer's state: the current font and the two text alignments, and the font every
// draw and measure uses (the current font when it exists, else the built-in default font).

#include <cstdint>

class CFontBw;

namespace bw {
// An index naming an existing font becomes current; any other value selects the default font
// (-1) and makes sure it exists.
void Draw_TextSetFont(int32_t font);
int32_t Draw_TextGetFont();
// 1 and 2 are kept; anything else is 0 (left, top).
void Draw_TextSetHAlign(int32_t align);
void Draw_TextSetVAlign(int32_t align);
int32_t Draw_TextGetHAlign();
int32_t Draw_TextGetVAlign();
// At game end: default font, left and top, the default draw colour at full alpha.
void Draw_TextResetState();
// Picks the font in use for the next draw or measure.
void Draw_TextSelectFont();

// The font chosen by the last Draw_TextSelectFont; never null after it.
CFontBw* Draw_TextFontInUse();
}  // namespace bw
