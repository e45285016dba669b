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
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/view_area.h"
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

// Frees every texture, stops the device and closes its window.
inline void CloseDevice() {
  GR_Texture_FreeAll();
  GR_Shutdown();
  Window_Destroy();
}

// Starts a frame on a square view of `size` pixels with default states and nearest sampling,
// cleared to opaque black. A failure fails the calling test.
inline void BeginBlackFrame(int32_t size) {
  RenderStates().Reset();
  GR_SetTextureInterpolation(false);
  GR_SetViewArea(0, 0, float(size), float(size), 0);
  Device_SetViewport(0, 0, size, size, 0, 1);
  Device_SetScissorRect(0, 0, size, size);
  RenderStates().Flush();
  ASSERT_TRUE(GR_BeginFrame());
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Graphics::FlushBatch();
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

// The top-left square of `size` pixels of the back buffer, row by row from the top, once the
// batch is drawn; empty when it cannot be read.
inline std::vector<uint32_t> BackBufferSquare(int32_t size) {
  Graphics::FlushBatch();
  uint32_t* block = nullptr;
  int32_t format = 0;
  std::vector<uint32_t> pixels;
  if (Device_ReadBackBuffer(0, 0, size, size, &block, &format)) {
    pixels.assign(block, block + size * size);
    std::free(block);
  }
  return pixels;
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
