/*
 * Turns the program's own state codes, buffers, shaders and draw requests into OpenGL calls on the
 * current context. GlDevice_Init binds the one vertex array object that later vertex layouts and
 * index lists are recorded in, so it comes before any draw. Draws and clears first report
 * themselves as a write, which can run a waiting hook and give the bound target its storage, and
 * only then reach GL or, while raster work is being dropped, are merely counted. Index buffers are
 * made at first use and kept in file-level names, which must be deleted or forgotten when the
 * context ends.
 */
#include "platform/gl_device.h"
#include "platform/gl_no_raster.h"
#include "platform/gl_texture.h"
#include "platform/gl_work_handoff.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bw {
namespace {

// Stays bound after GlDevice_Init. It holds the attribute layout and the element buffer binding,
// so binding an index list changes this object's state.
GLuint g_vao = 0;
// The window origin glClipControl set last, and whether the context has it.
bool g_upperLeft = false, g_canTurnOrigin = false;
// The upper end of GL_POINT_SIZE_RANGE, read by GlDevice_Init.
float g_maxPointSize = 0;
// The shared index list of quad draws and how many quads it covers.
GLuint g_quadIndices = 0;
int32_t g_quadCapacity = 0;
// The reversed list: entry k refers to quad capacity - 1 - k, so a batch of n quads is its last
// n entries.
GLuint g_reversedIndices = 0;
int32_t g_reversedCapacity = 0;
// Index lists made for one draw, refilled by every draw that brings its own.
GLuint g_drawIndices = 0;
// The fixed list on the device and how many of its indices are there.
GLuint g_fixedIndices = 0;
const uint16_t* g_fixedList = nullptr;
int32_t g_fixedCount = 0;

// Binds a shared quad index list covering at least `quads` quads, growing it (by doubling, so
// rarely) when it is short; the list depends only on its size.
int32_t BindQuadIndices(GLuint* buffer, int32_t* capacityOf, int32_t quads, bool reversed) {
  // The name is made on first use, so a name set back to 0 must have its capacity set back to 0
  // with it; otherwise the new, empty buffer would pass for a filled one.
  if (*buffer == 0) glGenBuffers(1, buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *buffer);
  if (quads > *capacityOf) {
    // Starts at 1024 quads and doubles: a request for 1500 gives 2048 quads, which is 12288
    // indices or 49152 bytes. The whole list is written again, since the reversed order depends on
    // the capacity.
    int32_t capacity = std::max(*capacityOf, 1024);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
    uint32_t* at = indices.data();
    for (uint32_t k = 0; k < static_cast<uint32_t>(capacity); ++k, at += 6) {
      GlQuadIndices((reversed ? static_cast<uint32_t>(capacity) - 1 - k : k) * 4, at);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    *capacityOf = capacity;
  }
  // The capacity, not the request, goes back to the caller: the reversed draw needs it to find
  // where its batch starts in the list.
  return *capacityOf;
}

// The translators from here to Target accept any code. An unlisted one, such as 12 or 13 here,
// falls to the default instead of reaching GL as an invalid enum.
GLenum BlendFactor(int32_t code) {
  switch (code) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    case 14: return GL_CONSTANT_COLOR;
    case 15: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ZERO;
  }
}
GLenum BlendOp(int32_t code) {
  switch (code) {
    case 1: return GL_FUNC_REVERSE_SUBTRACT;
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_MIN;
    case 4: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}
// An unlisted code compares as GL_ALWAYS, so a function left at 0 rejects nothing.
GLenum Compare(int32_t code) {
  switch (code) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}
GLenum StencilOp(int32_t code) {
  switch (code) {
    case 2: return GL_ZERO;
    case 3: return GL_REPLACE;
    case 4: return GL_INCR;
    case 5: return GL_DECR;
    case 6: return GL_INVERT;
    case 7: return GL_INCR_WRAP;
    case 8: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}
// Only selects the binding point: 1 is the uniform target and everything else the vertex one.
// Callers must pass the same kind for a buffer each time if they mean to leave the other binding
// alone.
GLenum Target(int32_t kind) { return kind == 1 ? GL_UNIFORM_BUFFER : GL_ARRAY_BUFFER; }

// Returns 0 on failure, with the shader already deleted, so the caller has nothing to free.
// `error` may be null and is left untouched on success.
GLuint Compile(GLenum stage, const char* text, std::string* error) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  if (error != nullptr) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero and may be 0, so at least one byte is kept for
    // data() to point at. The text is then cut at its first zero.
    error->assign(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, error->data());
    error->resize(error->find('\0') == std::string::npos ? error->size() : error->find('\0'));
  }
  glDeleteShader(s);
  return 0;
}

}  // namespace

