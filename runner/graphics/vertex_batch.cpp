#include "runner/graphics/vertex_batch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "runner/graphics/batch_hooks.h"
#include "runner/graphics/builtin_programs.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/device_matrices.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shader_draw_program.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/target_mirror.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/hidden_quads.h"
#include "runner/graphics/point_sprites.h"
#include "runner/graphics/vertex_format.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/invariant.h"

namespace bw {
namespace {

struct Batch {
  int32_t type = -1;
  GPUTexture* texture = nullptr;
  uint32_t format = 0;
  int32_t stride = 0;
  int32_t count = 0;
  uint8_t* data = nullptr;
  int32_t size = 0;
  int32_t capacity = 0;
  bool breakNext = true;
  // The shader in force and the stage of the base texture when the batch began: its vertices are
  // drawn with them, whatever is selected by the time it goes out.
  ShaderAsset* shader = nullptr;
  int32_t baseStage = 0;
};
Batch g_batch;

struct Ring {
  DeviceVertexBuffer* first = nullptr;
  DeviceVertexBuffer* last = nullptr;
  DeviceVertexBuffer* current = nullptr;
  int32_t count = 0;
};
Ring g_ring;
uint64_t g_vertexBatchFrame = 1;
// A fence after each of the last frames' commands: a record last used by a finished frame is
// rewritten in place, without the device giving it new storage.
struct FrameFence {
  uint64_t frame = 0;
  uintptr_t fence = 0;
};
constexpr int32_t kFrameFences = 4;
FrameFence g_fences[kFrameFences];

// Whether the device has finished the commands of a frame (fences finish in order, so a later
// finished frame answers for an earlier one whose fence is gone).
bool FrameFinished(uint64_t frame) {
  const FrameFence* best = nullptr;
  for (const FrameFence& f : g_fences) {
    if (f.fence != 0 && f.frame >= frame && (best == nullptr || f.frame < best->frame)) best = &f;
  }
  return best != nullptr && bw::GlDevice_FenceDone(best->fence);
}

void ReleaseFences() {
  for (FrameFence& f : g_fences) {
    bw::GlDevice_FenceDelete(f.fence);
    f = FrameFence{};
  }
}
int32_t g_frameBatches = 0;
int32_t g_flushCalls = 0;
int32_t g_baseStage = 0;
bool g_viewProjChanged = true;
bool g_opaqueDraw = false;  // set by a flush for the draw it makes
int32_t g_quadDraw = 0;     // quads of four vertices the flush's draw holds (0: a plain list)
int32_t g_orderedDraw = -1; // the order of the flush's first ordered quad (-1: not ordered)
// The index list of the flush's draw when it is indexed (g_indexDraw indices into
// g_indexedVertices vertices; 0: not indexed).
std::vector<uint16_t> g_indices;
const uint16_t* g_indexList = nullptr;  // the flush's index list (g_indices, or a kept list's)
// A kept list is a table that never changes: it goes to the device once, not at every draw.
bool g_indexListFixed = false;
int32_t g_indexDraw = 0;
int32_t g_indexedVertices = 0;

// Ordered draws held back: a full batch of ordered quads continued by the next batch (same
// texture, layout and states) waits, so that the later, nearer batch is drawn first and the
// pixels it covers are never shaded. They are drawn, the latest first, by the next flush that
// does not wait; until then the batch being filled is always the continuation of the last one.
struct HeldDraw {
  GPUTexture* texture;
  uint32_t buffer;
  uint32_t format;
  int32_t type, count, offset, quads, order;
  int32_t covers;  // the first of its quads' covers in g_covers (-1: none)
};
std::vector<HeldDraw> g_held;
// The covers of the quads of the run of ordered draws being gathered, and the pixels the run's
// draws have covered so far: a run goes out nearest first, so a quad whose pixels are all
// covered already is left out (see hidden_quads.h).
std::vector<bw::QuadCover> g_covers;
bw::CoverMap g_coverMap;
std::vector<uint32_t> g_visibleIndices;
int32_t g_coverDraw = -1;  // the first cover of the flush's draw (-1: none)
// Records of vertices kept on the device between frames (Graphics_VertexBatchKeepRecord).
std::vector<DeviceVertexBuffer*> g_keptRecords;
// Draws what waits, the latest first; `continuesRun` when a nearer draw of the same run went
// just before.
void DrawHeld(bool continuesRun = false);
// Sends the batch; with mayHold an ordered batch may wait for its continuation.
void Flush(bool mayHold);

// Device programs and the input bound last (re-pointing attributes only when it changes).
// Each built-in program three times: [0] whole, [1] without fog and alpha test, drawn while both
// are off (the same result, and a much cheaper pixel program for the rasteriser), [2] as [1] with
// the quads' drawing order as their depth.
// Each is made the first time a draw needs it, so start-up compiles none; a failed one is not
// tried again until the device is made anew.
constexpr int32_t kVariants = 3;
uint32_t g_programs[kVariants][kBuiltinProgramCount] = {};
bool g_programTried[kVariants][kBuiltinProgramCount] = {};
// Whether a quad program's ordered variant could not be made (or has no order to set): from
// then on no batch is ordered, as a run drawn partly in order and partly not would hide wrongly.
bool g_orderFailed = false;
int32_t g_orderLocations[kBuiltinProgramCount] = {-1, -1, -1, -1, -1, -1};
uint32_t g_targetBlock = 0;
uint32_t g_boundBuffer = 0;
uint32_t g_boundFormat = 0;
uint32_t g_boundProgram = 0;

int32_t StrideOf(uint32_t format) {
  if (format & kVertexFormatIdBit) {
    const VertexFormat* f = VertexFormat_Get(format);
    if (f == nullptr) {
      Value_MainConsolePrintf("Invalid vertex format: 0x%x\n", format);
      return 1;
    }
    return f->stride;
  }
  return static_cast<int32_t>(format);
}

int32_t Io_NextPowerOfTwo(int64_t n) {
  int64_t p = 1;
  while (p < n) p <<= 1;
  return static_cast<int32_t>(p);
}

// A record with room for the bytes and where they go; `discard` when the device may still read
// the record's earlier contents, which must then be given up rather than overwritten.
DeviceVertexBuffer* ChooseRecord(int32_t bytes, int32_t stride, int32_t* offset, bool* discard) {
  Ring& r = g_ring;
  *discard = false;
  if (r.current != nullptr) {
    int32_t at = (r.current->used + stride - 1) / stride * stride;
    if (at + bytes <= r.current->size) {
      *offset = at;
      return r.current;
    }
    DeviceVertexBuffer* p = r.current;
    for (int32_t i = 0; i < r.count; ++i) {
      p = p->next != nullptr ? p->next : r.first;
      if (p->size >= bytes && p->lastFrame < g_vertexBatchFrame) {
        *discard = !FrameFinished(p->lastFrame);
        p->used = 0;
        r.current = p;
        *offset = 0;
        return p;
      }
    }
  }
  auto* rec = new DeviceVertexBuffer();
  // The device zero-fills a record's whole storage when it is made. A screen of a few sprites and
  // letters (a title) writes some kilobytes a frame, so the ring's first record is made small; the
  // frames that need more add records of the largest batch's size.
  constexpr int32_t kFirstRecordBytes = 64 << 10;
  int32_t size = std::max(bytes, r.count == 0 ? kFirstRecordBytes : Graphics::GetMaxBatchBytes());
  size = size / stride * stride;
  BW_ASSERT(size >= bytes, "a new vertex record holds the whole request");
  rec->usage = 2;
  rec->format = g_batch.format;
  rec->stride = stride;
  rec->size = size;
  rec->buffer = bw::GlDevice_CreateBuffer(0, size, true, nullptr);
  if (r.last != nullptr) r.last->next = rec;
  else r.first = rec;
  r.last = rec;
  ++r.count;
  r.current = rec;
  *offset = 0;
  return rec;
}

// The attribute list of a built-in layout.
int32_t BuiltinLayout(uint32_t format, bw::GlVertexAttrib* out) {
  using bw::GlVertexAttrib;
  switch (format) {
    case 16:
      out[0] = {bw::kGlPosition, 3, 0};
      out[1] = {bw::kGlColour, 5, 12};
      return 2;
    case 24:
      out[0] = {bw::kGlTexcoord, 2, 0};
      out[1] = {bw::kGlColour, 5, 8};
      out[2] = {bw::kGlPosition, 3, 12};
      return 3;
    case 20:
      out[0] = {bw::kGlPosition, 3, 0};
      out[1] = {bw::kGlColour, 5, 12};
      out[2] = {bw::kGlTexcoord, 1, 16};
      return 3;
    default:
      out[0] = {bw::kGlPosition, 3, 0};
      out[1] = {bw::kGlNormal, 3, 12};
      out[2] = {bw::kGlColour, 5, 24};
      out[3] = {bw::kGlTexcoord, 2, 28};
      return 4;
  }
}

// The attributes of a script format that the program reads: for each input (usage, index 0) the
// format's first element of that usage.
int32_t FormatLayout(const VertexFormat& f, int32_t program, bw::GlVertexAttrib* out) {
  static const int32_t kInputs[kBuiltinProgramCount][5] = {
      {1, 2, 0}, {1, 2, 4, 0}, {1, 3, 2, 4, 0}, {1, 3, 2, 4, 0}, {0}, {0}};
  int32_t n = 0;
  for (const int32_t* u = kInputs[program]; *u != 0; ++u) {
    for (int32_t i = 0; i < f.elementCount; ++i) {
      if (f.inputs[i].usage == *u && f.inputs[i].semanticIndex == 0) {
        int32_t loc = *u == 1 ? bw::kGlPosition : *u == 2 ? bw::kGlColour : *u == 3 ? bw::kGlNormal : bw::kGlTexcoord;
        out[n++] = {loc, f.elements[i].type, f.elements[i].offset};
        break;
      }
    }
  }
  return n;
}

// Whether every vertex of a built-in layout carries alpha 255 and the texture it samples (the
// default white one when none) is opaque throughout.
bool OpaqueBatch(const Batch& b, int32_t count) {
  int32_t at;
  switch (b.format) {
    case 16: at = 12; break;
    case 20: at = 12; break;
    case 24: at = 8; break;
    case 36: at = 24; break;
    default: return false;
  }
  const GPUTexture* t = b.format == 16 ? nullptr : b.texture;
  if (t == nullptr) t = bw::Graphics_DefaultTexture();
  if (t == nullptr || t->resources == nullptr || (t->resources->flags & 0x10u) == 0) return false;
  if (Graphics_ShaderCurrent() != nullptr) return false;
  const uint8_t* p = b.data + at + 3;
  for (int32_t i = 0; i < count; ++i, p += b.stride)
    if (*p != 0xff) return false;
  return true;
}

// The number of quads when every six vertices of a triangle list repeat their second vertex as
// the fourth and their third as the sixth (two triangles sharing a diagonal, as rectangles are
// written), else 0. Such a list is sent as four vertices per quad with shared indices: the same
// triangles with the same vertices, for less vertex work. Quads written as (a, b, c), (c, d, a),
// as textured quads are, take that shape in place: their first triangle is turned to (b, c, a),
// the same triangle from another corner, so the pixels drawn do not change.
int32_t QuadCount(const Batch& b, int32_t n) {
  if (b.type != 4 || n < 6 || n % 6 != 0) return 0;
  const size_t s = static_cast<size_t>(b.stride);
  uint8_t* p = b.data;
  uint8_t corner[64];
  for (int32_t q = 0; q < n; q += 6, p += 6 * s) {
    if (std::memcmp(p + s, p + 3 * s, s) == 0 && std::memcmp(p + 2 * s, p + 5 * s, s) == 0) continue;
    if (s > sizeof corner || std::memcmp(p + 2 * s, p + 3 * s, s) != 0 || std::memcmp(p, p + 5 * s, s) != 0)
      return 0;
    std::memcpy(corner, p, s);
    std::memmove(p, p + s, 2 * s);
    std::memcpy(p + 2 * s, corner, s);
  }
  return n / 6;
}

// Writes the batch's triangles (a list of `n` vertices, or a fan) to `dst` as vertices with an
// index list in g_indices, and returns how many vertices it wrote. A vertex that repeats one of
// the triangle before it is written once: fans (circles, ellipses, pies) and quads written
// corner by corner then cost the device's vertex stage each corner once instead of up to six
// times. The triangles, their order and their vertices' bytes are those of the list. Vertices
// of S bytes, compared and copied as such (0: of the batch's stride).
template <size_t S>
int32_t IndexTrianglesOf(const Batch& b, int32_t n, uint8_t* dst) {
  const size_t s = S != 0 ? S : static_cast<size_t>(b.stride);
  auto same = [s](const uint8_t* x, const uint8_t* y) { return std::memcmp(x, y, S != 0 ? S : s) == 0; };
  uint16_t* out = g_indices.data();
  int32_t written = 0;
  const uint8_t* before[3] = {nullptr, nullptr, nullptr};
  uint16_t beforeIndex[3] = {0, 0, 0};
  const uint8_t* v = b.data;
  for (int32_t t = 0; t < n; t += 3) {
    const uint8_t* corner[3];
    uint16_t index[3];
    for (int32_t k = 0; k < 3; ++k, v += s) {
      corner[k] = v;
      // A fan repeats the first corner of the triangle before as its first and the last as its
      // second; quads repeat the last as their first: those are tried first.
      int32_t j = -1;
      if (t > 0) {
        if (same(v, before[2])) j = 2;
        else if (same(v, before[0])) j = 0;
        else if (same(v, before[1])) j = 1;
      }
      if (j >= 0) {
        index[k] = beforeIndex[j];
      } else {
        std::memcpy(dst + static_cast<size_t>(written) * s, v, S != 0 ? S : s);
        index[k] = static_cast<uint16_t>(written++);
      }
      out[t + k] = index[k];
    }
    for (int32_t k = 0; k < 3; ++k) before[k] = corner[k], beforeIndex[k] = index[k];
  }
  return written;
}

int32_t IndexTriangles(const Batch& b, int32_t n, uint8_t* dst) {
  g_indices.resize(static_cast<size_t>(n));
  if (b.type == 6) {
    std::memcpy(dst, b.data, static_cast<size_t>(b.count) * static_cast<size_t>(b.stride));
    uint16_t* out = g_indices.data();
    for (int32_t i = 1; i + 1 < b.count; ++i, out += 3) {
      out[0] = 0, out[1] = static_cast<uint16_t>(i), out[2] = static_cast<uint16_t>(i + 1);
    }
    return b.count;
  }
  switch (b.stride) {
    case 16: return IndexTrianglesOf<16>(b, n, dst);
    case 24: return IndexTrianglesOf<24>(b, n, dst);
    default: return IndexTrianglesOf<0>(b, n, dst);
  }
}

// Where a built-in layout keeps the position.
int32_t PositionOffset(uint32_t format) {
  bw::GlVertexAttrib attribs[8];
  const int32_t n = BuiltinLayout(format, attribs);
  for (int32_t i = 0; i < n; ++i)
    if (attribs[i].location == bw::kGlPosition) return attribs[i].offset;
  return 0;
}

// How the bound target's draws place their quads as the states stand.
bw::CoverTransform CurrentCoverTransform() {
  bw::CoverTransform t{};
  std::memcpy(t.m, Graphics_DeviceMatrices().m[kMatrixWorldViewProjection].m, sizeof t.m);
  const bw::DeviceViewportRecord& v = Graphics_DeviceViewport();
  const bw::DeviceViewportRecord& s = Graphics_DeviceScissor();
  int32_t w = 0, h = 0;
  Graphics_DeviceTargetSize(&w, &h);
  t.vx = static_cast<float>(v.x), t.vy = static_cast<float>(v.y);
  t.vw = static_cast<float>(v.w), t.vh = static_cast<float>(v.h);
  constexpr int32_t kMost = 32767;  // covers keep pixels in 16 bits
  t.clip[0] = std::clamp(std::max(v.x, s.x), 0, kMost);
  t.clip[1] = std::clamp(std::max(v.y, s.y), 0, kMost);
  t.clip[2] = std::clamp(std::min({v.x + v.w, s.x + s.w, w}), t.clip[0], kMost);
  t.clip[3] = std::clamp(std::min({v.y + v.h, s.y + s.h, h}), t.clip[1], kMost);
  // With several samples a pixel is decided only when all of it lies on one side of an edge.
  const GPUTexture* target = Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 0);
  t.margin = target != nullptr && target->sampleCount > 1 ? 0.5f : 1.0f / 64.0f;
  // A quad whose face is culled covers nothing.
  t.covers = Graphics_D3DStateDesc().cullMode == 0;
  Graphics_CoverTransformPrepare(&t);
  return t;
}

// Appends the covers of the batch's quads (six vertices each) and returns the first, or -1 when
// no quad could hide another. Every batch of a run is drawn under the transform it is flushed
// with: changes of matrices, target, viewport, scissor and states all flush what waits first.
int32_t AddCovers(const Batch& b, int32_t quads) {
  const bw::CoverTransform t = CurrentCoverTransform();
  if (!t.covers) return -1;
  const size_t s = static_cast<size_t>(b.stride);
  const uint8_t* v = b.data + PositionOffset(b.format);
  float p[4][3];
  // Quads as small as particles hide little that the depth test does not already drop, and
  // finding it would cost more than drawing it: the batch's first quad stands for the rest.
  constexpr int32_t kSmallestCover = 16 * 16;
  std::memcpy(p[0], v, 12);
  std::memcpy(p[1], v + s, 12);
  std::memcpy(p[2], v + 2 * s, 12);
  std::memcpy(p[3], v + 4 * s, 12);
  const bw::QuadCover probe = Graphics_QuadCoverOf(t, p[0], p[1], p[2], p[3]);
  if ((probe.x1 - probe.x0) * (probe.y1 - probe.y0) < kSmallestCover) return -1;
  const int32_t first = static_cast<int32_t>(g_covers.size());
  g_covers.resize(g_covers.size() + static_cast<size_t>(quads));
  bw::QuadCover* out = g_covers.data() + first;
  for (int32_t q = 0; q < quads; ++q, v += 6 * s) {
    std::memcpy(p[0], v, 12);
    std::memcpy(p[1], v + s, 12);
    std::memcpy(p[2], v + 2 * s, 12);
    std::memcpy(p[3], v + 4 * s, 12);
    out[q] = Graphics_QuadCoverOf(t, p[0], p[1], p[2], p[3]);
  }
  return first;
}

// Starts a run of ordered draws on the bound target.
void BeginRun() {
  int32_t w = 0, h = 0;
  Graphics_DeviceTargetSize(&w, &h);
  g_coverMap.Begin(w, h);
}

// Draws the ordered quads the run has not covered yet, nearest first, and covers their pixels.
void DrawVisibleQuads(int32_t firstVertex, int32_t quads, int32_t firstCover) {
  const bw::QuadCover* covers = g_covers.data() + firstCover;
  g_visibleIndices.resize(static_cast<size_t>(quads) * 6);
  uint32_t* at = g_visibleIndices.data();
  int64_t hidden = 0;
  for (int32_t q = quads; q-- > 0;) {
    if (g_coverMap.Hidden(covers[q])) {
      ++hidden;
      continue;
    }
    g_coverMap.Mark(covers[q]);
    bw::GlQuadIndices(static_cast<uint32_t>(q) * 4, at);
    at += 6;
  }
  Graphics_HiddenQuadsCount() += hidden;
  // With nothing hidden the shared reversed list says the same.
  if (hidden == 0) {
    bw::GlDevice_DrawQuadsReversed(firstVertex, quads);
    return;
  }
  const auto count = static_cast<int32_t>(at - g_visibleIndices.data());
  if (count > 0) bw::GlDevice_DrawIndexed(firstVertex, g_visibleIndices.data(), count);
}

// The device program of a built-in program's variant, made at its first use (0 when it failed).
uint32_t Program(int32_t variant, int32_t p) {
  uint32_t& name = g_programs[variant][p];
  if (name != 0 || g_programTried[variant][p]) return name;
  g_programTried[variant][p] = true;
  const BuiltinProgramText& text = Graphics_BuiltinProgramText(static_cast<BuiltinProgram>(p));
  std::string vertex = text.vertex, fragment = text.fragment;
  if (variant >= 1) {
    // After the version line, which must come first.
    const char* defines = variant == 2 ? "#define BW_PLAIN 1\n#define BW_DEPTH_ORDER 1\n" : "#define BW_PLAIN 1\n";
    vertex.insert(vertex.find('\n') + 1, defines);
    fragment.insert(fragment.find('\n') + 1, "#define BW_PLAIN 1\n");
  }
  std::string error;
  const uint32_t made = bw::GlDevice_CreateProgram(vertex.c_str(), fragment.c_str(), &error, nullptr);
  if (made == 0) {
    Value_MainConsolePrintf("Built-in program %d failed: %s\n", p, error.c_str());
    return 0;
  }
  bw::GlDevice_BindBlock(made, "ModelViewProjectionConstantBuffer", kBindingMatrices);
  bw::GlDevice_BindBlock(made, "MaterialConstantBuffer", kBindingVertexMaterial);
  bw::GlDevice_BindBlock(made, "LightingConstantBuffer", kBindingLights);
  bw::GlDevice_BindBlock(made, "PixelMaterialConstantBuffer", kBindingPixelMaterial);
  bw::GlDevice_BindBlock(made, "DeviceTarget", kBindingTarget);
  bw::GlDevice_SetSamplerUnit(made, "simpleTexture", 0);
  name = made;
  if (variant == 2) g_orderLocations[p] = bw::GlDevice_UniformLocation(made, "bw_DepthOrder");
  return name;
}

// The depth-order uniform of a built-in program's ordered variant (-1 when it has none), the
// variant made at its first use. Points are never ordered: a quad program without one ends the
// ordering of later batches.
int32_t OrderLocation(int32_t p) {
  Program(2, p);
  if (g_orderLocations[p] < 0 && p < kProgramPointSprite) g_orderFailed = true;
  return g_orderLocations[p];
}

// Whether opaque quads may be ordered. Each ordered variant is made when a draw first uses it,
// not all at the first batch: a screen drawn with textured quads alone compiles and keeps one,
// where making the four cost start-up their compiles and the driver's code for each.
bool OrderPrograms() { return !g_orderFailed; }

void UploadTargetBlock() {
  // x: the turn of clip y; y: the rows of a back buffer drawn as the frame (else 0); z: the
  // sign slopes down the target take there (see the pixel programs' wrapping).
  const bw::DeviceMatrices& d = Graphics_DeviceMatrices();
  const float flip[4] = {d.flipped ? -1.0f : 1.0f, float(d.frameRowsOnWindow), d.frameRowsOnWindow > 0 ? -1.0f : 1.0f, 0};
  if (g_targetBlock == 0) g_targetBlock = bw::GlDevice_CreateBuffer(1, 16, false, flip);
  else bw::GlDevice_UpdateBuffer(1, g_targetBlock, 0, 16, flip);
  bw::GlDevice_BindUniformBuffer(kBindingTarget, g_targetBlock);
}

}  // namespace
}  // namespace bw

