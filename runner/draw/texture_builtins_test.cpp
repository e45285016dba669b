// The texture built-ins: used fractions and texel sizes of indexes and page entries, the UVs of
// page entries, the global scale's rule, and binding a page entry's texture to a stage.

#include "runner/draw/texture_builtins.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/draw/shader_builtins.h"
#include "runner/graphics/image_decode.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"
#include "runner/value/heap/script_array.h"

namespace bw::sprite_draw_test {
namespace texture_builtin_cases {

// Calls the built-ins directly: N and P build the arguments, Call runs the routine and Reals
// unpacks an array result.
class TextureBuiltins : public SpriteDrawTest {
 protected:
  void TearDown() override {
    // The global scale outlives a test, so without this the 4 set below would carry over into
    // later tests.
    Graphics_TextureSetGlobalScale(1);
    SpriteDrawTest::TearDown();
  }
  static RValue N(double v) {
    RValue r;
    r.flags = 0;
    RValue_InitReal(&r, v);
    return r;
  }
  static RValue P(const void* p) {
    RValue r;
    r.flags = 0;
    // The pointer kind is what lets the value be followed as an address; a real of the same size
    // would be refused. The entry must live until the call returns.
    r.kind = KIND_PTR;
    r.ptr = const_cast<void*>(p);
    return r;
  }
  static RValue Call(BuiltinRoutine fn, std::vector<RValue> args) {
    RValue result;
    result.flags = 0;
    // Some routines, such as F_texture_preload, never write their result, so it needs a defined
    // value beforehand.
    Value_InitUndefined(&result);
    fn(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    return result;
  }
  static std::vector<double> Reals(RValue v) {
    std::vector<double> out;
    if (v.Kind() == KIND_ARRAY)
      for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
    // The array's reference is given up only after the numbers are copied out. A result that is no
    // array gives an empty vector.
    RValue_ReleaseIfRef(&v);
    return out;
  }
};

TEST_F(TextureBuiltins, SizesOfIndexesAndPageEntries) {
  const int32_t t = Texture(256, 64, Solid(256, 64, kWhite));
  const TexturePageEntry entry{64, 0, 32, 32, 0, 0, 32, 32, 32, 32, static_cast<int16_t>(t)};
  EXPECT_EQ(Call(F_texture_get_texel_width, {N(t)}).real, 0.00390625);
  // A page entry answers for its whole page, so this is 1/64 and not 1/32 from the entry's own
  // height.
  EXPECT_EQ(Call(F_texture_get_texel_height, {P(&entry)}).real, 1.0 / 64);
  EXPECT_EQ(Call(F_texture_get_texel_width, {N(-1)}).real, 1.0);
  EXPECT_EQ(Call(F_texture_get_width, {N(t)}).real, 1.0);
  EXPECT_EQ(Call(F_texture_get_height, {P(&entry)}).real, 1.0);
  EXPECT_EQ(Call(F_texture_get_width, {N(-1)}).real, 1.0);
  // A number past the table is no address: it is never followed.
  EXPECT_EQ(Call(F_texture_get_width, {N(123456789)}).real, 1.0);
}

TEST_F(TextureBuiltins, UvsOfPageEntriesOnly) {
  const int32_t t = Texture(256, 128, Solid(256, 128, kWhite));
  const TexturePageEntry entry{64, 0, 32, 32, 0, 0, 32, 32, 32, 32, static_cast<int16_t>(t)};
  const TexturePageEntry trimmed{0, 64, 8, 16, 3, 5, 8, 16, 16, 32, static_cast<int16_t>(t)};
  const TexturePageEntry orphan{0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 999};
  const std::vector<double> whole = {0, 0, 1, 1, 0, 0, 1, 1};
  // The right edge is (64 + 32)/256 = 0.375 and the bottom 32/128 = 0.25; nothing is trimmed, so
  // both kept fractions are 1.
  EXPECT_EQ(Reals(Call(F_texture_get_uvs, {P(&entry)})),
            (std::vector<double>{0.25, 0, 0.375, 0.25, 0, 0, 1, 1}));
  // Top and bottom are 64/128 = 0.5 and 80/128 = 0.625. The offsets 3 and 5 pass through unscaled,
  // and 8 of 16 by 16 of 32 keeps half each way.
  EXPECT_EQ(Reals(Call(F_texture_get_uvs, {P(&trimmed)})),
            (std::vector<double>{0, 0.5, 0.03125, 0.625, 3, 5, 0.5, 0.5}));
  EXPECT_EQ(Reals(Call(F_texture_get_uvs, {P(&orphan)})), whole) << "its page has no texture";
  EXPECT_EQ(Reals(Call(F_texture_get_uvs, {N(0)})), whole) << "a texture index";
  EXPECT_EQ(Reals(Call(F_texture_get_uvs, {N(-1)})), whole);
  EXPECT_EQ(Reals(Call(F_texture_get_uvs, {N(987654321)})), whole) << "a number, not an address";
}

TEST_F(TextureBuiltins, GlobalScaleTakesPowersOfTwo) {
  const char* error = "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)";
  // 0 and -4 fail the sign test; 3 and 6 fail the bit test, as 6 & 5 leaves 4.
  for (double bad : {3.0, 0.0, -4.0, 6.0}) {
    EXPECT_EQ(ErrorOf([&] { Call(F_texture_global_scale, {N(bad)}); }), error) << bad;
    // The error path returns before the setter, so the scale keeps its starting value.
    EXPECT_EQ(Graphics_TextureGlobalScale(), 1);
  }
  EXPECT_EQ(ErrorOf([&] { Call(F_texture_global_scale, {N(4)}); }), "<none>");
  EXPECT_EQ(Graphics_TextureGlobalScale(), 4);
}

TEST_F(TextureBuiltins, PreloadAndPriorityMakeTexturesReady) {
  const int32_t t = Texture(4, 4, Solid(4, 4, kRed));
  Call(F_texture_preload, {N(t)});
  // The routine never reads the second argument, so the 5 changes nothing.
  Call(F_texture_set_priority, {N(t), N(5)});
  EXPECT_TRUE(GR_Texture_EnsureLoaded(t, false, false, false, true));
  // Unknown indexes are let through quietly.
  EXPECT_EQ(ErrorOf([&] { Call(F_texture_preload, {N(9999)}); }), "<none>");
}

}  // namespace texture_builtin_cases
}  // namespace bw::sprite_draw_test
