/*
 * Checks the window geometry with small numbers that can be worked out by hand: letterbox bars,
 * view and room conversion, the port table, cursor slots, monitor choice and the size clamp. The
 * fixture sets the shared display state, window block, port table and cameras to known values
 * before a test and restores or resets them afterwards. Tests then change the one or two values
 * they are about. The cursor, monitor and clamp tests pass in their data directly and need no
 * fixture.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/graphics/display_state.h"
#include "runner/input/input_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/main/window_create.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/view_ports.h"
#include "runner/input/window_mouse.h"
#include "runner/input/room_coords.h"
#include "runner/base/room.h"

namespace bw::window_geometry_test {

// A window of 400 x 300 client pixels showing a 400 x 300 application surface, no views drawn.
class WindowGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A full copy, because the display state is shared across tests and TearDown writes it back
    // whole.
    saved_ = Graphics_DisplayGetState();
    DisplayState& ds = Graphics_DisplayGetState();
    // Back buffer, surface and client area have the same size and no aspect ratio is kept, so a
    // window point equals its surface point unless a test changes one of them.
    ds.backBufferWidth = 400;
    ds.backBufferHeight = 300;
    ds.appSurfaceWidth = 400;
    ds.appSurfaceHeight = 300;
    ds.keepAspectRatio = false;
    SharedRunnerBlock* b = Graphics_WindowBlock();
    savedWidth_ = b->clientWidth;
    savedHeight_ = b->clientHeight;
    b->clientWidth = 400;
    b->clientHeight = 300;
    ViewPort_ResetAll();
    // Has to be put back to 1 here, since one test sets it to 2 and TearDown does not undo that.
    Graphics_ViewPortSetScale(1, 1);
    CameraRegistry_Init();
    room_.width = 800;
    room_.height = 600;
  }
  void TearDown() override {
    // room_ is a member of the fixture and goes away with it, so the global must not keep pointing
    // at it.
    g_currentRoom = nullptr;
    ViewPort_ResetAll();
    CameraRegistry_Init();
    Graphics_DisplayGetState() = saved_;
    Graphics_WindowBlock()->clientWidth = savedWidth_;
    Graphics_WindowBlock()->clientHeight = savedHeight_;
  }
  // A visible view of the room drawn to the screen through a port.
  void ShowView(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t camera = -1) {
    room_.views[n].visible = true;
    room_.views[n].surfaceId = -1;
    ViewPort_Register(n, x, y, w, h, 0, 0, static_cast<float>(w), static_cast<float>(h), 0, -1, camera);
  }
  struct Point {
    int32_t x, y;
  };
  static Point ToRoom(int32_t x, int32_t y) {
    // Unlikely values, so a conversion that leaves its outputs unwritten shows up in the
    // comparison.
    Point p{-999, -999};
    Window_ToRoomCoords(x, y, &p.x, &p.y);
    return p;
  }
  DisplayState saved_;
  int32_t savedWidth_ = 0, savedHeight_ = 0;
  CRoom room_;
};

TEST_F(WindowGeometry, LetterboxBarsAndTheApplicationSurfaceRectangle) {
  DisplayState& ds = Graphics_DisplayGetState();
  struct Case {
    int32_t w, h, appW, appH;
    bool keep;
    int32_t ox, oy, left, top, right, bottom;
  };
  const Case cases[] = {
      {1920, 1080, 1280, 1024, true, 285, 0, 285, 0, 1635, 1080},  // bars left and right
      {1000, 1000, 200, 100, true, 0, 250, 0, 250, 1000, 750},     // bars above and below
      {1920, 1080, 1280, 1024, false, 0, 0, 0, 0, 1920, 1080},     // not letterboxed
  };
  for (const Case& c : cases) {
    ds.backBufferWidth = c.w;
    ds.backBufferHeight = c.h;
    ds.appSurfaceWidth = c.appW;
    ds.appSurfaceHeight = c.appH;
    ds.keepAspectRatio = c.keep;
    // Starting from -1 makes an unwritten output fail, even in the case that expects zeros.
    int32_t ox = -1, oy = -1, l = -1, t = -1, r = -1, b = -1;
    Graphics_WindowLetterboxOffsets(&ox, &oy);
    Window_GetAppSurfaceRect(&l, &t, &r, &b);
    EXPECT_EQ(ox, c.ox);
    EXPECT_EQ(oy, c.oy);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(t, c.top);
    EXPECT_EQ(r, c.right);
    EXPECT_EQ(b, c.bottom);
  }
}

TEST_F(WindowGeometry, ViewConversionScalesToTheSurfaceThenTakesThePortOff) {
  Graphics_WindowBlock()->clientWidth = 800;
  Graphics_WindowBlock()->clientHeight = 600;
  ViewPort_Register(0, 100, 50, 200, 150, 0, 0, 200, 150, 0, -1, -1);
  int32_t x = -1, y = -1;
  Window_ToViewCoords(0, 300, 200, &x, &y);
  // The client area is twice the surface, so (300, 200) becomes (150, 100); taking off the port
  // corner (100, 50) leaves (50, 50).
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 50);
  Graphics_ViewPortSetScale(2, 2);
  Window_ToViewCoords(0, 300, 200, &x, &y);
  // The port scale divides before the port is taken off: 150 / 2 - 100 = -25 and 100 / 2 - 50 = 0.
  // A point left of the port gives a negative result rather than being clamped.
  EXPECT_EQ(x, -25);
  EXPECT_EQ(y, 0);
  // No usable record: the outputs are left as they were.
  x = y = 7;
  // Three ways to have no usable record: a view that was not registered, an index past 31, and a
  // port of zero width.
  Window_ToViewCoords(1, 300, 200, &x, &y);
  Window_ToViewCoords(40, 300, 200, &x, &y);
  ViewPort_Register(2, 0, 0, 0, 150, 0, 0, 0, 150, 0, -1, -1);
  Window_ToViewCoords(2, 300, 200, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 7);
}

// A camera showing the room area (1000, 2000) to (1200, 2150) through a 200 x 150 port.
TEST_F(WindowGeometry, CameraMatricesMapBetweenPortAndRoomBothWays) {
  const int32_t camera = TestCamera_Make(1000, 2000, 200, 150, 0);
  ViewPort_Register(0, 100, 50, 200, 150, 1000, 2000, 200, 150, 0, -1, camera);
  int32_t x = 0, y = 0;
  Window_ToViewCoords(0, 150, 100, &x, &y);
  // The point lies 50 pixels into the port on both axes, and the camera shows one room unit per
  // pixel from (1000, 2000).
  EXPECT_EQ(x, 1050);
  EXPECT_EQ(y, 2050);
  EXPECT_FALSE(CameraRegistry::GetCamera(camera)->dirty);  // refreshed before use
  // Half a pixel in: truncation must not depend on the last bit of the float matrices.
  Window_ViewToWindowCoords(0, 1050.5f, 2050.5f, &x, &y);
  // 50.5 units into the view plus the port corner at 100 is 150.5, truncated to 150; the y axis
  // gives 100.5 and so 100.
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 100);
  // Without a camera the room point is only rounded.
  Window_ViewToWindowCoords(5, 10.6f, 3.2f, &x, &y);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 3);
}

TEST_F(WindowGeometry, RoomConversionUsesTheViewWhosePortHoldsThePoint) {
  g_currentRoom = &room_;
  ShowView(0, 0, 0, 100, 100);
  ShowView(1, 200, 0, 100, 100);
  ViewPort_Register(2, 100, 100, 100, 100, 0, 0, 100, 100, 0, -1, -1);  // room view not visible
  room_.views[3].visible = true;
  room_.views[3].surfaceId = 5;                                          // drawn to a surface
  ViewPort_Register(3, 100, 0, 100, 100, 0, 0, 100, 100, 0, 5, -1);
  // View 1 holds the point, and 250 minus its port's left edge of 200 is 50.
  EXPECT_EQ(ToRoom(250, 10).x, 50);
  EXPECT_EQ(Window_ViewAtPoint(250, 10), 1);
  // This point and the next lie inside the ports of views 2 and 3, so -1 shows that a hidden view
  // and one drawn to a surface are passed over.
  EXPECT_EQ(Window_ViewAtPoint(150, 150), -1);
  EXPECT_EQ(Window_ViewAtPoint(150, 10), -1);
  // In no port: converted through the lowest eligible view.
  EXPECT_EQ(ToRoom(150, 150).x, 150);
  EXPECT_EQ(ToRoom(150, 150).y, 150);
}

TEST_F(WindowGeometry, RoomConversionWithoutViewsScalesTheWindowToTheRoom) {
  EXPECT_EQ(ToRoom(100, 40).x, 100);  // no room: the window point
  g_currentRoom = &room_;
  // The 800 x 600 room over the 400 x 300 window doubles both axes.
  EXPECT_EQ(ToRoom(100, 40).x, 200);
  EXPECT_EQ(ToRoom(100, 40).y, 80);
  Input_SetPointer(0, 10, 20);
  EXPECT_EQ(Mouse_GetRoomX(0), 20);
  EXPECT_EQ(Mouse_GetRoomY(0), 40);
  // Device numbers end at 9, so 10 gives 0 instead of a pointer position.
  EXPECT_EQ(Mouse_GetRoomX(10), 0);
  // A window collapsed to nothing converts without dividing by zero.
  Graphics_WindowBlock()->clientWidth = 0;
  // With a width of 0 the horizontal factor falls back to 1, so x comes through unchanged although
  // a room is set.
  EXPECT_EQ(ToRoom(100, 40).x, 100);
}

TEST_F(WindowGeometry, PortTableTakesIndexesUpTo31AndCountsValidEntries) {
  ViewPort_Register(31, 0, 0, 10, 10, 0, 0, 10, 10, 0, -1, -1);
  ViewPort_Register(32, 0, 0, 10, 10, 0, 0, 10, 10, 0, -1, -1);
  ViewPort_Register(31, 0, 0, 20, 20, 0, 0, 20, 20, 0, -1, -1);
  // Index 32 is ignored, and the second registration of 31 replaces the first without being
  // counted again.
  EXPECT_EQ(Graphics_ViewPortValidCount(), 1);
  EXPECT_EQ(Graphics_ViewPortGet(31)->portW, 20);
  EXPECT_EQ(Graphics_ViewPortGet(32), nullptr);
  ViewPort_Clear(31);
  EXPECT_EQ(Graphics_ViewPortValidCount(), 0);
  // Clearing keeps the slot reachable, so a caller must look at valid and not just at the pointer.
  EXPECT_FALSE(Graphics_ViewPortGet(31)->valid);
}

TEST(WindowCursor, KindsMapToSlots) {
  // Includes kinds that share a slot, the gap at -20 and values just outside the range on either
  // side, which give -1.
  const int32_t cases[][2] = {{0, 0},   {-2, 0},   {-1, 1},   {-5, 1},  {-3, 2},   {-4, 3},
                              {-6, 4},  {-9, 7},   {-11, 9},  {-12, 10}, {-21, 10}, {-13, 11},
                              {-18, 11}, {-19, 12}, {-22, 14}, {-20, -1}, {1, -1},   {-23, -1}};
  for (const auto& c : cases) EXPECT_EQ(Input_CursorSlotForKind(c[0]), c[1]) << c[0];
}

TEST(WindowMonitors, VisibleRectsAndTheBestMonitor) {
  const std::vector<DisplayRect> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const std::vector<double> both = Graphics_VisibleRectsCompute(monitors, 1800, 100, 2000, 300);
  // The rectangle spans the border at x 1920: the first monitor gets 1800 to 1920, the second 1920
  // to 2000, and the monitor's own edges follow in both groups.
  const std::vector<double> expected = {1800, 100, 1920, 300, 0,    0, 1920, 1080,
                                        1920, 100, 2000, 300, 1920, 0, 3200, 1024};
  EXPECT_EQ(both, expected);
  const std::vector<double> first = Graphics_VisibleRectsCompute(monitors, 10, 10, 20, 20);
  // Elements 8 to 11 are the second monitor's visible part, zero because the rectangle lies wholly
  // on the first.
  EXPECT_EQ(std::vector<double>(first.begin() + 8, first.begin() + 12), std::vector<double>(4, 0.0));
  bool overlaps = false;
  // The second monitor wins with 280 x 100 shared pixels against 120 x 100 on the first.
  EXPECT_EQ(Monitor_FindBest(monitors, DisplayRect{1800, 0, 400, 100}, &overlaps), 1);
  EXPECT_TRUE(overlaps);
  // No overlap: the gap to the second monitor is 5000 - 3200 = 1800, to the first 3080.
  EXPECT_EQ(Monitor_FindBest(monitors, DisplayRect{5000, 0, 100, 100}, &overlaps), 1);
  EXPECT_FALSE(overlaps);
  EXPECT_EQ(Monitor_FindBest({}, DisplayRect{0, 0, 1, 1}, &overlaps), -1);
}

TEST(WindowCreate, RequestedSizeIsClampedToTheScreen) {
  struct Case {
    int32_t w, h;
    bool keep;
    int32_t frame, outW, outH;
  };
  // With the ratio kept and a frame of 31, the height is 768 - 31 = 737 and the width 1366 * 737 /
  // 768, about 1310.9, cut to 1310. Without the ratio the width stays at 1366. A size that already
  // fits is unchanged.
  const Case cases[] = {
      {1920, 1080, true, 0, 1366, 768},     // 768.375 truncated
      {1920, 1080, true, 31, 1310, 737},    // then the frame: the width shrinks by the same factor
      {1920, 1080, false, 31, 1366, 737},
      {800, 600, true, 31, 800, 600},
  };
  for (const Case& c : cases) {
    int32_t w = c.w, h = c.h;
    Graphics_WindowClampRequestedSize(&w, &h, 1366, 768, c.keep, c.frame);
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
  }
}

}  // namespace bw::window_geometry_test
