#pragma once
// A small filled ellipse of one colour as one textured quad: the quad samples, texel for texel,
// a picture of the circle polygon at the current precision (transparent outside), so the
// device sets up two triangles in place of one per side. The pixels lit are those the polygon
// itself lights wherever the two disagree by less than an eighth of a pixel; where that does not
// hold or the rest of the target could show the quad (a user program, blending or depth writes
// that a transparent texel would change, filtered sampling, a multisampled target), nothing is
// drawn and the caller draws the polygon. Main thread only.

#include <cstdint>

namespace bw {

// The ellipse centred on (cx, cy) with radii rx, ry (target units, already offset), in the full
// colour word `word`, at depth z. False when it is left to the caller.
bool Draw_EllipseQuadDraw(float cx, float cy, float rx, float ry, uint32_t word, float z);

// Test support: false makes every ellipse the caller's, to compare the two drawings.
bool& Draw_EllipseQuadAllowed();

}  // namespace bw
