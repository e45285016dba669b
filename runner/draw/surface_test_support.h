#pragma once
// Test support for the surface built-in tests: a hidden window with the device and a black
// frame, a throw-away save area for the PNG files, surface handles, solid fills into the current
// target and pixels read back from surfaces and from the frame.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runner/graphics/device_test_support.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/code_test_fixture.h"
#include "runner/value/handle_type.h"

namespace bw::surface_test {

using testing_io::Call;
using testing_io::CallResult;
using testing_io::Num;
using testing_io::Str;

constexpr int32_t kFrameSize = 32;

inline RValue Surf(int32_t id) {
  RValue v;
  v.flags = 0;
  InitRef(&v, kHandleSurface, id);
  return v;
}

// A solid rectangle (x, y, w, h) in the current view's units; colour 0xAABBGGRR.
inline void Fill(float x, float y, float w, float h, uint32_t abgr) {
  auto* v = static_cast<Graphics::ColourVertex*>(
      Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
  const float xs[6] = {x, x + w, x, x + w, x + w, x};
  const float ys[6] = {y, y, y + h, y, y + h, y + h};
  for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], 0, abgr};
}

// The rgba8unorm word of a surface pixel (0xAABBGGRR); 0xdeadbeef when it cannot be read.
inline uint32_t SurfacePixel(int32_t id, int32_t x, int32_t y) {
  const std::vector<uint8_t> p =
      Graphics::ReadTextureRegion(Surface_DeviceTexture(id), x, y, 1, 1);
  uint32_t word = 0xdeadbeefu;
  if (p.size() == 4) std::memcpy(&word, p.data(), 4);
  return word;
}

class SurfaceTest : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    char tmpl[] = "/tmp/bw_surface_XXXXXX";
    root_ = mkdtemp(tmpl);
    root_ += '/';
    mkdir((root_ + "game").c_str(), 0777);
    mkdir((root_ + "user").c_str(), 0777);
    setenv("LOCALAPPDATA", (root_ + "user").c_str(), 1);
    FileSandbox_SetEnabled(true);
    FileSandbox_SetGame("Game", root_ + "game/data.win", false);
    mkdir(FileSandbox_SaveFolder().c_str(), 0777);
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kFrameSize, kFrameSize));
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kFrameSize));
  }
  void TearDown() override {
    {
      ErrorSuppressionScope quiet;
      while (SurfaceStack_Depth() > 0) Surface_PopTarget();
    }
    Surface_FreeAll();
    Surface_DepthEnabled() = true;
    GR_EndFrame(false);
    device_test_support::CloseDevice();
    FileSandbox_SetEnabled(false);
    const std::string cmd = "rm -rf '" + root_ + "'";
    (void)!system(cmd.c_str());
    CodeTest::TearDown();
  }

  // The bytes of a file in the save area; empty when there is none.
  static std::vector<uint8_t> SavedFile(const std::string& name) {
    std::ifstream in(FileSandbox_SaveFolder() + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  std::string root_;
};

}  // namespace bw::surface_test
