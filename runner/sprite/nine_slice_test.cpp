// Nine-slice sprites: the slice layout, each tile mode, the vertex cache and when it is rebuilt,
// pixels on a real context, and the six script properties with their errors.

#include "runner/sprite/nine_slice.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"

namespace bw::sprite_draw_test {
namespace nine_slice_cases {

// One cell or tile as drawn: left/right and top/bottom in pixels, texture coordinates in
// source pixels of the 32-pixel page.
struct Quad {
  float l, r, t, b, uL, uR, vT, vB;
};

class NineSlice : public SpriteDrawTest {
 protected:
  // A size x size sprite on a page of the same size, whole frame, origin (ox, oy).
  CSprite* Sliced(int32_t size, int32_t margin, int32_t ox = 0, int32_t oy = 0,
                  const std::vector<uint32_t>& pixels = {}) {
    const int32_t page = Texture(size, size, pixels.empty() ? Solid(size, size, kRed) : pixels);
    const auto s16 = static_cast<int16_t>(size);
    CSprite* s = PageSprite(size, size, ox, oy, page, {{0, 0, s16, s16, 0, 0, s16, s16}});
    auto* n = new CNineSliceData();
    n->left = n->top = n->right = n->bottom = margin;
    n->enabled = true;
    s->SetNineSliceObject(n);
    return s;
  }
  // The quads of the pending vertices, six vertices each, read through the winding: with both
  // axes unmirrored the first vertex is the top-left and the second the top-right corner, with
  // one axis mirrored the first is the bottom-left and the second the top-right corner.
  static std::vector<Quad> Quads(float pageSize, bool mixedSign = false) {
    const auto v = Pending();
    std::vector<Quad> out;
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
      const auto& a = v[i];
      const auto& b = v[i + 1];
      const auto& last = v[i + 5];
      Quad q;
      q.l = a.x, q.r = b.x, q.uL = a.u * pageSize, q.uR = b.u * pageSize;
      q.t = mixedSign ? b.y : a.y, q.vT = (mixedSign ? b.v : a.v) * pageSize;
      q.b = mixedSign ? a.y : last.y, q.vB = (mixedSign ? a.v : last.v) * pageSize;
      out.push_back(q);
    }
    return out;
  }
  static void ExpectQuad(const Quad& got, const Quad& want, const std::string& what) {
    EXPECT_NEAR(got.l, want.l, 1e-3) << what;
    EXPECT_NEAR(got.r, want.r, 1e-3) << what;
    EXPECT_NEAR(got.t, want.t, 1e-3) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3) << what;
    EXPECT_NEAR(got.uL, want.uL, 1e-3) << what;
    EXPECT_NEAR(got.uR, want.uR, 1e-3) << what;
    EXPECT_NEAR(got.vT, want.vT, 1e-3) << what;
    EXPECT_NEAR(got.vB, want.vB, 1e-3) << what;
  }

  // Property access as compiled code does it: the accessor in the prototype, with an index or
  // ARRAY_INDEX_NONE. Gives the reported error text ("<none>").
  static std::string Get(CNineSliceData* n, const char* name, int32_t index, RValue* out) {
    RValue* slot = n->prototype->FindMapSlot(Variable_GetOrAddId(name));
    return ErrorOf([&] { RValue_CopyOrGetProperty(out, slot, n, index); });
  }
  static std::string Set(CNineSliceData* n, const char* name, const RValue& value, int32_t index) {
    RValue* slot = n->prototype->FindMapSlot(Variable_GetOrAddId(name));
    return ErrorOf([&] { RValue_AssignOrSetProperty(slot, &value, n, index); });
  }
  static RValue Array(const std::vector<double>& values) {
    RValue v;
    v.flags = 0;
    ScriptArray* array = ScriptArray_Create();
    Value_ScriptArrayResize(array, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) RValue_InitReal(&array->elements[i], values[i]);
    v.arr = array;
    v.kind = KIND_ARRAY;
    return v;
  }
};

