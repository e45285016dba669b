#pragma once
// Test support: a hidden window with the graphics device started on it, for the tests that draw
// and read pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/vertex_batch.h"

namespace bw::device_test_support {

// Opens a hidden window of the given size and starts the device on it. A failure fails the
// calling test; call it under ASSERT_NO_FATAL_FAILURE.
inline void OpenDevice(int32_t width, int32_t height) {
  PlatformWindowSpec spec;
  spec.width = width;
  spec.height = height;
  spec.hidden = true;
  std::string error;
  ASSERT_TRUE(PlatformWindow_Open(spec, &error)) << error;
  ASSERT_TRUE(GR_D3D_Init(width, height, 0));
}

// The back buffer's word at (x, y) from its top-left, as 0xAABBGGRR, after the batch is drawn;
// 0xdeadbeef when it cannot be read.
inline uint32_t BackBufferPixel(int32_t x, int32_t y) {
  Graphics::FlushBatch();
  uint32_t* block = nullptr;
  int32_t format = 0;
  if (!Device_ReadBackBuffer(x, y, 1, 1, &block, &format)) return 0xdeadbeefu;
  const uint32_t p = block[0];
  std::free(block);
  return p;
}

// The vertices waiting in the batch, read as records of the given layout.
template <class Vertex>
std::vector<Vertex> PendingVertices() {
  int32_t n = 0;
  const void* data = VertexBatch_Pending(&n);
  std::vector<Vertex> out(static_cast<size_t>(n));
  if (n > 0) std::memcpy(out.data(), data, out.size() * sizeof(Vertex));
  return out;
}

}  // namespace bw::device_test_support