// Needs a current context and refuses one below OpenGL 3.3. A second call in the same context
// reuses the vertex array object and sets the base state again.
bool GlDevice_Init() {
  if (epoxy_gl_version() < 33) return false;
  if (g_vao == 0) glGenVertexArrays(1, &g_vao);
  glBindVertexArray(g_vao);
  // The scissor test is on from here on; GlDevice_Clear counts on that when it switches it off and
  // then on again without asking.
  glEnable(GL_SCISSOR_TEST);
  // Rows are packed without padding in both directions. With GL's default alignment of 4, a row of
  // 5 one-byte texels would be taken to occupy 8 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  g_upperLeft = false;  // a new context starts at the lower left
  // glClipControl is core from 4.5 and an extension before that; calling it with neither present
  // is not possible, hence the flag.
  g_canTurnOrigin = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  GLfloat pointSizes[2] = {0, 0};
  glGetFloatv(GL_POINT_SIZE_RANGE, pointSizes);
  g_maxPointSize = pointSizes[1];
  return true;
}

bool GlDevice_CanTurnWindowOrigin() { return g_canTurnOrigin; }
bool GlDevice_WindowOriginUpperLeft() { return g_upperLeft; }
float GlDevice_MaxPointSize() { return g_maxPointSize; }

void GlDevice_SetWindowOriginUpperLeft(bool upperLeft) {
  // Skips a call that would change nothing. Where the context cannot turn the origin the request
  // is ignored and g_upperLeft stays false, so callers should read the origin back rather than
  // assume it.
  if (upperLeft == g_upperLeft || !g_canTurnOrigin) return;
  glClipControl(upperLeft ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  g_upperLeft = upperLeft;
}

// For a context that is already gone: its objects went with it, and the same numbers could name
// other objects in the next context, so nothing is deleted here. The names, capacities and
// fixed-list record go together, which makes the next use build them afresh.
void GlDevice_ForgetContext() {
  g_vao = 0;
  g_quadIndices = 0;
  g_quadCapacity = 0;
  g_reversedIndices = 0;
  g_reversedCapacity = 0;
  g_drawIndices = 0;
  g_fixedIndices = 0;
  g_fixedList = nullptr;
  g_fixedCount = 0;
}

// Unlike GlDevice_ForgetContext this deletes the objects, so their context must still be current.
// Everything is zeroed afterwards, so a second call deletes nothing and GlDevice_Init can start
// again.
void GlDevice_Shutdown() {
  g_maxPointSize = 0;
  if (g_vao != 0) glDeleteVertexArrays(1, &g_vao);
  g_vao = 0;
  if (g_quadIndices != 0) glDeleteBuffers(1, &g_quadIndices);
  g_quadIndices = 0;
  g_quadCapacity = 0;
  if (g_reversedIndices != 0) glDeleteBuffers(1, &g_reversedIndices);
  g_reversedIndices = 0;
  g_reversedCapacity = 0;
  if (g_drawIndices != 0) glDeleteBuffers(1, &g_drawIndices);
  g_drawIndices = 0;
  if (g_fixedIndices != 0) glDeleteBuffers(1, &g_fixedIndices);
  g_fixedIndices = 0;
  g_fixedList = nullptr;
  g_fixedCount = 0;
}

void GlDevice_SetBlend(const GlBlendDesc& b) {
  if (b.enable) glEnable(GL_BLEND);
  else glDisable(GL_BLEND);
  glBlendFuncSeparate(BlendFactor(b.src), BlendFactor(b.dst), BlendFactor(b.srcAlpha),
                      BlendFactor(b.dstAlpha));
  glBlendEquationSeparate(BlendOp(b.op), BlendOp(b.opAlpha));
  // With a constant colour of zero, GL_CONSTANT_COLOR works as a factor of 0 and
  // GL_ONE_MINUS_CONSTANT_COLOR as a factor of 1.
  glBlendColor(0, 0, 0, 0);
  // Bits 1, 2, 4 and 8 are red, green, blue and alpha, so 7 writes colour and keeps the target's
  // alpha. The mask applies even with blending disabled.
  glColorMask((b.writeMask & 1) != 0, (b.writeMask & 2) != 0, (b.writeMask & 4) != 0,
              (b.writeMask & 8) != 0);
}

void GlDevice_SetDepthStencil(const GlDepthStencilDesc& s) {
  if (s.depthEnable) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  // GL writes no depth while the depth test is disabled, so depthWrite has an effect only together
  // with depthEnable.
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  glDepthFunc(Compare(s.depthFunc));
  if (s.stencilEnable) glEnable(GL_STENCIL_TEST);
  else glDisable(GL_STENCIL_TEST);
  // The masks are cut to 8 bits, and the one set of stencil functions and operations serves front
  // and back faces alike.
  glStencilFunc(Compare(s.func), s.ref, s.readMask & 0xff);
  glStencilMask(s.writeMask & 0xff);
  glStencilOp(StencilOp(s.fail), StencilOp(s.depthFail), StencilOp(s.pass));
}

void GlDevice_SetRasterizer(int32_t cullMode, bool wireframe, bool flipped) {
  glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
  // Clockwise on the target is the front; drawing upside down turns the winding over.
  glFrontFace(flipped ? GL_CCW : GL_CW);
  // 1 culls front faces and 2 back faces, as the winding above defines them; any other value culls
  // nothing.
  if (cullMode == 1 || cullMode == 2) {
    glEnable(GL_CULL_FACE);
    glCullFace(cullMode == 1 ? GL_FRONT : GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

uint32_t GlDevice_CreateSampler(const GlSamplerDesc& s) {
  GLuint name = 0;
  glGenSamplers(1, &name);
  // A mipFilter of 2 asks for anisotropic filtering and overrides the other choices: even with
  // minLinear false, a mipmapped sampler then gets GL_LINEAR_MIPMAP_LINEAR, and magnification is
  // linear too.
  const bool aniso = s.mipFilter == 2;
  GLenum minFilter;
  // A texture without a full set of mip levels is incomplete under a mipmap filter and would not
  // sample properly, so such textures get a plain filter whatever mipFilter says about blending
  // levels.
  if (!s.mipmapped) {
    minFilter = (s.minLinear || aniso) ? GL_LINEAR : GL_NEAREST;
  } else if (s.mipFilter == 1 || aniso) {
    minFilter = (s.minLinear || aniso) ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  } else {
    minFilter = s.minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  }
  glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
  glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, (s.magLinear || aniso) ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_S, s.wrapU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_T, s.wrapV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  glSamplerParameterf(name, GL_TEXTURE_MIN_LOD, s.minLod);
  glSamplerParameterf(name, GL_TEXTURE_MAX_LOD, s.maxLod);
  glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, s.lodBias);
  // Without the extension the sampler keeps the trilinear or linear filters chosen above and the
  // maximum is not sent, as the parameter would be an invalid enum.
  if (aniso && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(s.maxAniso));
  }
  return name;
}

void GlDevice_DeleteSampler(uint32_t sampler) {
  if (sampler != 0) glDeleteSamplers(1, &sampler);
}
void GlDevice_BindSampler(int32_t unit, uint32_t sampler) { glBindSampler(static_cast<GLuint>(unit), sampler); }

// Null data reserves the size with undefined contents. The new buffer stays bound to its target.
uint32_t GlDevice_CreateBuffer(int32_t kind, int32_t size, bool dynamic, const void* data) {
  GLuint b = 0;
  glGenBuffers(1, &b);
  glBindBuffer(Target(kind), b);
  glBufferData(Target(kind), size, data, dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  return b;
}
void GlDevice_DeleteBuffer(uint32_t buffer) {
  if (buffer != 0) glDeleteBuffers(1, &buffer);
}
void GlDevice_UpdateBuffer(int32_t kind, uint32_t buffer, int32_t offset, int32_t size,
                           const void* data) {
  glBindBuffer(Target(kind), buffer);
  glBufferSubData(Target(kind), offset, size, data);
}

// The mapping does not wait for the device. Without `discard` the caller must write only ranges
// that no pending draw still reads; with it the old contents of the whole buffer are given up.
// Returns null if GL cannot map.
void* GlDevice_MapVertexBuffer(uint32_t buffer, int32_t offset, int32_t size, bool discard) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT |
                            (discard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
  return glMapBufferRange(GL_ARRAY_BUFFER, offset, size, access);
}
// Unmaps whatever is bound to GL_ARRAY_BUFFER, so no other vertex buffer may be bound between the
// map and this call.
void GlDevice_UnmapVertexBuffer() { glUnmapBuffer(GL_ARRAY_BUFFER); }

void GlDevice_BindUniformBuffer(int32_t binding, uint32_t buffer) {
  glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(binding), buffer);
}

// Returns 0 on any failure, with nothing left to delete. `fragmentFailed` becomes true only when
// the fragment shader does not compile; a vertex or link failure leaves it false, so callers can
// tell these apart.
uint32_t GlDevice_CreateProgram(const char* vertexText, const char* fragmentText,
                                std::string* error, bool* fragmentFailed) {
  if (fragmentFailed != nullptr) *fragmentFailed = false;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexText, error);
  if (vs == 0) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentText, error);
  if (fs == 0) {
    glDeleteShader(vs);
    if (fragmentFailed != nullptr) *fragmentFailed = true;
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute locations take effect at link time, so they are bound before glLinkProgram. Fixed
  // locations let one vertex layout serve different programs.
  glBindAttribLocation(p, kGlPosition, "in_Position");
  glBindAttribLocation(p, kGlColour, "in_Colour");
  glBindAttribLocation(p, kGlNormal, "in_Normal");
  glBindAttribLocation(p, kGlTexcoord, "in_TextureCoord");
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes, so
  // the program needs no further care of them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error != nullptr) {
      GLint len = 0;
      glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
      error->assign(static_cast<size_t>(std::max(len, 1)), '\0');
      glGetProgramInfoLog(p, len, nullptr, error->data());
    }
    glDeleteProgram(p);
    return 0;
  }
  return p;
}
void GlDevice_DeleteProgram(uint32_t program) {
  if (program != 0) glDeleteProgram(program);
}
void GlDevice_UseProgram(uint32_t program) { glUseProgram(program); }

