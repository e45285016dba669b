#pragma once
// Entry points of the drawing subsystem (text) that these built-ins call, with a stand-in
// definition in seams_text.cpp until the drawing subsystem's text arrives.

#include <cstdint>

// Owner: drawing (text). Draws UTF-8 text at (x, y) with the current font, colour, alpha and
// alignment; separation below 0 is the font's line height, a width limit below 0 is none.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t widthLimit);
// Owner: drawing (text). The width in pixels of the text broken at the width limit.
int32_t Text_MeasureWidth(const char* text, int32_t separation, int32_t widthLimit);
