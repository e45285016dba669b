// Drawing one line of code points with a font: plain, with a four-colour gradient, spaced for
// text elements, and scaled and rotated. Sprite fonts draw a sprite frame per glyph; page and
// run-time fonts put a textured quad per visible glyph into the vertex batch, or draw the
// glyph's image part through the device's part routines for the gradient forms.
#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/base/colour.h"
#include "runner/graphics/colour_corners.h"
#include "runner/base/draw_depth.h"
#include "runner/draw/fonts.h"
#include "runner/draw/glyph_cache.h"
#include "runner/draw/font_glyph_lookup.h"
#include "runner/draw/text_line_cache.h"
#include "runner/draw/transparent_leaves_target.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {

constexpr uint32_t kFontDrawTextSpace = 32;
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
// The corner colours of a line's glyph quads (TL, TR, BR, BL), copied out of the draw code's
// shared set, which tags the corners when the corner-tag switch is on.
struct QuadCorners {
  uint32_t c[4];
  QuadCorners(uint32_t colour, float alpha) { std::copy_n(Draw_QuadColours(colour, alpha), 4, c); }
};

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

// One glyph's quad as two triangles into the six vertices at v: top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left.
void PutQuad(Graphics::TexturedVertex* v, float left, float top, float right, float bottom, float uL,
             float vT, float uR, float vB, const QuadCorners& k, float z) {
  v[0] = {uL, vT, k.c[0], left, top, z};
  v[1] = {uR, vT, k.c[1], right, top, z};
  v[2] = {uR, vB, k.c[2], right, bottom, z};
  v[3] = v[2];
  v[4] = {uL, vB, k.c[3], left, bottom, z};
  v[5] = v[0];
}

// One glyph quad: its corners on the target and its texture coordinates.
struct GlyphQuad {
  float left, top, right, bottom, uL, vT, uR, vB;
};

bool PowerOfTwo(float v) {
  int exponent = 0;
  return v > 0.0f && std::frexp(v, &exponent) == 0.5f;
}

