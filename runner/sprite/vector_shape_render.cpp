// Vector shapes into the vertex batch. The points of one mesh are transformed once into static
// buffers (the limit of one mesh), then written as triangle lists in requests cut to the batch
// limit: first the anti-aliasing fringe (two triangles an edge, outer corners in the fringe
// colour), then the triangles themselves.

#include "runner/sprite/vector_shape_render.h"

#include <algorithm>

#include "runner/base/draw_depth.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_sprite.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::vector_shape_render {

// 65,536 points: a mesh's triangles and edges index its points with 16 bits, so no drawable mesh
// names more. The four buffers (512 KiB each) are static so drawing allocates nothing; they make
// the renderer main-thread only and not reentrant. A mesh with more points is skipped with a line.
constexpr size_t kMaxPoints = 65536;
// Scratch for one mesh at a time: Transform refills g_fill and g_outline, Copies the two fringe
// arrays, and the next mesh overwrites them. A fringe array holds current data only after Copies
// has run for that mesh, which is why the fringes are written only under hasOffsets.
VectorPoint g_fill[kMaxPoints];
VectorPoint g_fillFringe[kMaxPoints];
VectorPoint g_outline[kMaxPoints];
VectorPoint g_outlineFringe[kMaxPoints];

// Points are row vectors here: the translation sits in m[12] and m[13], and x and y are scaled by
// the first two rows.
inline float Tx(const Matrix4& m, float x, float y) { return x * m.m[0] + y * m.m[4] + m.m[12]; }
inline float Ty(const Matrix4& m, float x, float y) { return x * m.m[1] + y * m.m[5] + m.m[13]; }

