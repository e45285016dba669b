// Opaque quads drawn front to back with their drawing order as depth give, pixel for pixel, the
// picture drawing them in order gives: across batches, around translucent draws, around the
// script's own use of the depth buffer, other targets and the end of the depth range.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/gl_device.h"
#include "runner/graphics/builtin_programs.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/frame_on_window.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/hidden_quads.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"

namespace bw {
namespace {

constexpr int32_t kDepthOrderSize = 64;

using Graphics::ColourVertex;
using Graphics::TexturedVertex;

class DepthOrder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kDepthOrderSize, kDepthOrderSize));
    ASSERT_TRUE(Graphics_DeviceExists());
    // Opaque textures of distinct texels, so every sampled pixel tells which quad it came from.
    for (int32_t k = 0; k < 2; ++k) {
      std::vector<uint32_t> texels(8 * 8);
      for (int32_t i = 0; i < 64; ++i) texels[i] = 0xff000000u | uint32_t(i * 4) << (k * 8) | uint32_t(k * 0x80) << 16;
      s_textures[k] = Graphics::CreateTextureFromPixels(texels.data(), 64 * 4, 8, 8, nullptr, 6);
      // On the device from the start: a texture is known to be opaque (so that its quads may be
      // ordered) once its pixels are there, and each test orders quads from its first batch on,
      // whichever test runs first.
      Graphics::PrepareTexture(s_textures[k]);
      ASSERT_NE(s_textures[k]->resources, nullptr);
    }
  }
  static void TearDownTestSuite() {
    for (GPUTexture*& t : s_textures) Graphics::FreeTexture(t), t = nullptr;
    GR_Shutdown();
    Window_Destroy();
  }
  void TearDown() override {
    Graphics_DepthOrderEnabled() = true;
    bw::Graphics_DepthOnDemand() = true;
  }

  static void Fresh() {
    Graphics_RenderStates().Reset();
    Graphics_RenderStates().Flush();
    GR_SetViewArea(0, 0, kDepthOrderSize, kDepthOrderSize, 0);
    Graphics_DeviceSetViewport(0, 0, kDepthOrderSize, kDepthOrderSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kDepthOrderSize, kDepthOrderSize);
  }
  // The frame after a scene drawn from a cleared frame.
  static std::vector<uint32_t> Draw(const std::function<void()>& scene) {
    Fresh();
    EXPECT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    scene();
    Graphics::FlushBatch();
    std::vector<uint32_t> pixels;
    uint32_t* block = nullptr;
    int32_t format = 0;
    if (Graphics_DeviceReadBackBuffer(0, 0, kDepthOrderSize, kDepthOrderSize, &block, &format)) {
      pixels.assign(block, block + kDepthOrderSize * kDepthOrderSize);
      std::free(block);
    }
    GR_EndFrame(false);
    Fresh();
    return pixels;
  }

  static void Quad(GPUTexture* t, float x0, float y0, float x1, float y1, uint32_t colour = 0xffffffffu) {
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, t, Graphics::kFormatTextured, 6));
    v[0] = {0, 0, colour, x0, y0, 0}, v[1] = {1, 0, colour, x1, y0, 0}, v[2] = {0, 1, colour, x0, y1, 0};
    v[3] = v[1], v[4] = {1, 1, colour, x1, y1, 0}, v[5] = v[2];
  }
  // A colour quad with its own depth at each corner (top-left, top-right, bottom-left,
  // bottom-right).
  static void DepthQuad(float x0, float y0, float x1, float y1, uint32_t colour, const float z[4]) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    v[0] = {x0, y0, z[0], colour}, v[1] = {x1, y0, z[1], colour}, v[2] = {x0, y1, z[2], colour};
    v[3] = v[1], v[4] = {x1, y1, z[3], colour}, v[5] = v[2];
  }
  // n overlapping quads from texture k (or colour quads for k = 2), placed by a fixed sequence.
  static void Pile(int32_t k, int32_t n, uint32_t seed, uint32_t colour = 0xffffffffu) {
    for (int32_t i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      const float x = static_cast<float>((seed >> 8) % 48) + 0.25f * static_cast<float>(seed & 3);
      const float y = static_cast<float>((seed >> 16) % 48) + 0.5f * static_cast<float>((seed >> 2) & 1);
      const float w = 6.0f + static_cast<float>((seed >> 24) % 14);
      if (k == 2) {
        const float z[4] = {0, 0, 0, 0};
        DepthQuad(x, y, x + w, y + w, (colour & 0xff000000u) | (seed & 0xffffffu), z);
      } else {
        Quad(s_textures[k], x, y, x + w, y + w, colour);
      }
    }
  }
  // Orders handed out so far are those of the quads flushed so far.
  static void SkipOrders(int32_t n) {
    Graphics::FlushBatch();
    Graphics_DepthOrderSkipOrders(n);
  }
  // The depth test (less-or-equal) and depth writes on or off together.
  static void DepthTest(bool on) {
    Graphics_RenderStates().SetRenderState(kRsZTestEnable, on ? 1 : 0);
    Graphics_RenderStates().SetRenderState(kRsZWriteEnable, on ? 1 : 0);
    Graphics_RenderStates().SetRenderState(kRsZFunc, 2);
  }
  // Clip space straight from the vertices: x and y across the target, z the depth itself.
  static void IdentityMatrices() {
    Matrix4 identity;
    Graphics_MatrixIdentity(&identity);
    Graphics::SetMatrices(&identity, &identity, &identity);
  }

  static GPUTexture* s_textures[2];
};
GPUTexture* DepthOrder::s_textures[2] = {};

