#include "runner/sprite/precise_collisions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A sprite geometry with a mask of its own: width x height image, box = whole image unless set.
struct TestMask {
  std::vector<uint8_t> bytes;
  float box[4];
  bw::MaskSubject subject;

  TestMask(int32_t w, int32_t h, float ox = 0, float oy = 0) : box{0, 0, float(w - 1), float(h - 1)} {
    subject.width = w;
    subject.height = h;
    subject.xOrigin = ox;
    subject.yOrigin = oy;
    Reset();
  }
  void Reset() {
    bytes.assign(bw::Sprite_MaskLayoutForBox(box).ByteSize(), 0);
    Refresh();
  }
  void Refresh() {
    subject.mask = bw::MaskView::Make(bytes.data(), bytes.size(), box);
    subject.left = box[0];
    subject.top = box[1];
    subject.right = box[2];
    subject.bottom = box[3];
  }
  void Set(int32_t x, int32_t y) {
    const bw::MaskLayout l = bw::Sprite_MaskLayoutForBox(box);
    const int32_t dx = x - int32_t(box[0]), dy = y - int32_t(box[1]);
    bytes[size_t(dx >> 3) + size_t(dy) * l.bytesPerRow] |= uint8_t(0x80 >> (dx & 7));
  }
  void Fill() {
    for (int32_t y = int32_t(box[1]); y <= int32_t(box[3]); ++y)
      for (int32_t x = int32_t(box[0]); x <= int32_t(box[2]); ++x) Set(x, y);
  }
  void Disc() {
    const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    const float r = (box[2] - box[0]) / 2;
    for (int32_t y = int32_t(box[1]); y <= int32_t(box[3]); ++y)
      for (int32_t x = int32_t(box[0]); x <= int32_t(box[2]); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y);
  }
};

// The room box of an unrotated placement as the instance code makes it (integer form).
bw::MaskPlacement At(const TestMask& m, float x, float y, float xs = 1, float ys = 1,
                     float angle = 0) {
  bw::MaskPlacement p;
  p.x = x;
  p.y = y;
  p.xscale = xs;
  p.yscale = ys;
  p.angle = angle;
  // A box that holds the whole sprite whatever the angle (the tests sample inside it).
  const float w = float(m.subject.width), h = float(m.subject.height);
  const float reach = (std::fabs(xs) + std::fabs(ys)) * (w + h + std::fabs(m.subject.xOrigin) +
                                                         std::fabs(m.subject.yOrigin));
  if (angle == 0) {
    float l = (m.box[0] - m.subject.xOrigin) * xs + x, r = (m.box[2] + 1 - m.subject.xOrigin) * xs + x;
    float t = (m.box[1] - m.subject.yOrigin) * ys + y, b = (m.box[3] + 1 - m.subject.yOrigin) * ys + y;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    p.box[0] = l;
    p.box[1] = t;
    p.box[2] = r - 1;
    p.box[3] = b - 1;
  } else {
    p.box[0] = x - reach;
    p.box[1] = y - reach;
    p.box[2] = x + reach;
    p.box[3] = y + reach;
  }
  return p;
}

TEST(MaskLayout, RowsBytesAndBitsFollowTheBox) {
  TestMask m(16, 8);
  m.box[0] = 2;
  m.box[1] = 1;
  m.box[2] = 9;
  m.box[3] = 4;
  m.Reset();
  const bw::MaskLayout l = bw::Sprite_MaskLayoutForBox(m.box);
  EXPECT_EQ(l.rows, 4);
  EXPECT_EQ(l.bytesPerRow, 1u);
  m.Set(9, 4);
  EXPECT_EQ(m.bytes[3], 0x01);
  m.Refresh();
  EXPECT_TRUE(m.subject.mask.Bit(9, 4));
  EXPECT_FALSE(m.subject.mask.Bit(10, 4));
  EXPECT_FALSE(m.subject.mask.Bit(9, 5));
  EXPECT_TRUE(bw::MaskView{}.Bit(1000, -1000));  // no mask: solid everywhere
}

