#pragma once
// The vertex batch: every draw asks for room for its vertices, writes them, and leaves it to the
// batch to send them. Consecutive requests of the same primitive type, texture and vertex format
// share one device draw; a flush copies the vertices into a ring of dynamic device buffers. Also
// the draw routine, the clear of the bound targets, and the setters of the matrices the device
// draws with (device_matrices.h, included here for their readers).

#include <cstdint>

#include "runner/graphics/device_matrices.h"
#include "runner/graphics/matrix4.h"

struct GPUTexture;

// One device vertex buffer: the batch ring's records and frozen vertex buffers'.
struct DeviceVertexBuffer {
  DeviceVertexBuffer* next = nullptr;
  int32_t usage = 0;  // 2 dynamic, 0 default
  uint32_t buffer = 0;
  uint32_t format = 0;
  int32_t stride = 0;
  int32_t used = 0;
  int32_t size = 0;
  uint64_t lastFrame = 0;

  bool Create(uint32_t format, int32_t count, int32_t flags);
  void Upload(const void* data, int32_t length);
  // The bytes written to new storage, for a record the device may still be drawing from; false
  // when the device gave no room for them.
  bool Rewrite(const void* data, int32_t length);
  void Release();
};

// Primitive codes: 1 points, 2 lines, 3 line strip, 4 triangles, 5 triangle strip, 6 fan.
namespace bw::Graphics {

// Built-in vertex layouts named by stride.
constexpr uint32_t kFormatColour = 16;    // x, y, z, colour
constexpr uint32_t kFormatTextured = 24;  // u, v, colour, x, y, z
constexpr uint32_t kFormatLit = 36;       // x, y, z, nx, ny, nz, colour, u, v
// A square drawn as one point (primitive 1) by the point-sprite program (see point_sprites.h).
constexpr uint32_t kFormatPointSprite = 20;  // x, y, z, colour, side

// The colour and textured layouts as records.
struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};
struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};
struct PointSpriteVertex {
  float x, y, z;
  uint32_t colour;
  float side;
};
static_assert(sizeof(ColourVertex) == kFormatColour && sizeof(TexturedVertex) == kFormatTextured &&
              sizeof(PointSpriteVertex) == kFormatPointSprite);

// Room for n vertices; valid until the next request or flush.
void* AllocVerts(int32_t type, GPUTexture* texture, uint32_t format, int32_t count);
void UnallocVerts(int32_t count);
int32_t GetMaxBatchVerts();
int32_t GetMaxBatchBytes();
void FlushBatch();
void DrawPrimitives(int32_t type, int32_t count, int32_t byteOffset, uint32_t format,
                    uint32_t buffer);
void DrawFrozenBuffer(int32_t type, int32_t count, int32_t byteOffset, uint32_t format,
                      GPUTexture* texture, DeviceVertexBuffer* record);
// flags: 1 colour, 2 depth, 4 stencil; the colour word has red in its low byte.
void Clear(uint32_t colour, float depth, int32_t stencil, uint32_t flags);
void SetMatrix(int32_t kind, const Matrix4* m);
void SetMatrices(const Matrix4* world, const Matrix4* view, const Matrix4* projection);
void EndFrameBatch();
void InitVertexBuilder();
void ShutdownVertexBuilder();

}  // namespace bw::Graphics

namespace bw {
// The texture stage a user shader reads its base texture from (0 without one).
int32_t& Graphics_BaseTextureStage();
// Draws this frame (flushes with vertices and frozen-buffer draws); reset by the debug overlay.
int32_t& Graphics_FrameBatchCount();
// Set by the view and projection setters; cleared when the frustum is recomputed.
bool& Graphics_ViewOrProjectionChanged();
// frameRowsOnWindow: the rows of the back buffer when it is drawn as the frame, else 0.
void Graphics_SetTargetFlipped(bool flipped, int32_t frameRowsOnWindow);
// A clip-space matrix composed after the projection into the world-view-projection the device
// draws with (null: none). The world, view and projection read back are the ones set.
void Graphics_SetClipPlacement(const Matrix4* placement);
// Calls to Graphics::FlushBatch (test support).
int32_t& Graphics_VertexBatchFlushCount();
// The ring's record count (test support).
int32_t Graphics_VertexBatchRingCount();
// Whether a built-in program's variant is made on the device now (test support): 0 whole, 1
// without fog and alpha test, 2 with its quads' order as their depth.
bool Graphics_VertexBatchProgramMade(int32_t variant, int32_t program);
// Draws the pending vertices when they sample the texture, so it can be released or deleted.
void Graphics_VertexBatchFlushTexture(const GPUTexture* texture);
// Whether a triangle list whose vertices the device keeps can be drawn now as the batch would
// draw the list: with a device, under a user program in force that does not read the vertex's
// number (the batch sends such lists indexed).
bool Graphics_VertexBatchCanDrawKept();
// Draws, after what the batch holds, a triangle list of `count` vertices whose distinct vertices
// the device keeps: `vertices` of them from the start of `record`, reached through the `count`
// indices, a table the caller never changes nor frees (the device keeps it too). Only while
// Graphics_VertexBatchCanDrawKept().
void Graphics_VertexBatchDrawKept(GPUTexture* texture, uint32_t format, const DeviceVertexBuffer& record, int32_t vertices,
                          const uint16_t* indices, int32_t count);
// A record of kept vertices, released with the batch's own when the device goes (its buffer is
// then 0 and must be made again). Each record is listed once and lives as long as the program.
void Graphics_VertexBatchKeepRecord(DeviceVertexBuffer* record);
// The vertices waiting in the batch and their count (test support).
const void* Graphics_VertexBatchPending(int32_t* count);
}  // namespace bw
