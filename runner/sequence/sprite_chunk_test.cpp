#include "runner/sprite/sprite_chunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/graphics/texture_table.h"
#include "runner/base/game_data_view.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/sprite_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"
#include "tools/datawin/vector_sprite_block.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"
#include "runner/sprite/vector_sprite.h"
#include "runner/sprite/skeleton_scrambler.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_kit.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"

namespace bw::sprite_chunk_test {

using datawin::SpriteRecordDesc;

std::string g_console;

using datawin::FindWrittenChunk;

class SpriteChunk : public ::testing::Test {
 protected:
  void SetUp() override {
    Sprite_Init();
    g_console.clear();
    savedConsole_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = savedConsole_;
    Sprite_Init();
  }

  // Three 8 x 4 texture page entries (page 2), then the sprites.
  void Build(const std::vector<SpriteRecordDesc>& sprites, const std::vector<bool>& empty = {}) {
    datawin::Writer w;
    entries_ = datawin::WriteTexturePagesChunk(
        w, {datawin::WholeFrame(0, 0, 8, 4, 2), datawin::WholeFrame(8, 0, 8, 4, 2),
            {16, 0, 4, 2, 1, 1, 8, 4, 10, 6, 2}});
    datawin::WriteSpriteChunk(w, sprites, empty);
    file_ = w.Finish();
  }
  // Reads the sprite chunk of the written file; the damage text when it is refused.
  std::string Load() {
    uint32_t body = 0, length = 0;
    if (!FindWrittenChunk(file_, "SPRT", &body, &length)) return "no chunk";
    try {
      Sprite_LoadChunk(ChunkView(file_.data(), static_cast<uint32_t>(file_.size()), body, length,
                                 "SPRT"));
    } catch (const GameDataError& e) {
      return e.what();
    }
    return "";
  }
  SpriteRecordDesc Bitmap(const char* name, int32_t frames) {
    SpriteRecordDesc s;
    s.name = name;
    s.width = 8;
    s.height = 4;
    for (int32_t i = 0; i < frames; ++i) s.frames.push_back(entries_[size_t(i % 3)]);
    return s;
  }
  // The body offset of sprite record i.
  uint32_t RecordAt(uint32_t i) {
    uint32_t body = 0, length = 0, at = 0;
    FindWrittenChunk(file_, "SPRT", &body, &length);
    std::memcpy(&at, file_.data() + body + 4 + 4 * i, 4);
    return at;
  }
  void Poke(uint32_t at, uint32_t value) { std::memcpy(file_.data() + at, &value, 4); }

