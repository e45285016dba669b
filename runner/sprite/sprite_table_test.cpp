// The sprite table and record: slots, names, deletion, the empty record, frame lookups.
#include "runner/sprite/sprite_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"

namespace bw::sprite_table_test {

using sprite_test::SpriteTest;

class SpriteTable : public SpriteTest {};

// Covers the slot rule from both sides: the deleted index must look exactly like one that was
// never valid, and its neighbours must keep their indices and names.
TEST_F(SpriteTable, MissingSlotsGiveNoneAndDeletedSlotsAreNeverReused) {
  const int32_t a = Sprite_AddNew(), b = Sprite_AddNew(), c = Sprite_AddNew();
  EXPECT_EQ(a, 0);
  EXPECT_STREQ(Sprite_GetName(b), "__newsprite1");
  EXPECT_EQ(Sprite_FindByName("__newsprite2"), c);
  EXPECT_EQ(Sprite_Get(b)->index, b);
  EXPECT_STREQ(Sprite_Get(b)->name, "__newsprite1");
  EXPECT_TRUE(Sprite_Delete(b));
  EXPECT_FALSE(Sprite_Delete(b));
  // With three slots made, -1 lies below the range, 3 is the first index past the end, and b is a
  // slot inside the range that holds nothing.
  for (const int32_t i : {-1, 3, b}) {
    EXPECT_EQ(Sprite_Get(i), nullptr) << i;
    EXPECT_FALSE(Sprite_Exists(i)) << i;
    EXPECT_STREQ(Sprite_GetName(i), "<undefined>") << i;
    EXPECT_FALSE(Sprite_Delete(i)) << i;
  }
  EXPECT_EQ(Sprite_FindByName("__newsprite1"), -1);
  EXPECT_EQ(Sprite_FindByName("__newsprite2"), c);  // still reachable after the removal
  // The size counts slots and the count only filled ones, so after one deletion out of three they
  // differ: 3 against 2.
  EXPECT_EQ(Sprite_TableSize(), 3);
  EXPECT_EQ(Sprite_Count(), 2);
  std::vector<int32_t> ids;
  Sprite_CollectIds(&ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2}));
  // The next sprite gets 3, the old table size, although slot 1 is empty.
  EXPECT_EQ(Sprite_AddNew(), 3);
  EXPECT_EQ(Sprite_FindByName("__newsprite3"), 3);
}

TEST_F(SpriteTable, NamesWithEqualHashesAreOneName) {
  const int32_t a = Sprite_AddNew();
  Sprite_TableFill(a, new CSprite(), "spr18756");
  // No sprite was ever given this name. It is found because it hashes to the same 31 bits as
  // "spr18756" and the lookup does not compare the text.
  EXPECT_EQ(Sprite_FindByName("spr23335"), a);
  EXPECT_EQ(Sprite_FindByName(nullptr), -1);
}

TEST_F(SpriteTable, InitEmptiesTheTableAndItsNames) {
  for (int i = 0; i < 20; ++i) Sprite_AddNew();
  Sprite_Init();
  EXPECT_EQ(Sprite_TableSize(), 0);
  EXPECT_EQ(Sprite_FindByName("__newsprite5"), -1);
  // Numbering restarts at 0 after the reset, so the generated names start again from
  // "__newsprite0" as well.
  EXPECT_EQ(Sprite_AddNew(), 0);
  EXPECT_EQ(Sprite_FindByName("__newsprite0"), 0);
}

TEST_F(SpriteTable, FreeAllFreesTheSpritesTextures) {
  const int32_t index = BitmapSprite(2, 2, {0xFFFFFFFF, 0xFF0000FF});
  // The texture number is read before the free, because the sprite that holds it is gone
  // afterwards. Two colours make two frames, so entry 1 is the last one.
  const int32_t texture = Sprite_Get(index)->textures[1];
  ASSERT_NE(GR_Texture_GetEntry(texture), nullptr);
  Sprite_FreeAll();
  EXPECT_EQ(Sprite_TableSize(), 0);
  EXPECT_EQ(Sprite_FindByName("__newsprite0"), -1);
  // Either outcome counts as freed: the table has no entry for the number, or the entry remains
  // without a texture.
  EXPECT_TRUE(GR_Texture_GetEntry(texture) == nullptr ||
              GR_Texture_GetEntry(texture)->texture == nullptr);
}

