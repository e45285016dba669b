// Drawing one line of code points with a font: plain, with a four-colour gradient, spaced for
// text elements, and scaled and rotated. Sprite fonts draw a sprite frame per glyph; page and
// run-time fonts put a textured quad per visible glyph into the vertex batch (the plain form so
// far; their other forms are still to come).
#include <algorithm>
#include <cmath>

#include "runner/draw/colour.h"
#include "runner/draw/draw_depth.h"
#include "runner/draw/fonts.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::font_draw_text_detail {

constexpr uint32_t kSpace = 32;
constexpr float kDegreesToRadians = 0.017453292f;

// The sprite of a sprite font, or null for other fonts and for a sprite deleted since.
CSprite* FontSprite(const CFontBw* font) {
  return font->spriteIndex >= 0 ? Sprite_Get(font->spriteIndex) : nullptr;
}

// The gradient's corner colours of a glyph spanning [a, b] of the line (0..1 each):
// top-left, top-right, bottom-right, bottom-left.
struct Corners {
  uint32_t c[4];
};
Corners Gradient(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float a, float b) {
  return {{Colour_Merge(c1, c2, a), Colour_Merge(c1, c2, b), Colour_Merge(c4, c3, b),
           Colour_Merge(c4, c3, a)}};
}
// The colour word of a glyph quad: the colour with the alpha byte on top.
uint32_t ColourWord(uint32_t colour, float alpha) {
  const int32_t byte = std::clamp(static_cast<int32_t>(alpha * 255.0f), 0, 255);
  return (colour & 0xFFFFFFu) | static_cast<uint32_t>(byte) << 24;
}

// The glyph texture of a page or run-time font, loaded, with its texel size; null texture when
// the font has none.
struct GlyphTexture {
  GPUTexture* texture = nullptr;
  float texelW = 0.0f, texelH = 0.0f;
};
GlyphTexture FontTexture(const CFontBw* font) {
  const int32_t index = font->GetTexture();
  if (index < 0 || !GR_Texture_EnsureLoaded(index, false, false, false, true)) return {};
  const TextureEntry* e = GR_Texture_Get(index, false, false, false, true);
  if (e == nullptr || e->texture == nullptr) return {};
  return {e->texture, e->texelWidth, e->texelHeight};
}

// One glyph's quad as two triangles: top-left, top-right, bottom-right, bottom-right,
// bottom-left, top-left.
void PutQuad(const GlyphTexture& t, float left, float top, float right, float bottom, float uL,
             float vT, float uR, float vB, uint32_t colour) {
  auto* v = static_cast<Graphics::TexturedVertex*>(
      Graphics::AllocVerts(4, t.texture, Graphics::kFormatTextured, 6));
  const float z = bw::Draw_GetDepth();
  v[0] = {uL, vT, colour, left, top, z};
  v[1] = {uR, vT, colour, right, top, z};
  v[2] = {uR, vB, colour, right, bottom, z};
  v[3] = v[2];
  v[4] = {uL, vB, colour, left, bottom, z};
  v[5] = v[0];
}

// Position along a line of width w; a line of width 0 stays at its left colour rather than
// dividing by zero.
float Along(float p, float w) { return w != 0.0f ? p / w : 0.0f; }

}  // namespace bw::font_draw_text_detail

void CFontBw::DrawText(float x, float y, const uint32_t* text, uint32_t colour, float alpha) {
  namespace d = bw::font_draw_text_detail;
  if (text == nullptr) return;
  if (spriteIndex < 0) {
    const d::GlyphTexture t = d::FontTexture(this);
    if (t.texture == nullptr) return;
    const float s = sdfEnabled ? static_cast<float>(sdfSpread) : 0.0f;
    const float pad = quadPad;
    const float top0 = y - static_cast<float>(ascenderOffset) * scaleY;
    const float pageX = pageEntry != nullptr ? pageEntry->x : 0.0f;
    const float pageY = pageEntry != nullptr ? pageEntry->y : 0.0f;
    // Run-time glyph images sit in cache cells with no padding around them to sample.
    const float uvPad = pageEntry != nullptr ? pad : 0.0f;
    const uint32_t word = d::ColourWord(colour, alpha);
    float pen = x;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = text; *c != 0; ++c) {
      const FontGlyph* g = GetGlyph(*c, true);
      if (g == nullptr) {
        previous = nullptr;
        continue;
      }
      if (g->kerningCount > 0 && previous != nullptr) {
        if (const FontKerningPair* k = FindKerning(previous->character, g)) pen += k->amount * scaleX;
      }
      // A run-time glyph the cache had no room for has no image to draw.
      if (g->width * g->height > 0 && g->x >= 0 && g->y >= 0) {
        const float left = pen + (g->offset - s) * scaleX - 1.0f - pad;
        const float right = pen + (g->offset - s) * scaleX - 1.0f + pad + (g->width + 2) * scaleX;
        const float top = top0 + (g->yOffset - s) * scaleY - 1.0f - pad;
        const float bottom = top + 2.0f * pad + (g->height + 2) * scaleY;
        const float uL = pageX + g->x - 1.0f - uvPad, vT = pageY + g->y - 1.0f - uvPad;
        const float uR = uL + g->width + 2.0f + 2.0f * uvPad;
        const float vB = vT + g->height + 2.0f + 2.0f * uvPad;
        d::PutQuad(t, left, top, right, bottom, uL * t.texelW, vT * t.texelH, uR * t.texelW,
                   vB * t.texelH, word);
      }
      pen += g->shift * scaleX;
      previous = g;
    }
    return;
  }
  CSprite* sprite = d::FontSprite(this);
  if (sprite == nullptr) return;
  float pen = x;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    if (*c != d::kSpace) {
      sprite->RenderExt(static_cast<float>(g->width), pen + g->offset * scaleX,
                        y + g->yOffset * scaleY, scaleX, scaleY, 0.0f,
                        static_cast<int32_t>(colour & 0xFFFFFF), alpha);
    }
    pen += g->shift * scaleX;
  }
}

