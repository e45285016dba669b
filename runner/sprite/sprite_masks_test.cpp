#include "runner/sprite/sprite_masks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// A run-time bitmap sprite of w x h with one bitmap per frame (owned by the sprite).
std::unique_ptr<CSprite> BitmapSprite(int32_t w, int32_t h, std::vector<CBitmap32> frames) {
  auto s = std::make_unique<CSprite>();
  s->width = w;
  s->height = h;
  s->frameCount = static_cast<int32_t>(frames.size());
  s->bitmapCount = s->frameCount;
  s->bitmaps = new CBitmap32*[s->bitmapCount]();
  for (int32_t j = 0; j < s->bitmapCount; ++j) s->bitmaps[j] = new CBitmap32(std::move(frames[j]));
  s->bbox[2] = float(w - 1);
  s->bbox[3] = float(h - 1);
  return s;
}

CBitmap32 Pixels(int32_t w, int32_t h, std::initializer_list<std::pair<int32_t, int32_t>> solid,
                 uint32_t alpha = kOpaque) {
  CBitmap32 b(w, h, 0);
  for (auto [x, y] : solid) b.Row(y)[x] = alpha | 0x123456u;
  return b;
}

// The mask bits of a frame as rows of '#' and '.' over the box.
std::vector<std::string> Picture(const CSprite& s, int32_t frame) {
  std::vector<std::string> rows;
  const uint8_t* m = s.GetFrameMask(frame);
  for (int32_t y = int32_t(s.bbox[1]); y <= int32_t(s.bbox[3]); ++y) {
    std::string row;
    for (int32_t x = int32_t(s.bbox[0]); x <= int32_t(s.bbox[2]); ++x)
      row += m && s.MaskPixelSet(x, y, m) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(SpriteMasks, LayoutAndPixelTest) {
  CSprite s;
  s.width = 16;
  s.height = 8;
  const float box[4] = {2, 1, 9, 4};
  std::copy(box, box + 4, s.bbox);
  std::vector<uint8_t> bits(4, 0);
  bits[3] = 0x01;  // pixel (9, 4)
  EXPECT_TRUE(s.MaskPixelSet(9, 4, bits.data()));
  EXPECT_FALSE(s.MaskPixelSet(8, 4, bits.data()));
  EXPECT_FALSE(s.MaskPixelSet(10, 4, bits.data()));
  EXPECT_TRUE(s.MaskPixelSet(10, 4, nullptr));
}

TEST(SpriteMasks, StoredMasksWrapByTheirCount) {
  const float box[4] = {0, 0, 7, 0};  // one byte a mask
  const uint8_t stored[3] = {0x01, 0x02, 0x03};
  struct Case {
    int32_t masks;
    int32_t frame;
    uint8_t want;
  } cases[] = {{3, 4, 0x02}, {3, -1, 0x03}, {3, 0, 0x01}, {1, 2, 0x01}, {1, -7, 0x01}};
  for (const Case& c : cases) {
    CSprite s;
    std::copy(box, box + 4, s.bbox);
    s.frameCount = 3;
    s.maskData = stored;
    s.maskCount = c.masks;
    s.separateMasks = c.masks == s.frameCount;
    ASSERT_NE(s.GetFrameMask(c.frame), nullptr);
    EXPECT_EQ(*s.GetFrameMask(c.frame), c.want) << c.masks << " " << c.frame;
  }
  CSprite none;
  EXPECT_EQ(none.GetFrameMask(0), nullptr);
}

TEST(SpriteMasks, BoxByMode) {
  // Mode 1 is the whole image; mode 0 encloses the frames' pixels; a fully transparent frame
  // gives (0, 0, 0, 0); mode 2 keeps the box as set.
  auto s = BitmapSprite(32, 16, {Pixels(32, 16, {{3, 4}}), Pixels(32, 16, {{20, 9}})});
  s->bboxMode = 1;
  s->ComputeBoundingBox();
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{0, 0, 31, 15}));
  s->SetBBoxMode(0);
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{3, 4, 20, 9}));
  auto clear = BitmapSprite(32, 16, {Pixels(32, 16, {})});
  clear->ComputeBoundingBox();
  EXPECT_EQ(std::vector<float>(clear->bbox, clear->bbox + 4), (std::vector<float>{0, 0, 0, 0}));
  const float manual[4] = {1, 2, 3, 4};
  s->SetBBoxMode(2);
  s->SetManualBBox(manual);
  s->ComputeBoundingBox();
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{1, 2, 3, 4}));
  s->SetBBoxMode(3);  // not a mode
  EXPECT_EQ(s->bboxMode, 2);
}

