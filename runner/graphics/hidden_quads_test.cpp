// The pixels a quad may touch and surely covers, and the map of covered pixels that decides
// which quads are hidden.

#include "runner/graphics/hidden_quads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace bw {
namespace {

// Positions straight to pixels: clip space x = px / 32 - 1 over a 64 x 64 viewport at the origin.
CoverTransform HiddenQuadsPixels(float margin) {
  CoverTransform t{};
  const float m[16] = {1.0f / 32, 0, 0, 0, 0, -1.0f / 32, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
  for (int i = 0; i < 16; ++i) t.m[i] = m[i];
  t.vx = 0, t.vy = 0, t.vw = 64, t.vh = 64;
  t.clip[0] = 0, t.clip[1] = 0, t.clip[2] = 64, t.clip[3] = 64;
  t.margin = margin;
  t.covers = true;
  Graphics_CoverTransformPrepare(&t);
  return t;
}

QuadCover HiddenQuadsRect(const CoverTransform& t, float x0, float y0, float x1, float y1, float z = 0.5f) {
  const float p0[3] = {x0, y0, z}, p1[3] = {x1, y0, z}, p2[3] = {x0, y1, z}, p3[3] = {x1, y1, z};
  return Graphics_QuadCoverOf(t, p0, p1, p2, p3);
}

TEST(HiddenQuads, CoversFollowPixelCentresAndSamples) {
  struct Case {
    const char* what;
    float margin, x0, y0, x1, y1;
    int touch[4], sure[4];  // x0, y0, x1, y1
  };
  const float ms = 0.5f, one = 1.0f / 64;
  const Case cases[] = {
      {"whole pixels", one, 2, 3, 6, 5, {2, 3, 6, 5}, {2, 3, 6, 5}},
      {"edges on centres decide nothing", one, 0.5f, 0.5f, 2.5f, 2.5f, {0, 0, 3, 3}, {1, 1, 2, 2}},
      {"fractions", one, 1.3f, 1.7f, 4.2f, 3.6f, {1, 2, 4, 4}, {1, 2, 4, 4}},
      {"several samples: whole pixels only", ms, 0.25f, 0.25f, 3.75f, 2.0f, {0, 0, 4, 3}, {1, 1, 3, 2}},
      {"clipped to the target", one, -10, 60, 5, 90, {0, 60, 5, 64}, {0, 60, 5, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QuadCover q = HiddenQuadsRect(HiddenQuadsPixels(c.margin), c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ((std::array<int, 4>{q.x0, q.y0, q.x1, q.y1}), (std::array<int, 4>{c.touch[0], c.touch[1], c.touch[2], c.touch[3]}));
    EXPECT_EQ((std::array<int, 4>{q.cx0, q.cy0, q.cx1, q.cy1}), (std::array<int, 4>{c.sure[0], c.sure[1], c.sure[2], c.sure[3]}));
  }
}

TEST(HiddenQuads, OnlyUprightQuadsInsideTheDepthRangeCover) {
  const CoverTransform t = HiddenQuadsPixels(1.0f / 64);
  auto covers = [](const QuadCover& q) { return q.cx0 < q.cx1 && q.cy0 < q.cy1; };
  EXPECT_TRUE(covers(HiddenQuadsRect(t, 4, 4, 20, 20)));
  // Corners the other way round (p1 and p2 still opposite) fill the same rectangle.
  const float a[3] = {20, 4, 0}, b[3] = {20, 20, 0}, c[3] = {4, 4, 0}, d[3] = {4, 20, 0};
  EXPECT_TRUE(covers(Graphics_QuadCoverOf(t, a, b, c, d)));
  // p1 and p2 on one side: the triangles do not fill the rectangle.
  const float e[3] = {4, 4, 0}, f[3] = {20, 4, 0}, g[3] = {20, 20, 0}, h[3] = {4, 20, 0};
  EXPECT_FALSE(covers(Graphics_QuadCoverOf(t, e, f, g, h)));
  // A slanted quad touches its bounds but covers nothing.
  const float s0[3] = {4, 4, 0}, s1[3] = {20, 5, 0}, s2[3] = {4, 20, 0}, s3[3] = {20, 21, 0};
  const QuadCover slanted = Graphics_QuadCoverOf(t, s0, s1, s2, s3);
  EXPECT_FALSE(covers(slanted));
  EXPECT_EQ(slanted.y1, 21);
  EXPECT_FALSE(covers(HiddenQuadsRect(t, 4, 4, 20, 20, 1.5f)));   // beyond the far plane
  EXPECT_FALSE(covers(HiddenQuadsRect(t, 4, 4, 20, 20, -0.5f)));  // before the near plane
  CoverTransform culling = t;
  culling.covers = false;
  EXPECT_FALSE(covers(HiddenQuadsRect(culling, 4, 4, 20, 20)));
  // Behind the eye or not a number: may touch anything, covers nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const QuadCover bad = HiddenQuadsRect(t, nan, 4, 20, 20);
  EXPECT_FALSE(covers(bad));
  EXPECT_EQ((std::array<int, 3>{bad.x0, bad.x1, bad.y1}), (std::array<int, 3>{0, 64, 64}));
  // With w = 2 throughout (the perspective path) the same pixels.
  CoverTransform doubled = t;
  for (float& v : doubled.m) v *= 2;
  Graphics_CoverTransformPrepare(&doubled);
  const QuadCover plain = HiddenQuadsRect(t, 1.3f, 2.5f, 9.7f, 7.2f), divided = HiddenQuadsRect(doubled, 1.3f, 2.5f, 9.7f, 7.2f);
  EXPECT_EQ((std::array<int, 8>{plain.x0, plain.y0, plain.x1, plain.y1, plain.cx0, plain.cy0, plain.cx1, plain.cy1}),
            (std::array<int, 8>{divided.x0, divided.y0, divided.x1, divided.y1, divided.cx0, divided.cy0, divided.cx1, divided.cy1}));
  EXPECT_TRUE(covers(divided));
  CoverTransform behind = t;
  behind.m[15] = -1;
  Graphics_CoverTransformPrepare(&behind);
  EXPECT_FALSE(covers(HiddenQuadsRect(behind, 4, 4, 20, 20)));
}

TEST(HiddenQuads, TheMapHidesWhatIsCoveredAcrossWordsAndForgetsOnBegin) {
  const CoverTransform t = HiddenQuadsPixels(1.0f / 64);
  CoverMap map;
  map.Begin(130, 64);
  CoverTransform wide = t;
  wide.clip[2] = 130;
  const QuadCover left = HiddenQuadsRect(wide, 50, 10, 64, 30), right = HiddenQuadsRect(wide, 64, 10, 80, 30);
  const QuadCover across = HiddenQuadsRect(wide, 55, 12, 75, 28);
  const QuadCover far = HiddenQuadsRect(wide, 120, 10, 130, 20);
  EXPECT_FALSE(map.Hidden(across));
  map.Mark(left);
  EXPECT_FALSE(map.Hidden(across));  // only half of it covered
  map.Mark(right);
  EXPECT_TRUE(map.Hidden(across));
  EXPECT_FALSE(map.Hidden(HiddenQuadsRect(wide, 49.4f, 12, 60, 20)));  // may touch pixel 49
  EXPECT_FALSE(map.Hidden(far));
  map.Mark(HiddenQuadsRect(wide, 118, 8, 130, 22));
  EXPECT_TRUE(map.Hidden(far));
  // A quad touching no pixel of the draw changes nothing, so it is hidden.
  EXPECT_TRUE(map.Hidden(HiddenQuadsRect(t, 70, 70, 90, 90)));
  map.Begin(130, 64);
  EXPECT_FALSE(map.Hidden(across));
  EXPECT_FALSE(map.Hidden(far));
}

}  // namespace
}  // namespace bw
