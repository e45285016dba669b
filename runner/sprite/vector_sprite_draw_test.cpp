// Vector sprites drawn on a real context and read back: solid, gradient and bitmap fills,
// outlines, timeline frames, mask clipping, tiling, shape sprites and anti-aliasing fringes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/base/draw_depth.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_antialiasing.h"
#include "runner/sprite/vector_sprite.h"
#include "tools/datawin/vector_sprite_block.h"

namespace bw::vector_sprite_draw_test {

using namespace bw::datawin;
// Checks vector sprite drawing by building small descriptions in code, writing them to bytes,
// loading those into a sprite and drawing it on a 64 x 64 target. Some tests read pixels back,
// which covers blending, clipping and placement; others inspect the vertices still waiting in the
// batch, which shows exact colours, positions and counts. The helpers build the descriptions from
// the inside out: fills and meshes, then shape items, placements, frames and the whole timeline.
// The device is shared by the suite, while each test gets a black frame and default anti-aliasing.
constexpr int32_t kSize = 64;

// A rectangle as two triangles, in the data's units.
VectorMeshDesc Rect(float x0, float y0, float x1, float y1, int32_t fill, int32_t outline = -1) {
  VectorMeshDesc m;
  m.fillStyle = fill;
  m.outlineStyle = outline;
  // The corners run from (x0, y0) along the top edge and round. Tests that index vertices rely on
  // this order: the first three drawn are (x0, y0), (x1, y0) and (x1, y1). No outline geometry is
  // added, even when an outline style is given.
  m.fillPoints = {x0, y0, x1, y0, x1, y1, x0, y1};
  m.fillTriangles = {0, 1, 2, 0, 2, 3};
  return m;
}
// Colours are packed with red in the lowest byte and alpha in the highest, so 0xff0000ff is opaque
// red and 0xffff0000 opaque blue.
VectorFillDesc Solid(uint32_t colour) {
  VectorFillDesc f;
  f.colour = colour;
  return f;
}
// One shape item per sub-shape list; placements per frame name items by position.
VectorItemDesc ShapeItem(int32_t id, std::vector<VectorSubShapeDesc> subs) {
  VectorItemDesc i;
  i.type = 1;
  // The id is separate from the item's position: placements use the position, while a bitmap fill
  // finds its item by id.
  i.id = id;
  i.subShapes = std::move(subs);
  return i;
}
// A clip depth of 0 makes an ordinary placement; a positive one makes a mask for placements up to
// and including that depth.
VectorPlacementDesc Place(int32_t item, int32_t depth, int32_t clipDepth = 0) {
  VectorPlacementDesc p;
  p.item = item;
  p.depth = depth;
  p.clipDepth = clipDepth;
  return p;
}
VectorDataDesc Timeline(std::vector<VectorItemDesc> items, std::vector<VectorFrameDesc> frames) {
  VectorDataDesc d;
  // The version decides how bitmap pixels are supplied, so the bitmap test lowers it to 7 after
  // calling this.
  d.version = 8;
  d.items = std::move(items);
  d.frames = std::move(frames);
  // The bounds are in twentieths of a pixel: 1280 units are 64 pixels, the size of the target.
  // They set the sprite's size, which tiling uses as its step.
  d.right = 64 * 20;
  d.bottom = 64 * 20;
  return d;
}
// The order of the list is the order in which placements are drawn, so masks must come before what
// they clip.
VectorFrameDesc Frame(std::vector<VectorPlacementDesc> placements) {
  VectorFrameDesc f;
  f.placements = std::move(placements);
  return f;
}

// Opens one device for the whole suite and wraps each test in a frame of its own, so tests share
// the device but not their pixels.
class VectorSpriteDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize)); }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    // The anti-aliasing settings are global and one test turns them on. Without this reset, later
    // tests could find fringe vertices in their counts.
    Sprite_VectorAntiAliasing() = VectorAntiAliasing{};
  }
  void TearDown() override {
    // Several tests end with vertices still pending, so the batch is emptied before the frame is
    // closed.
    Graphics::FlushBatch();
    GR_EndFrame(false);
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    // Alpha is forced to full, so comparisons depend on the colour channels and not on what
    // blending left in the target's alpha.
    return device_test_support::BackBufferPixel(x, y) | 0xff000000u;
  }
  // Whether two pixels match within blending's rounding (a few steps a channel).
  static bool Near(uint32_t a, uint32_t b) {
    for (int i = 0; i < 32; i += 8) {
      // The channels are converted to int before subtracting, since an unsigned difference would
      // wrap when `b` is the larger. A solid 254 blended at alpha 254 over black comes to about
      // 253, which is within the margin.
      const int d = static_cast<int>((a >> i) & 0xff) - static_cast<int>((b >> i) & 0xff);
      if (d < -3 || d > 3) return false;
    }
    return true;
  }
  // Counts vertices that are batched but not yet flushed, so a test must flush before a draw it
  // wants to count by itself.
  static int32_t PendingCount() {
    int32_t n = 0;
    Graphics_VertexBatchPending(&n);
    return n;
  }
  // Goes through the writer and the sprite's own loader, so tests cover parsing as well as
  // drawing. A failed ASSERT only leaves this function, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  static void Load(CSprite* s, const VectorDataDesc& d) {
    const std::vector<uint8_t> bytes = VectorData_Write(d);
    ASSERT_TRUE(s->LoadVectorData(bytes.data(), bytes.size(), 0, 0));
    s->kind = SpriteKind::Vector;
  }
};

