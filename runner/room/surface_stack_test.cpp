// The render-target stack of surfaces, on a real device: nested targets restore what they saved.

#include "runner/graphics/surface_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

namespace dts = bw::device_test_support;

constexpr int32_t kSurfaceStackSize = 32;

// A solid quad over the rectangle (x, y, w, h) in the current view's units.
void Fill(float x, float y, float w, float h, uint32_t abgr) {
  auto* v = static_cast<Graphics::ColourVertex*>(
      Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
  const float xs[6] = {x, x + w, x, x + w, x + w, x};
  const float ys[6] = {y, y, y + h, y, y + h, y + h};
  for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], 0, abgr};
}

// A solid quad at depth z (larger is farther from the view).
void FillAt(float z, float x, float y, float w, float h, uint32_t abgr) {
  auto* v = static_cast<Graphics::ColourVertex*>(
      Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
  const float xs[6] = {x, x + w, x, x + w, x + w, x};
  const float ys[6] = {y, y, y + h, y, y + h, y + h};
  for (int i = 0; i < 6; ++i) v[i] = {xs[i], ys[i], z, abgr};
}

uint32_t SurfacePixel(int32_t id, int32_t x, int32_t y) {
  Graphics::FlushBatch();
  const std::vector<uint8_t> p = Graphics::ReadTextureRegion(Graphics_SurfaceDeviceTexture(id), x, y, 1, 1);
  uint32_t word = 0xdeadbeefu;
  if (p.size() == 4) std::memcpy(&word, p.data(), 4);
  return word;
}

class SurfaceStack : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(dts::OpenDevice(kSurfaceStackSize, kSurfaceStackSize));
    ASSERT_NO_FATAL_FAILURE(dts::BeginBlackFrame(kSurfaceStackSize));
  }
  void TearDown() override {
    while (Graphics_SurfaceStackDepth() > 0) Surface_PopTarget();
    Surface_FreeAll();
    GR_EndFrame(false);
    dts::CloseDevice();
    CodeTest::TearDown();
  }
  // The reported error of the call, "<none>" when nothing was reported.
  template <class F>
  static std::string Reported(F&& call) {
    return code_test::ReportedError(std::forward<F>(call));
  }
};

TEST_F(SurfaceStack, NestedTargetsRestoreTargetViewportAndMatrices) {
  const int32_t outer = Surface_Create(8, 8, -1, 6);
  const int32_t inner = Surface_Create(4, 4, -1, 6);
  ASSERT_GE(outer, 0);
  ASSERT_GE(inner, 0);
  // A viewport and a view that a surface must not keep: the right half of the window shows
  // the room area (0, 0, 16, 32).
  GR_SetViewport(16, 0, 16, 32);
  GR_SetViewArea(0, 0, 16, 32, 0);
  Matrix4 view, projection;
  Graphics::GetMatrix(kMatrixView, &view);
  Graphics::GetMatrix(kMatrixProjection, &projection);

  ASSERT_TRUE(Surface_PushTarget(0, outer, -1));
  EXPECT_EQ(Surface_GetTarget(), outer);
  EXPECT_EQ(Surface_GetTargetDepth(), outer);
  EXPECT_EQ(Graphics_DeviceViewport().w, 8);
  Graphics::Clear(0xff0000ffu, 1, 0, 1);  // red
  Fill(0, 0, 4, 8, 0xff00ff00u);          // left half green: one unit is one surface pixel

  ASSERT_TRUE(Surface_PushTarget(0, inner, -1));
  EXPECT_EQ(Surface_GetTarget(), inner);
  Graphics::Clear(0xffff0000u, 1, 0, 1);  // blue
  Fill(0, 0, 2, 4, 0xffffffffu);
  ASSERT_TRUE(Surface_PopTarget());

  // Back on the outer surface with its own view: drawing lands where it did before.
  EXPECT_EQ(Surface_GetTarget(), outer);
  EXPECT_EQ(Graphics_DeviceViewport().w, 8);
  Fill(6, 6, 2, 2, 0xffffffffu);
  ASSERT_TRUE(Surface_PopTarget());

  EXPECT_EQ(Surface_GetTarget(), -1);
  EXPECT_EQ(Surface_GetTargetDepth(), -1);
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
  const DeviceViewportRecord& vp = Graphics_DeviceViewport();
  EXPECT_EQ(vp.x, 16);
  EXPECT_EQ(vp.w, 16);
  Matrix4 viewAfter, projectionAfter;
  Graphics::GetMatrix(kMatrixView, &viewAfter);
  Graphics::GetMatrix(kMatrixProjection, &projectionAfter);
  EXPECT_EQ(std::memcmp(&view, &viewAfter, sizeof view), 0);
  EXPECT_EQ(std::memcmp(&projection, &projectionAfter, sizeof projection), 0);
  // Drawn after the pops: the room rectangle (0, 0, 8, 32) is the left half of the viewport.
  Fill(0, 0, 8, 32, 0xff00ffffu);
  EXPECT_EQ(dts::BackBufferPixel(20, 10), 0xff00ffffu);
  EXPECT_EQ(dts::BackBufferPixel(28, 10), 0xff000000u);
  EXPECT_EQ(dts::BackBufferPixel(4, 10), 0xff000000u);

  EXPECT_EQ(SurfacePixel(outer, 1, 1), 0xff00ff00u);
  EXPECT_EQ(SurfacePixel(outer, 5, 1), 0xff0000ffu);
  EXPECT_EQ(SurfacePixel(outer, 7, 7), 0xffffffffu);
  EXPECT_EQ(SurfacePixel(inner, 0, 0), 0xffffffffu);
  EXPECT_EQ(SurfacePixel(inner, 3, 3), 0xffff0000u);
}

