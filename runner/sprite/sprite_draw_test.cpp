// Sprite drawing on a real context: frames and origins, transforms, culling, the stretched,
// tiled, part, general and four-corner forms, and the console lines of failed draws.

#include "runner/sprite/sprite_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runner/graphics/gpu_builtins.h"
#include "runner/base/instance.h"
#include "runner/sprite/nine_slice.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "tools/datawin/vector_sprite_block.h"

namespace bw::sprite_draw_test {
namespace sprite_draw_cases {

// Draws sprites through the CSprite draw methods and checks what comes out, as queued vertices,
// read-back pixels, console lines or a reported error. A case builds a sprite with the base
// fixture's helpers, calls one form, reads Pending, Pixel or ConsoleText, then calls Discard so
// that the next draw is judged alone. The culling switch, the draw depth and the world matrix are
// shared by the draws, so a case that changes one puts it back; TearDown does so for culling.
class SpriteDraw : public SpriteDrawTest {
 protected:
  // gpu_set_sprite_cull through its built-in.
  static void SetCulling(bool on) {
    int id = -1;
    // The lookup comes first so that registration runs only when the built-in is not there yet.
    // The ASSERT leaves this helper alone, not the test that called it, which would carry on with
    // culling unchanged.
    if (!Function_Find("gpu_set_sprite_cull", &id)) {
      GpuFunctions_Register();
      ASSERT_TRUE(Function_Find("gpu_set_sprite_cull", &id));
    }
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &name, &routine, &argc);
    RValue result, arg;
    result.flags = arg.flags = 0;
    RValue_InitReal(&arg, on ? 1 : 0);
    routine(result, nullptr, nullptr, 1, &arg);
  }
  void TearDown() override {
    // Culling goes back on before the base fixture is torn down, even after a case that failed
    // halfway, because the switch outlives the test and would change what later cases draw.
    SetCulling(true);
    SpriteDrawTest::TearDown();
  }
  // The counter is raised before use, so the first instance gets id 400001 and no two instances
  // made here share an id, even across tests.
  static CInstance* Instance(float x, float y, float imageIndex) {
    auto* inst = new CInstance(x, y, 400000 + ++instanceCount_, -1, false);
    inst->imageIndex = imageIndex;
    return inst;
  }
  static inline int32_t instanceCount_ = 0;
};

// Frame numbers floor and wrap (remainder plus the count when negative); the origin lands on the
// drawing point. Both frame sources (page entries and per-frame textures) agree.
TEST_F(SpriteDraw, FramesWrapAndTheOriginLandsOnThePoint) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  std::vector<std::vector<uint32_t>> images;
  for (uint32_t c : colours) images.push_back(Solid(8, 8, c));
  CSprite* paged = StripSprite(8, 8, 4, 4, colours);
  CSprite* textured = TextureSprite(8, 8, 4, 4, images);
  struct Case {
    float subimg;
    int32_t frame;
  };
  // Both sprites have four frames, so -1 leaves remainder -1 and becomes 3, 4.7 floors to 4 and
  // becomes 0, and -0.5 floors to -1 and becomes 3. 1e10 and -3e9 are exact multiples of 4 even as
  // floats, hence frame 0.
  for (CSprite* s : {paged, textured}) {
    // Numbers beyond the integer range and NaN pick a frame too (NaN the first).
    for (const Case c : {Case{-1, 3}, Case{4.7f, 0}, Case{-0.5f, 3}, Case{1, 1}, Case{6, 2},
                         Case{1e10f, 0}, Case{-3e9f, 0}, Case{std::nanf(""), 0}}) {
      s->Render(c.subimg, 20, 30);
      // Origin (4, 4) drawn at (20, 30) puts the 8 x 8 frame on columns 16 to 23 and rows 26 to
      // 33. The two corner pixels and the blank columns 15 and 24 pin the placement to the pixel.
      EXPECT_EQ(Pixel(16, 26), colours[c.frame] & 0xffffffu) << c.subimg;
      EXPECT_EQ(Pixel(23, 33), colours[c.frame] & 0xffffffu) << c.subimg;
      EXPECT_EQ(Pixel(15, 26), 0u) << "left of the frame";
      EXPECT_EQ(Pixel(24, 26), 0u) << "right of the frame";
      Discard();
    }
  }
  EXPECT_EQ(ConsoleText(), "");
}

