// A batch whose triangles have one colour each, under a transform that leaves w at 1, is drawn
// with programs that take the colour from one vertex and the texture coordinates without
// perspective. Each scene here is drawn with those programs and with the interpolating ones, and
// the two frames must agree in every pixel; the scenes where the shortcut does not hold (corner
// colours anywhere in the batch, a perspective projection) must not take it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/gl_device.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw::one_colour_programs_test_detail {

constexpr int32_t kSize = 64;

using Graphics::ColourVertex;
using Graphics::TexturedVertex;

class OneColourPrograms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
    ASSERT_TRUE(Device_Exists());
    // Texels of every alpha and unrelated colours, so that any change of weight or colour shows.
    std::vector<uint32_t> texels(16 * 16);
    uint32_t seed = 7;
    for (uint32_t& t : texels) {
      seed = seed * 1103515245u + 12345u;
      t = seed ^ (seed >> 13);
    }
    s_texture = Graphics::CreateTextureFromPixels(texels.data(), 16 * 16 * 4, 16, 16, nullptr, 6);
    ASSERT_NE(s_texture, nullptr);
  }
  static void TearDownTestSuite() {
    Graphics::FreeTexture(s_texture), s_texture = nullptr;
    GR_Shutdown();
    Window_Destroy();
  }
  void TearDown() override { VertexBatch_OneColourPrograms() = true; }

  static void Fresh() { device_test_support::ResetSquareView(kSize); }
  // The frame after the scene, drawn over a background of every colour; *used is the count of
  // draws that took the one-colour programs.
  static std::vector<uint32_t> Draw(const std::function<void()>& scene, bool allowed, int64_t* used) {
    VertexBatch_OneColourPrograms() = allowed;
    Fresh();
    EXPECT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    for (int32_t y = 0; y < kSize; y += 8)
      for (int32_t x = 0; x < kSize; x += 8)
        ColourQuad(float(x), float(y), float(x + 8), float(y + 8), 0x80000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8);
    // Its quads have a colour each: the background is never drawn with the one-colour programs.
    Graphics::FlushBatch();
    const int64_t before = VertexBatch_OneColourDraws();
    scene();
    Graphics::FlushBatch();
    *used = VertexBatch_OneColourDraws() - before;
    std::vector<uint32_t> pixels = device_test_support::BackBufferSquare(kSize);
    GR_EndFrame(false);
    Fresh();
    VertexBatch_OneColourPrograms() = true;
    return pixels;
  }

  // A textured quad, its corners' colours top-left, top-right, bottom-left, bottom-right and
  // depths likewise.
  static void Quad(float x0, float y0, float x1, float y1, const uint32_t c[4], const float z[4] = kFlat,
                   float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, s_texture, Graphics::kFormatTextured, 6));
    v[0] = {u0, v0, c[0], x0, y0, z[0]}, v[1] = {u1, v0, c[1], x1, y0, z[1]}, v[2] = {u0, v1, c[2], x0, y1, z[2]};
    v[3] = v[1], v[4] = {u1, v1, c[3], x1, y1, z[3]}, v[5] = v[2];
  }
  static void ColourQuad(float x0, float y0, float x1, float y1, uint32_t c) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    v[0] = {x0, y0, 0, c}, v[1] = {x1, y0, 0, c}, v[2] = {x0, y1, 0, c};
    v[3] = v[1], v[4] = {x1, y1, 0, c}, v[5] = v[2];
  }
  // Quads placed by a fixed sequence at fractional corners, stretched and shrunk, all of colour c.
  static void Pile(int32_t n, uint32_t seed, uint32_t c) {
    const uint32_t corners[4] = {c, c, c, c};
    for (int32_t i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      const float x = float((seed >> 8) % 48) + 0.25f * float(seed & 3);
      const float y = float((seed >> 16) % 48) + 0.375f * float((seed >> 2) & 3);
      const float w = 3.0f + float((seed >> 24) % 30);
      Quad(x, y, x + w, y + w * 0.75f, corners);
    }
  }

  static constexpr float kFlat[4] = {0, 0, 0, 0};
  static GPUTexture* s_texture;
};
GPUTexture* OneColourPrograms::s_texture = nullptr;

