// Sequence elements on screen, read back: a graphic track's sprite placed by the element, the
// sequence's origin and the track's node, in the element's colour scaled by the node; the frame
// a graphic track shows; nested sequences; text tracks; tracks paired with their nodes past an
// invisible one; clip masks, nested too.

#include "runner/room/sequence_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runner/draw/fonts.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/view_area.h"
#include "runner/room/layers.h"
#include "runner/sequence/sequence_evaluation_standin.h"
#include "runner/sequence/sequence_instances_standin.h"
#include "runner/sequence/sequence_model_standin.h"
#include "runner/sprite/sprite_draw_test_support.h"

namespace bw::sprite_draw_test {

class SequenceDrawing : public SpriteDrawTest {
 protected:
  void SetUp() override {
    SpriteDrawTest::SetUp();
    sequence_ = SequenceTable_Create();
    instance_ = SequenceInstance_Create();
    instance_->sequenceIndex = sequence_->index;
    element_.instance = instance_->id;
    element_.sequence = sequence_->index;
  }
  void TearDown() override {
    instance_->evalTree = nullptr;
    SequenceInstance_Remove(instance_->id);
    SpriteDrawTest::TearDown();
  }
  // A track of the type with one keyframe from frame 0 for `length` frames whose key is given.
  template <class Key>
  static CSequenceBaseTrack* Track(int32_t type, Key** key, float length = 1000) {
    CSequenceBaseTrack* track = SequenceTrack_Create(type);
    if (key != nullptr) {
      KeyframeBase* frame = SequenceKeyframe_Create(type);
      frame->length = length;
      *key = static_cast<Key*>(SequenceTrackKey_Create(type));
      frame->channelMap.emplace_back(0, *key);
      track->store->keyframes.push_back(frame);
    }
    return track;
  }
  static CSequenceBaseTrack* SpriteTrack(int32_t sprite, float length = 1000) {
    CGraphicTrackKey* key = nullptr;
    CSequenceBaseTrack* track = Track(1, &key, length);
    key->spriteIndex = sprite;
    return track;
  }
  static Matrix4 Translation(float x, float y) {
    Matrix4 m;
    Matrix_Identity(&m);
    m.m[12] = x;
    m.m[13] = y;
    return m;
  }
  static int32_t LastSprite() { return SpriteTable_Size() - 1; }
  void Draw() {
    const ViewCullRectangle everything{0, 0, float(kScreen), float(kScreen)};
    Layer_DrawSequence(everything, &layer_, &element_);
  }

