#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_texture.h"
#include "platform/sdl_window.h"

namespace bw::gl_context_end_test {

// A context's objects end with it, and so do the names the adapters kept of them: the context
// made next (which may be given the address the deleted one had) draws and reads with objects of
// its own. Both ways a context ends: with its window, and made again in the same window.
TEST(GlContextEnd, TheNamesKeptOfAContextGoWithIt) {
  for (const bool sameWindow : {false, true}) {
    SCOPED_TRACE(sameWindow ? "made again in its window" : "ended with its window");
    PlatformWindowSpec spec;
    spec.width = spec.height = 16;
    spec.hidden = true;
    ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
    ASSERT_TRUE(GlDevice_Init());
    const std::vector<uint32_t> texels(8 * 8, 0xff336699u);
    const auto readBack = [&texels] {
      const uint32_t texture = GlTexture_Create(6, 8, 8, 1);
      GlTexture_Upload(texture, 6, 0, 0, 0, 8, 8, texels.data(), 8 * 8 * 4);
      std::vector<uint32_t> read(texels.size());
      const bool ok = GlTexture_Read(texture, 6, 0, 0, 8, 8, read.data());
      GlTexture_Delete(texture);
      return ok ? read : std::vector<uint32_t>{};
    };
    EXPECT_EQ(readBack(), texels);
    // A target of our own, drawn into and left.
    const uint32_t target = GlTexture_Create(6, 8, 8, 1);
    GlAttachment colour[4] = {{target, false}};
    GlRenderTargets_Apply(colour, {});
    const GlAttachment none[4] = {};
    GlRenderTargets_Apply(none, {});
    EXPECT_GT(GlRenderTargets_Kept(), 0);

    if (sameWindow) {
      ASSERT_TRUE(Window_RecreateContext());
    } else {
      Window_Destroy();
      ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
    }
    EXPECT_EQ(GlRenderTargets_Kept(), 0);
    // The new context's device binds a vertex-array object it made itself, without a fault.
    ASSERT_TRUE(GlDevice_Init());
    EXPECT_EQ(GlDevice_Result(), 0);
    EXPECT_EQ(readBack(), texels);
    GlDevice_Shutdown();
    GlRenderTargets_Release();
    Window_Destroy();
  }
}

}  // namespace bw::gl_context_end_test
