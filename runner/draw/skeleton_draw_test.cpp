// Skeleton drawing on a real context: the triangles a skeleton leaves in the batch, the pixels
// they cover, rotation about the skeleton's position, and the blend states of slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/base/draw_depth.h"
#include "runner/draw/shapes.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_draw.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "runner/sprite/skeleton_state.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"

namespace bw::skeleton_draw_test {

constexpr int32_t kSize = 64;

struct Vertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

class SkeletonDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    Base_FrameSetSpeed(10);
    // The page: the body region (0..16, 0..16) green, the hand region red, the rest blue.
    std::vector<uint32_t> page(32 * 32, 0xffff0000u);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) page[size_t(y * 32 + x)] = 0xff00ff00u;
    for (int y = 0; y < 8; ++y)
      for (int x = 16; x < 20; ++x) page[size_t(y * 32 + x)] = 0xff0000ffu;
    texture_ = GR_Texture_CreateFromData(32, 32, reinterpret_cast<const uint8_t*>(page.data()),
                                              32 * 32 * 4, 6);
    data_ = skeleton_test::Load(texture_);
    ASSERT_TRUE(data_->IsValid()) << data_->GetError();
  }
  void TearDown() override {
    Graphics::FlushBatch();
    data_.reset();
    GR_Texture_Free(texture_);
    Sprite_SkeletonSetBlendModesEnabled(false);
    FrameClock::Reset();
    GR_EndFrame(false);
  }
  static std::vector<Vertex> Pending() {
    return device_test_support::PendingVertices<Vertex>();
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y) | 0xff000000u;
  }

  int32_t texture_ = -1;
  std::unique_ptr<SkeletonSpriteData> data_;
};

TEST_F(SkeletonDraw, SkeletonCoversItsRegionsWithTheirTexels) {
  data_->DrawAnimation("walk", "default", 0, 24, 24, 1, 1, 0, 0xFFFFFF, 1, nullptr, nullptr);
  // The body: a 16 x 16 green square centred on (24, 24).
  EXPECT_EQ(Pixel(24, 24), 0xff00ff00u);
  EXPECT_EQ(Pixel(17, 17), 0xff00ff00u);
  EXPECT_EQ(Pixel(14, 24), 0xff000000u);
  // The hand: a 4 x 4 red square 20 units right of the root.
  EXPECT_EQ(Pixel(44, 24), 0xff0000ffu);
  EXPECT_EQ(Pixel(50, 24), 0xff000000u);
}

TEST_F(SkeletonDraw, ColourAndAlphaTintEveryVertex) {
  Draw_SetDepth(0.5f);
  data_->DrawAnimation(nullptr, nullptr, 0, 24, 24, 1, 1, 0, 0x0000FF, 0.5f, nullptr, nullptr);
  const std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 12u);  // two quads: body and hand (the bounding box draws nothing)
  for (const Vertex& vertex : v) {
    EXPECT_EQ(vertex.colour, 0x7F0000FFu);
    EXPECT_EQ(vertex.z, 0.5f);
  }
  Draw_SetDepth(0);
}

// At angle 90 a vertex 10 units right of the skeleton position ends 10 units above it.
TEST_F(SkeletonDraw, AngleRotatesFinishedVerticesAboutTheSkeletonPosition) {
  auto state = std::make_unique<SkeletonState>(data_.get());
  state->UpdateToFrame(0, 30, 30, 1, 1, 90, nullptr, nullptr);
  SkeletonSpriteData::RenderSkeleton(data_.get(), state->skeleton.get(), 0xFFFFFF, 1, 90, 30, 30);
  const std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 12u);
  // The hand's centre (50, 30) before the turn: (30, 10) after it.
  float cx = 0, cy = 0;
  for (int i = 6; i < 12; ++i) {
    cx += v[size_t(i)].x / 6;
    cy += v[size_t(i)].y / 6;
  }
  EXPECT_NEAR(cx, 30, 1e-3);
  EXPECT_NEAR(cy, 10, 1e-3);
}

TEST_F(SkeletonDraw, PageWithoutTextureDrawsNothingForItsAttachments) {
  static_cast<SkeletonPageRecord*>(data_->atlas->pages[0]->rendererObject)->texture = -1;
  data_->DrawAnimation(nullptr, nullptr, 0, 24, 24, 1, 1, 0, 0xFFFFFF, 1, nullptr, nullptr);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Pixel(24, 24), 0xff000000u);
}

