// Shapes drawn into the vertex batch on a real context and read back as pixels: the filled and
// outlined form of each shape, colour interpolation, the draw alpha's blend and the circle
// precision, plus the vertex counts that the batch receives.

#include "runner/draw/shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/draw/ellipse_quad.h"
#include "runner/draw/shape_builtins.h"
#include "runner/graphics/render_state_manager.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"

namespace bw::shapes_test {

using testing_io::Call;
using testing_io::Num;

constexpr int32_t kSize = 64;
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

class Shapes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize)); }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    Draw_InitCircleTables();
    Draw_SetAlpha(1);
    Draw_SetColour(kWhite);
    Draw_SetDepth(0);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
  void TearDown() override {
    GR_EndFrame(false);
    Draw_InitCircleTables();
    Draw_SetAlpha(1);
  }
  // The pixel's colour without its alpha byte.
  static uint32_t Rgb(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y) & 0xFFFFFFu; }
  static bool Lit(int32_t x, int32_t y) { return Rgb(x, y) != 0; }
  // Lit at the pixel or a neighbour: where a line along a pixel boundary falls is the
  // rasteriser's choice.
  static bool NearLit(int32_t x, int32_t y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Lit(x + dx, y + dy)) return true;
    return false;
  }
  // The pixels of a row (or column) that are lit, as a text of '#' and '.'.
  static std::string Row(int32_t y, int32_t from, int32_t to) {
    std::string s;
    for (int32_t x = from; x <= to; ++x) s += Lit(x, y) ? '#' : '.';
    return s;
  }
  static std::string Column(int32_t x, int32_t from, int32_t to) {
    std::string s;
    for (int32_t y = from; y <= to; ++y) s += Lit(x, y) ? '#' : '.';
    return s;
  }
  static int32_t PendingCount() {
    int32_t n = 0;
    Graphics_VertexBatchPending(&n);
    return n;
  }
};

TEST_F(Shapes, FilledRectangleIncludesItsWholeRightAndBottomEdge) {
  struct Case {
    float x1, y1, x2, y2;
    const char* row;  // pixels 0..12 of the middle row
  };
  const Case cases[] = {
      {0, 0, 10, 10, "###########.."},     // 0 to 11.01: eleven pixels
      {10, 10, 0, 0, ".#########..."},     // ordered after the offset: 1 to 10.01
      {0, 0, 10.5f, 10.5f, "###########.."},  // 0 to 11.5, no hundredth for a fraction
  };
  for (const Case& c : cases) {
    Graphics::Clear(0xFF000000u, 1, 0, 7);
    Direct_draw_rectangle(c.x1, c.y1, c.x2, c.y2, false);
    EXPECT_EQ(Row(5, 0, 12), c.row) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(Column(5, 0, 12), c.row) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(Shapes, OutlinedRectangleLightsItsBorderAndCornersOnly) {
  Call(F_draw_rectangle, {Num(10), Num(10), Num(30), Num(20), Num(1)});
  // A strip of 5 then 4 corner points: the points are what is pending.
  EXPECT_EQ(PendingCount(), 4);
  for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {31, 10}, {10, 15}, {10, 21}, {20, 21}, {31, 21}})
    EXPECT_TRUE(NearLit(x, y)) << x << "," << y;
  EXPECT_FALSE(NearLit(20, 15)) << "the inside stays clear";
  EXPECT_FALSE(Lit(5, 5));
}

TEST_F(Shapes, RectangleCornersInterpolateTheirColours) {
  Call(F_draw_rectangle_colour,
       {Num(0), Num(0), Num(39), Num(39), Num(kRed), Num(kGreen), Num(kBlue), Num(kWhite), Num(0)});
  EXPECT_GE(Rgb(0, 0) & 0xFF, 0xF0u) << "top-left is red";
  EXPECT_LT((Rgb(0, 0) >> 8) & 0xFF, 0x10u);
  EXPECT_GE((Rgb(39, 0) >> 8) & 0xFF, 0xF0u) << "top-right is green";
  EXPECT_GE((Rgb(39, 39) >> 16) & 0xFF, 0xF0u) << "bottom-right is blue";
  EXPECT_GE(Rgb(1, 39) & 0xFF, 0xF0u) << "bottom-left is white";
  EXPECT_GE((Rgb(1, 39) >> 8) & 0xFF, 0xF0u);
  // Half way along the top edge red and green are both about half.
  const uint32_t mid = Rgb(20, 0);
  EXPECT_NEAR(static_cast<int>(mid & 0xFF), 128, 12);
  EXPECT_NEAR(static_cast<int>((mid >> 8) & 0xFF), 128, 12);
}

