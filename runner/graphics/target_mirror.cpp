#include "runner/graphics/target_mirror.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_no_raster.h"
#include "platform/gl_texture.h"
#include "platform/sparse_blocks.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

// A batch drawn since the clear, kept as it was drawn: the copy's pixels are worked out only when
// the target is read, so a target drawn on and never read costs no more than the batch's bytes.
struct TargetMirrorDrawn {
  D3DStateDesc states;
  Matrix4 worldViewProjection;
  bool flipped;
  DeviceViewportRecord viewport, scissor;
  const GPUTexture* texture;
  size_t first, count;  // vertices in g_mirror.vertices
};

struct Mirror {
  const GPUTexture* target = nullptr;
  int32_t width = 0, height = 0;
  uint32_t clearColour = 0;
  bool worked = false;           // pixels hold the clear and the batches worked out so far
  std::vector<uint32_t> pixels;  // device rows, 0xAABBGGRR
  std::vector<TargetMirrorDrawn> batches;    // drawn since the pixels were worked out
  std::vector<Graphics::TexturedVertex> vertices;
  uint64_t writes = 0;           // the device's write count the copy follows up to
  bool valid = false;
};
Mirror g_mirror;
// A target drawn with more quads than a sprite's frame takes is not followed: reading it back is
// not what it is drawn for.
constexpr size_t kMostVertices = 6 * 512;
bool g_targetMirrorEnabled = true;
int64_t g_served = 0;

void Drop() {
  g_mirror.valid = false;
  g_mirror.target = nullptr;
  g_mirror.batches.clear();
  g_mirror.vertices.clear();
}

// Texture pages hold no pixels on the processor: the rows of a page a copy needs are read from
// the device (a texture nothing draws on is read without waiting for the device's queued
// drawing), each row once, and kept until the frame ends. A page is known by its texture and its
// image data, which never changes while the texture lives. Its rows lie at their places in a
// block of the page's size of which only the rows read become resident (platform/sparse_blocks.h):
// a sprite cut at start-up from a canvas drawn with a few frames of a 2048 x 2036 page read some
// hundred rows of its 16 MiB.
struct FreeSparse {
  size_t bytes = 0;
  void operator()(uint32_t* texels) const { host::FreeSparseBlock(texels, bytes); }
};
using Texels = std::unique_ptr<uint32_t[], FreeSparse>;
struct Page {
  const GPUTexture* texture = nullptr;
  const GPUTextureResources* resources = nullptr;
  const uint8_t* source = nullptr;
  uint32_t size = 0;
  Texels pixels;  // rows not read yet hold nothing
  std::vector<bool> read;
};
std::vector<Page> g_pages;

// The blocks of the pages a frame let go of, for the next frame's pages of the same size: a canvas
// a sprite is cut from frame by frame reads the same rows every frame, which then stay resident
// rather than being faulted in afresh each time. A block the next frame does not take goes back
// to the system at its end (the rows read for a sprite cut once, at start-up, are not held on).
constexpr size_t kSpareBlocks = 4;
std::vector<Texels> g_spare;

Texels TakeTexels(size_t bytes) {
  for (size_t i = g_spare.size(); i-- > 0;) {
    if (g_spare[i].get_deleter().bytes != bytes) continue;
    Texels texels = std::move(g_spare[i]);
    g_spare.erase(g_spare.begin() + std::ptrdiff_t(i));
    return texels;
  }
  return Texels(static_cast<uint32_t*>(host::AllocSparseBlock(bytes)), FreeSparse{bytes});
}

