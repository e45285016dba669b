// The view built-ins on the current room's views, and the window size a room's views ask for.

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/base/room.h"
#include "runner/graphics/display_state.h"
#include "runner/room/room_views.h"
#include "runner/room/view_builtins.h"
#include "runner/value/memory/handle_type.h"

namespace bw::room_views_test {

using testing_io::Call;
using testing_io::Num;

class RoomViews : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_currentRoom;
    g_currentRoom = &room_;
  }
  void TearDown() override { g_currentRoom = saved_; }
  CRoom room_;
  CRoom* saved_ = nullptr;
};

// An index outside 0..7 (negative included) reads and writes view 0.
TEST_F(RoomViews, IndexOutsideTheViewsMeansViewZero) {
  room_.views[0].xport = 11;
  room_.views[7].xport = 77;
  for (double index : {9.0, -1.0, 8.0, 0.0}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(Call(&F_view_get_xport, {Num(index)}).real(), 11);
  }
  EXPECT_EQ(Call(&F_view_get_xport, {Num(7)}).real(), 77);
  Call(&F_view_set_yport, {Num(12), Num(5)});
  EXPECT_EQ(room_.views[0].yport, 5);
}

// Setters round to the nearest whole number, ties to even; visibility is set from 1 up.
TEST_F(RoomViews, SettersRoundTheirValues) {
  struct Case {
    BuiltinRoutine setter;
    double value;
    int32_t RoomView::*field;
    int32_t expected;
  };
  for (const Case& c : {Case{&F_view_set_wport, 100.5, &RoomView::wport, 100},
                        Case{&F_view_set_wport, 101.5, &RoomView::wport, 102},
                        Case{&F_view_set_hport, -3.2, &RoomView::hport, -3},
                        Case{&F_view_set_xport, 7.6, &RoomView::xport, 8},
                        Case{&F_view_set_camera, 4.5, &RoomView::cameraId, 4}}) {
    SCOPED_TRACE(c.value);
    Call(c.setter, {Num(2), Num(c.value)});
    EXPECT_EQ(room_.views[2].*c.field, c.expected);
  }
  for (auto [value, visible] : {std::pair{0.5, false}, {0.51, true}, {1.5, true}, {0.0, false}}) {
    SCOPED_TRACE(value);
    Call(&F_view_set_visible, {Num(3), Num(value)});
    EXPECT_EQ(room_.views[3].visible, visible);
    EXPECT_EQ(Call(&F_view_get_visible, {Num(3)}).real(), visible ? 1 : 0);
  }
}

// Without a room the getters give their no-room values and the setters touch nothing.
TEST_F(RoomViews, WithoutARoom) {
  g_currentRoom = nullptr;
  EXPECT_EQ(Call(&F_view_get_camera, {Num(0)}).real(), 0);
  for (BuiltinRoutine getter : {&F_view_get_visible, &F_view_get_xport, &F_view_get_yport,
                                &F_view_get_wport, &F_view_get_hport})
    EXPECT_EQ(Call(getter, {Num(0)}).real(), -1);
  const testing_io::CallResult surface = Call(&F_view_get_surface_id, {Num(0)});
  EXPECT_EQ(surface.value.Kind(), KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(surface.value.i64), kHandleSurface);
  EXPECT_EQ(Value_RefIndex(surface.value.i64), -1);
  for (BuiltinRoutine setter : {&F_view_set_camera, &F_view_set_visible, &F_view_set_xport,
                                &F_view_set_wport, &F_view_set_surface_id})
    EXPECT_TRUE(Call(setter, {Num(0), Num(3)}).error.empty());
}

// A view's surface is a surface reference; -1 for none, any id stored without a check.
TEST_F(RoomViews, SurfaceIdIsASurfaceReference) {
  EXPECT_EQ(Value_RefIndex(Call(&F_view_get_surface_id, {Num(1)}).value.i64), -1);
  RValue surface;
  surface.flags = 0;
  Value_InitRef(&surface, kHandleSurface, 42);
  Call(&F_view_set_surface_id, {Num(1), surface});
  EXPECT_EQ(room_.views[1].surfaceId, 42);
  const testing_io::CallResult got = Call(&F_view_get_surface_id, {Num(1)});
  EXPECT_EQ(Value_RefTypeCode(got.value.i64), kHandleSurface);
  EXPECT_EQ(Value_RefIndex(got.value.i64), 42);
}

// Views on: the largest visible port edges, at least 8 x 8; views off: the room's size.
TEST_F(RoomViews, WindowSizeForViews) {
  int32_t w = 0, h = 0;
  room_.width = 300;
  room_.height = 200;
  Room_WindowSizeForViews(&room_, &w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  room_.viewsEnabled = true;
  Room_WindowSizeForViews(&room_, &w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  RoomView& a = room_.views[0];
  a.visible = true, a.xport = 0, a.yport = 0, a.wport = 640, a.hport = 360;
  RoomView& b = room_.views[1];
  b.visible = true, b.xport = 640, b.yport = 0, b.wport = 320, b.hport = 400;
  room_.views[2].xport = 5000;  // not visible: not counted
  Room_WindowSizeForViews(&room_, &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 400);
}

// On a display smaller than the views, each side is limited on its own, unless the game keeps its
// aspect ratio: then both shrink by one factor, so the application surface keeps the views' shape.
TEST_F(RoomViews, WindowSizeOnASmallDisplayKeepsTheAspectWhenAsked) {
  DisplayState& ds = Graphics_DisplayGetState();
  const DisplayState saved = ds;
  room_.viewsEnabled = true;
  RoomView& v = room_.views[0];
  v.visible = true, v.xport = 0, v.yport = 0, v.wport = 1600, v.hport = 900;
  struct Case {
    int32_t displayW, displayH;
    bool keep;
    int32_t w, h;
  };
  for (const Case& c : {Case{1000, 700, false, 1000, 700}, Case{1000, 700, true, 1000, 562},
                        Case{1280, 720, true, 1280, 720}, Case{1600, 600, true, 1066, 600},
                        Case{1920, 1080, true, 1600, 900}}) {
    ds.displayWidth = c.displayW;
    ds.displayHeight = c.displayH;
    ds.keepAspectRatio = c.keep;
    int32_t w = 0, h = 0;
    Room_WindowSizeOnDisplay(&room_, &w, &h);
    EXPECT_EQ(w, c.w) << c.displayW << "x" << c.displayH << (c.keep ? " keeping the aspect" : "");
    EXPECT_EQ(h, c.h) << c.displayW << "x" << c.displayH << (c.keep ? " keeping the aspect" : "");
  }
  ds = saved;
}

}  // namespace bw::room_views_test
