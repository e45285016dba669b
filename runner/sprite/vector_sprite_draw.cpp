// Drawing vector sprites: a timeline frame's placements in order, clipped by mask placements
// through the stencil buffer (every ordinary placement is drawn where the stencil value equals
// the number of masks around it), and shape sprites as one shape. The sampler and render states
// changed here are set back before returning.

#include <cmath>
#include <vector>

#include "runner/base/draw_depth.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_antialiasing.h"
#include "runner/sprite/vector_shape_render.h"
#include "runner/sprite/vector_sprite.h"

namespace bw::vector_sprite_draw {

// Draws vector sprites by turning origin, scale, angle and position into one matrix and handing
// each shape item, with that matrix and its colours, to the shape renderer. A timeline draw walks
// the placements of one frame and keeps a stack of active masks, whose size is the stencil value
// that ordinary placements must match. A shape sprite goes down a shorter path with no placements
// or masks. The tiled variants work out a grid of positions and run a complete draw at each one.
// Both kinds of draw save the device states first and must reach the restore at their end.
Matrix4 Mul(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  Matrix_Multiply(&out, &a, &b);
  return out;
}

// T(-ox, -oy) x S(xs, ys) x Rz(angle) x T(x, y), row vectors.
Matrix4 DrawMatrix(float ox, float oy, float xs, float ys, float angle, float x, float y) {
  // With row vectors the leftmost factor acts first, so the origin is moved to zero before scaling
  // and turning, and the sprite pivots on it. Swapping factors would make it orbit another point.
  // For example, ox 200, xs 1/20, angle 0 and x 7 send the point 200 to 0, to 0, then to 7.
  Matrix4 t, s, r, t2;
  Graphics_MatrixIdentity(&t);
  t.m[12] = -ox, t.m[13] = -oy;
  Graphics_MatrixIdentity(&s);
  s.m[0] = xs, s.m[5] = ys;
  Matrix_BuildRotationZ(&r, angle);
  Graphics_MatrixIdentity(&t2);
  t2.m[12] = x, t2.m[13] = y;
  return Mul(Mul(Mul(t, s), r), t2);
}

// Gradient space (-16384 to 16384) onto 0 to 1.
Matrix4 GradientBase() {
  // The scale alone gives -0.5 to 0.5 and the translation shifts that: -16384 becomes 0, 0 becomes
  // 0.5 and 16384 becomes 1.
  Matrix4 b{};
  b.m[0] = b.m[5] = 1.0f / 32768.0f;
  b.m[10] = b.m[15] = 1;
  b.m[12] = b.m[13] = 0.5f;
  return b;
}

// Splits the draw colour into channels, lowest byte first, and clamps alpha as a float before the
// cast, which truncates: alpha 0.5 gives 127.5 and then 127. The fringe keeps the same three
// colour channels with alpha 0, so an edge fades out without changing hue.
void Colours(int32_t colour, float alpha, int32_t draw[4], int32_t fringe[4]) {
  const float a = alpha * 255.0f;
  const int32_t ai = a > 255.0f ? 255 : (a < 0.0f ? 0 : static_cast<int32_t>(a));
  draw[0] = colour & 0xff, draw[1] = (colour >> 8) & 0xff, draw[2] = (colour >> 16) & 0xff;
  draw[3] = ai;
  for (int i = 0; i < 3; ++i) fringe[i] = draw[i];
  fringe[3] = 0;
}

// The on-screen length in pixels of one shape unit through `m`, from the projected points
// (0, 0), (1, 0) and (0, 1); the fringe scale makes an offset of length 1 span `level` pixels.
float FringeScale(const Matrix4& m, float level) {
  // The matrices are read from the device on each call, so the result follows the current view and
  // projection, and zooming the view does not widen the fringe.
  Matrix4 world, view, projection;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics::GetMatrix(kMatrixView, &view);
  Graphics::GetMatrix(kMatrixProjection, &projection);
  const Matrix4 q = Mul(Mul(Mul(m, world), view), projection);
  // The sample points use the current draw depth, which matters under a perspective projection,
  // where the size on screen depends on z.
  const float z = Base_DrawGetDepth();
  const DeviceViewportRecord& vp = Graphics_DeviceViewport();
  float px[3], py[3];
  const float xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const float* a = q.m;
    const float x = xs[i] * a[0] + ys[i] * a[4] + z * a[8] + a[12];
    const float y = xs[i] * a[1] + ys[i] * a[5] + z * a[9] + a[13];
    const float w = xs[i] * a[3] + ys[i] * a[7] + z * a[11] + a[15];
    // A w of zero leaves the coordinate undivided rather than dividing by zero. Translation does
    // not matter here, since only differences between the points are used below.
    px[i] = (w != 0 ? x / w : x) * static_cast<float>(vp.w);
    py[i] = (w != 0 ? y / w : y) * static_cast<float>(vp.h);
  }
  const float l1 = std::hypot(px[1] - px[0], py[1] - py[0]);
  const float l2 = std::hypot(px[2] - px[0], py[2] - py[0]);
  // Clip space is 2 units wide, so multiplying by the viewport size counts double and the half
  // corrects it. The longer axis is taken, so under uneven scaling the fringe is `level` pixels
  // along that axis and thinner along the other. At 1/20 pixel a unit, level 2 gives 20 x 2 = 40
  // units. A collapsed matrix falls back to `level` itself.
  const float r = std::max(l1, l2) * 0.5f;
  return (r > 0 ? 1.0f / r : 1.0f) * level;
}

