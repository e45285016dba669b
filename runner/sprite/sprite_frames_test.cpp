// Frames between texture pages, bitmaps, textures and entries; image files loaded at once; and
// sprites added, replaced, duplicated, merged and made from bitmaps at run time.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"

namespace bw::sprite_frames_test {

using sprite_test::SpriteTest;

// Drives sprites through loading, cutting, copying, merging and reading back, and checks the
// sizes, pixels, textures and frame entries that result. The fixture writes image files into the
// game folder under root_ and builds PNGs whose pixels hold their own coordinates, so the value of
// one pixel tells which place it was copied from. Some tests lend a sprite entry arrays that live
// on the stack, and they clear its frames pointer before the sprite goes out of scope. The
// read-back test opens its own window and, at its end, frees the textures before destroying it.
class SpriteFrames : public SpriteTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed when the statement ends and a
  // load on the next line sees its full contents. The folder must already exist: ofstream creates
  // files but no directories.
  void WriteGameFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root_ + "game/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A w x h PNG whose pixel (x, y) is opaque with red x and green y.
  std::vector<uint8_t> Png(int32_t w, int32_t h) {
    CBitmap32 image(w, h);
    // Red is the low byte and green the next, so pixel (3, 1) is 0xFF000103. Coordinates stay
    // distinct only up to 255, since each has one byte.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) image.Row(y)[x] = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
    std::vector<uint8_t> png;
    Graphics_ImageEncodePng(image, &png);
    return png;
  }
};

TEST_F(SpriteFrames, StripsAreCutIntoEqualFramesAndTheRestDropped) {
  // LoadStrip turns a count of zero or less into 1 and divides the width as integers: 100 / 3
  // gives 33, so three frames cover columns 0 to 98 and column 99 is dropped.
  struct Case {
    int32_t n, frames, width;
  } cases[] = {{3, 3, 33}, {0, 1, 100}, {-2, 1, 100}, {1, 1, 100}};
  for (const Case& k : cases) {
    CBitmap32 image(100, 20);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 100; ++x) image.Row(y)[x] = 0xFF000000u | uint32_t(x);
    // A sprite outside the table is enough here, because LoadFromPixels works on the object alone
    // and needs no slot or name.
    CSprite s;
    ASSERT_TRUE(s.LoadFromPixels(image.pixels.data(), 100, 20, k.n, true, false, false, 3, 4, true));
    ASSERT_EQ(s.frameCount, k.frames) << k.n;
    EXPECT_EQ(s.width, k.width) << k.n;
    EXPECT_EQ(s.height, 20);
    EXPECT_EQ(s.xOrigin, 3);
    EXPECT_EQ(s.yOrigin, 4);
    EXPECT_EQ(s.collisionKind, 1);
    ASSERT_EQ(s.bitmapCount, k.frames);
    for (int32_t i = 0; i < k.frames; ++i) {
      ASSERT_EQ(s.bitmaps[i]->width, k.width);
      // Column 1 of frame i comes from image column i * width + 1, so with three frames the last
      // one must show 67. The largest column, 99, fits the low byte that the mask keeps.
      EXPECT_EQ(s.bitmaps[i]->Row(5)[1] & 0xFF, uint32_t(i * k.width + 1)) << k.n << " frame " << i;
    }
    // One texture and one whole-bitmap entry per frame, the entry drawing from the texture.
    ASSERT_EQ(s.textureCount, k.frames);
    ASSERT_TRUE(s.ownsFrames);
    ASSERT_EQ(s.frameEntryCount, k.frames);
    const TexturePageEntry* e = s.frames[k.frames - 1];
    EXPECT_EQ(e->width, k.width);
    EXPECT_EQ(e->targetHeight, 20);
    EXPECT_EQ(e->boundingWidth, k.width);
    EXPECT_EQ(e->textureIndex, s.textures[k.frames - 1]);
  }
}

TEST_F(SpriteFrames, FrameBitmapsForSavingComeOnlyFromBitmapSpritesWithBitmaps) {
  const int32_t index = BitmapSprite(2, 2, {0xFF0000FF, 0xFF00FF00});
  CSprite* s = Sprite_Get(index);
  std::unique_ptr<TBitmap> frame(s->GetFrameTBitmap(1));
  ASSERT_NE(frame, nullptr);
  // The TBitmap is converted back to compare pixels. Its last pixel is read, and green, the colour
  // of the second frame, shows that index 1 did not return frame 0.
  EXPECT_EQ(CBitmap32::CreateFrom32BitBitmap(frame.get(), false, false).Row(1)[1], 0xFF00FF00u);
  EXPECT_EQ(s->GetFrameTBitmap(2), nullptr);
  EXPECT_EQ(s->GetFrameTBitmap(-1), nullptr);
  // Frame 0 still has its bitmap, so the null can only come from the kind. The kind is put back
  // because the sprite stays in the table after the test body.
  s->kind = SpriteKind::Vector;
  EXPECT_EQ(s->GetFrameTBitmap(0), nullptr);
  s->kind = SpriteKind::Bitmap;
}

