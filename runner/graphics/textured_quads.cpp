#include "runner/graphics/textured_quads.h"

#include <algorithm>
#include <cmath>

#include "runner/draw/draw_depth.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"

namespace bw::textured_quads_detail {

struct Vertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
static_assert(sizeof(Vertex) == 24);

// One colour word for all four corners: the low 24 bits of the colour (white for -1) under an
// alpha byte clamped to 0..255.
uint32_t QuadColour(uint32_t colour, float alpha) {
  const float a = std::clamp(alpha * 255.0f, 0.0f, 255.0f);
  const uint32_t rgb = colour == 0xFFFFFFFFu ? 0xFFFFFFu : (colour & 0xFFFFFFu);
  return rgb | (static_cast<uint32_t>(a) << 24);
}

struct Corners {
  float x[4], y[4];  // TL, TR, BR, BL
};

// The local rectangle (l, t)-(r, b) turned about (px, py); unrotated below the threshold.
Corners Place(float l, float t, float r, float b, float px, float py, float angle) {
  Corners c;
  const float lx[4] = {l, r, r, l}, ly[4] = {t, t, b, b};
  if (std::fabs(angle) < 0.001f) {
    for (int i = 0; i < 4; ++i) c.x[i] = px + lx[i], c.y[i] = py + ly[i];
    return c;
  }
  const float cs = std::cos(angle), sn = std::sin(angle);
  for (int i = 0; i < 4; ++i) {
    c.x[i] = px + cs * lx[i] + sn * ly[i];
    c.y[i] = py - sn * lx[i] + cs * ly[i];
  }
  return c;
}

void Emit(GPUTexture* texture, const Corners& c, float uL, float vT, float uR, float vB,
          uint32_t colour) {
  GR_Texture_DrawQuad(texture, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3], uL,
                      vT, uR, vB, colour, colour, colour, colour);
}

// The loaded entry of a texture index, or null.
TextureEntry* Loaded(int32_t index) {
  if (!GR_Texture_EnsureLoaded(index, false, false, false, true)) return nullptr;
  return GR_Texture_Get(index, false, false, false, true);
}

TextureEntry* OfPage(const TexturePageEntry* entry) {
  return entry == nullptr ? nullptr : GR_Texture_Get(entry->textureIndex, false, false, false, true);
}

}  // namespace bw::textured_quads_detail

namespace tqd = bw::textured_quads_detail;

bool GR_Texture_DrawQuad(GPUTexture* texture, float x1, float y1, float x2, float y2, float x3,
                         float y3, float x4, float y4, float uL, float vT, float uR, float vB,
                         uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
  auto* v = static_cast<tqd::Vertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
  const float z = bw::Draw_GetDepth();
  const tqd::Vertex tl{uL, vT, c1, x1, y1, z}, tr{uR, vT, c2, x2, y2, z};
  const tqd::Vertex br{uR, vB, c3, x3, y3, z}, bl{uL, vB, c4, x4, y4, z};
  v[0] = tl, v[1] = tr, v[2] = br, v[3] = br, v[4] = bl, v[5] = tl;
  return true;
}

bool GR_Texture_Draw(int32_t index, float xo, float yo, float x, float y, float xs, float ys,
                     float angle, uint32_t colour, float alpha) {
  TextureEntry* e = tqd::Loaded(index);
  if (e == nullptr) return false;
  if (e->imageWidth == 0 || e->imageHeight == 0) {
    e->imageWidth = e->imageHeight = 8;
    e->textureWidth = e->textureHeight = 8;
    e->texelWidth = e->texelHeight = 0.125f;
  }
  const float l = -xo * xs, t = -yo * ys;
  const float r = e->imageWidth * xs + l, b = e->imageHeight * ys + t;
  tqd::Emit(e->texture, tqd::Place(l, t, r, b, x, y, angle), 0, 0, e->imageWidth * e->texelWidth,
            e->imageHeight * e->texelHeight, tqd::QuadColour(colour, alpha));
  return true;
}