  std::vector<datawin::Label> entries_{3};
  std::vector<uint8_t> file_;
  void (*savedConsole_)(const char*) = nullptr;
};

TEST_F(SpriteChunk, BitmapRecordsOfEveryLayoutReadTheirHeadFramesAndMasks) {
  // The entries must exist before the records refer to them: build once for the labels.
  Build({});
  struct Case {
    int32_t version;
    bool countAt60;
  } cases[] = {{-1, false}, {-1, true}, {1, false}, {2, false}, {3, false}};
  for (const Case& k : cases) {
    SpriteRecordDesc s = Bitmap("sHero", 3);
    s.version = k.version;
    s.oldCountAt60 = k.countAt60;
    s.bboxLeft = 0, s.bboxRight = 31, s.bboxBottom = 15, s.bboxTop = 2;
    s.transparent = false, s.smooth = true, s.preload = false;
    s.bboxMode = 2, s.collisionKind = 1, s.xOrigin = 16, s.yOrigin = 16;
    s.width = s.height = 32;
    s.playbackSpeed = 12.5f;
    s.speedType = 1;
    s.masks = {std::vector<uint8_t>(14 * 4, 0xA5)};  // 14 rows of 4 bytes for the box
    Build({s});
    Sprite_Init();
    ASSERT_EQ(Load(), "") << k.version;
    const CSprite* r = Sprite_Get(0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(Sprite_GetName(0), "sHero");
    EXPECT_STREQ(r->name, "sHero");
    EXPECT_EQ(Sprite_FindByName("sHero"), 0);
    EXPECT_EQ(r->kind, SpriteKind::Bitmap);
    EXPECT_EQ(r->width, 32);
    // The file holds left, right, bottom, top.
    EXPECT_EQ(r->bbox[0], 0.0f);
    EXPECT_EQ(r->bbox[1], 2.0f);
    EXPECT_EQ(r->bbox[2], 31.0f);
    EXPECT_EQ(r->bbox[3], 15.0f);
    EXPECT_FALSE(r->transparent);
    EXPECT_TRUE(r->smooth);
    EXPECT_FALSE(r->preload);
    EXPECT_EQ(r->bboxMode, 2);
    EXPECT_EQ(r->xOrigin, 16);
    EXPECT_TRUE(r->fromGameData);
    EXPECT_FALSE(r->ownsFrames);
    ASSERT_EQ(r->frameCount, 3) << k.version;
    EXPECT_EQ(r->frames[1]->x, 8);
    EXPECT_EQ(r->frames[2]->targetHeight, 4);
    EXPECT_EQ(r->frames[2]->textureIndex, 2);
    EXPECT_EQ(r->maskCount, 1);
    EXPECT_FALSE(r->separateMasks);
    ASSERT_NE(r->maskData, nullptr);
    EXPECT_EQ(r->maskData[0], 0xA5);
    EXPECT_EQ(r->cullRadius, 23);  // ceil of the square root of 512
    EXPECT_EQ(r->playbackSpeed, k.version < 0 ? 30.0f : 12.5f);
    EXPECT_EQ(r->speedType, k.version < 0 ? 0 : 1);
    // A game-data frame is drawn from its page entry.
    EXPECT_EQ(r->GetFrameTexture(-1).entry, r->frames[2]);
    EXPECT_EQ(r->GetFrameTexture(5).entry, r->frames[2]);
  }
}

TEST_F(SpriteChunk, MaskCountsDecideSeparateMasksAndTheOriginDecidesTheCullRadius) {
  Build({});
  struct Case {
    int32_t masks, origin;
    bool separate, hasData;
    int32_t radius;
  } cases[] = {{4, 16, true, true, 23}, {1, 0, false, true, 46}, {0, 0, true, false, 46}};
  for (const Case& k : cases) {
    SpriteRecordDesc s = Bitmap("s", 4);
    s.width = s.height = 32;
    s.xOrigin = s.yOrigin = k.origin;
    s.bboxRight = s.bboxBottom = 31;
    s.masks.assign(size_t(k.masks), std::vector<uint8_t>(32 * 4, 1));
    Build({s});
    Sprite_Init();
    ASSERT_EQ(Load(), "");
    const CSprite* r = Sprite_Get(0);
    EXPECT_EQ(r->separateMasks, k.separate) << k.masks;
    EXPECT_EQ(r->maskData != nullptr, k.hasData) << k.masks;
    EXPECT_EQ(r->cullRadius, k.radius) << k.masks;
  }
}

TEST_F(SpriteChunk, EmptySlotsStayEmptyAndNewSpritesAreAppendedAfterThem) {
  Build({});
  Build({Bitmap("a", 1), Bitmap("b", 1), Bitmap("c", 1)}, {false, true});
  ASSERT_EQ(Load(), "");
  EXPECT_EQ(Sprite_Get(1), nullptr);
  EXPECT_FALSE(Sprite_Exists(1));
  EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
  EXPECT_EQ(Sprite_FindByName("c"), 2);
  EXPECT_EQ(Sprite_Count(), 2);
  EXPECT_EQ(Sprite_AddNew(), 3);
  EXPECT_TRUE(Sprite_Delete(0));
  EXPECT_EQ(Sprite_Count(), 2);  // 3 filled slots, one deleted
}

TEST_F(SpriteChunk, NineSliceSettingsAreAttachedFromVersionThree) {
  Build({});
  SpriteRecordDesc s = Bitmap("n", 1);
  s.hasNineSlice = true;
  s.nineSlice = {1, 2, 3, 4, true, {0, 1, 2, 3, 4}};
  SpriteRecordDesc old = s;
  old.version = 2;
  Build({s, old});
  ASSERT_EQ(Load(), "");
  const CNineSliceData* n = Sprite_Get(0)->nineSlice;
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->left, 1);
  EXPECT_EQ(n->bottom, 4);
  EXPECT_TRUE(n->enabled);
  EXPECT_EQ(n->tileModes[4], 4);
  EXPECT_TRUE(Sprite_Get(0)->NineSliceEnabled());
  EXPECT_EQ(Sprite_Get(1)->nineSlice, nullptr);
}

TEST_F(SpriteChunk, VectorAndShapeRecordsTakeTheirEntriesByBlockVersion) {
  Build({});
  struct Case {
    int32_t kind, blockVersion;
    bool entries;
  } cases[] = {{1, 8, true}, {1, 7, false}, {3, 1, true}, {3, 0, false}};
  for (const Case& k : cases) {
    SpriteRecordDesc s = Bitmap("v", 2);
    s.kind = k.kind;
    s.vectorVersion = k.blockVersion;
    datawin::VectorDataDesc timeline;
    timeline.right = 20 * 20, timeline.bottom = 10 * 20;
    timeline.frames.resize(3);
    datawin::VectorShapeDesc shape;
    shape.right = 12, shape.bottom = 6;
    s.vectorData = k.kind == 1 ? datawin::VectorData_Write(timeline) : datawin::VectorShape_Write(shape);
    Build({s});
    Sprite_Init();
    ASSERT_EQ(Load(), "") << k.kind << " " << k.blockVersion;
    const CSprite* r = Sprite_Get(0);
    EXPECT_EQ(r->kind, k.kind);
    EXPECT_EQ(r->frames != nullptr, k.entries) << k.kind << " " << k.blockVersion;
    if (k.entries) {
      EXPECT_EQ(r->frames[1]->x, 8);
      EXPECT_EQ(r->frameEntryCount, 2);
    }
    EXPECT_TRUE(r->GetFrameTexture(0).IsNone());  // vector kinds draw no page entry
    // The vector data is read with the record's size: the timeline's size and frames, the shape's.
    EXPECT_EQ(r->frameCount, k.kind == 1 ? 3 : 1);
    EXPECT_EQ(r->width, k.kind == 1 ? 20 : 12);
    EXPECT_EQ(k.kind == 1 ? r->vectorTimeline != nullptr : r->vectorShape != nullptr, true);
    EXPECT_EQ(r->bbox[2], 0.0f) << "a game-data sprite keeps its record's box";
  }
}

// Vector data cut short inside the chunk is refused with the loader's damage report.
TEST_F(SpriteChunk, DamagedVectorDataIsRefused) {
  Build({});
  SpriteRecordDesc s = Bitmap("v", 0);
  s.kind = 1;
  datawin::VectorDataDesc timeline;
  timeline.frames.resize(2);
  s.vectorData = datawin::VectorData_Write(timeline);
  // A frame count (after the header, item count and t0 words) far beyond the file.
  s.vectorData[12] = s.vectorData[13] = s.vectorData[14] = 0xff;
  s.vectorData[15] = 0x7f;
  Build({s});
  Sprite_Init();
  const std::string error = Load();
  EXPECT_NE(error.find("vector sprite's data is damaged"), std::string::npos) << error;
  EXPECT_NE(g_console.find("Vector sprite data refused"), std::string::npos) << g_console;
}

TEST_F(SpriteChunk, SkeletonRecordsOfEveryPayloadFormatAreReadAndUnusableOnesReported) {
  Build({});
  for (uint32_t format : {0u, 1u, 2u, 3u, 4u}) {
    SpriteRecordDesc s = Bitmap("sBones", 1);
    s.kind = 2;
    s.skeleton.format = format;
    s.skeleton.json = "{\"skeleton\":{}}";
    s.skeleton.atlas = "page.png\nsize: 8,4\n";
    s.skeleton.pages = {{8, 4, 0}};
    s.skeleton.scramble = [](uint8_t* b, size_t n) {
      for (size_t i = 0; i < n; ++i) b[i] = uint8_t(b[i] ^ 0x5A);
    };
    Build({s});
    Sprite_Init();
    g_console.clear();
    ASSERT_EQ(Load(), "") << format;
    const CSprite* r = Sprite_Get(0);
    EXPECT_EQ(r->kind, SpriteKind::Skeleton);
    EXPECT_EQ(r->frameCount, 2147483647);
    ASSERT_NE(r->frames, nullptr);
    EXPECT_EQ(r->frames[0]->width, 8);
    // The texts follow the payload head scrambled.
    const std::string json(s.skeleton.json);
    std::string stored = json;
    for (char& ch : stored) ch = char(ch ^ 0x5A);
    const std::string whole(file_.begin(), file_.end());
    EXPECT_NE(whole.find(stored), std::string::npos) << format;
    if (r->skeleton == nullptr) {
      const std::string rule(77, '!');
      EXPECT_NE(g_console.find(rule + "\n" + rule + "\nSpine Error Detected: sBones - "),
                std::string::npos)
          << g_console;
    }
  }
}

// A sequence stored with a sprite (from version 2) is read into a sequence of its own whose
// origin becomes the sprite's. The global object container keeps it until the sprite is freed,
// also while the collector is off (which may be switched on before the sprite goes); freed with
// the collector off, it is freed at once and leaves the collector's table.
TEST_F(SpriteChunk, SequencesAreReadWithTheirSpriteAndGiveItTheirOrigin) {
  Build({});
  GCObjectContainer* const saved = g_globalObjectContainer;
  g_globalObjectContainer = new GCObjectContainer();
  auto held = [](const CSequence* q) { return g_globalObjectContainer->set->Find(q) != nullptr; };
  SpriteRecordDesc s = Bitmap("sWalk", 2);
  s.xOrigin = s.yOrigin = 1;
  s.hasSequence = true;
  s.sequence.name = "sWalkSeq";
  s.sequence.playbackMode = 1;
  s.sequence.playbackSpeed = 12.5f;
  s.sequence.playbackSpeedType = 1;
  s.sequence.length = 24.0f;
  s.sequence.xOrigin = -5;
  s.sequence.yOrigin = 17;
  s.sequence.volume = 0.25f;
  datawin::TrackDesc frames;
  frames.kind = "SpriteFramesTrack";
  frames.keyframes = {{0, 12, false, false, {{0, {datawin::KeyWord::I(1)}, {}}}}};
  s.sequence.tracks = {frames};
  SpriteRecordDesc unnamed = s;
  unnamed.sequence = {};
  SpriteRecordDesc early = s;
  early.version = 1;  // no sequence offset in this layout
  Build({s, unnamed, early});
  ASSERT_EQ(Load(), "");
  const CSequence* q = Sprite_Get(0)->sequence;
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->name, "sWalkSeq");
  EXPECT_EQ(q->loopmode, 1);
  EXPECT_EQ(q->playbackSpeed, 12.5f);
  EXPECT_EQ(q->playbackSpeedType, 1);
  EXPECT_EQ(q->length, 24.0f);
  EXPECT_EQ(q->xorigin, -5.0f);
  EXPECT_EQ(q->yorigin, 17.0f);
  EXPECT_EQ(q->volume, 0.25f);
  // The whole record is read: its sprite-frames track with its keyframe.
  ASSERT_NE(q->tracks, nullptr);
  EXPECT_EQ(q->tracks->type, 13);
  ASSERT_EQ(q->tracks->store->GetKeyframeCount(), 1);
  EXPECT_EQ(static_cast<const CSpriteFramesTrackKey*>(q->tracks->store->At(0)->channelMap.Find(0))->imageIndex, 1);
  EXPECT_EQ(Sprite_Get(0)->xOrigin, -5);
  EXPECT_EQ(Sprite_Get(0)->yOrigin, 17);
  EXPECT_TRUE(held(q));
  const CSequence* plain = Sprite_Get(1)->sequence;
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->name, "") << "a name offset of 0";
  EXPECT_EQ(plain->playbackSpeed, 30.0f);
  EXPECT_EQ(plain->volume, 1.0f);
  EXPECT_EQ(Sprite_Get(1)->xOrigin, 0) << "the sequence's origin, not the record's";
  EXPECT_EQ(Sprite_Get(2)->sequence, nullptr);
  EXPECT_EQ(Sprite_Get(2)->xOrigin, 1);
  Sprite_Init();
  EXPECT_FALSE(held(q)) << "freed with its sprite";

  Value_GCSetEnabled(false);
  Build({s});
  ASSERT_EQ(Load(), "");
  const CSequence* kept = Sprite_Get(0)->sequence;
  EXPECT_TRUE(held(kept));
  const int32_t live = Value_GCLiveObjectCount();
  Sprite_Init();
  EXPECT_FALSE(held(kept));
  EXPECT_EQ(Value_GCLiveObjectCount(), live - 1) << "the sequence left the collector's table";
  Value_GCSetEnabled(true);
  g_globalObjectContainer = saved;
}