TEST_F(Shapes, DrawAlphaBlendsOverWhatIsThere) {
  Draw_SetColour(kWhite);
  Direct_draw_rectangle(0, 0, 20, 20, false);
  Draw_SetAlpha(0.5f);  // alpha byte 127
  Draw_SetColour(kRed);
  Direct_draw_rectangle(10, 0, 30, 20, false);
  Call(F_draw_circle_colour, {Num(50), Num(50), Num(8), Num(kGreen), Num(kGreen), Num(0)});
  const uint32_t overWhite = Rgb(15, 10), overBlack = Rgb(25, 10), circle = Rgb(50, 50);
  EXPECT_EQ(overWhite & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>((overWhite >> 8) & 0xFF), 128, 2) << "white half covered by red";
  EXPECT_NEAR(static_cast<int>(overBlack & 0xFF), 127, 2) << "black half covered by red";
  EXPECT_EQ((overBlack >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>((circle >> 8) & 0xFF), 127, 2) << "a given colour takes the draw alpha";
}

TEST_F(Shapes, PointsAndThinLinesLandOneOffsetAlong) {
  Call(F_draw_point, {Num(4), Num(4)});
  const auto point = device_test_support::PendingVertices<Graphics::ColourVertex>();
  ASSERT_EQ(point.size(), 1u);
  EXPECT_EQ(point[0].x, 4 + kShapeOffsetX);
  EXPECT_EQ(point[0].y, 4 + kShapeOffsetY);
  EXPECT_EQ(point[0].colour, 0xFFFFFFFFu);
  int lit = 0;
  for (int y = 2; y <= 7; ++y)
    for (int x = 2; x <= 7; ++x) lit += Lit(x, y);
  EXPECT_EQ(lit, 1) << "one pixel for a point";

  Call(F_draw_point_colour, {Num(20), Num(20), Num(kBlue)});
  EXPECT_EQ(device_test_support::PendingVertices<Graphics::ColourVertex>()[0].colour, 0xFFFF0000u);

  Call(F_draw_line, {Num(10), Num(40), Num(50), Num(40)});
  EXPECT_EQ(Row(40, 12, 48) + Row(41, 12, 48), std::string(37, '#') + std::string(37, '.'))
      << "a horizontal line is one row";
  Call(F_draw_line_colour, {Num(10), Num(50), Num(50), Num(50), Num(kRed), Num(kBlue)});
  const uint32_t left = Rgb(13, 50), right = Rgb(48, 50);
  EXPECT_GT(left & 0xFF, (left >> 16) & 0xFF) << "red end";
  EXPECT_GT((right >> 16) & 0xFF, right & 0xFF) << "blue end";
}

TEST_F(Shapes, WideLinesCoverTheirWidthAndNothingForNoLength) {
  Call(F_draw_line_width, {Num(10), Num(20), Num(50), Num(20), Num(8)});
  // Centre y 21 (with the offset), 4 either side: rows 17..24.
  EXPECT_EQ(Column(30, 14, 27), "...########...");
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  const int32_t before = PendingCount();
  Call(F_draw_line_width, {Num(30), Num(30), Num(30), Num(30), Num(8)});
  Call(F_draw_line_width_colour, {Num(30), Num(30), Num(30), Num(30), Num(8), Num(kRed), Num(kRed)});
  EXPECT_EQ(PendingCount(), before) << "no vertices for a line of no length";
  Call(F_draw_line_width_colour, {Num(31), Num(10), Num(31), Num(50), Num(6), Num(kRed), Num(kGreen)});
  EXPECT_GT(Rgb(32, 12) & 0xFF, 0xC0u);
  EXPECT_GT((Rgb(32, 48) >> 8) & 0xFF, 0xC0u);
}

TEST_F(Shapes, CirclesFollowThePrecisionFilledOrOutlined) {
  // Filled circles of one colour up to a radius of 32 are one quad of the polygon's picture;
  // larger ones, and outlines, are the polygon itself.
  struct Case {
    int32_t precision;
    bool outline;
    int32_t radius;
    int32_t vertices;
  };
  for (const Case& c : {Case{24, false, 40, 72}, Case{24, false, 20, 6}, Case{64, false, 32, 6},
                        Case{24, true, 20, 25}, Case{8, false, 40, 24}, Case{64, true, 20, 65}}) {
    Draw_SetCirclePrecision(c.precision);
    Graphics::FlushBatch();
    Call(F_draw_circle, {Num(32), Num(32), Num(c.radius), Num(c.outline)});
    EXPECT_EQ(PendingCount(), c.vertices) << c.precision << " " << c.outline << " " << c.radius;
  }
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Draw_SetCirclePrecision(24);
  Call(F_draw_circle, {Num(20), Num(20), Num(10), Num(0)});
  Call(F_draw_circle, {Num(44), Num(44), Num(10), Num(1)});
  EXPECT_TRUE(Lit(21, 21)) << "filled centre";
  EXPECT_TRUE(Lit(21, 14)) << "filled inside";
  EXPECT_FALSE(Lit(21, 6)) << "outside the filled circle";
  EXPECT_FALSE(Lit(45, 45)) << "an outline leaves its centre";
  EXPECT_TRUE(Lit(55, 45) || Lit(54, 45)) << "an outline's right edge";
  // At precision 4 the circle is a diamond: a point of the circle's box at 45 degrees from the
  // centre lies outside it.
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Draw_SetCirclePrecision(4);
  Call(F_draw_circle, {Num(31), Num(31), Num(20), Num(0)});
  EXPECT_TRUE(Lit(32, 14));
  EXPECT_FALSE(Lit(19, 19)) << "a diamond has no round shoulder";
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Draw_SetCirclePrecision(64);
  Call(F_draw_circle, {Num(31), Num(31), Num(20), Num(0)});
  EXPECT_TRUE(Lit(19, 19)) << "a round circle has";
}

TEST_F(Shapes, EllipseAndCircleColoursRunFromCentreToEdge) {
  Call(F_draw_circle_colour, {Num(31), Num(31), Num(24), Num(kRed), Num(kBlue), Num(0)});
  const uint32_t centre = Rgb(32, 32), nearEdge = Rgb(32 + 22, 32);
  EXPECT_GT(centre & 0xFF, 0xF0u);
  EXPECT_LT((centre >> 16) & 0xFF, 0x10u);
  EXPECT_GT((nearEdge >> 16) & 0xFF, 0xD0u);
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Call(F_draw_ellipse_colour, {Num(0), Num(20), Num(60), Num(40), Num(kGreen), Num(kRed), Num(0)});
  EXPECT_GT((Rgb(31, 31) >> 8) & 0xFF, 0xF0u);
  EXPECT_TRUE(Lit(5, 31)) << "wide";
  EXPECT_FALSE(Lit(31, 15)) << "and flat";
  Graphics::FlushBatch();
  Call(F_draw_ellipse, {Num(0), Num(20), Num(60), Num(40), Num(1)});
  EXPECT_EQ(PendingCount(), 25);
}

// A small filled circle or ellipse drawn as one quad lights the pixels its polygon lights, in the
// same colour and blend, but for pixels on the polygon's edge: every pixel the two drawings
// disagree on is at the edge of both (lit in one with an unlit neighbour, unlit in the other
// with a lit one).
TEST_F(Shapes, SmallFilledEllipsesAsOneQuadMatchTheirPolygonWithinAPixel) {
  struct Case {
    float x1, y1, x2, y2;
    int32_t precision;
  };
  const Case cases[] = {{12.3f, 12.7f, 28.3f, 28.7f, 24},  // a radius-8 circle off the pixel grid
                        {30.0f, 30.0f, 33.0f, 33.0f, 24},  // a radius of a pixel and a half
                        {0.5f, 0.5f, 62.5f, 62.5f, 64},    // the largest radius drawn so
                        {11.3f, 10.8f, 51.3f, 50.8f, 4},   // a diamond, its edges off the pixel centres
                        {2.25f, 25.6f, 58.1f, 37.9f, 8}};  // a flat octagon
  constexpr uint32_t kColour = 0x3080F0u;
  auto draw = [&](const Case& c, bool quad) {
    Graphics::Clear(0xFF204060u, 1, 0, 7);
    Graphics::FlushBatch();
    Draw_EllipseQuadAllowed() = quad;
    Call(F_draw_ellipse, {Num(c.x1), Num(c.y1), Num(c.x2), Num(c.y2), Num(0)});
    Draw_EllipseQuadAllowed() = true;
    EXPECT_EQ(PendingCount(), quad ? 6 : 3 * c.precision) << "the drawing taken";
    return device_test_support::BackBufferSquare(kSize);
  };
  Draw_SetColour(kColour);
  Draw_SetAlpha(0.5f);
  for (const Case& c : cases) {
    Draw_SetCirclePrecision(c.precision);
    const std::vector<uint32_t> polygon = draw(c, false), quad = draw(c, true);
    ASSERT_EQ(polygon.size(), size_t{kSize * kSize});
    ASSERT_EQ(quad.size(), size_t{kSize * kSize});
    const uint32_t back = polygon[0] & 0xFFFFFFu;
    auto lit = [&](const std::vector<uint32_t>& p, int32_t x, int32_t y) {
      if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
      return (p[static_cast<size_t>(y) * kSize + x] & 0xFFFFFFu) != back;
    };
    auto neighbour = [&](const std::vector<uint32_t>& p, int32_t x, int32_t y, bool value) {
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if ((dx != 0 || dy != 0) && lit(p, x + dx, y + dy) == value) return true;
      return false;
    };
    int32_t litPixels = 0, edgeDifferences = 0, farDifferences = 0, colourDifferences = 0;
    for (int32_t y = 0; y < kSize; ++y) {
      for (int32_t x = 0; x < kSize; ++x) {
        const bool a = lit(polygon, x, y), b = lit(quad, x, y);
        litPixels += a;
        if (a && b && (polygon[static_cast<size_t>(y) * kSize + x] & 0xFFFFFFu) !=
                          (quad[static_cast<size_t>(y) * kSize + x] & 0xFFFFFFu))
          ++colourDifferences;
        if (a == b) continue;
        const std::vector<uint32_t>& on = a ? polygon : quad;
        const std::vector<uint32_t>& off = a ? quad : polygon;
        if (neighbour(on, x, y, false) && neighbour(off, x, y, true)) ++edgeDifferences;
        else ++farDifferences;
      }
    }
    EXPECT_GT(litPixels, 4) << c.x1 << " " << c.precision;
    EXPECT_EQ(farDifferences, 0) << c.x1 << " " << c.precision;
    EXPECT_EQ(colourDifferences, 0) << c.x1 << " " << c.precision;
    // Disagreement is rare even on the edge: the two place it within an eighth of a pixel (an
    // edge through pixel centres, where each drawing settles the ties its own way, is not tried).
    EXPECT_LE(edgeDifferences, litPixels / 20 + 2) << c.x1 << " " << c.precision;
  }
}

// Under a state where the rest of the quad would show, or its edge texels blend, the polygon is
// drawn instead: a user of those states sees the pixels it always saw.
TEST_F(Shapes, SmallFilledCirclesStayPolygonsWhereTheQuadWouldShow) {
  struct Case {
    const char* name;
    void (*set)();
    void (*unset)();
  };
  const Case cases[] = {
      {"filtered sampling", [] { GR_SetTextureInterpolation(true); }, [] { GR_SetTextureInterpolation(false); }},
      {"blending off", [] { Graphics_RenderStates().SetRenderState(kRsBlendEnable, 0); },
       [] { Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1); }},
      {"maximum blend", [] { GR_SetBlendMode(2); }, [] { GR_SetBlendMode(0); }},
      {"depth written", [] { Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1); },
       [] { Graphics_RenderStates().SetRenderState(kRsZTestEnable, 0); }},
      {"wireframe", [] { Graphics_RenderStates().SetRenderState(kRsFillMode, 2); },
       [] { Graphics_RenderStates().SetRenderState(kRsFillMode, 3); }},
  };
  for (const Case& c : cases) {
    Graphics::FlushBatch();
    c.set();
    Call(F_draw_circle, {Num(32), Num(32), Num(8), Num(0)});
    EXPECT_EQ(PendingCount(), 72) << c.name;
    Graphics::FlushBatch();
    c.unset();
  }
  Graphics::FlushBatch();
  Call(F_draw_circle_colour, {Num(32), Num(32), Num(8), Num(kRed), Num(kBlue), Num(0)});
  EXPECT_EQ(PendingCount(), 72) << "a centre colour apart from the edge's";
}

