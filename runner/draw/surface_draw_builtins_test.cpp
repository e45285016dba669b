// Surfaces drawn onto the frame in every form, read back pixel by pixel.

#include "runner/draw/surface_draw_builtins.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/runner/draw/surface_test_support.h"
#include "runner/base/room.h"

namespace bw {
namespace {

using surface_test::Call;
using surface_test::Fill;
using surface_test::Num;
using surface_test::Surf;
using surface_test::SurfaceTest;
using surface_test::kFrameSize;
namespace dts = bw::device_test_support;

// Pixels read back have alpha in the top byte and red in the lowest, so opaque red is 0xff0000ff.
constexpr uint32_t kBlack = 0xff000000u, kWhite = 0xffffffffu;
constexpr uint32_t kRed = 0xff0000ffu, kGreen = 0xff00ff00u;

// Keeps one small picture whose regions differ in colour, so that a probe shows which part of it
// landed on a pixel and thereby reveals shifts, turns and wrong scales.
class SurfaceDrawing : public SurfaceTest {
 protected:
  // An 8 x 8 picture: red, its right half green, a white 2 x 2 corner at the top left.
  void SetUp() override {
    SurfaceTest::SetUp();
    picture_ = Surface_Create(8, 8, -1, 6);
    ASSERT_GE(picture_, 0);
    // The picture is painted by making it the render target. The pop afterwards matters: without
    // it the tests would draw into the picture instead of the frame.
    ASSERT_TRUE(Surface_PushTarget(0, picture_, -1));
    Graphics::Clear(kRed, 1, 0, 1);
    Fill(4, 0, 4, 8, kGreen);
    Fill(0, 0, 2, 2, kWhite);
    ASSERT_TRUE(Surface_PopTarget());
  }
  void TearDown() override {
    // Tests point the global at a room on their own stack, which is gone by now, so the pointer is
    // cleared before anything else can follow it.
    g_currentRoom = nullptr;
    SurfaceTest::TearDown();
  }
  // The frame cleared to black, the call made, its error kept.
  std::string Draw(BuiltinRoutine fn, std::vector<double> rest) {
    // Clearing before each call keeps pixels from an earlier case from satisfying the probes of
    // the next.
    Graphics::Clear(kBlack, 1, 0, 1);
    // The picture is always argument 0, so the lists in the cases start at argument 1 and are one
    // shorter than the registered counts.
    std::vector<RValue> args{Surf(picture_)};
    for (double v : rest) args.push_back(Num(v));
    return Call(fn, args).error;
  }
  int32_t picture_ = -1;
};

struct Probe {
  int32_t x, y;
  uint32_t expected;
};

TEST_F(SurfaceDrawing, EveryFormPutsThePictureWhereItSays) {
  CRoom room;
  // A room as large as the frame lets the tiles reach every probe.
  room.width = room.height = kFrameSize;
  g_currentRoom = &room;
  struct Case {
    const char* what;
    BuiltinRoutine fn;
    std::vector<double> args;
    std::vector<Probe> probes;
  };
  // Script colours carry no alpha byte, unlike the pixel constants above, and are doubles because
  // script numbers are.
  const double white = 0xFFFFFF, red = 0x0000FF;
  // Probes follow from the picture's layout. Turned by 90 degrees, picture pixel (u, v) lands near
  // (10 + v, 20 - u), so (13, 13) shows u = 6, v = 3, which is green. Tinted red, the green half
  // turns black, as the colours are multiplied. Tiled, (25, 17) is 1, 1 within its 8 x 8 tile and
  // so white; at scale 2, (10, 2) maps to 5, 1, which is green.
  const Case cases[] = {
      {"draw_surface",
       F_DrawSurface,
       {10, 10},
       {{10, 10, kWhite}, {15, 12, kGreen}, {12, 15, kRed}, {9, 9, kBlack}, {18, 10, kBlack}}},
      {"draw_surface_ext scaled",
       F_DrawSurfaceExt,
       {10, 10, 2, 2, 0, white, 1},
       {{13, 13, kWhite}, {20, 12, kGreen}, {15, 20, kRed}, {26, 12, kBlack}}},
      // Turned a quarter about its top-left corner: the picture rises from (10, 20).
      {"draw_surface_ext turned",
       F_DrawSurfaceExt,
       {10, 20, 1, 1, 90, white, 1},
       {{11, 19, kWhite}, {13, 13, kGreen}, {15, 17, kRed}, {11, 21, kBlack}}},
      {"draw_surface_ext coloured",
       F_DrawSurfaceExt,
       {0, 0, 1, 1, 0, red, 1},
       {{1, 1, kRed}, {5, 5, kBlack}}},
      {"draw_surface_part",
       F_DrawSurfacePart,
       {4, 0, 4, 8, 0, 0},
       {{1, 1, kGreen}, {3, 7, kGreen}, {5, 5, kBlack}}},
      {"draw_surface_part_ext",
       F_DrawSurfacePartExt,
       {0, 0, 2, 2, 1, 1, 3, 3, white, 1},
       {{1, 1, kWhite}, {6, 6, kWhite}, {7, 7, kBlack}, {0, 0, kBlack}}},
      {"draw_surface_general",
       F_DrawSurfaceGeneral,
       {4, 0, 4, 8, 2, 2, 1, 1, 0, white, white, white, white, 1},
       {{3, 3, kGreen}, {5, 9, kGreen}, {1, 1, kBlack}, {6, 6, kBlack}}},
      {"draw_surface_stretched",
       F_DrawSurfaceStretched,
       {0, 0, 16, 16},
       {{3, 3, kWhite}, {12, 3, kGreen}, {5, 12, kRed}, {17, 1, kBlack}}},
      {"draw_surface_stretched_ext",
       F_DrawSurfaceStretchedExt,
       {0, 0, 16, 16, red, 1},
       {{3, 3, kRed}, {12, 3, kBlack}, {5, 12, kRed}}},
      // A size of zero or less draws nothing: never a mirrored picture.
      {"draw_surface_stretched empty",
       F_DrawSurfaceStretched,
       {20, 20, 0, 10},
       {{20, 25, kBlack}, {21, 21, kBlack}}},
      {"draw_surface_stretched negative",
       F_DrawSurfaceStretched,
       {20, 20, -8, 8},
       {{15, 25, kBlack}, {21, 21, kBlack}}},
      {"draw_surface_tiled",
       F_DrawSurfaceTiled,
       {0, 0},
       {{1, 1, kWhite}, {9, 1, kWhite}, {25, 17, kWhite}, {13, 1, kGreen}, {3, 5, kRed}}},
      {"draw_surface_tiled_ext",
       F_DrawSurfaceTiledExt,
       {0, 0, 2, 2, white, 1},
       {{3, 3, kWhite}, {19, 3, kWhite}, {10, 2, kGreen}, {5, 6, kRed}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.fn, c.args), "") << c.what;
    // The frame is read straight after each call, since the next call clears it.
    for (const Probe& p : c.probes)
      EXPECT_EQ(dts::BackBufferPixel(p.x, p.y), p.expected)
          << c.what << " at " << p.x << ", " << p.y;
  }
}

TEST_F(SurfaceDrawing, AbsentSurfacesAreReportedAndDrawNothing) {
  CRoom room;
  // The tiled forms leave silently without a room, so one is set to let them get as far as the
  // surface check.
  g_currentRoom = &room;
  struct Case {
    const char* what;
    BuiltinRoutine fn;
    int argc;
  };
  const Case cases[] = {
      {"draw_surface", F_DrawSurface, 3},
      {"draw_surface_ext", F_DrawSurfaceExt, 8},
      {"draw_surface_general", F_DrawSurfaceGeneral, 15},
      {"draw_surface_part", F_DrawSurfacePart, 7},
      {"draw_surface_part_ext", F_DrawSurfacePartExt, 11},
      {"draw_surface_stretched", F_DrawSurfaceStretched, 5},
      {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7},
      {"draw_surface_tiled", F_DrawSurfaceTiled, 3},
      {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7},
  };
  for (const Case& c : cases) {
    Graphics::Clear(kBlack, 1, 0, 1);
    std::vector<RValue> args{Surf(999)};
    // Ones fill the call up to its full count, so the absent surface is the only thing wrong with
    // it.
    for (int i = 1; i < c.argc; ++i) args.push_back(Num(1));
    EXPECT_EQ(Call(c.fn, args).error, "Trying to use non-existing surface.") << c.what;
    // The frame stays black at a pixel that a draw at position 1, 1 would have reached.
    EXPECT_EQ(dts::BackBufferPixel(1, 1), kBlack) << c.what;
  }
}

TEST_F(SurfaceDrawing, TilesNeedARoomAndSayNothingWithout) {
  g_currentRoom = nullptr;
  EXPECT_EQ(Draw(F_DrawSurfaceTiled, {0, 0}), "");
  EXPECT_EQ(dts::BackBufferPixel(1, 1), kBlack);
  // Surface 999 does not exist, yet no error comes back: the missing room ends the call before the
  // surface is looked up.
  EXPECT_EQ(Call(F_DrawSurfaceTiledExt, {Surf(999), Num(0), Num(0), Num(1), Num(1), Num(0), Num(1)})
                .error,
            "");
}

}  // namespace
}  // namespace bw