TEST_F(SpriteDraw, InstanceFormsPickTheirFrames) {
  const std::vector<uint32_t> colours = {kRed, kGreen, kBlue, kWhite};
  CSprite* s = StripSprite(8, 8, 0, 0, colours);
  // -0.5: the plain form takes the integer part (frame 0), the transformed form the floor (3).
  CInstance* inst = Instance(10, 10, -0.5f);
  s->RenderInstanceSimple(inst);
  EXPECT_EQ(Pixel(12, 12), kRed & 0xffffffu);
  Discard();
  s->RenderInstance(inst);
  EXPECT_EQ(Pixel(12, 12), kWhite & 0xffffffu);
  Discard();
  // The transformed form uses the instance's scale, angle, blend and alpha.
  inst->imageIndex = 1;
  inst->xscale = 2;
  inst->blend = 0x0000ff;
  inst->alpha = 0.5f;
  s->RenderInstance(inst);
  const auto v = Pending();
  ASSERT_EQ(v.size(), 6u);
  // The 8 pixel frame at xscale 2 has a top edge of 16. In the colour below, alpha 0.5 becomes 127
  // (0x7f) in the top byte, above the blend in the low 24 bits.
  EXPECT_FLOAT_EQ(v[1].x - v[0].x, 16.0f);
  EXPECT_EQ(v[0].colour, 0x7f0000ffu);
  Discard();
}

TEST_F(SpriteDraw, ScaledRotatedTintedAndFadedDraws) {
  CSprite* s = StripSprite(8, 4, 4, 2, {kWhite});
  // The depth is global and ends up as the z of the queued vertices. It is set back to 0 before
  // the next draw, since the culling test also reads it.
  bw::Draw_SetDepth(0.5f);
  s->RenderExt(0, 32, 32, 2, 3, 0, 0x00ff00, 1);
  auto v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[0].x, 24);  // 32 - 4 x 2
  EXPECT_FLOAT_EQ(v[0].y, 26);  // 32 - 2 x 3
  // The opposite corner: 24 + 8 x 2 = 40 across and 26 + 4 x 3 = 38 down.
  EXPECT_FLOAT_EQ(v[2].x, 40);
  EXPECT_FLOAT_EQ(v[2].y, 38);
  EXPECT_FLOAT_EQ(v[0].z, 0.5f);
  EXPECT_EQ(Pixel(30, 30), 0x00ff00u) << "white tinted green";
  Discard();
  bw::Draw_SetDepth(0);

  // 90 degrees counter-clockwise on screen: the right edge turns upward.
  s->RenderExt(0, 32, 32, 1, 1, 90, -1, 1);
  v = Pending();
  ASSERT_EQ(v.size(), 6u);
  // At 90 degrees a local (x, y) goes to (y, -x) with y pointing down, so (4, -2) becomes (-2,
  // -4), which is (30, 28) about the point (32, 32). The tolerance absorbs the rounding of the
  // float radians.
  EXPECT_NEAR(v[1].x, 30, 1e-3);  // top-right corner: local (4, -2)
  EXPECT_NEAR(v[1].y, 28, 1e-3);
  Discard();

  s->RenderExt(0, 32, 32, 1, 1, 0, -1, 0.5f);
  v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].colour >> 24, 0x7fu);
  const uint32_t half = Pixel(32, 32);
  EXPECT_NEAR(double(half & 0xff), 127.0, 2.0) << "half white over black";
  Discard();
}