// The colour sums can leave the byte range, such as 250 + 40 = 290 or 20 - 60 = -40. Without the
// clamp to 255 or 0, Word would spill bits into the neighbouring channels.
inline uint32_t Clamp8(int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
inline uint32_t Word(const int32_t c[4]) {
  return Clamp8(c[3]) << 24 | Clamp8(c[2]) << 16 | Clamp8(c[1]) << 8 | Clamp8(c[0]);
}
inline int32_t Channel(uint32_t colour, int i) { return static_cast<int32_t>((colour >> (8 * i)) & 0xffu); }

// Solid fills and outlines: the style colour k through the draw colour, then the placement's
// transform.
void SolidColours(uint32_t k, const VectorDrawColours& c, uint32_t* inner, uint32_t* fringe) {
  int32_t in[4], out[4];
  for (int i = 0; i < 4; ++i) {
    // A shift by 8 divides by 256, so 256 is the factor that leaves a channel as it is, while 255
    // * 255 >> 8 gives 254. Each product is cut before the next, and the add comes last, unscaled:
    // channel 200, colour 128, multiply 128, add 10 gives 100, then 50, then 60.
    in[i] = ((((Channel(k, i) * c.colour[i]) >> 8) * c.multiply[i]) >> 8) + c.add[i];
    // The fringe shares the multiply but has its own colour and add. An alpha of 0 in fringeColour
    // therefore ends at 0 only if fringeAdd's alpha is not above 0.
    out[i] = ((((Channel(k, i) * c.fringeColour[i]) >> 8) * c.multiply[i]) >> 8) + c.fringeAdd[i];
  }
  *inner = Word(in);
  *fringe = Word(out);
}
// Textured fills: the draw colour through the placement's transform.
void TextureColours(const VectorDrawColours& c, uint32_t* inner, uint32_t* fringe) {
  int32_t in[4], out[4];
  for (int i = 0; i < 4; ++i) {
    // No style colour enters here; the result is only the vertex colour that goes with the
    // texture.
    in[i] = ((c.multiply[i] * c.colour[i]) >> 8) + c.add[i];
    out[i] = ((c.multiply[i] * c.fringeColour[i]) >> 8) + c.fringeAdd[i];
  }
  *inner = Word(in);
  *fringe = Word(out);
}

// One fill or outline ready to write.
struct Emit {
  // Selects the vertex layout in both Alloc and Put. The two must read the same flag, or the
  // vertices written would not match the size requested. The pointers below are borrowed and must
  // stay valid until the last Write call.
  bool textured = false;
  GPUTexture* texture = nullptr;
  const Matrix4* uv = nullptr;  // texture coordinates from the untransformed points; null: su, sv
  float su = 0, sv = 0;
  const VectorPoint* points = nullptr;  // transformed
  const VectorPoint* copies = nullptr;  // transformed fringe copies
  const VectorPoint* raw = nullptr;     // untransformed
  const VectorPoint* offsets = nullptr;
  // Scale of the offsets; it must equal the one given to Copies, so that a fringe corner's texture
  // coordinates belong to its position.
  float f = 1;
  uint32_t inner = 0, fringe = 0;
  float z = 0;
};

// One vertex of point `index`: the point itself, or with `copy` its fringe copy (pushed outward
// by the offset) in the fringe colour. Indices were checked against the arrays by the reader.
inline void Put(const Emit& e, uint8_t*& dst, uint16_t index, bool copy) {
  const VectorPoint& p = copy ? e.copies[index] : e.points[index];
  const uint32_t colour = copy ? e.fringe : e.inner;
  if (e.textured) {
    float u = e.su, v = e.sv;
    if (e.uv != nullptr) {
      float x = e.raw[index].x, y = e.raw[index].y;
      // The texture is sampled at the pushed-out place, so the picture runs on across the fringe
      // instead of repeating its edge. A point at x 10 with offset 1 and f 0.5 samples at 10.5.
      if (copy) x += e.offsets[index].x * e.f, y += e.offsets[index].y * e.f;
      u = Tx(*e.uv, x, y);
      v = Ty(*e.uv, x, y);
    }
    auto* out = reinterpret_cast<Graphics::TexturedVertex*>(dst);
    *out = {u, v, colour, p.x, p.y, e.z};
    // dst is a reference, so each call leaves it at the next free vertex for the call after it.
    dst += sizeof(Graphics::TexturedVertex);
  } else {
    auto* out = reinterpret_cast<Graphics::ColourVertex*>(dst);
    *out = {p.x, p.y, e.z, colour};
    dst += sizeof(Graphics::ColourVertex);
  }
}

// Untextured requests pass a null texture even if e.texture is set, because a solid fill stores
// the sprite's texture there whatever its flag says.
uint8_t* Alloc(const Emit& e, int32_t count) {
  return static_cast<uint8_t*>(Graphics::AllocVerts(
      4, e.textured ? e.texture : nullptr,
      e.textured ? Graphics::kFormatTextured : Graphics::kFormatColour, count));
}

// Each edge becomes a quad (two triangles) between its two points and their fringe copies: the
// inner corners take the fill's colour, the outer ones the fringe colour, whose alpha the draw
// colours set to 0, so the edge fades out over the fringe width instead of stepping.
void WriteFringe(const Emit& e, const std::vector<VectorEdge>& edges) {
  // Requests hold whole edges of six vertices: a limit of 1000 gives 166 edges, or 996 vertices.
  // The minimum of 1 keeps the loop advancing when the limit is below 6.
  const size_t per = static_cast<size_t>(std::max(1, Graphics::GetMaxBatchVerts() / 6));
  for (size_t at = 0; at < edges.size(); at += per) {
    const size_t n = std::min(per, edges.size() - at);
    uint8_t* dst = Alloc(e, static_cast<int32_t>(n * 6));
    // A refused request ends this fringe; the requests already filled stay in the batch.
    if (dst == nullptr) return;
    for (size_t i = at; i < at + n; ++i) {
      const VectorEdge& edge = edges[i];
      // The two triangles share the diagonal from b to the copy of a, so together they cover the
      // quad without overlapping.
      Put(e, dst, edge.a, false), Put(e, dst, edge.b, false), Put(e, dst, edge.a, true);
      Put(e, dst, edge.a, true), Put(e, dst, edge.b, false), Put(e, dst, edge.b, true);
    }
  }
}

void WriteTriangles(const Emit& e, const std::vector<VectorTriangle>& tris) {
  // Same cutting as for the fringe, at three vertices a triangle: a limit of 1000 gives 333
  // triangles, or 999 vertices.
  const size_t per = static_cast<size_t>(std::max(1, Graphics::GetMaxBatchVerts() / 3));
  for (size_t at = 0; at < tris.size(); at += per) {
    const size_t n = std::min(per, tris.size() - at);
    uint8_t* dst = Alloc(e, static_cast<int32_t>(n * 3));
    if (dst == nullptr) return;
    for (size_t i = at; i < at + n; ++i) {
      Put(e, dst, tris[i].a, false), Put(e, dst, tris[i].b, false), Put(e, dst, tris[i].c, false);
    }
  }
}

// The caller keeps n within both the input and the static output buffer; nothing is checked here.
void Transform(const Matrix4& m, const std::vector<VectorPoint>& in, size_t n, VectorPoint* out) {
  for (size_t i = 0; i < n; ++i) out[i] = {Tx(m, in[i].x, in[i].y), Ty(m, in[i].x, in[i].y)};
}
// Fringe copies: the transformed point plus the scaled offset through the matrix's 2 x 2 part.
void Copies(const Matrix4& m, const VectorPoint* points, const std::vector<VectorPoint>& offsets,
            size_t n, float f, VectorPoint* out) {
  // Needs the points already transformed. The offset skips the translation, which the points
  // contain already, but does take the scale: offset 2 with f 0.5 under a horizontal scale of 3
  // moves the copy by 3.
  for (size_t i = 0; i < n; ++i) {
    const float ox = offsets[i].x * f, oy = offsets[i].y * f;
    out[i] = {points[i].x + ox * m.m[0] + oy * m.m[4], points[i].y + ox * m.m[1] + oy * m.m[5]};
  }
}

Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  Matrix_Multiply(&out, &a, &b);
  return out;
}
// Maps x to x * sx + tx and y to y * sy + ty.
Matrix4 ScaleTranslate(float sx, float sy, float tx, float ty) {
  Matrix4 m;
  Graphics_MatrixIdentity(&m);
  m.m[0] = sx, m.m[5] = sy, m.m[12] = tx, m.m[13] = ty;
  return m;
}

