// Drawing ahead: one set of states a frame drawn into a tiny target of its own (see draw_ahead.h).

#include "runner/draw/draw_ahead.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gl_no_raster.h"
#include "platform/monotonic_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/base/room.h"
#include "runner/base/room_change.h"
#include "runner/base/room_draw_state.h"
#include "runner/draw/effects.h"
#include "runner/draw/filter_host.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/device_rects.h"
#include "runner/graphics/device_matrices.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shader_draw_program.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

// The four kinds of texture size the rasteriser tells apart, each as small as it comes; a fifth
// kind is the default texture, which shapes and untextured sprites sample.
constexpr int32_t kSizes[4][2] = {{2, 2}, {2, 3}, {3, 2}, {3, 3}};
constexpr int32_t kDefaultTexture = 4;
constexpr int32_t kTargetSize = 4;
constexpr int32_t kSurfaceFormat = 6;  // 8-bit RGBA, as surfaces and the frame are
constexpr int32_t kDepthFormat = 8;
// The frames drawn before any set is: start-up's first screens take none of its time.
constexpr int32_t kFirstFrames = 30;
// The frame's work before its views (from the end of its wait) past which it draws no set.
constexpr int64_t kBusyFrameMicros = 16000;
// A set drawn in less than Draw_AheadCheapSetMicros made no code (the device had made it for
// another set, or for play): the next one is drawn in the same frame, while the sets drawn so far
// took less than kCheapFrameMicros. A list the device has a third of already would otherwise
// spend a frame on each of those, of the few frames a continued game leaves it.
constexpr int64_t kCheapFrameMicros = 3000;
// Blending: off, or one of the blend kinds (0 normal, 1 additive, 3 subtractive).
constexpr int32_t kOpaque = -1;
// The wait a filter's pass is drawn in holds at least this much: making its code takes a few
// milliseconds, which a shorter wait would carry over into the frame after it.
constexpr int64_t kPassWaitMicros = 6000;

struct Set {
  int32_t shader = -1;  // the shader table's index; -1 the built-in programs
  bool textured = true;  // the built-in textured program, else the untextured one
  int32_t blend = 0;
  bool depth = false;
  // Into a depth buffer cleared in full, where opaque and source-over quads are drawn by the
  // programs' depth-ordered variants (depth_order.h).
  bool ordered = false;
  int32_t size = 0;       // into kSizes (or kDefaultTexture): the texture of the base stage
  int32_t otherSize = 0;  // and of the shader's other stages
  // Onto the window's back buffer while the frame is drawn there, with a quad of no area.
  bool window = false;
  // A clear of part of the target with these of its buffers (1 colour, 2 depth, 4 stencil),
  // which is drawn as a quad with the states of a clear, instead of the quad.
  uint32_t partialClear = 0;
  // The set's place in the order of need across both lists: lower first.
  int32_t rank = 0;
  // A shader's base stage from a surface's texture (made without room for mips), which the
  // rasteriser samples with code of its own.
  bool surface = false;
};

struct DrawAheadState {
  bool listed = false;
  std::vector<Set> sets;
  size_t next = 0;
  // The sets drawn on the window's back buffer, which only a frame drawn there can draw.
  std::vector<Set> windowSets;
  size_t windowNext = 0;
  // Whether the last frame's drawing went on on the window: its sets take their turn then.
  bool windowSeen = false;
  // The frame that drew a set: one set a frame, wherever it is drawn.
  int64_t drawnFrame = -1;
  // The room the last step ran in, and the frame that first drew a room after another: that
  // frame makes the room's own first draws (new surfaces, new kinds of texture), and a set drawn
  // ahead there lands on the longest frame of play.
  int32_t room = 0;
  bool roomSeen = false;
  int64_t roomFirstFrame = -1;
  GPUTexture* textures[4] = {};
  GPUTexture* surfaceTextures[4] = {};
  GPUTexture* target = nullptr;
  GPUTexture* depth = nullptr;
  std::vector<std::string> drawn;
  // The filter passes drawn ahead: each shader's (by name, which outlives a table loaded again),
  // in each kind of sides (into kSizes) of the target it drew over.
  std::vector<std::pair<std::string, int32_t>> passes;
};
DrawAheadState& S() {
  static DrawAheadState s;
  return s;
}

