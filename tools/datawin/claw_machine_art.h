#pragma once
// The claw machine's pictures, drawn for the places its Draw event puts them: the cabinet is drawn
// last, over the claw and the prizes, so its glass lets them show through; the claw hangs from
// its cable (stretched as it goes down), shut or open; a prize ball; the heap of prize balls, one
// fewer with each frame, from a full machine at frame 0 to an empty one.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

// The cabinet's glass, for a 32 x 48 cabinet: the window the claw moves in, and the chute at its
// bottom left down which a won prize falls. Their pixels are see-through.
struct ClawGlass {
  int32_t left, top, right, bottom;  // inclusive
};
constexpr ClawGlass kClawWindow{2, 12, 29, 27};
constexpr ClawGlass kClawChute{3, 28, 10, 38};

void DrawClawCabinet(CBitmap32& p, uint32_t colour, int32_t frame);
// Frame 0 shut, 1 open.
void DrawClaw(CBitmap32& p, int32_t frame);
void DrawPrizeBall(CBitmap32& p);
// Frame k shows 5 - k balls (none from frame 5 on).
void DrawPrizePile(CBitmap32& p, int32_t frame);

}  // namespace bw::datawin::art