// False means that the program has no active block of that name, which is also the case when the
// linker removed an unused one.
bool GlDevice_BindBlock(uint32_t program, const char* block, int32_t binding) {
  const GLuint index = glGetUniformBlockIndex(program, block);
  if (index == GL_INVALID_INDEX) return false;
  glUniformBlockBinding(program, index, static_cast<GLuint>(binding));
  return true;
}

bool GlDevice_SetSamplerUnit(uint32_t program, const char* name, int32_t unit) {
  const GLint loc = glGetUniformLocation(program, name);
  if (loc < 0) return false;
  // glUniform1i writes to the program in use, so this one is made current, and it stays so after
  // the call.
  glUseProgram(program);
  glUniform1i(loc, unit);
  return true;
}

void GlDevice_GetUniform(uint32_t program, int32_t location, float* out) {
  glGetUniformfv(program, location, out);
}

// Describes the whole layout at once. Each location must be from 0 to 15, and offsets count bytes
// from the start of `buffer`, which must be bound before the pointers are set because each pointer
// records it.
void GlDevice_SetVertexInput(uint32_t buffer, const GlVertexAttrib* attribs, int32_t count,
                             int32_t stride) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  bool used[16] = {};
  for (int32_t i = 0; i < count; ++i) {
    const GlVertexAttrib& a = attribs[i];
    const GLuint loc = static_cast<GLuint>(a.location);
    const void* at = reinterpret_cast<const void*>(static_cast<intptr_t>(a.offset));
    glEnableVertexAttribArray(loc);
    used[loc] = true;
    // Types 1 to 4 are that many floats. Type 5 is four bytes scaled to 0..1, so 255 reads as 1.0;
    // any other type is four bytes converted unscaled, so 255 reads as 255.0.
    switch (a.type) {
      case 1: case 2: case 3: case 4:
        glVertexAttribPointer(loc, a.type, GL_FLOAT, GL_FALSE, stride, at);
        break;
      case 5:
        glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at);
        break;
      default:
        glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at);
        break;
    }
  }
  // The vertex array object remembers enabled attributes from the previous layout. One left on
  // would still be fetched, from a buffer that may be too short or deleted.
  for (GLuint loc = 0; loc < 16; ++loc) {
    if (!used[loc]) glDisableVertexAttribArray(loc);
  }
}

