#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_texture.h"
#include "platform/sdl_window.h"
#include "tests/fixtures/platform/hidden_gl_window.h"

namespace bw::gl_texture_spares_test {

class GlTextureSpares : public testing_gl::HiddenGlWindow {
 protected:
  // A window-ordered texture of the size, drawn all over in one colour.
  static uint32_t Drawn(int32_t width, int32_t height) {
    const uint32_t t = GlTexture_CreateWindowOrdered(width, height);
    const std::vector<uint32_t> texels(static_cast<size_t>(width * height), 0xff336699u);
    GlTexture_Upload(t, 6, 0, 0, 0, width, height, texels.data(), width * height * 4);
    return t;
  }
  static std::vector<uint32_t> Read(uint32_t t, int32_t width, int32_t height) {
    std::vector<uint32_t> read(static_cast<size_t>(width * height), 0x12345678u);
    EXPECT_TRUE(GlTexture_Read(t, 6, 0, 0, width, height, read.data()));
    return read;
  }
};

// A window-sized target given up and made again at its size within the next frame (a display
// reset, then the frame that makes its surfaces again) is the one given up, holding nothing of
// what was drawn into it; one of another size, or made two frames on, is made afresh, and one
// given up is deleted once two frames have been shown.
TEST_F(GlTextureSpares, AWindowOrderedTextureGivenUpServesOneOfItsSizeMadeBeforeTwoFramesAreShown) {
  struct Case {
    const char* name;
    int32_t width, height;  // of the one made after
    int framesShownBetween;
    bool reused;
  };
  const Case cases[] = {
      {"same size, same frame", 640, 360, 0, true},
      {"same size, next frame", 640, 360, 1, true},
      {"same size, two frames on", 640, 360, 2, false},
      {"another size", 360, 640, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t given = Drawn(640, 360);
    ASSERT_NE(given, 0u);
    GlTexture_Delete(given);
    EXPECT_EQ(GlTexture_SpareCount(), 1);
    for (int i = 0; i < c.framesShownBetween; ++i) GlTexture_FrameShown();
    const uint32_t made = GlTexture_CreateWindowOrdered(c.width, c.height);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(made == given, c.reused);
    // The one given up is gone when it was not taken and two frames have passed.
    EXPECT_EQ(glIsTexture(given) == GL_TRUE, c.reused || c.framesShownBetween < 2);
    EXPECT_EQ(Read(made, c.width, c.height), std::vector<uint32_t>(static_cast<size_t>(c.width * c.height), 0u));
    GlTexture_Delete(made);
    GlTexture_FrameShown();
    GlTexture_FrameShown();
    EXPECT_EQ(GlTexture_SpareCount(), 0);
    EXPECT_FALSE(glIsTexture(made));
    EXPECT_FALSE(glIsTexture(given));
  }
}

// Textures made otherwise go when they are deleted; many window-ordered ones given up at once
// keep only the last few.
TEST_F(GlTextureSpares, OnlyAFewWindowOrderedTexturesAreKeptAndNoOthers) {
  const uint32_t plain = GlTexture_Create(6, 8, 8, 1);
  GlTexture_Delete(plain);
  EXPECT_FALSE(glIsTexture(plain));
  EXPECT_EQ(GlTexture_SpareCount(), 0);
  std::vector<uint32_t> given;
  for (int i = 0; i < 12; ++i) given.push_back(Drawn(512, 256));
  for (const uint32_t t : given) GlTexture_Delete(t);
  const int32_t kept = GlTexture_SpareCount();
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 12);
  int32_t alive = 0;
  for (const uint32_t t : given) alive += glIsTexture(t) == GL_TRUE;
  EXPECT_EQ(alive, kept);
  // The last given up is among the kept.
  EXPECT_TRUE(glIsTexture(given.back()));
  GlRenderTargets_Release();
  EXPECT_EQ(GlTexture_SpareCount(), 0);
  EXPECT_FALSE(glIsTexture(given.back()));
}

// Below a window's order of size a texture given up goes at once, whatever its size: one taken
// back would be cleared on the device, and the picture written into it next would wait for that.
TEST_F(GlTextureSpares, ASmallWindowOrderedTextureGivenUpIsDeletedAtOnce) {
  struct Case {
    int32_t width, height;
    bool kept;
  };
  const Case cases[] = {{64, 48, false}, {511, 256, false}, {512, 256, true}, {1600, 900, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const uint32_t given = Drawn(c.width, c.height);
    ASSERT_NE(given, 0u);
    GlTexture_Delete(given);
    EXPECT_EQ(GlTexture_SpareCount(), c.kept ? 1 : 0);
    EXPECT_EQ(glIsTexture(given) == GL_TRUE, c.kept);
    // One made again at the size reads as zero either way.
    const uint32_t made = GlTexture_CreateWindowOrdered(c.width, c.height);
    EXPECT_EQ(Read(made, c.width, c.height), std::vector<uint32_t>(static_cast<size_t>(c.width * c.height), 0u));
    GlTexture_Delete(made);
    GlTexture_FrameShown();
    GlTexture_FrameShown();
    EXPECT_EQ(GlTexture_SpareCount(), 0);
  }
}

}  // namespace bw::gl_texture_spares_test
