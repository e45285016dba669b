/*
 * Tests the sampling and evaluation of channels, the curve table, and the marking of curves by the
 * collector. The AnimCurves fixture builds channels straight from lists of coordinates, without
 * listing them in a curve, and the tests read the samples after an Evaluate call has built them.
 * The expected sizes and values follow from the sampling formulas, so a change in step count or
 * end handling shows up here. CurveHeap uses the heap fixture instead, because it runs a real
 * collection.
 */
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_script_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/base/keyframe_store.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"

namespace bw::anim_curves_test {


struct P {
  float x, y;
};

class AnimCurves : public code_test::CodeTest {
 protected:
  // The curve table is static and outlives a test. Emptying it before and after lets each test
  // count on indices that start at 0.
  void SetUp() override {
    CodeTest::SetUp();
    AnimCurve_DestroyAll();
    Sequence_ScriptClassesForget();
  }
  void TearDown() override {
    AnimCurve_DestroyAll();
    CodeTest::TearDown();
  }
  // Points are stored in the order given, so a case has to list them by rising x for the search in
  // Evaluate to work.
  static CAnimCurveChannel* Channel(int32_t type, const std::vector<P>& points,
                                    int32_t iterations = 16) {
    auto* c = new CAnimCurveChannel();
    c->curveType = type;
    c->iterations = iterations;
    for (const P& p : points) {
      auto* point = new CCurvePoint();
      point->posx = p.x;
      point->value = p.y;
      c->points.push_back(point);
    }
    return c;
  }
};

TEST_F(AnimCurves, LinearChannelsInterpolateClampAndExtrapolateAlongTheEndSegments) {
  struct Case {
    std::vector<P> points;
    float position;
    float expected;
  };
  // Positions are clamped before the lookup, so -3 reads as 0 and 7 as 1. The points at 0.2 and
  // 0.6 have slope 10, which gives -2 at 0 and 8 at 1. The two points at x 0.5 form a segment of
  // no width, whose first value, 2, is returned.
  const Case cases[] = {
      {{{0, 0}, {1, 10}}, 0.25f, 2.5f},
      {{{0, 0}, {1, 10}}, -3.0f, 0.0f},
      {{{0, 0}, {1, 10}}, 7.0f, 10.0f},
      {{{0.2f, 0}, {0.6f, 4}}, 0.0f, -2.0f},
      {{{0.2f, 0}, {0.6f, 4}}, 1.0f, 8.0f},
      {{{0, 1}, {0.5f, 2}, {0.5f, 3}}, 0.5f, 2.0f},
      {{{0, 5}}, 0.7f, 5.0f},  // one sample: its value
      {{}, 0.7f, 0.0f},        // no sample: 0
  };
  for (const Case& c : cases) {
    CAnimCurveChannel* ch = Channel(0, c.points);
    EXPECT_NEAR(ch->Evaluate(c.position), c.expected, 1e-5f)
        << c.points.size() << " points at " << c.position;
  }
}

TEST_F(AnimCurves, BezierSamplesFollowTheCubicAndEndOnTheLastPoint) {
  CAnimCurveChannel* c = Channel(2, {{0, 0}, {0.5f, 10}, {1, 0}});
  c->Evaluate(0);
  ASSERT_EQ(c->samples.size(), 65u);  // (3 - 1) * 2 * 16 + 1
  // Zero handles: every sample lies on the straight line of its segment.
  for (const auto& s : c->samples) {
    const float onLine = s.x <= 0.5f ? s.x * 20.0f : (1.0f - s.x) * 20.0f;
    EXPECT_NEAR(s.y, onLine, 1e-4f);
  }
  EXPECT_FLOAT_EQ(c->samples.back().x, 1.0f);
  // Handles bend the first segment: at t = 1/2 the sample is the cubic's midpoint.
  c->points[0]->outHandle[1] = 8.0f;
  // Without this call the next Evaluate would keep the old table.
  c->points[0]->MarkChanged();
  c->Evaluate(0);
  // A segment has 32 steps, so sample 16 is at t = 16 / 32. The weights there are 0.125, 0.375,
  // 0.375 and 0.125, the control values 0, 8, 10 and 10, and y is 3 + 3.75 + 1.25 = 8.
  const auto& mid = c->samples[16];
  EXPECT_FLOAT_EQ(mid.x, 0.25f);
  EXPECT_FLOAT_EQ(mid.y, 0.375f * 8.0f + 0.375f * 10.0f + 0.125f * 10.0f);
}

TEST_F(AnimCurves, CatmullRomPassesThroughItsPointsWithSamplesOrderedInEachSegment) {
  CAnimCurveChannel* c = Channel(1, {{0, -20}, {0.4f, -15}, {1, -10}});
  c->Evaluate(0);
  ASSERT_EQ(c->samples.size(), 33u);  // (3 - 1) * 16 + 1
  EXPECT_FLOAT_EQ(c->samples.front().x, 0.0f);
  EXPECT_FLOAT_EQ(c->samples.front().y, -20.0f);
  // Each segment starts exactly at its first point: the normalisation (lo -20, scale 10) undoes.
  EXPECT_FLOAT_EQ(c->samples[16].x, 0.4f);
  // Sample 16 opens the second segment. Its value went through (-15 + 20) / 10 = 0.5 and back,
  // hence the small tolerance.
  EXPECT_NEAR(c->samples[16].y, -15.0f, 1e-5f);
  EXPECT_FLOAT_EQ(c->samples.back().x, 1.0f);
  EXPECT_FLOAT_EQ(c->samples.back().y, -10.0f);
  for (size_t seg = 0; seg < 2; ++seg) {
    const float lo = seg == 0 ? 0.0f : 0.4f;
    const float hi = seg == 0 ? 0.4f : 1.0f;
    for (size_t s = seg * 16; s < seg * 16 + 16; ++s) {
      EXPECT_GE(c->samples[s].x, lo);
      EXPECT_LE(c->samples[s].x, hi);
      if (s > seg * 16) {
        // Evaluate searches the samples by halving, which needs this order.
        EXPECT_GE(c->samples[s].x, c->samples[s - 1].x);
      }
    }
  }
  // The middle of a monotonic rise stays between its neighbours.
  const float y = c->Evaluate(0.2f);
  EXPECT_GT(y, -20.0f);
  EXPECT_LT(y, -15.0f);
}

TEST_F(AnimCurves, SplinesWithTooFewPointsOrNoIterationsGiveShortTables) {
  ::testing::internal::CaptureStderr();
  CAnimCurveChannel* one = Channel(2, {{0.5f, 3}});
  // A spline with one point builds no samples and gives 0, where a linear channel would return the
  // point's value, 3.
  EXPECT_EQ(one->Evaluate(0.5f), 0.0f);
  EXPECT_TRUE(one->samples.empty());
  CAnimCurveChannel* cr = Channel(1, {{0.5f, 3}});
  cr->Evaluate(0.5f);
  cr->Evaluate(0.5f);  // every rebuild prints again
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Cannot evaluate bezier animation curve, a minimum of 2 points is required"),
            std::string::npos);
  const auto first = out.find("Cannot evaluate catmull-rom animation curve");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find("Cannot evaluate catmull-rom animation curve", first + 1), std::string::npos);

  for (int32_t type : {1, 2}) {
    CAnimCurveChannel* none = Channel(type, {{0, 1}, {1, 4}}, 0);
    // With no steps the table holds just the last point, (1, 4), so its value is the answer at any
    // position.
    EXPECT_EQ(none->Evaluate(0.3f), 4.0f);
    EXPECT_EQ(none->samples.size(), 1u);
  }
}

