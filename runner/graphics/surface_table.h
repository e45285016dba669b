#pragma once
// Surfaces: render-target textures addressed by a surface id, each with its colour texture (a
// texture-table entry) and, unless made without one, a depth texture. The buffer built-ins move
// bytes to and from them through the runtime hook table.

#include <cstdint>
#include <vector>

#include "runner/value/runtime_hooks.h"  // SurfacePixels

struct GPUTexture;

struct SurfaceEntry {
  int32_t texture = -1;  // texture index of the colour texture
  GPUTexture* depth = nullptr;
  int32_t width = 0, height = 0;
  int32_t format = 6;
};

// A render-target surface; id -1 takes the next unused id. The new id, or -1 when the format
// cannot be a render target.
int32_t Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format);
void Surface_Free(int32_t id, bool force);
void Surface_FreeAll();
bool Surface_Exists(int32_t id);
// The number of surfaces that exist.
int32_t Surface_Count();
// The ids of the surfaces that exist, in increasing order.
std::vector<int32_t> Surface_Ids();
SurfaceEntry* Surface_Get(int32_t id);
GPUTexture* Surface_GetTexture(int32_t id);
const char* Surface_FormatName(int32_t format);

namespace bw {
// Whether new surfaces get a depth texture (on at start).
bool& Surface_DepthEnabled();
// True when the surface exists; fills its size and format.
bool Surface_Describe(int32_t surface, SurfacePixels& out);
// The whole colour texture (width x height x bytes per pixel) or depth texture (width x height
// 32-bit floats); false unless size is exactly that or the device cannot move the pixels.
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);
// Sets the surface entries of the runtime hook table.
void Surfaces_FillRuntimeHooks();
}  // namespace bw
