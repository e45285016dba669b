#include "platform/gl_texture.h"
#include "platform/gl_device.h"
#include "platform/gl_no_raster.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <unordered_map>
#include <utility>
#include <vector>

namespace bw {
namespace {

struct GlFormat {
  GLenum internal, format, type;
  bool compressed;
};

GlFormat Format(int32_t code) {
  switch (code) {
    case 1: case 2: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
    case 3: case 4: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
    case 5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
    case 16: return {GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0, true};
    case 7: case 8: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, false};
    case 9: return {GL_R16F, GL_RED, GL_HALF_FLOAT, false};
    case 10: return {GL_R32F, GL_RED, GL_FLOAT, false};
    case 11: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case 12: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false};
    case 13: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false};
    case 14: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, false};
    case 15: return {GL_RGBA32F, GL_RGBA, GL_FLOAT, false};
    case 6: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    default: return {0, 0, 0, false};  // no device format
  }
}

// Textures are made and filled on a unit no stage samples from, so the stages keep their bindings.
constexpr GLenum kWorkUnit = 15;

bool IsDepth(int32_t code) { return code == 7 || code == 8; }

// Framebuffer objects of our own, made in the context current when they were made; a new
// context (the window remade) gets new ones.
GLuint g_readFramebuffer = 0;
GLuint g_resolveFramebuffer = 0;
SDL_GLContext g_glTextureContext = nullptr;

// One framebuffer per set of targets (colour 0-3, then depth), each keeping its attachments and
// draw buffers, so that targets drawn in turn (a surface, another, the frame) are each only bound:
// attaching anew makes the driver check and take the target as a new one every time. The least
// recently bound one gives way to a new set. One holding a texture or renderbuffer that is
// deleted goes with it, since a framebuffer that is not bound keeps a deleted one attached and a
// new one may take its name.
struct TargetFramebuffer {
  GLuint name = 0;
  GlAttachment attached[5];
  uint64_t lastBound = 0;
};
constexpr int kTargetFramebuffers = 8;
TargetFramebuffer g_targets[kTargetFramebuffers];
uint64_t g_bindCount = 0;

bool SameAttachment(const GlAttachment& a, const GlAttachment& b) {
  return a.name == b.name && a.renderbuffer == b.renderbuffer;
}

void DeleteTargetFramebuffer(TargetFramebuffer& f) {
  if (f.name != 0) glDeleteFramebuffers(1, &f.name);
  f = TargetFramebuffer{};
}

// The framebuffers holding `name` (a renderbuffer or a texture) are deleted.
void ForgetAttachment(uint32_t name, bool renderbuffer) {
  for (TargetFramebuffer& f : g_targets) {
    if (f.name == 0) continue;
    for (const GlAttachment& a : f.attached)
      if (a.name == name && a.renderbuffer == renderbuffer) {
        DeleteTargetFramebuffer(f);
        break;
      }
  }
}

// Window-ordered textures given up lately, kept for one of the same size made soon after. A
// display reset frees every surface and the next frame makes the application surface and the
// effects' window-sized surfaces again at the same size: on a software device each new one is
// megabytes of fresh memory the driver zeroes, which a system that backs pages only when first
// touched makes the slowest part of such a frame. One given up stays through the frame it was
// given up in and the next (GlTexture_FrameShown), then goes.
struct SpareTexture {
  GLuint name = 0;
  int32_t width = 0, height = 0;
  uint64_t givenUpAt = 0;  // g_framesShown then
};
constexpr int kSpareTextures = 4;
SpareTexture g_spares[kSpareTextures];
uint64_t g_framesShown = 0;
// The window-ordered textures live now, with their sizes (the ones a delete may keep).
std::unordered_map<GLuint, std::pair<int32_t, int32_t>> g_windowOrdered;

