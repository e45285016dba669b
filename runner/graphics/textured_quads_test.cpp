// Textured quads on a real context: where their corners land, and the pixels they leave.

#include "runner/graphics/textured_quads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/colour_corners.h"
#include "runner/graphics/device_rects.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw::textured_quads_test {

constexpr int32_t kSize = 64;

struct Vertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

class TexturedQuads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    Graphics_RenderStates().Reset();
    GR_SetTextureInterpolation(false);
    FullView();
    Graphics_RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Graphics::FlushBatch();
  }
  void TearDown() override { GR_EndFrame(false); }

  static void FullView() {
    GR_SetViewArea(0, 0, kSize, kSize, 0);
    Graphics_DeviceSetViewport(0, 0, kSize, kSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kSize, kSize);
  }
  // A texture of the table from 0xAABBGGRR words, row by row.
  static int32_t Texture(int32_t w, int32_t h, const std::vector<uint32_t>& words) {
    return GR_Texture_CreateFromData(w, h, reinterpret_cast<const uint8_t*>(words.data()),
                                          static_cast<uint32_t>(words.size() * 4), 6);
  }
  static std::vector<Vertex> Pending() {
    return device_test_support::PendingVertices<Vertex>();
  }
  // The pixel at (x, y) from the top-left of the back buffer, as 0xAABBGGRR.
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y) | 0xff000000u;
  }
};

// Six vertices TL, TR, BR, BR, BL, TL with their texture corners, colours and the drawing depth.
TEST_F(TexturedQuads, QuadVerticesComeInTheStandardOrder) {
  bw::Draw_SetDepth(0.25f);
  GPUTexture* t = Graphics_DefaultTexture();
  EXPECT_TRUE(GR_Texture_DrawQuad(t, 1, 2, 3, 4, 5, 6, 7, 8, 0.1f, 0.2f, 0.3f, 0.4f, 11, 12, 13, 14));
  const std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 6u);
  const float xs[6] = {1, 3, 5, 5, 7, 1}, us[6] = {0.1f, 0.3f, 0.3f, 0.3f, 0.1f, 0.1f};
  const float vs[6] = {0.2f, 0.2f, 0.4f, 0.4f, 0.4f, 0.2f};
  const uint32_t cs[6] = {11, 12, 13, 13, 14, 11};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].x, xs[i]) << i;
    EXPECT_EQ(v[i].y, xs[i] + 1) << i;
    EXPECT_EQ(v[i].u, us[i]) << i;
    EXPECT_EQ(v[i].v, vs[i]) << i;
    EXPECT_EQ(v[i].colour, cs[i]) << i;
    EXPECT_EQ(v[i].z, 0.25f) << i;
  }
  bw::Draw_SetDepth(0);
  Graphics::FlushBatch();
}

// With the corner-tag switch on, a textured quad's corners carry their tags (TL none, TR red
// bit 0, BR blue bit 16, BL both) under the colour and alpha it was drawn with.
TEST_F(TexturedQuads, CornerTagsMarkEachCornerWhenSwitchedOn) {
  const int32_t index = Texture(2, 2, std::vector<uint32_t>(4, 0xffffffffu));
  Graphics_DrawSetCornerTags(true);
  EXPECT_TRUE(GR_Texture_Draw(index, 0, 0, 0, 0, 1, 1, 0, 0x00204060u, 1.0f));
  Graphics_DrawSetCornerTags(false);
  const std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 6u);
  const uint32_t cs[6] = {0xff204060u, 0xff204061u, 0xff214060u, 0xff214060u, 0xff214061u,
                          0xff204060u};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, cs[i]) << i;
  EXPECT_TRUE(GR_Texture_Draw(index, 0, 0, 0, 0, 1, 1, 0, 0x00204060u, 1.0f));
  EXPECT_EQ(Pending().back().colour, 0xff204060u) << "switched off: one colour";
  Graphics::FlushBatch();
}