// The texels of `t` with rows [first, end) among them as the device has them; null when they
// cannot be had.
const uint32_t* TexelsOf(const GPUTexture& t, int32_t first, int32_t end) {
  if (t.pixelBlock != nullptr) return reinterpret_cast<const uint32_t*>(t.pixelBlock);
  if (t.sourceData == nullptr || t.resources == nullptr || t.resources->texture == 0 ||
      t.resources->width != t.width || t.resources->height != t.height || t.sampleCount > 1)
    return nullptr;
  Page* page = nullptr;
  for (Page& p : g_pages)
    if (p.texture == &t && p.resources == t.resources && p.source == t.sourceData && p.size == t.sourceSize) page = &p;
  if (page == nullptr) {
    Texels texels = TakeTexels(size_t(t.width) * size_t(t.height) * sizeof(uint32_t));
    if (texels == nullptr) return nullptr;
    g_pages.push_back({&t, t.resources, t.sourceData, t.sourceSize, std::move(texels),
                       std::vector<bool>(size_t(t.height), false)});
    page = &g_pages.back();
  }
  first = std::max(first, 0), end = std::min(end, t.height);
  while (first < end && page->read[size_t(first)]) ++first;
  while (end > first && page->read[size_t(end - 1)]) --end;
  if (first < end) {
    if (!GlTexture_Read(t.resources->texture, 6, 0, first, t.width, end - first,
                        page->pixels.get() + size_t(first) * size_t(t.width)))
      return nullptr;
    for (int32_t r = first; r < end; ++r) page->read[size_t(r)] = true;
  }
  return page->pixels.get();
}

// The bound target as the copy can follow it: one plain single-sampled RGBA8 texture.
const GPUTexture* BoundTarget() {
  const int32_t level = Graphics_RenderTargetLevel();
  const GPUTexture* t = Graphics_RenderTargetColour(level, 0);
  if (t == nullptr || t->format != 6 || t->resources == nullptr || (t->resources->flags & 0x2u) != 0) return nullptr;
  for (int32_t slot = 1; slot < 4; ++slot)
    if (Graphics_RenderTargetColour(level, slot) != nullptr) return nullptr;
  int32_t w = 0, h = 0;
  Graphics_DeviceTargetSize(&w, &h);
  if (w != t->width || h != t->height || w <= 0 || h <= 0) return nullptr;
  return t;
}

bool Holds(const GPUTexture* t) {
  return g_targetMirrorEnabled && g_mirror.valid && g_mirror.target == t && g_mirror.writes == GlDevice_Writes();
}

// A blend factor's value for a source alpha of 0 or 1 (0 or 1 itself), -1 for one the copy does
// not follow.
int32_t Factor(int32_t code, bool opaque) {
  switch (code) {
    case 1: return 0;                // zero
    case 2: return 1;                // one
    case 5: return opaque ? 1 : 0;   // source alpha
    case 6: return opaque ? 0 : 1;   // inverse source alpha
    default: return -1;
  }
}
int32_t AlphaCode(int32_t code) {
  switch (code) {
    case 3: return 5;
    case 4: return 6;
    default: return code;
  }
}

// The states under which a texel of alpha 0 or 1 lands on the target as the copy computes it.
bool PlainStates(const D3DStateDesc& s) {
  if (Graphics_ShaderCurrentCompiled() != nullptr) return false;
  if (s.colourWriteMask != 15 || s.depthEnable != 0 || s.stencilEnable != 0 || s.fogEnable != 0) return false;
  if (s.fillMode != 3 || (s.cullMode != 0 && s.cullMode != 1)) return false;
  // Nearest texels (0), not blended with their neighbours (1) nor sampled anisotropically.
  if (s.magFilter[0] != 0 || s.minFilter[0] != 0 || s.mipFilter[0] == 2) return false;
  if (s.alphaTestEnable != 0 && s.alphaTestRef >= 255) return false;
  if (s.blendEnable == 0) return true;
  if (s.blendOp != 0 || s.blendOpAlpha != 0) return false;
  for (bool opaque : {false, true})
    if (Factor(s.srcBlend, opaque) < 0 || Factor(s.destBlend, opaque) < 0 ||
        Factor(AlphaCode(s.srcBlendAlpha), opaque) < 0 || Factor(AlphaCode(s.destBlendAlpha), opaque) < 0)
      return false;
  return true;
}