TEST_F(SkeletonDraw, BlendModesAreSetPerSlotAndRestoredWhenEnabled) {
  data_->skeletonData->FindSlot("hand")->blendMode = bw::kit::BlendMode::Additive;
  RenderStateManager& states = Graphics_RenderStates();
  const int32_t before[4] = {states.GetRenderState(6), states.GetRenderState(7),
                             states.GetRenderState(34), states.GetRenderState(35)};
  data_->DrawAnimation(nullptr, nullptr, 0, 24, 24, 1, 1, 0, 0xFFFFFF, 1, nullptr, nullptr);
  EXPECT_EQ(states.GetRenderState(7), before[1]);
  Sprite_SkeletonSetBlendModesEnabled(true);
  data_->DrawAnimation(nullptr, nullptr, 0, 24, 24, 1, 1, 0, 0xFFFFFF, 1, nullptr, nullptr);
  EXPECT_EQ(states.GetRenderState(6), before[0]);
  EXPECT_EQ(states.GetRenderState(7), before[1]);
  EXPECT_EQ(states.GetRenderState(34), before[2]);
  EXPECT_EQ(states.GetRenderState(35), before[3]);
}

// A clip ends after its end slot even when that slot draws nothing: a slot drawn later is whole.
// Here the clip (a 4 x 4 square about the root) ends at the hand, whose mesh has too few texture
// coordinates to be drawn; the body, drawn after it, keeps its 16 x 16 quad.
TEST_F(SkeletonDraw, ClipEndsAtItsEndSlotWhenThatSlotDrawsNothing) {
  auto state = std::make_unique<SkeletonState>(data_.get());
  state->UpdateToFrame(0, 24, 24, 1, 1, 0, nullptr, nullptr);
  bw::kit::Skeleton& skeleton = *state->skeleton;
  bw::kit::Slot* hit = skeleton.FindSlot("hit");
  bw::kit::Slot* hand = skeleton.FindSlot("hand");
  bw::kit::Slot* body = skeleton.FindSlot("body");
  ASSERT_TRUE(hit && hand && body);
  bw::kit::ClippingAttachment clip("clip");
  clip.vertices = {-2, -2, 2, -2, 2, 2, -2, 2};
  clip.worldVerticesLength = 8;
  clip.endSlot = &hand->data;
  bw::kit::MeshAttachment mesh("mesh");
  mesh.vertices = {-1, -1, 1, -1, 1, 1, -1, 1};
  mesh.worldVerticesLength = 8;
  mesh.triangles = {0, 1, 2, 2, 3, 0};
  hit->attachment = &clip;
  hand->attachment = &mesh;
  skeleton.drawOrder = {hit, hand, body};
  SkeletonSpriteData::RenderSkeleton(data_.get(), &skeleton, 0xFFFFFF, 1, 0, 24, 24);
  const std::vector<Vertex> v = Pending();
  hit->attachment = hand->attachment = nullptr;
  ASSERT_EQ(v.size(), 6u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vertex& vertex : v) {
    minX = std::min(minX, vertex.x);
    maxX = std::max(maxX, vertex.x);
  }
  EXPECT_EQ(minX, 16);
  EXPECT_EQ(maxX, 32);
}

TEST_F(SkeletonDraw, CollisionDrawingShowsTheBoxAndPolygonAsLines) {
  Graphics::FlushBatch();
  data_->DrawCollision(nullptr, 0, 24, 24, 1, 1, 0, 0xFFFFFF, nullptr);
  // Without a shader the lines go to the line drawer: four for the box, four for the square,
  // which here lie on one another. The line drawer moves its ends by the shape offset.
  const auto ends = device_test_support::PendingVertices<Graphics::ColourVertex>();
  ASSERT_EQ(ends.size(), 16u);
  EXPECT_EQ(ends[0].x, 16 + kShapeOffsetX);
  EXPECT_EQ(ends[0].y, 16 + kShapeOffsetY);
  EXPECT_EQ(ends[1].x, 16 + kShapeOffsetX);
  EXPECT_EQ(ends[1].y, 32 + kShapeOffsetY);
  Graphics::FlushBatch();
}

}  // namespace bw::skeleton_draw_test