// Window-ordered textures named but given no storage yet (GlTexture_CreateWindowOrderedOnDemand):
// each is given it at its first use (GlTexture_MakeStorage), holding the colour of the last whole
// clear it was given meanwhile, else zero.
struct Unmade {
  int32_t width = 0, height = 0;
  bool filled = false;
  float fill[4] = {0, 0, 0, 0};
};
std::unordered_map<GLuint, Unmade> g_unmade;
// Textures without storage bound to be sampled by dropped draws: given storage ahead of the next
// draw or read that is not dropped, which may sample them through the binding kept.
std::vector<GLuint> g_sampledUnmade;
// Whether the framebuffer bound last through us (GlRenderTargets_Apply, GlTexture_FramebufferBound)
// may hold one of them: while it does not, no draw or clear asks which is bound.
bool g_boundMayHoldUnmade = false;

// Whether a framebuffer of ours with these attachments holds a texture without storage.
bool HoldsUnmade(const GlAttachment (&attached)[5]) {
  if (g_unmade.empty()) return false;
  for (const GlAttachment& a : attached)
    if (a.name != 0 && !a.renderbuffer && g_unmade.find(a.name) != g_unmade.end()) return true;
  return false;
}

void DeleteSpare(SpareTexture& spare) {
  if (spare.name != 0) glDeleteTextures(1, &spare.name);
  spare = SpareTexture{};
}

// The names kept belong to a context that is gone (its objects went with it).
void ForgetNames() {
  g_readFramebuffer = 0;
  g_resolveFramebuffer = 0;
  for (TargetFramebuffer& f : g_targets) f = TargetFramebuffer{};
  for (SpareTexture& spare : g_spares) spare = SpareTexture{};
  g_windowOrdered.clear();
  g_unmade.clear();
  g_boundMayHoldUnmade = false;
}

// A context made current by another library is told apart by its address; the window's own
// contexts also tell the adapter when they end (GlRenderTargets_ForgetContext), since a new one
// may be given the address of the one just deleted.
void FollowContext() {
  SDL_GLContext now = SDL_GL_GetCurrentContext();
  if (now == g_glTextureContext) return;
  g_glTextureContext = now;
  ForgetNames();
}

void Attach(GLenum point, const GlAttachment& a) {
  if (a.renderbuffer) glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, a.name);
  else glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, a.name, 0);
}

// Depth words on the device keep depth in the low 24 bits and stencil on top; OpenGL packs
// depth high and stencil low.
uint32_t ToDeviceDepth(uint32_t gl) { return gl >> 8 | gl << 24; }
uint32_t FromDeviceDepth(uint32_t d) { return d << 8 | d >> 24; }

// Binds our framebuffer `*name` (made on first use) at `point` with `texture` at `attachment`;
// gives the framebuffer binding it replaced, to put back when done.
GLint BindOwnFramebuffer(GLuint* name, GLenum point, GLenum attachment, uint32_t texture) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (*name == 0) glGenFramebuffers(1, name);
  glBindFramebuffer(point, *name);
  glFramebufferTexture2D(point, attachment, GL_TEXTURE_2D, texture, 0);
  return previous;
}