// The sets, in the order play needs them first (a game may be continued a hundred frames after
// start-up, before all are drawn): what the window shows over the frame (the application surface
// laid opaque on the back buffer, where the interface is blended over it); the built-in programs
// opaque and normally blended into targets with and without a depth buffer, the textured one from
// each kind of texture, and a clear of part of a target with one; each shader as the game draws
// with one, blending normally, into a target with a depth buffer (the application surface has
// one) and into a plain one (a surface of the game's), with each pair of sizes on its base stage
// and its other stages (only the base one for a shader that samples one), those with switches
// first, then subtractive blending into a plain target and the textured program from surfaces'
// textures, normally blended and opaque, then the other shaders; the
// depth-ordered variants of opaque and normally blended quads into a depth buffer cleared in full,
// and on the window; last additive and subtractive blending, into the tiny targets and on the
// window. The window's back buffer is a kind of target of its own, which no tiny one stands for;
// opaque quads on it are drawn in depth order or not (the application surface laid over it is
// not), a set for each.
void List(DrawAheadState& s) {
  s.listed = true;
  int32_t rank = 0;
  const auto add = [&](Set set) {
    set.rank = rank++;
    (set.window ? s.windowSets : s.sets).push_back(set);
  };
  const auto builtIns = [&](int32_t blend, bool depth, bool ordered, bool window) {
    for (int32_t size = 0; size <= kDefaultTexture; ++size) add(Set{-1, true, blend, depth, ordered, size, size, window});
    add(Set{-1, false, blend, depth, ordered, 0, 0, window});
  };
  for (const int32_t blend : {kOpaque, 0}) builtIns(blend, false, false, true);
  for (const int32_t blend : {0, kOpaque})
    for (const bool depth : {false, true}) builtIns(blend, depth, false, false);
  // A clear of part of a target with a depth buffer (a view's clear of the application surface
  // when the view covers part of it) is a quad that passes the depth and stencil tests always
  // and writes them: code of its own. Colour alone is the untextured opaque set.
  for (const uint32_t buffers : {7u, 3u}) {
    Set clear{-1, false, kOpaque, true, false, 0, 0};
    clear.partialClear = buffers;
    add(clear);
  }
  std::vector<int32_t> shaders;
  Shader_ListIndices(shaders);
  // Shaders with switches first: play draws with one's own program while the programs for new
  // values wait (shader_draw_program.h), and where that is not drawn in the kind, the program
  // for each new value is made inside the frame that meets it.
  const auto switchedEnd = std::stable_partition(shaders.begin(), shaders.end(), [](int32_t index) {
    const ShaderAsset* shader = Shader_Get(index);
    return shader != nullptr && shader->vertexText != nullptr && shader->pixelText != nullptr &&
           !Graphics_ShaderDirectivesRead(shader->vertexText, shader->pixelText).switches.empty();
  });
  const size_t switched = static_cast<size_t>(switchedEnd - shaders.begin());
  // A surface laid over the frame (a room's picture, a fade) is drawn by the textured program
  // from a texture made without room for mips, which the rasteriser samples with code of its
  // own; and a continued game's first frame fades with subtractive blending. Both after the
  // switched shaders' sets from pictures, which a game's first room draws with, into targets with
  // and without depth alike (which of the two a room draws into depends on the game's surfaces),
  // and before the other shaders'.
  const auto surfaces = [&](bool depth) {
    for (const int32_t blend : {0, kOpaque})
      for (int32_t size = 0; size < 4; ++size) {
        Set set{-1, true, blend, depth, false, size, size};
        set.surface = true;
        add(set);
      }
  };
  const auto shaderSets = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k)
      for (const bool depth : {true, false})
        for (int32_t size = 0; size < 4; ++size)
          for (int32_t other = 0; other < 4; ++other) add(Set{shaders[k], true, 0, depth, false, size, other});
  };
  shaderSets(0, switched);
  builtIns(3, false, false, false), surfaces(true), surfaces(false);
  shaderSets(switched, shaders.size());
  // Then each shader drawing a surface (a room's picture, a light's) as the game does.
  for (const bool depth : {true, false})
    for (const int32_t index : shaders)
      for (int32_t size = 0; size < 4; ++size)
        for (int32_t other = 0; other < 4; ++other) {
          Set set{index, true, 0, depth, false, size, other};
          set.surface = true;
          add(set);
        }
  for (const int32_t blend : {kOpaque, 0}) builtIns(blend, true, true, false);
  builtIns(kOpaque, false, true, true);
  for (const int32_t blend : {1, 3}) {
    for (const bool depth : {false, true})
      if (blend != 3 || depth) builtIns(blend, depth, false, false);
    builtIns(blend, false, false, true);
  }
}