// The culling rectangle a target is pushed over comes back with the pop even where the view
// rectangle would build another: the window's own around the pre- and post-draw, the whole room
// under a perspective camera; a surface drawn meanwhile is culled against its own rectangle.
TEST_F(SurfaceStack, NestedTargetsGiveBackTheCullingRectangleTheyFound) {
  const int32_t outer = Surface_Create(8, 8, -1, 6);
  const int32_t inner = Surface_Create(4, 4, -1, 6);
  ASSERT_GE(outer, 0);
  ASSERT_GE(inner, 0);
  const ViewCullRectangle found[] = {{0, 0, 32, 32}, {-0.999f, -0.999f, 640.999f, 480.999f}};
  for (const ViewCullRectangle& r : found) {
    SCOPED_TRACE(r.right);
    GR_SetViewArea(0, 0, 16, 32, 0);
    GR_SetViewCullRect(r);
    ASSERT_TRUE(Surface_PushTarget(0, outer, -1));
    EXPECT_FLOAT_EQ(Graphics_GetViewCullRect().right, 8.999f);
    ASSERT_TRUE(Surface_PushTarget(0, inner, -1));
    EXPECT_FLOAT_EQ(Graphics_GetViewCullRect().right, 4.999f);
    ASSERT_TRUE(Surface_PopTarget());
    EXPECT_FLOAT_EQ(Graphics_GetViewCullRect().right, 8.999f);
    ASSERT_TRUE(Surface_PopTarget());
    const ViewCullRectangle& back = Graphics_GetViewCullRect();
    EXPECT_EQ(back.left, r.left);
    EXPECT_EQ(back.top, r.top);
    EXPECT_EQ(back.right, r.right);
    EXPECT_EQ(back.bottom, r.bottom);
  }
}

TEST_F(SurfaceStack, RefusalsLeaveTheStackAsItWas) {
  const int32_t s = Surface_Create(4, 4, -1, 6);
  ASSERT_GE(s, 0);
  struct Case {
    const char* name;
    int32_t stage, id, depth;
    const char* error;
  };
  const Case cases[] = {
      {"absent surface", 0, 99, -1, "Trying to set a surface target that does not exist."},
      {"absent depth surface", 0, s, 99,
       "Trying to use a depth buffer of a surface target that does not exist."},
      {"stage past 3", 5, s, -1, "<none>"},
      {"negative stage", -1, s, -1, "<none>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reported([&] { Surface_PushTarget(c.stage, c.id, c.depth); }), c.error) << c.name;
    {
      ErrorSuppressionScope quiet;  // the report returns: the refusal is the result
      EXPECT_FALSE(Surface_PushTarget(c.stage, c.id, c.depth)) << c.name;
    }
    EXPECT_EQ(Graphics_SurfaceStackDepth(), 0) << c.name;
    EXPECT_EQ(Surface_GetTarget(), -1) << c.name;
  }
  EXPECT_EQ(Reported([] { Surface_PopTarget(); }),
            "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
  ErrorSuppressionScope quiet;
  EXPECT_FALSE(Surface_PopTarget());
}

TEST_F(SurfaceStack, SameTargetTwiceThenTwoPopsAndAThirdIsUnbalanced) {
  const int32_t s = Surface_Create(4, 4, -1, 6);
  const int32_t before = Graphics_RenderTargetLevel();
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));  // nothing changes on the device
  EXPECT_EQ(Graphics_RenderTargetLevel(), before + 1);
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 2);
  EXPECT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Surface_GetTarget(), s);
  EXPECT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Surface_GetTarget(), -1);
  EXPECT_EQ(Graphics_RenderTargetLevel(), before);
  EXPECT_NE(Reported([] { Surface_PopTarget(); }), "<none>");
}