TEST_F(Shapes, RoundedRectanglesCutTheirCorners) {
  Graphics::FlushBatch();
  Call(F_draw_roundrect, {Num(4), Num(4), Num(40), Num(30), Num(1)});
  EXPECT_EQ(PendingCount(), 29) << "an outline strip of precision + 5 points";
  Graphics::FlushBatch();
  Call(F_draw_roundrect_ext, {Num(4), Num(4), Num(40), Num(30), Num(16), Num(16), Num(0.3)});
  EXPECT_EQ(PendingCount(), 29) << "0.3 is above 0: an outline";
  Graphics::FlushBatch();
  Call(F_draw_roundrect, {Num(4), Num(4), Num(40), Num(30), Num(0.3)});
  EXPECT_EQ(PendingCount(), 84) << "0.3 is not above 0.5: filled, 28 triangles";
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Call(F_draw_roundrect_colour_ext,
       {Num(4), Num(4), Num(44), Num(34), Num(16), Num(16), Num(kRed), Num(kGreen), Num(0)});
  EXPECT_FALSE(Lit(5, 5)) << "the corner is cut";
  EXPECT_TRUE(Lit(25, 5)) << "the top edge is straight";
  EXPECT_TRUE(Lit(5, 20)) << "the left edge is straight";
  EXPECT_GT(Rgb(25, 20) & 0xFF, 0x80u) << "red towards the centre";
  // Corners larger than the box turn it into an ellipse: a point near the box's corner is out.
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Call(F_draw_roundrect_ext, {Num(4), Num(4), Num(44), Num(44), Num(200), Num(200), Num(0)});
  EXPECT_TRUE(Lit(25, 25));
  EXPECT_FALSE(Lit(9, 9));
}

