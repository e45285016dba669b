#include <gtest/gtest.h>

#include "runner/base/instance.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::camera_follow_test {

class CameraFollow : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    CameraRegistry_Init();
    object_ = AddObject(0);
  }
  void TearDown() override {
    CameraRegistry_Init();
    EventWorld::TearDown();
  }
  ObjectAsset* object_ = nullptr;
};

// One follow step of a camera after an instance, in a room of the given size.
TEST_F(CameraFollow, TheViewKeepsTheInstanceInsideItsBordersTheRoomAndItsSpeeds) {
  struct Case {
    const char* what;
    float view[4], border[2], speed[2], at[2];
    int32_t room[2];
    float expect[2];
  };
  const Case cases[] = {
      {"past the right border", {0, 0, 320, 240}, {32, 32}, {-1, -1}, {500.7f, 130}, {1000, 1000}, {212, 0}},
      {"a view narrower than both borders centres", {0, 0, 60, 240}, {32, 32}, {-1, -1}, {500, 130}, {1000, 1000}, {470, 0}},
      {"past the bottom border", {0, 0, 320, 240}, {32, 32}, {-1, -1}, {100, 300}, {1000, 1000}, {0, 92}},
      {"past the top-left borders", {400, 400, 320, 240}, {32, 32}, {-1, -1}, {100, 100}, {1000, 1000}, {68, 68}},
      {"a speed limits the move", {0, 0, 320, 240}, {32, 32}, {4, 4}, {388, 130}, {1000, 1000}, {4, 0}},
      {"speed 0 keeps the view still", {0, 0, 320, 240}, {32, 32}, {0, 0}, {500, 130}, {1000, 1000}, {0, 0}},
      {"a view wider than the room", {0, 0, 800, 240}, {32, 32}, {-1, -1}, {300, 130}, {640, 1000}, {-160, 0}},
      {"kept inside the room's right edge", {0, 0, 320, 240}, {32, 32}, {-1, -1}, {990, 130}, {1000, 1000}, {680, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    room_->width = k.room[0];
    room_->height = k.room[1];
    ViewCamera* c = CameraRegistry::GetCamera(TestCamera_Make(k.view[0], k.view[1], k.view[2], k.view[3], 0));
    c->borderX = k.border[0], c->borderY = k.border[1];
    c->speedX = k.speed[0], c->speedY = k.speed[1];
    c->target = AddInstance(object_, k.at[0], k.at[1])->id;
    c->Update();
    EXPECT_EQ(c->viewX, k.expect[0]);
    EXPECT_EQ(c->viewY, k.expect[1]);
    EXPECT_FALSE(c->dirty);
    // The matrices look at the new centre.
    EXPECT_FLOAT_EQ(c->view.m[12], -(k.expect[0] + k.view[2] / 2));
  }
}

// An object index follows the first live instance of the object or a descendant, and the next
// one once that is deactivated; a target that names nothing leaves the view where it is.
TEST_F(CameraFollow, AnObjectTargetFollowsItsFirstLiveInstance) {
  room_->width = room_->height = 10000;
  ObjectAsset* child = AddObject(1, object_);
  CInstance* first = AddInstance(child, 1000, 0);
  AddInstance(object_, 2000, 0);
  ViewCamera* c = CameraRegistry::GetCamera(TestCamera_Make(0, 0, 100, 100, 0));
  c->speedX = c->speedY = -1;
  c->borderX = c->borderY = 50;  // no band: the view centres on the instance
  c->target = object_->index;
  c->Update();
  EXPECT_EQ(c->viewX, 950);
  first->SetFlag(INSTANCE_DEACTIVATED, true);
  c->Update();
  EXPECT_EQ(c->viewX, 1950);
  for (int32_t none : {55, 999999}) {
    c->target = none;
    c->Update();
    EXPECT_EQ(c->viewX, 1950) << none;
  }
}

// With an update script set the target is ignored; a dirty camera is still rebuilt.
TEST_F(CameraFollow, AnUpdateScriptTakesThePlaceOfFollowing) {
  ViewCamera* c = CameraRegistry::GetCamera(TestCamera_Make(0, 0, 100, 100, 0));
  c->speedX = c->speedY = -1;
  c->target = AddInstance(object_, 90, 90)->id;
  RValue script;
  script.flags = 0;
  RValue_InitReal(&script, 3);
  c->SetUpdateScript(script);
  c->Update();
  EXPECT_EQ(c->viewX, 0);
  EXPECT_FALSE(c->dirty);
  EXPECT_FLOAT_EQ(c->view.m[12], -50);
}

}  // namespace bw::camera_follow_test