TEST_F(TexturedQuads, WholeTextureCornersRotateAndScale) {
  const int32_t index = Texture(10, 10, std::vector<uint32_t>(100, 0xffffffffu));
  struct Case {
    float angle, xs;
    float tr[2], br[2];
  };
  const float pi = 3.14159265f;
  for (const Case c : {Case{0.0005f, 1, {40, 30}, {40, 40}}, Case{pi / 2, 1, {30, 20}, {40, 20}},
                       Case{0, 2, {50, 30}, {50, 40}}}) {
    ASSERT_TRUE(GR_Texture_Draw(index, 0, 0, 30, 30, c.xs, 1, c.angle, 0xffffffffu, 1));
    const std::vector<Vertex> v = Pending();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[1].x, c.tr[0], 1e-4) << c.angle;
    EXPECT_NEAR(v[1].y, c.tr[1], 1e-4) << c.angle;
    EXPECT_NEAR(v[2].x, c.br[0], 1e-4) << c.angle;
    EXPECT_NEAR(v[2].y, c.br[1], 1e-4) << c.angle;
    EXPECT_EQ(v[0].colour, 0xffffffffu);
    Graphics::FlushBatch();
  }
  // The origin moves the quad back by itself times the scale; half alpha in the top byte.
  ASSERT_TRUE(GR_Texture_Draw(index, 5, 5, 30, 30, 2, 2, 0, 0x0000ff, 0.5f));
  std::vector<Vertex> v = Pending();
  EXPECT_EQ(v[0].x, 20);
  EXPECT_EQ(v[0].y, 20);
  EXPECT_EQ(v[0].colour, 0x7f0000ffu);
  Graphics::FlushBatch();
  EXPECT_FALSE(GR_Texture_Draw(9999, 0, 0, 0, 0, 1, 1, 0, 0, 1)) << "no such texture";
  EXPECT_TRUE(Pending().empty());
  GR_Texture_Free(index);
}

TEST_F(TexturedQuads, AnEmptyImageDrawsAsEightByEight) {
  const int32_t index = Texture(4, 4, std::vector<uint32_t>(16, 0xffffffffu));
  TextureEntry* e = GR_Texture_GetEntry(index);
  e->imageWidth = 0;
  ASSERT_TRUE(GR_Texture_Draw(index, 0, 0, 10, 10, 1, 1, 0, 0xffffffffu, 1));
  const std::vector<Vertex> v = Pending();
  EXPECT_EQ(v[2].x, 18);
  EXPECT_EQ(v[2].y, 18);
  EXPECT_EQ(v[2].u, 1.0f);
  Graphics::FlushBatch();
  GR_Texture_Free(index);
}

// Page entries put their trimmed region where the whole frame would have it.
TEST_F(TexturedQuads, PageEntriesPlaceTheTrimmedRegion) {
  const int32_t index = Texture(32, 32, std::vector<uint32_t>(32 * 32, 0xffffffffu));
  TexturePageEntry p{};
  p.x = 8, p.y = 16, p.width = 4, p.height = 6;
  p.xOffset = 3, p.yOffset = 5, p.targetWidth = 4, p.targetHeight = 6;
  p.boundingWidth = 12, p.boundingHeight = 12;
  p.textureIndex = static_cast<int16_t>(index);
  ASSERT_TRUE(GR_TPE_Draw(&p, 0, 0, 100, 100, 1, 1, 0, 0xffffffffu, 1));
  std::vector<Vertex> v = Pending();
  EXPECT_EQ(v[0].x, 103);
  EXPECT_EQ(v[0].y, 105);
  EXPECT_EQ(v[2].x, 107);
  EXPECT_EQ(v[2].y, 111);
  EXPECT_EQ(v[0].u, 8 / 32.0f);
  EXPECT_EQ(v[2].v, 22 / 32.0f);
  Graphics::FlushBatch();
  // A part lying wholly in the trimmed-away margin draws nothing, and says so as success.
  EXPECT_TRUE(GR_TPE_DrawPart(&p, 0, 0, 2, 2, 0, 0, 1, 1, 0, 0xffffffffu, 1));
  EXPECT_TRUE(Pending().empty());
  // A part overlapping the margin is clipped to the region and moved by what was cut.
  ASSERT_TRUE(GR_TPE_DrawPart(&p, 1, 1, 4, 6, 50, 50, 1, 1, 0, 0xffffffffu, 1));
  v = Pending();
  EXPECT_EQ(v[0].x, 52);
  EXPECT_EQ(v[0].y, 54);
  EXPECT_EQ(v[2].x, 54);
  EXPECT_EQ(v[2].y, 56);
  EXPECT_EQ(v[0].u, 8 / 32.0f);
  EXPECT_EQ(v[2].u, 10 / 32.0f);
  Graphics::FlushBatch();
  ASSERT_TRUE(GR_TPE_DrawSimple(&p, 10, 20, 1));
  v = Pending();
  EXPECT_EQ(v[0].x, 13);
  EXPECT_EQ(v[4].y, 31);
  Graphics::FlushBatch();
  EXPECT_FALSE(GR_TPE_Draw(nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1));
  GR_Texture_Free(index);
}

