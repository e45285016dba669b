#pragma once
// The bodies of the arcade's machines, drawn to stand where the cabinets draw them: an upright
// cabinet (24 x 40, its origin at the middle of its foot) whose dark screen bezel frames the
// small screen drawn over it 27 to 31 pixels above its foot; the front panels of a cabinet
// somebody else plays, a coin door of its own on each frame; and the television set, a set on
// legs round the picture it shows.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

void DrawArcadeCabinet(CBitmap32& p, uint32_t colour, int32_t frame);
void DrawCabinetFront(CBitmap32& p, uint32_t colour, int32_t frame);
void DrawTelevision(CBitmap32& p, uint32_t colour, int32_t frame);

}  // namespace bw::datawin::art