// Whether the shader samples a stage other than its base one.
bool SamplesOtherStages(const ShaderAsset* shader) {
  const CompiledShader* compiled = Graphics_ShaderCompiled(shader->compiledIndex);
  if (compiled == nullptr) return false;
  for (const ShaderSampler& sampler : compiled->samplers)
    if (sampler.slot > 0 && sampler.slot < kTextureStageCount) return true;
  return false;
}

GPUTexture* DrawAheadTexture(DrawAheadState& s, int32_t size, bool surface = false) {
  if (size == kDefaultTexture) return Graphics_DefaultTexture();
  if (surface) {
    if (s.surfaceTextures[size] == nullptr)
      s.surfaceTextures[size] = Graphics::CreateTexture(kSizes[size][0], kSizes[size][1], 0, 0x2, kSurfaceFormat);
    return s.surfaceTextures[size];
  }
  if (s.textures[size] == nullptr) {
    const int32_t w = kSizes[size][0], h = kSizes[size][1];
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFFFFFFFFu);
    TextureInfo info;
    s.textures[size] = Graphics::CreateTextureFromPixels(pixels.data(), w * h * 4, w, h, &info, kSurfaceFormat);
  }
  return s.textures[size];
}

// A bit for a kind of texture: its size kind (into kSizes) and whether it holds room for mips.
uint32_t KindBit(int32_t size, bool mipRoom) { return 1u << (size * 2 + (mipRoom ? 1 : 0)); }

// The kind bit of a texture (none for one of no size): a picture's holds room for mips once made
// (or will, from its pixels), a surface's does not.
uint32_t KindOf(const GPUTexture& t) {
  if (t.width <= 0 || t.height <= 0) return 0;
  const auto pot = [](int32_t n) { return (n & (n - 1)) == 0; };
  const int32_t size = (pot(t.width) ? 0 : 2) + (pot(t.height) ? 0 : 1);
  const bool mipRoom = t.resources != nullptr ? (t.resources->flags & 0x4u) != 0
                                              : t.sourceData != nullptr || t.pixelBlock != nullptr;
  return KindBit(size, mipRoom);
}

// The kinds the game's textures come in now (the draw-ahead's own and depth buffers left out): a
// picture's holds room for mips once made, a surface's does not. `madeOnly`: only those made on
// the device already.
uint32_t GameTextureKinds(const DrawAheadState& s, bool madeOnly = false) {
  struct Visit {
    const DrawAheadState* s;
    bool madeOnly;
    uint32_t kinds = 0;
  } visit{&s, madeOnly};
  Graphics_ForEachTexture(
      [](const GPUTexture& t, void* context) {
        auto& v = *static_cast<Visit*>(context);
        const DrawAheadState& s = *v.s;
        if (&t == s.target || &t == s.depth || &t == Graphics_DefaultTexture() || (t.flags & 0x200u) != 0) return;
        for (int32_t k = 0; k < 4; ++k)
          if (&t == s.textures[k] || &t == s.surfaceTextures[k]) return;
        if (v.madeOnly && t.resources == nullptr) return;
        v.kinds |= KindOf(t);
      },
      &visit);
  return visit.kinds;
}

// The shader of a set ready to draw, or null when it has none or it did not compile (its first
// use reports that).
ShaderAsset* Ready(int32_t index) {
  ShaderAsset* shader = Shader_Get(index);
  if (shader == nullptr || !shader->errorText.empty() || shader->compiledIndex < 0) return nullptr;
  return shader;
}

// The blending named is the one the device drew with: source-over from an opaque source is drawn
// with blending off (device_state.h), a set of its own.
std::string Name(const Set& set, const ShaderAsset* shader) {
  auto size = [](int32_t k) {
    return k == kDefaultTexture ? std::string("default") : std::to_string(kSizes[k][0]) + "x" + std::to_string(kSizes[k][1]);
  };
  const char* blends[] = {" normal", " add", "", " subtract"};
  if (set.partialClear != 0)
    return std::string("partial clear colour") + ((set.partialClear & 2) ? "+depth" : "") +
           ((set.partialClear & 4) ? "+stencil" : "") + " depth";
  std::string name = shader != nullptr ? shader->name : set.textured ? "textured" : "untextured";
  const bool opaque = set.blend == kOpaque || (set.blend == 0 && !set.ordered && bw::Graphics_OpaqueSource());
  name += opaque ? std::string(" opaque") : blends[set.blend];
  name += set.window ? (set.ordered ? " ordered window" : " window") : set.ordered ? " ordered" : set.depth ? " depth" : " plain";
  if (set.textured) name += (set.surface ? " surface " : " ") + size(set.size);
  if (shader != nullptr && SamplesOtherStages(shader)) name += "+" + size(set.otherSize);
  return name;
}

