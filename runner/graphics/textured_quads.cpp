/*
 * Turns textures and page entries into vertices in the shared batch. The calls that take an index
 * or a page entry first fetch the table entry and answer false, with nothing allocated, when there
 * is none. Most then build a local rectangle, let Place turn it into four corners and pass these
 * with a UV range to GR_Texture_DrawQuad; the tiled forms write their vertices themselves. Depth
 * is read from the draw state while vertices are written, so it must be set before the call.
 * Corners and their colours run TL, TR, BR, BL throughout.
 */
#include "runner/graphics/textured_quads.h"

#include <algorithm>
#include <cmath>

#include "runner/graphics/colour_corners.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/view_area.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

using TexturedQuadsVertex = Graphics::TexturedVertex;

// The alpha byte of the four-colour forms: truncated or rounded to nearest, within 0..255.
uint32_t TexturedQuadsAlphaByte(float alpha, bool rounded) {
  // Half alpha is 127.5, which becomes 0x7f truncated but 0x80 rounded. The clamp comes before the
  // cast because converting a negative float to unsigned is undefined, and a value over 255 would
  // lose its high bits in the shift.
  const float a = std::clamp(alpha * 255.0f + (rounded ? 0.5f : 0.0f), 0.0f, 255.0f);
  return static_cast<uint32_t>(a) << 24;
}

// One index addresses the same corner in x, in y and in the four colour words, so the order can't
// change in one place alone.
struct Corners {
  float x[4], y[4];  // TL, TR, BR, BL
};

// The local rectangle (l, t)-(r, b) turned about (px, py); unrotated below the threshold.
Corners Place(float l, float t, float r, float b, float px, float py, float angle,
              float threshold = 0.001f) {
  Corners c;
  const float lx[4] = {l, r, r, l}, ly[4] = {t, t, b, b};
  // The shortcut keeps unrotated corners free of sine and cosine rounding. An angle of 0.0005
  // counts as unrotated under the default threshold, but is rotated by the four-colour forms,
  // which pass 0.0001.
  if (std::fabs(angle) < threshold) {
    for (int i = 0; i < 4; ++i) c.x[i] = px + lx[i], c.y[i] = py + ly[i];
    return c;
  }
  const float cs = std::cos(angle), sn = std::sin(angle);
  for (int i = 0; i < 4; ++i) {
    // Local (0, 0) lands on (px, py). At a quarter turn the cosine is 0 and the sine 1, so local
    // (10, 0) goes to (px, py - 10): with y growing downwards, positive angles turn
    // counter-clockwise.
    c.x[i] = px + cs * lx[i] + sn * ly[i];
    c.y[i] = py - sn * lx[i] + cs * ly[i];
  }
  return c;
}

// The four corner words come from the draw code, which tags the corners when asked to.
void Emit(GPUTexture* texture, const Corners& c, float uL, float vT, float uR, float vB,
          const uint32_t* k) {
  GR_Texture_DrawQuad(texture, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], uL,
                           vT, uR, vB, k[0], k[1], k[2], k[3]);
}

// The loaded entry of a texture index, or null.
TextureEntry* Loaded(int32_t index) {
  // Loading is settled before the entry is fetched, so a texture that cannot be loaded ends here
  // and never reaches the batch.
  if (!GR_Texture_EnsureLoaded(index, false, false, false, true)) return nullptr;
  return GR_Texture_Get(index, false, false, false, true);
}

// A null page gives a null entry, so the callers' one check on the result also lets them
// dereference the page afterwards.
TextureEntry* OfPage(const TexturePageEntry* entry) {
  return entry == nullptr ? nullptr : GR_Texture_Get(entry->textureIndex, false, false, false, true);
}

}  // namespace
}  // namespace bw

bool bw::GR_Texture_DrawQuad(GPUTexture* texture, float x1, float y1, float x2, float y2, float x3,
                                  float y3, float x4, float y4, float uL, float vT, float uR, float vB,
                                  uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
  // Six vertices are reserved for two separate triangles, and all six are written below.
  auto* v = static_cast<bw::TexturedQuadsVertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
  const float z = bw::Base_DrawGetDepth();
  const bw::TexturedQuadsVertex tl{uL, vT, c1, x1, y1, z}, tr{uR, vT, c2, x2, y2, z};
  const bw::TexturedQuadsVertex br{uR, vB, c3, x3, y3, z}, bl{uL, vB, c4, x4, y4, z};
  // The triangles are TL, TR, BR and BR, BL, TL. They share the TL-BR diagonal, along which
  // differing corner colours are blended.
  v[0] = tl, v[1] = tr, v[2] = br, v[3] = br, v[4] = bl, v[5] = tl;
  return true;
}

