/*
 * Empties chosen buffers of the bound target through one device call, whose last argument is a bit
 * mask: 1 colour, 2 depth, 4 stencil.
 */
#include "runner/draw/clears.h"

#include "runner/base/colour.h"
#include "runner/graphics/vertex_batch.h"

void bw::Draw_Clear(uint32_t colour) {
  Graphics::FlushBatch();
  Graphics::Clear(colour, 1.0f, 0, 7);
}

// The shift binds before the OR: alpha 0.5 gives 127, so 0x0000FF becomes 0x7F0000FF. Bits already
// in the colour's top byte stay set.
void bw::Draw_ClearAlpha(uint32_t colour, float alpha) { Draw_Clear(colour | bw::Base_AlphaToByte(alpha) << 24); }

void bw::Draw_ClearDepth(float depth) {
  Graphics::FlushBatch();
  Graphics::Clear(0, depth, 0, 2);
}

void bw::Draw_ClearStencil(int32_t stencil) {
  Graphics::FlushBatch();
  Graphics::Clear(0, 0.0f, stencil, 4);
}

void bw::Draw_ClearExt(bool hasColour, uint32_t colour, bool hasDepth, float depth, bool hasStencil,
                       int32_t stencil) {
  Graphics::FlushBatch();
  const uint32_t flags = (hasColour ? 1u : 0u) | (hasDepth ? 2u : 0u) | (hasStencil ? 4u : 0u);
  Graphics::Clear(hasColour ? colour : 0, hasDepth ? depth : 0.0f, hasStencil ? stencil : 0, flags);
}