TEST(SpriteMasks, CullRadius) {
  struct Case {
    int32_t w, h, ox, oy, want;
  } cases[] = {{1, 1, 0, 0, 2}, {10, 10, 5, 5, 8}, {64, 32, 0, 0, 72}, {4, 4, -3, 0, 9}};
  for (const Case& c : cases) {
    CSprite s;
    s.width = c.w;
    s.height = c.h;
    s.xOrigin = c.ox;
    s.yOrigin = c.oy;
    s.ComputeCullRadius();
    EXPECT_EQ(s.cullRadius, c.want) << c.w << "x" << c.h;
  }
}

TEST(SpriteMasks, ShapesInscribedInTheBox) {
  auto s = BitmapSprite(5, 5, {Pixels(5, 5, {})});
  struct Case {
    int32_t shape;
    std::vector<std::string> want;
  } cases[] = {
      {2, {".###.", "#####", "#####", "#####", ".###."}},
      {3, {"..#..", ".###.", "#####", ".###.", "..#.."}},
      {1, {".....", ".....", ".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    s->SetCollisionMask(true, 1, 0, 0, 0, 0, c.shape, 0);
    if (c.shape == 1) {
      EXPECT_FALSE(s->hasRuntimeMasks);
      continue;
    }
    ASSERT_TRUE(s->hasRuntimeMasks);
    EXPECT_EQ(Picture(*s, 0), c.want) << c.shape;
  }
  // A wider ellipse differs from a diamond.
  auto wide = BitmapSprite(9, 5, {Pixels(9, 5, {})});
  wide->SetCollisionMask(true, 1, 0, 0, 0, 0, 2, 0);
  EXPECT_EQ(Picture(*wide, 0),
            (std::vector<std::string>{"..#####..", "#########", "#########", "#########", "..#####.."}));
  wide->SetCollisionMask(true, 1, 0, 0, 0, 0, 3, 0);
  EXPECT_EQ(Picture(*wide, 0),
            (std::vector<std::string>{"....#....", "..#####..", "#########", "..#####..", "....#...."}));
  // A 1 x 1 box: the single pixel is inside.
  auto dot = BitmapSprite(1, 1, {Pixels(1, 1, {})});
  dot->SetCollisionMask(true, 1, 0, 0, 0, 0, 2, 0);
  EXPECT_EQ(Picture(*dot, 0), (std::vector<std::string>{"#"}));
}

TEST(SpriteMasks, PreciseMasksFollowAlphaAgainstTheTolerance) {
  CBitmap32 b(4, 3, 0);
  b.Row(0)[0] = 0x01000000u;
  b.Row(1)[1] = 0x80000000u;
  b.Row(2)[3] = 0xFF000000u;
  auto s = BitmapSprite(4, 3, {b});
  struct Case {
    uint32_t tolerance;
    std::vector<std::string> want;
    std::vector<float> box;
  } cases[] = {
      {0, {"#...", ".#..", "...#"}, {0, 0, 3, 2}},
      {127u << 24, {"#..", "..#"}, {1, 1, 3, 2}},
      {128u << 24, {"#"}, {3, 2, 3, 2}},
      {254u << 24, {"#"}, {3, 2, 3, 2}},
  };
  for (const Case& c : cases) {
    s->SetCollisionMask(true, 0, 0, 0, 0, 0, 0, c.tolerance);
    EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), c.box) << (c.tolerance >> 24);
    EXPECT_EQ(Picture(*s, 0), c.want) << (c.tolerance >> 24);
  }
  // The bit of (3, 2) in a 4 x 3 box is 0x10 of byte 2.
  s->SetCollisionMask(true, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(s->GetFrameMask(0)[2], 0x10);
}

TEST(SpriteMasks, ManualBoxClampsUnlessEllipseOrDiamond) {
  auto s = BitmapSprite(32, 16, {Pixels(32, 16, {{1, 1}})});
  s->SetCollisionMask(true, 2, -5, -5, 100, 100, 0, 0);
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{0, 0, 31, 15}));
  s->SetCollisionMask(true, 2, -5, -5, 100, 100, 2, 0);
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{-5, -5, 100, 100}));
  EXPECT_EQ(s->runtimeMasks[0].byteSize, 106 * 14);
}