bool bw::GR_Texture_Draw(int32_t index, float xo, float yo, float x, float y, float xs, float ys,
                              float angle, uint32_t colour, float alpha) {
  TextureEntry* e = bw::Loaded(index);
  if (e == nullptr) return false;
  // One zero dimension is enough to replace both. The 8 x 8 size goes into the table entry itself,
  // so later calls see it too, and 8 * 0.125 makes the UV range the full 0..1.
  if (e->imageWidth == 0 || e->imageHeight == 0) {
    e->imageWidth = e->imageHeight = 8;
    e->textureWidth = e->textureHeight = 8;
    e->texelWidth = e->texelHeight = 0.125f;
  }
  // The origin is scaled with the image: origin 5, scale 2 and x 30 put the left edge at 20. A
  // negative scale makes r smaller than l, which mirrors the image about the origin.
  const float l = -xo * xs, t = -yo * ys;
  const float r = e->imageWidth * xs + l, b = e->imageHeight * ys + t;
  bw::Emit(e->texture, bw::Place(l, t, r, b, x, y, angle), 0, 0, e->imageWidth * e->texelWidth,
            e->imageHeight * e->texelHeight, Draw_QuadColours(colour, alpha));
  return true;
}

bool bw::GR_TPE_Draw(TexturePageEntry* p, float xo, float yo, float x, float y, float xs, float ys,
                          float angle, uint32_t colour, float alpha) {
  TextureEntry* e = bw::OfPage(p);
  if (e == nullptr) return false;
  // The raised size is stored in the page entry, so it outlasts this call.
  if (p->targetWidth == 0) p->targetWidth = 1;
  if (p->targetHeight == 0) p->targetHeight = 1;
  // The trimmed region sits at its offset inside the frame: offset 3 and width 4 drawn at x 100
  // cover 103 to 107. Positions use the target size while UVs use the stored width and height, so
  // a region stored at another size is stretched to fit.
  const float l = (p->xOffset - xo) * xs, t = (p->yOffset - yo) * ys;
  const float r = p->targetWidth * xs + l, b = p->targetHeight * ys + t;
  bw::Emit(e->texture, bw::Place(l, t, r, b, x, y, angle), p->x * e->texelWidth,
            p->y * e->texelHeight, (p->x + p->width) * e->texelWidth,
            (p->y + p->height) * e->texelHeight, Draw_QuadColours(colour, alpha));
  return true;
}

bool bw::GR_Texture_DrawPart(int32_t index, float left, float top, float w, float h, float x, float y,
                                  float xs, float ys, float angle, uint32_t colour, float alpha) {
  TextureEntry* e = bw::Loaded(index);
  if (e == nullptr) return false;
  // The part's top-left corner is both the landing point and the pivot. Nothing is clipped here:
  // left 2 and w 8 on a texture 16 wide give u from 0.125 to 0.625.
  bw::Emit(e->texture, bw::Place(0, 0, w * xs, h * ys, x, y, angle), left * e->texelWidth,
            top * e->texelHeight, (left + w) * e->texelWidth, (top + h) * e->texelHeight,
            Draw_QuadColours(colour, alpha));
  return true;
}

bool bw::GR_TPE_DrawPart(TexturePageEntry* p, float left, float top, float w, float h, float x,
                              float y, float xs, float ys, float angle, uint32_t colour, float alpha) {
  TextureEntry* e = bw::OfPage(p);
  if (e == nullptr) return false;
  const float sn = std::sin(angle), cs = std::cos(angle);
  // The part is given in frame coordinates: clip it to the trimmed region first.
  if (p->xOffset > left) {
    // The part begins d before the trimmed region, so d is cut from its width and the landing
    // point moves along. At angle 0 and scale 1, offset 3, left 1, w 4 and x 50 give d = 2, w = 2
    // and x = 52.
    const float d = p->xOffset - left;
    left = 0, w -= d, x += d * cs * xs, y -= d * sn * ys;
  } else {
    // From here on left counts from the edge of the trimmed region, which the limit against
    // targetWidth below needs.
    left -= p->xOffset;
  }
  if (p->yOffset > top) {
    const float d = p->yOffset - top;
    top = 0, h -= d, x += d * sn * xs, y += d * cs * ys;
  } else {
    top -= p->yOffset;
  }
  if (left + w > p->targetWidth) w = p->targetWidth - left;
  if (top + h > p->targetHeight) h = p->targetHeight - top;
  // A part wholly inside the trimmed margin is a success with nothing to draw. Offset 3 with left
  // 0 and w 2 leaves w = -1 and ends here.
  if (w <= 0 || h <= 0) return true;
  // The ratio turns target units into stored page pixels; the cast prevents an integer division.
  // For a target 8 wide stored in 4 pixels it is 0.5, so left 2 samples from p->x + 1.
  const float sx = p->targetWidth != 0 ? static_cast<float>(p->width) / p->targetWidth : 1.0f;
  const float sy = p->targetHeight != 0 ? static_cast<float>(p->height) / p->targetHeight : 1.0f;
  bw::Emit(e->texture, bw::Place(0, 0, w * xs, h * ys, x, y, angle),
            (p->x + left * sx) * e->texelWidth, (p->y + top * sy) * e->texelHeight,
            (p->x + left * sx + w * sx) * e->texelWidth, (p->y + top * sy + h * sy) * e->texelHeight,
            Draw_QuadColours(colour, alpha));
  return true;
}

