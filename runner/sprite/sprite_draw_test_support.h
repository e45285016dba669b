#pragma once
// Test support for the sprite drawing tests: a hidden window with the graphics device, sprites
// built straight from page textures (frames on a page) or per-frame textures, the vertices
// waiting in the batch, pixels read back, and the output console's text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/device_test_support.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins_test_support.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/runtime_hooks.h"

namespace bw::sprite_draw_test {

constexpr int32_t kScreen = 64;
// Page colours as 0xAABBGGRR words.
constexpr uint32_t kRed = 0xff0000ffu, kGreen = 0xff00ff00u, kBlue = 0xffff0000u,
                   kWhite = 0xffffffffu;

// What the output console received while the fixture listened.
inline std::string& ConsoleText() {
  static std::string text;
  return text;
}

class SpriteDrawTest : public sprite_test::SpriteTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kScreen, kScreen));
  }
  static void TearDownTestSuite() {
    SpriteTable_Clear();
    GR_Texture_FreeAll();
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    SpriteTest::SetUp();
    savedConsole_ = Runtime_Hooks().mainConsoleWrite;
    ConsoleText().clear();
    Runtime_Hooks().mainConsoleWrite = [](const char* text) { ConsoleText() += text; };
    RenderStates().Reset();
    GR_SetTextureInterpolation(false);
    GR_SetView2D(0, 0, kScreen, kScreen, 0);
    Device_SetViewport(0, 0, kScreen, kScreen, 0, 1);
    Device_SetScissorRect(0, 0, kScreen, kScreen);
    RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Graphics::FlushBatch();
    ::Draw_SetDepth(0);
  }
  void TearDown() override {
    Graphics::FlushBatch();
    GR_EndFrame(false);
    Runtime_Hooks().mainConsoleWrite = savedConsole_;
    SpriteTest::TearDown();
  }

  // A texture of the table from 0xAABBGGRR words, row by row.
  static int32_t Texture(int32_t w, int32_t h, const std::vector<uint32_t>& words) {
    return GR_Texture_CreateFromData(w, h, reinterpret_cast<const uint8_t*>(words.data()),
                                     static_cast<uint32_t>(words.size() * 4), 6);
  }
  // A w x h image of one colour.
  static std::vector<uint32_t> Solid(int32_t w, int32_t h, uint32_t colour) {
    return std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
  }

  // A sprite with no frames yet, its table slot, size and origin set.
  static CSprite* NewSprite(int32_t w, int32_t h, int32_t xOrigin, int32_t yOrigin) {
    CSprite* s = Sprite_Get(Sprite_AddNew());
    s->kind = SpriteKind::Bitmap;
    s->width = w;
    s->height = h;
    s->xOrigin = xOrigin;
    s->yOrigin = yOrigin;
    s->cullRadius = 1 + static_cast<int32_t>(std::sqrt(float(w * w + h * h)));
    return s;
  }
  // One texture per frame, frame i filled by images[i] (w x h each).
  static CSprite* TextureSprite(int32_t w, int32_t h, int32_t xOrigin, int32_t yOrigin,
                                const std::vector<std::vector<uint32_t>>& images) {
    CSprite* s = NewSprite(w, h, xOrigin, yOrigin);
    const int32_t n = static_cast<int32_t>(images.size());
    s->frameCount = n;
    s->textureCount = n;
    s->textures = new int32_t[static_cast<size_t>(n)];
    for (int32_t i = 0; i < n; ++i) s->textures[i] = Texture(w, h, images[i]);
    return s;
  }
  // Frames as page entries on one page texture (owned by the sprite): frame i is the region
  // regions[i] = {x, y, width, height, xOffset, yOffset, targetWidth, targetHeight}.
  static CSprite* PageSprite(int32_t w, int32_t h, int32_t xOrigin, int32_t yOrigin,
                             int32_t pageTexture, const std::vector<std::vector<int16_t>>& regions) {
    CSprite* s = NewSprite(w, h, xOrigin, yOrigin);
    const int32_t n = static_cast<int32_t>(regions.size());
    s->frameCount = n;
    auto** frames = new const TexturePageEntry*[static_cast<size_t>(n)];
    for (int32_t i = 0; i < n; ++i) {
      const std::vector<int16_t>& r = regions[i];
      auto* e = new TexturePageEntry{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7],
                                     static_cast<int16_t>(w), static_cast<int16_t>(h),
                                     static_cast<int16_t>(pageTexture)};
      frames[i] = e;
    }
    s->frames = frames;
    s->frameEntryCount = n;
    s->ownsFrames = true;
    return s;
  }
  // A page of `count` frames side by side, frame i of colour colours[i], each a whole w x h frame.
  static CSprite* StripSprite(int32_t w, int32_t h, int32_t xOrigin, int32_t yOrigin,
                              const std::vector<uint32_t>& colours) {
    const int32_t n = static_cast<int32_t>(colours.size());
    std::vector<uint32_t> page(static_cast<size_t>(w * n * h));
    std::vector<std::vector<int16_t>> regions;
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) page[static_cast<size_t>(y * w * n + i * w + x)] = colours[i];
      regions.push_back({static_cast<int16_t>(i * w), 0, static_cast<int16_t>(w),
                         static_cast<int16_t>(h), 0, 0, static_cast<int16_t>(w),
                         static_cast<int16_t>(h)});
    }
    return PageSprite(w, h, xOrigin, yOrigin, Texture(w * n, h, page), regions);
  }

  // The vertices waiting in the batch (24-byte textured layout).
  static std::vector<Graphics::TexturedVertex> Pending() {
    return device_test_support::PendingVertices<Graphics::TexturedVertex>();
  }
  static void Discard() {
    Graphics::FlushBatch();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Graphics::FlushBatch();
  }
  // The pixel at (x, y) from the top-left of the back buffer, as 0x00BBGGRR.
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y) & 0x00ffffffu;
  }
  // The runtime error a call reports ("<none>" when none).
  static std::string ErrorOf(const std::function<void()>& fn) {
    return code_test::ReportedError(fn);
  }

 private:
  void (*savedConsole_)(const char*) = nullptr;
};

}  // namespace bw::sprite_draw_test
