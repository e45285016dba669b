// The evaluation tree: parameter kinds from names, one node per enabled non-parameter track with
// its parameter values, creation-only parameters, what children inherit, nested sequences at
// their own heads, and the frame a sprite-frames track gives.
#include "runner/sequence/track_evaluation.h"

#include <gtest/gtest.h>

#include <memory>

#include "runner/sequence/sequence_instance.h"
#include "tests/fixtures/runner/sequence/sequence_builders_test_support.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/track_handlers.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"

namespace bw::track_evaluation_test {

using namespace bw::sequence_test;

// Gives each test an empty sequence of length 100 and an instance playing it. The context has no
// element or layer, and the root nodes hang off the instance's activeTracks.
class TrackEvaluation : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    sequence_ = Sequence_Create();
    sequence_->length = 100;
    instance_ = Sequence_CreateInstance();
    instance_->sequence = sequence_->index;
    ctx_.instance = instance_;
  }
  void TearDown() override {
    Sequence_DestroyInstance(instance_);
    Sequence_Destroy(sequence_);
    CodeTest::TearDown();
  }
  // Runs unforced, so a second call at the same head would leave the nodes' values alone; tests
  // that want a fresh pass move the head.
  TrackEvalNode* Evaluate(float head, float previous = 0) {
    Matrix4 world;
    Graphics_MatrixIdentity(&world);
    SequenceTracks_Evaluate(ctx_, sequence_, &instance_->activeTracks, nullptr, world, nullptr, sequence_->tracks,
                            head, previous, 1, false);
    return instance_->activeTracks;
  }
  // A real parameter track under the parent with one constant keyframe over the whole sequence.
  static CSequenceBaseTrack* Param(CSequenceBaseTrack* parent, const char* name, std::initializer_list<float> values,
                                   bool creationOnly = false) {
    CSequenceBaseTrack* p = AddChild(parent, NewTrack(3, name));
    p->creationOnly = creationOnly;
    KeyframeBase* k = AddKeyframe(p, 0, 100, {});
    // Values fill the channels in order, so {10, 20} on a position puts 10 in posx and 20 in posy.
    // An empty list leaves a key without channels.
    int32_t channel = 0;
    for (float v : values) k->channelMap.Insert(channel++, RealKey(v));
    return p;
  }
  CSequence* sequence_ = nullptr;
  CSequenceInstance* instance_ = nullptr;
  SequenceEvalContext ctx_;
};

TEST_F(TrackEvaluation, NamesGiveParameterKinds) {
  struct Case {
    const char* name;
    int32_t kind;
  } cases[] = {{"position", 14}, {"POSITION", 14}, {"image_angle", 8}, {"rotation", 8}, {"image_blend", 10},
               {"frame_size", 20}, {"frameSize", 20}, {"textEffect_shadowColour", 33},
               {"audioEffect_tremolo", 45}, {"audioEffect_bus", 34}, {"unknown", 0}, {"", 0}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(Sequence_TrackParameterKindOfName(c.name), c.kind) << (c.name ? c.name : "null");
}

TEST_F(TrackEvaluation, NodesFollowTheEnabledNonParameterTracks) {
  CSequenceBaseTrack* group = NewTrack(11);
  Param(group, "position", {10, 20});
  Param(group, "scale", {2, 3});
  Param(group, "rotation", {90});
  CSequenceBaseTrack* off = NewTrack(11);
  // This tag makes the track disabled. Its child gets no node either, because children are reached
  // only through their parent's own evaluation.
  off->SetTag(2, std::make_unique<TrackTag>(2));
  AddChild(off, NewTrack(11));
  CSequenceBaseTrack* last = NewTrack(11);
  for (CSequenceBaseTrack* t : {group, off, last}) sequence_->AddTrack(t);
  TrackEvalNode* n = Evaluate(5);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->track, group);
  EXPECT_EQ(n->posx, 10);
  EXPECT_EQ(n->posy, 20);
  EXPECT_EQ(n->scalex, 2);
  EXPECT_EQ(n->rotation, 90);
  EXPECT_EQ(n->setFlags, Sequence_ParamBit(kParamPosition) | Sequence_ParamBit(kParamScale) | Sequence_ParamBit(kParamRotation));
  EXPECT_EQ(n->firstChild, nullptr) << "parameter tracks have no node";
  ASSERT_NE(n->next, nullptr);
  EXPECT_EQ(n->next->track, last) << "a disabled track has no node";
  EXPECT_EQ(n->next->next, nullptr);
  // The point (1, 0) goes through scale, rotation and position.
  const float* m = n->matrix.m;
  // Points are row vectors, with the translation in m[12] and m[13]. Scaling keeps (1, 0) on the x
  // axis at 2, the quarter turn moves it onto the y axis, and the position then brings x to 10.
  EXPECT_NEAR(m[0] * 1 + m[12], 10, 1e-4);
  // The sign is read from the matrix itself, so y may be 22 or 18: the test fixes the size of the
  // turned vector but not which way a positive rotation turns.
  EXPECT_NEAR(m[1] * 1 + m[13], 20 + 2 * (m[1] > 0 ? 1 : -1), 1e-4);
  EXPECT_EQ(Evaluate(6), n) << "nodes are reused";
}