// What every glyph quad of one line shares: the texture, the SDF margin, the quad pad, where
// the glyph images sit (a page entry's region, or cache cells with no padding to sample), the
// scale the glyphs are drawn at and the draw depth. The line's quads go into room taken from
// the vertex batch for many at a time; what is left of it must be given back (Release) before
// anything else may use the batch: rendering a glyph into the cache, another draw, the line's
// end.
class QuadFrame {
 public:
  GlyphTexture t;
  float s = 0.0f, pad = 0.0f, pageX = 0.0f, pageY = 0.0f, uvPad = 0.0f;
  float sx = 1.0f, sy = 1.0f;         // the glyphs' scale
  GlyphCache* cache = nullptr;        // set when quads may shrink to their glyph's ink
  const FontGlyph* glyphs = nullptr;  // the font's table, to find a glyph's cache slot
  bool wholePixels = false;           // drawing coordinates are target pixels, edges on edges
  // A line of code points (0-terminated) drawn at scale sx, sy.
  QuadFrame(const CFontBw* font, float sxArg, float syArg, const uint32_t* text)
      : t(FontTexture(font)), sx(sxArg), sy(syArg), z_(Base_DrawGetDepth()) {
    for (const uint32_t* c = text; *c != 0; ++c) ++left_;
    powerOfTwoScale_ = PowerOfTwo(sx) && PowerOfTwo(sy);
    s = font->sdfEnabled ? static_cast<float>(font->sdfSpread) : 0.0f;
    pad = font->quadPad;
    if (font->pageEntry != nullptr) {
      pageX = font->pageEntry->x;
      pageY = font->pageEntry->y;
      uvPad = pad;
    }
    // A run-time glyph image runs from the top of the line to the glyph's bottom, mostly
    // transparent; drawing only its ink saves most of the fill. Distance fields carry values
    // around the ink, so they keep whole quads.
    if (font->glyphCache != nullptr && font->pageEntry == nullptr && !font->sdfEnabled &&
        pad == 0.0f && bw::Draw_TransparentLeavesTarget()) {
      cache = font->glyphCache.get();
      glyphs = font->glyphs.data();
      wholePixels = DrawsWholePixels();
    }
  }
  // Whether the transform maps drawing coordinates onto the target one to one, without rotation
  // and with whole coordinates on pixel edges (a vertex within a thousandth of a pixel of an edge
  // lands on it, the rasteriser keeping far coarser steps).
  static bool DrawsWholePixels() {
    Matrix4 m;
    Graphics::GetMatrix(kMatrixWorldViewProjection, &m);
    const bw::DeviceViewportRecord& vp = Graphics_DeviceViewport();
    const float hw = vp.w * 0.5f, hh = vp.h * 0.5f;
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    auto whole = [&](float a) { return near(a, std::round(a)); };
    const float* e = m.m;
    return e[1] == 0.0f && e[4] == 0.0f && e[8] == 0.0f && e[9] == 0.0f && e[3] == 0.0f && e[7] == 0.0f &&
           e[11] == 0.0f && e[15] == 1.0f && near(std::fabs(e[0] * hw), 1.0f) && near(std::fabs(e[5] * hh), 1.0f) &&
           whole((e[12] + 1.0f) * hw + vp.x) && whole((1.0f - e[13]) * hh + vp.y);
  }
  // Whether the glyph has an image to draw (a run-time glyph the cache had no room for has
  // none).
  static bool Visible(const FontGlyph* g) { return g->width * g->height > 0 && g->x >= 0 && g->y >= 0; }
  void UV(const FontGlyph* g, float* uL, float* vT, float* uR, float* vB) const {
    const float left = pageX + g->x - 1.0f - uvPad, top = pageY + g->y - 1.0f - uvPad;
    *uL = left * t.texelW;
    *vT = top * t.texelH;
    *uR = (left + g->width + 2.0f + 2.0f * uvPad) * t.texelW;
    *vB = (top + g->height + 2.0f + 2.0f * uvPad) * t.texelH;
  }
  // The glyph's whole quad (its image widened by one pixel, drawn at the line's scale from the
  // top-left left, top) narrowed to the ink widened by one pixel, with the same mapping of
  // image to target, when that draws the same pixels; false when the glyph has no ink at all.
  bool Quad(const FontGlyph* g, float left, float top, GlyphQuad* quad) const {
    // Only at scales that are powers of two does the rasteriser step through the texture by
    // exactly the same amounts across the narrower quad; at others a pixel centred on a texel
    // edge could take the texel on the other side.
    if (cache == nullptr || !powerOfTwoScale_) return true;
    const GlyphCacheSlot* slot = cache->SlotOf(static_cast<size_t>(g - glyphs));
    if (slot == nullptr || slot->glyph != g || slot->cellX != g->x || slot->cellY != g->y)
      return true;
    if (slot->inkRight <= slot->inkLeft || slot->inkBottom <= slot->inkTop) return false;
    // Image pixel i of the glyph starts at left + (i + 1) * sx on the target; the quad runs from
    // the pixel before the ink to the end of the pixel after it.
    quad->left = left + slot->inkLeft * sx;
    quad->right = left + (slot->inkRight + 2) * sx;
    quad->top = top + slot->inkTop * sy;
    quad->bottom = top + (slot->inkBottom + 2) * sy;
    quad->uL = (g->x + slot->inkLeft - 1.0f) * t.texelW;
    quad->uR = (g->x + slot->inkRight + 1.0f) * t.texelW;
    quad->vT = (g->y + slot->inkTop - 1.0f) * t.texelH;
    quad->vB = (g->y + slot->inkBottom + 1.0f) * t.texelH;
    // Unscaled on whole pixels, each pixel samples one texel at its centre: the pixels around
    // the ink take fully transparent texels and change nothing, so the quad is the ink alone.
    if (wholePixels && sx == 1.0f && sy == 1.0f && left == std::floor(left) && top == std::floor(top)) {
      quad->left += 1.0f, quad->right -= 1.0f, quad->top += 1.0f, quad->bottom -= 1.0f;
      quad->uL += t.texelW, quad->uR -= t.texelW, quad->vT += t.texelH, quad->vB -= t.texelH;
    }
    return true;
  }
  // An upright glyph quad from its top-left corner on the target (pad included) at the line's
  // scale: the whole image widened by one pixel, or only its ink where that draws the same
  // pixels.
  void Put(const FontGlyph* g, float left, float top, const QuadCorners& corners) {
    GlyphQuad k{left, top, left + 2.0f * pad + (g->width + 2) * sx,
                top + 2.0f * pad + (g->height + 2) * sy, 0, 0, 0, 0};
    UV(g, &k.uL, &k.vT, &k.uR, &k.vB);
    if (Quad(g, left, top, &k))
      PutQuad(NextQuad(), k.left, k.top, k.right, k.bottom, k.uL, k.vT, k.uR, k.vB, corners, z_);
  }
  // Six vertices of the room for the next quad. Room is taken for the rest of the line (at most
  // kRoomQuads quads at once); each code point yet to be drawn needs one quad at most.
  Graphics::TexturedVertex* NextQuad() {
    if (room_ == 0) {
      room_ = std::max<int32_t>(1, std::min(left_, kRoomQuads));
      next_ = static_cast<Graphics::TexturedVertex*>(
          Graphics::AllocVerts(4, t.texture, Graphics::kFormatTextured, room_ * 6));
    }
    --room_;
    Graphics::TexturedVertex* v = next_;
    next_ += 6;
    return v;
  }
  // One code point of the line is done: its quad, if it had one, is in the room taken.
  void Advance() {
    if (left_ > 0) --left_;
  }
  // Gives back the room not used.
  void Release() {
    if (room_ > 0) Graphics::UnallocVerts(room_ * 6);
    room_ = 0;
    next_ = nullptr;
  }