// One quad over any view: the states, not the pixels, are what is drawn ahead. A blended set's
// vertices are translucent, as a sprite's edge is: under opaque ones the device would leave
// blending off (device_state.h) and make the opaque set's code instead. A quad of no area (its
// corners on one point) makes the device's code for the states and touches no pixel: the one
// drawn on the frame itself.
void DrawAheadQuad(GPUTexture* texture, bool blended, bool noArea = false) {
  const float s = noArea ? 0.0f : 1e5f;
  const float corners[6][2] = {{-s, -s}, {s, -s}, {-s, s}, {s, -s}, {s, s}, {-s, s}};
  const uint32_t colour = blended ? 0x80FFFFFFu : 0xFFFFFFFFu;
  if (texture == nullptr) {
    // As shapes are drawn: the default texture bound beside vertices that carry none.
    auto* v = static_cast<Graphics::ColourVertex*>(
        Graphics::AllocVerts(4, Graphics_DefaultTexture(), Graphics::kFormatColour, 6));
    for (int32_t i = 0; i < 6; ++i) v[i] = {corners[i][0], corners[i][1], 0, colour};
    return;
  }
  auto* v = static_cast<Graphics::TexturedVertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
  for (int32_t i = 0; i < 6; ++i) {
    v[i].x = corners[i][0];
    v[i].y = corners[i][1];
    v[i].z = 0;
    v[i].colour = colour;
    v[i].u = corners[i][0] > 0 ? 1.0f : 0.0f;
    v[i].v = corners[i][1] > 0 ? 1.0f : 0.0f;
  }
}