bool bw::GR_TPE_DrawPos(TexturePageEntry* p, float x1, float y1, float x2, float y2, float x3,
                             float y3, float x4, float y4, uint32_t colour, float alpha) {
  TextureEntry* e = bw::OfPage(p);
  if (e == nullptr) return false;
  // The caller's corners are final: offsets and target size play no part, and the stored region is
  // stretched over the given shape.
  const uint32_t* k = Draw_QuadColours(colour, alpha);
  return GR_Texture_DrawQuad(e->texture, x1, y1, x2, y2, x3, y3, x4, y4, p->x * e->texelWidth,
                                  p->y * e->texelHeight, (p->x + p->width) * e->texelWidth,
                                  (p->y + p->height) * e->texelHeight, k[0], k[1], k[2], k[3]);
}

bool bw::GR_Texture_DrawSimple(int32_t index, float x, float y, float alpha) {
  TextureEntry* e = bw::Loaded(index);
  if (e == nullptr) return false;
  // With angle and pivot at 0 the local rectangle already is the final one.
  bw::Emit(e->texture, bw::Place(x, y, x + e->imageWidth, y + e->imageHeight, 0, 0, 0), 0, 0,
            e->imageWidth * e->texelWidth, e->imageHeight * e->texelHeight,
            Draw_QuadColours(0xFFFFFFFFu, alpha));
  return true;
}

bool bw::GR_TPE_DrawSimple(TexturePageEntry* p, float x, float y, float alpha) {
  TextureEntry* e = bw::OfPage(p);
  if (e == nullptr) return false;
  if (p->targetWidth == 0) p->targetWidth = 1;
  if (p->targetHeight == 0) p->targetHeight = 1;
  // Offsets apply unscaled: y 20 with offset 5 and target height 6 puts the bottom edge at 31.
  const float l = x + p->xOffset, t = y + p->yOffset;
  bw::Emit(e->texture, bw::Place(l, t, l + p->targetWidth, t + p->targetHeight, 0, 0, 0),
            p->x * e->texelWidth, p->y * e->texelHeight, (p->x + p->width) * e->texelWidth,
            (p->y + p->height) * e->texelHeight, Draw_QuadColours(0xFFFFFFFFu, alpha));
  return true;
}

bool bw::GR_Texture_DrawGeneral(int32_t index, float left, float top, float w, float h, float x,
                                     float y, float xs, float ys, float angle, uint32_t c1, uint32_t c2,
                                     uint32_t c3, uint32_t c4, float alpha) {
  TextureEntry* e = bw::Loaded(index);
  if (e == nullptr) return false;
  // This byte replaces the top byte of each colour: 0xAA000001 at half alpha becomes 0x7f000001.
  // The words bypass Draw_QuadColours, so they get no corner tags.
  const uint32_t a = bw::TexturedQuadsAlphaByte(alpha, false);
  const bw::Corners c = bw::Place(0, 0, w * xs, h * ys, x, y, angle, 0.0001f);
  return GR_Texture_DrawQuad(e->texture, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3],
                                  c.y[3], left * e->texelWidth, top * e->texelHeight,
                                  (left + w) * e->texelWidth, (top + h) * e->texelHeight,
                                  (c1 & 0xFFFFFFu) | a, (c2 & 0xFFFFFFu) | a, (c3 & 0xFFFFFFu) | a,
                                  (c4 & 0xFFFFFFu) | a);
}