// 32 x 32 with margins of 8 on every side, every region stretched: one grid of nine cells.
TEST_F(NineSlice, StretchedGridKeepsTheCornersAndScalesTheMiddle) {
  CSprite* s = Sliced(32, 8);
  struct Case {
    float width;
    Quad cells[3];  // the top row's cells (top 0, bottom 8, v 0..8)
  };
  const Case cases[] = {
      {64, {{0, 8, 0, 8, 0, 8, 0, 8}, {8, 56, 0, 8, 8, 24, 0, 8}, {56, 64, 0, 8, 24, 32, 0, 8}}},
      // Narrower than both margins: the right column loses its outer part, no middle.
      {12, {{0, 8, 0, 8, 0, 8, 0, 8}, {8, 8, 0, 8, 8, 24, 0, 8}, {8, 12, 0, 8, 24, 28, 0, 8}}},
      // Narrower than the left margin: one column showing the image's left part.
      {6, {{0, 6, 0, 6, 0, 6, 0, 6}, {6, 6, 0, 6, 6, 22, 0, 6}, {6, 6, 0, 6, 22, 22, 0, 6}}},
  };
  for (const Case& c : cases) {
    const float h = c.width == 6 ? 6.0f : 48.0f;
    s->nineSlice->Render(0, 0, c.width, h, 0, -1, 1, 0, s, false);
    const auto q = Quads(32);
    ASSERT_EQ(q.size(), 9u);
    for (int i = 0; i < 3; ++i) ExpectQuad(q[i], c.cells[i], "width " + std::to_string(c.width));
    if (c.width == 64) {
      ExpectQuad(q[4], {8, 56, 8, 40, 8, 24, 8, 24}, "the centre");
      ExpectQuad(q[8], {56, 64, 40, 48, 24, 32, 24, 32}, "bottom-right corner");
    }
    Discard();
  }
}

TEST_F(NineSlice, NegativeWidthMirrorsAboutThePointWithReversedWinding) {
  CSprite* s = Sliced(32, 8);
  s->nineSlice->Render(10, 0, -64, 48, 0, -1, 1, 0, s, false);
  const auto q = Quads(32, true);
  ASSERT_EQ(q.size(), 9u);
  ExpectQuad(q[0], {10, 2, 0, 8, 0, 8, 0, 8}, "left column drawn leftwards");
  ExpectQuad(q[1], {2, -46, 0, 8, 8, 24, 0, 8}, "middle");
  ExpectQuad(q[2], {-46, -54, 0, 8, 24, 32, 0, 8}, "right column");
}

TEST_F(NineSlice, OriginScalesWithTheWholeSizeAndStretchedPlacesTheCorner) {
  CSprite* s = Sliced(32, 8, 16, 8);
  s->nineSlice->Render(40, 40, 64, 48, 0, -1, 1, 0, s, false);
  auto q = Quads(32);
  ASSERT_EQ(q.size(), 9u);
  EXPECT_FLOAT_EQ(q[0].l, 40 - 32);  // 64 / 32 x 16
  EXPECT_FLOAT_EQ(q[0].t, 40 - 12);  // 48 / 32 x 8
  Discard();
  s->nineSlice->Render(40, 40, 64, 48, 0, -1, 1, 0, s, true);
  q = Quads(32);
  EXPECT_FLOAT_EQ(q[0].l, 40);
  EXPECT_FLOAT_EQ(q[0].t, 40);
  Discard();
  // Turned 90 degrees about the drawing point: the top-left corner (origin at 32, 12) goes to
  // (40 - 12, 40 + 32).
  s->nineSlice->Render(40, 40, 64, 48, 90, -1, 1, 0, s, false);
  const auto v = Pending();
  ASSERT_EQ(v.size(), 54u);
  EXPECT_NEAR(v[0].x, 28, 1e-3);
  EXPECT_NEAR(v[0].y, 72, 1e-3);
}

// Every tile mode on the top edge (source 8..24, drawn 8..32 at width 40); the other regions
// hidden, so the cache holds the two top corners and the edge between them.
TEST_F(NineSlice, EachTileModeOfAnEdge) {
  CSprite* s = Sliced(32, 8);
  CNineSliceData* n = s->nineSlice;
  struct Case {
    int32_t mode;
    std::vector<Quad> edge;
  };
  const Case cases[] = {
      {0, {{8, 32, 0, 8, 8, 24, 0, 8}}},
      {1, {{8, 24, 0, 8, 8, 24, 0, 8}, {24, 32, 0, 8, 8, 16, 0, 8}}},
      {2, {{8, 24, 0, 8, 8, 24, 0, 8}, {24, 32, 0, 8, 24, 16, 0, 8}}},
      {3, {{8, 24, 0, 8, 8, 24, 0, 8}}},
      {4, {}},
  };
  for (const Case& c : cases) {
    for (int32_t& m : n->tileModes) m = kNineSliceHidden;
    n->tileModes[1] = c.mode;
    n->cacheDirty = true;
    n->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
    const auto q = Quads(32);
    ASSERT_EQ(q.size(), 4 + c.edge.size()) << "mode " << c.mode;
    ExpectQuad(q[0], {0, 8, 0, 8, 0, 8, 0, 8}, "top-left corner");
    for (size_t i = 0; i < c.edge.size(); ++i) {
      ExpectQuad(q[1 + i], c.edge[i], "mode " + std::to_string(c.mode) + " tile " + std::to_string(i));
    }
    ExpectQuad(q[1 + c.edge.size()], {32, 40, 0, 8, 24, 32, 0, 8}, "top-right corner");
    Discard();
  }
}

