// The curve and sequence chunks: what the data-file writer puts down reads back into the model,
// with the reader's rules (frame snapping, list order, skipped entries) and damaged chunks refused.
#include "runner/sequence/sequence_chunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/base/game_data_view.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/record_cursor.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_record_reader.h"
#include "tests/fixtures/runner/sequence/sequence_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/sequence_chunks.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::sequence_chunks_test {

using datawin::CurveDesc;
using datawin::KeyDesc;
using datawin::KeyframeDesc;
using datawin::KeyWord;
using datawin::SequenceDesc;
using datawin::TrackDesc;

// Each test describes curves and sequences as plain records, has the data-file writer turn them
// into an image in memory, and runs the chunk readers on that image. Damage tests patch the
// finished bytes or describe records the reader must refuse.
class SequenceChunks : public sequence_test::SequenceTest {
 protected:
  // Writes the chunks, then reads them as the loader does; the file stays alive for the test.
  void Load(const std::vector<CurveDesc>& curves, const std::vector<bool>& emptyCurves,
            const std::vector<SequenceDesc>& sequences, const std::vector<bool>& emptySequences = {}) {
    // A chunk is written and read if its list is non-empty, so a test of one kind doesn't need the
    // other. Curves are loaded ahead of sequences.
    datawin::Writer w;
    if (!curves.empty()) datawin::WriteAnimCurveChunk(w, curves, emptyCurves);
    if (!sequences.empty()) datawin::WriteSequenceChunk(w, sequences, emptySequences);
    // Kept in a member because the ChunkView made by View points into these bytes.
    file_ = w.Finish();
    if (!curves.empty()) AnimCurve_LoadChunk(View("ACRV"));
    if (!sequences.empty()) Sequence_LoadChunk(View("SEQN"));
  }
  ChunkView View(const char* tag) {
    uint32_t body = 0, length = 0;
    EXPECT_TRUE(datawin::FindWrittenChunk(file_, tag, &body, &length));
    // The view covers the whole file, with the chunk's body and length marked in it, because
    // records are found by their offset from the start of the image.
    return ChunkView(static_cast<const uint8_t*>(file_.data()), static_cast<uint32_t>(file_.size()), body,
                     length, tag);
  }
  // The load's damage report, "<none>" when it succeeds.
  std::string LoadError(const std::vector<SequenceDesc>& sequences) {
    try {
      Load({}, {}, sequences);
    } catch (const GameDataError& e) {
      // Catches the loader's damage error alone; another exception would fail the test by itself.
      return e.what();
    }
    return "<none>";
  }
  static CurveDesc Curve(const std::string& name, float scale) {
    CurveDesc c;
    c.name = name;
    c.unread = 0xDEADBEEF;
    // Gives two channels of three points whose values tell them apart. Curve("fade", 10) has a
    // channel 1 named "ch1" of type 2 with 9 iterations, and its last point lies at 1.0 with the
    // value 20.
    for (int ch = 0; ch < 2; ++ch) {
      datawin::CurveChannelDesc d;
      d.name = "ch" + std::to_string(ch);
      d.type = ch + 1;
      d.iterations = 8 + ch;
      for (int p = 0; p < 3; ++p) d.points.push_back({p * 0.5f, p * scale, -0.1f, 1, 0.1f, 2});
      c.channels.push_back(d);
    }
    return c;
  }
  static KeyframeDesc Keyframe(float frame, std::vector<KeyDesc> keys, float length = 1) {
    KeyframeDesc k;
    k.frame = frame;
    k.length = length;
    k.keys = std::move(keys);
    return k;
  }
  static KeyDesc Key(int32_t channel, std::vector<KeyWord> words) {
    KeyDesc k;
    k.channel = channel;
    k.words = std::move(words);
    return k;
  }
  static TrackDesc Track(const std::string& kind, const std::string& name) {
    TrackDesc t;
    t.kind = kind;
    t.name = name;
    return t;
  }
  template <class K>
  static K* KeyOf(const CSequenceBaseTrack* t, int32_t keyframe, int32_t channel) {
    // The cast is unchecked, so K has to match the track's kind, and the keyframe and channel must
    // exist. The keyframe number is the position in the store, not the order in the file.
    return static_cast<K*>(t->store->At(keyframe)->channelMap.Find(channel));
  }

  std::vector<uint8_t> file_;
};

