// Skeleton states: frame-driven animation with wraps and rewinds, mixing, track and animation
// queries, the animation events on instances, bounds and collisions, bones and slots, skins and
// custom attachments.
#include "runner/sprite/skeleton_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_skin.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/string_values.h"

namespace bw::skeleton_state_test {

// The event world's rooms, objects and recording events, usable beside the sprite fixture.
struct World : event_test::EventWorld {
  // Needed because gtest leaves TestBody pure virtual; without it a test could not create a World
  // as a local.
  void TestBody() override {}
  using EventWorld::AddEvent;
  using EventWorld::AddInstance;
  using EventWorld::AddObject;
  // A test that wants instances opens the world itself and has to close it before it ends, since
  // gtest does not know about it.
  void Open() { SetUp(); }
  void Close() { TearDown(); }
};

class SkeletonStateTest : public sprite_test::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Base_FrameSetSpeed(10);
    data_ = skeleton_test::Load();
    ASSERT_TRUE(data_->IsValid()) << data_->GetError();
  }
  void TearDown() override {
    // The skeleton data goes first, while the sprite fixture it was loaded under is still up.
    data_.reset();
    FrameClock::Reset();
    SpriteTest::TearDown();
  }
  // The arm bone's local rotation after posing.
  static float ArmRotation(SkeletonState& s) { return s.skeleton->FindBone("arm")->rotation; }
  // The track must have a current entry, since the pointer is not checked; a fresh state has one
  // on track 0.
  static float TrackTime(SkeletonState& s, int track = 0) {
    return s.animationState->GetCurrent(track)->trackTime;
  }

  std::unique_ptr<SkeletonSpriteData> data_;
};

