#pragma once
// Thin adapter over the window's OpenGL 3.3 core context for the graphics device: state setting
// in the device's own codes (blend factors, comparisons and stencil operations numbered as the
// render states number them), buffers, programs, vertex input, draws, clears and read-back.
// Every call needs the window's context current; names are OpenGL object names.

#include <cstdint>
#include <string>

namespace bw {

// Makes the vertex-array object the device draws with; false without a context.
bool GlDevice_Init();
void GlDevice_Shutdown();
// The window's context is being deleted (with every object in it): the names kept of its
// vertex-array object and index lists are forgotten, so that the device made on the next context
// makes its own instead of binding names that context never gave out.
void GlDevice_ForgetContext();
// Whether the window origin can be turned (clip control). Turned to the upper left, the back
// buffer is rasterised as a framebuffer object drawn upside down is: the same fill rule on
// shared edges, the same faces in front, for the same picture in memory order.
bool GlDevice_CanTurnWindowOrigin();
void GlDevice_SetWindowOriginUpperLeft(bool upperLeft);
bool GlDevice_WindowOriginUpperLeft();

struct GlBlendDesc {
  bool enable = false;
  int32_t src = 2, dst = 1, srcAlpha = 2, dstAlpha = 1;  // blend factor codes 1-15
  int32_t op = 0, opAlpha = 0;                            // 0 add .. 4 max
  uint32_t writeMask = 15;                                 // 1 red, 2 green, 4 blue, 8 alpha
};
void GlDevice_SetBlend(const GlBlendDesc& desc);

struct GlDepthStencilDesc {
  bool depthEnable = false, depthWrite = true;
  int32_t depthFunc = 8;  // comparison codes 1-8
  bool stencilEnable = false;
  uint32_t readMask = 0xff, writeMask = 0xff;
  int32_t fail = 1, depthFail = 1, pass = 1, func = 8;  // stencil operation codes 1-8
  int32_t ref = 0;
};
void GlDevice_SetDepthStencil(const GlDepthStencilDesc& desc);

// cullMode 0 none, 1 clockwise faces, 2 counter-clockwise faces as seen on the target;
// flipped when the target is drawn upside down (framebuffer objects).
void GlDevice_SetRasterizer(int32_t cullMode, bool wireframe, bool flipped);

struct GlSamplerDesc {
  bool magLinear = true, minLinear = true;
  int32_t mipFilter = 1;  // 0 point, 1 linear, 2 anisotropic
  bool wrapU = false, wrapV = false;
  float minLod = 0.0f, maxLod = 16.0f, lodBias = 0.0f;
  int32_t maxAniso = 16;
  // Whether the texture read through it has mip levels; without them the mip filter has nothing
  // to choose between and is left out (the same texels, fewer samples).
  bool mipmapped = true;
};
uint32_t GlDevice_CreateSampler(const GlSamplerDesc& desc);
void GlDevice_DeleteSampler(uint32_t sampler);
void GlDevice_BindSampler(int32_t unit, uint32_t sampler);

// Buffers: kind 0 vertex, 1 uniform. Dynamic buffers are rewritten every frame.
uint32_t GlDevice_CreateBuffer(int32_t kind, int32_t size, bool dynamic, const void* data);
void GlDevice_DeleteBuffer(uint32_t buffer);
void GlDevice_UpdateBuffer(int32_t kind, uint32_t buffer, int32_t offset, int32_t size,
                           const void* data);
// Maps a range of a vertex buffer for writing: discard drops the whole old contents, otherwise
// the range is promised not to overlap anything a queued draw reads (no wait).
void* GlDevice_MapVertexBuffer(uint32_t buffer, int32_t offset, int32_t size, bool discard);
void GlDevice_UnmapVertexBuffer();
void GlDevice_BindUniformBuffer(int32_t binding, uint32_t buffer);

// Attribute locations the programs and vertex inputs share.
enum GlAttribute : int32_t { kGlPosition = 0, kGlColour = 1, kGlNormal = 2, kGlTexcoord = 3 };
// A linked program of the two stage texts; 0 with the compiler's log in `error` (and which stage
// failed in `fragmentFailed`) when either stage or the link fails. Attributes named
// "in_Position", "in_Colour", "in_Normal" and "in_TextureCoord" get the locations above.
uint32_t GlDevice_CreateProgram(const char* vertexText, const char* fragmentText,
                                std::string* error, bool* fragmentFailed);
void GlDevice_DeleteProgram(uint32_t program);
void GlDevice_UseProgram(uint32_t program);
// Binds the named uniform block to a binding point; false when the program has no such block.
bool GlDevice_BindBlock(uint32_t program, const char* block, int32_t binding);
// Sets a sampler uniform to a texture unit; false when the program has no such uniform.
bool GlDevice_SetSamplerUnit(uint32_t program, const char* name, int32_t unit);

// The first element's values as floats (at most 16).
void GlDevice_GetUniform(uint32_t program, int32_t location, float* out);

// One vertex attribute: element type codes of the vertex formats (1-4 floats, 5 colour word,
// 6 four unsigned bytes).
struct GlVertexAttrib {
  int32_t location;
  int32_t type;
  int32_t offset;
};
// Points the attributes at a vertex buffer; attributes not listed are disabled.
void GlDevice_SetVertexInput(uint32_t buffer, const GlVertexAttrib* attribs, int32_t count,
                             int32_t stride);
// Topology codes: 1 points, 2 lines, 3 line strip, 4 triangles, 5 triangle strip.
void GlDevice_Draw(int32_t topology, int32_t first, int32_t count);

// Draws `quads` quads of four vertices each from vertex `first` on (corners in the order
// top-left, top-right, bottom-left, bottom-right), each as the triangles (0, 1, 2) and (1, 3, 2):
// the same triangles as the six-vertex list that repeats corners 1 and 2, from two thirds of
// the vertices.
void GlDevice_DrawQuads(int32_t first, int32_t quads);
// The same quads in reverse order (the last quad's triangles first): opaque quads sent front to
// back, so that a depth test can drop covered pixels before they are shaded.
void GlDevice_DrawQuadsReversed(int32_t first, int32_t quads);
// Draws `count` points from vertex `first` on, each a square of the side in pixels the vertex
// program writes to gl_PointSize (clamped to GlDevice_MaxPointSize()). A point whose centre lies
// outside the clip volume is dropped whole.
void GlDevice_DrawSizedPoints(int32_t first, int32_t count);
// The largest side a point is drawn at (0 without a context).
float GlDevice_MaxPointSize();
// The six indices of the two triangles of the quad whose four vertices start at `first`.
inline void GlQuadIndices(uint32_t first, uint32_t* out) {
  out[0] = first, out[1] = first + 1, out[2] = first + 2, out[3] = first + 1, out[4] = first + 3, out[5] = first + 2;
}
// Triangles through the caller's `count` indices, counted from vertex `first`.
void GlDevice_DrawIndexed(int32_t first, const uint32_t* indices, int32_t count);
// Triangles through the caller's `count` 16-bit indices into the `vertices` vertices from vertex
// `first` on (every index below `vertices`).
void GlDevice_DrawIndexedRange(int32_t first, int32_t vertices, const uint16_t* indices, int32_t count);
// The same through a list the caller never changes nor frees (a table kept for the program's
// life): it is put on the device once, at the longest length drawn, and not sent again.
void GlDevice_DrawFixedIndexedRange(int32_t first, int32_t vertices, const uint16_t* indices, int32_t count);

// The location of a program's plain uniform, -1 when it has none; and setting two integers on
// the program in use.
int32_t GlDevice_UniformLocation(uint32_t program, const char* name);
void GlDevice_SetUniformInt2(int32_t location, int32_t x, int32_t y);
void GlDevice_SetUniformFloat(int32_t location, float x);
void GlDevice_SetUniformFloat2(int32_t location, float x, float y);
// Clip distances 0 and 1, which programs that move their vertices' depth write to keep the near
// and far planes where they were.
void GlDevice_SetDepthClipDistances(bool enable);

// flags: 1 colour, 2 depth, 4 stencil. Clears ignore the scissor and write every channel.
void GlDevice_Clear(uint32_t flags, const float rgba[4], float depth, int32_t stencil);
// Rectangles in the framebuffer's own coordinates (origin at the bottom-left row in memory).
void GlDevice_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth, float maxDepth);
void GlDevice_SetScissor(int32_t x, int32_t y, int32_t w, int32_t h);
void GlDevice_BindFramebuffer(uint32_t framebuffer);
// Reads RGBA8 rows bottom-up from the bound framebuffer.
bool GlDevice_ReadPixels(int32_t x, int32_t y, int32_t w, int32_t h, void* rgba);
// Waits until the device has finished every queued command (tests and timing).
void GlDevice_Finish();
// A marker after the commands queued so far (0 when none could be made), whether the device has
// finished them (without waiting), and its release.
uintptr_t GlDevice_FenceInsert();
bool GlDevice_FenceDone(uintptr_t fence);
void GlDevice_FenceDelete(uintptr_t fence);
// The errors the context recorded since the last call, as a result code: 0 for none, a
// negative code for a failure (0x887A0005 when the context was lost, 0x8007000E out of memory,
// 0x80070057 a refused argument or operation, 0x80004005 otherwise).
int32_t GlDevice_Result();
// Whether the context draws in software (a rasteriser on the processor).
bool GlDevice_IsSoftware();