TEST_F(DepthOrder, OrderedQuadsGiveThePictureOfDrawingInOrder) {
  struct Case {
    const char* what;
    bool ordered;  // whether any quad takes the ordered path
    std::function<void()> scene;
  };
  const float flat09[4] = {0.9f, 0.9f, 0.9f, 0.9f};
  const float flat095[4] = {0.95f, 0.95f, 0.95f, 0.95f};
  const Case cases[] = {
      {"opaque batches over each other", true,
       [] {
         Pile(0, 40, 1);
         Pile(1, 40, 2);
         Pile(2, 30, 3);
         Pile(0, 40, 4);
       }},
      {"translucent draws between", true,
       [] {
         Pile(0, 30, 5);
         Pile(2, 20, 6, 0x80000000u);
         Pile(1, 30, 7);
         Pile(0, 10, 8, 0xc0ffffffu);
         Pile(2, 20, 9);
       }},
      {"additive blending draws in order", false,
       [] {
         Graphics_RenderStates().SetRenderState(kRsDestBlend, 2);
         Pile(0, 30, 10);
         Pile(1, 30, 11);
       }},
      {"depth cleared to another value", false,
       [] {
         Graphics::Clear(0xff000000u, 0.5f, 0, 2);
         Pile(0, 30, 12);
       }},
      {"the script's depth test after ordered quads", true,
       [&flat09, &flat095] {
         Pile(0, 30, 13);
         // Deep enough into the orders that ours lie well in front of the script's depths.
         SkipOrders(kDepthOrderCapacity / 2);
         Pile(1, 30, 14);
         IdentityMatrices();
         Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
         Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 1);
         Graphics_RenderStates().SetRenderState(kRsZFunc, 2);
         DepthQuad(-0.5f, -0.5f, 0.25f, 0.25f, 0xff00ff00u, flat09);
         Graphics_RenderStates().SetRenderState(kRsZTestEnable, 0);
         GR_SetViewArea(0, 0, kDepthOrderSize, kDepthOrderSize, 0);
         Pile(0, 30, 15);
         IdentityMatrices();
         Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
         DepthQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0xffff00ffu, flat095);
       }},
      {"the script's depth test without writes", true,
       [&flat095] {
         Pile(0, 30, 16);
         SkipOrders(kDepthOrderCapacity / 2);
         Pile(1, 20, 17);
         IdentityMatrices();
         Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
         Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 0);
         Graphics_RenderStates().SetRenderState(kRsZFunc, 2);
         DepthQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0xffff00ffu, flat095);
         Graphics_RenderStates().SetRenderState(kRsZTestEnable, 0);
         GR_SetViewArea(0, 0, kDepthOrderSize, kDepthOrderSize, 0);
         Pile(0, 30, 18);
       }},
      {"a depth clear of part of the target between", true,
       [] {
         Pile(0, 30, 19);
         Graphics_DeviceSetViewport(8, 8, 32, 32, 0, 1);
         Graphics::Clear(0xff808080u, 1.0f, 0, 3);
         Graphics_DeviceSetViewport(0, 0, kDepthOrderSize, kDepthOrderSize, 0, 1);
         Pile(1, 30, 20);
       }},
      {"a surface drawn between", true,
       [] {
         Pile(0, 30, 21);
         const int32_t id = Surface_Create(32, 32, -1, 6);
         ASSERT_GE(id, 0);
         Graphics::PushRenderTarget();
         Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(id), Graphics_SurfaceDeviceDepth(id));
         Graphics::Clear(0xff000000u, 1.0f, 0, 7);
         Pile(1, 20, 22);
         Graphics::PopRenderTarget();
         Pile(1, 30, 23);
         Quad(Graphics_SurfaceDeviceTexture(id), 4, 4, 36, 36);
         Pile(0, 30, 24);
         Graphics::FlushBatch();
         Surface_Free(id, true);
       }},
      {"quads written corner by corner, as textured quads are", true,
       [] {
         Pile(0, 30, 46);  // starts the orders: a lone quad does not
         for (int32_t i = 0; i < 40; ++i) {
           const float x = static_cast<float>(i % 8) * 6, y = static_cast<float>(i / 8) * 9;
           GR_Texture_DrawQuad(s_textures[i & 1], x, y, x + 20, y + 1, x + 17, y + 23, x - 2, y + 15, 0, 0, 1,
                                    1, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu);
         }
       }},
      // A target's depth buffer is made for orders only by a batch of more than one quad: quads
      // each of a batch of its own, alone on the target, draw in order without it.
      {"lone quads alone", false,
       [] {
         for (int32_t i = 0; i < 40; ++i) {
           const float x = static_cast<float>(i % 8) * 6, y = static_cast<float>(i / 8) * 9;
           Quad(s_textures[i & 1], x, y, x + 20, y + 20, 0xffffffffu);
         }
       }},
      {"the end of the depth range", true,
       [] {
         Pile(0, 30, 25);
         SkipOrders(kDepthOrderCapacity);
         Pile(1, 30, 26);  // starts the orders again from a cleared buffer
         SkipOrders(kDepthOrderCapacity - 60);
         Pile(0, 30, 27);  // the last orders there are
         Pile(1, 30, 28);
       }},
      // More quads than a batch holds: full batches wait for the batch that continues them.
      {"full batches of one texture", true, [] { Pile(0, 7000, 30); }},
      {"waiting batches, then translucent quads and a state change", true,
       [] {
         Pile(0, 6000, 31);
         Pile(2, 20, 32, 0x80000000u);
         Pile(0, 6000, 33);
         Graphics_RenderStates().SetRenderState(kRsDestBlend, 2);
         Pile(0, 3000, 34);
       }},
      {"waiting batches, then a clear", true,
       [] {
         Pile(1, 6000, 35);
         Graphics::Clear(0xff204060u, 1.0f, 0, 1);
         Pile(0, 3000, 36);
         Graphics_DeviceSetViewport(8, 8, 32, 32, 0, 1);
         Pile(1, 6000, 37);
         Graphics::Clear(0xff808080u, 1.0f, 0, 3);
         Graphics_DeviceSetViewport(0, 0, kDepthOrderSize, kDepthOrderSize, 0, 1);
       }},
      {"waiting batches at the end of the depth range", true,
       [] {
         Pile(0, 100, 38);
         SkipOrders(kDepthOrderCapacity - 4100);
         Pile(1, 7000, 39);
       }},
      {"quads beyond the near and far planes", true,
       [] {
         Pile(0, 30, 29);
         IdentityMatrices();
         const float behind[4] = {1.5f, 1.5f, 1.5f, 1.5f};
         const float across[4] = {-0.5f, 0.5f, 0.5f, 1.5f};
         DepthQuad(-1, -1, 1, 1, 0xff0000ffu, behind);
         DepthQuad(-0.9f, -0.8f, 0.7f, 0.6f, 0xffff0000u, across);
         const float before[4] = {-0.5f, 0.5f, -0.25f, 0.75f};
         DepthQuad(-0.2f, -0.9f, 0.9f, 0.3f, 0xff00ffffu, before);
       }},
      // Quads that nearer ones hide are left out: the views and states that decide it.
      {"a turned view, where quads hide nothing", true,
       [] {
         GR_SetViewArea(0, 0, kDepthOrderSize, kDepthOrderSize, 30.0f);
         Pile(0, 3000, 40);
       }},
      {"a viewport and scissor away from the corner", true,
       [] {
         Graphics_DeviceSetViewport(5, 7, 50, 40, 0, 1);
         Graphics_DeviceSetScissorRect(9, 3, 41, 60);
         Pile(1, 3000, 41);
         Graphics_DeviceSetViewport(0, 0, kDepthOrderSize, kDepthOrderSize, 0, 1);
         Graphics_DeviceSetScissorRect(0, 0, kDepthOrderSize, kDepthOrderSize);
         Pile(0, 200, 42);
       }},
      {"faces culled either way", true,
       [] {
         Pile(0, 1000, 43);
         Graphics_RenderStates().SetRenderState(kRsCullMode, 1);
         Pile(1, 3000, 44);
         Graphics_RenderStates().SetRenderState(kRsCullMode, 2);
         Pile(0, 3000, 45);
       }},
  };
  const int64_t hiddenBefore = Graphics_HiddenQuadsCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graphics_DepthOrderEnabled() = false;
    const std::vector<uint32_t> inOrder = Draw(c.scene);
    Graphics_DepthOrderEnabled() = true;
    const int32_t before = Graphics_DepthOrderQuadsDrawn();
    const std::vector<uint32_t> ordered = Draw(c.scene);
    ASSERT_EQ(inOrder.size(), static_cast<size_t>(kDepthOrderSize * kDepthOrderSize));
    EXPECT_EQ(Graphics_DepthOrderQuadsDrawn() > before, c.ordered);
    int32_t differing = 0, first = -1;
    for (size_t i = 0; i < inOrder.size(); ++i) {
      if (inOrder[i] != ordered[i]) {
        if (first < 0) first = static_cast<int32_t>(i);
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "first at (" << first % kDepthOrderSize << ", " << first / kDepthOrderSize << "): "
                            << std::hex << (first >= 0 ? inOrder[first] : 0) << " drawn in order, "
                            << (first >= 0 ? ordered[first] : 0) << " ordered";
  }
  EXPECT_GT(Graphics_HiddenQuadsCount(), hiddenBefore);
}

