#pragma once
// Debug text: lines of the runner's small bitmap font (debug_text_font.h) drawn through the
// vertex batch, for the texture-group information and other text drawn over the game even while
// the overlay's GUI is closed. Draw between DebugOverlay_Begin2D and DebugOverlay_End2D.

#include <cstdint>

struct GPUTexture;

namespace bw {
// The font's texture, made from the built-in image table the first time it is asked for.
GPUTexture* Debug_TextTexture();
// The height of the at sign plus two pixels.
int32_t Debug_TextLineHeight();

// Draws up to `maxChars` characters at (x, y) scaled by (xScale, yScale) in `colour`
// (0xAABBGGRR); a tab moves on to the next multiple of 64 pixels. Returns the width drawn.
int32_t DebugText_Draw(float x, float y, float xScale, float yScale, uint32_t colour, const char* text,
                       int32_t maxChars);
// Formats the text (up to 2047 characters) and draws it with a one-pixel outline; returns its
// width + 2, or 0 for a null format.
int32_t DebugText_DrawOutlined(float x, float y, uint32_t outlineColour, uint32_t textColour,
                               const char* format, ...) __attribute__((format(printf, 5, 6)));
// The sum of the glyph widths of up to `maxChars` characters.
int32_t DebugText_Width(const char* text, int32_t maxChars);
}  // namespace bw
