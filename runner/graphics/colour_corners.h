#pragma once
// The four corner colours of a textured quad drawn in one colour and alpha, optionally tagged so
// that a shader can tell the corners apart: corner 0 untagged, corner 1 bit 0 (red's lowest bit),
// corner 2 bit 16 (blue's lowest bit), corner 3 both. Corners are in the order the quad-drawing
// routines take them.

#include <cstdint>

namespace bw {
// The corner set for the colour and alpha (0..1). White (low 24 bits all set) comes from a set
// rebuilt only when the alpha changes. The set is shared: read it before the next call.
const uint32_t* Draw_QuadColours(uint32_t colour, float alpha);


// Whether quads are drawn with tagged corners (off at start).
void Graphics_DrawSetCornerTags(bool on);
bool Graphics_DrawCornerTags();

}  // namespace bw
