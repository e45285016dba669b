/*
 * Checks Sprite_FloatWrap against a table of values, ranges and expected results.
 */
#include "runner/sprite/float_wrap.h"

#include <gtest/gtest.h>

namespace {

TEST(Sprite_FloatWrap, WrapsIntoTheRangeAndLeavesInsideValuesAlone) {
  struct Case {
    float value, range, wrapped;
  };
  // For -1 in 4, the inner fmod gives -1, adding 4 gives 3.
  const Case cases[] = {
      {-1, 4, 3},      {9, 4, 1},     {2, 0, 2},      {4, 4, 0},      {-8, 4, 0},
      {2.5f, 4, 2.5f}, {-0.5f, 4, 3.5f}, {7, -3, 7},  {360.5f, 360, 0.5f}, {-90, 360, 270},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(bw::Sprite_FloatWrap(c.value, c.range), c.wrapped) << c.value << " in " << c.range;
  }
}

}  // namespace
