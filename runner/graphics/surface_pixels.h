#pragma once
// The surfaces' pixels as the buffer built-ins move them, through the runtime hook table: a
// surface's size and format, and its whole colour or depth texture read or written.

#include <cstdint>

#include "runner/value/runtime_hooks.h"  // SurfacePixels

namespace bw {
// True when the surface exists; fills its size and format.
bool Surface_Describe(int32_t surface, SurfacePixels& out);
// The whole colour texture (width x height x bytes per pixel) or depth texture (width x height
// 32-bit floats); false unless size is exactly that or the device cannot move the pixels.
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);
// Sets the surface entries of the runtime hook table.
void Surfaces_FillRuntimeHooks();
}  // namespace bw