TEST_F(SpriteDraw, CullingSkipsSpritesOutsideTheView) {
  CSprite* s = StripSprite(8, 8, 4, 4, {kWhite});
  // Half the diagonal of an 8 x 8 frame is about 5.7, so 6 encloses it about its centred origin.
  // At x = -9 the circle ends at -3 and is culled; at scale -2 the radius is the larger of |6 x
  // -2| and |6 x 1|, so it ends at 3 and is drawn.
  s->cullRadius = 6;
  struct Case {
    float x, xscale;
    bool culling, drawn;
  };
  const Case cases[] = {
      {32, 1, true, true},    {-20, 1, true, false}, {-20, 1, false, true},
      {100, 1, true, false},  {-9, 1, true, false},  {-9, -2, true, true},  // radius 12 reaches in
  };
  for (const Case& c : cases) {
    SetCulling(c.culling);
    s->RenderExt(0, c.x, 32, c.xscale, 1, 0, -1, 1);
    EXPECT_EQ(Pending().size(), c.drawn ? 6u : 0u) << c.x << " scale " << c.xscale;
    Discard();
    // Render culls with the unscaled radius, so the expected result carries over to it only for
    // the cases at scale 1.
    if (c.xscale == 1) {
      s->Render(0, c.x, 32);
      EXPECT_EQ(Pending().size(), c.drawn ? 6u : 0u) << "plain form at " << c.x;
      Discard();
    }
  }
  // The general form culls the circle around the drawn part.
  SetCulling(true);
  // The part's centre is (-26, 36) and its radius half the 8 x 8 diagonal, about 5.7, so the
  // circle ends near -20. In the next call the centre is at x = -2 and the circle reaches about
  // 3.7 into the view. The sprite's own cullRadius plays no part here.
  s->RenderGeneral(0, 0, 0, 8, 8, -30, 32, 1, 1, 0, -1, -1, -1, -1, 1);
  EXPECT_TRUE(Pending().empty());
  s->RenderGeneral(0, 0, 0, 8, 8, -6, 32, 1, 1, 0, -1, -1, -1, -1, 1);
  EXPECT_EQ(Pending().size(), 6u);
  Discard();
}

TEST_F(SpriteDraw, SphereVisibilityFollowsTheWorldMatrix) {
  const float inside[3] = {32, 32, 0}, outside[3] = {-50, 32, 0};
  EXPECT_TRUE(Sprite_SphereVisible(inside, 1));
  // From x = -50 a radius of 10 ends at -40, outside the left edge, while 60 reaches 10.
  EXPECT_FALSE(Sprite_SphereVisible(outside, 10));
  EXPECT_TRUE(Sprite_SphereVisible(outside, 60));
  EXPECT_TRUE(Sprite_SphereVisible(nullptr, 1)) << "the origin is the view's corner";
  Matrix4 world;
  Graphics_MatrixIdentity(&world);
  world.m[12] = 80;  // moves (-50, 32) to (30, 32)
  Graphics::SetMatrix(kMatrixWorld, &world);
  EXPECT_TRUE(Sprite_SphereVisible(outside, 10));
  world.m[0] = world.m[5] = world.m[10] = 4;  // the radius scales with the world
  world.m[12] = -300;
  Graphics::SetMatrix(kMatrixWorld, &world);
  // 70 x 4 - 300 = -20 across and 8 x 4 = 32 down. Radius 4 grows to 16 and stops at -4; radius 6
  // grows to 24 and reaches 4, so the two checks fail if the radius is left unscaled.
  const float point[3] = {70, 8, 0};  // lands at x = -20
  EXPECT_FALSE(Sprite_SphereVisible(point, 4));
  EXPECT_TRUE(Sprite_SphereVisible(point, 6));
  // The world matrix is global state, so it goes back to identity for whatever draws next.
  Graphics_MatrixIdentity(&world);
  Graphics::SetMatrix(kMatrixWorld, &world);
}

TEST_F(SpriteDraw, StretchedFillsTheRectangleWhateverTheOrigin) {
  CSprite* s = StripSprite(32, 16, 7, 5, {kRed});
  // The scales are 64 / 32 = 2 across and 64 / 16 = 4 down. The sprite's origin (7, 5) is replaced
  // by (0, 0) in this form, otherwise the first corner would land at (-14, -20).
  s->RenderStretched(0, 0, 0, 64, 64, -1, 1);
  auto v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[0].x, 0);
  EXPECT_FLOAT_EQ(v[0].y, 0);
  EXPECT_FLOAT_EQ(v[2].x, 64);
  EXPECT_FLOAT_EQ(v[2].y, 64);
  EXPECT_EQ(Pixel(63, 63), kRed & 0xffffffu);
  Discard();
  // Each value is tried as the width and then as the height, since either one alone must stop the
  // draw. A negative size draws nothing rather than a mirrored image.
  for (const float w : {0.0f, -10.0f}) {
    s->RenderStretched(0, 0, 0, w, 64, -1, 1);
    s->RenderStretched(0, 0, 0, 64, w, -1, 1);
    EXPECT_TRUE(Pending().empty()) << w;
  }
}

