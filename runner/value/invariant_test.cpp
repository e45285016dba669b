#include "runner/value/invariant.h"

#include <gtest/gtest.h>

namespace bw::invariant_test {

// The tests run in a checked build: a broken invariant stops the program and names itself and
// where it broke; a kept one costs nothing more than its test.
TEST(Invariant, ABrokenInvariantStopsTheProgramAndSaysWhichAndWhere) {
  static_assert(kInvariantsChecked, "the tests must run with the invariant checks on");
  int calls = 0;
  BW_ASSERT(++calls == 1, "kept");
  EXPECT_EQ(calls, 1);
  const int count = 3, capacity = 2;
  EXPECT_DEATH(BW_ASSERT(count <= capacity, "the items fit the capacity"),
               "invariant broken: the items fit the capacity \\(count <= capacity\\) at .*invariant_test.cpp:[0-9]+");
}

}  // namespace bw::invariant_test