// A draw into the draw-ahead's own target: the target (and depth buffer) made on first need, the
// frame's batch flushed, and on leaving the frame's target, states, base stage, viewport and
// scissor as they were. `open` is false when no target could be pushed (nothing is drawn then).
class AheadTarget {
 public:
  AheadTarget(DrawAheadState& s, bool depth) : states_(Graphics_RenderStates()) {
    if (s.target == nullptr) s.target = Graphics::CreateTexture(kTargetSize, kTargetSize, 0, 0x2, kSurfaceFormat);
    if (depth && s.depth == nullptr) s.depth = Graphics::CreateTexture(kTargetSize, kTargetSize, 0, 0x4, kDepthFormat);
    Graphics::FlushBatch();
    viewport_ = Graphics_DeviceViewport(), scissor_ = Graphics_DeviceScissor();
    baseStage_ = bw::Graphics_BaseTextureStage();
    states_.PushStates();
    if (!Graphics::PushRenderTarget()) {
      states_.PopStates(true);
      return;
    }
    open_ = true;
    Graphics::SetRenderTarget(0, s.target, depth ? s.depth : nullptr);
    Graphics_SetViewport(0, 0, kTargetSize, kTargetSize);
  }
  ~AheadTarget() {
    if (!open_) return;
    Graphics::PopRenderTarget();
    states_.PopStates(true);
    bw::Graphics_BaseTextureStage() = baseStage_;
    Graphics_SetViewport(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
    Graphics_SetScissor(scissor_.x, scissor_.y, scissor_.w, scissor_.h);
  }
  AheadTarget(const AheadTarget&) = delete;
  AheadTarget& operator=(const AheadTarget&) = delete;
  bool open() const { return open_; }
  RenderStateManager& states() { return states_; }

 private:
  RenderStateManager& states_;
  DeviceViewportRecord viewport_{}, scissor_{};
  int32_t baseStage_ = 0;
  bool open_ = false;
};

// Makes `shader` the one drawn with, `other` bound to each stage past the base one it samples.
void UseShader(ShaderAsset* shader, GPUTexture* other) {
  Shader_SetPending(shader);
  Shader_Commit();
  if (const CompiledShader* compiled = Graphics_ShaderCompiled(shader->compiledIndex))
    for (const ShaderSampler& sampler : compiled->samplers)
      if (sampler.slot > 0 && sampler.slot < kTextureStageCount) Graphics::SetTexture(sampler.slot, other);
}

void Draw(DrawAheadState& s, const Set& set) {
  ShaderAsset* shader = set.shader >= 0 ? Ready(set.shader) : nullptr;
  if (set.shader >= 0 && shader == nullptr) return;
  // A shader that samples only its base stage needs one set per size.
  if (shader != nullptr && set.otherSize != 0 && !SamplesOtherStages(shader)) return;
  // A shader with switches is drawn with all its code here, for play to draw with while a
  // program for new values waits; once play draws with it (a game continued before the list is
  // through), play makes those programs as it needs them, and the rest of its sets (the longest
  // the rasteriser makes, near 50 ms each) would only land on frames of play.
  if (shader != nullptr) {
    const CompiledShader* compiled = Graphics_ShaderCompiled(shader->compiledIndex);
    if (compiled != nullptr && !compiled->switches.empty()) {
      if (compiled->drawnInPlay) return;
      // From a surface's texture only with sides powers of two: the surfaces there are while the
      // first screens show (the frame, the views) are drawn by the built-in programs, and those
      // such a shader draws from are made later by play, inside the frame that first draws them
      // (a sprite made from a surface, 16x16 or 16x32): where the own program
      // was not drawn in their kind, that frame made the values' program twice (into the frame
      // and into a room's picture, some 20 ms each). The other kinds of sides were long frames of
      // the title that no frame of play drew with.
      if (set.surface && set.size != 0) return;
      // Nor is it drawn from a picture in a kind of sides no picture of the game's comes in:
      // those sets are most of its list, each a long frame of the title's, and play would never
      // draw in their kinds.
      const uint32_t kinds = GameTextureKinds(s);
      if (!set.surface && (kinds & KindBit(set.size, true)) == 0) return;
      // Another stage samples a texture the game sets up for it (a palette, a map), drawn from
      // by the time the shader is: only the kinds of textures already made on the device count
      // there, each of which multiplies the base stage's sets. And the default texture's, which
      // that stage samples in every draw the game sets none up for it (a room with its palette
      // off): it is no texture of the game's, but that kind is the one such draws come in.
      if (SamplesOtherStages(shader)) {
        const GPUTexture* fallback = Graphics_DefaultTexture();
        const uint32_t otherKinds = GameTextureKinds(s, true) | (fallback != nullptr ? KindOf(*fallback) : 0u);
        if ((otherKinds & KindBit(set.otherSize, true)) == 0) return;
      }
    }
  }
  GPUTexture* texture = set.textured ? DrawAheadTexture(s, set.size, set.surface) : nullptr;
  GPUTexture* other = shader != nullptr ? DrawAheadTexture(s, set.otherSize) : nullptr;
  if (set.textured && texture == nullptr) return;
  std::string name;
  {
    AheadTarget target(s, set.depth);
    if (!target.open()) return;
    if (set.ordered) Graphics::Clear(0, 1.0f, 0, 7);
    else if (set.depth) bw::Graphics_MakeBoundDepth();
    target.states().SetRenderState(kRsBlendEnable, set.blend == kOpaque ? 0 : 1);
    GR_SetBlendMode(set.blend == kOpaque ? 0 : set.blend);
    if (shader != nullptr) UseShader(shader, other);
    if (set.partialClear != 0) {
      Graphics_SetViewport(0, 0, kTargetSize / 2, kTargetSize / 2);
      Graphics::Clear(0xff000000u, 1.0f, 0, set.partialClear);
    } else {
      // A shader's own program, not one made for its switches' values: play draws with it while
      // the program for new values waits for its turn here (shader_draw_program.h).
      if (shader != nullptr) Graphics_ShaderDrawAheadBegin(true, nullptr);
      DrawAheadQuad(texture, set.blend != kOpaque && !set.ordered);
      Graphics::FlushBatch();
      if (shader != nullptr) Graphics_ShaderDrawAheadEnd();
    }
    Graphics::FlushBatch();
    name = Name(set, shader);
    if (shader != nullptr) {
      Shader_SetPending(nullptr);
      Shader_Commit();
    }
  }
  s.drawn.push_back(name);
}

// The size kind (into kSizes) of a stage's texture in a kind of draw.
int32_t SizeOf(const ShaderDrawKind& kind, int32_t stage) {
  return (kind.powerOfTwo[stage][0] ? 0 : 2) + (kind.powerOfTwo[stage][1] ? 0 : 1);
}

// The shader of the game's table whose program `compiled` is, or null.
ShaderAsset* AssetOf(const CompiledShader* compiled) {
  std::vector<int32_t> shaders;
  Shader_ListIndices(shaders);
  for (const int32_t index : shaders)
    if (ShaderAsset* shader = Ready(index); shader != nullptr && Graphics_ShaderCompiled(shader->compiledIndex) == compiled)
      return shader;
  return nullptr;
}

// A program for a shader's switch values that play needed in a kind it had not been drawn in
// (or a guess at one it will need): made, and drawn once in that kind, as the sets are.
bool DrawWait(DrawAheadState& s, const ShaderDrawAheadWait& wait, bool guess = false) {
  ShaderAsset* shader = wait.shader != nullptr ? AssetOf(wait.shader) : nullptr;
  if (shader == nullptr) return false;
  Set set{shader->index, true, wait.kind.blended ? 0 : kOpaque, wait.kind.depth, false, SizeOf(wait.kind, 0),
          SizeOf(wait.kind, 1)};
  set.surface = !wait.kind.mipStorage[0];
  GPUTexture* texture = DrawAheadTexture(s, set.size, set.surface);
  GPUTexture* other = DrawAheadTexture(s, set.otherSize, !wait.kind.mipStorage[1]);
  if (texture == nullptr || other == nullptr) return false;
  std::string name;
  {
    AheadTarget target(s, set.depth);
    if (!target.open()) return false;
    if (set.depth) bw::Graphics_MakeBoundDepth();
    target.states().SetRenderState(kRsBlendEnable, set.blend == kOpaque ? 0 : 1);
    GR_SetBlendMode(0);
    UseShader(shader, other);
    Graphics_ShaderDrawAheadBegin(false, &wait.values, guess);
    DrawAheadQuad(texture, set.blend != kOpaque);
    Graphics::FlushBatch();
    // Inside the draw-ahead's draw still: a guess drawn guesses nothing more.
    Graphics_ShaderDrawAheadDrawn(wait);
    Graphics_ShaderDrawAheadEnd();
    name = Name(set, shader) + (guess ? " guessed switches" : " switches");
    for (size_t k = 0; k < wait.values.size(); k += 4) {
      name += k == 0 ? " " : ";";
      for (size_t c = 0; c < 4; ++c) name += (c == 0 ? "" : ",") + std::to_string(wait.values[k + c]);
    }
    Shader_SetPending(nullptr);
    Shader_Commit();
  }
  s.drawn.push_back(name);
  return true;
}

// The frame is drawn on the window's back buffer now: moved there by a cover (frame_on_window.h)
// or drawn there from the start, with nothing else bound.
bool FrameOnWindow() {
  return Graphics_DeviceFrameOpen() && Graphics_RenderTargetLevel() == 0 && Graphics_RenderTargetFrameAlone() &&
         (Graphics_FrameMoveActive() || Graphics_FrameOnWindow());
}

// A window set, drawn where the frame is with a quad of no area: the frame's target, viewport and
// pixels stay as they are; its states are put back.
void DrawOnWindow(DrawAheadState& s, const Set& set) {
  GPUTexture* texture = set.textured ? DrawAheadTexture(s, set.size) : nullptr;
  if (set.textured && texture == nullptr) return;
  Graphics::FlushBatch();
  const int32_t baseStage = bw::Graphics_BaseTextureStage();
  RenderStateManager& states = Graphics_RenderStates();
  states.PushStates();
  states.SetRenderState(kRsBlendEnable, set.blend == kOpaque ? 0 : 1);
  GR_SetBlendMode(set.blend == kOpaque ? 0 : set.blend);
  // Only the blending is the set's: the frame's depth test and the like would make other code.
  for (const int32_t state : {kRsZTestEnable, kRsAlphaTestEnable, kRsStencilEnable, kRsCullMode})
    states.SetRenderState(state, 0);
  // An unordered opaque set is drawn with depth order held off; an ordered one as it stands.
  bool& ordering = Graphics_DepthOrderEnabled();
  const bool wasOrdering = ordering;
  if (!set.ordered) ordering = false;
  DrawAheadQuad(texture, set.blend != kOpaque, true);
  Graphics::FlushBatch();
  ordering = wasOrdering;
  const std::string name = Name(set, nullptr);
  states.PopStates(true);
  bw::Graphics_BaseTextureStage() = baseStage;
  s.drawn.push_back(name);
}

// The kind of sides (into kSizes) of the target a whole-target filter draws over now: the
// application surface, or the window's back buffer where there is none.
int32_t PassTargetSize() {
  int32_t width = 0, height = 0;
  if (const int32_t surface = Graphics_SurfaceApplication().id; Surface_Exists(surface)) {
    width = Surface_GetWidth(surface), height = Surface_GetHeight(surface);
  } else {
    GR_GetBackbufferSize(&width, &height);
  }
  const auto pot = [](int32_t n) { return n > 0 && (n & (n - 1)) == 0; };
  return (pot(width) ? 0 : 2) + (pot(height) ? 0 : 1);
}

// A filter's pass over a whole target as the filter draws it (filter_host_draw.cpp): its shader
// from a surface's texture of the target's kind of sides, with the pass's states, into a plain
// target (the pass tests no depth, so the depth buffer of the surface it draws into is never
// made); the frame's matrices are put back after.
void DrawPass(DrawAheadState& s, ShaderAsset* shader, int32_t size) {
  GPUTexture* texture = DrawAheadTexture(s, size, true);
  if (texture == nullptr) return;
  Matrix4 world, view, projection;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics::GetMatrix(kMatrixView, &view);
  Graphics::GetMatrix(kMatrixProjection, &projection);
  std::string name;
  {
    // The filter's other stages keep what is bound there, as its own pass does.
    AheadTarget target(s, false);
    if (!target.open()) return;
    Shader_SetPending(shader);
    Shader_Commit();
    Draw_SetFilterPassStates(target.states());
    Graphics_ShaderDrawAheadBegin(true, nullptr);
    DrawAheadQuad(texture, false);
    Graphics::FlushBatch();
    Graphics_ShaderDrawAheadEnd();
    name = shader->name + " pass surface " + std::to_string(kSizes[size][0]) + "x" + std::to_string(kSizes[size][1]);
    Shader_SetPending(nullptr);
    Shader_Commit();
  }
  Graphics::SetMatrix(kMatrixWorld, &world);
  Graphics::SetMatrix(kMatrixView, &view);
  Graphics::SetMatrix(kMatrixProjection, &projection);
  s.drawn.push_back(name);
}

// Whether the steps may draw a set now: a device that draws, no shader of the game's selected
// (a draw of the game's own waits for it), start-up's first screens over, no set drawn this frame,
// not a room's first frame and not a frame that ends in a room change (its drawing asked for one:
// the change builds the room inside the same frame).
bool MayDraw(DrawAheadState& s) {
  if (s.roomSeen && s.room != g_currentRoomIndex) s.roomFirstFrame = Base_DrawFrameCounter();
  s.room = g_currentRoomIndex, s.roomSeen = true;
  if (s.roomFirstFrame == Base_DrawFrameCounter()) return false;
  if (g_pendingRoomChange != kRoomChangeNone) return false;
  if (!Graphics_DeviceReady() || GlNoRaster_Enabled()) return false;
  if (Graphics_ShaderCurrent() != nullptr || Draw_ShaderPending() != nullptr) return false;
  // The first screens come up first: nothing is drawn ahead of what they show.
  if (Base_DrawFrameCounter() < kFirstFrames) return false;
  return s.drawnFrame != Base_DrawFrameCounter();
}

// Draws sets by `drawOne` (false when it drew none) while each made no code of the device's: the
// first one always, the next while the last took under Draw_AheadCheapSetMicros and all under
// kCheapFrameMicros. Whether any was drawn.
template <typename DrawOne>
bool DrawWhileCheap(DrawOne drawOne) {
  const int64_t from = Platform_TimeMicroseconds();
  bool any = false;
  for (int64_t setFrom = from; drawOne(); any = true) {
    const int64_t now = Platform_TimeMicroseconds();
    if (now - setFrom >= Draw_AheadCheapSetMicros() || now - from >= kCheapFrameMicros) return true;
    setFrom = now;
  }
  return any;
}

// MayDraw, and not in a frame whose update ran long already (a level built, a game loaded): a set
// there lands on a frame of play that is over its time. The views' own time (to `viewsFrom`) is
// not counted: a room whose views wait for the rasteriser (a lit room drawn with a shader's own
// program) waits for the programs its values need, which only the sets make. The list is made
// at the first step that may draw.
bool MayStep(DrawAheadState& s, int64_t viewsFrom) {
  if (!MayDraw(s)) return false;
  if (const int64_t start = Base_FrameTiming().waitFrom; start > 0 && viewsFrom - start > kBusyFrameMicros) return false;
  if (!s.listed) List(s);
  return true;
}

// What play is waiting for comes first, one program for switch values a step; once the list is
// through, the programs play is likely to need next.
bool StepWaiting(DrawAheadState& s) {
  while (!Graphics_ShaderDrawAheadWaiting().empty()) {
    if (DrawWait(s, Graphics_ShaderDrawAheadTake())) {
      s.drawnFrame = Base_DrawFrameCounter();
      return true;
    }
  }
  if (s.next < s.sets.size()) return false;
  while (!Graphics_ShaderDrawAheadGuesses().empty()) {
    if (DrawWait(s, Graphics_ShaderDrawAheadTakeGuess(), true)) {
      s.drawnFrame = Base_DrawFrameCounter();
      return true;
    }
  }
  return false;
}

}  // namespace

