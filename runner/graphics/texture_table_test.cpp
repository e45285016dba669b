/*
 * Checks how the texture table hands out slots, turns pixels, image files and alpha maps into
 * textures, holds back loads, and serves the built-in images. The table, the groups and the loader
 * are global state, so the fixture rebuilds them before and after each test, and a slot number
 * means nothing outside its own test. The two built-in image tests also depend on which image
 * table is registered at the moment, so each registers what it needs first.
 */
#include "runner/graphics/texture_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"

namespace bw::texture_table_test {

class TextureTable : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The loader is destroyed and made anew because tests write its automaticLoading and nextGroupId
  // fields directly.
  static void Reset() {
    GR_Texture_FreeAll();
    Graphics_TextureGroupsClear();
    Graphics_TextureLoaderDestroy();
    Graphics_TextureLoaderCreate();
  }
};

TEST_F(TextureTable, FreedRunTimeSlotsAreHandedOutAgainButDataFilePagesKeepTheirs) {
  const int32_t a = GR_Texture_Create(4, 4, false, false, 6);
  // Keeping b alive makes the slot of a a hole below a used slot, not just the end of the table.
  const int32_t b = GR_Texture_Create(4, 4, false, false, 6);
  GR_Texture_Free(a);
  EXPECT_EQ(GR_Texture_GetEntry(a), nullptr);
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), a);
  const int32_t page = GR_Texture_CreateFromTXTR(nullptr, 0, false);
  // The page index marks this slot as a data-file page. Freeing it then leaves the entry in place,
  // so the next create must take another slot.
  GR_Texture_GetEntry(page)->pageIndex = 0;
  GR_Texture_Free(page);
  ASSERT_NE(GR_Texture_GetEntry(page), nullptr) << "a data-file page keeps its slot";
  EXPECT_NE(GR_Texture_Create(2, 2, false, false, 6), page);
  GR_Texture_Free(b);
}

// The slot handed out is always the lowest free one, however the slots were freed: a run of
// frees and makes gives the same slots as a walk over every slot would.
TEST_F(TextureTable, TheLowestFreeSlotIsHandedOutFirst) {
  std::vector<int32_t> slots;
  for (int i = 0; i < 8; ++i) slots.push_back(GR_Texture_Create(2, 2, false, false, 6));
  // Consecutive slots are a precondition for the rest: slots[7] + 1 stands for the end of the
  // table below.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(slots[size_t(i)], slots[0] + i);
  GR_Texture_Free(slots[5]);
  GR_Texture_Free(slots[2]);
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), slots[2]) << "the lower of two freed";
  // Slot 5 is still free here and slot 2 was just reused. A search that only moved forward from
  // the last slot given would answer 5 and miss 1.
  GR_Texture_Free(slots[1]);
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), slots[1]) << "freed after a make past it";
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), slots[5]);
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), slots[7] + 1) << "none free: a new slot at the end";
  // The holes are now the end slot and the first one. The lower goes out first, then the end slot
  // is reused before the table grows.
  GR_Texture_Free(slots[7] + 1);
  GR_Texture_Free(slots[0]);
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), slots[0]);
  EXPECT_EQ(GR_Texture_Create(2, 2, false, false, 6), slots[7] + 1);
}

// Data of exactly width x height x bytes per pixel is pixels; anything else is an image file.
TEST_F(TextureTable, CreateFromDataTellsPixelsFromFiles) {
  // 4 x 4 pixels of 4 bytes are 64 bytes, the exact size that selects the pixel path.
  std::vector<uint8_t> pixels(64, 0xFF);
  const int32_t raw = GR_Texture_CreateFromData(4, 4, pixels.data(), 64, 6);
  ASSERT_GE(raw, 0);
  EXPECT_NE(GR_Texture_GetEntry(raw)->texture->pixelBlock, nullptr);
  EXPECT_EQ(GR_Texture_GetEntry(raw)->texture->sourceData, nullptr);

  CBitmap32 image(128, 64, 0xFF00FF00);
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(image, &png));
  // The caller's 100 x 60 is the image size, while the texture takes 128 x 64 from the file. The
  // UV extent is their ratio: 100 / 128 = 0.78125 and 60 / 64 = 0.9375.
  const int32_t file = GR_Texture_CreateFromData(100, 60, png.data(), static_cast<uint32_t>(png.size()), 6);
  ASSERT_GE(file, 0);
  const TextureEntry* e = GR_Texture_GetEntry(file);
  EXPECT_NE(e->texture->sourceData, nullptr);
  EXPECT_EQ(e->textureWidth, 128);
  EXPECT_FLOAT_EQ(GR_Texture_GetUVWidth(file), 0.78125f);
  EXPECT_FLOAT_EQ(GR_Texture_GetUVHeight(file), 60.0f / 64.0f);
  EXPECT_FLOAT_EQ(GR_Texture_GetUVWidth(-1), 1.0f);

  // 100 bytes differ from 4 x 4 x 4 = 64, so these are tried as an image file, and failure gives
  // the index -1.
  const uint8_t junk[100] = {};
  EXPECT_EQ(GR_Texture_CreateFromData(4, 4, junk, sizeof junk, 6), -1) << "no known image";
}

// An alpha byte lands in the top byte of a white word: 64 is 0x40, giving 0x40FFFFFF. Alpha 0
// still keeps its white colour bits.
TEST_F(TextureTable, AlphaMapsBecomeWhiteWithTheirAlpha) {
  const uint8_t alpha[4] = {0, 64, 128, 255};
  const int32_t t = GR_Texture_CreateFromAlphaMap(2, 2, alpha);
  ASSERT_GE(t, 0);
  const auto* px = reinterpret_cast<const uint32_t*>(GR_Texture_GetEntry(t)->texture->pixelBlock);
  EXPECT_EQ(px[0], 0x00FFFFFFu);
  EXPECT_EQ(px[1], 0x40FFFFFFu);
  EXPECT_EQ(px[3], 0xFFFFFFFFu);
}