namespace {
// The three counters only grow, and nothing here resets them, so they are of use by comparing two
// readings. Writes and clears that are dropped count too.
uint64_t g_deviceWrites = 0;
uint64_t g_depthClears = 0;
uint64_t g_colourClears = 0;
void (*g_beforeWrite)() = nullptr;
// The draw framebuffer bound when `before` was set: a command that writes through another one
// (our own, bound for a copy or a depth texture's clear) is not the write `before` waits for.
GLint g_beforeWriteFramebuffer = 0;
void (*g_beforeAttach)() = nullptr;
GLint g_beforeAttachFramebuffer = 0;
// Asks GL instead of keeping a copy, so bindings made outside these functions are seen as well.
GLint DrawFramebuffer() {
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  return bound;
}
}  // namespace
uint64_t GlDevice_Writes() { return g_deviceWrites; }
uint64_t GlDevice_DepthClears() { return g_depthClears; }
uint64_t GlDevice_ColourClears() { return g_colourClears; }
void GlDevice_CountWrite() {
  // What a frame never shown draws on the frame is dropped: a target of it made without storage
  // gets none for that (the display's reset frees it before another frame).
  if (!(GlNoRaster_FrameUnshown() && GlNoRaster_Dropping())) GlTexture_MakeBoundStorage();
  GlDevice_CountWriteElsewhere();
}
// Counts and runs the hook without making the bound target's storage. The hook stays set after it
// runs, so one that itself makes a counted write to the same framebuffer must first clear itself
// with GlDevice_SetBeforeWrite.
void GlDevice_CountWriteElsewhere() {
  ++g_deviceWrites;
  if (g_beforeWrite != nullptr && DrawFramebuffer() == g_beforeWriteFramebuffer) g_beforeWrite();
}
namespace {
// A write that draws primitives: the bound target gets what its draws are made with first. The
// attachment made may bind the target through another framebuffer, which the hook of
// GlDevice_CountWrite then follows (GlDevice_RebindKeepingBeforeWrite).
void CountDrawWrite() {
  if (g_beforeAttach != nullptr && DrawFramebuffer() == g_beforeAttachFramebuffer) g_beforeAttach();
  GlDevice_CountWrite();
}
}  // namespace
void GlDevice_SetBeforeWriteAttach(void (*before)()) {
  g_beforeAttach = before;
  if (before != nullptr) g_beforeAttachFramebuffer = DrawFramebuffer();
}
// The framebuffer bound at this moment is the one waited for, so the target must be bound before
// the hook is set. Null removes the hook.
void GlDevice_SetBeforeWrite(void (*before)()) {
  g_beforeWrite = before;
  if (before != nullptr) g_beforeWriteFramebuffer = DrawFramebuffer();
}
void GlDevice_RebindKeepingBeforeWrite(void (*rebind)()) {
  // Has to be asked before `rebind` runs, since the binding is different afterwards. If the hook
  // waits on framebuffer 5 and `rebind` moves to 7, a write to 7 now runs it; a hook waiting on
  // some other framebuffer is left alone.
  const bool awaited = g_beforeWrite != nullptr && DrawFramebuffer() == g_beforeWriteFramebuffer;
  rebind();
  if (awaited) g_beforeWriteFramebuffer = DrawFramebuffer();
}

