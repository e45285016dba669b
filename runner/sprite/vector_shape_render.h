#pragma once
// Writes the triangles of vector shapes into the vertex batch: fills (solid, gradient, bitmap)
// and outlines, each with its anti-aliasing fringe when asked.

#include <cstdint>
#include <vector>

#include "runner/graphics/matrix4.h"

struct CSprite;
struct GPUTexture;
struct VectorItem;
struct VectorSubShape;

namespace bw {
// Draws every mesh of a shape item (type 1; other items draw nothing).
void VectorShapeItem_Render(const CSprite* sprite, const VectorItem* item, const Matrix4& matrix,
                                  float fringeScale, bool antiAlias, bool textured,
                                  const Matrix4& gradientBase, const int32_t colour[4],
                                  const int32_t fringeColour[4], const int32_t multiply[4],
                                  const int32_t add[4], const int32_t fringeAdd[4],
                                  GPUTexture* spriteTexture, float su, float sv);

// The colours of one draw: the caller's colour and fringe colour, the placement's multiply, add
// and fringe add, each (red, green, blue, alpha).
struct VectorDrawColours {
  const int32_t* colour;
  const int32_t* fringeColour;
  const int32_t* multiply;
  const int32_t* add;
  const int32_t* fringeAdd;
};

void Sprite_VectorSubShapesRender(const CSprite* sprite, const std::vector<VectorSubShape>& subShapes,
                            const Matrix4& matrix, float fringeScale, bool antiAlias,
                            bool textured, const Matrix4& gradientBase,
                            const VectorDrawColours& colours, GPUTexture* spriteTexture, float su,
                            float sv);
}  // namespace bw
