#pragma once
// Stand-in until runner/graphics builds the device's surfaces: a table that answers the surface
// lookups (the buffer built-ins reach them through the
// runtime hook table, which Graphics_FillRuntimeHooks sets); the table functions are test
// support that fills them.

#include <cstdint>
#include <vector>

#include "runner/value/runtime_hooks.h"  // SurfacePixels, VertexBufferView

// True when the id names a live surface record, its texture ready or not.
bool Surface_Exists(int32_t id);

namespace bw {

// True when the surface exists and has a ready texture; fills its size and format.
bool Surface_Describe(int32_t surface, SurfacePixels& out);
// Reads back the whole colour texture (width*height*bpp bytes) or depth texture
// (width*height*kSurfaceDepthBytesPerPixel bytes) into dst; false unless size is exactly that.
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);

// Sets the surface and vertex buffer entries of the runtime hook table.
void Graphics_FillRuntimeHooks();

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

}  // namespace bw
