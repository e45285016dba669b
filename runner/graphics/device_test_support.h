#pragma once
// Test support: a hidden window with the graphics device started on it, for the tests that draw
// and read pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"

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

}  // namespace bw::device_test_support
