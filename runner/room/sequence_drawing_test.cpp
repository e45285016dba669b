// Sequence elements on screen, read back: a graphic track's sprite placed by the element, the
// sequence's origin and the track's node, in the element's colour scaled by the node; the frame
// a graphic track shows; nested sequences; text tracks; tracks paired with their nodes past an
// invisible one; clip masks, nested too; the instances an instance track drives; the live
// particle system a particle track keeps.

#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/room/sequence_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "runner/base/draw_state.h"
#include "runner/draw/fonts.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/effects/particle_reset.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/draw/shapes.h"
#include "runner/draw/text_state.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/view_area.h"
#include "runner/base/instance.h"
#include "runner/base/game_data_view.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/base/layers.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/sequence_update.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/base/keyframe_store.h"
#include "runner/sequence/sequence_model.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/particle_chunks.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"
#include "runner/instance/instance_ties.h"

namespace bw::sprite_draw_test {

// A node with an identity matrix; the collector takes it once nothing holds it.
TrackEvalNode& NewNode() {
  auto* n = new TrackEvalNode();
  Graphics_MatrixIdentity(&n->matrix);
  return *n;
}

class SequenceDrawing : public SpriteDrawTest {
 protected:
  void SetUp() override {
    SpriteDrawTest::SetUp();
    sequence_ = Sequence_Create();
    instance_ = Sequence_CreateInstance();
    instance_->sequence = sequence_->index;
    element_.instance = instance_->index;
    element_.sequence = sequence_->index;
  }
  void TearDown() override {
    instance_->activeTracks = nullptr;
    Sequence_DestroyInstance(SequenceInstance_Get(instance_->index));
    SpriteDrawTest::TearDown();
  }
  // A track of the type with one keyframe from frame 0 for `length` frames whose key is given.
  template <class Key>
  static CSequenceBaseTrack* Track(int32_t type, Key** key, float length = 1000) {
    CSequenceBaseTrack* track = Sequence_TrackCreate(type);
    if (key != nullptr) {
      KeyframeBase* frame = Sequence_KeyframeCreate(type);
      frame->length = length;
      *key = static_cast<Key*>(Sequence_TrackKeyCreate(type));
      frame->channelMap.Insert(0, *key);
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
    Graphics_MatrixIdentity(&m);
    m.m[12] = x;
    m.m[13] = y;
    return m;
  }
  static int32_t LastSprite() { return Sprite_TableSize() - 1; }
  void Draw() {
    Layer_DrawSequence(&layer_, &element_);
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
    TrackEvalNode& node = NewNode();
    node.matrix = Translation(c.nodeX, c.nodeY);
    for (int32_t i = 0; i < 3; ++i) node.colormultiply[i] = c.multiply[i], node.coloradd[i] = c.add[i];
    instance_->activeTracks = &node;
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

// A track linked to another draws the keys of the track it links to, having none of its own.
TEST_F(SequenceDrawing, ALinkedSpriteTrackDrawsTheKeysOfTheTrackItLinksTo) {
  StripSprite(4, 4, 1, 1, {kWhite});
  const CSequenceBaseTrack* keys = SpriteTrack(LastSprite());
  CSequenceBaseTrack* linked = Sequence_TrackCreate(1);
  linked->SetTag(0, std::make_unique<TagLink>(keys->id));
  sequence_->AddTrack(linked);
  TrackEvalNode& node = NewNode();
  node.matrix = Translation(10, 20);
  instance_->activeTracks = &node;
  Draw();
  EXPECT_EQ(Pixel(10, 20), 0xffffffu);
  EXPECT_EQ(Pixel(13, 23), 0xffffffu);
  EXPECT_EQ(Pixel(14, 24), 0u);
  Discard();
}

// Played for real: the update evaluates the element's tracks into nodes (the graphic track's
// position and colour sub-tracks, the sprite's origin) and drawing shows the sprite there; as
// the head moves on, the position track moves it and the node list is reused.
TEST_F(SequenceDrawing, AnEvaluatedSpriteTrackShowsWhereItsTracksPutIt) {
  StripSprite(4, 4, 2, 2, {kWhite});
  CSequenceBaseTrack* graphic = SpriteTrack(LastSprite());
  CSequenceBaseTrack* position = Sequence_TrackCreate(3);
  position->name = "position";
  position->subType = Sequence_TrackParameterKindOfName("position");
  static_cast<CSequenceParameterTrack*>(position)->interpolation = 1;
  for (const auto& [frame, x] : {std::pair{0.0f, 10.0f}, std::pair{10.0f, 30.0f}}) {
    auto* px = static_cast<CRealTrackKey*>(Sequence_TrackKeyCreate(3));
    auto* py = static_cast<CRealTrackKey*>(Sequence_TrackKeyCreate(3));
    px->value = x, py->value = 20;
    ChannelMap channels;
    channels.Insert(0, px);
    channels.Insert(1, py);
    bw::Sequence_AddKeyframe(position->store, frame, 1, false, false, &channels);
  }
  CSequenceBaseTrack* tint = Sequence_TrackCreate(4);
  tint->name = "blend_multiply";
  tint->subType = Sequence_TrackParameterKindOfName("blend_multiply");
  auto* red = static_cast<CColorTrackKey*>(Sequence_TrackKeyCreate(4));
  red->colour = 0xFF0000FFu;
  ChannelMap tintChannels;
  tintChannels.Insert(0, red);
  bw::Sequence_AddKeyframe(tint->store, 0, 100, false, false, &tintChannels);
  graphic->AddChild(position);
  graphic->AddChild(tint);
  sequence_->AddTrack(graphic);
  sequence_->length = 100;
  sequence_->playbackSpeed = 1;
  sequence_->playbackSpeedType = 1;
  struct Step {
    int32_t frames;
    int32_t left;  // the sprite's 4 x 4 square: the position less the sprite's origin
  } steps[] = {{0, 8}, {5, 18}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.left);
    for (int32_t i = 0; i < step.frames; ++i) Sequence_UpdateElement(&element_, false, &layer_);
    if (step.frames == 0) Sequence_UpdateElement(&element_, true, &layer_);
    element_.changeFlags = 1;  // drawing evaluates again without moving the head
    Draw();
    ASSERT_NE(instance_->activeTracks, nullptr);
    EXPECT_EQ(instance_->activeTracks->next, nullptr) << "parameter tracks have no node";
    EXPECT_EQ(instance_->activeTracks->xorigin, 2) << "the sprite's origin, once however often evaluated";
    EXPECT_EQ(Pixel(step.left, 18), kRed & 0xffffffu);
    EXPECT_EQ(Pixel(step.left + 3, 21), kRed & 0xffffffu);
    EXPECT_EQ(Pixel(step.left - 1, 18), 0u);
    EXPECT_EQ(Pixel(step.left + 4, 22), 0u);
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
      {90, kNodeImageSpeedSet, 60, 2},   // time 60: 2 / 60 x 60
      {90, kNodeImageIndexSet, 9, 3},  // limited to the last frame
      {90, kNodeImageIndexSet, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    instance_->headPosition = -2000 + c.head;
    TrackEvalNode& node = NewNode();
    node.valueFlags = static_cast<uint8_t>(c.overrides);
    node.imageTime = node.imageindex = c.override;
    instance_->activeTracks = &node;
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
  CSequence* own = Sequence_Create();
  own->length = 4;
  own->loopmode = 1;
  CSequenceBaseTrack* frames = Sequence_TrackCreate(13);
  for (const auto& [start, value] : {std::pair{0.0f, 3}, std::pair{2.0f, 1}}) {
    KeyframeBase* frame = Sequence_KeyframeCreate(13);
    frame->frame = start;
    frame->length = 2;
    auto* key = static_cast<CSpriteFramesTrackKey*>(Sequence_TrackKeyCreate(13));
    key->imageIndex = value;
    frame->channelMap.Insert(0, key);
    frames->store->keyframes.push_back(frame);
  }
  own->AddTrack(frames);
  sprite->sequence = own;
  sequence_->AddTrack(SpriteTrack(LastSprite()));
  TrackEvalNode& node = NewNode();
  instance_->activeTracks = &node;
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
  CSequence* inner = Sequence_Create();
  inner->playbackSpeed = 30;
  inner->length = 100;
  inner->xorigin = inner->yorigin = 5;
  inner->AddTrack(SpriteTrack(LastSprite()));
  CSequenceTrackKey* key = nullptr;
  sequence_->AddTrack(Track(7, &key, 100));
  key->sequence = inner->index;
  sequence_->playbackSpeed = 60;
  TrackEvalNode& outer = NewNode();
  TrackEvalNode& innerSprite = NewNode();
  outer.matrix = Translation(20, 0);
  outer.firstChild = &innerSprite;
  innerSprite.matrix = Translation(0, 10);
  instance_->activeTracks = &outer;
  struct Case {
    float head;
    uint32_t colour;
  } cases[] = {{20, kBlue}, {6, kWhite}, {150, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    instance_->headPosition = instance_->previousHeadPosition = c.head;
    Draw();
    EXPECT_EQ(Pixel(21, 11), c.colour & 0xffffffu);
    EXPECT_EQ(Pixel(16, 6), 0u) << "the nested origin is not applied";
    Discard();
  }
}

// A text track draws its key's text in its font from the node's place, on the baseline, in the
// element's colour times the node's factors.
TEST_F(SequenceDrawing, TextTrackDrawsItsKeysText) {
  Draw_FontsClear();
  Text_ResetState();
  const CSprite* glyphs = StripSprite(7, 8, 0, 0, {kWhite});
  CTextTrackKey* key = nullptr;
  sequence_->AddTrack(Track(17, &key));
  key->text = "A";
  key->fontIndex = Font_AddSpriteExt(glyphs->index, "A", false, 0);
  TrackEvalNode& node = NewNode();
  node.matrix = Translation(10, 10);
  node.colormultiply[0] = node.colormultiply[2] = 0;
  instance_->activeTracks = &node;
  Draw();
  EXPECT_EQ(Pixel(12, 20), kGreen & 0xffffffu);
  EXPECT_EQ(Pixel(12, 12), 0u) << "a line lower: on the baseline";
  EXPECT_EQ(Pixel(18, 20), 0u);
  Text_ResetState();
  Draw_FontsClear();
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
  hidden->SetTag(1, std::make_unique<TrackTag>(1));
  CSequenceBaseTrack* off = SpriteTrack(red);
  off->SetTag(2, std::make_unique<TrackTag>(2));
  CSequenceBaseTrack* parameter = Sequence_TrackCreate(3);
  CSequenceBaseTrack* bottom = SpriteTrack(green);
  CSequenceBaseTrack* ended = SpriteTrack(green, 5);  // its key ended before the head
  for (CSequenceBaseTrack* t : {top, hidden, off, parameter, bottom, ended}) sequence_->AddTrack(t);
  instance_->headPosition = 10;
  // Nodes in list order: top, hidden, parameter (no node), off (none), bottom, ended; drawn the
  // other way round.
  TrackEvalNode* nodes[4] = {&NewNode(), &NewNode(), &NewNode(), &NewNode()};
  const float xs[4] = {0, 30, 20, 40};
  for (int32_t i = 0; i < 4; ++i) {
    nodes[i]->matrix = Translation(xs[i], 0);
    if (i < 3) nodes[i]->next = nodes[i + 1];
  }
  instance_->activeTracks = nodes[0];
  Draw();
  EXPECT_EQ(Pixel(21, 1), kGreen & 0xffffffu);
  EXPECT_EQ(Pixel(31, 1), 0u) << "hidden";
  EXPECT_EQ(Pixel(1, 1), kRed & 0xffffffu);
  EXPECT_EQ(Pixel(41, 1), 0u) << "no key at the head";
}

// A clip mask's track (mask and subject parts holding the given track lists) and its nodes:
// the clip's children are the mask's node, then the subject's (list order).
struct Clip {
  CSequenceBaseTrack* track;
  TrackEvalNode& node = NewNode();
  TrackEvalNode& subject = NewNode();
  TrackEvalNode& mask = NewNode();
  Clip(CSequenceBaseTrack* maskTracks, CSequenceBaseTrack* subjectTracks, TrackEvalNode* maskNodes,
       TrackEvalNode* subjectNodes) {
    track = Sequence_TrackCreate(8);
    CSequenceBaseTrack* m = Sequence_TrackCreate(9);
    CSequenceBaseTrack* s = Sequence_TrackCreate(10);
    m->tracks = maskTracks;
    s->tracks = subjectTracks;
    track->tracks = m;
    m->next = s;
    node.firstChild = &mask;
    mask.next = &subject;
    subject.firstChild = subjectNodes;
    mask.firstChild = maskNodes;
  }
};

// A clip mask shows its subject only where its mask draws, and takes its mask out of the
// stencil again: drawn once more with the mask elsewhere, only the new place shows.
TEST_F(SequenceDrawing, ClipMaskShowsTheSubjectWhereTheMaskDraws) {
  StripSprite(8, 8, 0, 0, {kWhite});
  const int32_t maskSprite = LastSprite();
  StripSprite(16, 16, 0, 0, {kBlue});
  const int32_t subjectSprite = LastSprite();
  TrackEvalNode& maskSprite0 = NewNode();
  TrackEvalNode& subjectSprite0 = NewNode();
  Clip clip(SpriteTrack(maskSprite), SpriteTrack(subjectSprite), &maskSprite0, &subjectSprite0);
  sequence_->AddTrack(clip.track);
  maskSprite0.matrix = Translation(4, 4);
  clip.node.matrix = Translation(10, 10);
  instance_->activeTracks = &clip.node;
  const int32_t colourWrite = Graphics_RenderStates().GetRenderState(kRsColorWriteEnable);
  Draw();
  const uint32_t blue = kBlue & 0xffffffu;
  EXPECT_EQ(Pixel(15, 15), blue) << "inside the mask";
  EXPECT_EQ(Pixel(21, 21), blue);
  EXPECT_EQ(Pixel(11, 11), 0u) << "subject outside the mask";
  EXPECT_EQ(Pixel(23, 23), 0u);
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsStencilEnable), 0) << "states popped";
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsColorWriteEnable), colourWrite);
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
  TrackEvalNode& innerMask0 = NewNode();
  TrackEvalNode& innerSubject0 = NewNode();
  innerMask0.matrix = Translation(12, 4);
  Clip inner(SpriteTrack(maskSprite), SpriteTrack(blueSprite), &innerMask0, &innerSubject0);
  // Outer: mask at (8, 8); its subject holds a red sprite at (6, 12), then the inner clip mask
  // (added last, so drawn first).
  CSequenceBaseTrack* red = SpriteTrack(redSprite);
  red->next = inner.track;
  TrackEvalNode& outerMask0 = NewNode();
  TrackEvalNode& red0 = NewNode();
  outerMask0.matrix = Translation(8, 8);
  red0.matrix = Translation(6, 12);
  red0.next = &inner.node;
  Clip outer(SpriteTrack(maskSprite), red, &outerMask0, &red0);
  sequence_->AddTrack(outer.track);
  instance_->activeTracks = &outer.node;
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

namespace bw::sequence_tracks_test {

constexpr int32_t kSize = 64;
constexpr uint32_t kRedPixel = 0xFF0000FFu, kGreenPixel = 0xFF00FF00u, kBlackPixel = 0xFF000000u;

// Instance and particle tracks, drawn in a room with instances and particle assets.
class SequenceTracks : public layer_test::LayerWorld {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
    EmbeddedImages_Register(Graphics_BuiltinImagesTable());
    Particles_CreateShapeTextures();
  }
  static void TearDownTestSuite() {
    Draw_ParticlesFreeShapeTextures();
    device_test_support::CloseDevice();
  }
  void SetUp() override {
    LayerWorld::SetUp();
    Particles_Reset();
    sequence_ = Sequence_Create();
    sequence_->length = 30;
    instance_ = Sequence_CreateInstance();
    instance_->sequence = sequence_->index;
    instance_->activeTracks = &node_;
    element_.instance = instance_->index;
    element_.sequence = sequence_->index;
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
  void TearDown() override {
    GR_EndFrame(false);
    instance_->activeTracks = nullptr;
    Sequence_DestroyInstance(SequenceInstance_Get(instance_->index));
    Particles_Reset();
    PartType_FreeAll();
    Draw_PartSystemAssetsFree();
    Sprite_TableClear();
    LayerWorld::TearDown();
  }
  // A track of the type whose keyframes start at 0, 10, 20... each with one key per channel.
  CSequenceBaseTrack* Track(int32_t type, const std::vector<std::vector<CTrackKeyBase*>>& frames) {
    CSequenceBaseTrack* track = Sequence_TrackCreate(type);
    for (size_t i = 0; i < frames.size(); ++i) {
      KeyframeBase* frame = Sequence_KeyframeCreate(type);
      frame->frame = 10.0f * float(i);
      frame->length = 10;
      for (size_t c = 0; c < frames[i].size(); ++c) frame->channelMap.Insert(int32_t(c), frames[i][c]);
      track->store->keyframes.push_back(frame);
    }
    sequence_->AddTrack(track);
    return track;
  }
  void Draw(float head) {
    instance_->headPosition = instance_->previousHeadPosition = head;
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Layer_DrawSequence(&layer_, &element_);
  }
  static uint32_t Pixel(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y); }

  CSequence* sequence_ = nullptr;
  CSequenceInstance* instance_ = nullptr;
  TrackEvalNode& node_ = bw::sprite_draw_test::NewNode();
  SequenceElement element_;
  RoomLayer layer_;
  std::vector<uint8_t> file_;
};

// The instances an instance track's key drives are found by the path to each channel's key and
// drawn where they are in the room, whatever the element's and the track's transforms: by their
// draw event, or by their sprite without one. One the sequence does not draw, or an invisible
// one, is left out.
TEST_F(SequenceTracks, InstanceTrackDrawsTheInstancesItDrives) {
  ObjectAsset* withEvent = AddObject(1);
  AddEvent(withEvent, 8, 0);
  ObjectAsset* plain = AddObject(2);
  BuildLists();
  event_test::OnEvent() = [](CInstance* self, CInstance*) {
    Draw_SetColour(0x0000FF);
    Direct_draw_rectangle(self->x, self->y, self->x + 3, self->y + 3, false);
  };
  std::vector<uint32_t> green(16, 0xFF00FF00u);
  const int32_t sprite = Sprite_AddNew();
  ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(green.data(), 4, 4, 1, false, false, false, 0, 0, true));
  struct Placed {
    ObjectAsset* object;
    float x, y;
    bool drivenBySequence, visible;
    uint32_t expected;
  } placed[] = {
      {withEvent, 10, 10, true, true, kRedPixel},
      {plain, 30, 10, true, true, kGreenPixel},
      {withEvent, 10, 40, false, true, kBlackPixel},
      {withEvent, 30, 40, true, false, kBlackPixel},
  };
  std::vector<CTrackKeyBase*> keys;
  std::vector<int32_t> ids;
  for (const Placed& p : placed) {
    CInstance* inst = AddInstance(p.object, p.x, p.y);
    Instance_SetSpriteIndex(inst, sprite);
    inst->SetFlag(INSTANCE_DRAWN_BY_SEQUENCE, p.drivenBySequence);
    inst->SetFlag(INSTANCE_VISIBLE, p.visible);
    auto* key = static_cast<CInstanceTrackKey*>(Sequence_TrackKeyCreate(14));
    key->objectIndex = p.object->index;
    keys.push_back(key);
    ids.push_back(inst->id);
  }
  CSequenceBaseTrack* track = Track(14, {keys});
  VxObjectBase* frame = track->store->keyframes[0];
  for (size_t i = 0; i < keys.size(); ++i) {
    VxObjectBase* const path[] = {sequence_, track, frame, keys[i]};
    instance_->instanceMap.Insert(path, 4, SequenceDrivenInstance{static_cast<CInstanceTrackKey*>(keys[i]), -1, ids[i], false});
  }
  element_.x = 20;
  node_.matrix.m[12] = 5;
  Draw(5);
  for (const Placed& p : placed) EXPECT_EQ(Pixel(int32_t(p.x) + 1, int32_t(p.y) + 1), p.expected) << p.x << "," << p.y;
  EXPECT_EQ(Pixel(36, 11), kBlackPixel) << "not moved by the element or the node";
  EXPECT_EQ(Sequence_EvalStackDepth(), 0);
  Draw(15);  // past the key
  EXPECT_EQ(Pixel(11, 11), kBlackPixel);
}

// A particle track keeps one live system, made from its key's asset with automatic update and
// drawing off and drawn under the track's node; while the key's asset stays it is the same
// system, when it changes the old system goes and the new asset's shows; with no key it goes.
TEST_F(SequenceTracks, ParticleTrackFollowsItsKeysAsset) {
  // Asset 0 bursts one red 8-pixel square at (10, 10), asset 1 one green square at (40, 40).
  std::vector<datawin::ParticleEmitterRecord> emitters(2);
  const uint32_t colours[] = {0xFF0000FFu, 0xFF00FF00u};
  for (size_t i = 0; i < 2; ++i) {
    datawin::ParticleEmitterRecord& e = emitters[i];
    e.mode = 1;
    e.number = 1;
    e.centreX = e.centreY = i == 0 ? 10 : 40;
    e.width = e.height = 0;
    e.shape = 2;
    e.sizeXMin = e.sizeXMax = e.sizeYMin = e.sizeYMax = 0.125f;
    for (uint32_t& c : e.colour) c = colours[i];
  }
  datawin::Writer w;
  datawin::WriteParticleEmittersChunk(w, emitters);
  datawin::WriteParticleSystemsChunk(w, {{"psA", 0, 0, 0, false, {0}}, {"psB", 0, 0, 0, false, {1}}});
  file_ = w.Finish();
  uint32_t psem = 0, psemLength = 0, psys = 0, psysLength = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(file_, "PSEM", &psem, &psemLength));
  ASSERT_TRUE(datawin::FindWrittenChunk(file_, "PSYS", &psys, &psysLength));
  Draw_PartEmittersLoadChunk(ChunkView(file_.data(), uint32_t(file_.size()), psem, psemLength, "PSEM"));
  Draw_PartSystemsLoadChunk(ChunkView(file_.data(), uint32_t(file_.size()), psys, psysLength, "PSYS"));