TEST_F(SpriteDraw, TiledPartAndFourCornerForms) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kGreen});
  s->RenderTiled(0, 0, 0, 1, 1, true, true, 0, 0, 64, 64, -1, 1);
  EXPECT_EQ(Pixel(60, 60), kGreen & 0xffffffu) << "tiles cover the view";
  EXPECT_EQ(Pixel(3, 45), kGreen & 0xffffffu);
  Discard();

  // The 4 x 4 part at scale 2 is 8 wide, from 10 to 18. Its top-left lands on the drawing point,
  // as this form takes no account of the origin.
  s->RenderPart(0, 2, 2, 4, 4, 10, 10, 2, 2, -1, 1);
  auto v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[0].x, 10);
  EXPECT_FLOAT_EQ(v[2].x, 18);
  Discard();

  // The corners run clockwise from the top-left, and (29, 19) lies just inside the third one.
  s->RenderPos(0, 10, 10, 30, 10, 30, 20, 10, 20, -1, 1);
  EXPECT_EQ(Pixel(29, 19), kGreen & 0xffffffu);
  Discard();

  // Without a frames array the four-corner form draws nothing and says nothing.
  CSprite* textured = TextureSprite(8, 8, 0, 0, {Solid(8, 8, kGreen)});
  textured->RenderPos(0, 10, 10, 30, 10, 30, 20, 10, 20, -1, 1);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(ConsoleText(), "");
}

TEST_F(SpriteDraw, NothingIsDrawnWithoutFramesOrBelowASequencesStart) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kGreen, kRed});
  int dummy = 0;
  // The draw code only compares the sequence with null, so the address of a local is enough. It
  // must be cleared before the test ends, as it is no real sequence and dies with this scope.
  s->sequence = reinterpret_cast<CSequence*>(&dummy);
  s->Render(-1, 10, 10);
  s->RenderExt(-1, 10, 10, 1, 1, 0, -1, 1);
  // Without the sequence, -0.5 would floor to -1 and wrap to frame 1. The gate looks at the number
  // before it is floored or wrapped.
  s->RenderStretched(-0.5f, 10, 10, 8, 8, -1, 1);
  EXPECT_TRUE(Pending().empty());
  s->Render(1, 10, 10);
  EXPECT_EQ(Pending().size(), 6u);
  s->sequence = nullptr;
  Discard();
  // With no frames the count is 0, and the draw forms must return before wrapping, because a
  // remainder by 0 is not a number and has no valid integer conversion.
  CSprite* empty = NewSprite(8, 8, 0, 0);
  empty->Render(0, 10, 10);
  empty->RenderExt(0, 10, 10, 1, 1, 0, -1, 1);
  empty->RenderInstance(Instance(10, 10, 0));
  empty->RenderInstanceSimple(Instance(10, 10, 0));
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(ConsoleText(), "");
}