TEST_F(VectorSpriteDraw, SolidFillLandsWhereTheOriginPutsIt) {
  CSprite s;
  VectorSubShapeDesc sub;
  sub.fills = {Solid(0xff0000ffu)};
  sub.meshes = {Rect(0, 0, 400, 400, 0)};  // 20 x 20 pixels
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub})}, {Frame({Place(0, 1)})})));
  // The origin of 10 moves the left edge from 30 to 20, and 400 units make 20 pixels, so the
  // square covers 20 to 40 both ways. The black samples lie just beyond its left, right and top
  // edges.
  s.RenderVector(0, 10, 0, 30, 20, 1, 1, 0, 0xffffff, 1);
  EXPECT_PRED2(Near, Pixel(25, 25), 0xff0000feu) << "inside (20..40, 20..40), red 254 at alpha 254";
  EXPECT_EQ(Pixel(18, 25), 0xff000000u) << "left of the origin-shifted square";
  EXPECT_EQ(Pixel(41, 25), 0xff000000u);
  EXPECT_EQ(Pixel(25, 19), 0xff000000u);
}

// The colour arithmetic of a solid fill under the draw colour and a placement's transform, on the
// vertices themselves: (255, 0, 0, 255) x white x 256 gives (254, 0, 0, 254).
TEST_F(VectorSpriteDraw, SolidColoursAndPositionsOnTheVertices) {
  CSprite s;
  VectorSubShapeDesc sub;
  sub.fills = {Solid(0xff0000ffu)};
  sub.meshes = {Rect(0, 0, 200, 100, 0)};
  VectorPlacementDesc p = Place(0, 1);
  VectorPlacementDesc q = Place(0, 2);
  // A multiplier of 256 leaves a channel unchanged, so 128 halves it. Adding 300 pushes green past
  // 255 to show that it is clamped and does not spill into the next channel.
  q.multiply[0] = 128, q.add[1] = 300;  // half red, green past the top
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub})}, {Frame({p}), Frame({q})})));
  // The depth is global state that ends up in each vertex's z, so it is set back to 0 at the end
  // of the test.
  Draw_SetDepth(0.5f);
  s.RenderVector(0, 10, 0, 7, 3, 1, 1, 0, 0xffffff, 1);
  int32_t n = 0;
  auto* v = static_cast<const Graphics::ColourVertex*>(Graphics_VertexBatchPending(&n));
  // A rectangle is two triangles of three vertices each, with no sharing of corners.
  ASSERT_EQ(n, 6) << "untextured 16-byte vertices without a shader";
  EXPECT_EQ(v[0].colour, 0xfe0000feu);
  EXPECT_FLOAT_EQ(v[1].x, 7.0f) << "point (200, 0) in twentieths lands on x with origin 10";
  // Corner 0 lands at (0 - 200) / 20 + 7 = -3, and the bottom corner at 100 / 20 + 3 = 8.
  EXPECT_FLOAT_EQ(v[0].x, -3.0f);
  EXPECT_FLOAT_EQ(v[2].y, 8.0f);
  EXPECT_EQ(v[0].z, 0.5f);
  Graphics::FlushBatch();
  // Alpha 0.5 reaches the vertices as 127, since 127.5 is truncated.
  s.RenderVector(1, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 0.5f);
  v = static_cast<const Graphics::ColourVertex*>(Graphics_VertexBatchPending(&n));
  ASSERT_EQ(n, 6);
  // red ((255*255)>>8)*128>>8 = 127, green clamped to 255, alpha (255*127)>>8 = 126.
  EXPECT_EQ(v[0].colour, 0x7e00ff7fu);
  Graphics::FlushBatch();
  Draw_SetDepth(0);
}