TEST_F(SurfaceStack, DeviceAndSurfaceStackLimits) {
  // Two surfaces taken in turn change the device target at every level: the device's own
  // stack of eight levels refuses first, with the lower-case message, leaving the entry pushed.
  const int32_t a = Surface_Create(2, 2, -1, 6), b = Surface_Create(2, 2, -1, 6);
  int32_t pushed = 0;
  std::string error = "<none>";
  while (error == "<none>" && pushed < 20) {
    bool ok = false;
    error = Reported([&] { ok = Surface_PushTarget(0, pushed % 2 == 0 ? a : b, -1); });
    if (ok) ++pushed;
  }
  EXPECT_EQ(error,
            "surface stack is full - ensure surface_reset_target() is called for each "
            "surface_set_target().");
  EXPECT_EQ(pushed, 7);  // level 0 is the frame's
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 8);
  while (Graphics_SurfaceStackDepth() > 0) ASSERT_TRUE(Surface_PopTarget());

  // The same surface again and again never touches the device: the surface stack's 17 levels
  // are the limit.
  for (int32_t i = 0; i < kSurfaceStackLimit; ++i) ASSERT_TRUE(Surface_PushTarget(0, a, -1)) << i;
  EXPECT_EQ(Reported([&] { Surface_PushTarget(0, a, -1); }),
            "Surface stack is full - ensure surface_reset_target() is called for each "
            "surface_set_target().");
  EXPECT_EQ(Graphics_SurfaceStackDepth(), kSurfaceStackLimit);
}

TEST_F(SurfaceStack, OtherStagesBindWithoutAPushAndCountAsInUse) {
  const int32_t main = Surface_Create(4, 4, -1, 6), second = Surface_Create(4, 4, -1, 6);
  const int32_t spare = Surface_Create(4, 4, -1, 6);
  ASSERT_TRUE(Surface_PushTarget(0, main, -1));
  ASSERT_TRUE(Surface_PushTarget(1, second, -1));
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 1);
  EXPECT_EQ(Surface_GetTargetExt(1), second);
  EXPECT_EQ(Surface_GetTargetExt(4), -1);
  EXPECT_EQ(Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 1), Graphics_SurfaceDeviceTexture(second));
  EXPECT_TRUE(Surface_IsInUse(main));
  EXPECT_TRUE(Surface_IsInUse(second));
  EXPECT_FALSE(Surface_IsInUse(spare));
  EXPECT_FALSE(Surface_IsInUse(-1));

  // Saved in an entry below the top counts too.
  ASSERT_TRUE(Surface_PushTarget(0, spare, -1));
  EXPECT_TRUE(Surface_IsInUse(main));
  EXPECT_FALSE(Graphics_SurfaceIsTarget(main));
  ASSERT_TRUE(Surface_PopTarget());
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(Surface_GetTargetExt(1), -1);
  EXPECT_FALSE(Surface_IsInUse(second));
}

// A surface larger than the frame is drawn into whole: the frame's clipping does not follow it.
TEST_F(SurfaceStack, ASurfaceIsDrawnIntoWholeAndTheFrameClipComesBack) {
  const int32_t big = Surface_Create(64, 48, -1, 6);
  Graphics_DeviceSetScissorRect(0, 0, 16, 16);
  ASSERT_TRUE(Surface_PushTarget(0, big, -1));
  Graphics::Clear(0xff000000u, 1, 0, 1);
  Fill(40, 40, 24, 8, 0xff00ff00u);
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(SurfacePixel(big, 60, 45), 0xff00ff00u);
  EXPECT_EQ(SurfacePixel(big, 39, 45), 0xff000000u);
  Fill(0, 0, 32, 32, 0xffffffffu);
  EXPECT_EQ(dts::BackBufferPixel(8, 8), 0xffffffffu);
  EXPECT_EQ(dts::BackBufferPixel(20, 20), 0xff000000u);
}

