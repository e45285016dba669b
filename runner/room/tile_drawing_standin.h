#pragma once
// Stand-in until runner/room builds the tile and sequence drawing (tile_drawing.h,
// sequence_drawing.h): the drawers draw nothing yet; the calls count what they were given (tests).

#include <cstdint>

namespace bw {
int32_t TileDrawing_CallsForTests();
}  // namespace bw