TEST_F(VectorSpriteDraw, FramesWrapAndPlaceTheirOwnItems) {
  CSprite s;
  VectorSubShapeDesc red, green;
  red.fills = {Solid(0xff0000ffu)};
  red.meshes = {Rect(0, 0, 200, 200, 0)};
  green.fills = {Solid(0xff00ff00u)};
  green.meshes = {Rect(0, 0, 200, 200, 0)};
  VectorPlacementDesc right = Place(1, 1);
  // In the description's matrix, slots 2 and 5 are the x and y translation and slots 0 and 4 the
  // scales, all in the data's units.
  right.matrix.m[2] = 800;  // 40 pixels across
  VectorPlacementDesc hidden = Place(0, 2);
  // If this were drawn, it would paint the left square red in frame 1, where the cases expect
  // black.
  hidden.w0 = 0;
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {red}), ShapeItem(2, {green})},
                                            {Frame({Place(0, 1)}), Frame({right, hidden})})));
  EXPECT_EQ(s.frameCount, 2);
  struct Case {
    int32_t frame;
    uint32_t left, right;
  };
  // With two frames, 3 wraps to frame 1 and -2 to frame 0.
  for (const Case c : {Case{0, 0xff0000ffu, 0xff000000u}, Case{1, 0xff000000u, 0xff00ff00u},
                       Case{3, 0xff000000u, 0xff00ff00u}, Case{-2, 0xff0000ffu, 0xff000000u}}) {
    // Each case needs a clear target, or the square from the case before would still be there.
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    s.RenderVector(c.frame, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
    EXPECT_PRED2(Near, Pixel(5, 5), c.left) << c.frame;
    EXPECT_PRED2(Near, Pixel(45, 5), c.right) << c.frame;
  }
}

TEST_F(VectorSpriteDraw, OutlinesTakeTheirLineColour) {
  CSprite s;
  VectorSubShapeDesc sub;
  sub.lineColours = {0xffff0000u};  // blue
  VectorMeshDesc m;
  // The outline style is an index into the sub-shape's line colours, in the way a fill style
  // indexes its fills.
  m.outlineStyle = 0;
  m.outlinePoints = {0, 200, 1280, 200, 1280, 260, 0, 260};  // a 3-pixel-thick line at y 10
  m.outlineTriangles = {0, 1, 2, 0, 2, 3};
  sub.meshes = {m};
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub})}, {Frame({Place(0, 1)})})));
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  EXPECT_PRED2(Near, Pixel(30, 11), 0xfffe0000u);
  // The line covers y 200 to 260, which is pixels 10 to 13, so row 14 lies just below it.
  EXPECT_EQ(Pixel(30, 14), 0xff000000u);
}

