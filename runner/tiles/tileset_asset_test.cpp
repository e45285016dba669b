// The tileset record: loading it from a BGND record, the run-time texture and page entry made
// for an image, the texture it hands out, and drawing a part of it read back from the screen.

#include "runner/tiles/tileset_asset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/base/game_data_view.h"
#include "runner/tiles/backgrounds.h"

namespace bw {
namespace tileset_asset_cases {

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

TEST(TilesetAssetRecord, LoadsVersionOneRecordsWithoutTiles) {
  // A record at 8 (version 1, flags set, no page entry) inside a 72-byte file.
  std::vector<uint8_t> file(72, 0);
  PutU32(file, 8 + 4, 1);
  PutU32(file, 8 + 12, 1);
  PutU32(file, 8 + 20, 1);
  const ChunkView c(file.data(), uint32_t(file.size()), 0, uint32_t(file.size()), "BGND");
  TilesetAsset t;
  t.tileWidth = 5;  // left from an earlier use
  t.LoadFromChunk(c, 8);
  EXPECT_TRUE(t.transparent);
  EXPECT_FALSE(t.smooth);
  EXPECT_TRUE(t.preload);
  EXPECT_EQ(t.GetWidth(), 0);
  EXPECT_EQ(t.GetHeight(), 0);
  EXPECT_EQ(t.tileWidth, 0);
  EXPECT_EQ(t.columns, 0);
  EXPECT_EQ(t.reserved, 0xffffffffu);
  EXPECT_EQ(t.frameLengthMicros, 0u);
  EXPECT_EQ(t.frames, nullptr);
  EXPECT_EQ(t.GetTexture(), reinterpret_cast<void*>(intptr_t{-1}));
  // A record that runs past the file is refused, not read.
  EXPECT_ANY_THROW(t.LoadFromChunk(c, 60));
}

TEST(TilesetAssetRecord, FileEntriesAreKeptAndImagesGetTheirOwn) {
  const TexturePageEntry fileEntry{0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 3};
  TilesetAsset fromFile;
  fromFile.pageEntry = reinterpret_cast<const uint8_t*>(&fileEntry);
  fromFile.MakeImageEntry();
  EXPECT_EQ(fromFile.pageEntry, reinterpret_cast<const uint8_t*>(&fileEntry));
  EXPECT_EQ(fromFile.ownedEntry, nullptr);
  EXPECT_EQ(fromFile.GetTexture(), &fileEntry);

  TilesetAsset empty;
  empty.MakeImageEntry();
  EXPECT_EQ(empty.pageEntry, nullptr) << "no image, nothing to cover";

  TilesetAsset runtime;
  runtime.image = std::make_unique<CBitmap32>(6, 4);
  runtime.textureId = 12;
  runtime.MakeImageEntry();
  ASSERT_NE(runtime.ownedEntry, nullptr);
  EXPECT_EQ(runtime.GetTexture(), runtime.ownedEntry.get());
  const TexturePageEntry& e = *runtime.ownedEntry;
  EXPECT_EQ(e.width, 6);
  EXPECT_EQ(e.height, 4);
  EXPECT_EQ(e.boundingWidth, 6);
  EXPECT_EQ(e.targetHeight, 4);
  EXPECT_EQ(e.textureIndex, 12);
  runtime.textureId = -1;  // no texture was made for it
  runtime.Clear();
  EXPECT_EQ(runtime.pageEntry, nullptr);
  EXPECT_EQ(runtime.image, nullptr);
}

class TilesetAssetDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64)); }
  static void TearDownTestSuite() {
    Backgrounds_Init();
    device_test_support::CloseDevice();
  }
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64)); }
  void TearDown() override {
    Graphics::FlushBatch();
    GR_EndFrame(false);
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y) & 0xffffffu;
  }
  // 8 x 8: columns 0-3 red, 4-7 green (0xAABBGGRR).
  static std::unique_ptr<CBitmap32> Halves() {
    auto b = std::make_unique<CBitmap32>(8, 8);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) b->Row(y)[x] = x < 4 ? 0xff0000ffu : 0xff00ff00u;
    return b;
  }
};

// The table makes the texture and its page entry when the device starts; a part of the image is
// drawn with the corner colours, and it follows a texture made again.
TEST_F(TilesetAssetDrawing, RunTimeImagesDrawTheirParts) {
  Backgrounds_Init();
  TilesetAsset t;
  t.image = Halves();
  t.preload = true;
  Tiles_TilesetPutForTests(0, std::move(t));
  Tileset_InitTextures();
  TilesetAsset* ts = Tileset_Get(0);
  ASSERT_GE(ts->textureId, 0);
  ASSERT_NE(ts->ownedEntry, nullptr);
  EXPECT_EQ(ts->ownedEntry->textureIndex, ts->textureId);
  EXPECT_TRUE(ts->DrawPart(4, 0, 4, 8, 10, 10, 2, 1, 0, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 1));
  EXPECT_EQ(Pixel(11, 11), 0x00ff00u);
  EXPECT_EQ(Pixel(17, 17), 0x00ff00u);
  EXPECT_EQ(Pixel(19, 11), 0u);
  Tileset_InitTextures();
  EXPECT_NE(ts->textureId, -1);
  EXPECT_EQ(ts->ownedEntry->textureIndex, ts->textureId);
  // Yellow corners keep the red half red; a quarter turn (counter-clockwise on screen) about
  // (30, 40) puts the 4 x 8 part at x 30..38, y 36..40.
  EXPECT_TRUE(ts->DrawPart(0, 0, 4, 8, 30, 40, 1, 1, 90, 0x00ffff, 0x00ffff, 0x00ffff, 0x00ffff, 1));
  EXPECT_EQ(Pixel(36, 38), 0x0000ffu);
  EXPECT_EQ(Pixel(31, 43), 0u) << "where the unturned part would be";
}

// A record on a texture page draws the region its page entry names.
TEST_F(TilesetAssetDrawing, PageRecordsDrawFromTheirPage) {
  std::vector<uint32_t> page(16 * 8, 0xffff0000u);  // blue
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 8; x < 16; ++x) page[size_t(y * 16 + x)] = 0xffffffffu;
  const int32_t texture = GR_Texture_CreateFromData(16, 8, reinterpret_cast<const uint8_t*>(page.data()),
                                                         uint32_t(page.size() * 4), 6);
  const TexturePageEntry entry{8, 0, 8, 8, 0, 0, 8, 8, 8, 8, static_cast<int16_t>(texture)};
  TilesetAsset t;
  t.pageEntry = reinterpret_cast<const uint8_t*>(&entry);
  EXPECT_TRUE(t.DrawPart(0, 0, 4, 4, 20, 20, 1, 1, 0, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 1));
  EXPECT_EQ(Pixel(21, 21), 0xffffffu);
  EXPECT_EQ(Pixel(25, 21), 0u);
}

}  // namespace tileset_asset_cases
}  // namespace bw