bool bw::GR_TPE_DrawGeneral(TexturePageEntry* p, float left, float top, float w, float h, float x,
                                 float y, float xs, float ys, float angle, uint32_t c1, uint32_t c2,
                                 uint32_t c3, uint32_t c4, float alpha) {
  TextureEntry* e = bw::OfPage(p);
  if (e == nullptr) return false;
  const uint32_t a = bw::TexturedQuadsAlphaByte(alpha, true);
  const float sn = std::sin(angle), cs = std::cos(angle);
  if (p->xOffset > left) {
    // A whole frame 12 wide with offset 2, drawn unrotated at x 20, gives d = 2, w = 10 and x =
    // 22.
    const float d = p->xOffset - left;
    left = 0, w -= d, x += d * cs * xs, y -= d * sn * ys;
  } else {
    left -= p->xOffset;
  }
  if (p->yOffset > top) {
    const float d = p->yOffset - top;
    top = 0, h -= d, x += d * sn * xs, y += d * cs * ys;
  } else {
    top -= p->yOffset;
  }
  w = std::min(static_cast<float>(p->targetWidth), w);
  h = std::min(static_cast<float>(p->targetHeight), h);
  const bw::Corners c = bw::Place(0, 0, w * xs, h * ys, x, y, angle, 0.0001f);
  return GR_Texture_DrawQuad(e->texture, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3],
                                  c.y[3], (p->x + left) * e->texelWidth, (p->y + top) * e->texelHeight,
                                  (p->x + left + w) * e->texelWidth, (p->y + top + h) * e->texelHeight,
                                  (c1 & 0xFFFFFFu) | a, (c2 & 0xFFFFFFu) | a, (c3 & 0xFFFFFFu) | a,
                                  (c4 & 0xFFFFFFu) | a);
}

namespace bw {
namespace {

// The first tile start at or before the area's near edge, stepping from the rounded position.
float FirstTile(float at, bool tile, float step, float areaStart) {
  // The step must be above zero when tiling, which the caller makes sure of before it gets here.
  float s = std::round(at);
  if (!tile) return s;
  // The remainder has the sign of s, so only a positive one needs a step taken off. Position 70
  // with step 32 leaves 6 and starts at -26; for an area starting at 100 the loop then moves on to
  // 70.
  const float r = std::fmod(s, step);
  s = r > 0 ? r - step : r;
  while (areaStart > s + step) s += step;
  return s;
}

}  // namespace
}  // namespace bw

bool bw::GR_Texture_DrawTiled(int32_t index, float xo, float yo, float x, float y, float xs, float ys,
                                   bool tileH, bool tileV, float areaLeft, float areaTop, float areaWidth,
                                   float areaHeight, uint32_t colour, float alpha) {
  TextureEntry* e = bw::Loaded(index);
  if (e == nullptr) return false;
  const float sw = std::trunc(e->imageWidth * xs), sh = std::trunc(e->imageHeight * ys);
  // A step of 0 would never advance the loops: 50 pixels at scale 0.01 are 0.5, truncated to 0.
  // Negative scales are refused here too.
  if (sw <= 0 || sh <= 0) return false;
  const uint32_t c = (colour & 0xFFFFFFu) | bw::TexturedQuadsAlphaByte(alpha, true);
  const float uR = e->imageWidth * e->texelWidth, vB = e->imageHeight * e->texelHeight;
  const float w = e->imageWidth * xs, h = e->imageHeight * ys;
  float sx = bw::FirstTile(x, tileH, sw, areaLeft);
  // A first column already beyond the area's right edge is a success with nothing drawn.
  if (areaLeft + areaWidth <= sx) return true;
  for (;;) {
    for (float sy = bw::FirstTile(y, tileV, sh, areaTop);
         !tileV || sy < areaTop + areaHeight;) {
      // Each tile is a fan of four vertices and opens its own draw. Columns -26, 6, 38 and 70 over
      // an area 100 wide make four draws.
      auto* v = static_cast<bw::TexturedQuadsVertex*>(
          Graphics::AllocVerts(6, e->texture, Graphics::kFormatTextured, 4));
      const float l = sx - xo * xs, t = sy - yo * ys, z = bw::Base_DrawGetDepth();
      v[0] = {0, 0, c, l, t, z};
      v[1] = {uR, 0, c, l + w, t, z};
      v[2] = {uR, vB, c, l + w, t + h, z};
      v[3] = {0, vB, c, l, t + h, z};
      sy += sh;
      // Without vertical tiling the loop condition is always true, so this break is what ends the
      // column after one tile.
      if (!tileV || sy >= areaTop + areaHeight) break;
    }
    sx += sw;
    if (!tileH || sx >= areaLeft + areaWidth) break;
  }
  return true;
}