TEST_F(SpriteDraw, AFrameThatCannotBeDrawnCostsOneConsoleLine) {
  CSprite* textured = TextureSprite(8, 8, 0, 0, {Solid(8, 8, kGreen)});
  // The texture is freed while the sprite still holds its index, so the draw reaches the renderer
  // with a stale index and is refused there.
  GR_Texture_Free(textured->textures[0]);
  CSprite* paged = PageSprite(8, 8, 0, 0, 9999, {{0, 0, 8, 8, 0, 0, 8, 8}});
  Sprite_Get(paged->index);
  struct Case {
    const char* entry;
    const char* texture;
    std::function<void(CSprite*)> draw;
  };
  const Case cases[] = {
      {"(7) ", "(6) ", [](CSprite* s) { s->Render(0, 10, 10); }},
      {"", "", [](CSprite* s) { s->RenderExt(0, 10, 10, 1, 1, 0, -1, 1); }},
      {"(10) ", "(11) ", [](CSprite* s) { s->RenderStretched(0, 10, 10, 5, 5, -1, 1); }},
      {"(16) ", "(17) ",
       [](CSprite* s) { s->RenderTiled(0, 0, 0, 1, 1, true, true, 0, 0, 64, 64, -1, 1); }},
      {"(12) ", "(13) ", [](CSprite* s) { s->RenderPart(0, 0, 0, 4, 4, 10, 10, 1, 1, -1, 1); }},
      {"(14) ", "(15) ",
       [](CSprite* s) { s->RenderGeneral(0, 0, 0, 4, 4, 10, 10, 1, 1, 0, -1, -1, -1, -1, 1); }},
  };
  // Comparing the whole console text, not searching it, is what proves a refused draw writes
  // exactly one line. The number tells which form failed and from which frame source; RenderExt
  // uses one unnumbered message for both.
  for (const Case& c : cases) {
    ConsoleText().clear();
    c.draw(paged);
    EXPECT_EQ(ConsoleText(), std::string("Error attempting to draw sprite ") + c.entry +
                                 paged->name + "\n");
    ConsoleText().clear();
    c.draw(textured);
    EXPECT_EQ(ConsoleText(), std::string("Error attempting to draw sprite ") + c.texture +
                                 textured->name + "\n");
  }
  ConsoleText().clear();
  // Only the paged sprite is tried, since the four-corner form returns silently for a sprite
  // without a frames array.
  paged->RenderPos(0, 0, 0, 1, 0, 1, 1, 0, 1, -1, 1);
  EXPECT_EQ(ConsoleText(), std::string("Error attempting to draw sprite (5) ") + paged->name + "\n");
  ConsoleText().clear();
  paged->RenderInstance(Instance(10, 10, 0));
  textured->RenderInstance(Instance(10, 10, 0));
  paged->RenderInstanceSimple(Instance(10, 10, 0));
  textured->RenderInstanceSimple(Instance(10, 10, 0));
  EXPECT_EQ(ConsoleText(), std::string("Error attempting to draw sprite (3) ") + paged->name +
                               "\nError attempting to draw sprite (4) " + textured->name +
                               "\nError attempting to draw sprite (9) " + paged->name +
                               "\nError attempting to draw sprite (8) " + textured->name + "\n");
}

// An owned entry list shorter than the frame count: a frame past its end has no entry, so it is
// refused like a frame without a page, and the entry slot beyond the list is never read.
TEST_F(SpriteDraw, AFramePastTheOwnedEntriesIsRefused) {
  CSprite* paged = StripSprite(8, 8, 0, 0, {kRed, kGreen});
  // The sprite still counts two frames, so frame 1 passes the wrap unchanged and it is the entry
  // lookup that turns it away.
  paged->frameEntryCount = 1;
  const std::function<void(float)> forms[] = {
      [&](float f) { paged->Render(f, 10, 10); },
      [&](float f) { paged->RenderExt(f, 10, 10, 1, 1, 0, -1, 1); },
      [&](float f) { paged->RenderStretched(f, 10, 10, 5, 5, -1, 1); },
      [&](float f) { paged->RenderPart(f, 0, 0, 4, 4, 10, 10, 1, 1, -1, 1); },
      [&](float f) { paged->RenderPos(f, 0, 0, 1, 0, 1, 1, 0, 1, -1, 1); },
  };
  for (size_t i = 0; i < std::size(forms); ++i) {
    Discard();
    ConsoleText().clear();
    forms[i](1);
    EXPECT_TRUE(Pending().empty()) << "form " << i;
    EXPECT_NE(ConsoleText().find("Error attempting to draw sprite"), std::string::npos)
        << "form " << i;
    // Frame 0 still has its entry, which shows that the refusal belongs to the one frame and not
    // to the whole sprite. Nothing was queued before this call, so whatever is pending comes from
    // it.
    forms[i](0);
    EXPECT_FALSE(Pending().empty()) << "form " << i;
  }
  Discard();
  paged->frameEntryCount = 2;  // so that both entries are freed with the sprite
}