bool GR_TPE_Draw(TexturePageEntry* p, float xo, float yo, float x, float y, float xs, float ys,
                 float angle, uint32_t colour, float alpha) {
  TextureEntry* e = tqd::OfPage(p);
  if (e == nullptr) return false;
  if (p->targetWidth == 0) p->targetWidth = 1;
  if (p->targetHeight == 0) p->targetHeight = 1;
  const float l = (p->xOffset - xo) * xs, t = (p->yOffset - yo) * ys;
  const float r = p->targetWidth * xs + l, b = p->targetHeight * ys + t;
  tqd::Emit(e->texture, tqd::Place(l, t, r, b, x, y, angle), p->x * e->texelWidth,
            p->y * e->texelHeight, (p->x + p->width) * e->texelWidth,
            (p->y + p->height) * e->texelHeight, tqd::QuadColour(colour, alpha));
  return true;
}

bool GR_Texture_DrawPart(int32_t index, float left, float top, float w, float h, float x, float y,
                         float xs, float ys, float angle, uint32_t colour, float alpha) {
  TextureEntry* e = tqd::Loaded(index);
  if (e == nullptr) return false;
  tqd::Emit(e->texture, tqd::Place(0, 0, w * xs, h * ys, x, y, angle), left * e->texelWidth,
            top * e->texelHeight, (left + w) * e->texelWidth, (top + h) * e->texelHeight,
            tqd::QuadColour(colour, alpha));
  return true;
}

bool GR_TPE_DrawPart(TexturePageEntry* p, float left, float top, float w, float h, float x,
                     float y, float xs, float ys, float angle, uint32_t colour, float alpha) {
  TextureEntry* e = tqd::OfPage(p);
  if (e == nullptr) return false;
  const float sn = std::sin(angle), cs = std::cos(angle);
  // The part is given in frame coordinates: clip it to the trimmed region first.
  if (p->xOffset > left) {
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
  if (left + w > p->targetWidth) w = p->targetWidth - left;
  if (top + h > p->targetHeight) h = p->targetHeight - top;
  if (w <= 0 || h <= 0) return true;
  const float sx = p->targetWidth != 0 ? static_cast<float>(p->width) / p->targetWidth : 1.0f;
  const float sy = p->targetHeight != 0 ? static_cast<float>(p->height) / p->targetHeight : 1.0f;
  tqd::Emit(e->texture, tqd::Place(0, 0, w * xs, h * ys, x, y, angle),
            (p->x + left * sx) * e->texelWidth, (p->y + top * sy) * e->texelHeight,
            (p->x + left * sx + w * sx) * e->texelWidth, (p->y + top * sy + h * sy) * e->texelHeight,
            tqd::QuadColour(colour, alpha));
  return true;
}

bool GR_TPE_DrawPos(TexturePageEntry* p, float x1, float y1, float x2, float y2, float x3,
                    float y3, float x4, float y4, uint32_t colour, float alpha) {
  TextureEntry* e = tqd::OfPage(p);
  if (e == nullptr) return false;
  const uint32_t c = tqd::QuadColour(colour, alpha);
  return GR_Texture_DrawQuad(e->texture, x1, y1, x2, y2, x3, y3, x4, y4, p->x * e->texelWidth,
                             p->y * e->texelHeight, (p->x + p->width) * e->texelWidth,
                             (p->y + p->height) * e->texelHeight, c, c, c, c);
}

bool GR_Texture_DrawSimple(int32_t index, float x, float y, float alpha) {
  TextureEntry* e = tqd::Loaded(index);
  if (e == nullptr) return false;
  tqd::Emit(e->texture, tqd::Place(x, y, x + e->imageWidth, y + e->imageHeight, 0, 0, 0), 0, 0,
            e->imageWidth * e->texelWidth, e->imageHeight * e->texelHeight,
            tqd::QuadColour(0xFFFFFFFFu, alpha));
  return true;
}

bool GR_TPE_DrawSimple(TexturePageEntry* p, float x, float y, float alpha) {
  TextureEntry* e = tqd::OfPage(p);
  if (e == nullptr) return false;
  if (p->targetWidth == 0) p->targetWidth = 1;
  if (p->targetHeight == 0) p->targetHeight = 1;
  const float l = x + p->xOffset, t = y + p->yOffset;
  tqd::Emit(e->texture, tqd::Place(l, t, l + p->targetWidth, t + p->targetHeight, 0, 0, 0),
            p->x * e->texelWidth, p->y * e->texelHeight, (p->x + p->width) * e->texelWidth,
            (p->y + p->height) * e->texelHeight, tqd::QuadColour(0xFFFFFFFFu, alpha));
  return true;
}
