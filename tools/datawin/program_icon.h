#pragma once
// The program's icon for the desktop: the hero as the game's own art draws him, standing and
// facing the player, on a rounded panel of the title's purple, square and scaled up pixel by
// pixel, so the menu entry shows what the game shows.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

// The icon at `size` x `size` pixels (a multiple of 16 draws the figure's pixels whole).
CBitmap32 ProgramIcon(int32_t size);

}  // namespace bw::datawin
