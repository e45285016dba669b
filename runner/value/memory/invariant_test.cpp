#include "runner/value/memory/invariant.h"

#include <gtest/gtest.h>

namespace bw::invariant_test {

// In a checked build (the tests' own) a broken invariant stops the program and names itself and
// where it broke; in a release build the check, condition included, is compiled out.
TEST(Invariant, ABrokenInvariantStopsTheProgramAndSaysWhichAndWhere) {
  int calls = 0;
  BW_ASSERT(++calls == 1, "kept");
  if (!kInvariantsChecked) {
    EXPECT_EQ(calls, 0);
    GTEST_SKIP() << "release build: the checks are compiled out";
  }
  EXPECT_EQ(calls, 1);
  [[maybe_unused]] const int count = 3, capacity = 2;
  EXPECT_DEATH(BW_ASSERT(count <= capacity, "the items fit the capacity"),
               "invariant broken: the items fit the capacity \\(count <= capacity\\) at .*invariant_test.cpp:[0-9]+");
}

}  // namespace bw::invariant_test