TEST_F(NineSlice, MirroredCentreTilesFlipEveryOddColumnAndRow) {
  CSprite* s = Sliced(32, 8);
  CNineSliceData* n = s->nineSlice;
  const int32_t modes[5] = {1, 1, 1, 1, 2};
  for (int i = 0; i < 5; ++i) n->tileModes[i] = modes[i];
  n->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  const auto q = Quads(32);
  // Corners 4, edges 2 tiles each, centre 2 x 2.
  ASSERT_EQ(q.size(), 16u);
  const Quad centre[4] = {{8, 24, 8, 24, 8, 24, 8, 24},
                          {24, 32, 8, 24, 24, 16, 8, 24},
                          {8, 24, 24, 32, 8, 24, 24, 16},
                          {24, 32, 24, 32, 24, 16, 24, 16}};
  for (int i = 0; i < 4; ++i) ExpectQuad(q[6 + i], centre[i], "centre tile " + std::to_string(i));
}

TEST_F(NineSlice, TheCacheIsRebuiltOnlyWhenItsKeysOrSettingsChange) {
  CSprite* s = Sliced(32, 8);
  CSprite* other = Sliced(32, 8);
  CNineSliceData* n = s->nineSlice;
  n->tileModes[4] = kNineSliceRepeat;
  n->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  ASSERT_GT(n->cacheCount, 0);
  Discard();
  // A mark in the cache survives every draw that does not rebuild it.
  const auto marked = [&] { return n->cachePositions[0] == 1000.0f; };
  n->cachePositions[0] = 1000.0f;
  n->Render(5, 5, 40, 40, 0, -1, 1, 0, s, false);
  EXPECT_TRUE(marked()) << "same size, frame and sprite";
  EXPECT_NEAR(Pending()[0].x, 1005.0f, 1e-3) << "drawn from the cache";
  Discard();
  RValue off;
  off.flags = 0;
  RValue_InitReal(&off, 0);
  EXPECT_EQ(Set(n, "enabled", off, ARRAY_INDEX_NONE), "<none>");
  n->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  EXPECT_TRUE(marked()) << "the switch does not touch the cache";
  RValue nine;
  nine.flags = 0;
  RValue_InitReal(&nine, 9);
  EXPECT_EQ(Set(n, "right", nine, ARRAY_INDEX_NONE), "<none>");
  EXPECT_TRUE(n->cacheDirty);
  n->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  EXPECT_FALSE(marked()) << "a margin change rebuilds";
  struct Change {
    float w;
    int32_t frame;
    CSprite* sprite;
  };
  for (const Change c : {Change{41, 0, s}, Change{41, 0, other}, Change{41, 0, s}}) {
    n->cachePositions[0] = 1000.0f;
    n->Render(0, 0, c.w, 40, 0, -1, 1, c.frame, c.sprite, false);
    EXPECT_FALSE(marked()) << "size or sprite changed";
    EXPECT_EQ(n->cachedSprite, c.sprite->index);
  }
  Discard();
  other->SetNineSliceObject(nullptr);
}

TEST_F(NineSlice, AllStretchedNeverBuildsTheCache) {
  CSprite* s = Sliced(32, 8);
  s->nineSlice->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  EXPECT_EQ(s->nineSlice->cacheCount, 0);
  EXPECT_EQ(s->nineSlice->cachePositions, nullptr);
}

// Margins covering the whole image leave no middle source: drawn wider, the middle stays empty
// and the far slices end at the far edges, on both paths.
TEST_F(NineSlice, NoMiddleSourceLeavesTheMiddleEmpty) {
  CSprite* s = Sliced(16, 8);
  s->nineSlice->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  auto q = Quads(16);
  ASSERT_EQ(q.size(), 9u);
  ExpectQuad(q[2], {32, 40, 0, 8, 8, 16, 0, 8}, "right column at the right edge");
  EXPECT_FLOAT_EQ(q[1].l, q[1].r) << "empty middle";
  for (const auto& v : Pending()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.u));
  Discard();
  s->nineSlice->tileModes[4] = kNineSliceRepeat;
  s->nineSlice->Render(0, 0, 40, 40, 0, -1, 1, 0, s, false);
  q = Quads(16);
  ASSERT_EQ(q.size(), 4u) << "the four corners; the edges and centre have no source";
  ExpectQuad(q[3], {32, 40, 32, 40, 8, 16, 8, 16}, "bottom-right corner");
}