  CSequence* sequence_ = nullptr;
  CSequenceInstance* instance_ = nullptr;
  SequenceElement element_;
  RoomLayer layer_;
};

// The 4 x 4 sprite's top-left lands at layer offset + element position - sequence origin + node
// translation (scaled and turned by the element about its position), in the element's blend
// colour times the node's factors.
TEST_F(SequenceDrawing, SpriteTrackAtItsTransformAndColour) {
  CSprite* sprite = StripSprite(4, 4, 1, 1, {kWhite});
  const int32_t spriteIndex = LastSprite();
  ASSERT_EQ(Sprite_Get(spriteIndex), sprite);
  sequence_->AddTrack(SpriteTrack(spriteIndex));
  struct Case {
    float elementX, elementY, xscale, angle;
    float originX, originY, nodeX, nodeY;
    uint32_t blend;
    float multiply[3], add[3];
    int32_t left, top, size;  // the square the sprite covers
    uint32_t colour;
  } cases[] = {
      {0, 0, 1, 0, 0, 0, 10, 20, 0xffffff, {1, 1, 1}, {0, 0, 0}, 10, 20, 4, 0xffffff},
      {5, 6, 1, 0, 2, 3, 10, 20, 0xffffff, {1, 0, 0}, {0, 0, 0}, 13, 23, 4, 0x0000ff},
      {5, 6, 2, 0, 0, 0, 10, 5, 0x80ff40, {1, 1, 1}, {0, 0, 0.5f}, 25, 16, 8, 0xc0ff40},
      {40, 10, 1, 90, 0, 0, 0, 0, 0xffffff, {1, 1, 1}, {0, 0, 0}, 40, 6, 4, 0xffffff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    element_.x = c.elementX, element_.y = c.elementY;
    element_.xscale = element_.yscale = c.xscale;
    element_.angle = c.angle;
    element_.blend = c.blend;
    sequence_->xorigin = c.originX, sequence_->yorigin = c.originY;
    SequenceEvalNode node;
    node.matrix = Translation(c.nodeX, c.nodeY);
    for (int32_t i = 0; i < 3; ++i) node.colourMultiply[i] = c.multiply[i], node.colourAdd[i] = c.add[i];
    instance_->evalTree = &node;
    layer_.xoffset = 0;
    Draw();
    EXPECT_EQ(Pixel(c.left, c.top), c.colour);
    EXPECT_EQ(Pixel(c.left + c.size - 1, c.top + c.size - 1), c.colour);
    EXPECT_EQ(Pixel(c.left + c.size, c.top + c.size), 0u);
    EXPECT_EQ(Pixel(c.left - 1, c.top - 1), 0u);
    Matrix4 world;
    Graphics::GetMatrix(kMatrixWorld, &world);
    EXPECT_EQ(world.m[12], 0) << "the world matrix is put back";
    Discard();
  }
}

// The frame a graphic track shows: the sprite's speed over the sequence's, the time into the
// key, wrapping both ways, and the node's overrides.
TEST_F(SequenceDrawing, GraphicTrackFrames) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  CSprite* sprite = StripSprite(4, 4, 0, 0, colours);
  sprite->playbackSpeed = 2;
  sprite->speedType = SpriteSpeedType::FramesPerSecond;
  const int32_t spriteIndex = LastSprite();
  CSequenceBaseTrack* track = SpriteTrack(spriteIndex);
  static_cast<KeyframeBase*>(track->store->keyframes[0])->frame = -2000;
  sequence_->AddTrack(track);
  sequence_->playbackSpeed = 60;
  struct Case {
    float head;  // frames into the key (which starts at -2000)
    uint32_t overrides;
    float override;
    int32_t frame;
  } cases[] = {
      {90, 0, 0, 3},                    // 2 / 60 x 90
      {150, 0, 0, 1},                   // 5 wraps to 1
      {90, kEvalOverrideTime, 60, 2},   // time 60: 2 / 60 x 60
      {90, kEvalOverrideImageIndex, 9, 3},  // limited to the last frame
      {90, kEvalOverrideImageIndex, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    instance_->headPosition = -2000 + c.head;
    SequenceEvalNode node;
    node.overrideFlags = c.overrides;
    node.timeOverride = node.imageIndexOverride = c.override;
    instance_->evalTree = &node;
    Draw();
    EXPECT_EQ(Pixel(1, 1), colours[size_t(c.frame)] & 0xffffffu);
    Discard();
  }
}

// A sprite made from a sequence shows the value of its sequence's sprite-frames track at the
// time into the key, brought round by that sequence's loop mode.
TEST_F(SequenceDrawing, SpriteMadeFromASequenceShowsItsFramesTrack) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  CSprite* sprite = StripSprite(4, 4, 0, 0, colours);
  CSequence* own = SequenceTable_Create();
  own->length = 4;
  own->loopmode = 1;
  CSequenceBaseTrack* frames = SequenceTrack_Create(13);
  for (const auto& [start, value] : {std::pair{0.0f, 3}, std::pair{2.0f, 1}}) {
    KeyframeBase* frame = SequenceKeyframe_Create(13);
    frame->frame = start;
    frame->length = 2;
    auto* key = static_cast<CSpriteFramesTrackKey*>(SequenceTrackKey_Create(13));
    key->value = value;
    frame->channelMap.emplace_back(0, key);
    frames->store->keyframes.push_back(frame);
  }
  own->AddTrack(frames);
  sprite->sequence = own;
  sequence_->AddTrack(SpriteTrack(LastSprite()));
  SequenceEvalNode node;
  instance_->evalTree = &node;
  for (const auto& [head, frame] : {std::pair{5.0f, 3}, std::pair{7.0f, 1}, std::pair{1.0f, 3}}) {
    SCOPED_TRACE(head);
    instance_->headPosition = head;
    Draw();
    EXPECT_EQ(Pixel(1, 1), colours[size_t(frame)] & 0xffffffu);
    Discard();
  }
  sprite->sequence = nullptr;
}

// A sequence track draws the nested sequence at its own head (the outer head into the key,
// times the speeds' ratio), under the track's node and without the nested sequence's origin;
// outside the key it draws nothing.
TEST_F(SequenceDrawing, NestedSequenceTrackDrawsAtItsLocalHead) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  CSprite* sprite = StripSprite(4, 4, 0, 0, colours);
  sprite->playbackSpeed = 0;  // one frame per sequence frame
  CSequence* inner = SequenceTable_Create();
  inner->playbackSpeed = 30;
  inner->length = 100;
  inner->xorigin = inner->yorigin = 5;
  inner->AddTrack(SpriteTrack(LastSprite()));
  CSequenceTrackKey* key = nullptr;
  sequence_->AddTrack(Track(7, &key, 100));
  key->sequence = inner->index;
  sequence_->playbackSpeed = 60;
  SequenceEvalNode outer, innerSprite;
  outer.matrix = Translation(20, 0);
  outer.children = &innerSprite;
  innerSprite.matrix = Translation(0, 10);
  instance_->evalTree = &outer;
  struct Case {
    float head;
    uint32_t colour;
  } cases[] = {{20, kBlue}, {6, kWhite}, {150, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    instance_->headPosition = instance_->headPositionPrevious = c.head;
    Draw();
    EXPECT_EQ(Pixel(21, 11), c.colour & 0xffffffu);
    EXPECT_EQ(Pixel(16, 6), 0u) << "the nested origin is not applied";
    Discard();
  }
}

// A text track draws its key's text in its font from the node's place, on the baseline, in the
// element's colour times the node's factors.
TEST_F(SequenceDrawing, TextTrackDrawsItsKeysText) {
  Fonts_Clear();
  Text_ResetState();
  const CSprite* glyphs = StripSprite(7, 8, 0, 0, {kWhite});
  CTextTrackKey* key = nullptr;
  sequence_->AddTrack(Track(17, &key));
  key->text = "A";
  key->font = Font_AddSpriteExt(glyphs->index, "A", false, 0);
  SequenceEvalNode node;
  node.matrix = Translation(10, 10);
  node.colourMultiply[0] = node.colourMultiply[2] = 0;
  instance_->evalTree = &node;
  Draw();
  EXPECT_EQ(Pixel(12, 20), kGreen & 0xffffffu);
  EXPECT_EQ(Pixel(12, 12), 0u) << "a line lower: on the baseline";
  EXPECT_EQ(Pixel(18, 20), 0u);
  Text_ResetState();
  Fonts_Clear();
}

// Tracks are drawn from the one added last, each with its own node; an invisible track still
// has its node, a disabled one and a parameter track have none; a missing key draws nothing.
TEST_F(SequenceDrawing, TracksKeepTheirOwnNodes) {
  StripSprite(4, 4, 0, 0, {kRed});
  const int32_t red = LastSprite();
  StripSprite(4, 4, 0, 0, {kGreen});
  const int32_t green = LastSprite();
  CSequenceBaseTrack* top = SpriteTrack(red);
  CSequenceBaseTrack* hidden = SpriteTrack(red);
  hidden->visible = false;
  CSequenceBaseTrack* off = SpriteTrack(red);
  off->enabled = false;
  CSequenceBaseTrack* parameter = SequenceTrack_Create(3);
  CSequenceBaseTrack* bottom = SpriteTrack(green);
  CSequenceBaseTrack* ended = SpriteTrack(green, 5);  // its key ended before the head
  for (CSequenceBaseTrack* t : {top, hidden, off, parameter, bottom, ended}) sequence_->AddTrack(t);
  instance_->headPosition = 10;
  // Drawing order: ended, bottom, parameter (no node), off (none), hidden, top.
  SequenceEvalNode nodes[4];
  const float xs[4] = {40, 20, 30, 0};
  for (int32_t i = 0; i < 4; ++i) {
    nodes[i].matrix = Translation(xs[i], 0);
    if (i < 3) nodes[i].next = &nodes[i + 1];
  }
  instance_->evalTree = &nodes[0];
  Draw();
  EXPECT_EQ(Pixel(21, 1), kGreen & 0xffffffu);
  EXPECT_EQ(Pixel(31, 1), 0u) << "hidden";
  EXPECT_EQ(Pixel(1, 1), kRed & 0xffffffu);
  EXPECT_EQ(Pixel(41, 1), 0u) << "no key at the head";
}

// A clip mask's track (mask and subject parts holding the given track lists) and its nodes:
// the clip's children are the subject's node, then the mask's (drawing order).
struct Clip {
  CSequenceBaseTrack* track;
  SequenceEvalNode node, subject, mask;
  Clip(CSequenceBaseTrack* maskTracks, CSequenceBaseTrack* subjectTracks, SequenceEvalNode* maskNodes,
       SequenceEvalNode* subjectNodes) {
    track = SequenceTrack_Create(8);
    CSequenceBaseTrack* m = SequenceTrack_Create(9);
    CSequenceBaseTrack* s = SequenceTrack_Create(10);
    m->tracks = maskTracks;
    s->tracks = subjectTracks;
    track->tracks = m;
    m->next = s;
    node.children = &subject;
    subject.next = &mask;
    subject.children = subjectNodes;
    mask.children = maskNodes;
  }
};

// A clip mask shows its subject only where its mask draws, and takes its mask out of the
// stencil again: drawn once more with the mask elsewhere, only the new place shows.
TEST_F(SequenceDrawing, ClipMaskShowsTheSubjectWhereTheMaskDraws) {
  StripSprite(8, 8, 0, 0, {kWhite});
  const int32_t maskSprite = LastSprite();
  StripSprite(16, 16, 0, 0, {kBlue});
  const int32_t subjectSprite = LastSprite();
  SequenceEvalNode maskSprite0, subjectSprite0;
  Clip clip(SpriteTrack(maskSprite), SpriteTrack(subjectSprite), &maskSprite0, &subjectSprite0);
  sequence_->AddTrack(clip.track);
  maskSprite0.matrix = Translation(4, 4);
  clip.node.matrix = Translation(10, 10);
  instance_->evalTree = &clip.node;
  const int32_t colourWrite = RenderStates().GetRenderState(kRsColorWriteEnable);
  Draw();
  const uint32_t blue = kBlue & 0xffffffu;
  EXPECT_EQ(Pixel(15, 15), blue) << "inside the mask";
  EXPECT_EQ(Pixel(21, 21), blue);
  EXPECT_EQ(Pixel(11, 11), 0u) << "subject outside the mask";
  EXPECT_EQ(Pixel(23, 23), 0u);
  EXPECT_EQ(RenderStates().GetRenderState(kRsStencilEnable), 0) << "states popped";
  EXPECT_EQ(RenderStates().GetRenderState(kRsColorWriteEnable), colourWrite);
  Graphics::Clear(0xff000000u, 1.0f, 0, 1);  // colour only: the stencil stays as the draw left it
  maskSprite0.matrix = Translation(0, 0);
  Draw();
  EXPECT_EQ(Pixel(11, 11), blue);
  EXPECT_EQ(Pixel(21, 21), 0u) << "the first mask left nothing behind";
}

// A clip mask inside a clip mask's subject shows its own subject only inside both masks, and
// the outer subject's tracks drawn after it still show inside the outer mask.
TEST_F(SequenceDrawing, ClipMaskInsideAClipMask) {
  StripSprite(8, 8, 0, 0, {kWhite});
  const int32_t maskSprite = LastSprite();
  StripSprite(16, 16, 0, 0, {kBlue});
  const int32_t blueSprite = LastSprite();
  StripSprite(4, 4, 0, 0, {kRed});
  const int32_t redSprite = LastSprite();
  // Inner: mask at (12, 4), blue subject over (0, 0)-(16, 16).
  SequenceEvalNode innerMask0, innerSubject0;
  innerMask0.matrix = Translation(12, 4);
  Clip inner(SpriteTrack(maskSprite), SpriteTrack(blueSprite), &innerMask0, &innerSubject0);
  // Outer: mask at (8, 8); its subject holds a red sprite at (6, 12), then the inner clip mask
  // (added last, so drawn first).
  CSequenceBaseTrack* red = SpriteTrack(redSprite);
  red->next = inner.track;
  SequenceEvalNode outerMask0, red0;
  outerMask0.matrix = Translation(8, 8);
  red0.matrix = Translation(6, 12);
  inner.node.next = &red0;
  Clip outer(SpriteTrack(maskSprite), red, &outerMask0, &inner.node);
  sequence_->AddTrack(outer.track);
  instance_->evalTree = &outer.node;
  Draw();
  const uint32_t blue = kBlue & 0xffffffu;
  struct Case {
    int32_t x, y;
    uint32_t colour;
  } cases[] = {
      {13, 9, blue},         // inside both masks
      {9, 9, 0},             // outer mask only
      {17, 5, 0},            // inner mask only
      {9, 13, kRed & 0xffffffu},  // drawn after the inner clip mask, inside the outer mask
      {7, 13, 0},            // the red sprite outside the outer mask
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

}  // namespace bw::sprite_draw_test