TEST_F(Shapes, TrianglesFilledOrOutlined) {
  Call(F_draw_triangle_colour, {Num(0), Num(0), Num(40), Num(0), Num(0), Num(40), Num(kRed), Num(kGreen),
                                Num(kBlue), Num(0)});
  EXPECT_GT(Rgb(2, 2) & 0xFF, 0xE0u);
  EXPECT_GT((Rgb(37, 1) >> 8) & 0xFF, 0xD0u);
  EXPECT_GT((Rgb(1, 37) >> 16) & 0xFF, 0xD0u);
  EXPECT_FALSE(Lit(30, 30));
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Graphics::FlushBatch();
  Call(F_draw_triangle, {Num(10), Num(10), Num(50), Num(10), Num(10), Num(50), Num(0.3)});
  EXPECT_EQ(PendingCount(), 4) << "0.3 > 0: an outline strip that closes on its first point";
  EXPECT_TRUE(NearLit(30, 11));
  EXPECT_TRUE(NearLit(11, 30));
  EXPECT_FALSE(NearLit(20, 20)) << "the outline's inside stays clear";
}

TEST_F(Shapes, ArrowHasALineAndAHeadAtItsEnd) {
  Graphics::FlushBatch();
  Call(F_draw_arrow, {Num(20), Num(20), Num(20), Num(20), Num(10)});
  EXPECT_EQ(PendingCount(), 0) << "nothing for equal ends";
  Call(F_draw_arrow, {Num(4), Num(30), Num(50), Num(30), Num(12)});
  const auto head = device_test_support::PendingVertices<Graphics::TexturedVertex>();
  ASSERT_EQ(head.size(), 3u);
  EXPECT_FLOAT_EQ(head[1].x, 51);  // the tip
  EXPECT_FLOAT_EQ(head[0].x, 51 - 12);
  EXPECT_FLOAT_EQ(head[0].y, 31 + 4);  // 2/3 of the head's length wide
  EXPECT_FLOAT_EQ(head[2].y, 31 - 4);
  EXPECT_TRUE(NearLit(20, 31)) << "the shaft";
  EXPECT_TRUE(Lit(42, 33)) << "the head";
  EXPECT_FALSE(NearLit(20, 34));
  Graphics::Clear(0xFF000000u, 1, 0, 7);
  Call(F_draw_arrow, {Num(10), Num(10), Num(16), Num(10), Num(30)});
  const auto shortHead = device_test_support::PendingVertices<Graphics::TexturedVertex>();
  EXPECT_FLOAT_EQ(shortHead[0].x, 11) << "a head longer than the line is as long as the line";
}