namespace bw::Graphics {

void* AllocVerts(int32_t type, GPUTexture* texture, uint32_t format, int32_t n) {
  if (bw::Graphics_GpuTextureWaitingTarget() != nullptr) {
    bw::Graphics_GpuTextureNeedTexels(texture);
    bw::Graphics_GpuTextureNeedBoundTexels();
  }
  bw::Batch& b = bw::g_batch;
  const int32_t old = b.count;
  int32_t keep;
  const bool continues = texture == b.texture && type == b.type && format == b.format &&
                         bw::Graphics_RenderStates().anyDirty == 0 && !b.breakNext && b.shader == bw::Graphics_ShaderCurrent() &&
                         b.baseStage == bw::g_baseStage;
  // A batch that continues grows rather than breaking while it is under the largest batch: a
  // first frame's buffer starts small, and a break there would split draws later frames keep whole.
  if (continues && (old + n <= b.capacity || old + n <= GetMaxBatchVerts())) {
    keep = old;
  } else {
    // A batch that is only full may wait for its continuation when its quads are ordered.
    bw::Flush(continues);
    b.type = type;
    b.texture = texture;
    b.format = format;
    b.stride = bw::StrideOf(format);
    b.breakNext = type == 3 || type == 5 || type == 6;
    b.shader = bw::Graphics_ShaderCurrent();
    b.baseStage = bw::g_baseStage;
    keep = old + n > b.capacity ? old : 0;
    if (keep + n > GetMaxBatchVerts()) keep = 0;
  }
  const int64_t need = static_cast<int64_t>(keep + n) * b.stride;
  if (need > b.size) {
    const int32_t size = bw::Io_NextPowerOfTwo(need);
    b.data = static_cast<uint8_t*>(std::realloc(b.data, static_cast<size_t>(size)));
    b.size = size;
  }
  if (b.stride > 0) b.capacity = b.size / b.stride;
  uint8_t* at = b.data + static_cast<int64_t>(b.count) * b.stride;
  b.count += n;
  // The caller writes n vertices at `at`: past the storage they would overwrite the heap.
  BW_ASSERT(n >= 0 && b.count >= n && static_cast<int64_t>(b.count) * b.stride <= b.size,
            "the vertices handed out lie inside the batch's storage");
  return at;
}

int32_t GetMaxBatchVerts() { return 16384; }
int32_t GetMaxBatchBytes() { return 0x90000; }

void UnallocVerts(int32_t n) {
  BW_ASSERT(n >= 0 && n <= bw::g_batch.count, "only vertices handed out are given back");
  bw::g_batch.count -= n;
}

void FlushBatch() { bw::Flush(false); }

}  // namespace bw::Graphics