TEST_F(SequenceChunks, CurvesReadBackWithEmptyEntriesKeepingTheirSlots) {
  // The middle entry is written as empty, which must not move "Bounce" from slot 2 to slot 1.
  Load({Curve("fade", 10), {}, Curve("Bounce", 4)}, {false, true, false}, {});
  // Three curves leave a capacity of 4: the capacity counts slots, used or not, and is not the
  // number of curves.
  ASSERT_EQ(Sequence_AnimCurveCapacity(), 4);
  CAnimCurve* a = AnimCurve_Get(0);
  CAnimCurve* empty = AnimCurve_Get(1);
  CAnimCurve* b = AnimCurve_Get(2);
  ASSERT_TRUE(a && empty && b);
  EXPECT_EQ(empty->index, 1);
  // An empty curve entry isn't marked as read from the file, unlike an empty sequence entry, which
  // is.
  EXPECT_FALSE(empty->fromDataFile);
  EXPECT_TRUE(empty->channels.empty());
  EXPECT_TRUE(a->fromDataFile);
  EXPECT_EQ(b->index, 2);
  EXPECT_EQ(b->name, "Bounce");
  ASSERT_EQ(a->channels.size(), 2u);
  const CAnimCurveChannel* ch = a->channels[1];
  EXPECT_EQ(ch->name, "ch1");
  EXPECT_EQ(ch->curveType, 2);
  EXPECT_EQ(ch->iterations, 9);
  ASSERT_EQ(ch->points.size(), 3u);
  const CCurvePoint* p = ch->points[2];
  EXPECT_EQ(p->posx, 1.0f);
  // Point 2 of scale 10 has the value 2 * 10.
  EXPECT_EQ(p->value, 20.0f);
  EXPECT_EQ(p->inHandle[0], -0.1f);
  EXPECT_EQ(p->inHandle[1], 1.0f);
  EXPECT_EQ(p->outHandle[0], 0.1f);
  EXPECT_EQ(p->outHandle[1], 2.0f);
  EXPECT_EQ(AnimCurve_FindIndex("Bounce"), 2);
  // Curve names are matched with case, like sequence names.
  EXPECT_EQ(AnimCurve_FindIndex("bounce"), -1);
  // Read points are fresh: the first evaluation builds the samples.
  EXPECT_TRUE(a->channels[0]->NeedsRebuild());
}

TEST_F(SequenceChunks, AnEmbeddedCurveBodyIsReadToItsEnd) {
  datawin::Writer w;
  datawin::ChunkWriter& c = w.Chunk("BODY");
  datawin::WriteCurveBody(c, Curve("", 3));
  // A marker right behind the body: reading it back below shows that the reader stopped at the
  // exact end.
  c.U32(0xABCD);
  file_ = w.Finish();
  const ChunkView view = View("BODY");
  RecordCursor r{view, view.BodyOffset()};
  CAnimCurve* curve = AnimCurve_ReadBody(&r, false);
  // The sizes add up to 8 + 2 * (16 + 72) = 184 bytes.
  EXPECT_EQ(r.at - view.BodyOffset(), 8u + 2 * (16 + 3 * 24)) << "two channels of three points";
  EXPECT_EQ(r.U32(), 0xABCDu);
  // With false as second argument the curve stays out of the table and has the index -1.
  EXPECT_EQ(curve->index, -1);
  EXPECT_EQ(curve->name, "");
  EXPECT_FALSE(curve->fromDataFile);
  EXPECT_EQ(curve->channels[0]->points[1]->value, 3.0f);
  // A second cursor starts again at the head of the body, since the first one has moved past it.
  RecordCursor listed{view, view.BodyOffset()};
  EXPECT_EQ(AnimCurve_ReadBody(&listed, true)->index, 0) << "registered bodies take a table slot";
}

