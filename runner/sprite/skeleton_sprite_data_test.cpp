// Skeleton sprite data: the payload forms of the game data file, the file pair, damaged input,
// and the queries of the list built-ins.
#include "runner/sprite/skeleton_sprite_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_load_errors.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/value/heap/string_values.h"

namespace bw::skeleton_sprite_data_test {

using skeleton_test::kAtlas;
using skeleton_test::kJson;

// Adds to the sprite fixture the means to place files where the loader looks for them and to read
// a ds_list back as plain strings that can be compared in one step.
class SkeletonSpriteDataTest : public sprite_test::SpriteTest {
 protected:
  // Names are relative to the fixture's game folder, and a subfolder must exist already because
  // fopen does not create one. Binary mode keeps the bytes of raw page images unchanged.
  void WriteGameFile(const std::string& name, const std::string& text) {
    const std::string path = root_ + "game/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this helper; the calling test goes on without the file.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // A missing list reads as empty. An item that is not text becomes a marker, so the comparison
  // fails with something readable and the positions of the others stay right.
  static std::vector<std::string> ListTexts(int32_t list) {
    std::vector<std::string> out;
    CDS_List* l = DsList_Get(list);
    for (int32_t i = 0; l != nullptr && i < l->Size(); ++i) {
      const char* t = Value_StringText(l->GetItem(i));
      out.push_back(t != nullptr ? t : "<not text>");
    }
    return out;
  }
};

TEST_F(SkeletonSpriteDataTest, SinglePagePayloadBuildsAValidRecordOnTheGivenTexture) {
  // The texture index 7 goes in with the payload's single page and has to come back from page 0
  // below.
  auto data = skeleton_test::Load(7);
  ASSERT_TRUE(data->IsValid()) << data->GetError();
  EXPECT_FALSE(data->IsPremultiplied());
  EXPECT_EQ(data->GetAtlasPageCount(), 1);
  EXPECT_EQ(data->GetAtlasPageTexture(0), 7);
  EXPECT_EQ(data->skeletonData->bones.size(), 2u);
  EXPECT_EQ(data->skeletonData->animations.size(), 3u);
  EXPECT_EQ(data->atlas->pages[0]->width, 32);
}

// The texts are unscrambled in a copy: the game data image stays as read, so reading the same
// payload again (a restarted game) still works.
TEST_F(SkeletonSpriteDataTest, ReadingAPayloadLeavesItAsItWas) {
  const std::string json = kJson, atlas = kAtlas;
  const std::vector<uint8_t> stored = skeleton_test::Payload(json, atlas);
  std::vector<uint8_t> payload = stored;
  // Each pass uses a new record on the same bytes. Unscrambling in place would change the payload,
  // and the comparison with the stored copy would show it on the first pass.
  for (int pass = 0; pass < 2; ++pass) {
    SkeletonSpriteData data;
    EXPECT_TRUE(data.LoadFromChunk(payload.data(), payload.size(), int32_t(json.size()),
                                   int32_t(atlas.size()), -1, 32, 32))
        << pass << ": " << data.GetError();
    EXPECT_EQ(payload, stored) << pass;
  }
}

// A paged table naming more pages than the sprite has frame entries gives the rest no entry.
TEST_F(SkeletonSpriteDataTest, PageEntriesPastTheSpritesFramesAreNone) {
  CSprite sprite;
  TexturePageEntry entry{};
  entry.textureIndex = 3;
  const TexturePageEntry* frames[1] = {&entry};
  sprite.frames = frames;
  sprite.frameCount = 1;
  EXPECT_EQ(Sprite_SkeletonSpritePageEntry(&sprite, 0), &entry);
  EXPECT_EQ(Sprite_SkeletonSpritePageEntry(&sprite, 1), nullptr);
  EXPECT_EQ(Sprite_SkeletonSpritePageEntry(&sprite, -1), nullptr);
  // The array and the entry are locals declared after the sprite, so they are gone before its
  // destructor runs; the pointer must not outlast them.
  sprite.frames = nullptr;
}

TEST_F(SkeletonSpriteDataTest, AtlasPageTextureIndexesOutsideThePagesGiveTheFirst) {
  std::string atlas = kAtlas;
  // A second page with no regions is enough to raise the page count to two.
  atlas += "\nsecond.png\nsize: 8,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
  auto data = skeleton_test::Load(4, kJson, atlas);
  ASSERT_TRUE(data->IsValid()) << data->GetError();
  ASSERT_EQ(data->GetAtlasPageCount(), 2);
  // The payload form carries only one texture index, so the second page's record is given 9 by
  // hand to tell the two pages apart.
  static_cast<SkeletonPageRecord*>(data->atlas->pages[1]->rendererObject)->texture = 9;
  const struct {
    int32_t n, texture;
  } cases[] = {{0, 4}, {1, 9}, {5, 4}, {-3, 4}};
  // Indexes 0 and 1 give their own textures; 5 and -3 lie outside the two pages and give the first
  // page's 4.
  for (const auto& c : cases) EXPECT_EQ(data->GetAtlasPageTexture(c.n), c.texture) << c.n;
  SkeletonSpriteData empty;
  EXPECT_EQ(empty.GetAtlasPageTexture(0), -1);
  EXPECT_EQ(empty.GetAtlasPageCount(), 0);
  EXPECT_FALSE(empty.IsValid());
}

// A paged payload whose table has fewer entries than the atlas has pages: the surplus pages take
// the last entry's size.
TEST_F(SkeletonSpriteDataTest, PagedPayloadGivesSurplusPagesTheLastEntry) {
  std::string atlas = kAtlas;
  atlas += "\nsecond.png\nsize: 8,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
  std::vector<uint8_t> payload = skeleton_test::Payload(kJson, atlas);
  // One record of width 64, height 48 and a third word that the loader does not read. The words
  // are copied in host order, which matches the loader's lowest-byte-first reading on a
  // little-endian machine.
  const uint32_t table[3] = {64, 48, 0};
  const auto* bytes = reinterpret_cast<const uint8_t*>(table);
  payload.insert(payload.end(), bytes, bytes + sizeof table);
  SkeletonSpriteData data;
  // Without a sprite the page has no texture entry, so this checks sizes alone. The page count of
  // 1 is below the atlas's two pages on purpose.
  ASSERT_TRUE(data.LoadFromChunkPaged(payload.data(), payload.size(),
                                      static_cast<int32_t>(std::string(kJson).size()),
                                      static_cast<int32_t>(atlas.size()), 1, nullptr))
      << data.GetError();
  ASSERT_EQ(data.GetAtlasPageCount(), 2);
  // The second page's own text says 8,8, yet it must also come out as 64 by 48.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(data.atlas->pages[size_t(i)]->width, 64) << i;
    EXPECT_EQ(data.atlas->pages[size_t(i)]->height, 48) << i;
  }
}

// Damaged payloads are refused with a reason, never read past their end.
TEST_F(SkeletonSpriteDataTest, DamagedPayloadsAreRefused) {
  const std::string json = kJson, atlas = kAtlas;
  std::string noRegion = json;
  // Renames the first "ring" to a name of equal length that the atlas does not have. Both texts
  // stay well formed, so the refusal has to come from the region lookup.
  noRegion.replace(noRegion.find("\"ring\""), 6, "\"gone\"");
  const struct {
    const char* what;
    std::string json, atlas;
    int32_t jsonLength, atlasLength;
    size_t cut;  // bytes taken off the payload's end
  } cases[] = {
      {"lengths past the payload", json, atlas, int32_t(json.size()), int32_t(atlas.size()) + 5, 0},
      {"payload cut short", json, atlas, int32_t(json.size()), int32_t(atlas.size()), 3},
      {"negative length", json, atlas, -1, int32_t(atlas.size()), 0},
      {"skeleton text cut", json, atlas, int32_t(json.size() / 2), int32_t(atlas.size()), 0},
      {"attachment without region", noRegion, atlas, int32_t(noRegion.size()),
       int32_t(atlas.size()), 0},
      {"no atlas text", json, "", int32_t(json.size()), 0, 0},
  };
  for (const auto& c : cases) {
    // The payload is built from the whole texts; the damage lies in the lengths passed to the
    // load. The halved skeleton length passes the size check because the sum shrinks, so Build
    // must refuse it: its atlas text then starts in the middle of the skeleton text.
    std::vector<uint8_t> payload = skeleton_test::Payload(c.json, c.atlas);
    SkeletonSpriteData data;
    // The cut lowers the stated size and not the vector: three bytes fewer than the two lengths
    // add up to must be refused.
    const bool built = data.LoadFromChunk(payload.data(), payload.size() - c.cut, c.jsonLength,
                                          c.atlasLength, -1, 32, 32);
    EXPECT_FALSE(built) << c.what;
    EXPECT_FALSE(data.IsValid()) << c.what;
    EXPECT_STRNE(data.GetError(), "") << c.what;
  }
}

TEST_F(SkeletonSpriteDataTest, LoadErrorsAreCountedWithTheLastText) {
  // The count outlives a single record, so it is reset before the test, to expect exactly 1, and
  // again at the end for the tests that follow.
  Sprite_SkeletonResetLoadErrors();
  // The unfinished skeleton text makes the load fail and leave its error as the last text; the
  // report below then joins it with the sprite's name.
  auto bad = skeleton_test::Load(-1, "{", kAtlas);
  ASSERT_FALSE(bad->IsValid());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  Sprite_SkeletonReportLoadError("sHero");
  (void)::testing::internal::GetCapturedStdout();
  (void)::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Sprite_SkeletonLoadErrorCount(), 1);
  const std::string last = Sprite_SkeletonLastLoadError();
  // Searching backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(last.rfind("Spine Error Detected: sHero - ", 0), 0u) << last;
  EXPECT_NE(last.find(bad->GetError()), std::string::npos) << last;
  Sprite_SkeletonResetLoadErrors();
}

