/*
 * Collects vertices in one static block and copies them into the vertex batch when the primitive
 * ends. Begin sets the kind and texture and resets the count, the vertex calls all append through
 * one helper, and end submits what has gathered. Colour, depth and texture coordinates are settled
 * as each vertex is added, so later changes to the drawing state do not touch vertices already
 * stored. Begin must come first, because the coordinate mapping uses the page entry and texture
 * size it recorded.
 */
#include "runner/draw/primitive_builder.h"

#include <algorithm>

#include "runner/base/colour.h"
#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

void Draw_MapPrimitiveUV(Graphics::TexturedVertex* v, float u, float vv);

struct PrimitiveBuilderPrimitive {
  int32_t kind = 0;
  int32_t texture = -1;
  const TexturePageEntry* entry = nullptr;
  float textureWidth = 0, textureHeight = 0;
  int32_t count = 0;
  // One fixed block: adding a vertex never allocates.
  Graphics::TexturedVertex vertices[kPrimitiveMaxVertices];
};
PrimitiveBuilderPrimitive g_primitive;

void PrimitiveBuilderAdd(float x, float y, float u, float v, uint32_t colour) {
  PrimitiveBuilderPrimitive& p = g_primitive;
  if (p.count >= kPrimitiveMaxVertices) return;
  Graphics::TexturedVertex& out = p.vertices[p.count++];
  out.x = x;
  out.y = y;
  // The depth is read for each vertex, so one primitive can span several depths if it changes
  // between calls.
  out.z = Base_DrawGetDepth();
  out.colour = colour;
  Draw_MapPrimitiveUV(&out, u, v);
}

// Whole primitives a count of vertices makes for each kind.
int32_t WholePrimitives(int32_t kind, int32_t count) {
  // Five vertices make 2 separate lines, 4 strip segments, 1 separate triangle or 3 strip
  // triangles. Too few for a strip or fan gives zero or a negative number, which is why the caller
  // tests for <= 0.
  switch (kind) {
    case 1: return count;
    case 2: return count / 2;
    case 3: return count - 1;
    case 4: return count / 3;
    default: return count - 2;  // strips and fans
  }
}

}  // namespace
}  // namespace bw

void bw::Draw_PrimitiveBegin(int32_t kind, int32_t texture, const TexturePageEntry* entry) {
  bw::PrimitiveBuilderPrimitive& p = bw::g_primitive;
  p.kind = kind;
  p.texture = texture;
  p.count = 0;
  p.entry = entry;
  // Zero sizes mark the mapping as unavailable, and they stay zero without an entry or when its
  // texture is not found.
  p.textureWidth = p.textureHeight = 0;
  if (entry == nullptr) return;
  // The entry's page replaces the texture argument.
  p.texture = entry->textureIndex;
  if (const TextureEntry* e = GR_Texture_Get(p.texture, false, false, false, true)) {
    p.textureWidth = static_cast<float>(e->imageWidth);
    p.textureHeight = static_cast<float>(e->imageHeight);
  }
}

namespace bw {
namespace {

// Writes u and v into the vertex, mapped into the current page entry's region when the
// primitive was begun with one (as they stand otherwise).
void Draw_MapPrimitiveUV(Graphics::TexturedVertex* v, float u, float vv) {
  const bw::PrimitiveBuilderPrimitive& p = bw::g_primitive;
  // For a region 64 wide at x 128 on a texture 256 wide, u 0.5 becomes (64 * 0.5 + 128) / 256 =
  // 0.625. The size tests also keep the division from being by zero.
  if (p.entry != nullptr && p.textureWidth > 0 && p.textureHeight > 0) {
    u = (static_cast<float>(p.entry->targetWidth) * u + static_cast<float>(p.entry->x)) / p.textureWidth;
    vv = (static_cast<float>(p.entry->targetHeight) * vv + static_cast<float>(p.entry->y)) / p.textureHeight;
  }
  v->u = u;
  v->v = vv;
}

}  // namespace
}  // namespace bw

// The zero coordinates are still mapped, so with a page entry they land on its region's top left
// corner.
void bw::Draw_Vertex(float x, float y) { bw::PrimitiveBuilderAdd(x, y, 0, 0, bw::Draw_GetColour()); }

void bw::Draw_VertexColour(float x, float y, uint32_t colour, float alpha) {
  bw::PrimitiveBuilderAdd(x, y, 0, 0, bw::Base_ColourWithAlpha(colour, bw::Base_AlphaToByte(alpha)));
}

void bw::Draw_VertexTexture(float x, float y, float u, float v) { bw::PrimitiveBuilderAdd(x, y, u, v, bw::Draw_GetColour()); }

void bw::Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha) {
  bw::PrimitiveBuilderAdd(x, y, u, v, bw::Base_ColourWithAlpha(colour, bw::Base_AlphaToByte(alpha)));
}

void bw::Draw_PrimitiveEnd() {
  const bw::PrimitiveBuilderPrimitive& p = bw::g_primitive;
  if (p.kind < 1 || p.kind > 6 || bw::WholePrimitives(p.kind, p.count) <= 0) return;
  GPUTexture* texture = nullptr;
  if (p.texture != -1) {
    // The texture is looked up again here by index, so no GPU pointer is held between begin and
    // end.
    const TextureEntry* e = GR_Texture_Get(p.texture, false, false, false, true);
    texture = e != nullptr ? e->texture : nullptr;
  }
  void* out = Graphics::AllocVerts(p.kind, texture, Graphics::kFormatTextured, p.count);
  std::copy(p.vertices, p.vertices + p.count, static_cast<Graphics::TexturedVertex*>(out));
}

namespace bw {
int32_t Draw_PrimitiveVertexCount() { return g_primitive.count; }
}  // namespace bw