TEST(SpriteMasks, SharedMaskAccumulatesFrameZero) {
  auto s = BitmapSprite(4, 1, {Pixels(4, 1, {{0, 0}}), Pixels(4, 1, {{1, 0}}),
                               Pixels(4, 1, {{2, 0}})});
  s->SetCollisionMask(false, 1, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(s->runtimeMaskCount, 3);
  EXPECT_EQ(s->runtimeMasks[0].bits[0], 0x80);
  EXPECT_EQ(s->runtimeMasks[1].bits[0], 0xC0);
  EXPECT_EQ(s->runtimeMasks[2].bits[0], 0xA0);
  // Not separate: every frame reads mask 0.
  s->separateMasks = false;
  EXPECT_EQ(s->GetFrameMask(2)[0], 0x80);
  s->separateMasks = true;
  EXPECT_EQ(s->GetFrameMask(2)[0], 0xA0);
  EXPECT_EQ(s->GetFrameMask(-2)[0], 0xC0);
  s->FreeRuntimeMasks();
  EXPECT_EQ(s->runtimeMaskCount, 0);
  EXPECT_EQ(s->runtimeMasks, nullptr);
  EXPECT_FALSE(s->hasRuntimeMasks);
}

TEST(SpriteMasks, MasksBuiltFromBitmapsCoverTheBox) {
  auto s = BitmapSprite(10, 4, {Pixels(10, 4, {{2, 1}, {9, 3}}), Pixels(10, 4, {{5, 2}})});
  s->ComputeBoundingBox();
  s->BuildMasksFromBitmaps();
  ASSERT_TRUE(s->hasRuntimeMasks);
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{2, 1, 9, 3}));
  EXPECT_EQ(Picture(*s, 0), (std::vector<std::string>{"#.......", "........", ".......#"}));
  EXPECT_EQ(Picture(*s, 1), (std::vector<std::string>{"........", "...#....", "........"}));
  // Only precise, transparent sprites get masks.
  s->collisionKind = 0;
  s->BuildMasksFromBitmaps();
  EXPECT_FALSE(s->hasRuntimeMasks);
}

TEST(SpriteMasks, ManualBoxRebuildsOnlyWhenItChanges) {
  auto s = BitmapSprite(8, 8, {Pixels(8, 8, {{4, 4}})});
  const float box[4] = {2, 2, 6, 6};
  s->SetManualBBox(box);  // not manual: nothing
  EXPECT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{0, 0, 7, 7}));
  s->bboxMode = 2;
  s->SetManualBBox(box);
  ASSERT_TRUE(s->hasRuntimeMasks);
  const uint8_t* before = s->GetFrameMask(0);
  EXPECT_EQ(Picture(*s, 0)[2], "..#..");
  s->SetManualBBox(box);  // the same box: the masks stay
  EXPECT_EQ(s->GetFrameMask(0), before);
}

// A manual box may reach past the image's sides; the columns outside the image are clear, never
// the pixels of the row above or below that the same offset would land on.
TEST(SpriteMasks, ManualBoxPastTheSidesReadsNoOtherRow) {
  // Row 0 is solid at x 2 and 3, row 1 at x 0 and 1: each side's neighbours are solid.
  auto s = BitmapSprite(4, 2, {Pixels(4, 2, {{2, 0}, {3, 0}, {0, 1}, {1, 1}})});
  s->bboxMode = 2;
  struct Case {
    float box[4];
    std::vector<std::string> want;
  } cases[] = {
      {{2, 0, 5, 0}, {"##.."}},           // past the right edge of row 0
      {{-2, 1, 1, 1}, {"..##"}},          // past the left edge of row 1
      {{-3, 0, 6, 1}, {".....##...", "...##....."}},
  };
  for (const Case& c : cases) {
    s->SetManualBBox(c.box);
    ASSERT_TRUE(s->hasRuntimeMasks);
    EXPECT_EQ(Picture(*s, 0), c.want) << c.box[0] << "," << c.box[1];
  }
}

