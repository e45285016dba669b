// An instance's sprite change against the sprites' frame counts, and against a sprite that plays
// its own sequence, whose first sprite-frames key places the instance's sequence head: a test of
// the instance record that needs the sequences' tracks.

#include <gtest/gtest.h>

#include "runner/sequence/keyframe_kinds.h"
#include "runner/base/instance.h"
#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sprite/sprite.h"
#include "runner/instance/instance_ties.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw::instance_sprite_change_test {

using InstanceRecord = instance_test::InstanceTest;

TEST_F(InstanceRecord, SpriteChangeResetsImageIndexOnlyPastTheLastFrame) {
  Sprite(1, 8, 8, 3);
  Sprite(2, 8, 8, 8);
  CSprite* sequenced = Sprite(3, 8, 8, 2);
  // Its sequence starts with a sprite-frames track whose first keyframe starts at 4.5.
  auto* sequence = new CSequence();
  CSequenceBaseTrack* frames = Sequence_TrackCreate(13);
  KeyframeBase* key = Sequence_KeyframeCreate(13);
  key->frame = 4.5f;
  frames->store->keyframes.push_back(key);
  sequence->AddTrack(frames);
  sequenced->sequence = sequence;
  CInstance* inst = Make(0, 0);

  inst->imageIndex = 5;
  Instance_SetSpriteIndex(inst, 2);
  EXPECT_EQ(inst->imageIndex, 5.0f);
  Instance_SetSpriteIndex(inst, 1);
  EXPECT_EQ(inst->imageIndex, 0.0f);

  inst->imageIndex = 2.5f;
  inst->frameDelta = 1;
  inst->instanceFlags &= ~INSTANCE_BBOX_DIRTY;
  Instance_SetSpriteIndex(inst, 3);
  EXPECT_EQ(inst->imageIndex, 0.0f);
  EXPECT_EQ(inst->sequenceHead, 4.5f);
  EXPECT_EQ(inst->frameDelta, 0.0f);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_BBOX_DIRTY));

  // Same index: nothing happens.
  inst->imageIndex = 9;
  Instance_SetSpriteIndex(inst, 3);
  EXPECT_EQ(inst->imageIndex, 9.0f);
  // A sprite that does not exist has no frames.
  Instance_SetSpriteIndex(inst, 99);
  EXPECT_EQ(inst->imageIndex, 0.0f);
  EXPECT_EQ(Sprite_InstanceGetImageNumber(inst), 0.0f);
}

}  // namespace bw::instance_sprite_change_test
