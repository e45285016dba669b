#pragma once
// Clearing the bound render target. Every clear first draws what the vertex batch holds, so
// that earlier drawing lands before it. Colour words carry their alpha byte.

#include <cstdint>

namespace bw {
// Colour (as given), depth 1 and stencil 0.
void Draw_Clear(uint32_t colour);
// The colour under the alpha (0..1) as a byte; depth 1 and stencil 0.
void Draw_ClearAlpha(uint32_t colour, float alpha);
void Draw_ClearDepth(float depth);
void Draw_ClearStencil(int32_t stencil);
// Only the parts that are present are cleared; with none the batch is still drawn.
void Draw_ClearExt(bool hasColour, uint32_t colour, bool hasDepth, float depth, bool hasStencil,
                   int32_t stencil);
}  // namespace bw