 private:
  static constexpr int32_t kRoomQuads = 256;
  float z_ = 0.0f;
  bool powerOfTwoScale_ = false;
  int32_t left_ = 0;  // code points of the line not drawn yet
  int32_t room_ = 0;  // quads of room taken and not used
  Graphics::TexturedVertex* next_ = nullptr;
};

bool g_directTexelSampling = true;

// While a line of run-time glyphs is drawn unscaled from a whole pixel onto whole pixels, every
// pixel centre falls on a texel centre of the glyph texture (whole offsets and advances, a
// texture of power-of-two sides, one level): there an interpolating filter takes that texel
// alone, so the line is drawn with the direct filter, which the software rasteriser runs at a
// fraction of the cost. The stage's filters are put back when the line is done; the next line
// setting them again leaves the batch unbroken.
class DirectTexelSampling {
 public:
  // Whether each pixel of the line's glyphs takes one texel's colour whole: glyph images the
  // cache holds, drawn unscaled from a whole pixel onto whole pixels, from one level.
  static bool PixelPerTexel(const QuadFrame& q, float x, float top) {
    return q.cache != nullptr && q.wholePixels && q.sx == 1.0f && q.sy == 1.0f && x == std::floor(x) &&
           top == std::floor(top) && q.t.texture->resources != nullptr && q.t.texture->resources->levels == 1;
  }
  // Whether the line is sampled directly here: texel centres are exact on a texture of
  // power-of-two sides.
  static bool Applies(const QuadFrame& q, float x, float top) {
    return g_directTexelSampling && PixelPerTexel(q, x, top) && PowerOfTwo(q.t.texelW) && PowerOfTwo(q.t.texelH);
  }
  // Made before the line takes any room in the vertex batch, and ended after it gave it back.
  DirectTexelSampling(const QuadFrame& q, float x, float top) : DirectTexelSampling(Applies(q, x, top)) {}
  explicit DirectTexelSampling(bool applies) {
    if (!applies) return;
    RenderStateManager& m = Graphics_RenderStates();
    mag_ = m.GetSamplerState(0, kSsMagFilter);
    min_ = m.GetSamplerState(0, kSsMinFilter);
    if (mag_ == 0 && min_ == 0) return;
    set_ = true;
    m.SetSamplerState(0, kSsMagFilter, 0);
    m.SetSamplerState(0, kSsMinFilter, 0);
  }
  ~DirectTexelSampling() {
    if (!set_) return;
    RenderStateManager& m = Graphics_RenderStates();
    m.SetSamplerState(0, kSsMagFilter, mag_);
    m.SetSamplerState(0, kSsMinFilter, min_);
  }
  DirectTexelSampling(const DirectTexelSampling&) = delete;
  DirectTexelSampling& operator=(const DirectTexelSampling&) = delete;

 private:
  bool set_ = false;
  int32_t mag_ = 0, min_ = 0;
};

// A line's glyph coverage laid out for its picture: the parts side by side in one block, each
// part's atlas place counted from the block's top-left. Pixels from the line's pen start and top.
struct LineBlock {
  std::vector<uint8_t> alpha;  // width x height
  int32_t width = 0, height = 0;
  std::vector<TextLinePart> parts;
};