TEST_F(OneColourPrograms, DrawTheSamePixelsAsTheInterpolatingProgramsAndOnlyWhereTheyMay) {
  struct Case {
    const char* what;
    bool oneColour;  // whether the scene's draws may take the one-colour programs
    std::function<void()> scene;
  };
  const Case cases[] = {
      {"translucent tinted quads, filtered", true,
       [] {
         RenderStates().SetSamplerState(0, kSsMagFilter, 1);
         RenderStates().SetSamplerState(0, kSsMinFilter, 1);
         Pile(30, 1, 0xa060c0f0u);
       }},
      {"texel for pixel, nearest, as text is drawn", true,
       [] {
         RenderStates().SetSamplerState(0, kSsMagFilter, 0);
         RenderStates().SetSamplerState(0, kSsMinFilter, 0);
         const uint32_t white[4] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
         for (int32_t i = 0; i < 4; ++i)
           Quad(float(3 + 16 * i), float(5 + 13 * i), float(19 + 16 * i), float(21 + 13 * i), white);
       }},
      {"additive blending", true,
       [] {
         RenderStates().SetRenderState(kRsDestBlend, 2);
         Pile(20, 2, 0x70ff8040u);
       }},
      {"colour quads of one colour", true,
       [] {
         for (int32_t i = 0; i < 6; ++i)
           ColourQuad(1.5f + 9.25f * float(i), 2.0f + 7.5f * float(i), 20.0f + 7.0f * float(i), 60.5f - 3.0f * float(i),
                      0x9033cc77u);
       }},
      {"a colour for each corner", false,
       [] {
         const uint32_t corners[4] = {0xffff0000u, 0x8000ff00u, 0xc00000ffu, 0x40ffffffu};
         Quad(2.5f, 3.25f, 60.0f, 58.75f, corners);
       }},
      {"a colour for each quad", true,
       [] {
         for (uint32_t i = 0; i < 12; ++i) Pile(1, 20 + i, 0x30102030u + i * 0x0c0f1d05u);
       }},
      {"quads of one colour and the last with a colour for each corner", false,
       [] {
         Pile(10, 3, 0xc0ffc080u);
         const uint32_t corners[4] = {0xc0ffc080u, 0xc0ffc080u, 0xc0ffc080u, 0xc0ffc081u};
         Quad(10.5f, 10.5f, 50.0f, 40.0f, corners);
       }},
      {"one colour under a perspective projection", false,
       [] {
         // Clip coordinates straight from the vertices with w taken from their depth: the quad
         // leans away, so its texture coordinates must be interpolated with perspective.
         Matrix4 identity, projection;
         Matrix_Identity(&identity);
         Matrix_Identity(&projection);
         projection.m[10] = 0.5f, projection.m[11] = 1.0f, projection.m[15] = 0.0f;
         Graphics::SetMatrices(&identity, &identity, &projection);
         const uint32_t c[4] = {0xd0ffffffu, 0xd0ffffffu, 0xd0ffffffu, 0xd0ffffffu};
         const float z[4] = {1.0f, 1.0f, 3.0f, 3.0f};
         auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, s_texture, Graphics::kFormatTextured, 6));
         v[0] = {0, 0, c[0], -0.9f * z[0], -0.9f * z[0], z[0]}, v[1] = {1, 0, c[1], 0.9f * z[1], -0.9f * z[1], z[1]};
         v[2] = {0, 1, c[2], -0.9f * z[2], 0.9f * z[2], z[2]};
         v[3] = v[1], v[4] = {1, 1, c[3], 0.9f * z[3], 0.9f * z[3], z[3]}, v[5] = v[2];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t usedReference = 0, used = 0;
    const std::vector<uint32_t> reference = Draw(c.scene, false, &usedReference);
    const std::vector<uint32_t> pixels = Draw(c.scene, true, &used);
    ASSERT_EQ(reference.size(), size_t(kSize) * kSize);
    EXPECT_EQ(usedReference, 0);
    if (c.oneColour) EXPECT_GT(used, 0);
    else EXPECT_EQ(used, 0);
    int32_t differing = 0, first = -1;
    for (size_t i = 0; i < reference.size(); ++i)
      if (pixels[i] != reference[i] && differing++ == 0) first = int32_t(i);
    EXPECT_EQ(differing, 0) << "first at (" << first % kSize << ", " << first / kSize << "): "
                            << std::hex << (first >= 0 ? pixels[first] : 0) << " against "
                            << (first >= 0 ? reference[first] : 0);
  }
}

}  // namespace bw::one_colour_programs_test_detail