// The sprite's page texture (its first frame entry) and where the entry starts on it.
bool SpriteTexture(const CSprite* s, GPUTexture** texture, float* su, float* sv) {
  *texture = nullptr;
  *su = *sv = 0;
  // The outputs are already cleared at this point, so a caller may pass them on even when false is
  // returned.
  if (s->frames == nullptr || s->frameEntryCount <= 0 || s->frames[0] == nullptr) return false;
  const TexturePageEntry* entry = s->frames[0];
  TextureEntry* t = GR_Texture_Get(entry->textureIndex, false, false, false, true);
  if (t == nullptr || t->textureWidth <= 0 || t->textureHeight <= 0) return false;
  *texture = t->texture;
  *su = entry->x / static_cast<float>(t->textureWidth);
  *sv = entry->y / static_cast<float>(t->textureHeight);
  return true;
}

// The states a vector draw changes, saved at its start and set back at its end.
struct SavedStates {
  // Restoring is an explicit call and not a destructor's work, so a return added between the
  // constructor and `Restore` would leave the changed states on the device.
  int32_t addressU, addressV;
  int32_t render[6];
  static constexpr int32_t kRender[6] = {kRsStencilRef, kRsStencilEnable, kRsStencilFunc,
                                         kRsStencilPass, kRsColorWriteEnable, kRsZWriteEnable};
  SavedStates() {
    RenderStateManager& rs = Graphics_RenderStates();
    addressU = rs.GetSamplerState(0, kSsAddressU);
    addressV = rs.GetSamplerState(0, kSsAddressV);
    for (int i = 0; i < 6; ++i) render[i] = rs.GetRenderState(kRender[i]);
  }
  void Restore() const {
    RenderStateManager& rs = Graphics_RenderStates();
    rs.SetSamplerState(0, kSsAddressU, addressU);
    rs.SetSamplerState(0, kSsAddressV, addressV);
    for (int i = 0; i < 6; ++i) rs.SetRenderState(kRender[i], render[i]);
  }
  // These two accessors depend on the order of `kRender`: slot 4 is the colour write mask and slot
  // 5 the depth write flag. Reordering that array means changing both indices.
  int32_t colourWrite() const { return render[4]; }
  int32_t zWrite() const { return render[5]; }
};

// The mask stack of one frame, reused by every draw (main thread only).
std::vector<const VectorPlacement*>& MaskStack() {
  // Keeping one vector saves an allocation for each draw once it has grown. It holds pointers into
  // a frame's placement list, so it is cleared before and after use, and a timeline draw must not
  // start inside another one.
  static std::vector<const VectorPlacement*> stack;
  return stack;
}

}  // namespace bw::vector_sprite_draw