TEST_F(SpriteDraw, NineSliceSpritesAreRefusedByTheFormsThatCannotSliceThem) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kGreen});
  auto* slices = new CNineSliceData();
  slices->enabled = true;
  s->SetNineSliceObject(slices);
  const std::string refused =
      "This function can't be used to draw sprites that have nine-slice drawing enabled";
  EXPECT_EQ(ErrorOf([&] { s->RenderPart(0, 0, 0, 4, 4, 10, 10, 1, 1, -1, 1); }), refused);
  EXPECT_EQ(ErrorOf([&] { s->RenderTiled(0, 0, 0, 1, 1, true, true, 0, 0, 64, 64, -1, 1); }),
            refused);
  EXPECT_EQ(ErrorOf([&] { s->RenderPos(0, 0, 0, 1, 0, 1, 1, 0, 1, -1, 1); }), refused);
  EXPECT_EQ(ErrorOf([&] { s->RenderGeneral(0, 0, 0, 4, 4, 10, 10, 1, 1, 0, -1, -1, -1, -1, 1); }),
            refused);
  // The part's circle is centred at x = -88 with a radius under 3. RenderGeneral tests the view
  // before it looks at nine-slice, so the error appears only for draws that could be seen.
  EXPECT_EQ(ErrorOf([&] { s->RenderGeneral(0, 0, 0, 4, 4, -90, 10, 1, 1, 0, -1, -1, -1, -1, 1); }),
            "<none>")
      << "out of view: culled before the refusal";
  EXPECT_TRUE(Pending().empty());
  // The forms that can slice draw through the slices: one grid of nine cells.
  s->Render(0, 10, 10);
  // Nine cells of two triangles each, at 6 vertices a cell, make 54; a plain frame would give 6.
  EXPECT_EQ(Pending().size(), 54u);
  Discard();
  s->RenderStretched(0, 10, 10, 20, 20, -1, 1);
  EXPECT_EQ(Pending().size(), 54u);
  Discard();
  s->SetNineSliceObject(nullptr);
}

// Vector shape sprites go to their renderer from every form that draws them: placed by the
// origin, stretched from the top-left corner, and tiled.
TEST_F(SpriteDraw, VectorShapeSpritesGoToTheirRenderer) {
  datawin::VectorShapeDesc d;
  d.left = 0, d.right = 20, d.top = 0, d.bottom = 10;
  datawin::VectorSubShapeDesc sub;
  datawin::VectorFillDesc fill;
  fill.colour = 0xff00ff00u;
  sub.fills = {fill};
  datawin::VectorMeshDesc mesh;
  mesh.fillStyle = 0;
  // Four x, y pairs give the corners of the 20 x 10 rectangle, and the two triangles share the
  // diagonal from corner 0 to corner 2.
  mesh.fillPoints = {0, 0, 20, 0, 20, 10, 0, 10};
  mesh.fillTriangles = {0, 1, 2, 0, 2, 3};
  sub.meshes = {mesh};
  d.subShapes = {sub};
  const std::vector<uint8_t> bytes = datawin::VectorShape_Write(d);
  CSprite* s = NewSprite(1, 1, 0, 0);
  ASSERT_TRUE(s->LoadVectorShape(bytes.data(), bytes.size(), 5, 0));
  // The draw forms choose their renderer by kind alone, so the loaded shape is drawn only once
  // this is set.
  s->kind = SpriteKind::VectorShape;
  s->Render(0, 10, 10);  // origin 5: covers 5..25 across
  // The mask keeps the green byte, and the bound accepts anything above 0xf0, so the pixel need
  // not be full green.
  EXPECT_GT(Pixel(6, 12) & 0xff00u, 0xf000u);
  EXPECT_EQ(Pixel(26, 12), 0u);
  Discard();
  s->RenderStretched(0, 30, 30, 20, 20, -1, 1);  // 20 x 10 to 20 x 20 at its corner
  // Height 10 stretched to 20 covers rows 30 to 50, so row 48 is filled only if the scale was
  // applied. The blank column 29 shows that the origin of 5 did not shift the shape left.
  EXPECT_GT(Pixel(31, 48) & 0xff00u, 0xf000u);
  EXPECT_EQ(Pixel(29, 40), 0u);
  Discard();
  s->RenderTiled(0, 0, 0, 1, 1, true, true, 0, 0, 64, 64, -1, 1);
  // This pixel lies far beyond a single 20 x 10 shape at the corner, so only a repeated copy can
  // fill it.
  EXPECT_GT(Pixel(62, 52) & 0xff00u, 0xf000u);
  Discard();
}

}  // namespace sprite_draw_cases
}  // namespace bw::sprite_draw_test
