// io's reach into the device tables through the runtime hook table: what a program that fills
// no entry gets.
#include "runner/io/device_access.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/value/unfilled_hooks_test_support.h"

namespace bw::device_access_test {

using HooksUnfilled = testing_hooks::UnfilledRuntimeHooks;

TEST_F(HooksUnfilled, NoSurfaceOrVertexBufferExists) {
  SurfacePixels pixels;
  VertexBufferView view;
  uint8_t bytes[4] = {};
  EXPECT_FALSE(device_access::SurfaceExists(0));
  EXPECT_FALSE(device_access::SurfaceDescribe(0, pixels));
  EXPECT_FALSE(device_access::SurfaceReadPixels(0, false, bytes, 4));
  EXPECT_FALSE(device_access::SurfaceWritePixels(0, true, bytes, 4));
  EXPECT_FALSE(device_access::VertexBufferDescribe(0, view));
}

}  // namespace bw::device_access_test