TEST_F(SpriteFrames, EntriesOfAGameDataSpriteAreNeverReplaced) {
  // The entry and its array live on the stack and ownsFrames stays false, which is how borrowed
  // entries look to CSprite: a delete on them would be invalid.
  TexturePageEntry page{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0};
  const TexturePageEntry* shared[1] = {&page};
  CSprite s;
  s.frames = shared;
  s.frameCount = 1;
  // Unlike the entries, the bitmaps are the sprite's own, and CSprite releases them with delete
  // and delete[], so both the array and the bitmap must come from new.
  auto** bitmaps = new CBitmap32*[1]{new CBitmap32(2, 2)};
  s.bitmaps = bitmaps;
  s.bitmapCount = 1;
  s.MakeFrameEntriesFromBitmaps();
  // The textures are freed first and the borrowed entries are noticed only then, before
  // SetTextureCount runs. That is why textureCount is 0 although frameCount is 1.
  s.MakeTexturesFromBitmaps(false);
  EXPECT_EQ(s.frames, shared);
  EXPECT_FALSE(s.ownsFrames);
  EXPECT_EQ(s.textureCount, 0);
  // The array belongs to this function, so the sprite lets go of it before its destructor runs.
  s.frames = nullptr;
}

TEST_F(SpriteFrames, ImageFilesLoadByTheirFirstBytes) {
  WriteGameFile("strip.png", Png(6, 2));
  // After the four signature bytes, the width is a 24-bit little-endian number at offset 7 (2, 0,
  // 0) and the height one at offset 10 (3, 0, 0). An image of 2 x 3 pixels needs 24 bytes, the
  // size the block is then padded to.
  std::vector<uint8_t> raw = {0x13, 0xAB, 0xA1, 0x5C, 0, 0, 0, 2, 0, 0, 3, 0, 0};
  raw.resize(24, 0x7F);
  WriteGameFile("raw.bin", raw);
  std::vector<uint8_t> shortRaw = raw;
  shortRaw[7] = 9;  // 9 x 3 pixels need 108 bytes: refused, never read past the end
  WriteGameFile("short.bin", shortRaw);
  // The second byte is D9 where a JPEG has D8, so no signature matches; the .jpg in the name plays
  // no part in the choice.
  WriteGameFile("fake.jpg", {0xFF, 0xD9, 0xFF, 0xE0, 1, 2, 3});
  WriteGameFile("text.txt", {'h', 'e', 'l', 'l', 'o'});

  CSprite s;
  ASSERT_TRUE(s.LoadFromFile("strip.png", 2, false, false, false, 1, 1, true));
  EXPECT_EQ(s.frameCount, 2);
  EXPECT_EQ(s.width, 3);
  EXPECT_EQ(s.bitmaps[1]->Row(1)[0], 0xFF000103u);  // x 3, y 1 of the image
  EXPECT_EQ(s.collisionKind, 0);

  // The raw form ignores the frame count of 5 and makes one frame. The same sprite is loaded
  // again, so the two PNG frames must be gone. Its bitmap is emptied at the end of the load, which
  // is why the checks below look at the texture.
  ASSERT_TRUE(s.LoadFromFile("raw.bin", 5, true, false, false, 0, 0, false));
  EXPECT_EQ(s.frameCount, 1);
  ASSERT_EQ(s.textureCount, 1);
  EXPECT_GE(s.textures[0], 0);
  // The texture was made from the file's first 24 bytes, header included.
  const GPUTexture* g = GR_Texture_GetEntry(s.textures[0])->texture;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->width, 2);
  EXPECT_EQ(g->height, 3);
  if (g->pixelBlock != nullptr) {
    EXPECT_EQ(std::memcmp(g->pixelBlock, raw.data(), 24), 0);
  }

  // The reasons differ: short.bin is too small for its stated size, fake.jpg and text.txt match no
  // signature, and missing.png was not written.
  for (const char* refused : {"short.bin", "fake.jpg", "text.txt", "missing.png"})
    EXPECT_FALSE(s.LoadFromFile(refused, 1, false, false, false, 0, 0, true)) << refused;
}