// A surface's depth is the script's to read: the orders given to its quads are gone whenever it
// is read, bound or not, and what a script wrote with the depth test stays.
TEST_F(DepthOrder, ASurfacesDepthReadsAsTheScriptLeftIt) {
  const int32_t id = Surface_Create(32, 32, -1, 6);
  ASSERT_GE(id, 0);
  const auto allOf = [](const std::vector<float>& depths, float value) {
    if (depths.size() != 32u * 32u) return false;
    for (float d : depths)
      if (d != value) return false;
    return true;
  };
  Fresh();
  ASSERT_TRUE(GR_BeginFrame());
  Graphics::PushRenderTarget();
  Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(id), Graphics_SurfaceDeviceDepth(id));
  Graphics_DeviceSetViewport(0, 0, 32, 32, 0, 1);
  Graphics_DeviceSetScissorRect(0, 0, 32, 32);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  const int32_t before = Graphics_DepthOrderQuadsDrawn();
  Pile(0, 200, 48);
  Graphics::FlushBatch();
  EXPECT_GT(Graphics_DepthOrderQuadsDrawn(), before);
  EXPECT_TRUE(allOf(Graphics::ReadDepthTexture(Graphics_SurfaceDeviceDepth(id)), 1.0f)) << "read while bound";
  Pile(1, 200, 49);
  Graphics::PopRenderTarget();
  EXPECT_TRUE(allOf(Graphics::ReadDepthTexture(Graphics_SurfaceDeviceDepth(id)), 1.0f)) << "read after it was left";
  // Left for a surface whose depth buffer is made as it is bound.
  Graphics::PushRenderTarget();
  Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(id), Graphics_SurfaceDeviceDepth(id));
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Pile(0, 200, 50);
  const int32_t fresh = Surface_Create(32, 32, -1, 6);
  ASSERT_GE(fresh, 0);
  Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(fresh), Graphics_SurfaceDeviceDepth(fresh));
  Graphics::PopRenderTarget();
  EXPECT_TRUE(allOf(Graphics::ReadDepthTexture(Graphics_SurfaceDeviceDepth(id)), 1.0f)) << "left for a new surface";
  GR_EndFrame(false);
  Fresh();
  Surface_Free(fresh, true);
  Surface_Free(id, true);
}