TEST_F(SequenceChunks, ASequenceReadsBackWithItsTracksKeyframesAndEvents) {
  // The function must be registered before the load, because the reader looks event scripts up by
  // name while it reads.
  Function_Add("seq_on_step", [](RValue&, CInstance*, CInstance*, int, RValue*) {}, 0);
  SequenceDesc s;
  s.name = "intro";
  s.playbackMode = 2;
  s.playbackSpeed = 24;
  s.playbackSpeedType = 1;
  s.length = 60;
  s.xOrigin = -3;
  s.yOrigin = 7;
  s.volume = 0.5f;
  // The length is 60. The first message, at 59.9999, snaps to it, while 59.99 is too far below and
  // 60.0001 lies above, so both keep their frames. The length of 5 is there to show that it is
  // dropped.
  s.messages = {Keyframe(59.9999f, {datawin::MessageKey(0, {"go", ""})}, 5),
                Keyframe(59.99f, {datawin::MessageKey(1, {})}),
                Keyframe(60.0001f, {datawin::MessageKey(0, {"late"})})};
  s.moments = {Keyframe(3, {datawin::MomentKey(0, "on_moment"), Key(1, {KeyWord::I(0)})})};
  // Three of the four entries have a name. Of those, the event -1 and the unknown function
  // "missing" are not kept, which leaves event 3 alone in the map.
  s.scripts = {{3, "seq_on_step"}, {-1, "seq_on_step"}, {4, ""}, {5, "missing"}};

  TrackDesc real = Track("RealTrack", "position");
  real.interpolation = 1;
  // This key carries a whole curve between its own words and the next channel, while channel 1 has
  // none. A reader that skipped the curve's bytes wrongly would misread the 4.
  KeyDesc curved = Key(0, {KeyWord::F(2.5f), KeyWord::I(1), KeyWord::I(-1)});
  curved.curve = Curve("", 1);
  real.keyframes = {Keyframe(0, {curved, Key(1, {KeyWord::F(4), KeyWord::I(0), KeyWord::I(0)})})};
  TrackDesc graphic = Track("GraphicTrack", "sprite");
  graphic.subType = 3;
  graphic.traits = 0x40;
  graphic.creationOnly = true;
  graphic.tags = {{1, 0}, {2, 0}, {7, 0}};
  graphic.curves = {Curve("", 2)};
  graphic.otherResources = {"SomethingElse"};
  graphic.children = {real, Track("GroupTrack", "group")};
  // The keyframes are listed with frame 10 before frame 0, so that the file order and the frame
  // order differ.
  graphic.keyframes = {Keyframe(10, {Key(0, {KeyWord::I(4)})}), Keyframe(0, {Key(2, {KeyWord::I(5)})})};
  TrackDesc text = Track("TextTrack", "caption");
  // The second word is 2, to show that wrapping is not a plain non-zero test.
  text.keyframes = {Keyframe(0, {Key(0, {KeyWord::T("Hi"), KeyWord::I(2), KeyWord::I(0x201), KeyWord::I(6)})})};
  TrackDesc flags = Track("BoolTrack", "flag");
  // 0x100 is non-zero as a word but has a low byte of 0, so it must read as false.
  flags.keyframes = {Keyframe(0, {Key(0, {KeyWord::I(0x100)}), Key(1, {KeyWord::I(1)})})};
  s.tracks = {graphic, text, flags};

  // The first sequence is flagged empty, which puts the one under test in slot 1.
  Load({}, {}, {SequenceDesc{}, s}, {true, false});
  ASSERT_NE(Sequence_Get(0), nullptr) << "an entry without a record gives an empty sequence";
  EXPECT_TRUE(Sequence_Get(0)->fromDataFile);
  CSequence* q = Sequence_Get(1);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->index, 1);
  EXPECT_TRUE(q->fromDataFile);
  EXPECT_EQ(q->name, "intro");
  EXPECT_EQ(q->loopmode, 2);
  EXPECT_EQ(q->playbackSpeed, 24);
  EXPECT_EQ(q->playbackSpeedType, 1);
  EXPECT_EQ(q->xorigin, -3);
  EXPECT_EQ(q->yorigin, 7);
  EXPECT_EQ(q->volume, 0.5f);

  // Message frames just below the length snap to it; lengths are 0.
  IKeyframeStore* messages = q->messageEventKeyframes;
  ASSERT_EQ(messages->GetKeyframeCount(), 3);
  // The store is sorted by frame: 59.99 moves ahead of the message written first, which now stands
  // at 60.
  EXPECT_EQ(messages->At(0)->frame, 59.99f);
  EXPECT_EQ(messages->At(1)->frame, 60.0f);
  EXPECT_EQ(messages->At(1)->length, 0.0f);
  EXPECT_EQ(messages->At(2)->frame, 60.0001f);
  const auto* go = static_cast<CMessageEventKey*>(messages->At(1)->channelMap.Find(0));
  EXPECT_EQ(go->messages, (std::vector<std::string>{"go", ""}));
  // A moment channel without a name has none.
  const KeyframeBase* moment = q->momentKeyframes->At(0);
  EXPECT_EQ(static_cast<CMomentEventKey*>(moment->channelMap.Find(0))->eventName, "on_moment");
  EXPECT_EQ(static_cast<CMomentEventKey*>(moment->channelMap.Find(1))->eventName, "");
  // Entries with a name count; those found by name are kept by event id.
  EXPECT_EQ(q->eventScriptCount, 3);
  EXPECT_EQ(q->eventScripts.Count(), 1);
  int id = -1;
  // The id is asked for at run time, so the test doesn't depend on how many functions were
  // registered before.
  ASSERT_TRUE(Function_Find("seq_on_step", &id));
  EXPECT_EQ(q->eventScripts.Find(3), id);

  // Tracks run in reverse file order, top level and nested alike.
  std::vector<std::string> names;
  for (CSequenceBaseTrack* t = q->tracks; t != nullptr; t = t->next) names.push_back(t->name);
  EXPECT_EQ(names, (std::vector<std::string>{"flag", "caption", "sprite"}));
  EXPECT_EQ(q->lastTrack->name, "sprite");
  // The list is linked both ways, and lastTrack must name its end.
  EXPECT_EQ(q->tracks->next->previous, q->tracks);
  CSequenceBaseTrack* g = q->lastTrack;
  EXPECT_EQ(g->type, 1);
  EXPECT_EQ(g->subType, 3);
  EXPECT_EQ(g->traits, 0x40);
  EXPECT_TRUE(g->creationOnly);
  EXPECT_FALSE(g->IsVisible());
  EXPECT_FALSE(g->IsEnabled());
  // The track was given the tags 1, 2 and 7, so asking for tag 0, the one that links tracks, must
  // find nothing.
  EXPECT_EQ(g->Tag(0), nullptr);
  ASSERT_EQ(g->ownedCurves.size(), 1u);
  EXPECT_TRUE(AnimCurve_Exists(g->ownedCurves[0])) << "an owned curve goes into the table";
  ASSERT_NE(g->tracks, nullptr);
  // The nested list is reversed too: "position" was written first and comes out last.
  EXPECT_EQ(g->tracks->name, "group");
  EXPECT_EQ(g->lastChild->name, "position");
  EXPECT_EQ(g->lastChild->parent, g);
  ASSERT_EQ(g->store->GetKeyframeCount(), 2);
  // Position 0 is the keyframe of frame 0, which was second in the file and holds sprite 5 on
  // channel 2.
  EXPECT_EQ(KeyOf<CGraphicTrackKey>(g, 0, 2)->spriteIndex, 5);
  EXPECT_EQ(KeyOf<CGraphicTrackKey>(g, 1, 0)->spriteIndex, 4);

  // A key's embedded curve is consumed whole: the next channel reads right after it.
  auto* r = static_cast<CSequenceParameterTrack*>(g->lastChild);
  EXPECT_EQ(r->interpolation, 1);
  auto* k0 = KeyOf<CRealTrackKey>(r, 0, 0);
  EXPECT_EQ(k0->value, 2.5f);
  ASSERT_NE(k0->embeddedCurve, nullptr);
  EXPECT_EQ(k0->embeddedCurve->index, -1) << "embedded curves stay out of the table";
  EXPECT_EQ(k0->embeddedCurve->channels.size(), 2u);
  // Getting 4 here proves that the cursor stood just behind the embedded curve.
  EXPECT_EQ(KeyOf<CRealTrackKey>(r, 0, 1)->value, 4.0f);

  // The track order is flag, caption, sprite, so the text track is the second one.
  const CSequenceBaseTrack* t = q->tracks->next;
  auto* caption = KeyOf<CTextTrackKey>(t, 0, 0);
  EXPECT_EQ(caption->text, "Hi");
  EXPECT_FALSE(caption->wrap) << "only the word 1 wraps";
  EXPECT_EQ(caption->alignment, 0x201);
  EXPECT_EQ(caption->fontIndex, 6);
  EXPECT_FALSE(KeyOf<CBoolTrackKey>(q->tracks, 0, 0)->value) << "only the low byte counts";
  EXPECT_TRUE(KeyOf<CBoolTrackKey>(q->tracks, 0, 1)->value);
}