TEST_F(SpriteFrames, AddedSpritesKeepTheirSlotOrGiveItBack) {
  WriteGameFile("strip.png", Png(8, 4));
  const int32_t before = Sprite_TableSize();
  EXPECT_EQ(Sprite_Add("missing.png", 1, false, false, false, 0, 0), -1);
  EXPECT_EQ(Sprite_Add(nullptr, 1, false, false, false, 0, 0), -1);
  // The failed adds must leave the table no longer than before, so the next sprite added gets the
  // index equal to the old size.
  EXPECT_EQ(Sprite_TableSize(), before);
  const int32_t added = Sprite_Add("strip.png", 2, false, false, false, 0, 0);
  EXPECT_EQ(added, before);
  EXPECT_EQ(Sprite_Get(added)->frameCount, 2);
  EXPECT_EQ(Sprite_Get(added)->index, added);
  EXPECT_STREQ(Sprite_Get(added)->name, Sprite_GetName(added));
  EXPECT_EQ(Sprite_FindByName(("__newsprite" + std::to_string(added)).c_str()), added);

  // Replacing keeps the slot and its name; a missing file changes nothing.
  EXPECT_TRUE(Sprite_Replace(added, "strip.png", 4, true, false, false, 0, 0));
  EXPECT_EQ(Sprite_Get(added)->frameCount, 4);
  EXPECT_EQ(Sprite_Get(added)->collisionKind, 1);
  EXPECT_STREQ(Sprite_Get(added)->name, Sprite_GetName(added));
  EXPECT_FALSE(Sprite_Replace(added, "missing.png", 1, true, false, false, 0, 0));
  // The table size is one past the last slot, so this replacement has no slot to fill and fails
  // although the file is good.
  EXPECT_FALSE(Sprite_Replace(Sprite_TableSize(), "strip.png", 1, true, false, false, 0, 0));
  EXPECT_EQ(Sprite_Get(added)->frameCount, 4);
  // A deleted slot is filled again by a replacement.
  ASSERT_TRUE(Sprite_Delete(added));
  EXPECT_TRUE(Sprite_Replace(added, "strip.png", 1, true, false, false, 0, 0));
  EXPECT_TRUE(Sprite_Exists(added));
}

TEST_F(SpriteFrames, DuplicatesAndAssignedCopiesOwnTheirFrames) {
  const int32_t source = BitmapSprite(4, 4, {0xFF0000FF, 0xFF00FF00});
  Sprite_Get(source)->xOrigin = 2;
  const int32_t copy = Sprite_Duplicate(source);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(Sprite_Duplicate(-1), -1);
  EXPECT_EQ(Sprite_Duplicate(Sprite_TableSize()), -1);
  CSprite* c = Sprite_Get(copy);
  EXPECT_EQ(c->index, copy);
  EXPECT_EQ(c->xOrigin, 2);
  ASSERT_EQ(c->bitmapCount, 2);
  // Different pointers and texture numbers show that nothing is shared. Deleting the source below
  // would otherwise leave the copy with freed bitmaps and textures.
  EXPECT_NE(c->bitmaps[0], Sprite_Get(source)->bitmaps[0]);
  EXPECT_NE(c->textures[0], Sprite_Get(source)->textures[0]);
  ASSERT_TRUE(Sprite_Delete(source));
  EXPECT_EQ(c->bitmaps[1]->Row(0)[0], 0xFF00FF00u);
  EXPECT_EQ(c->GetFrameTexture(1).TextureIndex(), c->textures[1]);

  const int32_t target = Sprite_AddNew();
  // The destination comes first and the source second. The target keeps its own index and name
  // while taking the copy's frames.
  EXPECT_TRUE(Sprite_Assign(target, copy));
  EXPECT_FALSE(Sprite_Assign(target, source));  // the source slot is empty now
  EXPECT_FALSE(Sprite_Assign(Sprite_TableSize(), copy));
  EXPECT_EQ(Sprite_Get(target)->frameCount, 2);
  EXPECT_EQ(Sprite_Get(target)->index, target);
  EXPECT_STREQ(Sprite_Get(target)->name, Sprite_GetName(target));
}