// Clears the whole of a colour texture to `rgba` through a framebuffer of our own, leaving the
// bindings, the write mask, the clear colour and the scissor test as they were.
void ClearWhole(GLuint t, const float rgba[4]) {
  const GLint previous = BindOwnFramebuffer(&g_resolveFramebuffer, GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, t);
  GlDevice_ClearBoundColourKeepingState(rgba);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Gives a texture named without storage its storage, holding what a fresh window-ordered texture
// holds (all zero) or the whole clear it was given meanwhile, and makes every framebuffer of ours
// it is attached to see it: the one bound for drawing has it attached again in place, the others
// are made afresh at their next bind.
void MakeStorage(GLuint t) {
  const auto it = g_unmade.find(t);
  if (it == g_unmade.end()) return;
  const Unmade unmade = it->second;
  g_unmade.erase(it);
  glActiveTexture(GL_TEXTURE0 + kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, unmade.width, unmade.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  if (unmade.filled) ClearWhole(t, unmade.fill);
  GLint drawing = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
  for (TargetFramebuffer& f : g_targets) {
    if (f.name == 0) continue;
    for (int i = 0; i < 4; ++i) {
      if (f.attached[i].renderbuffer || f.attached[i].name != t) continue;
      if (static_cast<GLint>(f.name) != drawing) {
        DeleteTargetFramebuffer(f);
        break;
      }
      glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_TEXTURE_2D, t, 0);
    }
  }
}

// A new window-ordered texture of the size, given its storage now or (on demand) named only:
// the layout the driver takes for the format is asked of the storage, or of one texel that then
// goes again. A device that would keep it at another depth gets an ordinary format-6 texture.
uint32_t MakeWindowOrdered(int32_t width, int32_t height, bool onDemand) {
  GLuint t = 0;
  glGenTextures(1, &t);
  if (t == 0) return 0;
  glActiveTexture(GL_TEXTURE0 + kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // A base internal format leaves the layout to the driver, which takes the one the data names
  // (blue first, as window buffers are kept); a sized RGBA8 would be stored red first.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, onDemand ? 1 : width, onDemand ? 1 : height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               nullptr);
  bool eightBits = true;
  for (GLenum size : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}) {
    GLint bits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, size, &bits);
    eightBits = eightBits && bits == 8;
  }
  if (onDemand) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  if (!eightBits) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &t);
    return GlTexture_Create(6, width, height, 1);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  g_windowOrdered[t] = {width, height};
  if (onDemand) g_unmade[t] = {width, height, false, {0, 0, 0, 0}};
  return t;
}

}  // namespace

bool GlContext_Current() { return SDL_GL_GetCurrentContext() != nullptr; }

