// The per-step animation advance: by image speed alone without a sprite, by the sprite's
// playback speed per frame or per second, and the wrap that raises animation end.

#include <gtest/gtest.h>

#include "runner/base/instance.h"
#include "runner/instance/instance_animation.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"

namespace bw::instance_animation_test {

class Animation : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    fps_ = FrameClock::GetFPS();
    Base_FrameSetSpeed(60);
  }
  void TearDown() override {
    Base_FrameSetSpeed(fps_);
    Sprite_TableClear();
    EventWorld::TearDown();
  }
  double fps_ = 60;
};

TEST_F(Animation, IndexAdvancesAndWrapsWithAnimationEnd) {
  CSprite perFrame, perSecond;
  perFrame.frameCount = perSecond.frameCount = 4;
  perFrame.speedType = 1;
  perFrame.playbackSpeed = 2;
  perSecond.playbackSpeed = 30;  // half a frame per step at 60 steps a second
  Sprite_TablePut(0, &perFrame);
  Sprite_TablePut(1, &perSecond);
  ObjectAsset* object = AddObject(0);
  AddEvent(object, 7, 7);
  struct Case {
    int32_t sprite;
    float index, speed;
    float after, delta;
    int ends;
  };
  const Case cases[] = {
      {-1, 2.5f, 1, 3.5f, 0, 0},    // no sprite: by image speed, nothing to wrap into
      {0, 1, 1, 3, 0, 0},           // per frame: image speed times playback speed
      {0, 3, 1, 1, 4, 1},           // past the last frame: wraps once, animation end
      {0, 0.5f, -1, 2.5f, -4, 1},   // below 0 going backwards
      {1, 3, 1, 3.5f, 0, 0},        // per second: playback speed over game speed
      {1, 3.75f, 1, 0.25f, 4, 1},
  };
  for (const Case& c : cases) {
    event_test::Records().clear();
    CInstance* inst = AddInstance(object);
    inst->spriteIndex = c.sprite;
    inst->imageIndex = c.index;
    inst->imageSpeed = c.speed;
    Instance_AdvanceAnimation(inst);
    EXPECT_FLOAT_EQ(inst->imageIndex, c.after) << c.sprite << " from " << c.index;
    EXPECT_FLOAT_EQ(inst->frameDelta, c.delta) << c.sprite << " from " << c.index;
    EXPECT_EQ(event_test::CountEvents(7, 7), c.ends) << c.sprite << " from " << c.index;
  }
  // Without a game speed the frame clock answers 30 until it has measured a frame: a
  // per-second sprite advances by its playback speed over 30.
  Base_FrameSetSpeed(0);
  CInstance* unpaced = AddInstance(object);
  unpaced->spriteIndex = 1;
  unpaced->imageIndex = 2;
  unpaced->imageSpeed = 1;
  Instance_AdvanceAnimation(unpaced);
  EXPECT_EQ(unpaced->imageIndex, 3);
}

}  // namespace bw::instance_animation_test