// What a texel of alpha 0 (index 0) or 1 (index 1) does to the target under the states, worked
// out once per quad rather than per texel.
struct BlendRule {
  enum Effect : uint8_t { kKeep, kReplace, kMix };
  Effect effect[2];
  int32_t fs[2], fd[2], as[2], ad[2];
};

BlendRule RuleOf(const D3DStateDesc& s) {
  BlendRule r{};
  for (int32_t o = 0; o < 2; ++o) {
    const bool opaque = o == 1;
    r.fs[o] = Factor(s.srcBlend, opaque), r.fd[o] = Factor(s.destBlend, opaque);
    r.as[o] = Factor(AlphaCode(s.srcBlendAlpha), opaque), r.ad[o] = Factor(AlphaCode(s.destBlendAlpha), opaque);
    if (s.alphaTestEnable != 0 && !opaque) {
      r.effect[o] = BlendRule::kKeep;  // discarded
    } else if (s.blendEnable == 0 || (r.fs[o] == 1 && r.fd[o] == 0 && r.as[o] == 1 && r.ad[o] == 0)) {
      r.effect[o] = BlendRule::kReplace;
    } else if (r.fs[o] == 0 && r.fd[o] == 1 && r.as[o] == 0 && r.ad[o] == 1) {
      r.effect[o] = BlendRule::kKeep;
    } else {
      r.effect[o] = BlendRule::kMix;
    }
  }
  return r;
}

uint32_t Blend(const BlendRule& r, uint32_t texel, uint32_t target) {
  const int32_t o = (texel >> 24) != 0 ? 1 : 0;
  if (r.effect[o] == BlendRule::kKeep) return target;
  if (r.effect[o] == BlendRule::kReplace) return texel;
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    const bool alpha = shift == 24;
    const int32_t v = int32_t((texel >> shift) & 0xFF) * (alpha ? r.as[o] : r.fs[o]) +
                      int32_t((target >> shift) & 0xFF) * (alpha ? r.ad[o] : r.fd[o]);
    out |= uint32_t(std::min(v, 255)) << shift;
  }
  return out;
}

// A whole number within a thousandth, else false.
bool TargetMirrorWhole(double v, int32_t* out) {
  const double r = std::nearbyint(v);
  if (std::fabs(v - r) > 1e-3 || std::fabs(r) > 1e6) return false;
  *out = int32_t(r);
  return true;
}

struct Corner {
  int32_t x, y, u, v;
};

