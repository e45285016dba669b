#pragma once
// Textured quads into the vertex batch: a whole texture of the texture table, or the region of
// a texture page one page entry names, placed where the untrimmed frame would put it. Each call
// answers false when the texture is missing or cannot be loaded.
//
// Colours are 0xBBGGRR words with a separate alpha 0..1; -1 is white. Angles are radians;
// a corner at local (lx, ly) about the pivot (px, py) lands at
// (px + cos a lx + sin a ly, py - sin a lx + cos a ly).

#include <cstdint>

struct GPUTexture;
struct TexturePageEntry;

namespace bw {
bool GR_Texture_Draw(int32_t index, float xOrigin, float yOrigin, float x, float y, float xScale,
                          float yScale, float angle, uint32_t colour, float alpha);
bool GR_TPE_Draw(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha);
bool GR_Texture_DrawPart(int32_t index, float left, float top, float width, float height, float x,
                              float y, float xScale, float yScale, float angle, uint32_t colour,
                              float alpha);
bool GR_TPE_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height,
                          float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                          float alpha);
// Four corner colours c1..c4 (TL, TR, BR, BL) under one alpha.
bool GR_Texture_DrawGeneral(int32_t index, float left, float top, float width, float height,
                                 float x, float y, float xScale, float yScale, float angle, uint32_t c1,
                                 uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
bool GR_TPE_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height,
                             float x, float y, float xScale, float yScale, float angle, uint32_t c1,
                             uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
// Repeats the image across the area (left, top, width, height) in the directions asked; false
// when a scaled tile is less than a pixel.
bool GR_Texture_DrawTiled(int32_t index, float xOrigin, float yOrigin, float x, float y,
                               float xScale, float yScale, bool tileH, bool tileV, float areaLeft,
                               float areaTop, float areaWidth, float areaHeight, uint32_t colour,
                               float alpha);
// Repeats the frame over the view's culling rectangle (the area arguments are not used); under a
// perspective projection, or with neither direction asked, one frame.
bool GR_TPE_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                           float xScale, float yScale, bool tileH, bool tileV, float areaLeft,
                           float areaTop, float areaWidth, float areaHeight, uint32_t colour,
                           float alpha);
bool GR_TPE_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3,
                         float y3, float x4, float y4, uint32_t colour, float alpha);
// White at the given alpha.
bool GR_Texture_DrawSimple(int32_t index, float x, float y, float alpha);
bool GR_TPE_DrawSimple(TexturePageEntry* entry, float x, float y, float alpha);
// Corners TL, TR, BR, BL with colours c1..c4 (alpha in the top byte); always true.
bool GR_Texture_DrawQuad(GPUTexture* texture, float x1, float y1, float x2, float y2, float x3,
                              float y3, float x4, float y4, float uLeft, float vTop, float uRight,
                              float vBottom, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4);
}  // namespace bw
