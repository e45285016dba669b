// Clears, pixel reads and script-built primitives on a real context, read back as pixels.

#include "runner/draw/clear_primitive_builtins.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/draw/primitive_builder.h"
#include "runner/draw/shapes.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"

namespace bw::clear_primitive_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Undef;

// Side of the square target in pixels; vertex coordinates of 32 in the tests below lie on its far
// edge.
constexpr int32_t kSize = 32;

// One device serves the whole suite, while each test starts with alpha 1, white, depth 0 and a
// newly begun black frame, so expected pixels can be written as literals. A test that changes the
// viewport or switches on depth testing puts that back itself, or later tests would draw under it.
class ClearsAndPrimitives : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize)); }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    Draw_SetAlpha(1);
    Draw_SetColour(0xFFFFFF);
    Draw_SetDepth(0);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
  }
  // Closes the frame SetUp began, so the next test can begin its own.
  void TearDown() override { GR_EndFrame(false); }
  static uint32_t Pixel(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y); }
  // Vertices queued in the batch but not yet drawn; 0 means that something has flushed them.
  static int32_t PendingCount() {
    int32_t n = 0;
    Graphics_VertexBatchPending(&n);
    return n;
  }
};

TEST_F(ClearsAndPrimitives, ClearsSetColourAndAlphaAndDrawWhatWasQueuedFirst) {
  Direct_draw_rectangle(0, 0, 5, 5, false);
  Call(F_draw_clear, {Num(0x0000FF)});
  EXPECT_EQ(PendingCount(), 0) << "the queued rectangle was drawn before the clear";
  EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu) << "the clear is opaque";
  Call(F_draw_clear_alpha, {Num(0x0000FF), Num(0.5)});
  // Half of 255 is 127.5, cut down to 127, which is 0x7F in the top byte.
  EXPECT_EQ(Pixel(10, 10), 0x7F0000FFu);
  Call(F_draw_clear_alpha, {Num(0x00FF00), Num(1.5)});
  EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u) << "alpha above 1 is opaque";
  Call(F_draw_clear_ext, {Num(0xFF0000), Num(0.2)});
  EXPECT_EQ(Pixel(10, 10), 0x33FF0000u);
}

TEST_F(ClearsAndPrimitives, AClearOfPartOfTheTargetCoversItsViewportOnly) {
  struct Case {
    // An 8 by 8 viewport at (8, 8) covers pixels 8 to 15 on each axis, so (10, 10) lies inside it
    // and (2, 2) outside.
    int32_t w, h;           // the viewport from (8, 8)
    uint32_t inside, outside;  // pixels (10, 10) and (2, 2) afterwards
  };
  const Case cases[] = {
      {8, 8, 0xFF0000FFu, 0xFFFFFFFFu},  // the quad clears its viewport only
      {0, 8, 0xFFFFFFFFu, 0xFFFFFFFFu},  // an empty viewport clears nothing
      {8, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    // White over the whole target makes an untouched pixel differ from the red clear and from the
    // black the frame began with.
    Direct_draw_rectangle(0, 0, kSize - 1, kSize - 1, false);  // queued: drawn before the clear
    Graphics_DeviceSetViewport(8, 8, c.w, c.h, 0, 1);
    Graphics::Clear(0xFF0000FFu, 1.0f, 0, 1);
    // Holds for the empty viewports too: the queue is drawn even when the clear then covers
    // nothing.
    EXPECT_EQ(PendingCount(), 0) << c.w << " x " << c.h;
    // The full viewport is restored so that the next case's rectangle covers the whole target
    // again.
    Graphics_DeviceSetViewport(0, 0, kSize, kSize, 0, 1);
    EXPECT_EQ(Pixel(10, 10), c.inside) << c.w << " x " << c.h;
    EXPECT_EQ(Pixel(2, 2), c.outside) << c.w << " x " << c.h;
  }
}

TEST_F(ClearsAndPrimitives, ClearExtClearsOnlyWhatIsPresent) {
  // Green marks the target: the calls below must either fail or leave colour alone, so any other
  // value at (3, 3) shows a stray clear.
  Call(F_draw_clear, {Num(0x00FF00)});
  // No arguments at all is valid and clears nothing.
  EXPECT_EQ(Call(F_draw_clear_ext, {}).error, "");
  EXPECT_EQ(Call(F_draw_clear_ext, {Undef(), Undef(), Num(1), Num(0)}).error, "");
  EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u) << "depth and stencil only: the colour stays";
  EXPECT_EQ(Call(F_draw_clear_ext, {Num(0xFF)}).error,
            "draw_clear_ext() - argument alpha must be specified if argument col is not undefined");
  EXPECT_EQ(Call(F_draw_clear_ext, {Undef(), Num(1)}).error,
            "draw_clear_ext() - argument col must be specified if argument alpha is not undefined");
  EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u) << "nothing cleared after a pairing error";
  EXPECT_EQ(Call(F_draw_clear_depth, {Num(1), Num(2)}).error,
            "draw_clear_depth() - should be passed a single parameter");
  EXPECT_EQ(Call(F_draw_clear_stencil, {}).error,
            "draw_clear_stencil() - should be passed a single parameter");
  EXPECT_EQ(Call(F_draw_clear_depth, {Num(1)}).error, "");
  EXPECT_EQ(Call(F_draw_clear_stencil, {Num(0)}).error, "");
  EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
}

