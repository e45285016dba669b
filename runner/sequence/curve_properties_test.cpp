// The script properties of curves, channels and points: every edit reaches the next evaluation.
#include <gtest/gtest.h>

#include "runner/sequence/anim_curves.h"
#include "tests/fixtures/runner/sequence/sequence_test_support.h"

namespace bw::curve_properties_test {

class CurveProperties : public sequence_test::SequenceTest {
 protected:
  static CCurvePoint* Point(float x, float v) {
    auto* p = new CCurvePoint();
    p->posx = x;
    p->value = v;
    return p;
  }
};

// Each edit is followed by an evaluation, because samples kept from before the edit would give the
// old number.
TEST_F(CurveProperties, PointEditsReachTheNextEvaluation) {
  auto* channel = new CAnimCurveChannel();
  CCurvePoint* a = Point(0, 0);
  CCurvePoint* b = Point(1, 10);
  Set(channel, "points", ArrayOf({Object(a), Object(b)}));
  // Halfway between (0, 0) and (1, 10) is 5. Raising the second value to 20 makes it 10.
  EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5);
  Set(b, "value", Real(20));
  EXPECT_EQ(Number(b, "value"), 20);
  EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 10);
  // With the first point moved to 0.5, position 0.75 is halfway along the shortened segment, so
  // the result is again 10.
  Set(a, "posx", Real(0.5));
  EXPECT_FLOAT_EQ(channel->Evaluate(0.75f), 10);

  // Two channels sharing points both see an edit.
  auto* other = new CAnimCurveChannel();
  // Reading the list gives an array of the same point objects, not copies, so both channels now
  // hold a and b.
  Set(other, "points", Get(channel, "points"));
  EXPECT_EQ(other->points, channel->points);
  EXPECT_FLOAT_EQ(other->Evaluate(1), 20);
  Set(b, "value", Real(40));
  EXPECT_FLOAT_EQ(channel->Evaluate(1), 40);
  EXPECT_FLOAT_EQ(other->Evaluate(1), 40);
}

TEST_F(CurveProperties, ChannelTypeIterationsAndPointLists) {
  auto* channel = new CAnimCurveChannel();
  Set(channel, "points", ArrayOf({Object(Point(0, 0)), Object(Point(0.5f, 10)), Object(Point(1, 0))}));
  Set(channel, "type", Real(7));
  EXPECT_EQ(Number(channel, "type"), 7);
  // 0.25 is halfway from the point at 0 to the point at 0.5, so linear sampling gives half of 10.
  EXPECT_FLOAT_EQ(channel->Evaluate(0.25f), 5) << "an unknown type samples as linear";
  Set(channel, "type", Real(2));
  Set(channel, "iterations", Real(4));
  // Changing type or iterations clears the samples, so an evaluation is needed before their number
  // can be checked: three points and four iterations give 2 * 2 * 4 + 1 = 17.
  channel->Evaluate(0);
  EXPECT_EQ(channel->samples.size(), 2u * 2 * 4 + 1) << "bezier: (n - 1) * 2i + 1 samples";
  Set(channel, "name", String("alpha"));
  EXPECT_EQ(Text(Get(channel, "name")), "alpha");

  EXPECT_EQ(Set(channel, "points", ArrayOf({Real(1)})),
            "Entry 0 in array passed to points property is not a point");
  // The refused write left the three earlier points untouched.
  EXPECT_EQ(channel->points.size(), 3u);
  // The array is empty and would be valid by itself; it is the index that causes the error.
  EXPECT_EQ(Set(channel, "points", ArrayOf({}), 1),
            "Can't currently set an individual element of the points property");
  Set(channel, "points", ArrayOf({}));
  EXPECT_TRUE(channel->points.empty());
  EXPECT_EQ(GetError(channel, "points", 0), "Trying to access entry 0 in an array with 0 elements");
  EXPECT_EQ(channel->Evaluate(0.5f), 0) << "no samples, no segment";
}

TEST_F(CurveProperties, CurveNamesAndChannelLists) {
  CAnimCurve* curve = AnimCurve_Create();
  const int32_t before = curve->changeStamp;
  Set(curve, "name", String("fade"));
  EXPECT_EQ(curve->name, "fade");
  // The stamp must grow even for a rename, which goes through CurveChanged like a new channel
  // list.
  EXPECT_GT(curve->changeStamp, before);
  auto* c1 = new CAnimCurveChannel();
  auto* c2 = new CAnimCurveChannel();
  Set(curve, "channels", ArrayOf({Object(c1), Object(c2)}));
  EXPECT_EQ(Objects(Get(curve, "channels")), (std::vector<VxObjectBase*>{c1, c2}));
  EXPECT_EQ(Get(curve, "channels", 1).obj, c2);
  EXPECT_EQ(GetError(curve, "channels", 2), "Trying to access entry 2 in an array with 2 elements");
  // A value that is not an array raises no error here, yet the setter still stops before replacing
  // the list.
  EXPECT_EQ(Set(curve, "channels", Real(3)), "<none>");
  EXPECT_EQ(curve->channels.size(), 2u) << "a number is ignored";
  // The first entry is a valid channel and the second is an object of another kind, so this tests
  // the kind check rather than the array check.
  EXPECT_EQ(Set(curve, "channels", ArrayOf({Object(c1), Object(curve)})),
            "Entry 1 in array passed to channels property is not an animation curve channel");
  EXPECT_EQ(Set(curve, "name", String("x"), 0), "trying to index a property which is not an array");
  EXPECT_STREQ(curve->className, "AnimationCurve");
  EXPECT_STREQ(c1->className, "AnimationCurveChannel");
  EXPECT_STREQ(Point(0, 0)->className, "CurvePoint");
}

}  // namespace bw::curve_properties_test