// A trimmed frame: the page holds only columns 4..28 of the 32-wide image. Both paths cut the
// slices to the trimmed image and take texture coordinates from its corner.
// The colour word: alpha x 255 truncated, clamped to 0..255 before any conversion.
TEST_F(NineSlice, ColourWordsClampTheirAlpha) {
  CSprite* s = Sliced(32, 8);
  struct Case {
    int32_t colour;
    float alpha;
    uint32_t word;
  };
  const Case cases[] = {{0x123456, 0.5f, 0x7f123456u}, {-1, 1, 0xffffffffu},
                        {0x0000ff, 7, 0xff0000ffu},    {0x0000ff, -3, 0x000000ffu},
                        {0x0000ff, 1e30f, 0xff0000ffu}, {0x0000ff, -1e30f, 0x000000ffu}};
  for (const Case& c : cases) {
    s->nineSlice->Render(0, 0, 32, 32, 0, c.colour, c.alpha, 0, s, false);
    const auto v = Pending();
    ASSERT_EQ(v.size(), 54u);
    EXPECT_EQ(v[0].colour, c.word) << c.alpha;
    Discard();
  }
}

// Sizes from scripts: a region asked to hold millions of tiles keeps a bounded number, and a
// size that is not a number draws nothing.
TEST_F(NineSlice, HugeAndNonFiniteSizesStayBounded) {
  CSprite* s = Sliced(32, 8);
  CNineSliceData* n = s->nineSlice;
  n->tileModes[4] = kNineSliceRepeat;
  n->BuildCache(1e9f, 40, 0, s);
  EXPECT_GT(n->cacheCount, 0);
  EXPECT_LE(n->cacheCount, 6 * (8 + (1 << 18)) + 6 * 4);
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    n->Render(0, 0, bad, 40, 0, -1, 1, 0, s, false);
    n->Render(0, 0, 40, bad, 0, -1, 1, 0, s, false);
  }
  EXPECT_TRUE(Pending().empty());
}

TEST_F(NineSlice, TrimmedFramesAreCutToTheirImage) {
  const int32_t page = Texture(32, 32, Solid(32, 32, kRed));
  CSprite* s = PageSprite(32, 32, 0, 0, page, {{0, 0, 24, 32, 4, 0, 24, 32}});
  auto* n = new CNineSliceData();
  n->left = n->top = n->right = n->bottom = 8;
  n->enabled = true;
  s->SetNineSliceObject(n);
  const Quad top[3] = {{4, 8, 0, 8, 0, 4, 0, 8}, {8, 24, 0, 8, 4, 20, 0, 8}, {24, 28, 0, 8, 20, 24, 0, 8}};
  for (const int32_t centreMode : {kNineSliceStretch, kNineSliceRepeat}) {
    n->tileModes[4] = centreMode;
    n->cacheDirty = true;
    n->Render(0, 0, 32, 32, 0, -1, 1, 0, s, false);
    const auto q = Quads(32);
    ASSERT_GE(q.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      ExpectQuad(q[i], top[i], "centre mode " + std::to_string(centreMode) + " cell " + std::to_string(i));
    }
    Discard();
  }
}

TEST_F(NineSlice, PixelsOfEachRegion) {
  // 24 x 24: corners red, edges green, centre blue, margins 8.
  std::vector<uint32_t> pixels(24 * 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const int edges = (x >= 8 && x < 16) + (y >= 8 && y < 16);
      pixels[static_cast<size_t>(y * 24 + x)] = edges == 0 ? kRed : edges == 1 ? kGreen : kBlue;
    }
  CSprite* s = Sliced(24, 8, 0, 0, pixels);
  s->Render(0, 4, 4);  // through the sprite: natural size
  EXPECT_EQ(Pixel(5, 5), kRed & 0xffffffu);
  Discard();
  s->RenderStretched(0, 4, 4, 56, 56, -1, 1);
  struct Probe {
    int32_t x, y;
    uint32_t colour;
  };
  const Probe probes[] = {{5, 5, kRed},  {11, 11, kRed},   {13, 13, kBlue}, {30, 30, kBlue},
                          {30, 6, kGreen}, {6, 30, kGreen}, {58, 58, kRed},  {58, 30, kGreen}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour & 0xffffffu) << p.x << "," << p.y;
  Discard();
  s->nineSlice->tileModes[4] = kNineSliceHidden;
  s->RenderStretched(0, 4, 4, 56, 56, -1, 1);
  EXPECT_EQ(Pixel(30, 30), 0u) << "hidden centre";
  EXPECT_EQ(Pixel(30, 6), kGreen & 0xffffffu);
  Discard();
  s->nineSlice->tileModes[4] = kNineSliceOnce;
  s->nineSlice->cacheDirty = true;  // as the property setter does
  s->RenderStretched(0, 4, 4, 56, 56, -1, 1);
  EXPECT_EQ(Pixel(13, 13), kBlue & 0xffffffu);
  EXPECT_EQ(Pixel(21, 21), 0u) << "one copy at natural size";
}