int32_t GlTexture_MaxSize() {
  if (!GlContext_Current()) return 0;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

uint32_t GlTexture_Create(int32_t format, int32_t width, int32_t height, int32_t levels) {
  GlDevice_CountWriteElsewhere();
  if (!GlContext_Current() || width <= 0 || height <= 0) return 0;
  const GlFormat f = Format(format);
  if (f.internal == 0) return 0;
  GLuint t = 0;
  glGenTextures(1, &t);
  if (t == 0) return 0;
  glActiveTexture(GL_TEXTURE0 + kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, t);
  if (levels < 1) levels = 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  int32_t w = width, h = height;
  for (int32_t l = 0; l < levels; ++l) {
    if (f.compressed) {
      const GLsizei bytes = ((w + 3) / 4) * ((h + 3) / 4) * (f.internal == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ? 8 : 16);
      std::vector<uint8_t> zero(static_cast<size_t>(bytes), 0);
      glCompressedTexImage2D(GL_TEXTURE_2D, l, f.internal, w, h, 0, bytes, zero.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, l, static_cast<GLint>(f.internal), w, h, 0, f.format, f.type, nullptr);
    }
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  return t;
}

uint32_t GlTexture_CreateWindowOrdered(int32_t width, int32_t height) {
  GlDevice_CountWriteElsewhere();
  if (!GlContext_Current() || width <= 0 || height <= 0) return 0;
  FollowContext();
  for (SpareTexture& spare : g_spares) {
    if (spare.name == 0 || spare.width != width || spare.height != height) continue;
    const GLuint t = spare.name;
    spare = SpareTexture{};
    g_windowOrdered[t] = {width, height};
    // Cleared to what a texture made afresh holds, all zero.
    static const float kZero[4] = {0, 0, 0, 0};
    ClearWhole(t, kZero);
    return t;
  }
  return MakeWindowOrdered(width, height, false);
}

uint32_t GlTexture_CreateWindowOrderedOnDemand(int32_t width, int32_t height) {
  GlDevice_CountWriteElsewhere();
  if (!GlContext_Current() || width <= 0 || height <= 0) return 0;
  FollowContext();
  // One given up of this size has its storage already: it is taken as it is.
  for (const SpareTexture& spare : g_spares)
    if (spare.name != 0 && spare.width == width && spare.height == height) return GlTexture_CreateWindowOrdered(width, height);
  return MakeWindowOrdered(width, height, true);
}

bool GlTexture_HasStorage(uint32_t texture) {
  return texture != 0 && g_unmade.find(texture) == g_unmade.end();
}

void GlTexture_MakeStorage(uint32_t texture) {
  if (!g_unmade.empty() && GlContext_Current()) {
    FollowContext();
    MakeStorage(texture);
  }
}

void GlTexture_FramebufferBound(uint32_t framebuffer) {
  g_boundMayHoldUnmade = false;
  if (framebuffer == 0 || g_unmade.empty()) return;
  for (const TargetFramebuffer& f : g_targets)
    if (f.name == framebuffer) g_boundMayHoldUnmade = HoldsUnmade(f.attached);
}

void GlTexture_MakeBoundStorage() {
  if (!g_sampledUnmade.empty() && GlContext_Current()) {
    FollowContext();
    for (const GLuint name : g_sampledUnmade) MakeStorage(name);
    g_sampledUnmade.clear();
  }
  if (g_unmade.empty() || !g_boundMayHoldUnmade || !GlContext_Current()) return;
  FollowContext();
  GLint bound[2] = {0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound[0]);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound[1]);
  for (const GLint fb : bound) {
    if (fb == 0) continue;
    for (const TargetFramebuffer& f : g_targets) {
      if (f.name == 0 || static_cast<GLint>(f.name) != fb) continue;
      GLuint names[4] = {};
      for (int i = 0; i < 4; ++i) names[i] = f.attached[i].renderbuffer ? 0 : f.attached[i].name;
      // Made from copies: a framebuffer not bound for drawing is deleted as each is made.
      for (const GLuint name : names)
        if (name != 0) MakeStorage(name);
      break;
    }
  }
}

bool GlTexture_FillBoundUnmade(const float rgba[4]) {
  if (g_unmade.empty() || !g_boundMayHoldUnmade || !GlContext_Current()) return false;
  FollowContext();
  GLint drawing = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
  for (const TargetFramebuffer& f : g_targets) {
    if (f.name == 0 || static_cast<GLint>(f.name) != drawing) continue;
    bool any = false;
    for (const GlAttachment& a : f.attached) {
      if (a.name == 0) continue;
      if (a.renderbuffer || g_unmade.find(a.name) == g_unmade.end()) return false;
      any = true;
    }
    if (!any) return false;
    if (rgba == nullptr) return true;
    const bool zero = rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0 && rgba[3] == 0;
    for (const GlAttachment& a : f.attached) {
      if (a.name == 0) continue;
      Unmade& u = g_unmade[a.name];
      u.filled = !zero;
      for (int i = 0; i < 4; ++i) u.fill[i] = rgba[i];
    }
    return true;
  }
  return false;
}

void GlTexture_Delete(uint32_t texture) {
  GlDevice_CountWriteElsewhere();
  if (texture == 0 || !GlContext_Current()) return;
  GLuint t = texture;
  FollowContext();
  ForgetAttachment(texture, false);
  if (g_unmade.erase(t) != 0) {
    // Never given storage: nothing to keep for a texture of its size.
    g_windowOrdered.erase(t);
    glDeleteTextures(1, &t);
    return;
  }
  if (const auto it = g_windowOrdered.find(t); it != g_windowOrdered.end()) {
    const auto [width, height] = it->second;
    g_windowOrdered.erase(it);
    // A small picture made and freed while a level is built (a map room's) is made afresh.
    if (int64_t{width} * height < kGlTextureSpareLeastPixels) {
      glDeleteTextures(1, &t);
      return;
    }
    // Kept in a free place, or in the place of the one given up longest ago.
    SpareTexture* place = &g_spares[0];
    for (SpareTexture& spare : g_spares) {
      if (spare.name == 0 || spare.givenUpAt < place->givenUpAt) place = &spare;
      if (spare.name == 0) break;
    }
    DeleteSpare(*place);
    *place = {t, width, height, g_framesShown};
    return;
  }
  glDeleteTextures(1, &t);
}

void GlTexture_FrameShown() {
  ++g_framesShown;
  if (!GlContext_Current()) return;
  FollowContext();
  for (SpareTexture& spare : g_spares)
    if (spare.name != 0 && g_framesShown - spare.givenUpAt >= 2) DeleteSpare(spare);
}

int32_t GlTexture_SpareCount() {
  int32_t n = 0;
  for (const SpareTexture& spare : g_spares) n += spare.name != 0;
  return n;
}

void GlTexture_Upload(uint32_t texture, int32_t format, int32_t level, int32_t x, int32_t y,
                      int32_t width, int32_t height, const void* pixels, int32_t bytes) {
  GlDevice_CountWriteElsewhere();
  if (texture == 0 || pixels == nullptr) return;
  const GlFormat f = Format(format);
  if (f.internal == 0) return;
  GlTexture_MakeStorage(texture);
  glActiveTexture(GL_TEXTURE0 + kWorkUnit);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (f.compressed) {
    glCompressedTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, f.internal, bytes, pixels);
  } else if (IsDepth(format)) {
    std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* src = static_cast<const uint32_t*>(pixels);
    for (size_t i = 0; i < words.size(); ++i) words[i] = FromDeviceDepth(src[i]);
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, f.format, f.type, words.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, f.format, f.type, pixels);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlTexture_Bind(int32_t stage, uint32_t texture, int32_t levels) {
  if (!GlContext_Current()) return;
  // Sampled by a draw that a frame never shown drops, a texture without storage stays so until a
  // draw or read that is not dropped.
  if (GlNoRaster_FrameUnshown() && GlNoRaster_Dropping() && g_unmade.count(texture) != 0)
    g_sampledUnmade.push_back(texture);
  else
    GlTexture_MakeStorage(texture);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
  glBindTexture(GL_TEXTURE_2D, texture);
  if (texture != 0)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glActiveTexture(GL_TEXTURE0);
}

bool GlTexture_Read(uint32_t texture, int32_t format, int32_t x, int32_t y, int32_t width,
                    int32_t height, void* out) {
  if (texture == 0 || out == nullptr || !GlContext_Current()) return false;
  const GlFormat f = Format(format);
  if (f.compressed || f.internal == 0) return false;
  while (glGetError() != GL_NO_ERROR) {
  }  // only this read's own errors count
  FollowContext();
  MakeStorage(texture);
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  if (g_readFramebuffer == 0) glGenFramebuffers(1, &g_readFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g_readFramebuffer);
  const bool depth = IsDepth(format);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, depth ? 0 : texture, 0);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth ? texture : 0, 0);
  const bool ok = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    glReadPixels(x, y, width, height, f.format, f.type, out);
    if (depth) {
      auto* w = static_cast<uint32_t*>(out);
      for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i)
        w[i] = ToDeviceDepth(w[i]);
    }
  }
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return ok && glGetError() == GL_NO_ERROR;
}