// Every command that may change the pixels of a texture or framebuffer (a draw, a clear, an
// upload, a blit, a texture made or deleted) counts one, whether or not it is rasterised: a copy
// of a target's pixels kept elsewhere stays true only while the count moves by the commands it
// followed itself.
uint64_t GlDevice_Writes();
// Clears sent to the device that wrote depth or stencil, since start (test support).
uint64_t GlDevice_DepthClears();
// Clears sent to the device that wrote colour, since start (test support).
uint64_t GlDevice_ColourClears();
void GlDevice_CountWrite();
// The same for a command that changes the pixels of a texture it names (made, uploaded, copied
// into), not those of the bound framebuffer: a target bound without its storage is not given it.
void GlDevice_CountWriteElsewhere();
// While set, `before` is called ahead of every command that may change pixels (the ones
// counted above) while the draw framebuffer bound when it was set is bound, so that a clear kept
// back can be put in first. Null to unset.
void GlDevice_SetBeforeWrite(void (*before)());
// One more of the kind for a target bound without an attachment its draws are made with (the
// frame's depth buffer, made on first use): called ahead of every command that draws primitives
// while the draw framebuffer bound when it was set is bound, before the one above. Null to unset.
void GlDevice_SetBeforeWriteAttach(void (*before)());
// Calls `rebind`, which binds the target bound now again through another framebuffer (made with
// more attached): a write awaited through the one bound before is awaited through the new one.
void GlDevice_RebindKeepingBeforeWrite(void (*rebind)());
// Clears the bound framebuffer's colour now, in the middle of other work: the write mask, the
// clear colour and the scissor test are left as they were.
void GlDevice_ClearColourNow(const float rgba[4]);
// The clear itself, on the device, uncounted: the whole of the bound framebuffer's colour, the
// write mask, the clear colour and the scissor test left as they were.
void GlDevice_ClearBoundColourKeepingState(const float rgba[4]);

}  // namespace bw