TEST_F(SkeletonSpriteDataTest, FilePairIsFoundFromTheJsonPathByItsLastDot) {
  // Comes first because WriteGameFile cannot create the folder.
  mkdir((root_ + "game/data").c_str(), 0777);
  WriteGameFile("data/hero.atlas", kAtlas);
  WriteGameFile("data/hero.json", kJson);
  WriteGameFile("data/hero.old.atlas", kAtlas);
  WriteGameFile("data/hero.old.json", kJson);
  // A page image in the engine's raw form: "RAW ", width, height, a word, then the pixels.
  std::string raw = "RAW ";
  // Width 2 and height 2, so the pixels take 2 * 2 * 4 = 16 bytes, all set to ff.
  const uint32_t header[3] = {2, 2, 0};
  raw.append(reinterpret_cast<const char*>(header), sizeof header);
  raw.append(16, '\xff');
  WriteGameFile("data/page.png", raw);
  // The paths cover both separators and a name with two dots, where only the last dot starts the
  // extension: "hero.old.json" must pair with "hero.old.atlas".
  for (const char* path : {"data/hero.json", "data\\hero.json", "data/hero.old.json"}) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    SkeletonSpriteData data;
    const bool built = data.LoadFromFiles(path, -1);
    (void)::testing::internal::GetCapturedStdout();
    (void)::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(built) << path << ": " << data.GetError();
    EXPECT_TRUE(data.IsValid()) << path;
    EXPECT_GE(data.GetAtlasPageTexture(0), 0) << path;
    EXPECT_EQ(data.atlas->pages[0]->width, 2) << path;  // the decoded size wins
  }
  SkeletonSpriteData missing;
  // Neither file exists, so Build is not run and the record stays without any of its parts.
  EXPECT_FALSE(missing.LoadFromFiles("data/nobody.json", -1));
  EXPECT_FALSE(missing.IsValid());
}