// Draws one timeline frame. The placements are taken in stored order without sorting, and a mask
// leaves the stack as soon as a deeper placement arrives.
void CSprite::RenderVector(int32_t frame, float xOrigin, float yOrigin, float x, float y,
                           float xscale, float yscale, float angle, int32_t colour, float alpha) {
  namespace d = bw::vector_sprite_draw;
  if (vectorItems == nullptr || vectorTimeline == nullptr) return;
  const VectorTimeline& t = *vectorTimeline;
  const int32_t count = static_cast<int32_t>(t.frames.size());
  if (count <= 0) return;
  const d::SavedStates saved;
  // The remainder takes the sign of `frame`, so negative numbers need the extra step: with 3
  // frames, -1 gives -1 and then 2, the last frame.
  int32_t f = frame % count;
  if (f < 0) f += count;
  int32_t draw[4], fringe[4];
  d::Colours(colour, alpha, draw, fringe);
  // Timeline data is in twentieths of a pixel: the origin is scaled up and the scales down by 20.
  const Matrix4 m = d::DrawMatrix(20 * xOrigin, 20 * yOrigin, xscale / 20, yscale / 20, angle, x, y);
  const Matrix4 base = d::GradientBase();
  const bool aa = bw::Sprite_VectorAntiAliasing().timelineOn;
  RenderStateManager& rs = bw::Graphics_RenderStates();
  const std::vector<VectorPlacement>& placements = t.frames[static_cast<size_t>(f)].placements;
  std::vector<const VectorPlacement*>& stack = d::MaskStack();
  stack.clear();
  stack.reserve(placements.size());
  // Stencil numbers as the device maps them (platform/gl_device.cpp): function 3 equal, 8 always;
  // operation 1 keep, 7 increment and 8 decrement (both wrapping). A mask is drawn into the
  // stencil only (colour and depth writes off), raising the count where it covers; taking it out
  // draws it again with decrement.
  auto takeOut = [&](const VectorPlacement* mask) {
    rs.SetRenderState(kRsStencilFunc, 8);
    rs.SetRenderState(kRsStencilPass, 8);
    rs.SetRenderState(kRsColorWriteEnable, 0);
    rs.SetRenderState(kRsZWriteEnable, 0);
    RenderVectorPlacement(mask, m, base, draw, fringe, false);
  };
  for (const VectorPlacement& p : placements) {
    // Masks whose reach ends below this placement are taken out of the stencil.
    size_t i = 0;
    while (i < stack.size()) {
      // The comparison is strict, so a mask still clips a placement whose depth equals its clip
      // depth: with clip depth 3, depth 3 is clipped and depth 4 is not.
      if (stack[i]->clipDepth < p.depth) {
        takeOut(stack[i]);
        // The mask is still on the stack here, hence the minus one: with two masks and one taken
        // out, the reference becomes 1.
        rs.SetRenderState(kRsStencilRef, static_cast<int32_t>(stack.size()) - 1);
        rs.SetRenderState(kRsStencilFunc, 3);
        rs.SetRenderState(kRsStencilPass, 1);
        rs.SetRenderState(kRsColorWriteEnable, saved.colourWrite());
        rs.SetRenderState(kRsZWriteEnable, saved.zWrite());
        // Erasing moves the next mask into slot `i`, so the index only advances when nothing was
        // removed.
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    const bool mask = p.clipDepth > 0;
    if (mask) {
      // The mask is pushed before it is drawn and passes everywhere, even outside an outer mask. A
      // pixel then holds 2 only where two masks overlap and 1 where just one covers it, which the
      // equal test tells apart.
      stack.push_back(&p);
      rs.SetRenderState(kRsStencilEnable, 1);
      rs.SetRenderState(kRsStencilFunc, 8);
      rs.SetRenderState(kRsStencilPass, 7);
      rs.SetRenderState(kRsColorWriteEnable, 0);
      rs.SetRenderState(kRsZWriteEnable, 0);
    }
    // Runs after expired masks are gone, so the first placement past the last mask is drawn
    // without a stencil test.
    if (stack.empty()) rs.SetRenderState(kRsStencilEnable, 0);
    // A mask gets no fringe because the stencil has no partial cover: fringe triangles would widen
    // the clip area by their full width.
    RenderVectorPlacement(&p, m, base, draw, fringe, aa && !mask);
    if (mask) {
      rs.SetRenderState(kRsStencilRef, static_cast<int32_t>(stack.size()));
      rs.SetRenderState(kRsStencilFunc, 3);
      rs.SetRenderState(kRsStencilPass, 1);
      rs.SetRenderState(kRsColorWriteEnable, saved.colourWrite());
      rs.SetRenderState(kRsZWriteEnable, saved.zWrite());
    }
  }
  // Masks that no later placement outlived are lowered here, which brings the stencil back to its
  // earlier counts for the next draw.
  for (const VectorPlacement* mask : stack) takeOut(mask);
  stack.clear();
  saved.Restore();
}

void CSprite::RenderVectorPlacement(const VectorPlacement* placement, const Matrix4& draw,
                                    const Matrix4& gradientBase, const int32_t colour[4],
                                    const int32_t fringeColour[4], bool antiAlias) {
  namespace d = bw::vector_sprite_draw;
  // The placement's own matrix acts first, inside the timeline's units, and the sprite's draw
  // matrix second.
  const Matrix4 pm = d::Mul(placement->matrix, draw);
  const float f = antiAlias ? d::FringeScale(pm, bw::Sprite_VectorAntiAliasing().timelineLevel) : 1.0f;
  GPUTexture* texture = nullptr;
  float su = 0, sv = 0;
  // `SpriteTexture` stands first so that the texture and its offsets are filled in even when no
  // shader is bound.
  const bool textured = d::SpriteTexture(this, &texture, &su, &sv) && bw::Graphics_ShaderCurrent() != nullptr;
  // A zero `w0` hides the placement. A mask hidden this way stays on the caller's stack but raises
  // no count.
  if (placement->w0 == 0) return;
  if (placement->itemIndex < 0 || placement->itemIndex >= vectorItemCount) return;
  bw::VectorShapeItem_Render(this, vectorItems[placement->itemIndex], pm, f, antiAlias, textured,
                                   gradientBase, colour, fringeColour, placement->multiply, placement->add,
                                   placement->fringeAdd, texture, su, sv);
}

// The frame number is ignored. Shape data is already in pixels, so the factor of 20 used for
// timelines does not appear.
void CSprite::RenderVectorShape(int32_t, float xOrigin, float yOrigin, float x, float y,
                                float xscale, float yscale, float angle, int32_t colour,
                                float alpha) {
  namespace d = bw::vector_sprite_draw;
  if (vectorShape == nullptr) return;
  const d::SavedStates saved;
  int32_t draw[4], fringe[4];
  d::Colours(colour, alpha, draw, fringe);
  const Matrix4 m = d::DrawMatrix(xOrigin, yOrigin, xscale, yscale, angle, x, y);
  RenderVectorShapeData(vectorShape, m, d::GradientBase(), draw, fringe,
                        bw::Sprite_VectorAntiAliasing().shapeOn);
  saved.Restore();
}

void CSprite::RenderVectorShapeData(const VectorShapeData* shape, const Matrix4& draw,
                                    const Matrix4& gradientBase, const int32_t colour[4],
                                    const int32_t fringeColour[4], bool antiAlias) {
  namespace d = bw::vector_sprite_draw;
  if (shape == nullptr) return;
  const float f = antiAlias ? d::FringeScale(draw, bw::Sprite_VectorAntiAliasing().shapeLevel) : 1.0f;
  GPUTexture* texture = nullptr;
  float su = 0, sv = 0;
  const bool textured = d::SpriteTexture(this, &texture, &su, &sv) && bw::Graphics_ShaderCurrent() != nullptr;
  // A lone shape has no placement to supply a colour transform, so full multipliers and zero
  // additions stand in for one.
  static const int32_t kMultiply[4] = {255, 255, 255, 255};
  static const int32_t kZero[4] = {0, 0, 0, 0};
  const bw::VectorDrawColours colours{colour, fringeColour, kMultiply, kZero, kZero};
  bw::Sprite_VectorSubShapesRender(this, shape->subShapes, draw, f, antiAlias, textured, gradientBase,
                             colours, texture, su, sv);
}

namespace bw::vector_sprite_draw {

// Where the columns (or rows) of a tiled draw start and how many there are.
void TileAxis(bool tile, float pos, float areaStart, float areaSize, float size, float origin,
              float* first, int32_t* count, float* step) {
  *step = size;
  // Without tiling the draw position is used as given, and the area plays no part on this axis.
  if (!tile) {
    *first = pos;
    *count = 1;
    return;
  }
  // `pos - origin` is the tile's left edge, measured here from the area's start. The double `fmod`
  // wraps negatives too: -3 with size 16 gives 13.
  float e = pos - areaStart - origin;
  if (size > 0 && (e < 0 || e >= size)) e = std::fmod(std::fmod(e, size) + size, size);
  // Stepping back one tile makes the first one start at or before the area's edge, and the extra
  // tile in the count makes up for it. Position 4, size 16 and area 64 give a first tile at -12
  // and 5 tiles, the last at 52.
  if (e > 0) e -= size;
  *first = origin + areaStart + e;
  *count = size > 0 ? static_cast<int32_t>(std::ceil(areaSize / size)) + 1 : 1;
}

template <typename Draw>
void Tiled(const CSprite* s, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
           float areaLeft, float areaTop, float areaWidth, float areaHeight, Draw draw) {
  // A zero scale would give tiles of no size, so nothing is drawn.
  if (xscale == 0 || yscale == 0) return;
  const float w = std::fabs(xscale) * static_cast<float>(s->width);
  const float h = std::fabs(yscale) * static_cast<float>(s->height);
  float ox = static_cast<float>(s->xOrigin) * xscale;
  // A mirrored sprite has its far side on the left, so the distance from the tile's left edge to
  // the draw position grows by the width: width 16, origin 4 and scale -1 give -4 + 16 = 12.
  if (xscale < 0) ox += w;
  float oy = static_cast<float>(s->yOrigin) * yscale;
  if (yscale < 0) oy += h;
  float x0, y0, sx, sy;
  int32_t nx, ny;
  TileAxis(tileX, x, areaLeft, areaWidth, w, ox, &x0, &nx, &sx);
  TileAxis(tileY, y, areaTop, areaHeight, h, oy, &y0, &ny, &sy);
  for (int32_t r = 0; r < ny; ++r)
    for (int32_t c = 0; c < nx; ++c) draw(x0 + sx * static_cast<float>(c), y0 + sy * static_cast<float>(r));
}

}  // namespace bw::vector_sprite_draw

void CSprite::RenderVectorTiled(int32_t frame, float x, float y, float xscale, float yscale,
                                bool tileX, bool tileY, float areaLeft, float areaTop,
                                float areaWidth, float areaHeight, int32_t colour, float alpha) {
  // Each tile is a full timeline draw with its own state saving and masks, so a mask in one tile
  // cannot clip the next. Tiles are drawn unrotated about the sprite's own origin.
  bw::vector_sprite_draw::Tiled(this, x, y, xscale, yscale, tileX, tileY, areaLeft, areaTop,
                                areaWidth, areaHeight, [&](float px, float py) {
                                  RenderVector(frame, static_cast<float>(xOrigin),
                                               static_cast<float>(yOrigin), px, py, xscale,
                                               yscale, 0, colour, alpha);
                                });
}

void CSprite::RenderVectorShapeTiled(int32_t frame, float x, float y, float xscale, float yscale,
                                     bool tileX, bool tileY, float areaLeft, float areaTop,
                                     float areaWidth, float areaHeight, int32_t colour,
                                     float alpha) {
  // Uses the same grid as timeline tiling, with a shape draw at each position.
  bw::vector_sprite_draw::Tiled(this, x, y, xscale, yscale, tileX, tileY, areaLeft, areaTop,
                                areaWidth, areaHeight, [&](float px, float py) {
                                  RenderVectorShape(frame, static_cast<float>(xOrigin),
                                                    static_cast<float>(yOrigin), px, py, xscale,
                                                    yscale, 0, colour, alpha);
                                });
}