TEST_F(SpriteFrames, MergedFramesAreResizedToTheDestination) {
  const int32_t big = BitmapSprite(32, 32, {0xFF0000FF});
  const int32_t small = BitmapSprite(16, 16, {0xFF00FF00, 0xFFFF0000});
  CSprite* s = Sprite_Get(big);
  s->AddFromSprite(Sprite_Get(small));
  ASSERT_EQ(s->frameCount, 3);
  ASSERT_EQ(s->bitmapCount, 3);
  EXPECT_EQ(s->bitmaps[2]->width, 32);
  // The bottom right corner is read because a 16 x 16 frame merely placed at the top left of a 32
  // x 32 bitmap would not reach it; only a stretched one does. Index 2 is the second frame of the
  // small sprite, after the one frame already there.
  EXPECT_EQ(s->bitmaps[2]->Row(31)[31], 0xFFFF0000u);
  EXPECT_EQ(s->textureCount, 3);
  EXPECT_EQ(s->frameEntryCount, 3);
}

TEST_F(SpriteFrames, SurfaceBitmapsBecomeFramesOfTheSpritesSize) {
  CBitmap32 surface(64, 64, 0xFF123456u);
  // The test keeps ownership of this bitmap and passes it to three calls, so none of them may free
  // it.
  std::unique_ptr<TBitmap> bitmap(surface.ToTBitmap());
  const int32_t index = Sprite_AddNew();
  CSprite* s = Sprite_Get(index);
  s->AddFromSurfaceBitmap(bitmap.get(), false, false, true);  // no frames: takes the size
  EXPECT_EQ(s->width, 64);
  EXPECT_EQ(s->frameCount, 1);
  const int32_t small = BitmapSprite(32, 32, {0xFF0000FF});
  CSprite* t = Sprite_Get(small);
  t->AddFromSurfaceBitmap(bitmap.get(), false, false, true);
  ASSERT_EQ(t->frameCount, 2);
  EXPECT_EQ(t->bitmaps[1]->width, 32);
  EXPECT_EQ(t->bitmaps[1]->Row(0)[0], 0xFF123456u);
  EXPECT_EQ(t->textureCount, 2);
  EXPECT_EQ(t->frameEntryCount, 2);

  // A sprite made from a bitmap keeps its slot's index and name.
  s->CreateFromBitmap(bitmap.get(), true, false, false, false, 5, 6, true);
  EXPECT_EQ(s->index, index);
  EXPECT_STREQ(s->name, Sprite_GetName(index));
  EXPECT_EQ(s->frameCount, 1);
  EXPECT_EQ(s->xOrigin, 5);
  EXPECT_FALSE(s->preload);
}

TEST_F(SpriteFrames, ThePlaceholderIsACircleOnAClearBackground) {
  const int32_t index = Sprite_MakePlaceholder(Sprite_AddNew(), 0x0000FF);
  const CSprite* s = Sprite_Get(index);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 64);
  EXPECT_EQ(s->height, 64);
  EXPECT_EQ(s->frameCount, 1);
  EXPECT_EQ(s->xOrigin, 0);
  EXPECT_EQ(s->collisionKind, 1);
  ASSERT_EQ(s->bitmapCount, 1);
  // The centre (32, 32) lies inside the circle, so it is opaque and has the requested colour; the
  // corner lies outside it and has alpha 0.
  EXPECT_EQ(s->bitmaps[0]->Row(32)[32] >> 24, 0xFFu);
  EXPECT_EQ(s->bitmaps[0]->Row(32)[32] & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(s->bitmaps[0]->Row(0)[0] >> 24, 0u);
}

