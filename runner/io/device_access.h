#pragma once
// io's reach into the graphics device's surfaces and vertex buffers, which live above it: each
// call goes through the runtime hook table's graphics entries and gives their null answer when
// the entry is not filled (see runner/value/runtime_hooks.h, which also holds SurfacePixels and
// VertexBufferView).

#include <cstdint>

#include "runner/value/runtime_hooks.h"

namespace bw::device_access {

bool SurfaceExists(int32_t surface);
bool SurfaceDescribe(int32_t surface, SurfacePixels& out);
bool SurfaceReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool SurfaceWritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);
bool VertexBufferDescribe(int32_t index, VertexBufferView& out);

}  // namespace bw::device_access
