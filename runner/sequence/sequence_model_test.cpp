// The sequence object model: link chains (also ones that come back on themselves), tags, the
// curves a track owns leaving the curve table with it, and change stamps.
#include "runner/sequence/sequence_model.h"

#include <gtest/gtest.h>

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/keyframe_kinds.h"
#include "tests/fixtures/runner/sequence/sequence_test_support.h"

namespace bw::sequence_model_test {

// Checks how tracks resolve links, give up owned curves and take their places in lists, using
// tracks from the real factory. Links are stored as track ids in tag slot 0, so linking a track
// again replaces its earlier link. Keyframe counts differ between tracks, which lets a count show
// whose store was used.
class SequenceModel : public sequence_test::SequenceTest {
 protected:
  static void Link(CSequenceBaseTrack* from, const CSequenceBaseTrack* to) {
    from->SetTag(0, std::make_unique<TagLink>(to->id));
  }
  static void AddKeyframes(CSequenceBaseTrack* t, int32_t n) {
    // Keyframes sit at 0, 1, 2 and so on with empty channel maps, since just their number matters
    // here.
    for (int32_t i = 0; i < n; ++i) {
      ChannelMap map;
      bw::Sequence_AddKeyframe(t->store, static_cast<float>(i), 1, false, false, &map);
    }
  }
};

TEST_F(SequenceModel, LinkChainsEndAtTheirLastTrackAndCyclesCountAsNoLink) {
  CSequenceBaseTrack* a = Sequence_TrackCreate(1);
  CSequenceBaseTrack* b = Sequence_TrackCreate(1);
  CSequenceBaseTrack* c = Sequence_TrackCreate(1);
  AddKeyframes(a, 1);
  AddKeyframes(c, 3);
  EXPECT_EQ(a->id + 1, b->id) << "ids count up per track";
  Link(a, b);
  EXPECT_EQ(a->GetLinkedTrack(), b);
  // The track has one keyframe of its own, so 0 shows that the count comes from the linked track.
  EXPECT_EQ(a->GetKeyframeCount(), 0);
  Link(b, c);
  EXPECT_EQ(a->GetLinkedTrack(), c) << "a chain of two ends at its last track";
  EXPECT_EQ(a->GetKeyframeCount(), 3);
  EXPECT_EQ(a->GetLinkedTrackStep(), b);
  // Closes the loop a, b, c, a. The link then resolves to null and the track falls back to its own
  // store, giving 1 instead of 3.
  Link(c, a);
  EXPECT_EQ(a->GetLinkedTrack(), nullptr);
  EXPECT_EQ(a->GetLinkedKeyframeStore(), a->store);
  EXPECT_EQ(a->GetKeyframeCount(), 1);
  Link(a, a);
  EXPECT_EQ(a->GetLinkedTrack(), nullptr);
  EXPECT_EQ(Sequence_TrackCreate(11)->GetKeyframeCount(), 0) << "no store";
  CSequenceBaseTrack* gone = Sequence_TrackCreate(1);
  Link(a, gone);
  EXPECT_EQ(Base_SequenceTrackFindById(gone->id), gone);
  EXPECT_EQ(Base_SequenceTrackFindById(-5), nullptr);
}

TEST_F(SequenceModel, AReleasedTrackTakesItsOwnedCurvesOutOfTheTableOnce) {
  CSequenceBaseTrack* t = Sequence_TrackCreate(3);
  // An unowned curve takes slot 0, so the owned one gets 1 and the test can tell that releasing
  // the track removes that curve alone.
  AnimCurve_Create();
  CAnimCurve* owned = AnimCurve_Create();
  Sequence_TrackAddOwnedCurve(t, owned);
  ASSERT_TRUE(AnimCurve_Exists(owned));
  const int32_t id = t->id;
  t->PrepareRelease();
  EXPECT_EQ(AnimCurve_Get(1), nullptr);
  EXPECT_NE(AnimCurve_Get(0), nullptr);
  EXPECT_EQ(Base_SequenceTrackFindById(id), nullptr);
  // A second release must not touch the table again.
  t->PrepareRelease();  // nothing more
  EXPECT_NE(AnimCurve_Get(0), nullptr);
  EXPECT_EQ(AnimCurve_Create()->index, 1) << "the freed slot is taken again";
}

TEST_F(SequenceModel, StampsAndTrackLists) {
  // Read before anything is made: a new point takes the current counter value, and the next point
  // gets one more.
  const int32_t counter = SequenceChangeCounter;
  auto* first = new CCurvePoint();
  auto* second = new CCurvePoint();
  EXPECT_EQ(first->changeStamp, counter);
  EXPECT_EQ(second->changeStamp, counter + 1);
  // The comparison is strict, so an object does not count as changed since its own stamp.
  EXPECT_FALSE(first->IsChangedSince(first->changeStamp));

  auto* s = new CSequence();
  CSequenceBaseTrack* a = Sequence_TrackCreate(1);
  CSequenceBaseTrack* b = Sequence_TrackCreate(1);
  s->PushTrackFront(a);
  // Pushing at the front moves the head to b, while a stays last and gains b as its previous
  // track.
  s->PushTrackFront(b);
  EXPECT_EQ(s->tracks, b);
  EXPECT_EQ(s->lastTrack, a);
  EXPECT_EQ(a->previous, b);
  CSequenceBaseTrack* group = Sequence_TrackCreate(11);
  CSequenceBaseTrack* child = Sequence_TrackCreate(1);
  group->AddChild(child);
  EXPECT_EQ(child->parent, group);
  EXPECT_EQ(group->FirstChildOfType(1), child);
  EXPECT_EQ(group->FirstChildOfType(9), nullptr);
}

}  // namespace bw::sequence_model_test