// A linear gradient from black to white across the shape: the ramp texture rises left to right.
TEST_F(VectorSpriteDraw, GradientFillsSampleTheirRamp) {
  CSprite s;
  VectorSubShapeDesc sub;
  VectorFillDesc g;
  g.type = 2;
  g.gradientKind = 0;
  // A frame entry of -1 names no page entry of the sprite, so the gradient gets a ramp texture
  // made from its stops, which is checked after loading.
  g.frameEntry = -1;
  g.stops = {{0, 0xff000000u}, {255, 0xffffffffu}};
  // The mesh is drawn in gradient space (-16384..16384) and scaled onto 64 pixels by the
  // placement, so the identity gradient matrix spreads the ramp across the shape.
  sub.fills = {g};
  VectorMeshDesc m = Rect(-16384, -16384, 16384, 16384, 0);
  sub.meshes = {m};
  VectorPlacementDesc p = Place(0, 1);
  // 32768 units shrink to 1280, or 64 pixels, and the shift of 640 moves the centre to pixel 32.
  // The mesh corner -16384 therefore lands on 0.
  p.matrix.m[0] = 1280.0f / 32768.0f, p.matrix.m[4] = 1280.0f / 32768.0f;
  p.matrix.m[2] = 640, p.matrix.m[5] = 640;
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub})}, {Frame({p})})));
  const auto* item = static_cast<const VectorShapeItem*>(s.vectorItems[0]);
  const auto* fill = static_cast<const VectorGradientFill*>(item->subShapes[0].fillStyles[0].get());
  ASSERT_GE(fill->rampTexture, 0);
  // Read before the draw, so that the check at the end compares against the value the device
  // really had.
  const int32_t addressU = Graphics_RenderStates().GetSamplerState(0, kSsAddressU);
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  const uint32_t left = Pixel(2, 30) & 0xff, middle = Pixel(32, 30) & 0xff, right = Pixel(61, 30) & 0xff;
  // Pixel 2 has its centre at 2.5 of 64, which gives about 10 of 255, and pixel 61 about 245, so
  // the limits leave some room for filtering and rounding.
  EXPECT_LT(left, 16u);
  EXPECT_NEAR(static_cast<int>(middle), 128, 12);
  EXPECT_GT(right, 238u);
  EXPECT_EQ(Graphics_RenderStates().GetSamplerState(0, kSsAddressU), addressU) << "addressing set back";
}

// A 2 x 2 raw bitmap that comes with the data, stretched over a 40 x 40 square.
TEST_F(VectorSpriteDraw, BitmapFillsSampleTheirItemTexture) {
  CSprite s;
  VectorItemDesc bitmap;
  bitmap.type = 2;
  bitmap.id = 50;
  bitmap.format = 6;
  bitmap.width = 2;
  bitmap.height = 2;
  // Stored b, g, r, a: red, green / blue, white.
  bitmap.image = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
  VectorSubShapeDesc sub;
  VectorFillDesc f;
  f.type = 3;
  f.flags = 1;  // clamp
  // Matches the bitmap item's id of 50; its position in the item list is 0.
  f.bitmapId = 50;
  sub.fills = {f};
  // The mesh is given in bitmap pixels, so its corners at 0 and 2 span the whole 2 x 2 image.
  sub.meshes = {Rect(0, 0, 2, 2, 0)};
  // The shape is item 1 here because the bitmap takes position 0.
  VectorPlacementDesc p = Place(1, 1);
  p.matrix.m[0] = 400, p.matrix.m[4] = 400;  // 2 units -> 40 pixels
  VectorDataDesc d = Timeline({bitmap, ShapeItem(1, {sub})}, {Frame({p})});
  d.version = 7;  // the bitmap's pixels come with the data
  ASSERT_NO_FATAL_FAILURE(Load(&s, d));
  ASSERT_GE(static_cast<const VectorBitmapItem*>(s.vectorItems[0])->texture, 0);
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  // Each texel covers 20 x 20 pixels, so samples at 10 and 30 fall near the middle of the four
  // texels.
  EXPECT_PRED2(Near, Pixel(10, 10), 0xff0000feu);
  EXPECT_PRED2(Near, Pixel(30, 10), 0xff00fe00u);
  EXPECT_PRED2(Near, Pixel(10, 30), 0xfffe0000u);
  EXPECT_PRED2(Near, Pixel(30, 30), 0xfffefefeu);
  EXPECT_EQ(Pixel(50, 50), 0xff000000u);
}