void GlTexture_WriteDepth(uint32_t texture, int32_t width, int32_t height, const uint32_t* words) {
  GlDevice_CountWriteElsewhere();
  GlTexture_Upload(texture, 8, 0, 0, 0, width, height, words, width * height * 4);
}

void GlTexture_ClearDepth(uint32_t texture, uint32_t flags, float depth, int32_t stencil) {
  GlDevice_CountWriteElsewhere();
  if (texture == 0 || !GlContext_Current() || (flags & 6u) == 0) return;
  FollowContext();
  const GLint previous =
      BindOwnFramebuffer(&g_resolveFramebuffer, GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, texture);
  glDisable(GL_SCISSOR_TEST);
  GLbitfield bits = 0;
  if (flags & 2u) {
    glDepthMask(GL_TRUE);
    glClearDepth(depth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & 4u) {
    glStencilMask(0xff);
    glClearStencil(stencil & 0xff);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(bits);
  glEnable(GL_SCISSOR_TEST);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void GlRenderTargets_Apply(const GlAttachment colour[4], GlAttachment depth) {
  if (!GlContext_Current()) return;
  FollowContext();
  const GlAttachment wanted[5] = {colour[0], colour[1], colour[2], colour[3], depth};
  bool any = false;
  for (const GlAttachment& a : wanted) any = any || a.name != 0;
  // The back buffer is the frame; the device says which of its own targets are too.
  GlNoRaster_SetFrameBound(!any);
  g_boundMayHoldUnmade = HoldsUnmade(wanted);
  if (!any) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  TargetFramebuffer* slot = &g_targets[0];
  for (TargetFramebuffer& f : g_targets) {
    bool same = f.name != 0;
    for (int i = 0; same && i < 5; ++i) same = SameAttachment(f.attached[i], wanted[i]);
    if (same) {
      f.lastBound = ++g_bindCount;
      glBindFramebuffer(GL_FRAMEBUFFER, f.name);
      return;
    }
    if (slot->name != 0 && (f.name == 0 || f.lastBound < slot->lastBound)) slot = &f;
  }
  DeleteTargetFramebuffer(*slot);
  glGenFramebuffers(1, &slot->name);
  glBindFramebuffer(GL_FRAMEBUFFER, slot->name);
  GLenum buffers[4];
  for (int i = 0; i < 4; ++i) {
    const GLenum point = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    if (colour[i].name != 0) Attach(point, colour[i]);
    buffers[i] = colour[i].name != 0 ? point : GL_NONE;
  }
  if (depth.name != 0) Attach(GL_DEPTH_STENCIL_ATTACHMENT, depth);
  glDrawBuffers(4, buffers);
  for (int i = 0; i < 5; ++i) slot->attached[i] = wanted[i];
  slot->lastBound = ++g_bindCount;
}

uint32_t GlRenderbuffer_Create(int32_t format, int32_t width, int32_t height, int32_t samples) {
  if (!GlContext_Current() || width <= 0 || height <= 0) return 0;
  const GlFormat f = Format(format);
  if (f.internal == 0 || f.compressed) return 0;
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, f.internal, width, height);
  else glRenderbufferStorage(GL_RENDERBUFFER, f.internal, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return rb;
}

void GlRenderbuffer_Delete(uint32_t renderbuffer) {
  if (renderbuffer == 0 || !GlContext_Current()) return;
  const GLuint rb = renderbuffer;
  FollowContext();
  ForgetAttachment(renderbuffer, true);
  glDeleteRenderbuffers(1, &rb);
}

bool GlRenderbuffer_SupportsSamples(int32_t format, int32_t samples) {
  if (!GlContext_Current() || samples < 2) return false;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  if (samples > most) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  // Drivers may round a count up to one they have: only an exact count is support for it.
  const uint32_t rb = GlRenderbuffer_Create(format, 1, 1, samples);
  GLint got = 0;
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  GlRenderbuffer_Delete(rb);
  return glGetError() == GL_NO_ERROR && got == samples;
}

void GlRenderbuffer_Resolve(uint32_t renderbuffer, uint32_t texture, bool depth, int32_t width,
                            int32_t height) {
  GlDevice_CountWriteElsewhere();
  if (renderbuffer == 0 || texture == 0 || !GlContext_Current()) return;
  FollowContext();
  MakeStorage(texture);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  if (g_readFramebuffer == 0) glGenFramebuffers(1, &g_readFramebuffer);
  if (g_resolveFramebuffer == 0) glGenFramebuffers(1, &g_resolveFramebuffer);
  const GLenum point = depth ? GL_DEPTH_STENCIL_ATTACHMENT : GL_COLOR_ATTACHMENT0;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g_readFramebuffer);
  glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, point, GL_RENDERBUFFER, renderbuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g_resolveFramebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, point, GL_TEXTURE_2D, texture, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height,
                    depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glEnable(GL_SCISSOR_TEST);
  glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, point, GL_RENDERBUFFER, 0);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, point, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void GlTexture_BlitToWindow(uint32_t texture, int32_t width, int32_t height, int32_t windowWidth,
                            int32_t windowHeight) {
  GlDevice_CountWriteElsewhere();
  if (texture == 0 || !GlContext_Current()) return;
  // The window shows the frame, which is not drawn.
  if (GlNoRaster_FrameUndrawn()) return GlNoRaster_CountDraw();
  FollowContext();
  MakeStorage(texture);
  const GLint previous =
      BindOwnFramebuffer(&g_readFramebuffer, GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // The whole back buffer is cleared first: no pixel of the window keeps an old frame, and the
  // window system's drawing surface takes up a size the window was given since.
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLfloat clear[4] = {0, 0, 0, 0};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  // The texture keeps its top row first and the back buffer its bottom row: turned over.
  const bool same = width == windowWidth && height == windowHeight;
  glBlitFramebuffer(0, 0, width, height, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glEnable(GL_SCISSOR_TEST);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void GlTexture_CopyWindowRects(uint32_t texture, int32_t height, const GlPixelRect* rects, int32_t count,
                               bool toWindow) {
  GlDevice_CountWriteElsewhere();
  if (texture == 0 || count <= 0 || !GlContext_Current()) return;
  if (GlNoRaster_FrameUndrawn()) return GlNoRaster_CountDraw();
  FollowContext();
  MakeStorage(texture);
  const GLenum texturePoint = toWindow ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER;
  const GLint previous =
      BindOwnFramebuffer(&g_readFramebuffer, texturePoint, GL_COLOR_ATTACHMENT0, texture);
  glBindFramebuffer(toWindow ? GL_DRAW_FRAMEBUFFER : GL_READ_FRAMEBUFFER, 0);
  if (toWindow) {
    glReadBuffer(GL_COLOR_ATTACHMENT0);
  } else {
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
  }
  glDisable(GL_SCISSOR_TEST);
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (int32_t i = 0; i < count; ++i) {
    const GlPixelRect& r = rects[i];
    if (r.w <= 0 || r.h <= 0) continue;
    // The same rows turned over: the texture's row y is the window's row height - 1 - y.
    const GLint top = r.y, bottom = r.y + r.h, windowTop = height - r.y, windowBottom = height - r.y - r.h;
    if (toWindow)
      glBlitFramebuffer(r.x, top, r.x + r.w, bottom, r.x, windowTop, r.x + r.w, windowBottom, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    else
      glBlitFramebuffer(r.x, windowBottom, r.x + r.w, windowTop, r.x, bottom, r.x + r.w, top, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
  }
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glEnable(GL_SCISSOR_TEST);
  glFramebufferTexture2D(texturePoint, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void GlRenderTargets_Release() {
  if (!GlContext_Current()) return;
  FollowContext();
  for (GLuint* f : {&g_readFramebuffer, &g_resolveFramebuffer}) {
    if (*f != 0) glDeleteFramebuffers(1, f);
    *f = 0;
  }
  for (TargetFramebuffer& f : g_targets) DeleteTargetFramebuffer(f);
  for (SpareTexture& spare : g_spares) DeleteSpare(spare);
}

void GlRenderTargets_ForgetContext() {
  ForgetNames();
  g_glTextureContext = nullptr;
}

int32_t GlRenderTargets_Kept() {
  int32_t kept = (g_readFramebuffer != 0) + (g_resolveFramebuffer != 0);
  for (const TargetFramebuffer& f : g_targets) kept += f.name != 0;
  return kept;
}

}  // namespace bw