  std::vector<CTrackKeyBase*> keys;
  for (int32_t asset : {0, 1}) {
    auto* key = static_cast<CParticleTrackKey*>(Sequence_TrackKeyCreate(18));
    key->particleSystemIndex = asset;
    keys.push_back(key);
  }
  const CSequenceBaseTrack* track = Track(18, {{keys[0]}, {keys[1]}});
  const auto live = [&] { return Sequence_TrackParticleMapGet(instance_->particleMap, track->id); };
  const auto count = [] {
    int32_t highest = 0, slots = 0;
    return PartSystem_CountLive(&highest, &slots);
  };

  Draw(5);
  const int32_t first = live();
  ASSERT_NE(Draw_PartSystemGet(first), nullptr);
  EXPECT_FALSE(Draw_PartSystemGet(first)->automaticUpdate);
  EXPECT_FALSE(Draw_PartSystemGet(first)->automaticDraw);
  EXPECT_EQ(Pixel(10, 10), kRedPixel);
  EXPECT_EQ(Pixel(40, 40), kBlackPixel);
  Draw(6);
  EXPECT_EQ(live(), first) << "the same asset keeps its system";
  EXPECT_EQ(count(), 1);

  Draw(15);
  ASSERT_NE(Draw_PartSystemGet(live()), nullptr);
  EXPECT_EQ(Draw_PartSystemGet(live())->asset, 1);
  EXPECT_EQ(count(), 1) << "asset A's system is gone";
  EXPECT_EQ(Pixel(10, 10), kBlackPixel);
  EXPECT_EQ(Pixel(40, 40), kGreenPixel);

  node_.matrix.m[12] = -20;  // the node moves the system and its factors tint it
  node_.colormultiply[1] = 0.5f;
  Draw(15);
  EXPECT_NEAR(int32_t((Pixel(20, 40) >> 8) & 0xFF), 128, 2);
  EXPECT_EQ(Pixel(40, 40), kBlackPixel);

  Draw(25);  // no key
  EXPECT_EQ(live(), -1);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(Pixel(20, 40), kBlackPixel);

  Draw(5);
  EXPECT_EQ(count(), 1);
  Sequence_DestroyInstance(instance_);
  EXPECT_EQ(count(), 0) << "the instance's systems go with it";
}

}  // namespace bw::sequence_tracks_test
