#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_no_raster.h"
#include "platform/gl_texture.h"
#include "platform/sdl_window.h"
#include "tests/fixtures/platform/hidden_gl_window.h"

namespace bw::gl_texture_on_demand_test {

constexpr int32_t kW = 640, kH = 360;

class GlTextureOnDemand : public testing_gl::HiddenGlWindow {
 protected:
  void TearDown() override {
    GlRenderTargets_Apply(kNone, {});
    HiddenGlWindow::TearDown();
  }
  static std::vector<uint32_t> Read(uint32_t t) {
    std::vector<uint32_t> read(static_cast<size_t>(kW * kH), 0x12345678u);
    EXPECT_TRUE(GlTexture_Read(t, 6, 0, 0, kW, kH, read.data()));
    return read;
  }
  static void Bind(uint32_t t) {
    const GlAttachment colour[4] = {{t, false}, {}, {}, {}};
    GlRenderTargets_Apply(colour, {});
  }
  static void Clear(const float rgba[4]) { GlDevice_Clear(1, rgba, 1.0f, 0); }
  static constexpr GlAttachment kNone[4] = {};
};

// A texture made on demand gets its storage at its first use of any kind, and from then on holds
// what one made at once holds after the same steps; binding it as a target, or a whole clear of
// it while nothing else is bound with it (kept for when it is made), makes none.
TEST_F(GlTextureOnDemand, TheFirstUseMakesTheStorageAndThePixelsAreAnEagerTexturesOwn) {
  static const float kZero[4] = {0, 0, 0, 0};
  static const float kColour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
  const std::vector<uint32_t> texels(static_cast<size_t>(kW * kH), 0xff336699u);
  struct Case {
    const char* name;
    std::function<void(uint32_t)> steps;
    bool storageMade;
  };
  const Case cases[] = {
      {"bound as the target", [](uint32_t t) { Bind(t); }, false},
      {"cleared to zero as the target", [](uint32_t t) { Bind(t); Clear(kZero); }, false},
      {"cleared to a colour as the target", [](uint32_t t) { Bind(t); Clear(kColour); }, false},
      {"cleared to a colour, then to zero", [](uint32_t t) { Bind(t); Clear(kColour); Clear(kZero); }, false},
      {"cleared to a colour, then its depth alone",
       [](uint32_t t) { Bind(t); Clear(kColour); GlDevice_Clear(6, kZero, 0.5f, 3); }, false},
      {"cleared to a colour at once", [](uint32_t t) { Bind(t); GlDevice_ClearColourNow(kColour); }, false},
      {"cleared, then sampled", [](uint32_t t) { Bind(t); Clear(kColour); GlTexture_Bind(0, t, 1); GlTexture_Bind(0, 0, 1); }, true},
      {"sampled", [](uint32_t t) { GlTexture_Bind(0, t, 1); GlTexture_Bind(0, 0, 1); }, true},
      {"uploaded into", [&](uint32_t t) { GlTexture_Upload(t, 6, 0, 0, 0, kW, kH, texels.data(), kW * kH * 4); }, true},
      {"uploaded into while bound, then cleared",
       [&](uint32_t t) {
         Bind(t);
         GlTexture_Upload(t, 6, 0, 0, 0, kW, kH, texels.data(), kW * kH * 4);
         Clear(kColour);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t eager = GlTexture_CreateWindowOrdered(kW, kH);
    c.steps(eager);
    GlRenderTargets_Apply(kNone, {});
    const std::vector<uint32_t> expected = Read(eager);
    GlTexture_Delete(eager);
    GlTexture_FrameShown();
    GlTexture_FrameShown();  // the eager one is no spare for the next

    const uint32_t t = GlTexture_CreateWindowOrderedOnDemand(kW, kH);
    ASSERT_NE(t, 0u);
    EXPECT_FALSE(GlTexture_HasStorage(t));
    c.steps(t);
    EXPECT_EQ(GlTexture_HasStorage(t), c.storageMade);
    GlRenderTargets_Apply(kNone, {});
    EXPECT_EQ(Read(t), expected) << "a read makes it, holding what the eager one holds";
    EXPECT_TRUE(GlTexture_HasStorage(t));
    GlTexture_Delete(t);
    GlTexture_FrameShown();
    GlTexture_FrameShown();
  }
}

// One never given storage is not kept for a later texture of its size, and one of a size given
// up lately is that texture, storage and all.
TEST_F(GlTextureOnDemand, OnlyATextureWithStorageIsKeptForTheNextOfItsSize) {
  const uint32_t unmade = GlTexture_CreateWindowOrderedOnDemand(kW, kH);
  GlTexture_Delete(unmade);
  EXPECT_EQ(GlTexture_SpareCount(), 0);
  EXPECT_FALSE(glIsTexture(unmade));
  const uint32_t eager = GlTexture_CreateWindowOrdered(kW, kH);
  GlTexture_Delete(eager);
  ASSERT_EQ(GlTexture_SpareCount(), 1);
  const uint32_t taken = GlTexture_CreateWindowOrderedOnDemand(kW, kH);
  EXPECT_EQ(taken, eager);
  EXPECT_TRUE(GlTexture_HasStorage(taken));
  GlTexture_Delete(taken);
}

// What a frame never shown draws on the frame is dropped: a texture made on demand that such a
// draw targets, or that it samples, is given no storage for it. The next draw that is not dropped
// gives the one still bound to be sampled its storage, which holds what a fresh one holds.
TEST_F(GlTextureOnDemand, TheDrawsAFrameNeverShownDropsMakeNoStorage) {
  const uint32_t target = GlTexture_CreateWindowOrderedOnDemand(kW, kH);
  const uint32_t sampled = GlTexture_CreateWindowOrderedOnDemand(kW, kH);
  Bind(target);
  GlNoRaster_SetFrameUnshown(true);
  GlNoRaster_SetFrameBound(true);
  GlTexture_Bind(0, sampled, 1);
  GlDevice_CountWrite();
  EXPECT_FALSE(GlTexture_HasStorage(target));
  EXPECT_FALSE(GlTexture_HasStorage(sampled));
  GlNoRaster_SetFrameUnshown(false);
  GlDevice_CountWrite();
  EXPECT_TRUE(GlTexture_HasStorage(sampled));
  EXPECT_TRUE(GlTexture_HasStorage(target));
  GlNoRaster_SetFrameBound(false);
  GlTexture_Bind(0, 0, 1);
  EXPECT_EQ(Read(sampled), std::vector<uint32_t>(static_cast<size_t>(kW * kH), 0u));
  GlTexture_Delete(target);
  GlTexture_Delete(sampled);
  GlTexture_FrameShown();
  GlTexture_FrameShown();
}

}  // namespace bw::gl_texture_on_demand_test