TEST_F(AnimCurves, APointMarkedChangedRightAfterAnEvaluationIsSeenByTheNext) {
  CAnimCurveChannel* c = Channel(0, {{0, 0}, {1, 10}});
  EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 5.0f);  // builds the table
  // Nothing moves the change counter between the evaluation and this edit.
  c->points[1]->value = 20.0f;
  c->points[1]->MarkChanged();
  EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 10.0f);
  // A table rebuilt with 40 would give 20 at the middle; 10 shows that the samples made from 20
  // are still in use.
  c->points[1]->value = 40.0f;
  EXPECT_FLOAT_EQ(c->Evaluate(0.5f), 10.0f) << "an unannounced edit is not seen";
  EXPECT_FALSE(c->NeedsRebuild());
}

TEST_F(AnimCurves, TheTableReusesFreedSlotsAndListsEveryCurve) {
  std::vector<CAnimCurve*> made;
  // Five curves need the table to grow from 1 to 2, 4 and then 8 slots, so three slots stay free.
  for (int i = 0; i < 5; ++i) made.push_back(AnimCurve_Create());
  EXPECT_EQ(made[4]->index, 4);
  EXPECT_EQ(AnimCurve_Get(-1), nullptr);
  EXPECT_EQ(AnimCurve_Get(Sequence_AnimCurveCapacity()), nullptr);
  AnimCurve_Destroy(made[2]);
  EXPECT_FALSE(AnimCurve_Exists(made[2]));
  EXPECT_EQ(AnimCurve_Get(2), nullptr);
  std::vector<int32_t> ids;
  AnimCurve_ListIndexes(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 3, 4}));
  // The first free slot is taken, which is 2 and not one of the free slots after 4.
  CAnimCurve* again = AnimCurve_Create();
  EXPECT_EQ(again->index, 2);
  EXPECT_TRUE(AnimCurve_Exists(again));
  again->name = "wobble";
  EXPECT_EQ(AnimCurve_FindIndex("wobble"), 2);
  EXPECT_EQ(AnimCurve_FindIndex("Wobble"), -1);
  EXPECT_STREQ(AnimCurve_GetName(2), "wobble");
  // Slot 7 lies inside the table but holds no curve.
  EXPECT_EQ(AnimCurve_GetName(7), nullptr);
}

using CurveHeap = testing_support::HeapTest;

TEST_F(CurveHeap, ACurveKeepsItsChannelsAndPointsAliveAndTheyGoWithIt) {
  auto* curve = new CAnimCurve();
  auto* channel = new CAnimCurveChannel();
  auto* point = new CCurvePoint();
  channel->points.push_back(point);
  // Each pointer stored by hand is followed by a write barrier that names the holder and the
  // object held.
  GC_WriteBarrier(channel, point);
  curve->channels.push_back(channel);
  GC_WriteBarrier(curve, channel);
  auto* store = new CKeyFrameStore<CRealTrackKey>();
  KeyframeBase* keyframe = Sequence_KeyframeCreate(3);
  store->keyframes.push_back(keyframe);
  GC_WriteBarrier(store, keyframe);
  testing_support::StoreObject(global, 1, curve);
  testing_support::StoreObject(global, 2, store);
  // Only the curve and the store are put into global. The channel, point and keyframe must be
  // reached by marking through their holders, so a GCMarkTree that skipped its children would fail
  // the checks below.
  GC_Collect(4);
  EXPECT_TRUE(testing_support::IsRegistered(channel));
  EXPECT_TRUE(testing_support::IsRegistered(point));
  EXPECT_TRUE(testing_support::IsRegistered(keyframe));
  testing_support::StoreObject(global, 1, nullptr);
  testing_support::StoreObject(global, 2, nullptr);
  // TearDown checks that everything went.
}

}  // namespace bw::anim_curves_test