TEST(MaskLayout, AViewNeverReadsPastTheBytesItHas) {
  // A mask of 2 rows read with a box of 4 rows (the box changed after the mask was made).
  std::vector<uint8_t> bytes = {0xFF, 0xFF};
  const float box[4] = {0, 0, 7, 3};
  const bw::MaskView v = bw::MaskView::Make(bytes.data(), bytes.size(), box);
  EXPECT_TRUE(v.Bit(0, 1));
  EXPECT_FALSE(v.Bit(0, 2));
  EXPECT_FALSE(v.Bit(0, 3));
  const float nan[4] = {NAN, 0, 7, 3};
  EXPECT_FALSE(bw::MaskView::Make(bytes.data(), bytes.size(), nan).Bit(0, 0));
}

TEST(PreciseSprite, CornerPixelsMeetUnderTheEdgeInclusiveRules) {
  TestMask a(4, 4), b(4, 4);
  a.Set(3, 3);  // bottom-right
  b.Set(0, 0);  // top-left
  a.Refresh();
  b.Refresh();
  // a at (10, 10): its pixel (3, 3) is room (13, 13); b at (13, 13) puts its (0, 0) there.
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithSprite(a.subject, At(a, 10, 10), b.subject, At(b, 13, 13), 1e-5));
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithSprite(a.subject, At(a, 10, 10), b.subject, At(b, 14, 13), 1e-5));
  // Positions are rounded to the nearest whole number, ties to even.
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithSprite(a.subject, At(a, 10, 10), b.subject, At(b, 13.4f, 12.6f), 1e-5));
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithSprite(a.subject, At(a, 10, 10), b.subject, At(b, 13, 12.5f), 1e-5));
  // The pixel-centre rules, with boxes that end one past the last pixel: the same pixels meet
  // for whole positions.
  bw::MaskPlacement ca = At(a, 10, 10), cb = At(b, 13, 13);
  const float boxA[4] = {10, 10, 14, 14}, boxB[4] = {13, 13, 17, 17};
  std::copy(boxA, boxA + 4, ca.box);
  std::copy(boxB, boxB + 4, cb.box);
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithSpriteAtCentres(a.subject, ca, b.subject, cb, 1e-5));
  cb.x = 14;
  cb.box[0] = 14;
  cb.box[2] = 18;
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithSpriteAtCentres(a.subject, ca, b.subject, cb, 1e-5));
}

TEST(PreciseSprite, NegativeScaleMovesTheReferencePointOnePixelBack) {
  TestMask a(4, 1), probe(1, 1);
  a.Set(0, 0);  // only the origin column is solid
  a.Refresh();
  probe.Fill();
  probe.Refresh();
  bw::MaskPlacement pa = At(a, 20, 0, -2, 1);
  // The scaled case: room x - 1 = 19 maps to the origin column.
  for (int32_t x = 16; x <= 22; ++x) {
    bw::MaskPlacement pp = At(probe, float(x), 0, 1, 1);
    pp.box[0] = pp.box[2] = float(x);
    const bool hit = bw::Sprite_MaskCollidesWithSprite(a.subject, pa, probe.subject, pp, 1e-5);
    EXPECT_EQ(hit, x == 19 || x == 18) << x;  // scale 2: columns 18 and 19 hold origin pixel
  }
}

TEST(PreciseSprite, AnyZeroScaleNeverCollides) {
  TestMask a(4, 4), b(4, 4);
  a.Fill();
  b.Fill();
  a.Refresh();
  b.Refresh();
  const float scales[][4] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}};
  for (const auto& s : scales) {
    bw::MaskPlacement pa = At(a, 0, 0), pb = At(b, 0, 0);
    pa.xscale = s[0];
    pa.yscale = s[1];
    pb.xscale = s[2];
    pb.yscale = s[3];
    EXPECT_FALSE(bw::Sprite_MaskCollidesWithSprite(a.subject, pa, b.subject, pb, 1e-5));
    EXPECT_FALSE(bw::Sprite_MaskCollidesWithSpriteAtCentres(a.subject, pa, b.subject, pb, 1e-5));
  }
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithSprite(a.subject, At(a, 0, 0), b.subject, At(b, 0, 0), 1e-5));
}