// Frames of game-data sprites are read back from their texture page.
TEST_F(SpriteFrames, FramesAreReadBackFromTheirPageAtTheirBoundingSize) {
  std::string error;
  ASSERT_TRUE(Window_Create(16, 16, "frames", &error)) << error;
  std::vector<uint32_t> pixels(32 * 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) pixels[size_t(y) * 32 + x] = 0xFF000000u | uint32_t(y) << 8 | uint32_t(x);
  // Format 6 is the 8-bit RGBA format, the only one that the read-back accepts from a page.
  const int32_t page = GR_Texture_CreateFromData(32, 32, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                      32 * 32 * 4, 6);
  ASSERT_GE(page, 0);
  struct Case {
    TexturePageEntry entry;
    int32_t size;
    int32_t x, y;        // a pixel of the result
    uint32_t expected;   // its value
  } cases[] = {
      // Region 16 x 16 at (8, 4) placed at (4, 2) in a 32 x 32 frame.
      {{8, 4, 16, 16, 4, 2, 16, 16, 32, 32, int16_t(page)}, 32, 4, 2, 0xFF000408u},
      {{8, 4, 16, 16, 4, 2, 16, 16, 32, 32, int16_t(page)}, 32, 19, 17, 0xFF001317u},
      {{8, 4, 16, 16, 4, 2, 16, 16, 32, 32, int16_t(page)}, 32, 3, 2, 0u},
      // Half-size page: region 8 x 8 drawn as 16 x 16; each pixel becomes a 2 x 2 block.
      {{0, 0, 8, 8, 0, 0, 16, 16, 16, 16, int16_t(page)}, 32, 3, 3, 0xFF000101u},
      {{0, 0, 8, 8, 0, 0, 16, 16, 16, 16, int16_t(page)}, 32, 15, 14, 0xFF000707u},
      {{0, 0, 8, 8, 0, 0, 16, 16, 16, 16, int16_t(page)}, 32, 16, 0, 0u},
  };
  // In the first group the scale is 1, so result pixel (19, 17) less the offset (4, 2) is region
  // pixel (15, 15), which is page pixel (23, 19), or 0xFF001317. In the second the scale is 16 / 8
  // = 2: the frame becomes 16 * 2 = 32 wide, (3, 3) steps by halves to 1.5 and truncates to page
  // pixel (1, 1), and column 16 is past the 16-pixel target, so it stays 0.
  for (const Case& k : cases) {
    const TexturePageEntry* frames[1] = {&k.entry};
    CSprite s;
    s.frames = frames;
    s.frameCount = 1;
    std::unique_ptr<CBitmap32> b(Sprite_GenerateBitmapDataForFrame(&s, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, k.size);
    EXPECT_EQ(b->height, k.size);
    EXPECT_EQ(b->Row(k.y)[k.x], k.expected) << k.x << "," << k.y;
    EXPECT_EQ(Sprite_GenerateBitmapDataForFrame(&s, -1), nullptr);
    EXPECT_EQ(Sprite_GenerateBitmapDataForFrame(&s, 1), nullptr);
    s.kind = SpriteKind::Vector;
    EXPECT_EQ(Sprite_GenerateBitmapDataForFrame(&s, 0), nullptr);
    s.frames = nullptr;
  }
  // An entry of the file whose bounding size no texture could have is refused, not allocated.
  const TexturePageEntry absurd{0, 0, 1, 1, 0, 0, 1, 1, 32767, 32767, int16_t(page)};
  const TexturePageEntry* absurdFrames[1] = {&absurd};
  CSprite huge;
  huge.frames = absurdFrames;
  huge.frameCount = 1;
  // The 1 x 1 region itself is readable; the refusal comes from the full size, 32767 at scale 1,
  // which exceeds the limit of 16384 before a bitmap is created.
  EXPECT_EQ(Sprite_GenerateBitmapDataForFrame(&huge, 0), nullptr);
  huge.frames = nullptr;

  // A duplicate of a game-data sprite reads its frames back and owns bitmaps, textures and
  // entries; the page's scale carries over to the new entries.
  const TexturePageEntry half{0, 0, 8, 8, 0, 0, 16, 16, 16, 16, int16_t(page)};
  const TexturePageEntry* shared[1] = {&half};
  CSprite game;
  game.frames = shared;
  game.frameCount = 1;
  game.width = game.height = 16;
  game.fromGameData = true;
  const int32_t source = Sprite_AddNew();
  Sprite_TablePut(source, &game);
  const int32_t copy = Sprite_Duplicate(source);
  // The table holds a pointer to a sprite on this stack, so the slot is emptied before that sprite
  // goes away. This has to follow the duplication, which finds its source through the slot.
  Sprite_TablePut(source, nullptr);
  game.frames = nullptr;
  const CSprite* c = Sprite_Get(copy);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->bitmapCount, 1);
  // The bounding size of 16 times the page scale of 2 gives 32. Pixel (15, 15) then maps to 7.5,
  // truncated to page pixel (7, 7).
  EXPECT_EQ(c->bitmaps[0]->width, 32);
  EXPECT_EQ(c->bitmaps[0]->Row(15)[15], 0xFF000707u);
  ASSERT_TRUE(c->ownsFrames);
  EXPECT_EQ(c->frames[0]->targetWidth, 64);  // twice the new 32-pixel target
  EXPECT_EQ(c->frames[0]->boundingHeight, 64);
  EXPECT_EQ(c->frames[0]->width, 32);
  EXPECT_GE(c->textures[0], 0);
  EXPECT_FALSE(c->fromGameData);
  GR_Texture_FreeAll();
  Window_Destroy();
}

}  // namespace bw::sprite_frames_test
