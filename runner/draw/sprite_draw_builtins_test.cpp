// The sprite drawing built-ins on a real context: each form drawn and read back, the frame an
// instance supplies, the current draw instance, and the kinds each form refuses.

#include "runner/draw/sprite_draw_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/sprite/skeleton_state.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"

namespace bw::sprite_draw_test {
namespace sprite_draw_builtin_cases {

class SpriteDrawBuiltins : public SpriteDrawTest {
 protected:
  void TearDown() override {
    g_currentRoom = nullptr;
    SpriteDrawTest::TearDown();
  }
  static RValue N(double v) {
    RValue r;
    r.flags = 0;
    RValue_InitReal(&r, v);
    return r;
  }
  // Calls the built-in with reals; the first argument is the sprite's index.
  static void Call(BuiltinRoutine fn, CInstance* self, const std::vector<double>& reals) {
    std::vector<RValue> args;
    for (double r : reals) args.push_back(N(r));
    RValue result;
    result.flags = 0;
    Value_InitUndefined(&result);
    fn(result, self, nullptr, static_cast<int>(args.size()), args.data());
  }
  static CInstance* Instance(float x, float y, float imageIndex, int32_t sprite) {
    auto* inst = new CInstance(x, y, 410000 + ++instanceCount_, -1, false);
    inst->imageIndex = imageIndex;
    inst->spriteIndex = sprite;
    return inst;
  }
  static inline int32_t instanceCount_ = 0;
  // An 8 x 8 image: columns 0-3 of `left`, 4-7 of `right`.
  static std::vector<uint32_t> Halves(uint32_t left, uint32_t right) {
    std::vector<uint32_t> image(64);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) image[size_t(y * 8 + x)] = x < 4 ? left : right;
    return image;
  }
};

constexpr uint32_t kRgbRed = kRed & 0xffffffu, kRgbGreen = kGreen & 0xffffffu,
                   kRgbBlue = kBlue & 0xffffffu, kRgbWhite = kWhite & 0xffffffu;

// A negative frame drawn by an instance is its current frame; any other caller passes it on, and
// the sprite wraps it (-1 is the last frame).
TEST_F(SpriteDrawBuiltins, DrawSpriteTakesTheInstanceFrameForANegativeSubimg) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kRed, kGreen, kBlue, kWhite});
  CInstance* inst = Instance(0, 0, 2, -1);
  Call(F_draw_sprite, inst, {double(s->index), -1, 20, 20});
  EXPECT_EQ(Pixel(21, 21), kRgbBlue);
  EXPECT_EQ(Pixel(29, 21), 0u);
  Discard();
  Call(F_draw_sprite, nullptr, {double(s->index), -1, 20, 20});
  EXPECT_EQ(Pixel(21, 21), kRgbWhite);
  Discard();
  Direct_draw_sprite(inst, s->index, -1, 20, 20);
  EXPECT_EQ(Pixel(27, 27), kRgbBlue);
  Discard();
  // Compiled code hands its self, a struct in a struct's method: it has no frame to give.
  auto* structSelf = reinterpret_cast<CInstance*>(NewStruct());
  Direct_draw_sprite(structSelf, s->index, -1, 20, 20);
  EXPECT_EQ(Pixel(27, 27), kRgbWhite);
  Discard();
  Direct_draw_sprite_part(structSelf, s->index, -1, 0, 0, 4, 4, 20, 20);
  EXPECT_EQ(Pixel(21, 21), kRgbWhite);
}

// Scale, a quarter turn (counter-clockwise on screen) and the blend colour.
TEST_F(SpriteDrawBuiltins, DrawSpriteExtRotatesScalesAndBlends) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kWhite});
  Call(F_draw_sprite_ext, nullptr, {double(s->index), 0, 20, 30, 2, 1, 90, 0x00ff00, 1});
  // The 16 x 8 frame turned about (20, 30) covers x 20..28, y 14..30.
  EXPECT_EQ(Pixel(24, 16), kRgbGreen);
  EXPECT_EQ(Pixel(24, 28), kRgbGreen);
  EXPECT_EQ(Pixel(32, 32), 0u) << "where the unturned frame would be";
  EXPECT_EQ(Pixel(24, 12), 0u);
  Discard();
  Direct_draw_sprite_ext(nullptr, s->index, 0, 20, 30, 1, 1, 0, 0x7f0000ff, 1);
  EXPECT_EQ(Pixel(22, 32), kRgbRed) << "the direct form keeps the colour's low 24 bits";
}

