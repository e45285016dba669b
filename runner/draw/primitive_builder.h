#pragma once
// The primitive a script builds vertex by vertex: begun with a kind (1 points, 2 lines, 3 line
// strip, 4 triangles, 5 triangle strip, 6 fan) and a texture, filled with at most 1,001
// textured vertices (more are dropped), and handed to the vertex batch whole at the end. The
// vertices stay until the next begin, so ending twice draws them twice. Main thread only.

#include <cstdint>

struct TexturePageEntry;
namespace bw::Graphics {
struct TexturedVertex;
}

constexpr int32_t kPrimitiveMaxVertices = 1001;

namespace bw {
// texture: a texture index or -1 for none. entry: a page entry whose region the texture
// coordinates are mapped into (its page is then the texture), or null.
void Draw_PrimitiveBegin(int32_t kind, int32_t texture, const TexturePageEntry* entry);
// Colour words carry their alpha byte; u and v are mapped into the page entry's region.
void Draw_Vertex(float x, float y);
void Draw_VertexColour(float x, float y, uint32_t colour, float alpha);
void Draw_VertexTexture(float x, float y, float u, float v);
void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
void Draw_PrimitiveEnd();

// The vertices added since the last begin (at most the limit).
int32_t Draw_PrimitiveVertexCount();
}  // namespace bw
