#pragma once
// Stand-in until runner/draw builds text drawing: the text routines the built-ins call. Fonts are
// opened but no glyphs are drawn yet, so text draws nothing and measures 0 pixels.

#include <cstdint>

// Draws UTF-8 text at (x, y) with the current font, colour, alpha and alignment; separation below
// 0 is the font's line height, a width limit below 0 is none.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t widthLimit);
// The width in pixels of the text broken at the width limit.
int32_t Text_MeasureWidth(const char* text, int32_t separation, int32_t widthLimit);