// Freeing the textures of a surface that is still bound lets go of it everywhere first: no
// target is left on a freed texture.
TEST_F(SurfaceStack, ReleasingABoundSurfaceLetsGoOfItEverywhere) {
  const int32_t first = Surface_Create(4, 4, -1, 6), bound = Surface_Create(4, 4, -1, 6);
  ASSERT_TRUE(Surface_PushTarget(0, first, -1));
  ASSERT_TRUE(Surface_PushTarget(0, bound, -1));
  ASSERT_TRUE(Surface_PushTarget(0, bound, -1));
  ASSERT_TRUE(Surface_PushTarget(2, bound, -1));
  EXPECT_EQ(Reported([&] { Surface_Free(bound, true); }), "<none>");
  EXPECT_FALSE(Surface_Exists(bound));
  EXPECT_EQ(Surface_GetTargetExt(2), -1);
  EXPECT_EQ(Surface_GetTarget(), first);
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 1);
  EXPECT_EQ(Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 2), nullptr);
  EXPECT_EQ(Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 0), Graphics_SurfaceDeviceTexture(first));
  ASSERT_TRUE(Surface_PopTarget());
}

// The active camera is set aside while a surface is the target and comes back with its view;
// a camera destroyed meanwhile does not come back.
TEST_F(SurfaceStack, TheActiveCameraComesBackUnlessItWasForgotten) {
  CameraRegistry_Init();
  const int32_t camera = TestCamera_Make(10, 20, 64, 48, 0);
  const int32_t s = Surface_Create(4, 4, -1, 6);
  CameraRegistry::SetActiveCamera(camera);
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  EXPECT_EQ(Graphics_GetViewArea().width, 4);
  ASSERT_TRUE(Surface_PopTarget());
  ASSERT_NE(CameraRegistry::GetActiveCamera(), nullptr);
  EXPECT_EQ(CameraRegistry::GetActiveCamera()->id, camera);
  EXPECT_EQ(CameraRegistry::GetActiveCamera()->viewW, 64);
  EXPECT_EQ(Graphics_GetViewArea().x, 10);
  EXPECT_EQ(Graphics_GetViewArea().height, 48);

  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  SurfaceStack_ForgetCamera(camera);
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  EXPECT_EQ(Graphics_GetViewArea().width, 64);  // the saved view all the same
  CameraRegistry_Init();
}

// While the GUI is drawn, emptying the stack sets the GUI view up again in place of the saved one.
TEST_F(SurfaceStack, EmptyingTheStackDuringTheGuiPassSetsTheGuiViewUp) {
  static int32_t setUps = 0;
  setUps = 0;
  const int32_t s = Surface_Create(4, 4, -1, 6);
  Graphics_SurfaceStackSetGuiViewSetup([] { ++setUps; });
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  ASSERT_TRUE(Surface_PushTarget(0, s, -1));
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(setUps, 0);
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(setUps, 1);
  EXPECT_EQ(Graphics_DeviceViewport().w, 4);  // the saved viewport was not put back
  Graphics_SurfaceStackSetGuiViewSetup(nullptr);
  EXPECT_EQ(Surface_GetTarget(), -1);
}

// A surface drawn with another's depth buffer tests against what was drawn into that buffer.
TEST_F(SurfaceStack, ADepthSurfaceLendsItsDepthBuffer) {
  const int32_t a = Surface_Create(4, 4, -1, 6), b = Surface_Create(4, 4, -1, 6);
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZFunc, 2);  // less

  ASSERT_TRUE(Surface_PushTarget(0, b, -1));
  Graphics::Clear(0xff000000u, 1, 0, 3);
  FillAt(-100, 0, 0, 2, 4, 0xff00ff00u);  // near, left half
  FillAt(100, 0, 0, 4, 4, 0xff0000ffu);   // far, everywhere
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(SurfacePixel(b, 1, 1), 0xff00ff00u);
  EXPECT_EQ(SurfacePixel(b, 3, 1), 0xff0000ffu);

  // a with b's depth: the far quad stays hidden where b's near quad was.
  ASSERT_TRUE(Surface_PushTarget(0, a, b));
  EXPECT_EQ(Surface_GetTargetDepth(), b);
  Graphics::Clear(0xff000000u, 1, 0, 1);
  FillAt(0, 0, 0, 4, 4, 0xffffffffu);
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(SurfacePixel(a, 1, 1), 0xff000000u);
  EXPECT_EQ(SurfacePixel(a, 3, 1), 0xffffffffu);
  Graphics_RenderStates().Reset();
}

}  // namespace
}  // namespace bw