// Every sample of the overlap, exactly as the rules state them; the tests skip no sample.
bool ReferenceRotated(const bw::MaskSubject& a, const bw::MaskPlacement& pa,
                      const bw::MaskSubject& b, const bw::MaskPlacement& pb) {
  auto local = [](const bw::MaskSubject& s, const bw::MaskPlacement& p, float i, float j,
                  float& lx, float& ly) {
    const float ang = (-p.angle) * 3.1415927f / 180.0f, sa = std::sin(ang), ca = std::cos(ang);
    const float rx = 1.0f / p.xscale < 0 ? p.x - 1 : p.x, ry = 1.0f / p.yscale < 0 ? p.y - 1 : p.y;
    const float dx = i - rx, dy = j - ry;
    lx = (dx * ca + dy * sa) * (1.0f / p.xscale) + s.xOrigin;
    ly = (dy * ca - dx * sa) * (1.0f / p.yscale) + s.yOrigin;
    return lx >= 0 && lx < s.width && ly >= 0 && ly < s.height;
  };
  const int32_t L = int32_t(std::max(pa.box[0], pb.box[0])), R = int32_t(std::min(pa.box[2], pb.box[2]));
  const int32_t T = int32_t(std::max(pa.box[1], pb.box[1])), B = int32_t(std::min(pa.box[3], pb.box[3]));
  for (int32_t i = L; i <= R; ++i)
    for (int32_t j = T; j <= B; ++j) {
      float ax, ay, bx, by;
      if (!local(a, pa, float(i), float(j), ax, ay) || !local(b, pb, float(i), float(j), bx, by))
        continue;
      if (a.mask.Bit(int32_t(ax), int32_t(ay)) && b.mask.Bit(int32_t(bx), int32_t(by))) return true;
    }
  return false;
}

bool ReferenceCentres(const bw::MaskSubject& a, const bw::MaskPlacement& pa,
                      const bw::MaskSubject& b, const bw::MaskPlacement& pb) {
  auto local = [](const bw::MaskSubject& s, const bw::MaskPlacement& p, float sx, float sy,
                  float& lx, float& ly) {
    const float ang = (-p.angle) * 3.1415927f / 180.0f, sa = std::sin(ang), ca = std::cos(ang);
    const float dx = sx - p.x, dy = sy - p.y;
    if (std::fabs(p.angle) > 1e-5) {
      lx = (dx * ca + dy * sa) * (1.0f / p.xscale) + s.xOrigin;
      ly = (dy * ca - dx * sa) * (1.0f / p.yscale) + s.yOrigin;
    } else {
      lx = dx * (1.0f / p.xscale) + s.xOrigin;
      ly = dy * (1.0f / p.yscale) + s.yOrigin;
    }
    return s.left <= lx && lx < s.right + 1 && s.top <= ly && ly < s.bottom + 1;
  };
  const float lo = std::max(pa.box[0], pb.box[0]), hi = std::min(pa.box[2], pb.box[2]);
  const float top = std::max(pa.box[1], pb.box[1]), bottom = std::min(pa.box[3], pb.box[3]);
  for (float sx = std::floor(lo) + 0.5f; sx < std::ceil(hi); sx += 1)
    for (float sy = std::floor(top) + 0.5f; sy < std::ceil(bottom); sy += 1) {
      float ax, ay, bx, by;
      if (!local(a, pa, sx, sy, ax, ay) || !local(b, pb, sx, sy, bx, by)) continue;
      if (a.mask.Bit(int32_t(ax), int32_t(ay)) && b.mask.Bit(int32_t(bx), int32_t(by))) return true;
    }
  return false;
}

TEST(PreciseSprite, RotatedAndScaledTestsAgreeWithSamplingEveryPixel) {
  // Discs and rings, rotated and scaled every way, placed near each other: the tests (which skip
  // the rows that cannot fall inside both images) must answer as a full scan does.
  TestMask disc(24, 24, 12, 12), ring(20, 14, 3, 9);
  disc.Disc();
  disc.Refresh();
  for (int32_t x = 0; x < 20; ++x) {
    ring.Set(x, 0);
    ring.Set(x, 13);
  }
  for (int32_t y = 0; y < 14; ++y) {
    ring.Set(0, y);
    ring.Set(19, y);
  }
  ring.Refresh();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-30, 30), angle(-400, 400), scale(0.3f, 2.5f);
  std::bernoulli_distribution flip(0.25), flat(0.2);
  int hits = 0, misses = 0;
  for (int n = 0; n < 600; ++n) {
    auto sc = [&] { return scale(rng) * (flip(rng) ? -1.0f : 1.0f); };
    bw::MaskPlacement pa = At(disc, 100, 100, sc(), sc(), flat(rng) ? 0.0f : angle(rng));
    bw::MaskPlacement pb = At(ring, 100 + pos(rng), 100 + pos(rng), sc(), sc(), angle(rng));
    if (pa.angle == 0) {  // keep a generous box for the unrotated one as well
      pa.box[0] = pa.box[1] = 40;
      pa.box[2] = pa.box[3] = 160;
    }
    const bool want = ReferenceRotated(disc.subject, pa, ring.subject, pb);
    ASSERT_EQ(bw::Sprite_MaskCollidesWithSprite(disc.subject, pa, ring.subject, pb, 1e-5), want) << n;
    const bool wantCentres = ReferenceCentres(disc.subject, pa, ring.subject, pb);
    ASSERT_EQ(bw::Sprite_MaskCollidesWithSpriteAtCentres(disc.subject, pa, ring.subject, pb, 1e-5),
              wantCentres)
        << n;
    (want ? hits : misses)++;
  }
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