bool Draw_AheadStepWaiting() {
  DrawAheadState& s = S();
  if (Graphics_ShaderDrawAheadWaiting().empty() && Graphics_ShaderDrawAheadGuesses().empty()) return false;
  return MayStep(s, Platform_TimeMicroseconds()) && StepWaiting(s);
}

bool Draw_AheadStep(int64_t viewsFrom) {
  DrawAheadState& s = S();
  // The programs play met in this frame's views (and the guesses after them) are the next
  // frame's, before its views: those views made their first draws, the longest work of play.
  if (!MayStep(s, viewsFrom < 0 ? Platform_TimeMicroseconds() : viewsFrom)) return false;
  // While frames go on on the window, a set of its needed sooner takes the frame
  // (Draw_AheadStepOnWindow).
  const bool drawn = DrawWhileCheap([&s] {
    if (s.next >= s.sets.size() ||
        (s.windowSeen && s.windowNext < s.windowSets.size() && s.windowSets[s.windowNext].rank < s.sets[s.next].rank))
      return false;
    // A set whose shader cannot draw is passed over in the same step.
    const size_t before = s.drawn.size();
    while (s.next < s.sets.size() && s.drawn.size() == before) Draw(s, s.sets[s.next++]);
    return s.drawn.size() != before;
  });
  if (drawn) s.drawnFrame = Base_DrawFrameCounter();
  return drawn;
}

