#pragma once
// Fake pictures for a data file whose real art is not part of the project: a framed box in a
// colour of its own with a label written in the pixel font (pixel_font.h), and a tileset of
// framed tiles.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

// Colour 0xAARRGGBB-free form: red, green, blue bytes (red lowest) with full alpha.
uint32_t PlaceholderColour(int32_t seed);

// A w x h box: a one-pixel frame, a darker fill, the label (for example the asset's index) in
// the top-left corner when it fits, and for frame i of n a tick along the bottom that moves with
// i, so that animation shows.
CBitmap32 PlaceholderBox(int32_t w, int32_t h, uint32_t colour, const std::string& label, int32_t frame,
                       int32_t frames);

// A tileset picture of columns x rows tiles of tileW x tileH: tile 0 is clear (the empty tile),
// every other tile a framed square coloured by its row.
CBitmap32 TilesetPicture(int32_t columns, int32_t rows, int32_t tileW, int32_t tileH);

// A picture of numbered cells, for a sheet that others cut pieces from at fixed places: the w x h
// picture is cut into grid x grid cells, numbered in reading order, and each listed piece (left,
// top, width, height) is laid over them as a cell of its own, numbered on from there. A cell has
// a one-pixel frame and its number in the top-left corner when it fits. Every pixel is opaque and
// tells where on the picture it lies, so a cut piece can be checked by its pixels:
//   red bits 0-6   x mod 128            red bit 7    set on a cell's frame and number
//   green          y mod 256            blue bit 0   bit 8 of y
//   blue bits 1-3  seed mod 8 (which picture)        blue bits 4-7  the cell's shade
CBitmap32 CellSheet(int32_t w, int32_t h, int32_t grid, const std::vector<std::array<int32_t, 4>>& pieces,
                    int32_t seed);

}  // namespace bw::datawin