TEST_F(SkeletonSpriteDataTest, PageImageWithAnUnknownTagLeavesThatPageWithoutTexture) {
  WriteGameFile("hero.atlas", kAtlas);
  WriteGameFile("hero.json", kJson);
  // The first four bytes are no image tag the loader knows. The load must still succeed, as the
  // atlas and skeleton texts are good; only the page's texture is missing.
  WriteGameFile("page.png", "JUNKJUNKJUNKJUNK");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  SkeletonSpriteData data;
  const bool built = data.LoadFromFiles((Io_FileSandboxBundleFolder() + "hero.json").c_str(), -1);
  (void)::testing::internal::GetCapturedStdout();
  (void)::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(built) << data.GetError();
  EXPECT_EQ(data.GetAtlasPageTexture(0), -1);
}

TEST_F(SkeletonSpriteDataTest, SlotAttachmentNamesAreDistinctAndSorted) {
  auto data = skeleton_test::Load();
  ASSERT_TRUE(data->IsValid()) << data->GetError();
  // "hand" is held by both skins, "body" by the default skin, "ring" by the other.
  EXPECT_EQ(data->GetSlotAttachmentNames("hand"),
            (std::vector<std::string>{"body", "hand", "ring"}));
  // A slot name that the skeleton does not have is no error and gives an empty result.
  EXPECT_TRUE(data->GetSlotAttachmentNames("nothing").empty());
}

TEST_F(SkeletonSpriteDataTest, ListsFollowTheDataOrder) {
  auto data = skeleton_test::Load();
  ASSERT_TRUE(data->IsValid()) << data->GetError();
  const int32_t list = DsList_Create();
  data->ListAnimationNames(list);
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"walk", "run", "still"}));
  // The list queries append, so without clearing in between each comparison would also see the
  // names from the one before.
  DsList_Clear(list);
  data->ListBoneNames(list);
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"root", "arm"}));
  DsList_Clear(list);
  data->ListSkinNames(list);
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"default", "alt"}));
  DsList_Clear(list);
  data->ListSlotNames(list);
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"body", "hand", "hit"}));
  DsList_Clear(list);
  data->ListSlotData(list);
  CDS_List* l = DsList_Get(list);
  // Stops the test here if the count is wrong, because item 1 is read next without a further
  // check.
  ASSERT_EQ(l->Size(), 3);
  // Item 1 belongs to the second slot, "hand"; its real is the id of the map made for that slot.
  CDS_Dictionary* hand = DsMap_Get(static_cast<int32_t>(l->GetItem(1)->real));
  ASSERT_NE(hand, nullptr);
  EXPECT_STREQ(Value_StringText(&hand->FindText("bone")->value), "arm");
  EXPECT_STREQ(Value_StringText(&hand->FindText("attachment")->value), "hand");
}

}  // namespace bw::skeleton_sprite_data_test
