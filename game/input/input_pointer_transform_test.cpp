// Converting points between room space (through a camera view, or the whole room), GUI space and
// back: the view's centre lands on the GUI's centre at any view angle, and a point taken there and
// back returns to where it started. An empty reference rectangle (no window to draw into, a
// zero-sized view) gives its top-left corner instead of dividing by zero.

#include <gtest/gtest.h>

#include <limits>

#include "game/core/builtin_global.h"
#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::input_pointer_transform_test {

BW_BUILTIN_VAR(room_width);
BW_BUILTIN_VAR(room_height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(__input_transform_coordinate);

// The room's size, for the expectations.
BW_TEST_SCRIPT(InputTest_RoomSize) {
  Return(Array({BuiltinGlobal(*this, room_width), BuiltinGlobal(*this, room_height)}));
}
// (x, y) from one space to another and, with Arg(5) set, back; the point found.
BW_TEST_SCRIPT(InputTest_Transform) {
  Value p = Call(__input_transform_coordinate, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4));
  Value there = Array({Member(p, x), Member(p, y)});
  if (Arg(5, false).Truthy()) {
    p = Call(__input_transform_coordinate, there[0], there[1], Arg(3), Arg(2), Arg(4));
    there = Array({Member(p, x), Member(p, y)});
  }
  Return(there);
}

BW_VAR(_appSurfDrawL);
BW_VAR(_appSurfDrawT);
BW_VAR(_appSurfDrawW);
BW_VAR(_appSurfDrawH);
BW_VAR(_recacheTime);
// The transform's cached draw rectangle and its pending read: with Arg(0) an array of five, they
// are set to it; the values before are returned either way.
BW_TEST_SCRIPT(InputTest_DrawRectangle) {
  Call(__input_transform_coordinate, 0, 0, 2, 1, Value());  // the cache is filled as it is
  const Value s = StaticsOf(__input_transform_coordinate);
  const Value before = Array({Member(s, _appSurfDrawL), Member(s, _appSurfDrawT), Member(s, _appSurfDrawW),
                              Member(s, _appSurfDrawH), Member(s, _recacheTime)});
  if (!Arg(0).IsUndefined()) {
    Member(s, _appSurfDrawL) = Arg(0)[0];
    Member(s, _appSurfDrawT) = Arg(0)[1];
    Member(s, _appSurfDrawW) = Arg(0)[2];
    Member(s, _appSurfDrawH) = Arg(0)[3];
    Member(s, _recacheTime) = Arg(0)[4];
  }
  Return(before);
}

class InputTransform : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
  }
  static Value Transform(double px, double py, int from, int to, const Value& camera, bool back = false) {
    return CallScriptAs(nullptr, "InputTest_Transform", {px, py, from, to, camera, back});
  }
};

TEST_F(InputTransform, RoomAndGuiMapOntoEachOther) {
  const Value room = CallScriptAs(nullptr, "InputTest_RoomSize");
  const double w = room[0].Real(), h = room[1].Real();
  const double guiW = CallScriptAs(nullptr, "display_get_gui_width").Real();
  const double guiH = CallScriptAs(nullptr, "display_get_gui_height").Real();
  ASSERT_GT(w * h * guiW * guiH, 0);

  // Views off and no camera: the whole room is the reference.
  Value p = Transform(w / 4, h / 2, 0, 1, Value());
  EXPECT_DOUBLE_EQ(p[0].Real(), guiW / 4);
  EXPECT_DOUBLE_EQ(p[1].Real(), guiH / 2);

  // An explicit camera is used whether views are on or not; turned a quarter, its centre still
  // lands on the GUI's centre and points come back to themselves.
  const Value camera = CallScriptAs(nullptr, "camera_create_view", {100, 50, 256, 224, 90});
  p = Transform(228, 162, 0, 1, camera);
  EXPECT_NEAR(p[0].Real(), guiW / 2, 1e-9);
  EXPECT_NEAR(p[1].Real(), guiH / 2, 1e-9);
  p = Transform(140, 70, 0, 1, camera, true);
  EXPECT_NEAR(p[0].Real(), 140, 1e-9);
  EXPECT_NEAR(p[1].Real(), 70, 1e-9);
  p = Transform(33, 44, 1, 1, camera);
  EXPECT_EQ(p[0].Real(), 33) << "equal spaces pass unchanged";
}

TEST_F(InputTransform, AnEmptyReferenceRectangleGivesItsCornerNotNaN) {
  // The application surface drawn into an empty rectangle, as where there is no window, with no
  // read of it pending; put back as it was at the end.
  const Value kept = CallScriptAs(nullptr, "InputTest_DrawRectangle", {Value()});
  CallScriptAs(nullptr, "InputTest_DrawRectangle", {Array({0, 0, 0, 0, std::numeric_limits<double>::infinity()})});
  const Value flat = CallScriptAs(nullptr, "camera_create_view", {100, 50, 0, 0, 0});
  const Value view = CallScriptAs(nullptr, "camera_create_view", {100, 50, 256, 224, 0});
  const double guiW = CallScriptAs(nullptr, "display_get_gui_width").Real();
  const struct {
    int from, to;
    Value camera;
    double x, y;  // expected
  } kCases[] = {
      {2, 1, Value(), 0, 0},   // from the empty window: its corner is the GUI's
      {2, 0, view, 100, 50},   // and the view's
      {1, 2, Value(), 0, 0},   // into it: its corner
      {0, 1, flat, 0, 0},      // from a zero-sized view
      {1, 0, flat, 100, 50},   // into it: its corner
  };
  for (const auto& c : kCases) {
    const Value p = Transform(guiW / 2, 30, c.from, c.to, c.camera);
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    EXPECT_DOUBLE_EQ(p[0].Real(), c.x);
    EXPECT_DOUBLE_EQ(p[1].Real(), c.y);
  }
  CallScriptAs(nullptr, "InputTest_DrawRectangle", {kept});
}

}  // namespace bw::game::input_pointer_transform_test
