#pragma once
// A path drawn as a line strip into the vertex batch (path_draw.cpp).

#include <cstdint>

class PathAsset;

namespace bw {
// Draws the path as a line strip in the colour given (0xAABBGGRR) at the drawing depth; with
// absolute false it is moved so that it starts at (x, y).
void Draw_PathDraw(const PathAsset* path, float x, float y, bool absolute, uint32_t colour);
}  // namespace bw