// P1 masks (depth 1, clipping to depth 3) the left half; P2 (depth 2) is drawn only inside it;
// P3 (depth 4) is drawn unclipped after P1 is taken out of the stencil.
TEST_F(VectorSpriteDraw, MaskPlacementsClipThroughTheStencil) {
  CSprite s;
  VectorSubShapeDesc mask, red, green;
  mask.fills = {Solid(0xffffffffu)};
  // The mask covers the left 32 pixels at full height, red the top 30 rows and green the rows from
  // 40 down. Rows 30 to 39 are painted by neither, which leaves the mask's own fill to be checked
  // at (10, 35).
  mask.meshes = {Rect(0, 0, 640, 1280, 0)};
  red.fills = {Solid(0xff0000ffu)};
  red.meshes = {Rect(0, 0, 1280, 600, 0)};
  green.fills = {Solid(0xff00ff00u)};
  green.meshes = {Rect(0, 800, 1280, 1280, 0)};
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {mask}), ShapeItem(2, {red}), ShapeItem(3, {green})},
                                            {Frame({Place(0, 1, 3), Place(1, 2), Place(2, 4)})})));
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  EXPECT_PRED2(Near, Pixel(10, 10), 0xff0000feu) << "inside the mask";
  EXPECT_EQ(Pixel(50, 10), 0xff000000u) << "outside the mask";
  EXPECT_PRED2(Near, Pixel(10, 50), 0xff00fe00u) << "unclipped";
  EXPECT_PRED2(Near, Pixel(50, 50), 0xff00fe00u) << "unclipped";
  EXPECT_EQ(Pixel(10, 35), 0xff000000u) << "the mask itself writes no colour";
  // These two checks show that the mask's stencil and colour write settings do not outlast the
  // draw.
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsStencilEnable), 0);
  EXPECT_NE(Graphics_RenderStates().GetRenderState(kRsColorWriteEnable), 0);
}

// Two nested masks: the placement inside both is drawn with stencil reference 2, where they
// overlap only.
TEST_F(VectorSpriteDraw, NestedMasksIntersect) {
  CSprite s;
  VectorSubShapeDesc left, top, red;
  left.fills = {Solid(0xffffffffu)};
  left.meshes = {Rect(0, 0, 640, 1280, 0)};
  top.fills = {Solid(0xffffffffu)};
  top.meshes = {Rect(0, 0, 1280, 640, 0)};
  red.fills = {Solid(0xff0000ffu)};
  red.meshes = {Rect(0, 0, 1280, 1280, 0)};
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {left}), ShapeItem(2, {top}), ShapeItem(3, {red})},
                                            {Frame({Place(0, 1, 9), Place(1, 2, 9), Place(2, 3)})})));
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  // The top left quarter has a stencil count of 2. The next two samples are each covered by one
  // mask, count 1, and the last by none, so all three fail the equal test against 2.
  EXPECT_PRED2(Near, Pixel(10, 10), 0xff0000feu);
  EXPECT_EQ(Pixel(50, 10), 0xff000000u);
  EXPECT_EQ(Pixel(10, 50), 0xff000000u);
  EXPECT_EQ(Pixel(50, 50), 0xff000000u);
}

TEST_F(VectorSpriteDraw, TiledDrawingCoversTheArea) {
  CSprite s;
  VectorSubShapeDesc sub;
  sub.fills = {Solid(0xff0000ffu)};
  sub.meshes = {Rect(0, 0, 200, 200, 0)};  // 10 x 10 in a 16 x 16 tile
  VectorDataDesc d = Timeline({ShapeItem(1, {sub})}, {Frame({Place(0, 1)})});
  // The tile is larger than the square, so each copy leaves a gap of 6 pixels that shows where the
  // tiles start.
  d.right = 16 * 20, d.bottom = 16 * 20;
  ASSERT_NO_FATAL_FAILURE(Load(&s, d));
  EXPECT_EQ(s.width, 16);
  // Position 4 with step 16 puts copies at -12, 4, 20, 36 and 52, each 10 pixels wide. The red
  // samples lie one pixel into the four visible copies and the black ones two pixels before them.
  s.RenderVectorTiled(0, 4, 0, 1, 1, true, false, 0, 0, 64, 64, 0xffffff, 1);
  for (int32_t x : {5, 21, 37, 53}) EXPECT_PRED2(Near, Pixel(x, 5), 0xff0000feu) << x;
  for (int32_t x : {2, 18, 34, 50}) EXPECT_EQ(Pixel(x, 5), 0xff000000u) << x;
  EXPECT_EQ(Pixel(5, 30), 0xff000000u) << "not tiled down";
  // Tiling both ways, and no tiling: one copy at (x, y).
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  s.RenderVectorTiled(0, 0, 0, 1, 1, true, true, 0, 0, 64, 64, 0xffffff, 1);
  // The copies start at 0, 16, 32 and 48 on both axes, so (53, 53) is inside the last visible one.
  EXPECT_PRED2(Near, Pixel(53, 53), 0xff0000feu);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  s.RenderVectorTiled(0, 30, 30, 1, 1, false, false, 0, 0, 64, 64, 0xffffff, 1);
  EXPECT_PRED2(Near, Pixel(35, 35), 0xff0000feu);
  EXPECT_EQ(Pixel(5, 5), 0xff000000u);
  // The earlier draw is flushed first, so that a count of zero can only come from the zero scale.
  Graphics::FlushBatch();
  s.RenderVectorTiled(0, 30, 30, 0, 1, true, true, 0, 0, 64, 64, 0xffffff, 1);
  EXPECT_EQ(PendingCount(), 0) << "a zero scale draws nothing";
}