TEST_F(TrackEvaluation, AHeadOfMinusOneLeavesANewNodeAtItsDefaults) {
  CSequenceBaseTrack* group = NewTrack(11);
  Param(group, "position", {10, 20});
  sequence_->AddTrack(group);
  // The head equals a new node's cachedHead, so the parameter pass is skipped. Head 0 differs from
  // it and runs the pass.
  EXPECT_EQ(Evaluate(-1)->posx, 0);
  EXPECT_EQ(Evaluate(0)->posx, 10);
}

// Both scale tracks share a kind, so the second finds it claimed and is skipped. The plain
// position tracks both write, leaving the second one's 7.
TEST_F(TrackEvaluation, CreationOnlyParametersApplyOnceAndTheFirstWins) {
  CSequenceBaseTrack* group = NewTrack(11);
  Param(group, "scale", {2, 2}, true);
  Param(group, "scale", {5, 5}, true);
  Param(group, "position", {1, 1});
  Param(group, "position", {7, 7});
  sequence_->AddTrack(group);
  TrackEvalNode* n = Evaluate(1);
  EXPECT_FLOAT_EQ(n->scalex, 2) << "the first creation-only track wins";
  EXPECT_FLOAT_EQ(n->posx, 7) << "the last plain track wins";
  n->scalex = 9;  // a script's value
  // The head has moved, so the pass does run, but the scale kind is still marked as applied and
  // the parameter pass never resets scalex. That is why the 9 survives.
  Evaluate(2);
  EXPECT_EQ(n->scalex, 9) << "held after the first evaluation";
}

TEST_F(TrackEvaluation, ChildrenCombineTheirParentsColourAndGain) {
  CSequenceBaseTrack* parent = NewTrack(11);
  CSequenceBaseTrack* multiply = AddChild(parent, NewTrack(4, "blend_multiply"));
  AddKeyframe(multiply, 0, 100, {ColourKey(0xFFFFFF80u)});  // red 0.5
  Param(parent, "gain", {0.5f});
  CSequenceBaseTrack* child = AddChild(parent, NewTrack(11));
  CSequenceBaseTrack* childMultiply = AddChild(child, NewTrack(4, "blend_multiply"));
  AddKeyframe(childMultiply, 0, 100, {ColourKey(0xFFFF8080u)});  // red and green 0.5
  CSequenceBaseTrack* plain = AddChild(parent, NewTrack(11));
  sequence_->AddTrack(parent);
  TrackEvalNode* p = Evaluate(1);
  TrackEvalNode* c = p->firstChild;
  ASSERT_NE(c, nullptr);
  // The parent's parameter tracks sit in the same child list but get no node, so the first child
  // node belongs to the first group track.
  EXPECT_EQ(c->track, child);
  // Each 0x80 byte is 128 / 255, about 0.502, so red is 0.502 x 0.502, about 0.252. Green is the
  // child's alone and blue is 1 on both, and the tolerance of 0.01 covers the rounding.
  EXPECT_NEAR(c->colormultiply[0], 0.25f, 0.01f);
  EXPECT_NEAR(c->colormultiply[1], 0.5f, 0.01f);
  EXPECT_NEAR(c->colormultiply[2], 1, 0.01f);
  EXPECT_EQ(c->gain, 0.5f) << "taken from the parent";
  ASSERT_NE(c->next, nullptr);
  EXPECT_EQ(c->next->track, plain);
  EXPECT_NEAR(c->next->colormultiply[0], 0.5f, 0.01f) << "a child without its own takes the parent's";
  EXPECT_EQ(c->parent, p);
}