// Draws one six-vertex quad on the copy; false when it is not a one-to-one texel copy.
bool DrawQuad(const D3DStateDesc& s, const Graphics::TexturedVertex* q, const Matrix4& m, bool flipped,
              const GPUTexture& texture, const uint32_t* texels, const DeviceViewportRecord& vp,
              const DeviceViewportRecord& clip) {
  Corner c[6];
  for (int32_t i = 0; i < 6; ++i) {
    if (q[i].colour != 0xFFFFFFFFu) return false;
    const double x = q[i].x, y = q[i].y, z = q[i].z;
    const double cx = x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12];
    double cy = x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13];
    const double cw = x * m.m[3] + y * m.m[7] + z * m.m[11] + m.m[15];
    if (cw <= 0) return false;
    if (flipped) cy = -cy;
    if (!TargetMirrorWhole(vp.x + (cx / cw + 1) * 0.5 * vp.w, &c[i].x) || !TargetMirrorWhole(vp.y + (cy / cw + 1) * 0.5 * vp.h, &c[i].y) ||
        !TargetMirrorWhole(double(q[i].u) * texture.width, &c[i].u) || !TargetMirrorWhole(double(q[i].v) * texture.height, &c[i].v))
      return false;
  }
  int32_t x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Corner& k : c) x0 = std::min(x0, k.x), x1 = std::max(x1, k.x), y0 = std::min(y0, k.y), y1 = std::max(y1, k.y);
  if (x0 == x1 || y0 == y1) {
    // No area: nothing lands, as long as it is a line of corners of a rectangle at all.
    return true;
  }
  // Every corner on the rectangle's corners, the texel column fixed by the column and the row by
  // the row.
  int32_t u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  bool seenU0 = false, seenU1 = false, seenV0 = false, seenV1 = false;
  auto same = [](bool* seen, int32_t* at, int32_t value) {
    if (*seen) return *at == value;
    *seen = true, *at = value;
    return true;
  };
  for (const Corner& k : c) {
    if ((k.x != x0 && k.x != x1) || (k.y != y0 && k.y != y1)) return false;
    if (!(k.x == x0 ? same(&seenU0, &u0, k.u) : same(&seenU1, &u1, k.u))) return false;
    if (!(k.y == y0 ? same(&seenV0, &v0, k.v) : same(&seenV1, &v1, k.v))) return false;
  }
  if (std::abs(u1 - u0) != x1 - x0 || std::abs(v1 - v0) != y1 - y0) return false;
  // The two triangles cover the rectangle: each has three different corners and each leaves out
  // the corner opposite the one the other leaves out.
  auto missing = [&](int32_t first, int32_t* mx, int32_t* my) {
    int32_t found = 0;
    for (int32_t cx : {x0, x1})
      for (int32_t cy : {y0, y1}) {
        bool in = false;
        for (int32_t i = first; i < first + 3; ++i) in = in || (c[i].x == cx && c[i].y == cy);
        if (!in) *mx = cx, *my = cy, ++found;
      }
    return found == 1;
  };
  int32_t ax = 0, ay = 0, bx = 0, by = 0;
  if (!missing(0, &ax, &ay) || !missing(3, &bx, &by) || ax == bx || ay == by) return false;

  const BlendRule rule = RuleOf(s);
  const int32_t px0 = std::max({x0, clip.x, 0}), px1 = std::min({x1, clip.x + clip.w, g_mirror.width});
  const int32_t py0 = std::max({y0, clip.y, 0}), py1 = std::min({y1, clip.y + clip.h, g_mirror.height});
  for (int32_t py = py0; py < py1; ++py) {
    const int32_t ty = v1 > v0 ? v0 + (py - y0) : v0 - 1 - (py - y0);
    if (ty < 0 || ty >= texture.height) return false;
    uint32_t* row = g_mirror.pixels.data() + size_t(py) * size_t(g_mirror.width);
    for (int32_t px = px0; px < px1; ++px) {
      const int32_t tx = u1 > u0 ? u0 + (px - x0) : u0 - 1 - (px - x0);
      if (tx < 0 || tx >= texture.width) return false;
      const uint32_t texel = texels[size_t(ty) * size_t(texture.width) + size_t(tx)];
      const uint32_t a = texel >> 24;
      if (a != 0 && a != 255) return false;
      row[px] = Blend(rule, texel, row[px]);
    }
  }
  return true;
}

// Works the batches drawn since the last reading out on the pixels; false when one of them is not
// a plain copy after all.
bool WorkOut() {
  Mirror& m = g_mirror;
  if (!m.worked) {
    m.pixels.assign(size_t(m.width) * size_t(m.height), m.clearColour);
    m.worked = true;
  }
  Graphics::TexturedVertex q[6];
  for (const TargetMirrorDrawn& d : m.batches) {
    float top = 1, bottom = 0;
    for (size_t i = 0; i < d.count; ++i) {
      top = std::min(top, m.vertices[d.first + i].v);
      bottom = std::max(bottom, m.vertices[d.first + i].v);
    }
    const uint32_t* texels = TexelsOf(*d.texture, int32_t(std::floor(double(top) * d.texture->height)) - 1,
                                      int32_t(std::ceil(double(bottom) * d.texture->height)) + 1);
    if (texels == nullptr) return false;
    for (size_t i = 0; i < d.count; i += 6) {
      std::memcpy(q, m.vertices.data() + d.first + i, sizeof q);
      if (!DrawQuad(d.states, q, d.worldViewProjection, d.flipped, *d.texture, texels, d.viewport, d.scissor))
        return false;
    }
  }
  m.batches.clear();
  m.vertices.clear();
  return true;
}

}  // namespace

