#pragma once
// Stand-in pictures for a data file whose real art is not part of the project: a framed box in a
// colour of its own with a label written in a 3 x 5 pixel font, glyph frames for sprite fonts,
// and a tileset of framed tiles.

#include <cstdint>
#include <string>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

// Colour 0xAARRGGBB-free form: red, green, blue bytes (red lowest) with full alpha.
uint32_t PlaceholderColour(int32_t seed);

// A w x h box: a one-pixel frame, a darker fill, the label (for example the asset's index) in
// the top-left corner when it fits, and for frame i of n a tick along the bottom that moves with
// i, so that animation shows.
CBitmap32 PlaceholderBox(int32_t w, int32_t h, uint32_t colour, const std::string& label, int32_t frame,
                       int32_t frames);

// A w x h glyph frame: the character drawn in the 3 x 5 font at `scale`, in `colour`, on a clear
// background (letters in upper case; a character the font lacks shows as a filled block; a space
// is clear).
CBitmap32 GlyphFrame(int32_t w, int32_t h, char32_t c, uint32_t colour, int32_t scale);

// A tileset picture of columns x rows tiles of tileW x tileH: tile 0 is clear (the empty tile),
// every other tile a framed square coloured by its row.
CBitmap32 TilesetPicture(int32_t columns, int32_t rows, int32_t tileW, int32_t tileH);

}  // namespace bw::datawin