// The transformed form shows the drawing instance's own skeleton only; the previous current draw
// instance comes back afterwards.
TEST_F(SpriteDrawBuiltins, DrawSpriteExtRestoresTheCurrentDrawInstance) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kWhite});
  CInstance* outer = Instance(0, 0, 0, -1);
  CInstance* own = Instance(0, 0, 0, s->index);
  Sprite_SkeletonSetCurrentInstance(outer);
  Call(F_draw_sprite_ext, own, {double(s->index), 0, 20, 20, 1, 1, 0, 0xffffff, 1});
  EXPECT_EQ(Sprite_SkeletonCurrentInstance(), outer);
  Direct_draw_sprite_ext(own, s->index, 0, 20, 20, 1, 1, 0, 0xffffff, 1);
  EXPECT_EQ(Sprite_SkeletonCurrentInstance(), outer);
  Sprite_SkeletonSetCurrentInstance(nullptr);
}

TEST_F(SpriteDrawBuiltins, DrawSpritePartDrawsTheRegionAtThePoint) {
  CSprite* s = TextureSprite(8, 8, 3, 3, {Halves(kRed, kGreen)});
  Call(F_draw_sprite_part, nullptr, {double(s->index), 0, 4, 0, 4, 8, 10, 10});
  EXPECT_EQ(Pixel(10, 10), kRgbGreen);
  EXPECT_EQ(Pixel(13, 17), kRgbGreen);
  EXPECT_EQ(Pixel(14, 12), 0u);
  EXPECT_EQ(Pixel(9, 12), 0u) << "the origin is not used";
  Discard();
  Direct_draw_sprite_part(nullptr, s->index, 0, 0, 0, 4, 8, 10, 10);
  EXPECT_EQ(Pixel(11, 11), kRgbRed);
  Discard();
  // Cyan keeps the green half green.
  Call(F_draw_sprite_part_ext, nullptr, {double(s->index), 0, 4, 0, 4, 4, 10, 10, 2, 2, 0xffff00, 1});
  EXPECT_EQ(Pixel(17, 17), kRgbGreen);
  EXPECT_EQ(Pixel(19, 12), 0u);
}

// Tiling covers the room; with no room nothing is drawn, read or reported.
TEST_F(SpriteDrawBuiltins, DrawSpriteTiledNeedsARoom) {
  CSprite* s = TextureSprite(8, 8, 0, 0, {Halves(kRed, kGreen)});
  Call(F_draw_sprite_tiled, nullptr, {double(s->index), 0, 2, 0});
  EXPECT_EQ(Pixel(3, 3), 0u);
  EXPECT_EQ(ErrorOf([&] { Call(F_draw_sprite_tiled, nullptr, {9999, 0, 2, 0}); }), "<none>");
  EXPECT_EQ(ErrorOf([&] { Call(F_draw_sprite_tiled_ext, nullptr, {9999, 0, 2, 0, 1, 1, 0, 1}); }),
            "<none>");
  CRoom room;
  room.width = kScreen;
  room.height = kScreen;
  g_currentRoom = &room;
  Call(F_draw_sprite_tiled, nullptr, {double(s->index), 0, 2, 0});
  // Tiles start at x = 2 - 8k: red at 2..5, green at 6..9, red again from 10.
  EXPECT_EQ(Pixel(0, 1), kRgbGreen);
  EXPECT_EQ(Pixel(3, 40), kRgbRed);
  EXPECT_EQ(Pixel(59, 60), kRgbRed);
  EXPECT_EQ(Pixel(62, 60), kRgbGreen);
  Discard();
  Call(F_draw_sprite_tiled_ext, nullptr, {double(s->index), 0, 0, 0, 2, 2, 0x0000ff, 1});
  EXPECT_EQ(Pixel(7, 3), kRgbRed);
  EXPECT_EQ(Pixel(9, 3), 0u) << "green blended with red";
  EXPECT_EQ(Pixel(17, 50), kRgbRed);
}

TEST_F(SpriteDrawBuiltins, DrawSpriteStretchedFillsTheRectangle) {
  CSprite* s = StripSprite(8, 8, 4, 4, {kWhite});
  Call(F_draw_sprite_stretched, nullptr, {double(s->index), 0, 10, 10, 20, 4});
  EXPECT_EQ(Pixel(29, 13), kRgbWhite);
  EXPECT_EQ(Pixel(12, 15), 0u);
  EXPECT_EQ(Pixel(31, 12), 0u);
  Discard();
  Call(F_draw_sprite_stretched_ext, nullptr, {double(s->index), 0, 10, 10, 4, 20, 0xff0000, 1});
  EXPECT_EQ(Pixel(12, 28), kRgbBlue);
  EXPECT_EQ(Pixel(15, 12), 0u);
}

TEST_F(SpriteDrawBuiltins, DrawSpritePosMapsTheFrameOntoFourCorners) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kRed});
  Call(F_draw_sprite_pos, nullptr, {double(s->index), 0, 10, 10, 40, 10, 40, 20, 10, 20, 1});
  EXPECT_EQ(Pixel(38, 18), kRgbRed);
  EXPECT_EQ(Pixel(11, 11), kRgbRed);
  EXPECT_EQ(Pixel(42, 15), 0u);
}