TEST_F(SequenceChunks, ALinkedTrackFilesItsKeyframesInTheLinkedTracksStore) {
  // Track ids are handed out one after another. Making a track here shows the latest id, and
  // nothing may create another track before Load, or the link would point elsewhere.
  const int32_t next = Sequence_TrackCreate(1)->id + 1;  // the id the first track read gets
  TrackDesc a = Track("GraphicTrack", "a");
  a.keyframes = {Keyframe(0, {Key(0, {KeyWord::I(1)})})};
  TrackDesc b = Track("GraphicTrack", "b");
  // Tag 0 holds the id of the track to link to, here that of "a", which has already been read when
  // "b" is.
  b.tags = {{0, next}};
  b.keyframes = {Keyframe(5, {Key(0, {KeyWord::I(2)})})};
  TrackDesc c = Track("GraphicTrack", "c");
  c.tags = {{0, 99999}};  // no such track: its own store
  c.keyframes = {Keyframe(5, {Key(0, {KeyWord::I(3)})})};
  SequenceDesc s;
  s.tracks = {a, b, c};
  Load({}, {}, {s});
  CSequence* q = Sequence_Get(0);
  // Reading reverses the file order, so the list starts with "c" and ends with "a".
  CSequenceBaseTrack* tc = q->tracks;
  CSequenceBaseTrack* tb = tc->next;
  CSequenceBaseTrack* ta = tb->next;
  // The store of "a" holds its own keyframe and the one written under "b", while the store of "b"
  // stays empty. The count asked of "b" follows the link and is 2 as well.
  EXPECT_EQ(ta->store->GetKeyframeCount(), 2);
  EXPECT_EQ(tb->store->GetKeyframeCount(), 0);
  EXPECT_EQ(tb->GetLinkedTrack(), ta);
  EXPECT_EQ(tb->GetKeyframeCount(), 2);
  // An id that matches no track is not an error: "c" counts as unlinked and keeps its one keyframe
  // itself.
  EXPECT_EQ(tc->GetLinkedTrack(), nullptr);
  EXPECT_EQ(tc->store->GetKeyframeCount(), 1);
}