TEST_F(SpriteTable, AFreedRecordIsTheEmptySprite) {
  const int32_t index = BitmapSprite(4, 3, {0xFF0000FF, 0xFF00FF00});
  CSprite* s = Sprite_Get(index);
  // These fields are moved off their empty-sprite values first, so that the checks after Free see
  // a real reset.
  s->xOrigin = 2;
  s->collisionKind = 0;
  s->transparent = false;
  // The array lives on the stack, so Free may only drop the pointer to it and must not release the
  // memory.
  const uint8_t stored[4] = {1, 2, 3, 4};
  s->maskData = stored;  // masks of the game data file, shaped for the old box
  s->maskCount = 1;
  s->Free();
  EXPECT_EQ(s->maskData, nullptr);
  EXPECT_EQ(s->maskCount, 0);
  EXPECT_EQ(s->width, 1);
  EXPECT_EQ(s->height, 1);
  EXPECT_EQ(s->xOrigin, 0);
  EXPECT_EQ(s->yOrigin, 0);
  for (float v : s->bbox) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(s->frameCount, 0);
  EXPECT_EQ(s->bitmapCount, 0);
  EXPECT_EQ(s->textureCount, 0);
  EXPECT_EQ(s->frames, nullptr);
  EXPECT_EQ(s->kind, SpriteKind::Bitmap);
  EXPECT_EQ(s->collisionKind, 1);
  EXPECT_TRUE(s->transparent);
  EXPECT_TRUE(s->preload);
  EXPECT_EQ(s->name, nullptr);
  EXPECT_EQ(s->index, 0);
  EXPECT_TRUE(s->GetFrameTexture(0).IsNone());
}

TEST_F(SpriteTable, FrameTexturesWrapAndVectorKindsHaveNone) {
  const int32_t index = BitmapSprite(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000});
  CSprite* s = Sprite_Get(index);
  ASSERT_TRUE(s->ownsFrames);
  struct Case {
    // Three frames, so 5 gives 5 - 3 = 2 and -4 gives -4 + 6 = 2. A plain C++ remainder would
    // leave -1 for both negative cases.
    int32_t frame, expected;
  } cases[] = {{-1, 2}, {5, 2}, {3, 0}, {-4, 2}, {1, 1}};
  for (const Case& k : cases) {
    const FrameTexture t = s->GetFrameTexture(k.frame);
    EXPECT_EQ(t.entry, s->frames[k.expected]) << k.frame;
    EXPECT_EQ(t.TextureIndex(), s->textures[k.expected]) << k.frame;
  }
  // The frames stay in place while the kind changes, so the missing texture can only come from the
  // kind.
  for (const int32_t kind : {SpriteKind::Vector, SpriteKind::VectorShape}) {
    s->kind = kind;
    EXPECT_TRUE(s->GetFrameTexture(0).IsNone());
  }
  s->kind = SpriteKind::Bitmap;
}

TEST_F(SpriteTable, FrameBoundsOfEntriesAndOfBitmaps) {
  // Split into two frames, the strip gives columns 0 to 3 to frame 0 and 4 to 7 to frame 1, so
  // column 5 is x = 1 there and column 6 is x = 2.
  CBitmap32 strip(8, 4);
  strip.Row(1)[5] = 0xFF0000FFu;  // frame 1, pixel (1, 1)
  strip.Row(3)[6] = 0xFF0000FFu;  // frame 1, pixel (2, 3)
  const int32_t index = Sprite_AddNew();
  CSprite* s = Sprite_Get(index);
  s->LoadFromPixels(strip.pixels.data(), 8, 4, 2, true, false, false, 0, 0, true);
  float box[4];
  s->GetFrameBounds(box, 1);  // the frame's entry covers the whole 4 x 4 bitmap
  EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 4, 4}));
  s->FreeTextures();
  // The array is kept aside and put back at the end, so the sprite has it again when the test is
  // over.
  const TexturePageEntry** owned = s->frames;
  s->frames = nullptr;  // a sprite drawn from its bitmaps: their opaque bounds
  s->GetFrameBounds(box, 1);
  // Bitmap bounds name the last opaque pixel itself, here (2, 3), whereas the entry's box above
  // ends at its full size, 4.
  EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{1, 1, 2, 3}));
  s->GetFrameBounds(box, 2);
  EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, 0, 0, 0}));
  s->frames = owned;
}

}  // namespace bw::sprite_table_test