// Every offset a record holds is checked against the file: a damaged one ends the load with the
// chunk's error, never a read outside the file.
TEST_F(SpriteChunk, DamagedOffsetsAndCountsAreRefused) {
  Build({});
  SpriteRecordDesc bitmap = Bitmap("s", 2);
  SpriteRecordDesc skeleton = Bitmap("k", 1);
  skeleton.kind = 2;
  skeleton.skeleton.json = "{}";
  struct Case {
    const char* what;
    int32_t record;  // which record is damaged
    uint32_t at;     // byte of the record
    uint32_t value;
    const char* expected;
  } cases[] = {
      {"name outside", 0, 0, 0x7FFFFFF0u, "a string"},
      {"frame entry outside", 0, 84 + 4, 0x7FFFFFF0u, "a record"},
      {"frame entry odd", 0, 84 + 4, 3u, "odd offset"},
      {"frame count huge", 0, 84, 0x10000000u, "frame list"},
      {"frame count negative", 0, 84, 0xFFFFFFFFu, "negative frame count"},
      {"mask count huge", 0, 84 + 12, 0x01000000u, "collision masks"},
      {"nine-slice outside", 0, 80, 0x7FFFFFF0u, "a record"},
      {"sequence outside", 0, 76, 0x7FFFFFF0u, "a record"},
      {"skeleton texts too long", 1, 84 + 8 + 8, 0x7FFFFFF0u, "skeleton sprite's texts"},
  };
  for (const Case& k : cases) {
    bitmap.masks = {std::vector<uint8_t>(1, 0)};
    Build({bitmap, skeleton});
    Poke(RecordAt(uint32_t(k.record)) + k.at, k.value);
    Sprite_Init();
    const std::string error = Load();
    EXPECT_NE(error.find("Game data chunk SPRT is damaged"), std::string::npos) << k.what;
    EXPECT_NE(error.find(k.expected), std::string::npos) << k.what << ": " << error;
  }
  // A record offset past the file's end.
  Build({bitmap});
  uint32_t body = 0, length = 0;
  FindWrittenChunk(file_, "SPRT", &body, &length);
  Poke(body + 4, static_cast<uint32_t>(file_.size()) - 8);
  EXPECT_NE(Load().find("a sprite record"), std::string::npos);
  // A sequence record cut short by the file's end.
  Build({bitmap});
  Poke(RecordAt(0) + 76, static_cast<uint32_t>(file_.size()) - 8);
  Sprite_Init();
  EXPECT_NE(Load().find("a sequence record"), std::string::npos);
}

}  // namespace bw::sprite_chunk_test

