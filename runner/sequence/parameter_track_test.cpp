// Parameter tracks: the baked rows of constant and curve keys, evaluation between, before and
// after the samples with and without interpolation, colours packed from their rows, the
// audio-effect rows' defaults, and integrals of a row.
#include "runner/sequence/sequence_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/sequence/anim_curves.h"
#include "tests/fixtures/runner/sequence/sequence_builders_test_support.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"

namespace bw::parameter_track_test {

using namespace bw::sequence_test;

class ParameterTracks : public code_test::CodeTest {
 protected:
  static CSequenceParameterTrack* Real() { return static_cast<CSequenceParameterTrack*>(NewTrack(3, "position")); }
  // Bakes directly, bypassing the change check, and returns a copy of the samples, so later bakes
  // do not alter the result.
  static std::vector<std::pair<float, float>> Row(CSequenceParameterTrack* t, int32_t row, float length = 60) {
    t->BakeChannel(row, length);
    return t->bakedRows[row].samples;
  }
  // If evaluation fails, -999 is returned, so the caller's comparison fails visibly as well.
  static float At(CSequenceParameterTrack* t, float position, int32_t row = 0, float length = 60) {
    float v = -999;
    EXPECT_TRUE(t->EvaluateValue(row, position, length, &v)) << position;
    return v;
  }
  // A curve of one linear channel per list of (x, y) points.
  static CAnimCurve* Curve(std::initializer_list<std::vector<std::pair<float, float>>> channels) {
    CAnimCurve* c = AnimCurve_Create();
    for (const auto& points : channels) {
      auto* ch = new CAnimCurveChannel();
      for (const auto& [x, y] : points) {
        auto* p = new CCurvePoint();
        p->posx = x, p->value = y;
        ch->points.push_back(p);
      }
      c->channels.push_back(ch);
    }
    return c;
  }
  // Curves are released here, before the base fixture shuts down, so that none carry over into the
  // next test.
  void TearDown() override {
    AnimCurve_DestroyAll();
    CodeTest::TearDown();
  }
};

using Samples = std::vector<std::pair<float, float>>;

// Length 1 bakes one sample per key, so the ramp from 10 to 20 covers frames 0 to 10 and reads 15
// at 5. Length 4 holds each value to its end, so the ramp covers only 4 to 10 and reads 15 at 7.
TEST_F(ParameterTracks, ConstantKeysHoldAndRampBetweenKeyframes) {
  struct Case {
    float length;  // of both keyframes
    bool interpolate;
    float position, value;
  } cases[] = {
      {1, true, 5, 15}, {1, true, -1, 10}, {1, true, 70, 20},
      {4, true, 2, 10}, {4, true, 7, 15}, {4, true, 12, 20}, {4, false, 7, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " at " << c.position);
    // Each case builds a new track, so no row baked for an earlier case can answer for it.
    CSequenceParameterTrack* t = Real();
    t->interpolation = c.interpolate ? 1 : 0;
    AddKeyframe(t, 0, c.length, {RealKey(10)});
    AddKeyframe(t, 10, c.length, {RealKey(20)});
    EXPECT_EQ(At(t, c.position), c.value);
  }
  CSequenceParameterTrack* t = Real();
  AddKeyframe(t, 0, 4, {RealKey(10)});
  AddKeyframe(t, 10, 4, {RealKey(20)});
  EXPECT_EQ(Row(t, 0), (Samples{{0, 10}, {4, 10}, {10, 20}, {14, 20}}));
}

TEST_F(ParameterTracks, StretchedKeyframesHoldToTheNextOrPastTheEnd) {
  CSequenceParameterTrack* t = Real();
  // Bakes to (0, 5), (10, 5), (10, 7). At frame 10 the search settles on the last of the two
  // samples there, which is why the value changes exactly on that frame.
  AddKeyframe(t, 0, 1, {RealKey(5)}, true);
  AddKeyframe(t, 10, 1, {RealKey(7)});
  EXPECT_EQ(At(t, 9.5f), 5);
  EXPECT_EQ(At(t, 10), 7);
  CSequenceParameterTrack* last = Real();
  AddKeyframe(last, 50, 1, {RealKey(3)}, true);
  EXPECT_EQ(Row(last, 0), (Samples{{50, 3}, {61, 3}}));
}

TEST_F(ParameterTracks, CurveKeysSpanTheirKeyframe) {
  // The two channels have different values, so row 1 shows whether the second channel was used or
  // the first one repeated.
  CAnimCurve* linear = Curve({{{0, 0}, {1, 1}}, {{0, 5}, {1, 6}}});
  CSequenceParameterTrack* t = Real();
  CRealTrackKey* key = RealKey(0);
  key->curveIndex = linear->index;
  AddKeyframe(t, 10, 20, {key});
  EXPECT_EQ(Row(t, 0), (Samples{{10, 0}, {30, 1}}));
  // Frame 20 is halfway through the span from 10 to 30. The blended result depends on the track
  // interpolating, which this test leaves at its initial setting.
  EXPECT_FLOAT_EQ(At(t, 20), 0.5f);
  EXPECT_EQ(Row(t, 1), (Samples{{10, 5}, {30, 6}})) << "a channel without a key takes the first key's curve";

  CAnimCurve* one = Curve({{{0, 0}, {1, 1}}});
  CSequenceParameterTrack* single = Real();
  CRealTrackKey* k1 = RealKey(0);
  k1->curveIndex = one->index;
  AddKeyframe(single, 0, 10, {k1});
  EXPECT_EQ(Row(single, 1), (Samples{{0, 0}, {10, 1}})) << "past the curve's channels: its last one";

  CSequenceParameterTrack* stretched = Real();
  CRealTrackKey* k2 = RealKey(0);
  k2->curveIndex = one->index;
  AddKeyframe(stretched, 10, 1, {k2}, true);
  AddKeyframe(stretched, 25.7f, 1, {RealKey(1)});
  EXPECT_EQ(Row(stretched, 0).at(1).first, 25) << "15 whole frames";

  CSequenceParameterTrack* missing = Real();
  CRealTrackKey* k3 = RealKey(0);
  // No curve is found for this index, so the whole keyframe is skipped and the row begins with the
  // constant at frame 5.
  k3->curveIndex = 99;
  AddKeyframe(missing, 0, 1, {k3});
  AddKeyframe(missing, 5, 1, {RealKey(4)});
  EXPECT_EQ(Row(missing, 0), (Samples{{5, 4}})) << "a missing curve adds nothing";
}

TEST_F(ParameterTracks, ARowIsBakedAgainWhenTheStoreChanges) {
  CSequenceParameterTrack* t = Real();
  AddKeyframe(t, 0, 1, {RealKey(10)});
  EXPECT_EQ(At(t, 0), 10);
  // Added after the row was baked. The old table held only the sample at frame 0 and would still
  // answer 10 at frame 10.
  AddKeyframe(t, 10, 1, {RealKey(20)});
  EXPECT_EQ(At(t, 10), 20);
}

TEST_F(ParameterTracks, ColoursPackTheirRows) {
  auto* t = static_cast<CSequenceParameterTrack*>(NewTrack(4, "blend_multiply"));
  // A single key feeds all four rows: those without a key of their own fall back to the keyframe's
  // first key.
  AddKeyframe(t, 0, 1, {ColourKey(0xFF0000FFu)});  // alpha 255, red 255
  float row = 0;
  for (const auto& [r, v] : {std::pair{0, 1.0f}, {1, 1.0f}, {2, 0.0f}, {3, 0.0f}}) {
    ASSERT_TRUE(t->EvaluateChannel(r, 0, 60, &row));
    EXPECT_EQ(row, v) << r;
  }
  uint32_t packed = 0;
  ASSERT_TRUE(t->EvaluateColour(0, 60, &packed));
  EXPECT_EQ(packed, 0xFF0000FFu);
  // Rows outside 0..1 clamp when packed.
  t->bakedRows[1].samples = {{0, -0.01f}};
  // 1.2 * 255 is 306 and clamps to 255, while the negative red clamps to 0. With alpha still 255
  // and blue 0 this packs to 0xFF00FF00.
  t->bakedRows[2].samples = {{0, 1.2f}};
  // Marks the track as just checked so that evaluation keeps the samples written by hand; the
  // rows' counts are still nonzero from the earlier bake, so those do not force a new one either.
  t->lastRefresh = SequenceChangeCounter;
  ASSERT_TRUE(t->EvaluateColour(0, 60, &packed));
  EXPECT_EQ(packed, 0xFF00FF00u);
}

TEST_F(ParameterTracks, AudioEffectRowsStartFromTheParameterDefault) {
  // This name selects the bus parameter table, so the track needs no effect object.
  auto* t = static_cast<CSequenceParameterTrack*>(NewTrack(19, "audioEffect_bus"));
  auto* key = NewKey<CAudioEffectTrackKey>(19);
  key->value = 0.5f;
  auto* bypass = NewKey<CAudioEffectTrackKey>(19);
  bypass->value = 1;
  // Length 4 bakes two samples, at 10 and 14, which is what makes the row blend before its first
  // sample. The keys' order decides their rows: bypass is row 0, the gain row 1.
  KeyframeBase* k = AddKeyframe(t, 10, 4, {bypass, key});
  (void)k;
  float v = 0;
  ASSERT_TRUE(t->EvaluateValue(1, 5, 60, &v));
  EXPECT_FLOAT_EQ(v, 0.75f) << "from the gain's default 1 at frame 0 to 0.5 at 10";
  ASSERT_TRUE(t->EvaluateValue(0, 5, 60, &v));
  EXPECT_EQ(v, 0) << "bypass takes the default unblended";
  auto* single = static_cast<CSequenceParameterTrack*>(NewTrack(19, "audioEffect_bus"));
  auto* b2 = NewKey<CAudioEffectTrackKey>(19);
  auto* k2 = NewKey<CAudioEffectTrackKey>(19);
  k2->value = 0.5f;
  // With length 1 there is only one sample, so the same position gives the plain default instead
  // of a blend.
  AddKeyframe(single, 10, 1, {b2, k2});
  ASSERT_TRUE(single->EvaluateValue(1, 5, 60, &v));
  EXPECT_EQ(v, 1) << "one sample: the default before it";
}

TEST_F(ParameterTracks, DisabledOrEmptyTracksGiveNothing) {
  CSequenceParameterTrack* t = Real();
  float v = 7;
  EXPECT_FALSE(t->EvaluateValue(0, 0, 60, &v));
  AddKeyframe(t, 0, 1, {RealKey(10)});
  // The keyframe exists by now, so it is this tag that makes the evaluation fail; v keeps its 7
  // because a failed call writes nothing.
  t->SetTag(2, std::make_unique<TrackTag>(2));
  EXPECT_FALSE(t->EvaluateValue(0, 0, 60, &v));
  EXPECT_EQ(v, 7);
}

TEST_F(ParameterTracks, IntegralsFollowTheBakedRow) {
  CSequenceParameterTrack* t = Real();
  AddKeyframe(t, 0, 1, {RealKey(1)});
  AddKeyframe(t, 10, 1, {RealKey(3)});
  // Integration does not bake, so without this call the row would be absent and each case would
  // return false.
  t->BakeChannel(0, 60);
  struct Case {
    bool interpolate;
    float from, to, integral;
  } cases[] = {
      {true, 0, 10, 20},   // the ramp from 1 to 3
      {false, 0, 10, 10},  // held at 1
      {true, -2, 0, 2},    // before the first sample
      {true, 10, 12, 6},   // after the last
      {true, 5, 5, 0},
      {true, 5, 0, 0},
  };
  for (const Case& c : cases) {
    // The setting is read while integrating and plays no part in baking, so one baked row serves
    // both modes.
    t->interpolation = c.interpolate ? 1 : 0;
    // Starts at -1 so that an expected 0 proves the call wrote its result.
    float v = -1;
    ASSERT_TRUE(t->IntegrateChannel(0, c.from, c.to, &v));
    EXPECT_FLOAT_EQ(v, c.integral) << c.from << ".." << c.to;
  }
}

}  // namespace bw::parameter_track_test
