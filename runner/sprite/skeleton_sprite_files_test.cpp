// Skeleton sprites added from a ".json" file with its ".atlas" and page image beside it: at once
// (sprite_add, sprite_replace) and through a sprite image request (sprite_add_ext), with the
// failures of each road.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/sprite/sprite_builtins_files.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/sprite/sprite_table.h"

namespace bw::skeleton_sprite_files_test {

class SkeletonSpriteFiles : public sprite_test::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // Boxes are measured with the kit's y axis as drawing leaves it.
    kit::Bone::SetYDown(true);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ + "game/" + name, std::ios::binary) << bytes;
  }
  // The test skeleton as hero.json and hero.atlas, with its 32 x 32 page as page.png.
  void WriteSkeleton(const std::string& base = "hero", const std::string& extension = ".json") {
    Write(base + extension, skeleton_test::kJson);
    Write(base + ".atlas", skeleton_test::kAtlas);
    Write("page.png", Png(32, 32));
  }
  static std::string Png(int32_t w, int32_t h) {
    CBitmap32 image(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) image.Row(y)[x] = 0xFF0000FFu;
    std::vector<uint8_t> png;
    Graphics_ImageEncodePng(image, &png);
    return std::string(png.begin(), png.end());
  }
  static RValue Str(const char* t) {
    RValue v;
    v.flags = 0;
    RValue_InitString(&v, t);
    return v;
  }
  static RValue Real(double d) {
    RValue v;
    v.flags = 0;
    RValue_InitReal(&v, d);
    return v;
  }
  static sprite_test::Outcome Add(const char* name) {
    return Run(F_sprite_add, {Str(name), Real(1), Real(0), Real(0), Real(0), Real(0)});
  }
  static sprite_test::Outcome AddExt(const char* name, bool prefetch = false) {
    return Run(F_sprite_add_ext, {Str(name), Real(1), Real(0), Real(0), Real(prefetch ? 1 : 0)});
  }
  // The test skeleton as a sprite: the body square and the hand 20 units right of the root.
  static void ExpectHero(const CSprite* s, const std::string& what) {
    ASSERT_NE(s, nullptr) << what;
    EXPECT_EQ(s->kind, SpriteKind::Skeleton) << what;
    ASSERT_NE(s->skeleton, nullptr) << what;
    EXPECT_TRUE(s->skeleton->IsValid()) << what;
    EXPECT_EQ(s->frameCount, INT32_MAX) << what;
    EXPECT_EQ(s->width, 30) << what;
    EXPECT_EQ(s->height, 16) << what;
    EXPECT_EQ(s->bboxMode, 1) << what;
    EXPECT_EQ(s->collisionKind, 0) << what;
    const float box[4] = {-8, -8, 22, 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->bbox[i], box[i]) << what << " side " << i;
    EXPECT_GE(s->skeleton->GetAtlasPageTexture(0), 0) << what << ": the page has its texture";
    EXPECT_EQ(s->bitmapCount, 0) << what;
    EXPECT_EQ(s->textureCount, 0) << what;
  }
};

TEST_F(SkeletonSpriteFiles, SpriteAddLoadsTheSkeletonWhateverTheExtensionsCase) {
  WriteSkeleton();
  WriteSkeleton("Up", ".JSON");
  for (const char* name : {"hero.json", "Up.JSON"}) {
    const sprite_test::Outcome added = Add(name);
    const int32_t index = added.refIndex();
    ASSERT_GE(index, 0) << name << ": " << added.console;
    ExpectHero(Sprite_Get(index), name);
    EXPECT_EQ(Sprite_FindByName(Sprite_GetName(index)), index) << name;
  }
}

// A ".json" that does not make a skeleton is read as an image: an image file of that name loads
// as a bitmap sprite, anything else is refused and the slot given back.
TEST_F(SkeletonSpriteFiles, AJsonPathThatIsNoSkeletonIsTriedAsAnImage) {
  Write("lonely.json", skeleton_test::kJson);  // no atlas beside it
  Write("broken.json", "{ not a skeleton");
  Write("broken.atlas", skeleton_test::kAtlas);
  Write("page.png", Png(32, 32));
  Write("picture.json", Png(6, 3));
  const int32_t before = Sprite_TableSize();
  for (const char* refused : {"lonely.json", "broken.json"}) {
    EXPECT_EQ(Add(refused).refIndex(), -1) << refused;
    EXPECT_EQ(Sprite_TableSize(), before) << refused;
  }
  const int32_t index = Add("picture.json").refIndex();
  ASSERT_GE(index, 0);
  const CSprite* s = Sprite_Get(index);
  EXPECT_EQ(s->kind, SpriteKind::Bitmap);
  EXPECT_EQ(s->skeleton, nullptr);
  EXPECT_EQ(s->width, 6);
  EXPECT_EQ(s->frameCount, 1);
}