TEST_F(ClearsAndPrimitives, DepthClearDecidesWhatADepthTestedShapeCovers) {
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
  // With depth writes off, the first rectangle can't leave its own depth behind; what the second
  // is tested against comes from the clear alone.
  Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 0);
  Graphics_RenderStates().SetRenderState(kRsZFunc, 4);  // less or equal
  Draw_SetDepth(0.5f);
  Call(F_draw_clear_depth, {Num(0)});
  Direct_draw_rectangle(0, 0, 9, 9, false);
  // Drawn now, while the buffer still holds the first clear's depth, so the two rectangles meet
  // different depths.
  Graphics::FlushBatch();
  const uint32_t hidden = Pixel(4, 4);
  Call(F_draw_clear_depth, {Num(1)});
  Direct_draw_rectangle(0, 0, 9, 9, false);
  const uint32_t shown = Pixel(4, 4);
  // Flushed at once after being switched off, so that depth testing doesn't carry over into later
  // tests.
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 0);
  Graphics_RenderStates().Flush();
  // Only a difference is required, so the test doesn't depend on which of the two clears hides the
  // shape.
  EXPECT_NE(hidden, shown) << "the depth cleared to one side of the shape's depth, then the other";
}

TEST_F(ClearsAndPrimitives, GetPixelKeepsOrDropsTheAlphaByte) {
  // An alpha other than 0 or 1 gives the top byte a value that shows whether it was kept:
  // 0x7F336699 against 0x336699.
  Call(F_draw_clear_alpha, {Num(0x336699), Num(0.5)});
  EXPECT_EQ(Call(F_draw_getpixel, {Num(7), Num(7)}).real(), 0x336699);
  EXPECT_EQ(Call(F_draw_getpixel_ext, {Num(7), Num(7)}).real(), 0x7F336699);
  Direct_draw_rectangle(20, 20, 29, 29, false);  // queued: the read draws it first
  EXPECT_EQ(Call(F_draw_getpixel, {Num(25), Num(25)}).real(), 0xFFFFFF);
  EXPECT_EQ(Call(F_draw_getpixel, {Num(500), Num(7)}).real(), 0) << "outside the frame";
}

TEST_F(ClearsAndPrimitives, EachPrimitiveKindDrawsItsWholePrimitives) {
  struct Case {
    int32_t kind;
    int32_t vertices;     // added
    int32_t drawn;        // handed to the batch
    int32_t x, y;         // a pixel the primitive covers (-1: none)
  };
  // Vertices at pixel centres (script vertices take no offset): 0 (4,4) 1 (20,4) 2 (4,20)
  // 3 (20,20) 4 (28,4).
  const float xs[] = {4.5f, 20.5f, 4.5f, 20.5f, 28.5f}, ys[] = {4.5f, 4.5f, 20.5f, 20.5f, 4.5f};
  // The probe pixels are chosen to tell primitives apart. The first triangle covers x + y up to
  // about 24, so (8, 8) is in it, while (16, 16) is reached only by the strip's second triangle.
  // The drawn column counts vertices, not primitives.
  const Case cases[] = {
      {1, 3, 3, 20, 4},   // points
      {2, 3, 3, 12, 4},   // a line list of 3 hands all 3 over (one whole line)
      {3, 3, 3, 12, 12},  // a strip: (20,4) to (4,20) is its second line
      {4, 2, 0, -1, -1},  // a triangle list of 2 draws nothing
      {4, 4, 4, 8, 8},    // of 4 hands all 4 over
      {5, 4, 4, 16, 16},  // a strip of two triangles covers the square
      {6, 3, 3, 8, 8},    // a fan
      {7, 4, 0, -1, -1},  // no such kind
  };
  for (const Case& c : cases) {
    // Each case starts from black with an empty batch; otherwise pixels or vertices of the case
    // before could satisfy it.
    Graphics::Clear(0xFF000000u, 1, 0, 7);
    Graphics::FlushBatch();
    Call(F_draw_primitive_begin, {Num(c.kind)});
    for (int32_t i = 0; i < c.vertices; ++i) Call(F_draw_vertex, {Num(xs[i]), Num(ys[i])});
    Call(F_draw_primitive_end, {});
    // Counted before the pixel is read, because reading draws what is queued and would leave
    // nothing to count.
    EXPECT_EQ(PendingCount(), c.drawn) << c.kind;
    if (c.x >= 0) {
      EXPECT_EQ(Pixel(c.x, c.y) & 0xFFFFFF, 0xFFFFFFu) << c.kind;
    } else {
      // Pixel (8, 8) lies inside the triangle of vertices 0 to 2, so it would turn white if a kind
      // that should draw nothing drew one.
      EXPECT_EQ(Pixel(8, 8) & 0xFFFFFF, 0u) << c.kind;
    }
  }
}

