// An object instance whose sprite plays its own sequence: the animation step moves the
// instance's head along the sequence, image_index follows, moments run for the instance, and a
// head that runs off an end raises animation end.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_animation.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "tests/fixtures/runner/sequence/sequence_builders_test_support.h"
#include "runner/base/sequence_keys.h"
#include "runner/sequence/sequence_model.h"
#include "runner/room/room_frame_phases.h"
#include "runner/sequence/sprite_sequence_animation.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/entry_points.h"

namespace bw::sprite_sequence_animation_test {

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

std::vector<VxObjectBase*>& MomentSelves() {
  static std::vector<VxObjectBase*> selves;
  return selves;
}
RValue& OnMoment(CInstance* self, CInstance*, RValue& r, int, RValue**) {
  MomentSelves().push_back(Value_AsObject(self));
  return r;
}

// A sprite of four images playing its own sequence: four sprite-frames keys (images 0 to 3, one
// frame each) and a moment at frame 1.5, one frame per game frame.
class SequenceAnimation : public Animation {
 protected:
  void SetUp() override {
    Animation::SetUp();
    MomentSelves().clear();
    sequence_ = new CSequence();
    sequence_->length = 4;
    sequence_->playbackSpeed = 1;
    sequence_->playbackSpeedType = 1;
    CSequenceBaseTrack* frames = sequence_test::NewTrack(13);
    sequence_->AddTrack(frames);
    for (int32_t i = 0; i < 4; ++i) {
      auto* key = sequence_test::NewKey<CSpriteFramesTrackKey>(13);
      key->imageIndex = i;
      sequence_test::AddKeyframe(frames, static_cast<float>(i), 1, {key});
    }
    auto* moment = static_cast<CMomentEventKey*>(Sequence_TrackKeyCreate(16));
    RValue method;
    Method_CreateFromRoutine(&method, OnMoment, nullptr);
    moment->SetObject("event", method.obj, 0);
    KeyframeBase* m = Sequence_KeyframeCreate(16);
    m->frame = 1.5f;
    m->channelMap.Insert(0, moment);
    sequence_->momentKeyframes->keyframes.push_back(m);
    sprite_.frameCount = 4;
    sprite_.sequence = sequence_;
    Sprite_TablePut(0, &sprite_);
    object_ = AddObject(0);
    AddEvent(object_, 7, 7);
  }
  void TearDown() override {
    sprite_.sequence = nullptr;
    Animation::TearDown();
  }
  CInstance* Playing(float head, float index, float speed = 1) {
    CInstance* inst = AddInstance(object_);
    inst->spriteIndex = 0;
    inst->sequenceHead = head;
    inst->imageIndex = index;
    inst->imageSpeed = speed;
    return inst;
  }
  CSequence* sequence_ = nullptr;
  CSprite sprite_;
  ObjectAsset* object_ = nullptr;
};

TEST_F(SequenceAnimation, TheHeadMovesAndImageIndexFollows) {
  struct Case {
    const char* name;
    int32_t loopmode;
    float head, index, speed;
    float afterHead, afterIndex, direction;
    int ends, moments;
  };
  const Case cases[] = {
      {"one frame on", 1, 0, 0, 1, 1, 1, 1, 0, 0},
      {"half speed", 1, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0, 0},
      {"past the moment", 1, 1, 1, 1, 2, 2, 1, 0, 1},
      {"backwards past the moment", 1, 2, 2, -1, 1, 1, 1, 0, 1},
      {"looping round the end", 1, 3.5f, 3.5f, 1, 0.5f, 0.5f, 1, 1, 0},
      // The last key runs to its end: the index there is one past it, drawn as image 0.
      {"play once stops at the end", 0, 3.5f, 3.5f, 1, 4, 4, 1, 1, 0},
      {"ping-pong turns back", 2, 3.5f, 3.5f, 1, 3.5f, 3.5f, -1, 1, 0},
      // A script moved image_index: the head catches up silently (over the moment), then steps.
      {"image_index set by a script", 1, 0.5f, 2, 1, 3, 3, 1, 0, 0},
      {"no image speed", 1, 1, 1, 0, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    event_test::Records().clear();
    MomentSelves().clear();
    sequence_->loopmode = c.loopmode;
    CInstance* inst = Playing(c.head, c.index, c.speed);
    Sequence_AdvanceAnimation(inst);
    EXPECT_FLOAT_EQ(inst->sequenceHead, c.afterHead);
    EXPECT_FLOAT_EQ(inst->imageIndex, c.afterIndex);
    EXPECT_FLOAT_EQ(inst->spriteAnimWords[1], c.direction) << "the head's direction";
    EXPECT_EQ(event_test::CountEvents(7, 7), c.ends) << "animation end";
    ASSERT_EQ(MomentSelves().size(), size_t(c.moments));
    if (c.moments > 0) { EXPECT_EQ(MomentSelves()[0], Value_AsObject(inst)) << "the moment runs for the instance"; }
  }
}

// The room's step moves every active instance: one whose sprite plays its own sequence along it,
// one without a sprite by its image speed.
TEST_F(SequenceAnimation, TheRoomsStepMovesHeadsAndPlainFrames) {
  sequence_->loopmode = 1;
  CInstance* playing = Playing(0, 0);
  CInstance* plain = AddInstance(object_);
  plain->spriteIndex = -1;
  plain->imageIndex = 0;
  plain->imageSpeed = 0.5f;
  plain->sequenceHead = 1;
  Room_PreStep(room_.get());
  EXPECT_FLOAT_EQ(playing->sequenceHead, 1);
  EXPECT_FLOAT_EQ(playing->imageIndex, 1);
  EXPECT_FLOAT_EQ(plain->imageIndex, 0.5f);
  EXPECT_FLOAT_EQ(plain->sequenceHead, 1) << "no sequence to move along";
}

TEST_F(SequenceAnimation, SettingTheHeadDirectlyAndItsGuards) {
  sequence_->loopmode = 1;
  CInstance* inst = Playing(0.5f, 0.5f);
  Instance_SetSequenceHead(inst, 2.25f, true);
  EXPECT_FLOAT_EQ(inst->spriteAnimWords[0], 0.5f) << "the old head";
  EXPECT_FLOAT_EQ(inst->sequenceHead, 2.25f);
  EXPECT_FLOAT_EQ(inst->imageIndex, 2.25f);
  EXPECT_TRUE(MomentSelves().empty()) << "events suppressed";
  Instance_SetSequenceHead(inst, 1, false);
  EXPECT_EQ(MomentSelves().size(), 1u) << "backwards over the moment, with events";

  // A sprite without images, or an index that is not a number, gives the catch-up nothing to
  // point at: the head steps on from where it was.
  sprite_.frameCount = 0;
  CInstance* imageless = Playing(1, 3);
  Sequence_AdvanceAnimation(imageless);
  EXPECT_FLOAT_EQ(imageless->sequenceHead, 2);
  sprite_.frameCount = 4;
  CInstance* unnumbered = Playing(1, std::nanf(""));
  Sequence_AdvanceAnimation(unnumbered);
  EXPECT_FLOAT_EQ(unnumbered->sequenceHead, 2);

  // Without a sequence nothing moves.
  CInstance* plain = AddInstance(object_);
  plain->spriteIndex = -1;
  plain->sequenceHead = 1;
  Instance_SetSequenceHead(plain, 3, false);
  EXPECT_EQ(plain->sequenceHead, 1);
}

}  // namespace bw::sprite_sequence_animation_test