void GlDevice_ClearColourNow(const float rgba[4]) {
  // A whole clear, kept for a target made on demand as GlDevice_Clear keeps it.
  const bool unmadeBefore = GlTexture_FillBoundUnmade(nullptr);
  if (unmadeBefore) GlDevice_CountWriteElsewhere();
  else GlDevice_CountWrite();
  // Asked again because the hook run by the count may have changed the target. The GL clear is
  // left out only if both answers are true.
  const bool unmade = unmadeBefore && GlTexture_FillBoundUnmade(rgba);
  ++g_colourClears;
  if (GlNoRaster_Dropping()) return GlNoRaster_CountClear();
  if (!unmade) GlDevice_ClearBoundColourKeepingState(rgba);
}

// Counts no write and runs no hook. glClear obeys the scissor and the colour mask, so both are
// opened to reach the whole target, then put back with the clear colour.
void GlDevice_ClearBoundColourKeepingState(const float rgba[4]) {
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLfloat previous[4] = {0, 0, 0, 0};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(previous[0], previous[1], previous[2], previous[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void GlDevice_Draw(int32_t topology, int32_t first, int32_t count) {
  // Comes before any early return, here and in the other draws, so that an empty or dropped draw
  // still advances the write count and runs the hooks.
  CountDrawWrite();
  if (GlNoRaster_Dropping()) return GlNoRaster_CountDraw();
  GLenum mode = GL_POINTS;
  switch (topology) {
    case 2: mode = GL_LINES; break;
    case 3: mode = GL_LINE_STRIP; break;
    case 4: mode = GL_TRIANGLES; break;
    case 5: mode = GL_TRIANGLE_STRIP; break;
    default: break;
  }
  glDrawArrays(mode, first, count);
  // Reports the size of the draw in primitives: 9 vertices are 3 triangles as a list, and 6 are 4
  // triangles as a strip. Lines and points report their vertex count.
  GlWorkHandoff_Drawn(mode == GL_TRIANGLES ? count / 3 : mode == GL_TRIANGLE_STRIP ? count - 2 : count);
}

void GlDevice_DrawSizedPoints(int32_t first, int32_t count) {
  CountDrawWrite();
  if (count <= 0) return;
  if (GlNoRaster_Dropping()) return GlNoRaster_CountDraw();
  // Only for this draw: another program drawing points writes no size and is drawn at one pixel.
  glEnable(GL_PROGRAM_POINT_SIZE);
  glDrawArrays(GL_POINTS, first, count);
  glDisable(GL_PROGRAM_POINT_SIZE);
  GlWorkHandoff_Drawn(count);
}

void GlDevice_DrawQuads(int32_t first, int32_t quads) {
  CountDrawWrite();
  if (quads <= 0) return;
  if (GlNoRaster_Dropping()) return GlNoRaster_CountDraw();
  BindQuadIndices(&g_quadIndices, &g_quadCapacity, quads, false);
  // The shared list numbers vertices from 0 and `first` is added to every index, so one list
  // serves batches anywhere in the buffer. Three quads use 18 indices in the range 0 to 11.
  glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(quads) * 4 - 1, quads * 6, GL_UNSIGNED_INT,
                                nullptr, first);
  GlWorkHandoff_Drawn(static_cast<int64_t>(quads) * 2);
}

void GlDevice_DrawQuadsReversed(int32_t first, int32_t quads) {
  CountDrawWrite();
  if (quads <= 0) return;
  if (GlNoRaster_Dropping()) return GlNoRaster_CountDraw();
  const int32_t capacity = BindQuadIndices(&g_reversedIndices,
                                                           &g_reversedCapacity, quads, true);
  // A byte offset to the last `quads` entries, at 6 indices of 4 bytes each. With capacity 1024
  // and 3 quads it skips 1021 entries, or 24504 bytes, and the entries left name quads 2, 1 and 0.
  const auto skip = static_cast<intptr_t>(capacity - quads) * 6 * 4;
  glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(quads) * 4 - 1, quads * 6, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(skip), first);
  GlWorkHandoff_Drawn(static_cast<int64_t>(quads) * 2);
}

void GlDevice_DrawIndexed(int32_t first, const uint32_t* indices, int32_t count) {
  CountDrawWrite();
  if (count <= 0) return;
  if (g_drawIndices == 0) glGenBuffers(1, &g_drawIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_drawIndices);
  // New storage each time: the device may still be reading the previous draw's list.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 4, indices, GL_STREAM_DRAW);
  if (GlNoRaster_Dropping()) return GlNoRaster_CountDraw();
  glDrawElementsBaseVertex(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, first);
  GlWorkHandoff_Drawn(count / 3);
}

namespace {
// Binds `*buffer` (made at its first use) as the index list and draws `count` of its 16-bit
// indices into the `vertices` vertices from vertex `first`; `upload` puts the caller's list
// there first.
void DrawIndexedThrough(GLuint* buffer, int32_t first, int32_t vertices, const uint16_t* indices, int32_t count,
                        GLenum upload) {
  if (*buffer == 0) glGenBuffers(1, buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *buffer);
  // An `upload` of 0 means the list is already in the buffer. The upload precedes the check for
  // dropping because GlDevice_DrawFixedIndexedRange has by then recorded the list as sent;
  // skipping it would leave later draws without their indices.
  if (upload != 0) glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, indices, upload);
  if (GlNoRaster_Dropping()) return GlNoRaster_CountDraw();
  // The range spares the driver a pass over the indices to find it.
  glDrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(vertices - 1), count, GL_UNSIGNED_SHORT,
                                nullptr, first);
  GlWorkHandoff_Drawn(count / 3);
}
}  // namespace