TEST_F(NineSlice, PropertiesAndTheirErrors) {
  auto* n = new CNineSliceData();
  RValue out;
  out.flags = 0;
  RValue_InitReal(&out, -7);
  const std::string notArray = "trying to index a property which is not an array";
  for (const char* name : {"left", "top", "right", "bottom", "enabled"}) {
    RValue_InitReal(&out, -7);
    EXPECT_EQ(Get(n, name, 0, &out), notArray) << name;
    EXPECT_EQ(out.real, -7) << "the result is left as it was";
    RValue three;
    three.flags = 0;
    RValue_InitReal(&three, 3);
    EXPECT_EQ(Set(n, name, three, 2), notArray) << name;
    EXPECT_EQ(Get(n, name, ARRAY_INDEX_NONE, &out), "<none>");
    EXPECT_EQ(out.real, 0) << name << " unchanged";
  }
  for (const int32_t bad : {5, -1}) {
    EXPECT_EQ(Get(n, "tilemode", bad, &out),
              "trying to access index " + std::to_string(bad) + " from an array with 5 elements");
  }
  n->cacheDirty = false;
  RValue small = Array({1, 1, 1, 1});
  EXPECT_EQ(Set(n, "tilemode", small, ARRAY_INDEX_NONE),
            "Array passed to tilemode property is too small - should have 5 elements");
  EXPECT_FALSE(n->cacheDirty);
  RValue number;
  number.flags = 0;
  RValue_InitReal(&number, 2);
  EXPECT_EQ(Set(n, "tilemode", number, ARRAY_INDEX_NONE), "<none>");
  EXPECT_FALSE(n->cacheDirty) << "a number changes nothing";
  RValue hollow = Array({});
  hollow.arr->length = 3;  // a length without element storage
  EXPECT_EQ(Set(n, "tilemode", hollow, ARRAY_INDEX_NONE), "Invalid array passed to tilemode property");
  hollow.arr->length = 0;

  RValue modes = Array({1, 2, 3, 4, -1, 9});
  ConsoleText().clear();
  EXPECT_EQ(Set(n, "tilemode", modes, ARRAY_INDEX_NONE), "<none>");
  EXPECT_EQ(ConsoleText(),
            "Invalid mode (-1) passed to tilemode property in nineslice, defaulting to stretch mode\n");
  const int32_t expected[5] = {1, 2, 3, 4, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(n->tileModes[i], expected[i]) << i;
  EXPECT_TRUE(n->cacheDirty);
  RValue seven;
  seven.flags = 0;
  RValue_InitReal(&seven, 7);
  ConsoleText().clear();
  EXPECT_EQ(Set(n, "tilemode", seven, 3), "<none>");
  EXPECT_EQ(n->tileModes[3], 0);
  EXPECT_EQ(ConsoleText(),
            "Invalid mode (7) passed to tilemode property in nineslice, defaulting to stretch mode\n");
  EXPECT_EQ(Set(n, "tilemode", seven, 5), "trying to access index 5 from an array with 5 elements");
  EXPECT_EQ(Get(n, "tilemode", 1, &out), "<none>");
  EXPECT_EQ(out.real, 2);
  RValue whole;
  whole.flags = 0;
  Value_InitUndefined(&whole);
  EXPECT_EQ(Get(n, "tilemode", ARRAY_INDEX_NONE, &whole), "<none>");
  ASSERT_EQ(whole.Kind(), KIND_ARRAY);
  ASSERT_EQ(whole.arr->length, 5);
  EXPECT_EQ(whole.arr->elements[2].real, 3);
  RValue_ReleaseIfRef(&whole);
  for (RValue* v : {&small, &hollow, &modes}) RValue_ReleaseIfRef(v);
}

}  // namespace nine_slice_cases
}  // namespace bw::sprite_draw_test