TEST_F(VectorSpriteDraw, ShapeSpritesDrawInPixels) {
  CSprite s;
  VectorShapeDesc d;
  // Shape bounds are in pixels, without the factor of 20 that timelines have, so they are the
  // sprite's width and height directly.
  d.left = 0, d.right = 20, d.top = 0, d.bottom = 10;
  VectorSubShapeDesc sub;
  sub.fills = {Solid(0xff00ff00u)};
  sub.meshes = {Rect(0, 0, 20, 10, 0)};
  d.subShapes = {sub};
  const std::vector<uint8_t> bytes = VectorShape_Write(d);
  ASSERT_TRUE(s.LoadVectorShape(bytes.data(), bytes.size(), 5, 0));
  s.kind = SpriteKind::VectorShape;
  EXPECT_EQ(s.width, 20);
  EXPECT_EQ(s.height, 10);
  EXPECT_EQ(s.frameCount, 1);
  // Horizontally the shape runs from (0 - 5) x 2 + 10 = 0 to 40, and vertically from 10 to 30,
  // which puts the two black samples just outside it.
  s.RenderVectorShape(0, 5, 0, 10, 10, 2, 2, 0, 0xffffff, 1);
  EXPECT_PRED2(Near, Pixel(12, 12), 0xff00fe00u) << "green (255 x 255 >> 8)";
  EXPECT_EQ(Pixel(40, 12), 0xff000000u) << "(0..20 - 5) x 2 + 10 ends at 40";
  EXPECT_EQ(Pixel(12, 31), 0xff000000u);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  s.RenderVectorShapeTiled(0, 0, 0, 1, 1, true, true, 0, 0, 64, 64, 0xffffff, 1);
  // The shape fills its whole 20 x 10 bounds, so the tiles meet without gaps and any point of the
  // area is green.
  EXPECT_PRED2(Near, Pixel(62, 52), 0xff00fe00u);
}