TEST_F(SpriteDrawBuiltins, DrawSpriteGeneralTakesFourCornerColours) {
  CSprite* s = TextureSprite(8, 8, 0, 0, {Halves(kWhite, kWhite)});
  Call(F_draw_sprite_general, nullptr,
       {double(s->index), 0, 0, 0, 8, 8, 10, 10, 2, 2, 0, 0xff0000, 0xff0000, 0xff0000, 0xff0000, 1});
  EXPECT_EQ(Pixel(11, 11), kRgbBlue);
  EXPECT_EQ(Pixel(25, 25), kRgbBlue);
  EXPECT_EQ(Pixel(27, 12), 0u);
}

// draw_self adds the pending frame offset (then 0) and draws with the instance's transform; the
// current draw instance is none afterwards.
TEST_F(SpriteDrawBuiltins, DrawSelfDrawsTheInstanceWithItsPendingFrames) {
  CSprite* s = StripSprite(8, 8, 0, 0, {kRed, kGreen, kBlue, kWhite});
  CInstance* inst = Instance(20, 20, 3.8f, s->index);
  inst->frameDelta = 4;  // wrapped from 3.8 past 4 frames: 0.2 + 4 = 4.2, frame 0
  inst->imageIndex = 0.2f;
  inst->xscale = 2;
  inst->blend = 0xffffff;
  Sprite_SkeletonSetCurrentInstance(inst);
  Call(F_draw_self, inst, {});
  EXPECT_EQ(Pixel(34, 22), kRgbRed);
  EXPECT_EQ(Pixel(37, 22), 0u);
  EXPECT_EQ(inst->frameDelta, 0.0f);
  EXPECT_EQ(Sprite_SkeletonCurrentInstance(), nullptr);
  Discard();
  inst->frameDelta = 1;
  Direct_draw_self(inst);
  EXPECT_EQ(Pixel(22, 22), kRgbGreen);
  EXPECT_EQ(inst->frameDelta, 0.0f);
  Discard();
  // A caller that is no instance draws nothing.
  Call(F_draw_self, nullptr, {});
  EXPECT_EQ(Pixel(22, 22), 0u);
}

// Which forms refuse vector and skeleton sprites, and which report a skeleton but draw on.
TEST_F(SpriteDrawBuiltins, FormsRefuseTheKindsTheyCannotDraw) {
  CSprite* vector = NewSprite(8, 8, 0, 0);
  vector->kind = SpriteKind::Vector;
  vector->frameCount = 1;
  CSprite* skeleton = NewSprite(8, 8, 0, 0);
  skeleton->kind = SpriteKind::Skeleton;
  skeleton->frameCount = 1;
  CRoom room;
  g_currentRoom = &room;
  struct Case {
    BuiltinRoutine fn;
    int argc;
    const char* vectorError;  // null: drawn
    const char* skeletonError;
  };
  const Case cases[] = {
      {F_draw_sprite_general, 16, "draw_sprite_general: not supported for vector sprites",
       "draw_sprite_general: not supported for skeleton based sprites"},
      {F_draw_sprite_part, 8, "draw_sprite_part: not supported for vector sprites",
       "draw_sprite_part: not supported for skeleton based sprites"},
      {F_draw_sprite_part_ext, 12, "draw_sprite_part_ext: not supported for vector sprites",
       "draw_sprite_part_ext: not supported for skeleton based sprites"},
      {F_draw_sprite_pos, 11, "draw_sprite_pos: not supported for vector sprites",
       "draw_sprite_pos: not supported for skeleton based sprites"},
      {F_draw_sprite_stretched, 6, nullptr, "draw_sprite_stretched: not supported for skeleton based sprites"},
      {F_draw_sprite_stretched_ext, 8, nullptr,
       "draw_sprite_stretched_ext: not supported for skeleton based sprites"},
      {F_draw_sprite_tiled, 4, nullptr, "draw_sprite_tiled: not supported for skeleton based sprites"},
      {F_draw_sprite_tiled_ext, 8, nullptr, "draw_sprite_tiled_ext: not supported for skeleton based sprites"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skeletonError);
    std::vector<double> args(size_t(c.argc), 1.0);
    args[0] = skeleton->index;
    EXPECT_EQ(ErrorOf([&] { Call(c.fn, nullptr, args); }), c.skeletonError);
    if (c.vectorError != nullptr) {
      args[0] = vector->index;
      EXPECT_EQ(ErrorOf([&] { Call(c.fn, nullptr, args); }), c.vectorError);
    }
  }
  // A sprite index naming no sprite: the handle reader's report comes first.
  EXPECT_NE(ErrorOf([&] { Call(F_draw_sprite, nullptr, {9999, 0, 0, 0}); }), "<none>");
  EXPECT_EQ(ErrorOf([&] { Direct_draw_sprite(nullptr, 9999, 0, 0, 0); }), "Unable to render sprite 9999\n");
}

}  // namespace sprite_draw_builtin_cases
}  // namespace bw::sprite_draw_test