namespace bw::sprite_chunk_test {

// A skeleton written by the game data writer with the engine's scrambler is read back into a
// valid skeleton: the single-page form draws from its texture index, the paged form from the
// sprite's page entries.
TEST_F(SpriteChunk, SkeletonTextsWrittenScrambledReadBackIntoSkeletonData) {
  Build({});
  for (uint32_t format : {1u, 3u}) {
    SpriteRecordDesc s = Bitmap("sHero", 1);
    s.kind = 2;
    s.skeleton.format = format;
    s.skeleton.json = skeleton_test::kJson;
    s.skeleton.atlas = skeleton_test::kAtlas;
    s.skeleton.scramble = &Sprite_SkeletonScramble;
    s.skeleton.textureIndex = 5;
    s.skeleton.pageWidth = 32;
    s.skeleton.pageHeight = 32;
    s.skeleton.pages = {{32, 32, 0}};
    Build({s});
    Sprite_Init();
    ASSERT_EQ(Load(), "") << format;
    const CSprite* r = Sprite_Get(0);
    ASSERT_NE(r->skeleton, nullptr) << format << ": " << g_console;
    EXPECT_TRUE(r->skeleton->IsValid());
    EXPECT_EQ(r->skeleton->skeletonData->animations.size(), 3u);
    EXPECT_EQ(r->skeleton->GetAtlasPageTexture(0), format < 2 ? 5 : 2) << format;
    EXPECT_EQ(r->frameCount, 2147483647);
  }
}

}  // namespace bw::sprite_chunk_test