// The fringe: none with anti-aliasing off; with it on, two triangles an edge whose outer corners
// sit `level` pixels out at any zoom and carry the fringe colour (alpha 0).
TEST_F(VectorSpriteDraw, AntiAliasingFringes) {
  CSprite s;
  VectorSubShapeDesc sub;
  sub.fills = {Solid(0xff0000ffu)};
  VectorMeshDesc m = Rect(0, 0, 400, 400, 0);
  // One edge is listed, from point 0 to point 1, the top of the square. The offsets hold an x and
  // y for each point, so the first two points move up and the others down, away from the shape.
  m.fillEdges = {0, 1};
  m.fillOffsets = {0, -1, 0, -1, 0, 1, 0, 1};
  sub.meshes = {m};
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub})}, {Frame({Place(0, 1)})})));
  s.RenderVector(0, 0, 0, 10, 10, 1, 1, 0, 0xffffff, 1);
  EXPECT_EQ(PendingCount(), 6);
  Graphics::FlushBatch();
  Sprite_VectorAntiAliasing().timelineOn = true;
  Sprite_VectorAntiAliasing().timelineLevel = 2;
  // At scale 1 a unit is 0.05 pixels and the fringe is 40 units long; at scale 3 a unit is 0.15
  // pixels and it is 13.3 units. Both come to 2 pixels.
  for (float scale : {1.0f, 3.0f}) {
    s.RenderVector(0, 0, 0, 10, 10, scale, scale, 0, 0xffffff, 1);
    int32_t n = 0;
    auto* v = static_cast<const Graphics::ColourVertex*>(Graphics_VertexBatchPending(&n));
    // Six vertices are the square and six the fringe of its one edge. The fringe comes first in
    // the batch, so vertex 0 is on the shape's edge with full alpha and vertex 2 is an outer
    // corner.
    ASSERT_EQ(n, 12) << scale;
    EXPECT_NEAR(v[2].y, 10 - 2.0f, 1e-3) << "the copy of point a, 2 pixels out at scale " << scale;
    EXPECT_EQ(v[2].colour >> 24, 0u) << "fringe alpha";
    EXPECT_EQ(v[0].colour >> 24, 0xfeu);
    Graphics::FlushBatch();
  }
}

TEST_F(VectorSpriteDraw, MeshesBeyondTheVertexLimitAreSkipped) {
  CSprite s;
  VectorSubShapeDesc sub;
  sub.fills = {Solid(0xff0000ffu)};
  sub.lineColours = {0xff00ff00u};
  VectorMeshDesc big = Rect(0, 0, 400, 400, 0, 0);
  // Padding the list to 65537 points makes the mesh too large, although its triangles still use
  // only the first four. The skip therefore depends on the number of points and not on those
  // drawn.
  big.fillPoints.resize(65537 * 2, 0.0f);
  // The outline is small enough by itself, which shows that an oversized fill drops the whole
  // mesh.
  big.outlinePoints = {0, 0, 400, 0, 400, 400};
  big.outlineTriangles = {0, 1, 2};
  sub.meshes = {big, Rect(0, 0, 40, 40, 0)};
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub})}, {Frame({Place(0, 1)})})));
  ::testing::internal::CaptureStderr();
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(PendingCount(), 6) << "only the second mesh; not even the first one's outline";
  Graphics::FlushBatch();
  (void)console;
}

}  // namespace bw::vector_sprite_draw_test

namespace bw::vector_sprite_draw_test {

// A fill naming a frame entry the sprite does not have skips the rest of its sub-shape (nothing
// is read past the sprite's entries); a bitmap fill naming no bitmap item skips only the fill.
TEST_F(VectorSpriteDraw, FillsNamingMissingTexturesAreSkipped) {
  CSprite s;
  VectorSubShapeDesc sub, other;
  VectorFillDesc g;
  g.type = 2;
  // The sprite has no frame entries, so entry 3 lies outside its range.
  g.frameEntry = 3;
  g.stops = {{0, 0xffffffffu}};
  sub.fills = {g, Solid(0xff0000ffu)};
  // The second mesh uses the valid solid fill, yet it must not appear, because the bad gradient
  // ends its sub-shape early.
  sub.meshes = {Rect(0, 0, 200, 200, 0), Rect(0, 0, 200, 200, 1)};
  VectorFillDesc b;
  b.type = 3;
  b.bitmapId = 77;
  other.fills = {b};
  other.lineColours = {0xff00ff00u};
  VectorMeshDesc m = Rect(0, 0, 200, 200, 0, 0);
  // This outline belongs to the mesh whose bitmap fill is missing; its single triangle makes up
  // the three vertices counted at the end.
  m.outlinePoints = {0, 0, 200, 0, 200, 200};
  m.outlineTriangles = {0, 1, 2};
  other.meshes = {m};
  ASSERT_NO_FATAL_FAILURE(Load(&s, Timeline({ShapeItem(1, {sub, other})}, {Frame({Place(0, 1)})})));
  s.RenderVector(0, 0, 0, 0, 0, 1, 1, 0, 0xffffff, 1);
  EXPECT_EQ(PendingCount(), 3) << "only the second sub-shape's outline";
  Graphics::FlushBatch();
}

}  // namespace bw::vector_sprite_draw_test