// Null stands for a missing sprite, an index out of range or an empty slot alike, so callers need
// a single test.
const TexturePageEntry* FrameEntry(const CSprite* s, int32_t index) {
  if (s == nullptr || s->frames == nullptr || index < 0 || index >= s->frameEntryCount) return nullptr;
  return s->frames[index];
}

// Drawn means ready to write. Skipped drops this fill alone, and the mesh's outline still follows.
// SkipSubShape also drops that outline and the remaining meshes of the sub-shape, but later
// sub-shapes go on.
enum class FillOutcome { Drawn, Skipped, SkipSubShape };

// Picks the texture, texture matrix and colours of a gradient or bitmap fill.
FillOutcome PrepareTextureFill(const CSprite* sprite, const VectorFillStyle* style,
                               const Matrix4& gradientBase, Emit* e, Matrix4* uv) {
  RenderStateManager& rs = Graphics_RenderStates();
  if (style->type == 2) {
    const auto* g = static_cast<const VectorGradientFill*>(style);
    if (g->frameEntry >= 0) {
      const TexturePageEntry* entry = FrameEntry(sprite, g->frameEntry);
      TextureEntry* t = entry ? GR_Texture_Get(entry->textureIndex, false, false, false, true) : nullptr;
      if (t == nullptr || t->textureWidth <= 0 || t->textureHeight <= 0) return FillOutcome::SkipSubShape;
      // Fits the 0 to 1 range of the gradient into the ramp's rectangle on its page. The width
      // less one keeps the end inside the entry: x 10 and width 256 on a 512 page run from 10/512
      // to 265/512.
      const float tw = t->textureWidth, th = t->textureHeight;
      *uv = Mul(Mul(g->matrix, gradientBase),
                ScaleTranslate((entry->width - 1) / tw, (entry->height - 1) / th, entry->x / tw, entry->y / th));
      e->texture = t->texture;
    } else {
      // A ramp with its own texture needs no such fitting, as 0 to 1 already spans it.
      if (g->rampTexture < 0) return FillOutcome::Skipped;
      TextureEntry* t = GR_Texture_Get(g->rampTexture, false, false, false, true);
      if (t == nullptr) return FillOutcome::Skipped;
      *uv = Mul(g->matrix, gradientBase);
      e->texture = t->texture;
    }
    // Set for each gradient that gets this far, since a bitmap fill before it may have left 0
    // here.
    rs.SetSamplerState(0, kSsAddressU, 1);
    rs.SetSamplerState(0, kSsAddressV, 1);
    return FillOutcome::Drawn;
  }
  // The caller lets only types 1 to 3 through and handles type 1 itself, so whatever is not a
  // gradient here is a bitmap fill.
  const auto* b = static_cast<const VectorBitmapFill*>(style);
  if (b->itemIndex < 0 || sprite == nullptr || b->itemIndex >= sprite->vectorItemCount) return FillOutcome::Skipped;
  const VectorItem* item = sprite->vectorItems[b->itemIndex];
  // The type has to be tested before the cast below, because the item list mixes shapes and
  // bitmaps.
  if (item == nullptr || item->type != 2) return FillOutcome::Skipped;
  const auto* bitmap = static_cast<const VectorBitmapItem*>(item);
  if (bitmap->frameEntry >= 0) {
    const TexturePageEntry* entry = FrameEntry(sprite, bitmap->frameEntry);
    TextureEntry* t = entry ? GR_Texture_Get(entry->textureIndex, false, false, false, true) : nullptr;
    // Page, stored and full sizes are all divisors below, so each must be above 0.
    if (t == nullptr || t->textureWidth <= 0 || t->textureHeight <= 0 || entry->width <= 0 ||
        entry->height <= 0 || entry->boundingWidth <= 0 || entry->boundingHeight <= 0)
      return FillOutcome::SkipSubShape;
    const float tw = t->textureWidth, th = t->textureHeight;
    const float ew = entry->width, eh = entry->height;
    const float fw = entry->boundingWidth, fh = entry->boundingHeight;
    // The entry may be stored at another size than the bitmap's full one. The move is enlarged by
    // full/stored because the scale after it shrinks by stored/full. With x 100, stored 50, full
    // 200 and page 1000, pixel 0 gives 400 * 0.25 / 1000 = 0.1, and pixel 200 gives 0.15, which is
    // the entry's 100 to 150.
    const Matrix4 move = ScaleTranslate(1, 1, entry->x * fw / ew, entry->y * fh / eh);
    *uv = Mul(Mul(b->matrix, move), ScaleTranslate((ew / fw) / tw, (eh / fh) / th, 0, 0));
    e->texture = t->texture;
  } else {
    if (bitmap->texture < 0 || bitmap->width <= 0 || bitmap->height <= 0) return FillOutcome::Skipped;
    TextureEntry* t = GR_Texture_Get(bitmap->texture, false, false, false, true);
    if (t == nullptr) return FillOutcome::Skipped;
    *uv = Mul(b->matrix, ScaleTranslate(1.0f / bitmap->width, 1.0f / bitmap->height, 0, 0));
    e->texture = t->texture;
  }
  // Bit 1 of the flags has no say: flags 0 and 2 give 0, flags 1 and 3 give 1.
  const int32_t address = (b->flags & ~2) != 0 ? 1 : 0;
  rs.SetSamplerState(0, kSsAddressU, address);
  rs.SetSamplerState(0, kSsAddressV, address);
  return FillOutcome::Drawn;
}

}  // namespace bw::vector_shape_render