// False when a glyph the quads would draw has no image in the glyph cache to take it from.
bool ComposeLine(CFontBw* font, const QuadFrame& q, const uint32_t* text, LineBlock* out) {
  struct Ink {
    int32_t x, y, w, h;
    std::vector<uint8_t> alpha;
    bool meets = false;  // some inked pixel of it lies on ink of a glyph before it
  };
  std::vector<Ink> inks;
  const GPUTexture* glyphs = q.t.texture;
  if (glyphs->pixelBlock == nullptr) return false;
  int32_t pen = 0;
  const FontGlyph* previous = nullptr;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  for (const uint32_t* c = text; *c != 0; ++c) {
    // Rendering a glyph into its cache may take the cell of one before it: each glyph's ink is
    // copied out as soon as it is there.
    const FontGlyph* g = font->GetGlyph(*c, true);
    if (g == nullptr) {
      previous = nullptr;
      continue;
    }
    if (g->kerningCount > 0 && previous != nullptr) {
      if (const FontKerningPair* k = font->FindKerning(previous->character, g)) pen += k->amount;
    }
    if (QuadFrame::Visible(g)) {
      const GlyphCacheSlot* slot = q.cache->SlotOf(static_cast<size_t>(g - q.glyphs));
      if (slot == nullptr || slot->glyph != g || slot->cellX != g->x || slot->cellY != g->y) return false;
      if (slot->inkRight > slot->inkLeft && slot->inkBottom > slot->inkTop) {
        Ink ink{pen + g->offset + slot->inkLeft, g->yOffset + slot->inkTop, slot->inkRight - slot->inkLeft,
                slot->inkBottom - slot->inkTop, {}};
        if (g->x + slot->inkRight > glyphs->width || g->y + slot->inkBottom > glyphs->height) return false;
        ink.alpha.resize(static_cast<size_t>(ink.w) * static_cast<size_t>(ink.h));
        for (int32_t r = 0; r < ink.h; ++r) {
          const uint8_t* in =
              glyphs->pixelBlock + (static_cast<size_t>(g->y + slot->inkTop + r) * glyphs->width + g->x + slot->inkLeft) * 4;
          for (int32_t col = 0; col < ink.w; ++col) ink.alpha[static_cast<size_t>(r) * ink.w + col] = in[col * 4 + 3];
        }
        if (inks.empty()) {
          left = ink.x, top = ink.y, right = ink.x + ink.w, bottom = ink.y + ink.h;
        } else {
          left = std::min(left, ink.x), top = std::min(top, ink.y);
          right = std::max(right, ink.x + ink.w), bottom = std::max(bottom, ink.y + ink.h);
        }
        inks.push_back(std::move(ink));
      }
    }
    pen += g->shift;
    previous = g;
  }
  // Which glyphs meet ink laid before them, and the extent of those that do not.
  const int32_t lineW = right - left, lineH = bottom - top;
  std::vector<uint8_t> inked(static_cast<size_t>(lineW) * static_cast<size_t>(lineH), 0);
  int32_t mainLeft = 0, mainTop = 0, mainRight = 0, mainBottom = 0;
  bool anyMain = false;
  for (Ink& ink : inks) {
    for (int32_t r = 0; r < ink.h; ++r) {
      uint8_t* row = inked.data() + static_cast<size_t>(ink.y - top + r) * lineW + (ink.x - left);
      const uint8_t* in = ink.alpha.data() + static_cast<size_t>(r) * ink.w;
      for (int32_t col = 0; col < ink.w; ++col) {
        if (in[col] == 0) continue;
        if (row[col] != 0) ink.meets = true;
        row[col] = 1;
      }
    }
    if (ink.meets) continue;
    if (!anyMain) {
      mainLeft = ink.x, mainTop = ink.y, mainRight = ink.x + ink.w, mainBottom = ink.y + ink.h;
      anyMain = true;
    } else {
      mainLeft = std::min(mainLeft, ink.x), mainTop = std::min(mainTop, ink.y);
      mainRight = std::max(mainRight, ink.x + ink.w), mainBottom = std::max(mainBottom, ink.y + ink.h);
    }
  }
  // The block: the first part, then each glyph that meets earlier ink, a transparent column
  // between each two.
  out->parts.clear();
  int32_t width = 0, height = 0;
  if (anyMain) {
    out->parts.push_back({0, 0, mainRight - mainLeft, mainBottom - mainTop, mainLeft, mainTop});
    width = mainRight - mainLeft;
    height = mainBottom - mainTop;
  }
  for (const Ink& ink : inks) {
    if (!ink.meets) continue;
    if (width > 0) ++width;
    out->parts.push_back({width, 0, ink.w, ink.h, ink.x, ink.y});
    width += ink.w;
    height = std::max(height, ink.h);
  }
  out->width = width, out->height = height;
  out->alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  size_t next = anyMain ? 1 : 0;
  for (const Ink& ink : inks) {
    // A glyph of the first part lands on none of the others there; one of its own fills its part.
    const TextLinePart& part = ink.meets ? out->parts[next++] : out->parts[0];
    const int32_t dx = part.atlasX + ink.x - part.offsetX, dy = part.atlasY + ink.y - part.offsetY;
    for (int32_t r = 0; r < ink.h; ++r) {
      uint8_t* row = out->alpha.data() + static_cast<size_t>(dy + r) * width + dx;
      const uint8_t* in = ink.alpha.data() + static_cast<size_t>(r) * ink.w;
      for (int32_t col = 0; col < ink.w; ++col)
        if (in[col] != 0) row[col] = in[col];
    }
  }
  return true;
}