void CFontBw::DrawTextColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2,
                             uint32_t c3, uint32_t c4, float alpha) {
  namespace d = bw::font_draw_text_detail;
  CSprite* sprite = d::FontSprite(this);
  if (text == nullptr || sprite == nullptr) return;
  const float lineWidth = static_cast<float>(MeasureLine(text, 0.0f));
  float penX = x - sprite->xOrigin * scaleX;
  const float penY = y - sprite->yOrigin * scaleY;
  float along = 0.0f;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    const float advance = g->shift * scaleX;
    if (*c != d::kSpace) {
      const d::Corners k = d::Gradient(c1, c2, c3, c4, d::Along(along, lineWidth),
                                       d::Along(along + advance, lineWidth));
      sprite->RenderGeneral(static_cast<float>(g->width), 0.0f, 0.0f,
                            static_cast<float>(sprite->width), static_cast<float>(sprite->height),
                            penX + g->offset * scaleX, penY + g->yOffset * scaleY, scaleX, scaleY,
                            0.0f, static_cast<int32_t>(k.c[0]), static_cast<int32_t>(k.c[1]),
                            static_cast<int32_t>(k.c[2]), static_cast<int32_t>(k.c[3]), alpha);
    }
    penX += advance;
    along += advance;
  }
}

void CFontBw::DrawTextSpaced(float x, float y, const uint32_t* text, uint32_t colour,
                             float alpha, float characterSpacing, float, bool baseline,
                             const FontEffectSettings*) {
  namespace d = bw::font_draw_text_detail;
  CSprite* sprite = d::FontSprite(this);
  if (text == nullptr || sprite == nullptr) return;
  // Sprite fonts carry no ascender: the baseline lies at the line height.
  if (baseline) y += static_cast<float>(lineHeight) * scaleY;
  float pen = x + sprite->xOrigin * scaleX;
  const float penY = y + sprite->yOrigin * scaleY;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    if (*c != d::kSpace) {
      sprite->RenderExt(static_cast<float>(g->width), pen + g->offset * scaleX,
                        penY + g->yOffset * scaleY, scaleX, scaleY, 0.0f,
                        static_cast<int32_t>(colour & 0xFFFFFF), alpha);
    }
    // Sprite fonts take the character spacing only, never the space spacing.
    pen += g->shift * scaleX + characterSpacing;
  }
}

void CFontBw::DrawTextTransformed(float x, float y, const uint32_t* text, float xScale,
                                  float yScale, float angle, uint32_t colour, float alpha) {
  namespace d = bw::font_draw_text_detail;
  CSprite* sprite = d::FontSprite(this);
  if (text == nullptr || sprite == nullptr) return;
  const float radians = angle * d::kDegreesToRadians;
  const float sn = std::sin(radians), cs = std::cos(radians);
  float penX = x, penY = y;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    if (*c != d::kSpace) {
      const float u = g->offset * xScale, v = g->yOffset * yScale;
      sprite->RenderExt(static_cast<float>(g->width), penX + u * cs + v * sn,
                        penY - u * sn + v * cs, xScale, yScale, angle,
                        static_cast<int32_t>(colour & 0xFFFFFF), alpha);
    }
    const float advance = g->shift * xScale;
    penX += advance * cs;
    penY -= advance * sn;
  }
}

void CFontBw::DrawTextTransformedColour(float x, float y, const uint32_t* text, float xScale,
                                        float yScale, float angle, uint32_t c1, uint32_t c2,
                                        uint32_t c3, uint32_t c4, float alpha) {
  namespace d = bw::font_draw_text_detail;
  CSprite* sprite = d::FontSprite(this);
  if (text == nullptr || sprite == nullptr) return;
  const float lineWidth = static_cast<float>(MeasureLine(text, 0.0f));
  const float radians = angle * d::kDegreesToRadians;
  const float sn = std::sin(radians), cs = std::cos(radians);
  // Back by the sprite's origin along the rotated axes: the general renderer places the frame's
  // corner, not its origin.
  const float ox = sprite->xOrigin * xScale, oy = sprite->yOrigin * yScale;
  float penX = x - ox * cs - oy * sn, penY = y + ox * sn - oy * cs;
  float along = 0.0f;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    const float step = g->shift * scaleX;
    if (*c != d::kSpace) {
      const d::Corners k = d::Gradient(c1, c2, c3, c4, d::Along(along, lineWidth),
                                       d::Along(along + step, lineWidth));
      const float u = g->offset * xScale, v = g->yOffset * yScale;
      sprite->RenderGeneral(static_cast<float>(g->width), 0.0f, 0.0f,
                            static_cast<float>(sprite->width), static_cast<float>(sprite->height),
                            penX + u * cs + v * sn, penY - u * sn + v * cs, xScale, yScale, angle,
                            static_cast<int32_t>(k.c[0]), static_cast<int32_t>(k.c[1]),
                            static_cast<int32_t>(k.c[2]), static_cast<int32_t>(k.c[3]), alpha);
    }
    const float advance = g->shift * xScale;
    penX += advance * cs;
    penY -= advance * sn;
    along += step;
  }
}
