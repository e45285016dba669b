#pragma once
// Stand-in until runner/graphics builds the device's surfaces and vertex buffers: tables that
// answer the lookups declared in seams_io_buffers.h (`Surface_Exists`,
// `bw::Surface_Describe`, `bw::Surface_ReadPixels`, `bw::Surface_WritePixels`,
// `bw::VertexBuffer_Describe`); the functions below are test support that fills them.

#include <cstdint>
#include <vector>

namespace bw {

// Adds (or replaces) surface `id` with a ready texture: zeroed colour bytes (width × height ×
// the format's bytes per pixel) and, when withDepth, zeroed depth bytes (width × height 32-bit
// depth values).
void SurfaceTable_Add(int32_t id, int32_t width, int32_t height, int32_t format, bool withDepth);
// A surface whose texture is not ready still exists but cannot be read or written.
void SurfaceTable_SetReady(int32_t id, bool ready);
void SurfaceTable_Remove(int32_t id);
void SurfaceTable_Clear();
// The colour or depth bytes of a surface; null when it has none.
std::vector<uint8_t>* SurfaceTable_Bytes(int32_t id, bool depth);

// Adds (or replaces) vertex buffer `id`. stride 0 stands for a buffer without a vertex format.
// The bytes are zero-extended to stride × vertexCount when shorter.
void VertexBufferTable_Add(int32_t id, std::vector<uint8_t> bytes, int32_t vertexCount,
                           int32_t stride, bool frozen);
void VertexBufferTable_Remove(int32_t id);
void VertexBufferTable_Clear();

}  // namespace bw