namespace bw {
namespace {

void DrawHeld(bool continuesRun) {
  if (!continuesRun && !g_held.empty()) BeginRun();
  // The latest first: each is nearer than every one before it.
  for (size_t i = g_held.size(); i-- > 0;) {
    const HeldDraw& d = g_held[i];
    Graphics::SetTexture(g_baseStage, d.texture);
    g_opaqueDraw = true;
    g_quadDraw = d.quads;
    g_orderedDraw = d.order;
    g_coverDraw = d.covers;
    Graphics::DrawPrimitives(d.type, d.count, d.offset, d.format, d.buffer);
  }
  g_opaqueDraw = false;
  g_quadDraw = 0;
  g_orderedDraw = -1;
  g_coverDraw = -1;
  g_held.clear();
  g_covers.clear();
}

void FlushAsBatched(bool mayHold);

// Whether the shader's vertex program may read the vertex's number (gl_VertexID); kept for the
// last shader asked about and its text, the one a run of flushes mostly asks about again.
bool ReadsVertexNumber(const ShaderAsset* shader) {
  static const ShaderAsset* asked = nullptr;
  static const char* text = nullptr;
  static bool reads = true;
  if (shader == nullptr) return true;
  if (shader != asked || shader->vertexText != text) {
    asked = shader;
    text = shader->vertexText;
    reads = text == nullptr || std::strstr(text, "gl_VertexID") != nullptr;
  }
  return reads;
}

// A shader selected since the batch began leaves the batch whole: the batch goes out with the
// shader and base stage it was made under, and the selection stands again afterwards. So a game
// that selects its shader, draws and resets it for each instance draws them all at once.
void Flush(bool mayHold) {
  const Batch& b = g_batch;
  ShaderAsset*& current = Graphics_ShaderCurrent();
  if ((b.type == -1 && g_held.empty()) || (b.shader == current && b.baseStage == g_baseStage)) return FlushAsBatched(mayHold);
  ShaderAsset* const selected = current;
  const int32_t stage = g_baseStage;
  current = b.shader;
  g_baseStage = b.baseStage;
  FlushAsBatched(mayHold);
  current = selected;
  g_baseStage = stage;
}

void FlushAsBatched(bool mayHold) {
  using namespace Graphics;
  ++g_flushCalls;
  Batch& b = g_batch;
  if (b.type == -1) {
    DrawHeld();
    Graphics_RenderStates().ApplyDirty();
    return;
  }
  // A batch that tests depth or stencil on a frame moved onto a back buffer without them sends
  // the frame back to its own target first, which flushes: the batch waits aside meanwhile.
  if (bool (*missing)() = Graphics_GpuTextureHooks().boundDepthMissing;
      missing != nullptr && (Graphics_D3DStateDesc().depthEnable != 0 || Graphics_D3DStateDesc().stencilEnable != 0) && missing()) {
    const Batch waiting = b;
    b.type = -1;
    b.count = 0;
    bw::Graphics_MakeBoundDepth();
    b = waiting;
  }
  // The copy of the target kept on the processor follows the batch before its quads are put in
  // the device's corner order.
  const bw::DeviceMatrices& matrices = Graphics_DeviceMatrices();
  const bool mirrored = b.count > 0 && Graphics_DeviceExists() &&
                        Graphics_TargetMirrorDraw(b.type, b.format, b.texture, b.data, b.count,
                                              &matrices.m[kMatrixWorldViewProjection], matrices.flipped);
  int32_t n = b.count;
  int32_t type = b.type;
  if (type == 6) {
    type = 4;
    n = b.count >= 3 ? (b.count - 2) * 3 : 0;
  }
  const int32_t stride = b.stride;
  // A user program may read the vertex's number, which an indexed draw would change, and the
  // provoking vertex of a flat input, which the quads' corner order would.
  const bool builtinProgram = Graphics_ShaderCurrentCompiled() == nullptr;
  const int32_t quads = builtinProgram ? QuadCount(b, n) : 0;
  // Other triangles go out indexed as well, a user program's too unless it reads the vertex's
  // number: besides sharing vertices (each tile's corner is shaded once instead of up to twice),
  // an indexed draw reaches the software rasteriser's vertex stage in short runs, where one long
  // list with a vertex outside the target costs it time that grows with the square of the list.
  // The triangles, their order and their vertices stay those of the list.
  const bool indexed = (builtinProgram || !ReadsVertexNumber(Graphics_ShaderCurrent())) && quads == 0 &&
                       type == 4 && n % 3 == 0 && n > 0 && b.count <= 65536;
  const int32_t bytes = (quads > 0 ? quads * 4 : indexed ? b.count : n) * stride;
  if (n > 0 && stride > 0 && Graphics_DeviceExists()) {
    int32_t offset = 0;
    bool discard = false;
    DeviceVertexBuffer* rec = ChooseRecord(bytes, stride, &offset, &discard);
    BW_ASSERT(offset >= 0 && static_cast<int64_t>(offset) + bytes <= rec->size,
              "a batch's vertices fit the part of the record they are written to");
    auto* dst = static_cast<uint8_t*>(bw::GlDevice_MapVertexBuffer(rec->buffer, offset, bytes, discard));
    rec->lastFrame = g_vertexBatchFrame;
    int32_t written = bytes;
    if (dst != nullptr) {
      if (indexed) {
        g_indexedVertices = IndexTriangles(b, n, dst);
        written = g_indexedVertices * stride;
      } else if (b.type == 6) {
        for (int32_t i = 1; i + 1 < b.count; ++i) {
          std::memcpy(dst, b.data, static_cast<size_t>(stride));
          std::memcpy(dst + stride, b.data + static_cast<int64_t>(i) * stride, static_cast<size_t>(stride) * 2);
          dst += 3 * stride;
        }
      } else if (quads > 0) {
        const size_t s = static_cast<size_t>(stride);
        const uint8_t* src = b.data;
        for (int32_t q = 0; q < quads; ++q, src += 6 * s, dst += 4 * s) {
          std::memcpy(dst, src, 3 * s);
          std::memcpy(dst + 3 * s, src + 4 * s, s);
        }
      } else {
        std::memcpy(dst, b.data, static_cast<size_t>(bytes));
      }
    }
    bw::GlDevice_UnmapVertexBuffer();
    BW_ASSERT(written <= bytes, "a flush writes no more vertices than it took room for");
    rec->used = offset + written;
    const bool opaque = OpaqueBatch(b, b.count);
    int32_t order = -1;
    // A lone quad hides nothing of its own batch: on a target whose depth buffer still waits, it
    // leaves the buffer and the ordered program unmade (a screen of single sprites and letters, a
    // title, then needs neither); the first batch of more quads starts the ordering.
    if (quads > 0 && opaque && OrderPrograms() && bw::Graphics_OpaqueQuadsReplacePixels() &&
        (quads > 1 || !bw::Graphics_WaitingDepthTakesOrders())) {
      // Orders starting afresh clear the depth: what waits must be drawn before that.
      if (Graphics_DepthOrderRestarts(quads)) DrawHeld();
      // A waiting depth buffer cleared to the far end takes orders: it is made for them.
      if (bw::Graphics_WaitingDepthTakesOrders()) bw::Graphics_MakeBoundDepth();
      order = Graphics_DepthOrderReserve(quads);
    }
    const int32_t covers = order >= 0 ? AddCovers(b, quads) : -1;
    if (order >= 0 && mayHold) {
      g_held.push_back({b.texture, rec->buffer, b.format, type, n, offset, quads, order, covers});
    } else {
      // An ordered draw is nearer than what waits and goes first, starting the run; any other
      // goes after it.
      if (order < 0) DrawHeld();
      else BeginRun();
      SetTexture(g_baseStage, b.texture);
      g_opaqueDraw = opaque;
      g_quadDraw = quads;
      g_orderedDraw = order;
      g_coverDraw = covers;
      g_indexDraw = indexed && dst != nullptr ? n : 0;
      g_indexList = g_indices.data();
      DrawPrimitives(type, n, offset, b.format, rec->buffer);
      g_indexDraw = 0;
      g_opaqueDraw = false;
      g_quadDraw = 0;
      g_orderedDraw = -1;
      g_coverDraw = -1;
      DrawHeld(order >= 0);
    }
  } else {
    DrawHeld();
  }
  if (mirrored) Graphics_TargetMirrorDrawn();
  ++g_frameBatches;
  b.count = 0;
  b.type = -1;
  b.breakNext = true;
  Graphics_RenderStates().ApplyDirty();
}

}  // namespace
}  // namespace bw