TEST(PrecisePoint, TinyAnglesUseTheUnrotatedFormula) {
  // A 2 x 1 sprite solid only at (1, 0), origin (0, 0), at (10, 10) scaled 4 along x.
  TestMask m(2, 1);
  m.Set(1, 0);
  m.Refresh();
  struct Case {
    float angle;
    int32_t px;
    bool hit;
  } cases[] = {
      {0.00009f, 14, true},  // (14 - 9.5) / 4 = 1.125: pixel 1
      {0.00009f, 13, false}, // 0.875: pixel 0
      {90, 9, false},        // rotated a quarter turn: x maps to y
  };
  for (const Case& c : cases)
    EXPECT_EQ(bw::Sprite_MaskCollidesWithPoint(m.subject, At(m, 10, 10, 4, 1, c.angle), float(c.px), 10),
              c.hit)
        << c.angle << " " << c.px;
  // At 0.0002 degrees the rotated formula runs: the result can differ only by the rotation's
  // rounding, and at this point both formulas see pixel 1.
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithPoint(m.subject, At(m, 10, 10, 4, 1, 0.0002f), 14, 10));
  bw::MaskSubject solid = m.subject;
  solid.mask = bw::MaskView{};
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithPoint(solid, At(m, 10, 10), -500, -500));
}

TEST(PreciseLine, AHorizontalLineIsAOnePixelRectangle) {
  TestMask m(8, 8, 4, 4);
  m.Set(6, 5);
  m.Refresh();
  const bw::MaskPlacement p = At(m, 20, 20, 1, 1, 0);
  for (int32_t y = 14; y <= 26; ++y)
    for (int32_t x1 = 14; x1 <= 24; x1 += 3) {
      const float rect[4] = {float(x1), float(y), float(x1 + 4), float(y)};
      EXPECT_EQ(bw::Sprite_MaskCollidesWithLine(m.subject, p, float(x1), float(y), float(x1 + 4), float(y)),
                bw::Sprite_MaskCollidesWithRectangle(m.subject, p, rect))
          << x1 << "," << y;
    }
  // The solid pixel (6, 5) is room (22, 21) with the half-pixel shift of the edge rules.
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithLine(m.subject, p, 18, 21, 23, 21));
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithLine(m.subject, p, 18, 20, 23, 20));
  // A sloped line through the pixel and one beside it.
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithLine(m.subject, p, 18, 17, 26, 25));
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithLine(m.subject, p, 16, 17, 24, 25));
}

TEST(PreciseRectangle, CentreSamplesOutsideTheRectangleAreRejected) {
  // A solid column at pixel 3 of a sprite at (0, 0): the centre 3.5 lies in it.
  TestMask m(8, 8);
  for (int32_t y = 0; y < 8; ++y) m.Set(3, y);
  m.Refresh();
  const bw::MaskPlacement p = At(m, 0, 0);
  const float from37[4] = {3.7f, 0, 6, 7};
  const float from32[4] = {3.2f, 0, 6, 7};
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithRectangleAtCentres(m.subject, p, from37, 1e-5));
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithRectangleAtCentres(m.subject, p, from32, 1e-5));
}

TEST(PreciseEllipse, SamplesOutsideTheEllipseAreSkipped) {
  TestMask m(10, 10);
  m.Set(0, 0);  // a corner pixel: inside the ellipse's box, outside the ellipse
  m.Set(5, 5);
  m.Refresh();
  const bw::MaskPlacement p = At(m, 0, 0);
  const float corner[4] = {0, 0, 3, 3};
  const float centre[4] = {3, 3, 7, 7};
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithEllipse(m.subject, p, centre));
  // (0, 0) is a corner of the rectangle (0, 0, 3, 3): outside its ellipse; nothing else is set
  // there.
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithEllipse(m.subject, p, corner));
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithRectangle(m.subject, p, corner));
}