// A surface's depth buffer is made when a draw first needs it: each scene, drawn on a fresh
// surface, gives the same pixels and the same depth as with the buffer made when the surface is
// bound, and a scene that never tests depth (nor orders its quads by it) makes no buffer.
TEST_F(DepthOrder, ASurfacesDepthIsMadeWhenADrawFirstNeedsIt) {
  constexpr int32_t kSide = 32;
  const float nearZ[4] = {-0.4f, -0.4f, -0.4f, -0.4f}, farZ[4] = {0.6f, 0.6f, 0.6f, 0.6f};
  const float slope[4] = {-0.9f, 0.9f, -0.9f, 0.9f};
  const auto depthTest = [](bool on) {
    Graphics_RenderStates().SetRenderState(kRsZTestEnable, on ? 1 : 0);
    Graphics_RenderStates().SetRenderState(kRsZWriteEnable, on ? 1 : 0);
    Graphics_RenderStates().SetRenderState(kRsZFunc, 2);
  };
  struct Scene {
    const char* name;
    bool usesDepth;
    std::function<void()> draw;
  };
  const Scene scenes[] = {
      {"translucent quads after a clear", false,
       [] {
         Graphics::Clear(0xff000000u, 1.0f, 0, 7);
         Pile(2, 40, 60, 0x80ffffffu);
       }},
      {"a depth test after a clear to the middle", true,
       [&] {
         Graphics::Clear(0xff000000u, 0.5f, 0, 7);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-1, -1, 0.5f, 0.5f, 0xff00ff00u, farZ);
         DepthQuad(-0.5f, -0.5f, 1, 1, 0xffff0000u, nearZ);
         DepthQuad(-1, -1, 1, 1, 0xff0000ffu, slope);
         depthTest(false);
       }},
      {"a depth test on a depth buffer never cleared", true,
       [&] {
         Graphics::Clear(0xff000000u, 1.0f, 0, 1);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-1, -1, 1, 1, 0xff0000ffu, slope);
         depthTest(false);
       }},
      {"opaque quads, then the script's depth test", true,
       [&] {
         Graphics::Clear(0xff000000u, 1.0f, 0, 7);
         Pile(0, 30, 61);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0xffff00ffu, farZ);
         depthTest(false);
       }},
      {"a clear of part of the surface, then a depth test", true,
       [&] {
         Graphics::Clear(0xff000000u, 1.0f, 0, 7);
         Graphics_DeviceSetViewport(0, 0, kSide / 2, kSide / 2, 0, 1);
         Graphics::Clear(0xff204060u, 0.25f, 0, 7);
         Graphics_DeviceSetViewport(0, 0, kSide, kSide, 0, 1);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-1, -1, 1, 1, 0xff00ff00u, slope);
         depthTest(false);
       }},
  };
  struct Drawn {
    std::vector<uint8_t> colour;
    std::vector<float> depth;
    bool depthMade = false;
  };
  const auto drawOn = [&](const Scene& scene, bool onDemand) {
    bw::Graphics_DepthOnDemand() = onDemand;
    const int32_t id = Surface_Create(kSide, kSide, -1, 6);
    Drawn d;
    if (id < 0) return d;
    Fresh();
    EXPECT_TRUE(GR_BeginFrame());
    Graphics::PushRenderTarget();
    Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(id), Graphics_SurfaceDeviceDepth(id));
    Graphics_DeviceSetViewport(0, 0, kSide, kSide, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kSide, kSide);
    scene.draw();
    Graphics::FlushBatch();
    d.depthMade = Graphics_SurfaceDeviceDepth(id)->resources != nullptr;
    Graphics::PopRenderTarget();
    d.colour = Graphics::ReadTextureRegion(Graphics_SurfaceDeviceTexture(id), 0, 0, kSide, kSide);
    d.depth = Graphics::ReadDepthTexture(Graphics_SurfaceDeviceDepth(id));
    GR_EndFrame(false);
    Fresh();
    Surface_Free(id, true);
    return d;
  };
  for (const Scene& scene : scenes) {
    const Drawn made = drawOn(scene, false), onDemand = drawOn(scene, true);
    ASSERT_EQ(made.colour.size(), size_t(kSide * kSide * 4)) << scene.name;
    EXPECT_TRUE(made.depthMade) << scene.name;
    EXPECT_EQ(onDemand.depthMade, scene.usesDepth) << scene.name;
    EXPECT_EQ(onDemand.colour, made.colour) << scene.name;
    EXPECT_EQ(onDemand.depth, made.depth) << scene.name;
  }
}

}  // namespace
namespace {

// The frame's depth and stencil clear waits for a draw that needs them: each scene gives the frame
// the picture it has with the clear sent at once, and a frame that never tests depth (nor orders
// its quads by it) sends the device no depth clear at all.
TEST_F(DepthOrder, TheFramesDepthClearWaitsForADrawThatNeedsIt) {
  const float nearZ[4] = {-0.4f, -0.4f, -0.4f, -0.4f}, farZ[4] = {0.6f, 0.6f, 0.6f, 0.6f};
  const float slope[4] = {-0.9f, 0.9f, -0.9f, 0.9f};
  const auto depthTest = [](bool on) {
    Graphics_RenderStates().SetRenderState(kRsZTestEnable, on ? 1 : 0);
    Graphics_RenderStates().SetRenderState(kRsZWriteEnable, on ? 1 : 0);
    Graphics_RenderStates().SetRenderState(kRsZFunc, 2);
  };
  struct Scene {
    const char* name;
    bool usesDepth;
    std::function<void()> draw;
  };
  const Scene scenes[] = {
      {"translucent quads", false, [] { Pile(2, 40, 70, 0x80ffffffu); }},
      {"a second clear, then translucent quads", false,
       [] {
         Graphics::Clear(0xff102030u, 1.0f, 0, 7);
         Pile(2, 40, 71, 0x80ffffffu);
       }},
      {"a depth test after a clear to the middle", true,
       [&] {
         Graphics::Clear(0xff000000u, 0.5f, 0, 6);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-1, -1, 0.5f, 0.5f, 0xff00ff00u, farZ);
         DepthQuad(-0.5f, -0.5f, 1, 1, 0xffff0000u, nearZ);
         DepthQuad(-1, -1, 1, 1, 0xff0000ffu, slope);
         depthTest(false);
       }},
      {"depth tested quads drawn twice over without a clear between", true,
       [&] {
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-1, -1, 1, 1, 0xff0000ffu, slope);
         DepthQuad(-1, -1, 1, 1, 0xffff00ffu, farZ);
         depthTest(false);
       }},
      {"opaque quads, then a depth test", true,
       [&] {
         Pile(0, 30, 72);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0xffff00ffu, farZ);
         depthTest(false);
       }},
      {"a clear of depth alone to the middle, then a depth test", true,
       [&] {
         Graphics::Clear(0, 0.5f, 0, 2);
         IdentityMatrices();
         depthTest(true);
         DepthQuad(-1, -1, 1, 1, 0xff00ffffu, slope);
         depthTest(false);
       }},
  };
  for (const Scene& scene : scenes) {
    bw::Graphics_DepthOnDemand() = false;
    const std::vector<uint32_t> sent = Draw(scene.draw);
    bw::Graphics_DepthOnDemand() = true;
    const uint64_t before = GlDevice_DepthClears();
    const std::vector<uint32_t> kept = Draw(scene.draw);
    const uint64_t depthClears = GlDevice_DepthClears() - before;
    ASSERT_EQ(sent.size(), size_t(kDepthOrderSize * kDepthOrderSize)) << scene.name;
    EXPECT_EQ(kept, sent) << scene.name;
    if (!scene.usesDepth) EXPECT_EQ(depthClears, 0u) << scene.name;
    else EXPECT_GE(depthClears, 1u) << scene.name;
  }
}