TEST_F(SequenceChunks, AKeyframeListIsReadFromTheNextMultipleOfFour) {
  // A record placed 2 bytes past a multiple of 4: its one track's keyframe list starts there too.
  for (uint32_t start : {2u, 4u}) {
    // The image is laid out by hand to control the record's alignment. Unused bytes are zero.
    std::vector<uint8_t> image(512, 0);
    auto put = [&](uint32_t at, uint32_t v) { std::memcpy(image.data() + at, &v, 4); };
    // Copies 15 bytes: the 14 letters and the closing zero. The track refers to the text by its
    // offset, 400.
    std::memcpy(image.data() + 400, "BwGraphicTrack", 15);
    // The record starts at 66 or 68, of which 68 alone is a multiple of 4.
    uint32_t at = 64 + start;
    for (uint32_t v : {0u, 0u, 0x41F00000u /* 30 */, 0u, 0x42700000u /* 60 */, 0u, 0u, 0x3F800000u}) put(at, v), at += 4;
    put(at, 0), at += 4;  // no messages
    put(at, 1), at += 4;  // one track
    for (uint32_t v : {400u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) put(at, v), at += 4;
    // The words before the list take 72 bytes. From 66 that gives 138, rounded up to 140; from 68
    // it gives 140 at once. A reader that didn't round would take the count from the wrong bytes
    // in the first case.
    at = (at + 3) & ~3u;
    put(at, 1), at += 4;  // one keyframe: frame 8, length 1, one channel with sprite 9
    for (uint32_t v : {0x41000000u, 0x3F800000u, 0u, 0u, 1u, 0u, 9u}) put(at, v), at += 4;
    for (uint32_t v : {0u, 0u}) put(at, v), at += 4;  // no event scripts, no moments
    // The body is given as the 8 bytes from offset 8, so the record lies outside it and is reached
    // through the image.
    const ChunkView view(static_cast<const uint8_t*>(image.data()), 512, 8, 8, "SEQN");
    auto* s = new CSequence();
    // The sequence is filled without being put in the table, which the reader allows.
    Sequence_Read(s, image.data() + 64 + start, &view);
    ASSERT_NE(s->tracks, nullptr) << start;
    ASSERT_EQ(s->tracks->store->GetKeyframeCount(), 1) << start;
    EXPECT_EQ(s->tracks->store->At(0)->frame, 8.0f) << start;
    EXPECT_EQ(static_cast<CGraphicTrackKey*>(s->tracks->store->At(0)->channelMap.Find(0))->spriteIndex, 9);
  }
}

TEST_F(SequenceChunks, DamagedSequencesAreRefusedWithALoadError) {
  SequenceDesc selfLinked;
  TrackDesc t = Track("GraphicTrack", "loop");
  // The number is the id the next created track will get. This description therefore has to be
  // loaded first, before another case makes a track, or the link would no longer lead to itself.
  t.tags = {{0, Sequence_TrackCreate(1)->id + 1}};  // its own id
  selfLinked.tracks = {t};
  SequenceDesc unknown;
  unknown.tracks = {Track("NoSuchTrack", "x")};
  SequenceDesc deep;
  TrackDesc nested = Track("GroupTrack", "leaf");
  // Wraps the leaf from the inside out, giving 80 groups around it. The reader has to stop at a
  // depth limit instead of recursing as far as the file asks.
  for (int i = 0; i < 80; ++i) {
    TrackDesc outer = Track("GroupTrack", "g");
    outer.children = {nested};
    nested = outer;
  }
  deep.tracks = {nested};
  SequenceDesc manyMessages;
  // The word stands where the message count is read, and 1 << 28 is far more than the chunk could
  // hold.
  manyMessages.messages = {Keyframe(0, {Key(0, {KeyWord::I(1 << 28)})})};
  SequenceDesc manyTracks;
  manyTracks.tracks = {Track("GroupTrack", "one")};
  struct Case {
    const char* what;
    SequenceDesc desc;
    const char* error;
  } cases[] = {
      {"a track linked to itself", selfLinked, "a track's links form a cycle"},
      {"an unknown track kind", unknown, "a sequence track is of no known kind"},
      {"tracks nested without end", deep, "nested too deep"},
      {"a message count past the chunk", manyMessages, "lies outside the chunk"},
  };
  // The cases run in the order of the table, and the self-linked track depends on being first.
  for (const Case& c : cases) {
    const std::string error = LoadError({c.desc});
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    // Comparing the position with 0 means that the text must begin with the chunk's name, not just
    // contain it.
    EXPECT_EQ(error.rfind("Game data chunk SEQN is damaged: ", 0), 0u) << c.what;
  }
  // A track count past the end of the file.
  datawin::Writer w;
  datawin::WriteSequenceChunk(w, {manyTracks});
  file_ = w.Finish();
  uint32_t body = 0, length = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(file_, "SEQN", &body, &length));
  uint32_t record = 0;
  std::memcpy(&record, file_.data() + body + 8, 4);
  const uint32_t big = 0x7FFFFFF;
  std::memcpy(file_.data() + record + 40, &big, 4);  // the track count after 8 header words and M
  EXPECT_THROW(Sequence_LoadChunk(View("SEQN")), GameDataError);
  // A sequence count past the chunk.
  std::memcpy(file_.data() + body + 4, &big, 4);
  // The count is checked against the body before the loop starts, so this fails without creating
  // any of the claimed sequences.
  EXPECT_THROW(Sequence_LoadChunk(View("SEQN")), GameDataError);
}

TEST_F(SequenceChunks, DamagedCurvesAreRefusedWithALoadError) {
  datawin::Writer w;
  datawin::WriteAnimCurveChunk(w, {Curve("c", 1)});
  file_ = w.Finish();
  uint32_t body = 0, length = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(file_, "ACRV", &body, &length));
  uint32_t record = 0;
  // The word 8 bytes into the body is the file offset of the first curve's record; the patches
  // below are placed relative to it.
  std::memcpy(&record, file_.data() + body + 8, 4);
  const uint32_t big = 0x7FFFFFF;
  // The point count is the last of the channel's four words: 12 bytes of record head come first,
  // then name, type and iterations.
  std::memcpy(file_.data() + record + 24, &big, 4);  // the first channel's point count
  EXPECT_THROW(AnimCurve_LoadChunk(View("ACRV")), GameDataError);
  // The first patch is still in the image, but the channel count stands earlier in the record.
  std::memcpy(file_.data() + record + 8, &big, 4);  // the channel count
  EXPECT_THROW(AnimCurve_LoadChunk(View("ACRV")), GameDataError);
}

}  // namespace bw::sequence_chunks_test