// Changing the box mode changes the box; the masks follow it, so each pixel test reads the bit
// of the pixel it names.
TEST(SpriteMasks, BoxModeChangeRebuildsTheMasks) {
  auto s = BitmapSprite(32, 16, {Pixels(32, 16, {{3, 4}, {20, 9}})});
  s->bboxMode = 1;
  s->ComputeBoundingBox();
  s->BuildMasksFromBitmaps();
  ASSERT_TRUE(s->hasRuntimeMasks);
  s->SetBBoxMode(0);
  ASSERT_EQ(std::vector<float>(s->bbox, s->bbox + 4), (std::vector<float>{3, 4, 20, 9}));
  for (int32_t y = 4; y <= 9; ++y)
    for (int32_t x = 3; x <= 20; ++x)
      EXPECT_EQ(s->MaskPixelSet(x, y, s->GetFrameMask(0)), (x == 3 && y == 4) || (x == 20 && y == 9))
          << x << "," << y;
  s->SetBBoxMode(1);
  const std::vector<std::string> full = Picture(*s, 0);
  ASSERT_EQ(full.size(), 16u);
  EXPECT_EQ(full[4][3], '#');
  EXPECT_EQ(full[9][20], '#');
  EXPECT_EQ(full[0], std::string(32, '.'));
}

TEST(SpriteMasks, RunLengthStreams) {
  CSprite s;
  s.width = 16;
  s.height = 16;
  s.bbox[2] = 15;
  s.bbox[3] = 15;  // 16 x 16: 32 bytes, 256 bits
  s.frameCount = 2;
  const uint8_t full[] = {0xFF, 0x7F};  // 128 set, then 128 clear
  const uint8_t cut[] = {0x87};         // 8 set, then the stream ends
  const uint8_t* streams[] = {full, cut};
  const uint32_t sizes[] = {2, 1};
  s.DecodeMasks(streams, sizes, 2);
  ASSERT_TRUE(s.hasRuntimeMasks);
  ASSERT_EQ(s.runtimeMaskCount, 2);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(s.runtimeMasks[0].bits[i], i < 16 ? 0xFF : 0x00) << i;
  EXPECT_EQ(s.runtimeMasks[1].bits[0], 0xFF);
  for (int i = 1; i < 32; ++i) EXPECT_EQ(s.runtimeMasks[1].bits[i], 0x00) << i;
  // A sprite that is not precise loses its masks and gets none.
  s.collisionKind = 0;
  s.DecodeMasks(streams, sizes, 2);
  EXPECT_FALSE(s.hasRuntimeMasks);
  EXPECT_EQ(s.runtimeMaskCount, 0);
}

TEST(SpriteMasks, ScaledBoxes) {
  CSprite s;
  s.width = s.height = 32;
  s.bbox[2] = s.bbox[3] = 31;
  s.xOrigin = s.yOrigin = 16;
  for (bool compat : {false, true}) {
    bw::g_integerCollisionMode = compat;
    float b[4];
    s.ComputeScaledBBox(b, 2, -1);
    const float e = compat ? 1 : 0;
    EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{-32, -16, 32 - e, 16 - e}));
  }
  bw::g_integerCollisionMode = false;
  // Nine-slice: corners of 4 keep their size, the middle stretches.
  CNineSliceData nine;
  nine.left = nine.top = nine.right = nine.bottom = 4;
  nine.enabled = true;
  s.nineSlice = &nine;
  s.xOrigin = s.yOrigin = 0;
  s.bbox[0] = 2;
  s.bbox[2] = 29;
  float b[4];
  s.ComputeScaledBBox(b, 3, 1);
  // Left 2 stays (inside the left slice); right 30 is 2 into the right slice: 96 - 4 + 2.
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[2], 94);
  s.nineSlice = nullptr;
}

}  // namespace