TEST_F(SkeletonStateTest, FreshStatePlaysTheFirstAnimationWithTheDefaultSkin) {
  SkeletonState s(data_.get());
  ASSERT_NE(s.skeleton, nullptr);
  EXPECT_STREQ(s.GetTrackAnimationName(0), "walk");
  EXPECT_STREQ(s.GetSkinName(), "default");
  EXPECT_TRUE(s.IsTrackLooping(0));
  // A track with nothing on it answers an empty string, not null, so callers can compare the text
  // directly.
  EXPECT_STREQ(s.GetTrackAnimationName(3), "");
  // A state made without data has no skeleton, and its calls answer false. CopyFrom can fill such
  // a state later.
  SkeletonState none(nullptr);
  EXPECT_EQ(none.skeleton, nullptr);
  EXPECT_FALSE(none.UpdateToFrame(1, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(none.SetAnimation("walk", true, nullptr));
}

// Frames become time: a step forward advances by one frame's seconds; 9 to 0 after moving forward
// wraps forward; one step back after forward steps is taken as a wrap; the next rewinds.
TEST_F(SkeletonStateTest, FrameStepsAdvanceWrapAndRewind) {
  SkeletonState s(data_.get());
  ASSERT_TRUE(s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr));
  // The track time grows by the frames stepped: 5 to 9 adds 0.4. It is not folded back at the
  // animation's length, so 9 to 0 goes on to 1.0 and the next step to 1.1.
  const struct {
    float frame;
    float time;  // track time after the step (10 frames a second)
  } steps[] = {{1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f}, {5, 0.5f},
               {9, 0.9f}, {0, 1.0f}, {1, 1.1f}};
  for (const auto& step : steps) {
    EXPECT_TRUE(s.UpdateToFrame(step.frame, 0, 0, 1, 1, 0, nullptr, nullptr)) << step.frame;
    EXPECT_NEAR(TrackTime(s), step.time, 1e-4) << step.frame;
    EXPECT_EQ(s.frame, step.frame);
  }
  // 1 to 0 right after forward steps: a wrap of nine frames forward, now heading back.
  EXPECT_TRUE(s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr));
  // The nine frames add 0.9 to the 1.1 reached before.
  EXPECT_NEAR(TrackTime(s), 2.0f, 1e-4);
  // The direction decides how the next step is read: with -1, a jump from 0 to 9 is one frame back
  // and not nine forward.
  EXPECT_EQ(s.direction, -1);
  // Heading back, 0 to 9 is one frame back; then 9 to 8 another.
  EXPECT_TRUE(s.UpdateToFrame(9, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_NEAR(TrackTime(s), 1.9f, 1e-4);
  EXPECT_TRUE(s.UpdateToFrame(8, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_NEAR(TrackTime(s), 1.8f, 1e-4);
  EXPECT_EQ(s.direction, -1);
  // A looping track rewound below 0 continues from its end.
  s.animationState->GetCurrent(0)->trackTime = 0.05f;
  EXPECT_TRUE(s.UpdateToFrame(7, 0, 0, 1, 1, 0, nullptr, nullptr));
  // One frame back from 0.05 is -0.05; adding the animation's one second gives 0.95.
  EXPECT_NEAR(TrackTime(s), 0.95f, 1e-4);
}

TEST_F(SkeletonStateTest, NonLoopingTrackRewoundBelowZeroStopsAtZero) {
  SkeletonState s(data_.get());
  // The second argument turns looping off, which is the one difference from the rewind in the test
  // above.
  s.SetAnimation("walk", false, nullptr);
  ASSERT_TRUE(s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_TRUE(s.UpdateToFrame(1, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_TRUE(s.UpdateToFrame(2, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_TRUE(s.UpdateToFrame(1, 0, 0, 1, 1, 0, nullptr, nullptr));  // a wrap: heading back now
  // The step from 2 to 1 counts as nine frames forward, so the time goes from 0.2 to 1.1 even on a
  // track that does not loop.
  EXPECT_NEAR(TrackTime(s), 1.1f, 1e-4);
  s.animationState->GetCurrent(0)->trackTime = 0.05f;
  EXPECT_TRUE(s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr));
  // 0.05 less a frame's 0.1 would be negative. With no end to continue from, the time is held at
  // exactly 0, hence the exact comparison.
  EXPECT_EQ(TrackTime(s), 0.0f);
}

TEST_F(SkeletonStateTest, UnchangedFrameWithinEpsilonDoesNotUpdate) {
  SkeletonState s(data_.get());
  ASSERT_TRUE(s.UpdateToFrame(3, 10, 20, 1, 1, 0, nullptr, nullptr));
  // A millionth of a frame with the same placement counts as no change, and false says that no new
  // pose was made.
  EXPECT_FALSE(s.UpdateToFrame(3.000001f, 10, 20, 1, 1, 0, nullptr, nullptr));
  // The frame is still the same here; moving x from 10 to 11 is enough for a new pose.
  EXPECT_TRUE(s.UpdateToFrame(3.000001f, 11, 20, 1, 1, 0, nullptr, nullptr));
  // NaN never compares as close to another value, so an angle of NaN leads to an update and not to
  // a skip.
  EXPECT_TRUE(s.UpdateToFrame(3.000001f, 11, 20, 1, 1, std::nanf(""), nullptr, nullptr));
}

TEST_F(SkeletonStateTest, PoseFollowsTheFrameAndMixesBetweenAnimations) {
  SkeletonState s(data_.get());
  ASSERT_TRUE(s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr));
  EXPECT_TRUE(s.UpdateToFrame(5, 0, 0, 1, 1, 0, nullptr, nullptr));
  // "walk" turns the arm 45 degrees by the middle of its second, which is frame 5.
  EXPECT_NEAR(ArmRotation(s), 45.0f, 1e-3);
  // Without a mix the new animation starts at once and the frame resets.
  EXPECT_FALSE(s.SetAnimation("run", true, nullptr));
  EXPECT_EQ(s.frame, 0.0f);
  EXPECT_TRUE(s.dirty);
  // With a mix, the old animation fades out over its duration.
  s.SetAnimation("walk", true, nullptr);
  // "walk" is shown for a few frames first, so that there is a running entry for "run" to fade
  // out.
  s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  s.UpdateToFrame(1, 0, 0, 1, 1, 0, nullptr, nullptr);
  s.UpdateToFrame(2, 0, 0, 1, 1, 0, nullptr, nullptr);
  // 0.4 seconds are four frames at this speed; the steps to 3 and 4 below cover half of them.
  s.SetMix("walk", "run", 0.4f);
  EXPECT_TRUE(s.SetAnimation("run", true, nullptr));
  bw::kit::TrackEntry* entry = s.animationState->GetCurrent(0);
  ASSERT_NE(entry->mixingFrom, nullptr);
  EXPECT_STREQ(entry->mixingFrom->animation->name.c_str(), "walk");
  s.UpdateToFrame(3, 0, 0, 1, 1, 0, nullptr, nullptr);
  s.UpdateToFrame(4, 0, 0, 1, 1, 0, nullptr, nullptr);
  // Half-way through the mix the arm still keeps part of walk's turn.
  const float mid = ArmRotation(s);
  // The limits are wide on purpose: they prove that both animations have a share in the pose
  // without fixing the mixing curve.
  EXPECT_GT(mid, 1.0f);
  EXPECT_LT(mid, 40.0f);
  // Frame 7 is five steps after the switch, one more than the mix lasts, so nothing of the turn
  // from "walk" may be left.
  s.UpdateToFrame(5, 0, 0, 1, 1, 0, nullptr, nullptr);
  s.UpdateToFrame(6, 0, 0, 1, 1, 0, nullptr, nullptr);
  s.UpdateToFrame(7, 0, 0, 1, 1, 0, nullptr, nullptr);
  EXPECT_NEAR(ArmRotation(s), 0.0f, 1e-3);
  // "run" carries the arm to the right from its setup x of 20, so a larger x shows that it is the
  // one playing.
  EXPECT_GT(s.skeleton->FindBone("arm")->x, 20.0f);
}

TEST_F(SkeletonStateTest, TrackAndAnimationQueriesConvertAtTheGameSpeed) {
  // A speed that is not whole, to tell the queries that cut it to 59 from the one that uses it as
  // it is.
  Base_FrameSetSpeed(59.94);
  SkeletonState s(data_.get());
  s.animationState->GetCurrent(0)->trackTime = 0.5f;
  EXPECT_NEAR(s.GetTrackFrame(0), 29.5f, 1e-4);  // 59 whole frames a second
  s.SetTrackFrame(0, 118);                        // wraps into 0..59
  // 118 is twice 59, so it wraps to frame 0.
  EXPECT_NEAR(TrackTime(s), 0.0f, 1e-5);
  EXPECT_TRUE(s.dirty);
  EXPECT_EQ(s.GetAnimationFrames("walk"), 59);
  EXPECT_FLOAT_EQ(s.GetAnimationDuration("run"), 1.0f);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // An unknown animation gives a length of 0 and a warning, not an error.
  EXPECT_EQ(s.GetAnimationDuration("fly"), 0.0f);
  std::vector<float> frames;
  EXPECT_FALSE(s.GetEventFrames("run", "step", &frames));
  // Both queries fail but with different warnings: "run" has no events at all, while "walk" has
  // some but none called "jump".
  EXPECT_FALSE(s.GetEventFrames("walk", "jump", &frames));
  const std::string out =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("WARNING: Could not find animation \"fly\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("WARNING: Could not find any events in animation \"run\"\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("WARNING: Could not find event with name \"jump\" in animation \"walk\"\n"),
            std::string::npos)
      << out;
  ASSERT_TRUE(s.GetEventFrames("walk", "step", &frames));
  ASSERT_EQ(frames.size(), 1u);
  // The event lies at 0.5 seconds, and 0.5 * 59.94 = 29.97: event frames use the exact speed,
  // unlike GetTrackFrame, which gave 29.5 for the same time.
  EXPECT_NEAR(frames[0], 29.97f, 1e-3);
  // A non-looping track finishes at its duration.
  s.SetAnimation("run", false, nullptr);
  // The time is set directly to the one-second duration, so reaching the end already counts as
  // finished.
  s.animationState->GetCurrent(0)->trackTime = 1.0f;
  EXPECT_TRUE(s.IsTrackFinished(0));
  EXPECT_FALSE(s.IsTrackLooping(0));
  // A negative track index answers false and is not used as an index.
  EXPECT_FALSE(s.IsTrackFinished(-1));
}

TEST_F(SkeletonStateTest, AnimationOfNoLengthOnADirtyStateAdvancesOneSecond) {
  SkeletonState s(data_.get());
  s.SetAnimation("still", true, nullptr);
  // SetAnimation leaves the state dirty, and that makes the update below go ahead although the
  // frame is 0 before and after.
  ASSERT_TRUE(s.dirty);
  s.UpdateToFrame(0, 0, 0, 1, 1, 0, nullptr, nullptr);
  // An animation with no length offers no frames to turn into time, so the track moves by a fixed
  // second.
  EXPECT_FLOAT_EQ(TrackTime(s), 1.0f);
}

TEST_F(SkeletonStateTest, InstancesGetTheUpdateAndEventOtherEvents) {
  World world;
  world.Open();
  ObjectAsset* object = world.AddObject(0);
  // Events 7/58 and 7/59 are counted apart: the first runs with each update of the instance, the
  // second when the animation passes one of its own events.
  world.AddEvent(object, 7, 58);
  world.AddEvent(object, 7, 59);
  CInstance* inst = world.AddInstance(object);
  std::string seen;
  // The handler refers to locals of this test, so it is cleared again below, before they go out of
  // scope.
  event_test::OnEvent() = [&](CInstance*, CInstance*) {
    if (Base_EventContextGet().number != 59) return;
    // The event's details are in a map that exists while the event runs, so they are copied into a
    // string here. Once the event is over the global is back to -1.
    CDS_Dictionary* map = DsMap_Get(g_gameVars.eventDataMap);
    ASSERT_NE(map, nullptr);
    seen = std::string(Value_StringText(&map->FindText("name")->value)) + "/" +
           Value_StringText(&map->FindText("string")->value) + "/" +
           std::to_string(map->FindText("integer")->value.real);
  };
  {
    // The inner block ends the state, and with it the instance scope, before the world is closed.
    SkeletonState s(data_.get());
    SkeletonInstanceScope current(inst);
    s.UpdateToFrame(0, 0, 0, 1, 1, 0, inst, nullptr);
    EXPECT_EQ(event_test::CountEvents(7, 58), 1);
    // Unchanged: no new pose, but the update event still runs.
    EXPECT_FALSE(s.UpdateToFrame(0, 0, 0, 1, 1, 0, inst, nullptr));
    EXPECT_EQ(event_test::CountEvents(7, 58), 2);
    // The "step" event lies at 0.5 seconds, frame 5. Walking on to frame 6 passes it, and the
    // count of 1 shows that it does not fire again.
    for (int f = 1; f <= 6; ++f) s.UpdateToFrame(float(f), 0, 0, 1, 1, 0, inst, nullptr);
    EXPECT_EQ(event_test::CountEvents(7, 59), 1);
    // The integer is stored as a real in the map, and std::to_string prints a double with six
    // decimals.
    EXPECT_EQ(seen, "step/left/3.000000");
    EXPECT_EQ(g_gameVars.eventDataMap, -1);
  }
  event_test::OnEvent() = nullptr;
  world.Close();
}

TEST_F(SkeletonStateTest, BoundsFollowPlacementAndRotation) {
  SkeletonState s(data_.get());
  float box[4];
  // The arguments after the box are frame, x, y, the two scales and the angle. The polygon reaches
  // 8 units each way, so at 100, 50 the box is 92 to 108 by 42 to 58.
  ASSERT_TRUE(s.ComputeBoundingBox(box, 0, 100, 50, 1, 1, 0));
  EXPECT_FLOAT_EQ(box[0], 92);
  EXPECT_FLOAT_EQ(box[1], 42);
  EXPECT_FLOAT_EQ(box[2], 108);
  EXPECT_FLOAT_EQ(box[3], 58);
  ASSERT_TRUE(s.ComputeBoundingBox(box, 0, 100, 50, 2, 1, 0));
  // Doubling the x scale doubles the reach from the origin to 16, so the left side is 100 - 16 =
  // 84.
  EXPECT_FLOAT_EQ(box[0], 84);
  EXPECT_FLOAT_EQ(box[2], 116);
  EXPECT_EQ(s.GetBoundsCount(), 1);
  std::string name;
  int32_t count = 0;
  std::vector<float> vertices;
  // The count is in corners and the vector holds an x and a y for each, so 4 corners give 8
  // floats.
  ASSERT_TRUE(s.GetBoundsPolygon(0, &name, &count, &vertices));
  EXPECT_EQ(name, "hit");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(vertices.size(), 8u);
  // With one polygon the valid index is 0; both the count itself and a negative index are refused.
  EXPECT_FALSE(s.GetBoundsPolygon(1, &name, &count, &vertices));
  EXPECT_FALSE(s.GetBoundsPolygon(-1, &name, &count, &vertices));
  // A 45 degree turn makes the square a diamond whose box is wider.
  ASSERT_TRUE(s.ComputeBoundingBox(box, 0, 100, 50, 1, 1, 45));
  // The corners turn out to the sides, at a distance of 8 * sqrt(2), about 11.3, so the left side
  // is near 88.7.
  EXPECT_NEAR(box[0], 100 - 8 * std::sqrt(2.0f), 1e-3);
}

TEST_F(SkeletonStateTest, PreciseTestsAgainstTheBoundingPolygon) {
  SkeletonState s(data_.get());
  // Frame, x, y, both scales and angle, the order in which the collision tests take a placement.
  const float place[6] = {0, 100, 50, 1, 1, 0};
  auto point = [&](float px, float py) {
    return s.CollidesWithPoint(place[0], place[1], place[2], place[3], place[4], place[5], px, py);
  };
  EXPECT_TRUE(point(100, 50));
  EXPECT_TRUE(point(107, 57));
  // The polygon's right side is at 108, so 109 is just outside, while 107, 57 above lies just
  // inside a corner.
  EXPECT_FALSE(point(109, 50));
  EXPECT_TRUE(s.CollidesWithLine(0, 100, 50, 1, 1, 0, 80, 50, 120, 50));
  // The line at y 30 passes above the polygon, whose top is at 42.
  EXPECT_FALSE(s.CollidesWithLine(0, 100, 50, 1, 1, 0, 80, 30, 120, 30));
  // A rectangle that crosses an edge hits; one that encloses the polygon and whose diagonal
  // passes beside it does not.
  EXPECT_TRUE(s.CollidesWithRectangle(0, 100, 50, 1, 1, 0, 104, 40, 120, 60));
  EXPECT_FALSE(s.CollidesWithRectangle(0, 100, 50, 1, 1, 0, 60, 30, 200, 31 + 0.0f));
  EXPECT_FALSE(s.CollidesWithRectangle(0, 100, 50, 1, 1, 0, 0, 0, 300, 300 * 0 + 10));
  // Left, top, right and bottom of the ellipse's box. It lies wholly inside the polygon, so a hit
  // does not need crossing edges.
  const float ellipse[4] = {98, 48, 102, 52};
  EXPECT_TRUE(s.CollidesWithEllipse(0, 100, 50, 1, 1, 0, ellipse));
  // An angle this close to 0 must give the same answer as 0 itself.
  EXPECT_TRUE(s.CollidesWithEllipse(0, 100, 50, 1, 1, 0.00005f, ellipse));
  const float far[4] = {200, 200, 210, 210};
  EXPECT_FALSE(s.CollidesWithEllipse(0, 100, 50, 1, 1, 0, far));
  SkeletonState other(data_.get());
  // Both polygons are 16 wide: centres 10 apart overlap by 6, while centres 30 apart leave a gap
  // of 14.
  EXPECT_TRUE(s.CollidesWithSkeleton(0, 100, 50, 1, 1, 0, &other, 0, 110, 50, 1, 1, 0));
  EXPECT_FALSE(s.CollidesWithSkeleton(0, 100, 50, 1, 1, 0, &other, 0, 130, 50, 1, 1, 0));
}

// A rectangle around a polygon, touching none of its edges, with its diagonal beside it.
TEST_F(SkeletonStateTest, RectangleAroundThePolygonIsNoHit) {
  SkeletonState s(data_.get());
  EXPECT_FALSE(s.CollidesWithRectangle(0, 100, 50, 1, 1, 0, 90, 40, 150, 41));
  EXPECT_FALSE(s.CollidesWithRectangle(0, 100, 50, 1, 1, 0, 80, 30, 130, 32));
}

TEST_F(SkeletonStateTest, SlotsColoursAndAttachments) {
  SkeletonState s(data_.get());
  s.SetSlotColour("body", 0x0000FF);
  EXPECT_EQ(s.GetSlotColour("body"), 4278190335u);  // FF0000FF
  // Alpha is limited to 1, so 2.0 is stored as 1.0; values within the range are kept as given.
  s.SetSlotAlpha("body", 2.0f);
  EXPECT_EQ(s.GetSlotAlpha("body"), 1.0f);
  s.SetSlotAlpha("body", 0.25f);
  EXPECT_EQ(s.GetSlotAlpha("body"), 0.25f);
  // An unknown slot answers opaque white and full alpha, the same as a slot nobody has tinted.
  EXPECT_EQ(s.GetSlotColour("none"), 4294967295u);
  EXPECT_EQ(s.GetSlotAlpha("none"), 1.0f);
  EXPECT_STREQ(s.GetSlotAttachmentName("hand"), "hand");
  s.SetAttachment("hand", "body", false);
  EXPECT_STREQ(s.GetSlotAttachmentName("hand"), "body");
  // Null takes the attachment off the slot, and the name then reads as an empty string.
  s.SetAttachment("hand", nullptr, false);
  EXPECT_STREQ(s.GetSlotAttachmentName("hand"), "");
  // An attachment of another skin is found after the current one.
  s.SetAttachment("hand", "ring", false);
  EXPECT_STREQ(s.GetSlotAttachmentName("hand"), "ring");
  const int32_t list = DsList_Create();
  s.ListSlotStates(list);
  CDS_List* l = DsList_Get(list);
  ASSERT_EQ(l->Size(), 3);
  // Each list item is the index of a map describing one slot. The hand is second, between the
  // slots below and above it.
  CDS_Dictionary* hand = DsMap_Get(static_cast<int32_t>(l->GetItem(1)->real));
  EXPECT_STREQ(Value_StringText(&hand->FindText("attachment")->value), "ring");
}

TEST_F(SkeletonStateTest, SkinsByNameAndAsObjects) {
  SkeletonState a(data_.get()), b(data_.get());
  a.SetSkinByName("alt");
  EXPECT_STREQ(a.GetSkinName(), "alt");
  EXPECT_STREQ(a.GetSlotAttachmentName("hand"), "body");  // alt's "hand" entry is named body
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // A skin name that is not found is logged and passed over; the new skin is still made from the
  // others.
  CSkeletonSkin* skin = a.CreateSkin("mixed", {"alt", "missing", "default"});
  const std::string out =
      ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Skin missing not found in skeleton\n"), std::string::npos) << out;
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->objectKind, OBJECT_KIND_SKELETON_SKIN);
  a.SetSkinObject(skin);
  b.SetSkinObject(skin);
  // Each state that shows the skin object counts as one use.
  EXPECT_EQ(skin->useCount, 2);
  EXPECT_STREQ(a.GetSkinName(), "mixed");
  {
    SkeletonState copy(nullptr);
    // Copying takes a use of its own, and the copy gives it back when it is destroyed at the end
    // of the block.
    copy.CopyFrom(a);
    EXPECT_EQ(skin->useCount, 3);
  }
  EXPECT_EQ(skin->useCount, 2);
  a.SetSkinByName("default");
  EXPECT_EQ(skin->useCount, 1);
  EXPECT_EQ(a.skinObject, nullptr);
  // A null name also lets go of the skin object, so the last use ends here.
  b.SetSkinByName(nullptr);
  EXPECT_EQ(skin->useCount, 0);
}

TEST_F(SkeletonStateTest, CustomAttachmentsAreMadeReplacedAndDestroyed) {
  SkeletonState s(data_.get());
  const float white[4] = {1, 1, 1, 1};
  for (const char* name : {"one", "two", "three"})
    s.CreateCustomAttachment(name, "page", -1, 4, 4, 0, 0, 1, 1, 0, 0, 1, 1, 0, white, false);
  ASSERT_EQ(s.customAttachments.size(), 3u);
  // The last argument says whether an existing name may be replaced. With false a second "two" is
  // an error and the first stays.
  EXPECT_EQ(code_test::ReportedError([&] {
              s.CreateCustomAttachment("two", "page", -1, 4, 4, 0, 0, 1, 1, 0, 0, 1, 1, 0, white,
                                       false);
            }),
            "Custom attachment with name 'two' already exists");
  // Skins are searched before custom attachments unless only custom ones are asked for.
  s.CreateCustomAttachment("hand", "page", -1, 4, 4, 0, 0, 1, 1, 0, 0, 1, 1, 0, white, false);
  s.SetAttachment("hand", "hand", false);
  // The custom "hand" is the fourth one made, index 3. The slot does not show it because the skin
  // has an attachment of that name too.
  EXPECT_NE(s.skeleton->FindSlot("hand")->attachment, s.customAttachments[3].get());
  s.SetAttachment("hand", "two", false);
  bw::kit::Attachment* shown = s.skeleton->FindSlot("hand")->attachment;
  EXPECT_EQ(shown, s.customAttachments[1].get());
  // Replacing what a slot shows shows the new one at once.
  s.CreateCustomAttachment("two", "page", -1, 8, 8, 0, 0, 1, 1, 0, 0, 1, 1, 0, white, true);
  // The replacement takes over index 1, so the slot must be pointed at the new object; the pointer
  // in shown is out of date from here on.
  EXPECT_EQ(s.skeleton->FindSlot("hand")->attachment, s.customAttachments[1].get());
  EXPECT_EQ(s.customAttachments[1]->width, 8.0f);
  EXPECT_TRUE(s.DestroyCustomAttachment("two"));
  // Destroying an attachment also empties the slot that shows it, which would otherwise keep a
  // pointer to a deleted object.
  EXPECT_EQ(s.skeleton->FindSlot("hand")->attachment, nullptr);
  EXPECT_FALSE(s.DestroyCustomAttachment("two"));
  ASSERT_EQ(s.customAttachments.size(), 3u);
  // The order of the rest is kept: "one", "three", then "hand".
  EXPECT_EQ(s.customAttachments[0]->name, "one");
  EXPECT_EQ(s.customAttachments[1]->name, "three");
  // With the last argument true the skins are left out of the search, and the result is the name
  // found or null.
  EXPECT_STREQ(s.FindAttachment(nullptr, "three", true), "three");
  EXPECT_EQ(s.FindAttachment(nullptr, "two", true), nullptr);
}

TEST_F(SkeletonStateTest, BoneDataIsSharedAndBoneStateIsPerInstance) {
  World world;
  world.Open();
  CInstance* inst = world.AddInstance(world.AddObject(0));
  SkeletonState a(data_.get()), b(data_.get());
  const int32_t map = DsMap_CreateFromTriples(0);
  ASSERT_TRUE(a.GetBoneData("arm", map));
  EXPECT_EQ(DsMap_Get(map)->FindText("x")->value.real, 20.0);
  EXPECT_STREQ(Value_StringText(&DsMap_Get(map)->FindText("parent")->value), "root");
  // Cleared so that the setter is given x alone; keys that are not in the map leave their fields
  // as they are.
  DsMap_Clear(map);
  DsMap_AddReal(map, "x", 30);
  ASSERT_TRUE(a.SetBoneData("arm", map));
  // The change made through a is seen through b, since both states were built on the same skeleton
  // data.
  EXPECT_EQ(b.skeleton->FindBone("arm")->data.x, 30.0f);
  // Both an unknown bone and a map that does not exist answer false.
  EXPECT_FALSE(a.GetBoneData("leg", map));
  EXPECT_FALSE(a.GetBoneData("arm", 9999));
  // Rotated by 90 degrees, a bone 30 units right of the skeleton is reported 30 units above.
  a.skeleton->FindBone("arm")->SetToSetupPose();
  inst->angle = 90;
  a.UpdateToFrame(0, 100, 50, 1, 1, 90, nullptr, nullptr);
  ASSERT_TRUE(a.GetBoneState(inst, "arm", map));
  EXPECT_NEAR(DsMap_Get(map)->FindText("worldX")->value.real, 100, 1e-3);
  // Room y grows downwards, so 30 units up from 50 is 20, while x stays at the skeleton's own 100.
  EXPECT_NEAR(DsMap_Get(map)->FindText("worldY")->value.real, 20, 1e-3);
  // Only x and y: the bone moves locally; a moved worldX moves it in room space.
  inst->angle = 0;
  a.UpdateToFrame(0, 100, 50, 1, 1, 0, nullptr, nullptr);
  DsMap_Clear(map);
  DsMap_AddReal(map, "x", 5);
  ASSERT_TRUE(a.SetBoneState(inst, "arm", map));
  EXPECT_EQ(a.skeleton->FindBone("arm")->x, 5.0f);
  DsMap_Clear(map);
  DsMap_AddReal(map, "worldX", 140);
  DsMap_AddReal(map, "x", 1);
  ASSERT_TRUE(a.SetBoneState(inst, "arm", map));
  // worldX wins over the x of 1 in the same map: 140 in the room is 40 to the right of a skeleton
  // standing at 100.
  EXPECT_NEAR(a.skeleton->FindBone("arm")->x, 40.0f, 1e-3);
  world.Close();
}

TEST_F(SkeletonStateTest, CopyTakesAnimationMixesCustomAttachmentsAndPlacement) {
  SkeletonState s(data_.get());
  s.SetAnimation("run", true, nullptr);
  // A mix is set for one direction, from "run" to "walk", and is looked up in the same order on
  // the copy.
  s.SetMix("run", "walk", 0.25f);
  const float white[4] = {1, 1, 1, 1};
  s.CreateCustomAttachment("patch", "page", -1, 4, 4, 0, 0, 1, 1, 0, 0, 1, 1, 0, white, false);
  s.SetAttachment("hand", "patch", false);
  s.drawCollision = true;
  s.UpdateToFrame(3, 40, 60, 1, 1, 0, nullptr, nullptr);
  SkeletonState copy(nullptr);
  copy.CopyFrom(s);
  EXPECT_STREQ(copy.GetTrackAnimationName(0), "run");
  // The animations are looked up in the original data, so this also shows that the copy works on
  // the same skeleton data.
  EXPECT_FLOAT_EQ(copy.animationStateData->GetMix(data_->skeletonData->FindAnimation("run"),
                                                  data_->skeletonData->FindAnimation("walk")),
                  0.25f);
  ASSERT_EQ(copy.customAttachments.size(), 1u);
  // The slot must show the copy's own attachment. A pointer into the source's list would dangle
  // once the source is gone.
  EXPECT_EQ(copy.skeleton->FindSlot("hand")->attachment, copy.customAttachments[0].get());
  EXPECT_TRUE(copy.drawCollision);
  EXPECT_EQ(copy.skeleton->x, 40.0f);
  EXPECT_EQ(copy.skeleton->y, 60.0f);
  // The copy takes over the placement but begins with no direction and with no update pending.
  EXPECT_EQ(copy.direction, 0);
  EXPECT_FALSE(copy.dirty);
}

}  // namespace bw::skeleton_state_test