TEST_F(TexturedQuads, FourColourFormsBuildTheirCornerColours) {
  const int32_t index = Texture(16, 16, std::vector<uint32_t>(256, 0xffffffffu));
  ASSERT_TRUE(GR_Texture_DrawGeneral(index, 2, 4, 8, 8, 10, 10, 1, 1, 0, 0xAA000001u, 2, 3, 4, 0.5f));
  std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].colour, 0x7f000001u) << "alpha truncated, top byte of the colour dropped";
  EXPECT_EQ(v[1].colour, 0x7f000002u);
  EXPECT_EQ(v[2].colour, 0x7f000003u);
  EXPECT_EQ(v[4].colour, 0x7f000004u);
  EXPECT_EQ(v[0].u, 2 / 16.0f);
  EXPECT_EQ(v[2].v, 12 / 16.0f);
  EXPECT_EQ(v[2].x, 18);
  Graphics::FlushBatch();
  TexturePageEntry p{};
  p.x = 0, p.y = 0, p.width = 8, p.height = 8, p.xOffset = 2, p.yOffset = 2;
  p.targetWidth = 8, p.targetHeight = 8, p.boundingWidth = 12, p.boundingHeight = 12;
  p.textureIndex = static_cast<int16_t>(index);
  ASSERT_TRUE(GR_TPE_DrawGeneral(&p, 0, 0, 12, 12, 20, 20, 1, 1, 0, 1, 2, 3, 4, 0.5f));
  v = Pending();
  EXPECT_EQ(v[0].colour, 0x80000001u) << "alpha rounded";
  EXPECT_EQ(v[0].x, 22);
  EXPECT_EQ(v[0].y, 22);
  EXPECT_EQ(v[2].x, 30) << "clipped to the target width";
  Graphics::FlushBatch();
  GR_Texture_Free(index);
}

TEST_F(TexturedQuads, TiledTexturesStartBeforeTheAreaAndStepByTheScaledImage) {
  const int32_t index = Texture(32, 32, std::vector<uint32_t>(32 * 32, 0xffffffffu));
  // Fans are drawn one by one: the last one waits in the batch.
  const int32_t flushes = Graphics_VertexBatchFlushCount();
  ASSERT_TRUE(GR_Texture_DrawTiled(index, 0, 0, 70, 0, 1, 1, true, false, 0, 0, 100, 100,
                                        0xffffffffu, 1));
  std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].x, 70);
  EXPECT_EQ(v[1].x, 102);
  EXPECT_EQ(Graphics_VertexBatchFlushCount() - flushes, 4) << "each fan (columns -26, 6, 38, 70) opens a draw";
  Graphics::FlushBatch();
  ASSERT_TRUE(GR_Texture_DrawTiled(index, 0, 0, 70, 0, 1, 1, true, false, 0, 0, 5, 100,
                                        0xffffffffu, 1));
  v = Pending();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].x, -26);
  Graphics::FlushBatch();
  const int32_t wide = Texture(50, 1, std::vector<uint32_t>(50, 0xffffffffu));
  EXPECT_FALSE(GR_Texture_DrawTiled(wide, 0, 0, 0, 0, 0.01f, 1, true, true, 0, 0, 100, 100,
                                         0xffffffffu, 1))
      << "a tile step of 0";
  // Both directions over a 64 x 64 area of 32-pixel tiles at (0, 0): 2 by 2 tiles.
  ASSERT_TRUE(GR_Texture_DrawTiled(index, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 64, 64,
                                        0xffffffffu, 1));
  EXPECT_EQ(Pixel(1, 1), 0xffffffffu);
  EXPECT_EQ(Pixel(62, 62), 0xffffffffu);
  GR_Texture_Free(wide);
  GR_Texture_Free(index);
}