bool Draw_AheadStepOnWindow() {
  DrawAheadState& s = S();
  s.windowSeen = FrameOnWindow();
  if (!s.windowSeen || !MayDraw(s)) return false;
  if (!s.listed) List(s);
  const bool drawn = DrawWhileCheap([&s] {
    const size_t before = s.drawn.size();
    while (s.windowNext < s.windowSets.size() && s.drawn.size() == before)
      DrawOnWindow(s, s.windowSets[s.windowNext++]);
    return s.drawn.size() != before;
  });
  if (drawn) s.drawnFrame = Base_DrawFrameCounter();
  return drawn;
}

int64_t Draw_AheadInWait(int64_t budgetMicros) {
  DrawAheadState& s = S();
  if (budgetMicros < kPassWaitMicros || !Graphics_DeviceReady() || GlNoRaster_Enabled() || Graphics_ShaderCurrent() != nullptr ||
      Draw_ShaderPending() != nullptr)
    return budgetMicros;
  const int32_t size = PassTargetSize();
  for (ShaderAsset* shader : EffectsManager::FilterShaders()) {
    const auto drawn = [&](const std::pair<std::string, int32_t>& p) { return p.second == size && p.first == shader->name; };
    // A shader that did not compile is left for its first use to report.
    if (!shader->errorText.empty() || shader->compiledIndex < 0 || std::any_of(s.passes.begin(), s.passes.end(), drawn))
      continue;
    const int64_t from = Platform_TimeMicroseconds();
    s.passes.emplace_back(shader->name, size);
    DrawPass(s, shader, size);
    return std::max<int64_t>(0, budgetMicros - (Platform_TimeMicroseconds() - from));
  }
  return budgetMicros;
}

int32_t Draw_AheadLeft() {
  const DrawAheadState& s = S();
  return s.listed ? static_cast<int32_t>(s.sets.size() - s.next + s.windowSets.size() - s.windowNext) : -1;
}

const std::vector<std::string>& Draw_AheadDrawn() { return S().drawn; }

int64_t& Draw_AheadCheapSetMicros() {
  static int64_t micros = 1000;
  return micros;
}

void Draw_AheadReset() {
  DrawAheadState& s = S();
  for (GPUTexture*& t : s.textures) {
    if (t != nullptr) Graphics::FreeTexture(t);
    t = nullptr;
  }
  for (GPUTexture*& t : s.surfaceTextures) {
    if (t != nullptr) Graphics::FreeTexture(t);
    t = nullptr;
  }
  if (s.target != nullptr) Graphics::FreeTexture(s.target);
  if (s.depth != nullptr) Graphics::FreeTexture(s.depth);
  s = DrawAheadState{};
  Graphics_ShaderDrawAheadReset();
}

}  // namespace bw
