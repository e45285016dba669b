// The alpha transfer between sprites: source frames cycle over the destination's frames, and
// frames on the game's texture pages are refused.

#include <gtest/gtest.h>

#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"

namespace bw::sprite_draw_test {
namespace alpha_transfer_cases {

class AlphaTransfer : public SpriteDrawTest {
 protected:
  // A run-time sprite of 4 x 4 frames, frame i filled with colours[i], with its textures and
  // frame entries made from the bitmaps.
  static CSprite* BitmapSprite(const std::vector<uint32_t>& colours) {
    CSprite* s = NewSprite(4, 4, 0, 0);
    const int32_t n = static_cast<int32_t>(colours.size());
    s->frameCount = n;
    s->bitmapCount = n;
    s->bitmaps = new CBitmap32*[static_cast<size_t>(n)];
    for (int32_t i = 0; i < n; ++i) s->bitmaps[i] = new CBitmap32(4, 4, colours[i]);
    s->MakeTexturesFromBitmaps(false);
    s->MakeFrameEntriesFromBitmaps();
    return s;
  }
  static uint32_t Alpha(const CSprite* s, int32_t frame) { return s->bitmaps[frame]->Row(1)[1] >> 24; }
};

TEST_F(AlphaTransfer, SourceFramesCycleOverTheDestination) {
  CSprite* source = BitmapSprite({0xff808080u, 0xff000000u});  // grey, black
  CSprite* dest = BitmapSprite(std::vector<uint32_t>(5, kRed));
  dest->SetAlphaFromSprite(source);
  const uint32_t expected[5] = {0x80, 0, 0x80, 0, 0x80};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Alpha(dest, i), expected[i]) << "frame " << i;
  EXPECT_EQ(dest->bitmaps[0]->Row(1)[1] & 0xffffffu, kRed & 0xffffffu) << "colour kept";
  // The textures are made again from the changed bitmaps: frame 1 now draws nothing.
  dest->Render(1, 10, 10);
  dest->Render(2, 20, 20);
  EXPECT_EQ(Pixel(11, 11), 0u);
  EXPECT_NEAR(double(Pixel(21, 21) & 0xff), 128.0, 2.0);
}

TEST_F(AlphaTransfer, FramesOnTheGamesPagesAreRefusedAndLeftAlone) {
  CSprite* paged = StripSprite(4, 4, 0, 0, {kGreen});
  paged->ownsFrames = false;  // as read from the game data file
  CSprite* runtime = BitmapSprite({kRed, kRed});
  EXPECT_EQ(ErrorOf([&] { paged->SetAlphaFromSprite(runtime); }),
            "sprite_set_alpha_from_sprite() requires the destination sprite to have been "
            "duplicated");
  EXPECT_EQ(ErrorOf([&] { runtime->SetAlphaFromSprite(paged); }),
            "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
  EXPECT_EQ(Alpha(runtime, 0), 0xffu);
  EXPECT_EQ(Alpha(runtime, 1), 0xffu);
  paged->ownsFrames = true;

  // A source without frames changes nothing; frames without bitmaps are skipped, not read.
  CSprite* none = NewSprite(4, 4, 0, 0);
  runtime->SetAlphaFromSprite(none);
  EXPECT_EQ(Alpha(runtime, 0), 0xffu);
  CSprite* short_ = BitmapSprite({0xff000000u});
  short_->frameCount = 3;  // more frames than bitmaps
  runtime->SetAlphaFromSprite(short_);
  EXPECT_EQ(Alpha(runtime, 0), 0u);
  EXPECT_EQ(Alpha(runtime, 1), 0xffu) << "source frame 1 has no bitmap";
  short_->frameCount = 1;
}

}  // namespace alpha_transfer_cases
}  // namespace bw::sprite_draw_test
