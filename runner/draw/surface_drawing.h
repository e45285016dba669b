#pragma once
// Surfaces drawn as images into the current target, through the texture drawing routines with
// the surface's colour texture. Colours are 0xBBGGRR words with a separate alpha 0..1; angles
// are radians. An absent surface draws nothing.

#include <cstdint>

namespace bw {
void Surface_DrawSimple(int32_t id, float x, float y, float alpha);
// Rotated about its top-left corner.
void Surface_Draw(int32_t id, float x, float y, float xScale, float yScale, float angle,
                      uint32_t colour, float alpha);
// Four corner colours (top-left, top-right, bottom-right, bottom-left) under one alpha.
void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x,
                             float y, float xScale, float yScale, float angle, uint32_t c1,
                             uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
// Also reports an absent surface.
void Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, uint32_t colour, float alpha);
// Only when both the given size and the surface's are positive: never mirrored.
void Surface_DrawStretched(int32_t id, float x, float y, float width, float height,
                               uint32_t colour, float alpha);
// Repeated across the area (left, top, width, height) in the directions asked.
void Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileH,
                           bool tileV, float areaLeft, float areaTop, float areaWidth,
                           float areaHeight, uint32_t colour, float alpha);
}  // namespace bw