// A line drawn again unchanged is drawn from its picture on the line atlas (one quad, and one
// more for each glyph whose ink meets earlier ink), where that lays the pixels its glyph quads
// would: every pixel of the glyphs one texel (see PixelPerTexel), a target a transparent texel
// leaves alone and filled triangles. False when the caller is to draw the glyphs.
bool DrawLinePicture(CFontBw* font, const QuadFrame& q, float x, float top, const uint32_t* text,
                     uint32_t colour, float alpha) {
  constexpr int32_t kFillSolid = 3;
  if (!Draw_TextLineCacheAllowed() || !DirectTexelSampling::PixelPerTexel(q, x, top)) return false;
  const bool direct = DirectTexelSampling::Applies(q, x, top);
  if (!direct && !Graphics_SamplesNearest()) return false;
  if (Graphics_RenderStates().GetRenderState(kRsFillMode) != kFillSolid) return false;
  size_t length = 0;
  while (text[length] != 0) ++length;
  if (length == 0) return false;
  bool make = false;
  const TextLinePicture* p = Draw_TextLineCacheFind(font, text, length, &make);
  if (p == nullptr) {
    LineBlock block;
    if (!make || !ComposeLine(font, q, text, &block)) return false;
    p = Draw_TextLineCacheAdd(font, text, length, block.alpha.data(), block.width, block.height, std::move(block.parts));
    if (p == nullptr) return false;
  }
  if (p->parts.empty()) return true;  // nothing inked
  const QuadCorners corners(colour, alpha);
  GPUTexture* atlas = Draw_TextLineCacheAtlas();
  const float tw = 1.0f / static_cast<float>(atlas->width), th = 1.0f / static_cast<float>(atlas->height);
  const float z = Base_DrawGetDepth();
  const DirectTexelSampling sampling(direct);
  // Room for as many quads at once as a line of glyphs takes.
  constexpr size_t kRoomQuads = 256;
  Graphics::TexturedVertex* v = nullptr;
  for (size_t i = 0; i < p->parts.size(); ++i) {
    if (i % kRoomQuads == 0) {
      const size_t quads = std::min(kRoomQuads, p->parts.size() - i);
      v = static_cast<Graphics::TexturedVertex*>(
          Graphics::AllocVerts(4, atlas, Graphics::kFormatTextured, static_cast<int32_t>(6 * quads)));
    }
    const TextLinePart& part = p->parts[i];
    const float l = x + static_cast<float>(part.offsetX), t = top + static_cast<float>(part.offsetY);
    PutQuad(v, l, t, l + static_cast<float>(part.width), t + static_cast<float>(part.height),
            static_cast<float>(part.atlasX) * tw, static_cast<float>(part.atlasY) * th,
            static_cast<float>(part.atlasX + part.width) * tw, static_cast<float>(part.atlasY + part.height) * th,
            corners, z);
    v += 6;
  }
  return true;
}