bool DeviceVertexBuffer::Create(uint32_t fmt, int32_t count, int32_t flags) {
  format = fmt;
  stride = bw::StrideOf(fmt);
  usage = flags;
  size = count * stride;
  if (bw::Graphics_DeviceExists()) buffer = bw::GlDevice_CreateBuffer(0, size, (flags & 2) != 0, nullptr);
  return true;
}

void DeviceVertexBuffer::Upload(const void* data, int32_t length) {
  if (buffer == 0) return;
  bw::GlDevice_UpdateBuffer(0, buffer, 0, std::min(length, size), data);
}

bool DeviceVertexBuffer::Rewrite(const void* data, int32_t length) {
  if (buffer == 0 || length > size) return false;
  void* dst = bw::GlDevice_MapVertexBuffer(buffer, 0, length, true);
  if (dst != nullptr) std::memcpy(dst, data, static_cast<size_t>(length));
  bw::GlDevice_UnmapVertexBuffer();
  return dst != nullptr;
}

void DeviceVertexBuffer::Release() {
  if (buffer == bw::g_boundBuffer) bw::g_boundBuffer = 0;
  bw::GlDevice_DeleteBuffer(buffer);
  buffer = 0;
}

namespace bw::Graphics {

void DrawPrimitives(int32_t type, int32_t n, int32_t offset, uint32_t format, uint32_t buffer) {
  const int32_t stride = bw::StrideOf(format);
  if (CompiledShader* current = bw::Graphics_ShaderCurrentCompiled()) {
    // A user shader draws with its own program (the one made for its switches' values), the
    // input layout of the format for its inputs and its constant buffers; the fixed-function
    // buffers wait for the built-in programs.
    // The target's depth first: whether it has one is part of the kind of draw the program is
    // chosen for.
    if (bw::Graphics_D3DStateDesc().depthEnable != 0 || bw::Graphics_D3DStateDesc().stencilEnable != 0) bw::Graphics_MakeBoundDepth();
    const bw::ShaderDrawKind kind = bw::Graphics_ShaderDrawKindNow(current);
    CompiledShader* shader = bw::Graphics_ShaderProgramForDraw(current, kind);
    const DeviceInputLayout* layout = shader->GetInputLayout(format);
    if (layout == nullptr || stride <= 0) {
      bw::Value_MainConsolePrintf("Draw failed due to invalid input layout\n");
      return;
    }
    const uint32_t key = 0x80000000u | shader->program;
    if (buffer != bw::g_boundBuffer || format != bw::g_boundFormat ||
        key != bw::g_boundProgram) {
      bw::GlDevice_SetVertexInput(buffer, layout->attribs, layout->count, stride);
      bw::g_boundBuffer = buffer;
      bw::g_boundFormat = format;
      bw::g_boundProgram = key;
    }
    bw::Graphics_DepthOrderBeforeDraw(bw::Graphics_D3DStateDesc().depthEnable != 0, bw::Graphics_D3DStateDesc().depthWrite != 0);
    bw::GlDevice_UseProgram(shader->program);
    shader->BindConstantBuffers();
    // Blending and depth as the states give them: neither shortcut of the built-in programs
    // holds for a program of the script's.
    bw::Graphics_SetOpaqueSource(false);
    bw::Graphics_SetDepthOrdered(false);
    StateManager::Apply(false);
    if (bw::g_indexDraw > 0) {
      (bw::g_indexListFixed ? bw::GlDevice_DrawFixedIndexedRange : bw::GlDevice_DrawIndexedRange)(
          offset / stride, bw::g_indexedVertices, bw::g_indexList,
          bw::g_indexDraw);
    } else {
      bw::GlDevice_Draw(type, offset / stride, n);
    }
    bw::Graphics_ShaderProgramDrawn(shader, kind);
    return;
  }
  bw::GlVertexAttrib attribs[8];
  int32_t count = 0;
  int32_t program = kProgramPositionColour;
  uint32_t layoutKey = format;
  if (format & kVertexFormatIdBit) {
    const VertexFormat* f = VertexFormat_Get(format);
    const uint32_t mask = f != nullptr ? f->usageMask : 0;
    if (mask == 6) program = kProgramPositionColour;
    else if (mask == 22) program = kProgramTextured;
    else if (mask == 30) program = bw::Graphics_D3DStateLightingSelector() ? kProgramNormalLit : kProgramNormalUnlit;
    else if (f != nullptr && (mask & 6) == 6) program = kProgramPositionColour;
    else f = nullptr;
    if (f != nullptr) count = bw::FormatLayout(*f, program, attribs);
    else count = bw::BuiltinLayout(36, attribs), layoutKey = 36;
  } else {
    switch (format) {
      case 16: program = kProgramPositionColour; break;
      case 24: program = kProgramTextured; break;
      // Points of no texture would sample the white default one: they are drawn in their colour.
      case 20:
        program = bw::Graphics_StageTexture(bw::g_baseStage) == nullptr ? kProgramPointColour : kProgramPointSprite;
        break;
      case 36: program = bw::Graphics_D3DStateLightingSelector() ? kProgramNormalLit : kProgramNormalUnlit; break;
      default: layoutKey = 36; break;
    }
    count = bw::BuiltinLayout(layoutKey, attribs);
  }
  if (count == 0 || stride <= 0) {
    bw::Value_MainConsolePrintf("Draw failed due to invalid input layout\n");
    return;
  }
  // Ring offsets are whole vertices, so the input is pointed at the buffer's start once and the
  // draw starts at the vertex the offset names.
  if (buffer != bw::g_boundBuffer || layoutKey != bw::g_boundFormat || program != static_cast<int32_t>(bw::g_boundProgram)) {
    bw::GlDevice_SetVertexInput(buffer, attribs, count, stride);
    bw::g_boundBuffer = buffer;
    bw::g_boundFormat = layoutKey;
    bw::g_boundProgram = static_cast<uint32_t>(program);
  }
  const D3DStateDesc& desc = bw::Graphics_D3DStateDesc();
  const int32_t order = bw::g_orderedDraw >= 0 && bw::OrderLocation(program) >= 0
                            ? bw::g_orderedDraw
                            : -1;
  if (order < 0 && (desc.depthEnable != 0 || desc.stencilEnable != 0)) bw::Graphics_MakeBoundDepth();
  if (order < 0) bw::Graphics_DepthOrderBeforeDraw(desc.depthEnable != 0, desc.depthWrite != 0);
  const int32_t variant = order >= 0 ? 2 : desc.fogEnable == 0 && desc.alphaTestEnable == 0 ? 1 : 0;
  const uint32_t made = bw::Program(variant, program);
  bw::GlDevice_UseProgram(made);
  const bool points = program == kProgramPointSprite || program == kProgramPointColour;
  if (points) bw::Graphics_PointSpritesSetUniforms(made);
  if (order >= 0) bw::GlDevice_SetUniformInt2(bw::g_orderLocations[program], order, offset / stride);
  bw::Graphics_SetOpaqueSource(bw::g_opaqueDraw);
  bw::Graphics_SetDepthOrdered(order >= 0);
  StateManager::Apply(true);
  if (points) {
    bw::GlDevice_DrawSizedPoints(offset / stride, n);
  } else if (order >= 0 && bw::g_coverDraw >= 0) {
    bw::DrawVisibleQuads(offset / stride, bw::g_quadDraw, bw::g_coverDraw);
  } else if (order >= 0) {
    bw::GlDevice_DrawQuadsReversed(offset / stride, bw::g_quadDraw);
  } else if (bw::g_quadDraw > 0) {
    bw::GlDevice_DrawQuads(offset / stride, bw::g_quadDraw);
  } else if (bw::g_indexDraw > 0) {
    (bw::g_indexListFixed ? bw::GlDevice_DrawFixedIndexedRange : bw::GlDevice_DrawIndexedRange)(
        offset / stride, bw::g_indexedVertices, bw::g_indexList,
        bw::g_indexDraw);
  } else {
    bw::GlDevice_Draw(type, offset / stride, n);
  }
}

void DrawFrozenBuffer(int32_t type, int32_t n, int32_t offset, uint32_t format, GPUTexture* texture,
                      DeviceVertexBuffer* record) {
  if (record == nullptr) return;
  bw::Graphics_GpuTextureNeedTexels(texture);
  bw::Graphics_GpuTextureNeedBoundTexels();
  FlushBatch();
  if (!bw::Graphics_DeviceExists()) return;
  SetTexture(bw::g_baseStage, texture);
  DrawPrimitives(type, n, offset, format, record->buffer);
  ++bw::g_frameBatches;
}

void Clear(uint32_t colour, float depth, int32_t stencil, uint32_t flags) {
  if (!bw::Graphics_DeviceExists() || flags == 0) return;
  // Draws that wait were asked for before the clear.
  bw::DrawHeld();
  int32_t tw = 0, th = 0;
  bw::Graphics_DeviceTargetSize(&tw, &th);
  const bw::DeviceViewportRecord& vp = bw::Graphics_DeviceViewport();
  if (const GPUTexture* waiting = bw::Graphics_GpuTextureWaitingTarget();
      waiting != nullptr && bw::Graphics_RenderTargetColour(bw::Graphics_RenderTargetLevel(), 0) == waiting) {
    // A clear of all its colour leaves nothing of a waiting picture to see.
    const bool whole = (flags & 1u) != 0 && vp.x == 0 && vp.y == 0 && vp.w == tw && vp.h == th &&
                       (bw::Graphics_RenderStates().GetRenderState(kRsColorWriteEnable) & 15) == 15;
    if (whole && bw::Graphics_GpuTextureHooks().waitingTargetNeeded != nullptr) bw::Graphics_GpuTextureHooks().waitingTargetNeeded(true);
    else bw::Graphics_GpuTextureNeedBoundTexels();
  }
  if (vp.x == 0 && vp.y == 0 && vp.w == tw && vp.h == th) {
    uint32_t drawn = bw::Graphics_KeepWaitingDepthClear(flags, depth, stencil);
    if (bool (*keep)(uint32_t) = bw::Graphics_GpuTextureHooks().keepFrameColourClear; (drawn & 1u) && keep != nullptr && keep(colour))
      drawn &= ~1u;
    const float rgba[4] = {(colour & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                           ((colour >> 16) & 0xff) / 255.0f, ((colour >> 24) & 0xff) / 255.0f};
    D3DState_Save();
    if (drawn != 0) bw::GlDevice_Clear(drawn, rgba, depth, stencil);
    bw::Graphics_TargetMirrorCleared(colour, flags);
    D3DState_Restore();
    if (flags & 2) bw::Graphics_DepthOrderDepthCleared(depth);
    return;
  }
  if (vp.w <= 0 || vp.h <= 0) {
    // An empty viewport holds no pixel to clear: what was queued is drawn, as before a clear.
    FlushBatch();
    return;
  }
  // Part of a waiting depth buffer is cleared in the buffer itself.
  if (flags & 6u) bw::Graphics_MakeBoundDepth();
  // Part of the target: a quad over the viewport with the states of a clear.
  Matrix4 view, proj, world, identity;
  GetMatrix(0, &view);
  GetMatrix(1, &proj);
  GetMatrix(2, &world);
  bw::Graphics_MatrixIdentity(&identity);
  // The quad is given in the viewport's own clip space.
  const bool placed = bw::Graphics_DeviceMatrices().clipPlaced;
  bw::Graphics_DeviceMatrices().clipPlaced = false;
  SetMatrix(2, &identity);
  SetMatrix(0, &identity);
  SetMatrix(1, &identity);
  D3DState_Save();
  D3DState_SetRenderState(kRsCullMode, 0);
  D3DState_SetRenderState(kRsAlphaTestEnable, 0);
  D3DState_SetRenderState(kRsBlendEnable, 0);
  D3DState_SetRenderState(kRsColorWriteEnable, (flags & 1) ? 15 : 0);
  if (flags & 2) {
    D3DState_SetRenderState(kRsZTestEnable, 1);
    D3DState_SetRenderState(kRsZFunc, 8);
    D3DState_SetRenderState(kRsZWriteEnable, 1);
  } else {
    D3DState_SetRenderState(kRsZTestEnable, 0);
  }
  if (flags & 4) {
    D3DState_SetRenderState(kRsStencilEnable, 1);
    D3DState_SetRenderState(kRsStencilFunc, 8);
    D3DState_SetRenderState(kRsStencilReadMask, -1);
    D3DState_SetRenderState(kRsStencilWriteMask, -1);
    D3DState_SetRenderState(kRsStencilPass, 3);
    D3DState_SetRenderState(kRsStencilRef, stencil);
  } else {
    D3DState_SetRenderState(kRsStencilEnable, 0);
  }
  struct V {
    float x, y, z;
    uint32_t c;
  };
  auto* v = static_cast<V*>(AllocVerts(5, nullptr, kFormatColour, 4));
  v[0] = {-1, -1, depth, colour};
  v[1] = {-1, 1, depth, colour};
  v[2] = {1, -1, depth, colour};
  v[3] = {1, 1, depth, colour};
  FlushBatch();
  bw::Graphics_DeviceMatrices().clipPlaced = placed;
  SetMatrix(2, &world);
  SetMatrix(0, &view);
  SetMatrix(1, &proj);
  D3DState_Restore();
}

void SetMatrix(int32_t kind, const Matrix4* m) {
  if (!bw::Graphics_DeviceExists() || kind < 0 || kind > 2) return;
  FlushBatch();
  Matrix4* mats = bw::Graphics_DeviceMatrices().m;
  mats[kind] = *m;
  Matrix_Multiply(&mats[kMatrixWorldView], &mats[kMatrixWorld], &mats[kMatrixView]);
  bw::Graphics_DeviceMatricesCompose();
  bw::Graphics_DirtyFlags() |= kDirtyMatrices;
  if (kind == kMatrixView || kind == kMatrixProjection) bw::g_viewProjChanged = true;
  bw::Graphics_ShaderUploadMatrices();
}

void SetMatrices(const Matrix4* world, const Matrix4* view, const Matrix4* projection) {
  if (!bw::Graphics_DeviceExists()) return;
  FlushBatch();
  Matrix4* mats = bw::Graphics_DeviceMatrices().m;
  if (world != nullptr) mats[kMatrixWorld] = *world;
  if (view != nullptr) mats[kMatrixView] = *view;
  if (projection != nullptr) mats[kMatrixProjection] = *projection;
  if (view != nullptr || projection != nullptr) bw::g_viewProjChanged = true;
  if (world != nullptr || view != nullptr) {
    Matrix_Multiply(&mats[kMatrixWorldView], &mats[kMatrixWorld], &mats[kMatrixView]);
  }
  bw::Graphics_DeviceMatricesCompose();
  bw::Graphics_DirtyFlags() |= kDirtyMatrices;
  bw::Graphics_ShaderUploadMatrices();
}

void EndFrameBatch() {
  bw::DrawHeld();
  bw::Graphics_TargetMirrorFrameEnded();
  if (bw::Graphics_DeviceExists()) {
    bw::FrameFence& f = bw::g_fences[bw::g_vertexBatchFrame % bw::kFrameFences];
    bw::GlDevice_FenceDelete(f.fence);
    f = {bw::g_vertexBatchFrame, bw::GlDevice_FenceInsert()};
  }
  ++bw::g_vertexBatchFrame;
  bw::g_batch.type = -1;
  bw::g_batch.count = 0;
}

void InitVertexBuilder() {
  ShutdownVertexBuilder();
  bw::Graphics_DepthOrderReset();
  bw::UploadTargetBlock();
}

void ShutdownVertexBuilder() {
  bw::Ring& r = bw::g_ring;
  for (DeviceVertexBuffer* p = r.first; p != nullptr;) {
    DeviceVertexBuffer* next = p->next;
    p->Release();
    delete p;
    p = next;
  }
  r = bw::Ring{};
  for (DeviceVertexBuffer* kept : bw::g_keptRecords) kept->Release();
  bw::ReleaseFences();
  bw::g_held.clear();
  bw::g_orderFailed = false;
  for (int32_t& location : bw::g_orderLocations) location = -1;
  for (auto& variant : bw::g_programs) {
    for (uint32_t& p : variant) {
      bw::GlDevice_DeleteProgram(p);
      p = 0;
    }
  }
  for (auto& variant : bw::g_programTried) std::fill(std::begin(variant), std::end(variant), false);
  bw::GlDevice_DeleteBuffer(bw::g_targetBlock);
  bw::g_targetBlock = 0;
  bw::g_boundBuffer = 0;
  bw::g_boundFormat = 0;
}

}  // namespace bw::Graphics

namespace bw {

int32_t& Graphics_BaseTextureStage() { return g_baseStage; }

int32_t& Graphics_FrameBatchCount() { return g_frameBatches; }

bool& Graphics_ViewOrProjectionChanged() { return g_viewProjChanged; }

void Graphics_SetTargetFlipped(bool flipped, int32_t frameRowsOnWindow) {
  bw::DeviceMatrices& d = Graphics_DeviceMatrices();
  if (flipped == d.flipped && frameRowsOnWindow == d.frameRowsOnWindow) return;
  Graphics::FlushBatch();
  d.flipped = flipped;
  d.frameRowsOnWindow = frameRowsOnWindow;
  bw::Graphics_DirtyFlags() |= kDirtyRasterizer;
  if (Graphics_DeviceExists()) UploadTargetBlock();
}

void Graphics_SetClipPlacement(const Matrix4* placement) {
  if (placement == nullptr && !Graphics_DeviceMatrices().clipPlaced) return;
  Graphics::FlushBatch();
  Graphics_DeviceMatrices().clipPlaced = placement != nullptr;
  if (placement != nullptr) Graphics_DeviceMatrices().clipPlacement = *placement;
  Graphics_DeviceMatricesCompose();
  bw::Graphics_DirtyFlags() |= kDirtyMatrices;
  if (Graphics_DeviceExists()) Graphics_ShaderUploadMatrices();
}

int32_t& Graphics_VertexBatchFlushCount() { return g_flushCalls; }
bool Graphics_VertexBatchProgramMade(int32_t variant, int32_t program) {
  return variant >= 0 && variant < kVariants && program >= 0 && program < kBuiltinProgramCount &&
         g_programs[variant][program] != 0;
}
void Graphics_VertexBatchFlushTexture(const GPUTexture* texture) {
  const Batch& b = g_batch;
  if (texture != nullptr && b.type != -1 && b.texture == texture) Graphics::FlushBatch();
}

const void* Graphics_VertexBatchPending(int32_t* count) {
  *count = g_batch.type == -1 ? 0 : g_batch.count;
  return g_batch.data;
}

int32_t Graphics_VertexBatchRingCount() { return g_ring.count; }

bool Graphics_VertexBatchCanDrawKept() {
  return Graphics_DeviceExists() && Graphics_ShaderCurrentCompiled() != nullptr &&
         !ReadsVertexNumber(Graphics_ShaderCurrent());
}

// The steps of a flush of an indexed list under a user program, with the vertices and indices
// already on hand: the same draw and states as the batch makes of the same list.
void Graphics_VertexBatchDrawKept(GPUTexture* texture, uint32_t format, const DeviceVertexBuffer& record, int32_t vertices,
                          const uint16_t* indices, int32_t count) {
  BW_ASSERT(Graphics_VertexBatchCanDrawKept(), "kept triangles are drawn only as the batch would draw them");
  BW_ASSERT(count % 3 == 0 && vertices > 0 && vertices <= 65536 && record.buffer != 0,
            "a kept list is whole triangles over the vertices of a made record");
  if (Graphics_GpuTextureWaitingTarget() != nullptr) {
    Graphics_GpuTextureNeedTexels(texture);
    Graphics_GpuTextureNeedBoundTexels();
  }
  Graphics::FlushBatch();
  if (count <= 0) return;
  ++g_flushCalls;
  if (bool (*missing)() = Graphics_GpuTextureHooks().boundDepthMissing;
      missing != nullptr && (Graphics_D3DStateDesc().depthEnable != 0 || Graphics_D3DStateDesc().stencilEnable != 0) && missing())
    Graphics_MakeBoundDepth();
  // A program of the game's draws it, so it is never a plain copy: the target's copy on the
  // processor is given up, as for any other such draw.
  Graphics_TargetMirrorDraw(4, format, texture, nullptr, 0, nullptr, Graphics_DeviceMatrices().flipped);
  Graphics::SetTexture(g_baseStage, texture);
  g_indexDraw = count;
  g_indexedVertices = vertices;
  g_indexList = indices;
  g_indexListFixed = true;
  Graphics::DrawPrimitives(4, count, 0, format, record.buffer);
  g_indexDraw = 0;
  g_indexList = nullptr;
  g_indexListFixed = false;
  ++g_frameBatches;
  Graphics_RenderStates().ApplyDirty();
}

void Graphics_VertexBatchKeepRecord(DeviceVertexBuffer* record) {
  std::vector<DeviceVertexBuffer*>& kept = g_keptRecords;
  if (std::find(kept.begin(), kept.end(), record) == kept.end()) kept.push_back(record);
}

namespace {
// The files below the batch reach it through the entries they own (batch_hooks.h), filled when
// the program starts.
[[maybe_unused]] const bool g_batchHooksFilled = [] {
  BatchHooks& hooks = Graphics_BatchHooks();
  hooks.flush = &Graphics::FlushBatch;
  hooks.flushTexture = &Graphics_VertexBatchFlushTexture;
  hooks.targetFlipped = &bw::Graphics_SetTargetFlipped;
  return true;
}();
}  // namespace
}  // namespace bw