// With automatic loading off, drawing never queues a load for a page of an ordinary group.
TEST_F(TextureTable, ExplicitLoadingQueuesNothing) {
  TextureGroup g;
  g.name = "level";
  g.kind = 1;
  const int32_t page = GR_Texture_CreateFromTXTR(nullptr, 0, false);
  g.textures = {page};
  Graphics_TextureGroupsAdd(g);
  // Reset cleared the groups, so the one just added has index 0.
  GR_Texture_GetEntry(page)->textureGroup = 0;
  Graphics_TextureLoaderGet()->automaticLoading = 0;
  EXPECT_FALSE(GR_Texture_EnsureLoaded(page, false, false, false, true));
  EXPECT_EQ(Graphics_TextureLoaderGet()->groupCount, 0);
  EXPECT_EQ(Graphics_TextureLoaderGet()->textureCount, 0);
  EXPECT_EQ(GR_Texture_Get(page, false, false, false, true), nullptr) << "no fallback either";
}

// INT32_MAX itself is still handed out; the id after it is 0, not the result of a signed overflow.
TEST_F(TextureTable, RequestIdsWrapToZero) {
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  m->nextGroupId = INT32_MAX;
  EXPECT_EQ(m->NextGroupRequestId(), INT32_MAX);
  EXPECT_EQ(m->NextGroupRequestId(), 0);
}

// The built-in image table: 17 images, raw blocks and one PNG; its whole span counts as program
// data, the last image's last byte included.
TEST_F(TextureTable, BuiltinImagesAreProgramData) {
  const uint8_t* table = Graphics_BuiltinImagesTable();
  EmbeddedImages_Register(table);
  uint32_t count, lastSize, lastOffset;
  // The table starts with a count, followed by 8-byte records of size and offset. Image 16
  // therefore has its size at 4 + 8 * 16 = 132 and its offset at 136, counted from the table's
  // start.
  std::memcpy(&count, table, 4);
  ASSERT_EQ(count, 17u);
  std::memcpy(&lastSize, table + 4 + 8 * 16, 4);
  std::memcpy(&lastOffset, table + 8 + 8 * 16, 4);
  EXPECT_TRUE(EmbeddedImages_Contains(table));
  EXPECT_TRUE(EmbeddedImages_Contains(table + lastOffset + lastSize - 1));
  // The span is half-open: the address just past the last byte is already outside.
  EXPECT_FALSE(EmbeddedImages_Contains(table + lastOffset + lastSize));
  // Each row is image index, width, height.
  const int32_t sizes[3][3] = {{0, 64, 64}, {15, 256, 128}, {16, 64, 64}};
  for (const auto& s : sizes) {
    GPUTexture* t = EmbeddedImage_CreateTexture(s[0]);
    ASSERT_NE(t, nullptr) << s[0];
    EXPECT_EQ(t->width, s[1]);
    EXPECT_EQ(t->height, s[2]);
    Graphics::FreeTexture(t);  // must leave the table's bytes alone
  }
  // Valid indexes run from 0 to 16, so the count itself is the first one refused.
  EXPECT_EQ(EmbeddedImage_CreateTexture(17), nullptr);
  EXPECT_NE(EmbeddedImage_CreateTexture(1), nullptr);
}

// Registered at start-up, the built-in table is made only when an image is first asked for;
// the image then is the one the table gives when made at once, whichever is asked first.
TEST_F(TextureTable, BuiltinImagesAreMadeAtTheirFirstUseWithTheSameImages) {
  Graphics_EmbeddedImagesRegisterBuiltin();
  // Fetching the table does not register it, which the next check relies on.
  const uint8_t* table = Graphics_BuiltinImagesTable();
  EXPECT_FALSE(EmbeddedImages_Contains(table)) << "not registered before an image is asked for";
  const int32_t asked[] = {15, 3, 16, 0};
  for (const int32_t image : asked) {
    GPUTexture* late = EmbeddedImage_CreateTexture(image);
    ASSERT_NE(late, nullptr) << image;
    EXPECT_TRUE(EmbeddedImages_Contains(late->sourceData)) << image;
    const uint32_t size = late->sourceSize;
    const int32_t w = late->width, h = late->height;
    // The bytes are copied because the texture is freed and the registration replaced before the
    // comparison.
    std::vector<uint8_t> bytes(late->sourceData, late->sourceData + size);
    Graphics::FreeTexture(late);
    // Registering the finished table directly makes the second texture take the immediate path.
    EmbeddedImages_Register(table);
    GPUTexture* early = EmbeddedImage_CreateTexture(image);
    ASSERT_NE(early, nullptr) << image;
    EXPECT_EQ(early->width, w) << image;
    EXPECT_EQ(early->height, h) << image;
    // Equal sizes must be certain before memcmp reads that many bytes from both.
    ASSERT_EQ(early->sourceSize, size) << image;
    EXPECT_EQ(std::memcmp(early->sourceData, bytes.data(), size), 0) << image;
    Graphics::FreeTexture(early);
    // Back to the start-up registration, so the next image goes through a first use again.
    Graphics_EmbeddedImagesRegisterBuiltin();
  }
  EXPECT_EQ(EmbeddedImage_CreateTexture(17), nullptr);
  EmbeddedImages_Register(table);
}

}  // namespace bw::texture_table_test