void GlDevice_DrawIndexedRange(int32_t first, int32_t vertices, const uint16_t* indices, int32_t count) {
  CountDrawWrite();
  if (count <= 0 || vertices <= 0) return;
  DrawIndexedThrough(&g_drawIndices, first, vertices, indices, count, GL_STREAM_DRAW);
}

void GlDevice_DrawFixedIndexedRange(int32_t first, int32_t vertices, const uint16_t* indices, int32_t count) {
  CountDrawWrite();
  if (count <= 0 || vertices <= 0) return;
  // The list is known by its address alone, so its contents must not change between draws. After
  // 600 indices were sent, a draw of 300 from the same address sends nothing and one of 900 sends
  // all 900. Two lists used in turn are sent again at every change.
  const bool send = indices != g_fixedList || count > g_fixedCount;
  if (send) g_fixedList = indices, g_fixedCount = count;
  DrawIndexedThrough(&g_fixedIndices, first, vertices, indices, count, send ? GL_STATIC_DRAW : 0);
}

// Gives -1 for program 0 or an unknown name, which the setters below ignore, so callers need not
// check. The setters act on the program in use, which must be the one the location came from.
int32_t GlDevice_UniformLocation(uint32_t program, const char* name) {
  return program != 0 ? glGetUniformLocation(program, name) : -1;
}
void GlDevice_SetUniformInt2(int32_t location, int32_t x, int32_t y) {
  if (location >= 0) glUniform2i(location, x, y);
}
void GlDevice_SetUniformFloat(int32_t location, float x) {
  if (location >= 0) glUniform1f(location, x);
}
void GlDevice_SetUniformFloat2(int32_t location, float x, float y) {
  if (location >= 0) glUniform2f(location, x, y);
}