TEST_F(Shapes, ButtonShowsLightAndDarkHalvesAroundTheDrawColour) {
  Draw_SetColour(kRed);
  Call(F_draw_button, {Num(0), Num(0), Num(40), Num(40), Num(1)});
  EXPECT_EQ(Rgb(1, 1), 0xFFFFFFu) << "light top-left when up";
  EXPECT_EQ(Rgb(39, 39), 0x808080u) << "dark bottom-right";
  EXPECT_EQ(Rgb(20, 20), kRed);
  Call(F_draw_button, {Num(0), Num(0), Num(40), Num(40), Num(0)});
  EXPECT_EQ(Rgb(1, 1), 0x808080u) << "pressed: the halves swap";
  EXPECT_EQ(Rgb(39, 39), 0xFFFFFFu);
}

TEST_F(Shapes, HealthBarFillsByAmountInItsBlendedColour) {
  struct Case {
    double amount, direction;
    int32_t x, y;      // a pixel that must be bar
    int32_t ox, oy;    // a pixel that must be back (-1: none)
    uint32_t bar;
  };
  // Back white, min red, max blue: the mid colour is their even blend, 0x800080, and a quarter
  // is red and mid blended evenly, 0x4000C0 (191.5 rounds to 192).
  const Case cases[] = {
      {150, 0, 38, 5, -1, -1, kBlue},      // clamped to 100: full, in the max colour
      {50, 0, 10, 5, 30, 5, 0x800080},     // half from the left, in the mid colour
      {50, 1, 30, 5, 10, 5, 0x800080},     // from the right
      {25, 2, 5, 3, 5, 30, 0x4000C0},      // from the top
      {25, 3, 5, 38, 5, 10, 0x4000C0},     // from the bottom
      {75, 7, 25, 5, 35, 5, 0xC00040},     // any other direction grows from the left
  };
  for (const Case& c : cases) {
    Graphics::Clear(0xFF000000u, 1, 0, 7);
    Call(F_draw_healthbar, {Num(0), Num(0), Num(39), Num(39), Num(c.amount), Num(kWhite), Num(kRed),
                            Num(kBlue), Num(c.direction), Num(1), Num(0)});
    EXPECT_EQ(Rgb(c.x, c.y), c.bar) << c.amount << " " << c.direction;
    if (c.ox >= 0) {
      EXPECT_EQ(Rgb(c.ox, c.oy), kWhite) << c.amount << " " << c.direction;
    }
  }
  // Borders in black over a grey frame: the outline runs along the box's left edge.
  constexpr uint32_t kGrey = 0x404040;
  Graphics::Clear(0xFF000000u | kGrey, 1, 0, 7);
  Call(F_draw_healthbar, {Num(4), Num(4), Num(39), Num(39), Num(0), Num(kWhite), Num(kRed), Num(kBlue),
                          Num(0), Num(1), Num(1)});
  EXPECT_EQ(Rgb(20, 20), kWhite) << "amount 0 shows only the back";
  EXPECT_TRUE(Rgb(3, 20) == 0 || Rgb(4, 20) == 0) << "and its black border";
  Graphics::Clear(0xFF000000u | kGrey, 1, 0, 7);
  Call(F_draw_healthbar, {Num(4), Num(4), Num(39), Num(39), Num(100), Num(kWhite), Num(kRed), Num(kBlue),
                          Num(0), Num(0), Num(1)});
  EXPECT_EQ(Rgb(20, 20), kBlue);
  EXPECT_TRUE(Rgb(3, 20) == 0 || Rgb(4, 20) == 0) << "the bar's own border without a back";
  Graphics::Clear(0xFF000000u | kGrey, 1, 0, 7);
  Call(F_draw_healthbar, {Num(4), Num(4), Num(39), Num(39), Num(100), Num(kWhite), Num(kRed), Num(kBlue),
                          Num(0), Num(0), Num(0)});
  EXPECT_EQ(Rgb(3, 20), kGrey) << "no border asked";
}

TEST_F(Shapes, DrawPathReportsAMissingPath) {
  EXPECT_EQ(Call(F_draw_path, {Num(9999), Num(0), Num(0), Num(1)}).error, "Trying to drawn non-existing path.");
}

}  // namespace bw::shapes_test