// Replacing a bitmap sprite by a skeleton leaves nothing of its frames behind.
TEST_F(SkeletonSpriteFiles, ReplaceTurnsABitmapSpriteIntoASkeletonSprite) {
  WriteSkeleton();
  const int32_t index = BitmapSprite(4, 4, {0xFFFFFFFF, 0xFF000000});
  ASSERT_GT(Sprite_Get(index)->bitmapCount, 0);
  const sprite_test::Outcome replaced = Run(
      F_sprite_replace,
      {Real(index), Str("hero.json"), Real(1), Real(0), Real(0), Real(0), Real(0)});
  EXPECT_EQ(replaced.refIndex(), 1) << replaced.console;
  const CSprite* s = Sprite_Get(index);
  ExpectHero(s, "replaced");
  EXPECT_EQ(s->frames, nullptr);
  EXPECT_FALSE(s->hasRuntimeMasks);
  EXPECT_EQ(s->index, index);
}

// sprite_add_ext gives an empty sprite at once; the texts are read and parsed on workers, the
// page read (and with prefetch decoded on workers), and the loading manager's build step makes
// the page texture and the sprite, then posts the image-loaded event: 0 built, -2 deleted first,
// -4 a file missing.
TEST_F(SkeletonSpriteFiles, AddExtBuildsTheSkeletonSpriteThroughTheLoadingManager) {
  EnsureJobWorkers();
  WriteSkeleton();
  TakeImageLoadedEvents();
  std::vector<ImageLoadedEvent> events;
  for (const bool prefetch : {false, true}) {
    const std::string what = prefetch ? "prefetched" : "fetched";
    const sprite_test::Outcome added = AddExt("hero.json", prefetch);
    EXPECT_EQ(added.error, "<none>") << what;
    const int32_t index = added.refIndex();
    ASSERT_GE(index, 0) << what;
    EXPECT_EQ(Sprite_Get(index)->frameCount, 0) << what << ": empty until the request is built";
    EXPECT_EQ(SettleImageRequests(), 0) << what;
    ExpectHero(Sprite_Get(index), what);
    EXPECT_STREQ(Sprite_Get(index)->name, Sprite_GetName(index)) << what;
    EXPECT_EQ(Sprite_Get(index)->skeleton->atlas->pages[0]->width, 32) << what;
    events = TakeImageLoadedEvents();
    ASSERT_EQ(events.size(), 1u) << what;
    EXPECT_EQ(events[0].id, index) << what;
    EXPECT_EQ(events[0].status, 0.0) << what;
  }

  Write("noatlas.json", skeleton_test::kJson);
  std::string otherPage = skeleton_test::kAtlas;
  otherPage.replace(otherPage.find("page.png"), 8, "gone.png");
  Write("nopage.json", skeleton_test::kJson);
  Write("nopage.atlas", otherPage);
  for (const char* failing : {"noatlas.json", "nopage.json"}) {
    const int32_t failed = AddExt(failing).refIndex();
    ASSERT_GE(failed, 0) << failing;
    EXPECT_EQ(SettleImageRequests(), 0) << failing << ": the request never waits for a file";
    events = TakeImageLoadedEvents();
    ASSERT_EQ(events.size(), 1u) << failing;
    EXPECT_EQ(events[0].id, failed) << failing;
    EXPECT_EQ(events[0].status, -4.0) << failing;
    EXPECT_EQ(Sprite_Get(failed)->kind, SpriteKind::Bitmap) << failing;
    EXPECT_EQ(Sprite_Get(failed)->skeleton, nullptr) << failing;
  }

  const int32_t doomed = AddExt("hero.json").refIndex();
  ASSERT_GE(doomed, 0);
  EXPECT_TRUE(Sprite_Delete(doomed));
  EXPECT_EQ(SettleImageRequests(), 0);
  events = TakeImageLoadedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].status, -2.0);
}

// A request whose skeleton record never became valid empties the sprite and refuses it; the
// record stays the request's to free.
TEST_F(SkeletonSpriteFiles, ARequestWithAnIncompleteSkeletonEmptiesTheSprite) {
  const int32_t index = BitmapSprite(4, 4, {0xFFFFFFFF});
  CSprite* s = Sprite_Get(index);
  SpriteImageRequest request("half.json", index, 1, 0, 0, false);
  request.skeleton = new SkeletonSpriteData();
  EXPECT_FALSE(s->ApplyImageRequest(&request));
  EXPECT_EQ(s->frameCount, 0);
  EXPECT_EQ(s->bitmapCount, 0);
  EXPECT_EQ(s->kind, SpriteKind::Bitmap);
  EXPECT_EQ(s->skeleton, nullptr);
  EXPECT_NE(request.skeleton, nullptr);
  EXPECT_EQ(s->index, index);
}

}  // namespace bw::skeleton_sprite_files_test