// While these are on, the vertex shader must write gl_ClipDistance[0] and [1]; GL leaves the
// clipping undefined for a shader that does not.
void GlDevice_SetDepthClipDistances(bool enable) {
  if (enable) {
    glEnable(GL_CLIP_DISTANCE0);
    glEnable(GL_CLIP_DISTANCE1);
  } else {
    glDisable(GL_CLIP_DISTANCE0);
    glDisable(GL_CLIP_DISTANCE1);
  }
}

void GlDevice_Clear(uint32_t flags, const float rgba[4], float depth, int32_t stencil) {
  // A target made on demand and cleared whole before its first draw is given the clear when it
  // is made (display resets and the start of the game clear the frame target so). Nothing is
  // attached to it but such textures, so depth and stencil have nothing to clear either.
  // What waits to go in before it goes in first (the hooks of GlDevice_CountWrite), then this.
  const bool unmadeBefore = GlTexture_FillBoundUnmade(nullptr);
  if (unmadeBefore) GlDevice_CountWriteElsewhere();
  else GlDevice_CountWrite();
  // `rgba` is read only when flag 1 is set, so it may be null for a clear of depth or stencil
  // alone.
  const bool unmade = unmadeBefore && GlTexture_FillBoundUnmade((flags & 1u) ? rgba : nullptr);
  // Flag 2 is depth and 4 is stencil, and either or both add one here: flags of 7 raise the depth
  // and colour counters by one each.
  if (flags & 6u) ++g_depthClears;
  if (flags & 1u) ++g_colourClears;
  if (GlNoRaster_Dropping()) return GlNoRaster_CountClear();
  GLbitfield bits = 0;
  // glClear obeys the scissor and the write masks, so the masks of the parts being cleared are
  // opened below. They stay open afterwards, so blend and depth-stencil state must be set again
  // before a draw that relies on a narrower mask.
  glDisable(GL_SCISSOR_TEST);
  if (flags & 1) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & 2) {
    glDepthMask(GL_TRUE);
    glClearDepth(depth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & 4) {
    glStencilMask(0xff);
    glClearStencil(stencil & 0xff);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (!unmade) glClear(bits);
  glEnable(GL_SCISSOR_TEST);
}

void GlDevice_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth, float maxDepth) {
  glViewport(x, y, w, h);
  glDepthRange(minDepth, maxDepth);
}
void GlDevice_SetScissor(int32_t x, int32_t y, int32_t w, int32_t h) {
  // GL rejects a negative size and would keep the old rectangle; a size of 0 instead lets nothing
  // through, as an empty area should.
  glScissor(x, y, std::max(w, 0), std::max(h, 0));
}
// Framebuffer 0 is the window's own. Binding through here keeps the raster and texture modules
// informed of the target, and sets the framebuffer for both drawing and reading.
void GlDevice_BindFramebuffer(uint32_t framebuffer) {
  GlNoRaster_SetFrameBound(framebuffer == 0);
  GlTexture_FramebufferBound(framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

bool GlDevice_ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, void* rgba) {
  if (GlNoRaster_Dropping()) return GlNoRaster_RefuseRead("the frame");
  // A target made on demand may have no storage yet, so it is made before the read. The caller's
  // memory must hold w * h * 4 bytes, 1024 for a 16 by 16 area.
  GlTexture_MakeBoundStorage();
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

void GlDevice_Finish() { glFinish(); }

uintptr_t GlDevice_FenceInsert() {
  return reinterpret_cast<uintptr_t>(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
}
bool GlDevice_FenceDone(uintptr_t fence) {
  if (fence == 0) return false;
  // No flags and no timeout make this a poll that neither waits nor flushes, so the commands up to
  // the fence must be flushed elsewhere. A failed wait reads as not done, like the 0 that a failed
  // insert gives.
  const GLenum r = glClientWaitSync(reinterpret_cast<GLsync>(fence), 0, 0);
  return r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED;
}
void GlDevice_FenceDelete(uintptr_t fence) {
  if (fence != 0) glDeleteSync(reinterpret_cast<GLsync>(fence));
}

int32_t GlDevice_Result() {
  int32_t result = 0;
  // glGetError hands out one recorded error per call, so several may need draining; the limit
  // keeps a context that goes on reporting errors from holding the loop. The first error is the
  // one returned, and 0 means there was none.
  for (int i = 0; i < 16; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    int32_t code;
    switch (e) {
      case GL_CONTEXT_LOST: code = static_cast<int32_t>(0x887A0005u); break;
      case GL_OUT_OF_MEMORY: code = static_cast<int32_t>(0x8007000Eu); break;
      case GL_INVALID_ENUM:
      case GL_INVALID_VALUE:
      case GL_INVALID_OPERATION: code = static_cast<int32_t>(0x80070057u); break;
      default: code = static_cast<int32_t>(0x80004005u); break;
    }
    // A lost context outranks every other failure.
    if (result == 0 || code == static_cast<int32_t>(0x887A0005u)) result = code;
  }
  return result;
}

bool GlDevice_IsSoftware() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return false;
  const std::string r = renderer;
  // The search is case-sensitive, hence both spellings of the word. Without a renderer string, as
  // when no context is current, the answer is false.
  return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
         r.find("Software") != std::string::npos || r.find("software") != std::string::npos;
}

}  // namespace bw