TEST_F(TexturedQuads, TiledFramesCoverTheViewAndOneFrameUnderPerspective) {
  const int32_t index = Texture(16, 16, std::vector<uint32_t>(256, 0xffffffffu));
  TexturePageEntry p{};
  p.width = 16, p.height = 16, p.targetWidth = 16, p.targetHeight = 16;
  p.boundingWidth = 16, p.boundingHeight = 16;
  p.textureIndex = static_cast<int16_t>(index);
  ASSERT_TRUE(GR_TPE_DrawTiled(&p, 0, 0, 5, 5, 1, 1, true, true, 0, 0, 0, 0, 0xffffffffu, 1));
  // Whole tiles over the culling rectangle and two more, starting a tile before it.
  const ViewCullRectangle r = Graphics_GetViewCullRect();
  const auto count = [](float span) { return static_cast<size_t>(((span + 15) / 16 + 2) * 16 / 16); };
  std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), count(r.right - r.left) * count(r.bottom - r.top) * 6);
  EXPECT_EQ(v[0].x, std::fmod(5 - r.left, 16.0f) + r.left - 16);
  EXPECT_EQ(v[0].y, std::fmod(5 - r.top, 16.0f) + r.top - 16);
  EXPECT_EQ(v[6].x, v[0].x + 16);
  EXPECT_EQ(v[2].x, v[0].x + 16);
  Graphics::FlushBatch();
  Matrix4 projection;
  Graphics::GetMatrix(kMatrixProjection, &projection);
  Matrix4 perspective = projection;
  perspective.m[11] = 1;
  Graphics::SetMatrix(kMatrixProjection, &perspective);
  ASSERT_TRUE(GR_TPE_DrawTiled(&p, 0, 0, 5, 5, 1, 1, true, true, 0, 0, 0, 0, 0xffffffffu, 1));
  v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].x, 5);
  Graphics::FlushBatch();
  Graphics::SetMatrix(kMatrixProjection, &projection);
  EXPECT_FALSE(GR_TPE_DrawTiled(&p, 0, 0, 5, 5, 0.00001f, 1, true, true, 0, 0, 0, 0, 0, 1));
  GR_Texture_Free(index);
}

// A 2 by 2 texture drawn 16 times larger: each texel covers its own quarter, rows the right
// way up, and a surface drawn into and then drawn keeps its rows the right way up too.
TEST_F(TexturedQuads, PixelsOfTexturesAndSurfacesKeepTheirRows) {
  const int32_t index = Texture(2, 2, {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xffffffffu});
  ASSERT_TRUE(GR_Texture_Draw(index, 0, 0, 0, 0, 16, 16, 0, 0xffffffffu, 1));
  EXPECT_EQ(Pixel(8, 8), 0xff0000ffu);
  EXPECT_EQ(Pixel(24, 8), 0xff00ff00u);
  EXPECT_EQ(Pixel(8, 24), 0xffff0000u);
  EXPECT_EQ(Pixel(24, 24), 0xffffffffu);
  EXPECT_EQ(Pixel(40, 40), 0xff000000u);

  const int32_t surface = GR_Texture_Create(32, 32, true, false, 6);
  GPUTexture* target = GR_Texture_GetEntry(surface)->texture;
  ASSERT_TRUE(Graphics::PushRenderTarget());
  ASSERT_TRUE(Graphics::SetRenderTarget(0, target, nullptr));
  GR_SetViewArea(0, 0, 32, 32, 0);
  Graphics_DeviceSetViewport(0, 0, 32, 32, 0, 1);
  Graphics_DeviceSetScissorRect(0, 0, 32, 32);
  Graphics::Clear(0xffff0000u, 1.0f, 0, 1);
  ASSERT_TRUE(GR_Texture_Draw(index, 0, 0, 0, 0, 8, 8, 0, 0xffffffffu, 1));
  Graphics::FlushBatch();
  Graphics::PopRenderTarget();
  FullView();
  const std::vector<uint8_t> back = Graphics::ReadTextureRegion(target, 4, 4, 1, 1);
  ASSERT_EQ(back.size(), 4u);
  uint32_t first;
  std::memcpy(&first, back.data(), 4);
  EXPECT_EQ(first, 0xff0000ffu) << "the surface's top-left is the texture's top-left";
  Graphics::Clear(0xff000000u, 1.0f, 0, 1);
  ASSERT_TRUE(GR_Texture_Draw(surface, 0, 0, 32, 0, 1, 1, 0, 0xffffffffu, 1));
  EXPECT_EQ(Pixel(36, 4), 0xff0000ffu);
  EXPECT_EQ(Pixel(44, 4), 0xff00ff00u);
  EXPECT_EQ(Pixel(36, 12), 0xffff0000u);
  EXPECT_EQ(Pixel(44, 12), 0xffffffffu);
  EXPECT_EQ(Pixel(36, 20), 0xffff0000u) << "the surface's clear colour below the texture";
  GR_Texture_Free(surface);
  GR_Texture_Free(index);
}