namespace bw {

// Walks the meshes in stored order and writes for each the fill's fringe, the fill, the outline's
// fringe and the outline. It uses the shared static buffers, so each mesh must be fully written
// before the next is transformed.
void Sprite_VectorSubShapesRender(const CSprite* sprite, const std::vector<VectorSubShape>& subShapes,
                            const Matrix4& m, float f, bool antiAlias, bool textured,
                            const Matrix4& gradientBase, const VectorDrawColours& colours,
                            GPUTexture* spriteTexture, float su, float sv) {
  namespace r = vector_shape_render;
  const float z = Base_DrawGetDepth();
  for (const VectorSubShape& sub : subShapes) {
    for (const VectorMesh& mesh : sub.meshes) {
      if (mesh.fillStyle >= 0 && !mesh.fillTriangles.empty()) {
        const size_t n = mesh.fillPoints.size();
        // Tested before Transform, which would otherwise write past g_fill. The continue leaves
        // out the mesh's outline as well.
        if (n > r::kMaxPoints) {
          Value_MainConsolePrintf("SWF/Vector subshape has too many verts!!\n");
          continue;
        }
        r::Transform(m, mesh.fillPoints, n, r::g_fill);
        const bool hasOffsets = antiAlias && !mesh.fillOffsets.empty();
        if (hasOffsets) {
          if (mesh.fillOffsets.size() > r::kMaxPoints) {
            Value_MainConsolePrintf("SWF/Vector subshape has too many aa verts!!\n");
            continue;
          }
          r::Copies(m, r::g_fill, mesh.fillOffsets, std::min(n, mesh.fillOffsets.size()), f, r::g_fillFringe);
        }
        // The test above has ruled out a negative index, so the cast cannot wrap. An index past
        // the list or an empty style gives null, and only the fill is left out.
        const VectorFillStyle* style = static_cast<size_t>(mesh.fillStyle) < sub.fillStyles.size()
                                           ? sub.fillStyles[static_cast<size_t>(mesh.fillStyle)].get()
                                           : nullptr;
        if (style != nullptr && style->type >= 1 && style->type <= 3) {
          r::Emit e;
          e.points = r::g_fill;
          e.copies = r::g_fillFringe;
          e.raw = mesh.fillPoints.data();
          e.offsets = mesh.fillOffsets.data();
          e.f = f;
          e.z = z;
          // e.uv will point at this local, so it has to live until both Write calls below are
          // done.
          Matrix4 uv;
          r::FillOutcome outcome = r::FillOutcome::Drawn;
          if (style->type == 1) {
            // With textured set, a solid fill still goes out in the textured layout: every vertex
            // gets the one coordinate (su, sv), so only the vertex colours vary.
            e.textured = textured;
            e.texture = spriteTexture;
            e.su = su, e.sv = sv;
            r::SolidColours(static_cast<const VectorSolidFill*>(style)->colour, colours, &e.inner, &e.fringe);
          } else {
            outcome = r::PrepareTextureFill(sprite, style, gradientBase, &e, &uv);
            e.textured = true;
            e.uv = &uv;
            r::TextureColours(colours, &e.inner, &e.fringe);
          }
          // Leaves the mesh loop, not the sub-shape loop.
          if (outcome == r::FillOutcome::SkipSubShape) break;
          if (outcome == r::FillOutcome::Drawn) {
            if (hasOffsets && !mesh.fillEdges.empty()) r::WriteFringe(e, mesh.fillEdges);
            r::WriteTriangles(e, mesh.fillTriangles);
          }
        }
      }
      if (mesh.outlineStyle >= 0 && !mesh.outlineTriangles.empty() &&
          static_cast<size_t>(mesh.outlineStyle) < sub.lineColours.size()) {
        // Too many points are cut off here rather than skipped as for fills. The 16-bit indices
        // reach no further than 65535, so no triangle or edge can name a point that was cut.
        const size_t n = std::min(mesh.outlinePoints.size(), r::kMaxPoints);
        r::Transform(m, mesh.outlinePoints, n, r::g_outline);
        const bool hasOffsets = antiAlias && !mesh.outlineOffsets.empty();
        if (hasOffsets)
          r::Copies(m, r::g_outline, mesh.outlineOffsets,
                    std::min(n, mesh.outlineOffsets.size()), f, r::g_outlineFringe);
        // Outlines have only a line colour, so uv stays null and Put falls back to su and sv.
        r::Emit e;
        e.points = r::g_outline;
        e.copies = r::g_outlineFringe;
        e.raw = mesh.outlinePoints.data();
        e.offsets = mesh.outlineOffsets.data();
        e.f = f;
        e.z = z;
        e.textured = textured;
        e.texture = spriteTexture;
        e.su = su, e.sv = sv;
        r::SolidColours(sub.lineColours[static_cast<size_t>(mesh.outlineStyle)], colours, &e.inner, &e.fringe);
        if (hasOffsets && !mesh.outlineEdges.empty()) r::WriteFringe(e, mesh.outlineEdges);
        r::WriteTriangles(e, mesh.outlineTriangles);
      }
    }
  }
}

}  // namespace bw

void bw::VectorShapeItem_Render(const CSprite* sprite, const VectorItem* item, const Matrix4& matrix,
                                      float fringeScale, bool antiAlias, bool textured,
                                      const Matrix4& gradientBase, const int32_t colour[4],
                                      const int32_t fringeColour[4], const int32_t multiply[4],
                                      const int32_t add[4], const int32_t fringeAdd[4],
                                      GPUTexture* spriteTexture, float su, float sv) {
  // The type test makes the cast to a shape item below valid.
  if (item == nullptr || item->type != 1) return;
  // Holds only pointers to the caller's arrays, which is enough because it is not kept beyond this
  // call.
  const bw::VectorDrawColours colours{colour, fringeColour, multiply, add, fringeAdd};
  bw::Sprite_VectorSubShapesRender(sprite, static_cast<const VectorShapeItem*>(item)->subShapes, matrix,
                             fringeScale, antiAlias, textured, gradientBase, colours,
                             spriteTexture, su, sv);
}