// The frame drawn in a target of its own (a back buffer that cannot hold it, the frame not moved
// onto the window) binds that target without a depth buffer until its first draw, or a clear of
// its depth or stencil that is sent rather than kept: each scene gives the picture of a depth
// buffer made with the target, and a frame of kept clears alone makes none.
TEST_F(DepthOrder, TheFrameTargetsDepthIsMadeWhenFirstNeeded) {
  const float farZ[4] = {0.6f, 0.6f, 0.6f, 0.6f};
  const float slope[4] = {-0.9f, 0.9f, -0.9f, 0.9f};
  const struct Scene {
    const char* name;
    bool makesDepth;
    std::function<void()> draw;
  } scenes[] = {
      {"the frame's clear alone", false, [] {}},
      {"a second clear of everything", false, [] { Graphics::Clear(0xff405060u, 1.0f, 0, 7); }},
      {"translucent quads", true, [] { Pile(2, 40, 80, 0x80ffffffu); }},
      {"a clear of colour alone, then translucent quads", true,
       [] {
         Graphics::Clear(0xff203040u, 1.0f, 0, 1);
         Pile(2, 40, 81, 0x80ffffffu);
       }},
      {"opaque quads ordered by depth", true, [] { Pile(0, 30, 82); }},
      {"a clear of colour alone, then opaque quads", true,
       [] {
         Graphics::Clear(0xff102030u, 1.0f, 0, 1);
         Pile(1, 30, 83);
       }},
      {"a clear of depth alone to the middle, then a depth test", true,
       [&] {
         Graphics::Clear(0, 0.5f, 0, 2);
         IdentityMatrices();
         DepthTest(true);
         DepthQuad(-1, -1, 1, 1, 0xff00ffffu, slope);
         DepthTest(false);
       }},
      {"a clear of stencil alone, then opaque quads and a depth test", true,
       [&] {
         Graphics::Clear(0, 1.0f, 3, 4);
         Pile(0, 20, 84);
         IdentityMatrices();
         DepthTest(true);
         DepthQuad(-0.75f, -0.75f, 0.75f, 0.75f, 0xffff00ffu, farZ);
         DepthTest(false);
       }},
  };
  const auto ownTarget = [] {
    Graphics_FrameOnWindowAllowed() = false;
    Graphics_FrameMoveAllowed() = false;
    Graphics::RecreateFrameTarget();
  };
  // The other tests find the frame on the back buffer again, however this one ends.
  struct FrameBack {
    ~FrameBack() {
      Graphics_FrameOnWindowAllowed() = true;
      Graphics_FrameMoveAllowed() = true;
      Graphics::RecreateFrameTarget();
    }
  } frameBack;
  for (const Scene& scene : scenes) {
    ownTarget();
    bw::Graphics_DepthOnDemand() = false;
    const std::vector<uint32_t> made = Draw(scene.draw);
    ownTarget();
    bw::Graphics_DepthOnDemand() = true;
    ASSERT_FALSE(Graphics_FrameOnWindow()) << scene.name;
    // Asked once the scene is drawn, before the read of the frame puts its kept clear in.
    bool depthMade = false;
    const std::vector<uint32_t> onDemand = Draw([&] {
      scene.draw();
      Graphics::FlushBatch();
      const GPUTexture* frame = Graphics_FrameTarget();
      depthMade = frame != nullptr && frame->resources != nullptr && frame->resources->depthBuffer != 0;
    });
    ASSERT_EQ(made.size(), size_t(kDepthOrderSize * kDepthOrderSize)) << scene.name;
    EXPECT_EQ(onDemand, made) << scene.name;
    EXPECT_EQ(depthMade, scene.makesDepth) << scene.name;
  }
}

}  // namespace
namespace {

// Each built-in program's ordered variant is made by the first batch that draws with it: a frame
// of ordered textured quads makes the textured program's alone, and a later frame of ordered
// colour quads adds the colour program's, while the lit and unlit programs, never drawn, make
// none. On a device of its own, so that no draw of another test made one before.
TEST(BuiltinOrderedVariants, AreMadeByTheFirstBatchThatDrawsWithThem) {
  ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kDepthOrderSize, kDepthOrderSize));
  struct CloseAtEnd {
    ~CloseAtEnd() { device_test_support::CloseDevice(); }
  } closeAtEnd;
  std::vector<uint32_t> texels(8 * 8, 0xff3366ccu);
  GPUTexture* texture = Graphics::CreateTextureFromPixels(texels.data(), 8 * 8 * 4, 8, 8, nullptr, 6);
  ASSERT_NE(texture, nullptr);
  Graphics::PrepareTexture(texture);  // known to be opaque, so that its quads may be ordered
  const auto quads = [&](bool textured) {
    for (int32_t i = 0; i < 8; ++i) {
      const float x = float(i * 6), y = float(i * 5), w = 20;
      if (textured) {
        auto* v = static_cast<Graphics::TexturedVertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
        v[0] = {0, 0, 0xffffffffu, x, y, 0}, v[1] = {1, 0, 0xffffffffu, x + w, y, 0}, v[2] = {0, 1, 0xffffffffu, x, y + w, 0};
        v[3] = v[1], v[4] = {1, 1, 0xffffffffu, x + w, y + w, 0}, v[5] = v[2];
      } else {
        const uint32_t c = 0xff000000u | uint32_t(i * 0x1f2f3f);
        auto* v = static_cast<Graphics::ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
        v[0] = {x, y, 0, c}, v[1] = {x + w, y, 0, c}, v[2] = {x, y + w, 0, c};
        v[3] = v[1], v[4] = {x + w, y + w, 0, c}, v[5] = v[2];
      }
    }
  };
  struct Row {
    const char* name;
    bool textured;
    bool made[4];  // the ordered variant of each quad program after the frame
  };
  const Row rows[] = {
      {"ordered textured quads", true, {false, true, false, false}},
      {"then ordered colour quads", false, {true, true, false, false}},
  };
  const BuiltinProgram programs[4] = {kProgramPositionColour, kProgramTextured, kProgramNormalUnlit, kProgramNormalLit};
  for (const Row& row : rows) {
    Graphics_RenderStates().Reset();
    Graphics_RenderStates().Flush();
    GR_SetViewArea(0, 0, kDepthOrderSize, kDepthOrderSize, 0);
    Graphics_DeviceSetViewport(0, 0, kDepthOrderSize, kDepthOrderSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kDepthOrderSize, kDepthOrderSize);
    ASSERT_TRUE(GR_BeginFrame()) << row.name;
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    const int32_t orderedBefore = Graphics_DepthOrderQuadsDrawn();
    quads(row.textured);
    Graphics::FlushBatch();
    EXPECT_GT(Graphics_DepthOrderQuadsDrawn(), orderedBefore) << row.name << ": the quads were ordered";
    GR_EndFrame(false);
    for (int32_t k = 0; k < 4; ++k)
      EXPECT_EQ(Graphics_VertexBatchProgramMade(2, programs[k]), row.made[k]) << row.name << ", program " << programs[k];
  }
  Graphics::FreeTexture(texture);
}

}  // namespace
}  // namespace bw