TEST_F(ClearsAndPrimitives, VertexColoursAndTheVertexLimit) {
  Call(F_draw_primitive_begin, {Num(4)});
  Call(F_draw_vertex_colour, {Num(0), Num(0), Num(0x0000FF), Num(1)});
  Call(F_draw_vertex_colour, {Num(32), Num(0), Num(0x0000FF), Num(1)});
  // Mixes a textured vertex into the same primitive, so both vertex calls must add to one list
  // with their own colour and alpha.
  Call(F_draw_vertex_texture_colour, {Num(0), Num(32), Num(0), Num(0), Num(0xFF0000), Num(0.5)});
  Call(F_draw_primitive_end, {});
  // Taken while the vertices are still queued; the pixel reads further down would draw them.
  const auto v = device_test_support::PendingVertices<Graphics::TexturedVertex>();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].colour, 0xFF0000FFu);
  EXPECT_EQ(v[2].colour, 0x7FFF0000u);
  // The centre of pixel (2, 1) is 1.5 of 32 down from the red edge, so the blue corner adds only
  // about 5 percent there.
  EXPECT_GT(Pixel(2, 1) & 0xFF, 0xC0u) << "red along the top";
  EXPECT_LT((Pixel(2, 1) >> 16) & 0xFF, 0x40u);
  // Ending again hands the same vertices over again.
  Graphics::FlushBatch();
  Call(F_draw_primitive_end, {});
  Call(F_draw_primitive_end, {});
  // Two ends of three vertices each make 6: ending a primitive doesn't empty it.
  EXPECT_EQ(PendingCount(), 6);
  Graphics::FlushBatch();
  // Beginning again discards the three vertices above, so the count below is of the new ones
  // alone.
  Call(F_draw_primitive_begin, {Num(1)});
  // The modulo keeps x on the target; only the number of vertices matters here.
  for (int i = 0; i < 1002; ++i) Call(F_draw_vertex, {Num(i % 32), Num(5)});
  EXPECT_EQ(Draw_PrimitiveVertexCount(), kPrimitiveMaxVertices) << "the 1,002nd vertex is dropped";
}

// The value -1 is accepted as no texture, and 77 fails because no loaded texture has that index.
// The number 123456789 is above 0x4000, so it is the check on the value's kind, not the one on low
// addresses, that turns it away.
TEST_F(ClearsAndPrimitives, TexturesMustBeReadyIndexesOrPageEntries) {
  EXPECT_EQ(Call(F_draw_primitive_begin_texture, {Num(4), Num(-1)}).error, "");
  EXPECT_EQ(Call(F_draw_primitive_begin_texture, {Num(4), Num(77)}).error, "Illegal texture supplied.");
  // A large number is not taken as the address of a page entry.
  EXPECT_EQ(Call(F_draw_primitive_begin_texture, {Num(4), Num(123456789)}).error, "Illegal texture supplied.");
  Call(F_draw_vertex, {Num(1), Num(1)});
  // A count of exactly 1 also shows that the refused begin left no vertices from an earlier
  // primitive.
  EXPECT_EQ(Draw_PrimitiveVertexCount(), 1) << "the primitive was still begun";
}

}  // namespace bw::clear_primitive_test
