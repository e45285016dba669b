#pragma once
// Drawing texts with the font in use: lines broken at line breaks and the width limit, placed by
// the text alignments, with the draw colour and alpha or a gradient, plain or scaled and rotated;
// and drawing a text element laid out by Text_LayoutElement.

#include <cstdint>

class TStringList;
struct FontEffectSettings;

namespace bw {
// separation below 0: the font's line height; width limit below 0: none.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t widthLimit);
// c1 top-left, c2 top-right, c3 bottom-right, c4 bottom-left of each line.
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t widthLimit,
                         uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
// angle in degrees.
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation,
                              int32_t widthLimit, float xScale, float yScale, float angle);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation,
                                    int32_t widthLimit, float xScale, float yScale, float angle,
                                    uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
// settings null: the font's own. The baseline flag is set for sequence text tracks.
void Text_DrawLayout(float x, float y, const TStringList* lines, float characterSpacing,
                         const FontEffectSettings* settings, bool baseline);
}  // namespace bw