// The gradient forms draw each glyph's image part through the device's part routines: the page
// entry's at the font's scale, or the run-time texture's at the given scale.
void FontDrawTextDrawPart(const CFontBw* font, const FontGlyph* g, float x, float y, float xs, float ys,
              float radians, const uint32_t c[4], float alpha) {
  const float left = g->x - 1.0f, top = g->y - 1.0f;
  const float w = g->width + 2.0f, h = g->height + 2.0f;
  if (font->pageEntry != nullptr) {
    GR_TPE_DrawGeneral(const_cast<TexturePageEntry*>(font->pageEntry), left, top, w, h, x, y, xs,
                            ys, radians, c[0], c[1], c[2], c[3], alpha);
  } else {
    GR_Texture_DrawGeneral(font->textureIndex, left, top, w, h, x, y, xs, ys, radians, c[0], c[1],
                                c[2], c[3], alpha);
  }
}

// Position along a line of width w; a line of width 0 stays at its left colour rather than
// dividing by zero.
float Along(float p, float w) { return w != 0.0f ? p / w : 0.0f; }

}  // namespace

bool& Draw_FontDirectTexelSampling() { return g_directTexelSampling; }

}  // namespace bw

template <class Release>
FontGlyph* CFontBw::GetGlyphToDraw(uint32_t character, Release&& release) {
  // The record lives in this font's own table, so dropping the const of the shared search is
  // sound here.
  auto* glyph = const_cast<FontGlyph*>(bw::Draw_FontFindGlyph(this, character));
  // A missing character falls back to the missing glyph, which may need rendering too.
  if (glyph == nullptr || WaitsForCache(glyph)) {
    release();
    return GetGlyph(character, true);
  }
  CacheGlyph(glyph);
  return glyph;
}

void CFontBw::DrawText(float x, float y, const uint32_t* text, uint32_t colour, float alpha) {
  if (text == nullptr) return;
  if (spriteIndex < 0) {
    bw::QuadFrame q(this, scaleX, scaleY, text);
    if (q.t.texture == nullptr) return;
    const float top0 = y - static_cast<float>(ascenderOffset) * scaleY;
    if (bw::DrawLinePicture(this, q, x, top0, text, colour, alpha)) return;
    const bw::DirectTexelSampling direct(q, x, top0);
    const bw::QuadCorners corners(colour, alpha);
    float pen = x;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = text; *c != 0; ++c, q.Advance()) {
      const FontGlyph* g = GetGlyphToDraw(*c, [&] { q.Release(); });
      if (g == nullptr) {
        previous = nullptr;
        continue;
      }
      if (g->kerningCount > 0 && previous != nullptr) {
        if (const FontKerningPair* k = FindKerning(previous->character, g)) pen += k->amount * scaleX;
      }
      if (bw::QuadFrame::Visible(g)) {
        q.Put(g, pen + (g->offset - q.s) * scaleX - 1.0f - q.pad,
              top0 + (g->yOffset - q.s) * scaleY - 1.0f - q.pad, corners);
      }
      pen += g->shift * scaleX;
      previous = g;
    }
    q.Release();
    return;
  }
  CSprite* sprite = bw::FontSprite(this);
  if (sprite == nullptr) return;
  float pen = x;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    if (*c != bw::kFontDrawTextSpace) {
      sprite->RenderExt(static_cast<float>(g->width), pen + g->offset * scaleX,
                        y + g->yOffset * scaleY, scaleX, scaleY, 0.0f,
                        static_cast<int32_t>(colour & 0xFFFFFF), alpha);
    }
    pen += g->shift * scaleX;
  }
}