// A nested sequence keyframe from 10 to 20: the nested head is the head into the keyframe times
// the speeds' ratio, its tracks evaluated under the sequence track's node; the keyframe is active
// by the truncated head.
TEST_F(TrackEvaluation, NestedSequencesPlayAtTheirOwnHead) {
  CSequence* inner = Sequence_Create();
  inner->length = 50;
  inner->playbackSpeed = 60;
  sequence_->playbackSpeed = 30;
  sequence_->playbackSpeedType = 0;
  CSequenceBaseTrack* innerGroup = NewTrack(11);
  CSequenceBaseTrack* x = Param(innerGroup, "position", {});
  // Removes the constant key that Param adds, so that only the two keys below count.
  x->store->keyframes.clear();
  // The keys run from 0 at frame 0 to 50 at frame 50, so posx equals the nested head and the test
  // can read that head from it.
  AddKeyframe(x, 0, 1, {RealKey(0), RealKey(0)});
  AddKeyframe(x, 50, 1, {RealKey(50), RealKey(0)});
  inner->AddTrack(innerGroup);
  CSequenceBaseTrack* track = NewTrack(7);
  auto* key = NewKey<CSequenceTrackKey>(7);
  key->sequence = inner->index;
  AddKeyframe(track, 10, 10, {key});
  sequence_->AddTrack(track);
  TrackEvalNode* n = Evaluate(14.5f, 13.5f);
  EXPECT_EQ(n->sequence, inner);
  EXPECT_EQ(n->sequenceID, inner->index);
  ASSERT_NE(n->firstChild, nullptr);
  EXPECT_FLOAT_EQ(n->firstChild->posx, 9) << "(14.5 - 10) x 60 / 30";
  // 9.9 truncates to 9, one short of the keyframe's start, and the node's sequence goes back to
  // null.
  EXPECT_EQ(Evaluate(9.9f, 9.8f)->sequence, nullptr) << "inactive before frame 10";
  // The fixture destroys only its own sequence.
  Sequence_Destroy(inner);
}

// A linked parameter track plays the keys of the end of its link chain; a chain that ends on a
// track without channels gives no value.
TEST_F(TrackEvaluation, LinkedParameterTracksPlayTheirLinksKeys) {
  CSequenceBaseTrack* source = NewTrack(11);
  CSequenceBaseTrack* keys = Param(source, "position", {5, 6});
  CSequenceBaseTrack* group = NewTrack(11);
  CSequenceBaseTrack* linked = Param(group, "position", {1, 1});
  // The link tag names the source's position track by id, so its 5 is expected in place of this
  // track's own 1.
  linked->SetTag(0, std::make_unique<TagLink>(keys->id));
  CSequenceBaseTrack* odd = NewTrack(11);
  CSequenceBaseTrack* toGraphic = Param(odd, "position", {1, 1});
  // The chain ends on a graphic track, which has no channels, so posx keeps its starting 0 and not
  // the 1 from the track's own key.
  toGraphic->SetTag(0, std::make_unique<TagLink>(NewTrack(1)->id));
  for (CSequenceBaseTrack* t : {source, group, odd}) sequence_->AddTrack(t);
  TrackEvalNode* n = Evaluate(3);
  EXPECT_FLOAT_EQ(n->next->posx, 5) << "the linked keys";
  EXPECT_EQ(n->next->next->posx, 0) << "no channels at the end of the chain";
}

// The key names the very sequence that holds it, so nesting would go on without end if nothing
// stopped it. The test asks only for some nesting and a finite depth, not an exact count.
TEST_F(TrackEvaluation, ASequenceHoldingItselfStopsNesting) {
  CSequenceBaseTrack* track = NewTrack(7);
  auto* key = NewKey<CSequenceTrackKey>(7);
  key->sequence = sequence_->index;
  AddKeyframe(track, 0, 100, {key});
  sequence_->AddTrack(track);
  int32_t depth = 0;
  // Each nested level hangs off the firstChild of the node above, so following that link counts
  // the levels.
  for (const TrackEvalNode* n = Evaluate(5, 4); n != nullptr; n = n->firstChild) ++depth;
  EXPECT_GT(depth, 1);
  EXPECT_LT(depth, 100);
}

// Each key's image equals its start frame, so the expected image is simply the head. Frame 4 lies
// past the first key's length of 1 and halfway to the next: 2 + (6 - 2) x 0.5 = 4.
TEST_F(TrackEvaluation, SpriteFramesInterpolateBetweenKeys) {
  CSequenceBaseTrack* frames = NewTrack(13);
  for (const auto& [start, image] : {std::pair{2.0f, 2}, std::pair{6.0f, 6}}) {
    auto* key = NewKey<CSpriteFramesTrackKey>(13);
    key->imageIndex = image;
    AddKeyframe(frames, start, 1, {key});
  }
  EXPECT_FLOAT_EQ(Sequence_TrackEvaluateSpriteFrame(frames, 4), 4);
  EXPECT_FLOAT_EQ(Sequence_TrackEvaluateSpriteFrame(frames, 6.5f), 6.5f) << "the last key runs on over its length";
  // Before the first key there is no image, which is reported as -1.
  EXPECT_EQ(Sequence_TrackEvaluateSpriteFrame(frames, 1), -1);
}

}  // namespace bw::track_evaluation_test