// A region copied into a surface lands texel for texel, rows the right way up, and the copy
// leaves the matrices as they were and the last viewport as the scissor rectangle.
TEST_F(TexturedQuads, CopyRegionDrawsIntoTheTargetAndRestoresTheView) {
  const int32_t index = Texture(2, 2, {0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0xffffffffu});
  GPUTexture* source = GR_Texture_GetGPUTexture(index);
  const int32_t surface = GR_Texture_Create(16, 16, true, false, 6);
  GPUTexture* target = GR_Texture_GetEntry(surface)->texture;
  ASSERT_TRUE(Graphics::PushRenderTarget());
  ASSERT_TRUE(Graphics::SetRenderTarget(0, target, nullptr));
  Graphics_SetViewport(0, 0, 16, 16);
  Graphics::Clear(0xff000000u, 1.0f, 0, 1);
  GR_SetViewArea(100, 50, 30, 20, 10);
  Matrix4 before[3];
  for (int k = 0; k < 3; ++k) Graphics::GetMatrix(k, &before[k]);
  Graphics_SetScissor(0, 0, 12, 12);
  Graphics::DrawCopyRegion(target, 4, 6, source, 0, 0, 2, 2);
  for (int k = 0; k < 3; ++k) {
    Matrix4 after;
    Graphics::GetMatrix(k, &after);
    EXPECT_EQ(std::memcmp(&before[k], &after, sizeof after), 0) << k;
  }
  const DeviceRect scissor = Graphics_LastScissor();
  EXPECT_EQ(scissor.w, 16);
  EXPECT_EQ(scissor.h, 16);
  Graphics::PopRenderTarget();
  FullView();
  const std::vector<uint8_t> got = Graphics::ReadTextureRegion(target, 4, 6, 3, 2);
  ASSERT_EQ(got.size(), 24u);
  std::vector<uint32_t> px(6);
  std::memcpy(px.data(), got.data(), 24);
  EXPECT_EQ(px, (std::vector<uint32_t>{0xff0000ffu, 0xff00ff00u, 0xff000000u, 0xffff0000u,
                                       0xffffffffu, 0xff000000u}));
  GR_Texture_Free(surface);
  GR_Texture_Free(index);
}

// A texture the batch still holds is drawn before it is freed, so its pixels arrive.
TEST_F(TexturedQuads, FreeingATextureDrawsTheVerticesThatUseIt) {
  const int32_t index = Texture(1, 1, {0xff00ff00u});
  ASSERT_TRUE(GR_Texture_Draw(index, 0, 0, 0, 0, 8, 8, 0, 0xffffffffu, 1));
  GR_Texture_Free(index);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Pixel(4, 4), 0xff00ff00u);
}

// Without a texture the stage samples the one default texture, opaque white, so the vertex
// colour shows; each frame starts with no stage textures.
TEST_F(TexturedQuads, StagesWithoutATextureSampleTheDefaultWhite) {
  GPUTexture* white = Graphics_DefaultTexture();
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->width, 16);
  EXPECT_TRUE(GR_Texture_DrawQuad(nullptr, 0, 0, 8, 0, 8, 8, 0, 8, 0, 0, 1, 1, 0xff00ff00u,
                                       0xff00ff00u, 0xff00ff00u, 0xff00ff00u));
  EXPECT_EQ(Pixel(4, 4), 0xff00ff00u);
  GR_EndFrame(false);
  ASSERT_TRUE(GR_BeginFrame());
  for (int32_t stage = 0; stage < 8; ++stage) EXPECT_EQ(Graphics_StageTexture(stage), nullptr);
}

// A stage's pending mip setting decides whether the texture it binds gets a mip chain.
TEST_F(TexturedQuads, StageMipSettingBuildsTheMipChain) {
  const int32_t index = Texture(16, 16, std::vector<uint32_t>(256, 0xffffffffu));
  GPUTexture* t = GR_Texture_GetGPUTexture(index);
  Graphics_RenderStates().SetSamplerState(2, kSsMipEnable, 1);
  Graphics::BindStageTexture(2, t, false);
  ASSERT_NE(t->resources, nullptr);
  EXPECT_EQ(t->resources->levels, 5);
  Graphics::BindStageTexture(2, nullptr, false);
  Graphics_RenderStates().SetSamplerState(2, kSsMipEnable, 0);
  GR_Texture_Free(index);
}

}  // namespace bw::textured_quads_test