void CFontBw::DrawTextColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2,
                             uint32_t c3, uint32_t c4, float alpha) {
  if (text == nullptr) return;
  const float lineWidth = static_cast<float>(MeasureLine(text, 0.0f));
  if (spriteIndex < 0) {
    if (GetTexture() < 0) return;
    const float s = sdfEnabled ? static_cast<float>(sdfSpread) : 0.0f;
    const float top0 = y - static_cast<float>(ascenderOffset) * scaleY;
    // Page parts are drawn at the font's scale, run-time texture parts at their own size.
    const float xs = pageEntry != nullptr ? scaleX : 1.0f, ys = pageEntry != nullptr ? scaleY : 1.0f;
    float pen = x, along = 0.0f;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = text; *c != 0; ++c) {
      const FontGlyph* g = GetGlyph(*c, true);
      if (g == nullptr) continue;  // kerning goes on against the last glyph found
      if (g->kerningCount > 0 && previous != nullptr) {
        if (const FontKerningPair* k = FindKerning(previous->character, g)) pen += k->amount * scaleX;
      }
      const float step = g->shift * scaleX;
      if (bw::QuadFrame::Visible(g)) {
        const bw::Corners k = bw::Gradient(c1, c2, c3, c4, bw::Along(along, lineWidth),
                                         bw::Along(along + step, lineWidth));
        bw::FontDrawTextDrawPart(this, g, pen + g->offset - s - 1.0f, top0 - 1.0f - s + g->yOffset, xs, ys,
                    0.0f, k.c, alpha);
      }
      pen += step;
      along += step;
      previous = g;
    }
    return;
  }
  CSprite* sprite = bw::FontSprite(this);
  if (sprite == nullptr) return;
  float penX = x - sprite->xOrigin * scaleX;
  const float penY = y - sprite->yOrigin * scaleY;
  float along = 0.0f;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    const float advance = g->shift * scaleX;
    if (*c != bw::kFontDrawTextSpace) {
      const bw::Corners k = bw::Gradient(c1, c2, c3, c4, bw::Along(along, lineWidth),
                                       bw::Along(along + advance, lineWidth));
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
                             float alpha, float characterSpacing, float spaceSpacing,
                             bool baseline, const FontEffectSettings*) {
  if (text == nullptr) return;
  if (baseline) y += static_cast<float>(lineHeight - ascender - ascenderOffset) * scaleY;
  if (spriteIndex < 0) {
    bw::QuadFrame q(this, scaleX, scaleY, text);
    if (q.t.texture == nullptr) return;
    const bw::QuadCorners corners(colour, alpha);
    float pen = x;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = text; *c != 0; ++c, q.Advance()) {
      const FontGlyph* g = GetGlyphToDraw(*c, [&] { q.Release(); });
      if (g == nullptr) {
        previous = nullptr;
      } else {
        if (g->kerningCount > 0 && previous != nullptr) {
          if (const FontKerningPair* k = FindKerning(previous->character, g)) pen += k->amount * scaleX;
        }
        if (bw::QuadFrame::Visible(g)) {
          // Text elements place glyphs vertically unscaled.
          q.Put(g, pen + (g->offset - q.s) * scaleX - 1.0f - q.pad,
                y + g->yOffset - q.s - 1.0f - q.pad, corners);
        }
        pen += g->shift * scaleX;
        previous = g;
      }
      pen += characterSpacing;
      if (*c == bw::kFontDrawTextSpace) pen += spaceSpacing;
    }
    q.Release();
    return;
  }
  CSprite* sprite = bw::FontSprite(this);
  if (sprite == nullptr) return;
  float pen = x + sprite->xOrigin * scaleX;
  const float penY = y + sprite->yOrigin * scaleY;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    if (*c != bw::kFontDrawTextSpace) {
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
  if (text == nullptr) return;
  const float radians = angle * bw::kDegreesToRadians;
  const float sn = std::sin(radians), cs = std::cos(radians);
  if (spriteIndex < 0) {
    bw::QuadFrame q(this, xScale, yScale, text);
    if (q.t.texture == nullptr) return;
    const bw::QuadCorners corners(colour, alpha);
    const bool upright = std::fabs(radians) < 0.001f;
    const float ascent = static_cast<float>(ascenderOffset) * yScale;
    const float z = bw::Base_DrawGetDepth();
    float penX = upright ? x : x - ascent * sn;
    float penY = upright ? y - ascent : y - ascent * cs;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = text; *c != 0; ++c, q.Advance()) {
      const FontGlyph* g = GetGlyphToDraw(*c, [&] { q.Release(); });
      if (g == nullptr) continue;  // kerning goes on against the last glyph found
      if (g->kerningCount > 0 && previous != nullptr) {
        if (const FontKerningPair* k = FindKerning(previous->character, g)) {
          penX += k->amount * xScale * cs;
          penY -= k->amount * xScale * sn;
        }
      }
      if (bw::QuadFrame::Visible(g)) {
        const float u0 = (g->offset - q.s - 1.0f) * xScale, v0 = (g->yOffset - q.s - 1.0f) * yScale;
        if (upright) {
          q.Put(g, penX + u0 - q.pad, penY + v0 - q.pad, corners);
        } else {
          float uL, vT, uR, vB;
          q.UV(g, &uL, &vT, &uR, &vB);
          const float w = (g->width + 2) * xScale, h = (g->height + 2) * yScale;
          // A local point (u, v) from the pen lands at (pen x + u cs + v sn, pen y - u sn + v cs);
          // the pad widens the two top corners up-left and the two bottom ones down-right.
          auto at = [&](float u, float v, float p, float* px, float* py) {
            *px = penX + u * cs + v * sn + p;
            *py = penY - u * sn + v * cs + p;
          };
          float x0, y0, x1, y1, x2, y2, x3, y3;
          at(u0, v0, -q.pad, &x0, &y0);
          at(u0 + w, v0, -q.pad, &x1, &y1);
          at(u0 + w, v0 + h, q.pad, &x2, &y2);
          at(u0, v0 + h, q.pad, &x3, &y3);
          bw::Graphics::TexturedVertex* v = q.NextQuad();
          v[0] = {uL, vT, corners.c[0], x0, y0, z};
          v[1] = {uR, vT, corners.c[1], x1, y1, z};
          v[2] = {uR, vB, corners.c[2], x2, y2, z};
          v[3] = v[2];
          v[4] = {uL, vB, corners.c[3], x3, y3, z};
          v[5] = v[0];
        }
      }
      const float advance = g->shift * xScale;
      penX += advance * cs;
      penY -= advance * sn;
      previous = g;
    }
    q.Release();
    return;
  }
  CSprite* sprite = bw::FontSprite(this);
  if (sprite == nullptr) return;
  float penX = x, penY = y;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    if (*c != bw::kFontDrawTextSpace) {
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
  if (text == nullptr) return;
  const float lineWidth = static_cast<float>(MeasureLine(text, 0.0f));
  const float radians = angle * bw::kDegreesToRadians;
  const float sn = std::sin(radians), cs = std::cos(radians);
  if (spriteIndex < 0) {
    if (GetTexture() < 0) return;
    const float s = sdfEnabled ? static_cast<float>(sdfSpread) : 0.0f;
    const float ascent = static_cast<float>(ascenderOffset) * yScale;
    float penX = x - ascent * sn, penY = y - ascent * cs, along = 0.0f;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* c = text; *c != 0; ++c) {
      const FontGlyph* g = GetGlyph(*c, true);
      if (g == nullptr) continue;
      if (g->kerningCount > 0 && previous != nullptr) {
        if (const FontKerningPair* k = FindKerning(previous->character, g)) {
          penX += k->amount * xScale * cs;
          penY -= k->amount * xScale * sn;
        }
      }
      const float step = g->shift * scaleX;
      if (bw::QuadFrame::Visible(g)) {
        const bw::Corners k = bw::Gradient(c1, c2, c3, c4, bw::Along(along, lineWidth),
                                         bw::Along(along + step, lineWidth));
        const float u = (g->offset - s - 1.0f) * xScale, v = (g->yOffset - s - 1.0f) * yScale;
        bw::FontDrawTextDrawPart(this, g, penX + u * cs + v * sn, penY - u * sn + v * cs, xScale, yScale,
                    radians, k.c, alpha);
      }
      const float advance = g->shift * xScale;
      penX += advance * cs;
      penY -= advance * sn;
      along += step;
      previous = g;
    }
    return;
  }
  CSprite* sprite = bw::FontSprite(this);
  if (sprite == nullptr) return;
  // Back by the sprite's origin along the rotated axes: the general renderer places the frame's
  // corner, not its origin.
  const float ox = sprite->xOrigin * xScale, oy = sprite->yOrigin * yScale;
  float penX = x - ox * cs - oy * sn, penY = y + ox * sn - oy * cs;
  float along = 0.0f;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const FontGlyph* g = GetGlyph(*c, true);
    if (g == nullptr) continue;
    const float step = g->shift * scaleX;
    if (*c != bw::kFontDrawTextSpace) {
      const bw::Corners k = bw::Gradient(c1, c2, c3, c4, bw::Along(along, lineWidth),
                                       bw::Along(along + step, lineWidth));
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
