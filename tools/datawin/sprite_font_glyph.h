#pragma once
// The frames of a sprite font: frame i of a font sprite shows one character, white on clear.
// A frame with room for the sprite-font face at ten pixels or more is rasterised from it
// (font_raster.h); a smaller one, where the face's strokes would merge, is drawn from the
// hand-made pixel font (pixel_font.h).

#include <cstdint>
#include <string>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

// The smallest pixel size the sprite-font face is rasterised at.
constexpr int32_t kSmallestRasterisedGlyphSize = 10;
// The dialogue's answer cursor. No face has a glyph for this control character, so its frame
// shows a solid mark pointing right, as tall as the font's capitals, at the frame's left edge:
// drawn just before an answer, it points at the word the action key picks.
constexpr char32_t kAnswerCursorMark = U'\x88';

// The w x h frame of character c; false with *error when the face does not load, or the frame is
// too small for either font, or the pixel font a small frame takes has no glyph for c.
bool SpriteFontGlyph(int32_t w, int32_t h, char32_t c, CBitmap32* out, std::string* error);

}  // namespace bw::datawin