bool bw::GR_TPE_DrawTiled(TexturePageEntry* p, float xo, float yo, float x, float y, float xs,
                               float ys, bool tileH, bool tileV, float, float, float, float,
                               uint32_t colour, float alpha) {
  // Scales this small would leave steps near zero, and the steps are divisors below.
  if (p == nullptr || std::fabs(xs) < 0.0001f || std::fabs(ys) < 0.0001f) return false;
  TextureEntry* e = bw::OfPage(p);
  if (e == nullptr) return false;
  Matrix4 projection;
  Graphics::GetMatrix(kMatrixProjection, &projection);
  // A non-zero m[11] feeds depth into w, the mark of a perspective projection; an orthographic
  // matrix has 0 there.
  const bool perspective = projection.m[11] != 0.0f;
  if (perspective || (!tileH && !tileV)) {
    GR_TPE_Draw(p, xo, yo, x, y, xs, ys, 0, colour, alpha);
    return true;
  }
  const ViewCullRectangle r = bw::Graphics_GetViewCullRect();
  // Tiles step by the whole frame, trimmed margins included, so the gaps between images survive.
  // The absolute scale keeps the step positive, and the bounding size must not be zero because the
  // step divides below.
  const float stepx = p->boundingWidth * std::fabs(xs), stepy = p->boundingHeight * std::fabs(ys);
  float coverW = stepx, coverH = stepy;
  if (tileH) {
    // The two extra tiles make up for a start that can lie almost two steps before the edge. A
    // view 64 wide with step 16 gives 79 / 16 + 2 = 6.9375, cut to 6 columns further down.
    coverW = (((r.right - r.left) + (stepx - 1)) / stepx + 2) * stepx;
    // The remainder lies strictly between -stepx and stepx, so after taking off one step the start
    // is never right of the view's left edge. With x 5, edge 0 and step 16 it is -11.
    x = std::fmod(x - r.left, stepx) + r.left - stepx;
  }
  if (tileV) {
    coverH = (((r.bottom - r.top) + (stepy - 1)) / stepy + 2) * stepy;
    y = std::fmod(y - r.top, stepy) + r.top - stepy;
  }
  const int32_t columns = static_cast<int32_t>(coverW / stepx);
  const int32_t rows = static_cast<int32_t>(coverH / stepy);
  const uint32_t* corner = Draw_QuadColours(colour, alpha);
  const float uL = p->x * e->texelWidth, uR = (p->x + p->width) * e->texelWidth;
  const float vT = p->y * e->texelHeight, vB = (p->y + p->height) * e->texelHeight;
  const float z = bw::Base_DrawGetDepth();
  // Widened before multiplying, so a large grid of tiny tiles cannot overflow 32 bits.
  int64_t remaining = static_cast<int64_t>(rows) * columns * 6;
  bw::TexturedQuadsVertex* v = nullptr;
  int64_t room = 0;
  for (int32_t row = 0; row < rows; ++row) {
    const float t = y + p->yOffset * std::fabs(ys) + row * stepy;
    const float b = t + p->targetHeight * ys;
    for (int32_t k = 0; k < columns; ++k) {
      if (room == 0) {
        int64_t n = std::min<int64_t>(remaining, Graphics::GetMaxBatchVerts());
        // Quads must not be split between two reservations, and room has to come down to exactly
        // 0. A limit of 1000 vertices becomes 996, which is 166 quads.
        if (n > 6) n -= n % 6;
        v = static_cast<bw::TexturedQuadsVertex*>(Graphics::AllocVerts(4, e->texture, Graphics::kFormatTextured,
                                                           static_cast<int32_t>(n)));
        room = n;
        remaining -= n;
      }
      // Multiplying by the column number instead of adding up steps keeps rounding errors from
      // growing across the row.
      const float l = x + p->xOffset * std::fabs(xs) + k * stepx;
      const float rr = l + p->targetWidth * xs;
      const bw::TexturedQuadsVertex tl{uL, vT, corner[0], l, t, z}, tr{uR, vT, corner[1], rr, t, z};
      const bw::TexturedQuadsVertex br{uR, vB, corner[2], rr, b, z}, bl{uL, vB, corner[3], l, b, z};
      v[0] = tl, v[1] = tr, v[2] = br, v[3] = tl, v[4] = br, v[5] = bl;
      v += 6;
      room -= 6;
    }
  }
  return true;
}