void Graphics_TargetMirrorCleared(uint32_t colour, uint32_t flags) {
  Mirror& m = g_mirror;
  const GPUTexture* t = g_targetMirrorEnabled && !GlNoRaster_Dropping() ? BoundTarget() : nullptr;
  if (t == nullptr) return Drop();
  if ((flags & 1) == 0) {
    // Depth and stencil only: the colours the copy holds stay.
    if (!Holds(t)) return;
    m.writes = GlDevice_Writes();
    return;
  }
  Drop();
  m.target = t;
  m.width = t->width;
  m.height = t->height;
  m.clearColour = colour;
  m.worked = false;
  m.writes = GlDevice_Writes();
  m.valid = true;
}

bool Graphics_TargetMirrorDraw(int32_t type, uint32_t format, const GPUTexture* texture, const uint8_t* vertices,
                       int32_t count, const Matrix4* worldViewProjection, bool flipped) {
  Mirror& m = g_mirror;
  if (!m.valid) return false;
  const GPUTexture* t = BoundTarget();
  if (t == nullptr || !Holds(t)) return Drop(), false;
  const D3DStateDesc& s = Graphics_D3DStateDesc();
  if (type != 4 || format != Graphics::kFormatTextured || count <= 0 || count % 6 != 0 ||
      worldViewProjection == nullptr || texture == nullptr || texture == t || texture->format != 6 ||
      texture->width <= 0 || texture->height <= 0 || !PlainStates(s))
    return Drop(), false;
  // Pixels the processor holds or a page it can read them from.
  if (texture->pixelBlock == nullptr && (texture->sourceData == nullptr || texture->sampleCount > 1))
    return Drop(), false;
  if (m.vertices.size() + size_t(count) > kMostVertices) return Drop(), false;
  const auto* v = reinterpret_cast<const Graphics::TexturedVertex*>(vertices);
  m.batches.push_back({s, *worldViewProjection, flipped, Graphics_DeviceViewport(), Graphics_DeviceScissor(), texture,
                       m.vertices.size(), size_t(count)});
  m.vertices.insert(m.vertices.end(), v, v + count);
  return true;
}

void Graphics_TargetMirrorDrawn() {
  if (g_mirror.valid) g_mirror.writes = GlDevice_Writes();
}

bool Graphics_TargetMirrorRead(const GPUTexture* texture, int32_t x, int32_t y, int32_t w, int32_t h, void* out) {
  Mirror& m = g_mirror;
  if (texture == nullptr || !Holds(texture) || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > m.width ||
      y + h > m.height)
    return false;
  if (!WorkOut()) return Drop(), false;
  auto* dst = static_cast<uint8_t*>(out);
  for (int32_t r = 0; r < h; ++r)
    std::memcpy(dst + size_t(r) * size_t(w) * 4, m.pixels.data() + size_t(y + r) * size_t(m.width) + size_t(x),
                size_t(w) * 4);
  ++g_served;
  return true;
}

void Graphics_TargetMirrorFrameEnded() {
  g_spare.clear();
  for (Page& p : g_pages)
    if (g_spare.size() < kSpareBlocks) g_spare.push_back(std::move(p.pixels));
  g_pages.clear();
}

bool& Graphics_TargetMirrorEnabled() { return g_targetMirrorEnabled; }
int64_t& Graphics_TargetMirrorReadsServed() { return g_served; }

}  // namespace bw
