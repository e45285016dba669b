#pragma once
// The size of a text in pixels with the font in use, broken into lines as it would be drawn.

#include <cstdint>

namespace bw {
// Line height + separation × (lines − 1), 0 without lines; a negative separation is the font's
// line height.
int32_t Text_MeasureHeight(const char* text, int32_t separation, int32_t widthLimit);
// The widest line (separation does not matter), 0 without lines.
int32_t Text_MeasureWidth(const char* text, int32_t separation, int32_t widthLimit);
}  // namespace bw
