#pragma once
// The hero sheets: pictures the hero's sprites are cut from at fixed places. Every cell the
// slicing takes holds the hero's head, body or whole figure, facing and posed as the sprite that
// takes it needs, so the cut-up sprites show him standing, walking, swinging, holding up, hurt
// and falling in the cells the slicing has always read.

#include <cstddef>
#include <cstdint>

#include "runner/graphics/bitmap32.h"
#include "tools/datawin/figure_art.h"

namespace bw::datawin::art {

CBitmap32 HeroSheetArt(int32_t w, int32_t h, const PersonLook& look);
size_t HeroSheetCellCount();

}  // namespace bw::datawin::art