TileQuad Quad(float l, float t, float r, float b) {
  return TileQuad{{{l, t}, {r, t}, {r, b}, {l, b}}};
}

TEST(TileMask, TilesetWithoutMaskIsSolidInsideTheTile) {
  TestMask tileset(32, 16);
  bw::MaskSubject solid = tileset.subject;
  solid.mask = bw::MaskView{};
  const TileQuad room = Quad(100, 50, 116, 66), image = Quad(16, 0, 32, 16);
  EXPECT_TRUE(TileMask_CollidesWithRectangle(solid, room, image, 110, 60, 112, 62));
  EXPECT_FALSE(TileMask_CollidesWithRectangle(solid, room, image, 120, 60, 130, 62));
  EXPECT_TRUE(TileMask_CollidesWithLine(solid, room, image, 90, 58, 130, 58));
  // With a mask: only tileset pixel (20, 3) is set; room (104.5, 53.5) maps to it.
  tileset.Set(20, 3);
  tileset.Refresh();
  EXPECT_TRUE(TileMask_CollidesWithRectangle(tileset.subject, room, image, 104, 53, 105, 54));
  EXPECT_FALSE(TileMask_CollidesWithRectangle(tileset.subject, room, image, 106, 53, 110, 54));
  EXPECT_TRUE(TileMask_CollidesWithEllipse(tileset.subject, room, image, 103, 52, 106, 55));
  EXPECT_TRUE(TileMask_CollidesWithLine(tileset.subject, room, image, 100, 53.5f, 115, 53.5f));
  EXPECT_FALSE(TileMask_CollidesWithLine(tileset.subject, room, image, 100, 57.5f, 115, 57.5f));
  // Mirrored: the image quad runs right to left, so room x 104 reads image x 27.
  const TileQuad mirrored{{{32, 0}, {16, 0}, {16, 16}, {32, 16}}};
  EXPECT_FALSE(TileMask_CollidesWithRectangle(tileset.subject, room, mirrored, 104, 53, 105, 54));
  EXPECT_TRUE(TileMask_CollidesWithRectangle(tileset.subject, room, mirrored, 111, 53, 112, 54));
}

TEST(TileMask, SpriteAgainstTile) {
  TestMask sprite(4, 4), tileset(16, 16);
  sprite.Fill();
  sprite.Refresh();
  tileset.Set(2, 2);
  tileset.Refresh();
  const TileQuad room = Quad(0, 0, 16, 16), image = Quad(0, 0, 16, 16);
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithTile(sprite.subject, At(sprite, 1, 1), true, room, image,
                                       tileset.subject, 1e-5));
  EXPECT_FALSE(bw::Sprite_MaskCollidesWithTile(sprite.subject, At(sprite, 3, 3), true, room, image,
                                        tileset.subject, 1e-5));
  bw::MaskSubject solid = tileset.subject;
  solid.mask = bw::MaskView{};
  EXPECT_TRUE(bw::Sprite_MaskCollidesWithTile(sprite.subject, At(sprite, 3, 3), true, room, image, solid,
                                       1e-5));
}

TEST(QuadTests, EllipseAndLineAgainstATile) {
  const TileQuad tile = Quad(4, 4, 6, 6);
  EXPECT_TRUE(bw::Collision_EllipseHitsQuad(tile, 0, 0, 10, 10));
  EXPECT_FALSE(bw::Collision_EllipseHitsQuad(Quad(0, 0, 1, 1), 2, 2, 10, 10));
  struct Case {
    float x1, y1, x2, y2;
    bool hit;
  } lines[] = {
      {6, 6, 6, 6, false},  // the bottom-right corner is outside
      {4, 4, 4, 4, true},
      {0, 5, 10, 5, true},
      {0, 7, 10, 7, false},
      {5, 0, 5, 10, true},
      {0, 0, 10, 10, true},
      {0, 3, 3, 0, false},
  };
  for (const Case& c : lines)
    EXPECT_EQ(bw::Collision_LineHitsQuad(tile, c.x1, c.y1, c.x2, c.y2), c.hit)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

}  // namespace
