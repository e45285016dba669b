#include "runner/io/random_gen.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

TEST(RandomGen, FirstStateWordsAndDrawsFromASeed) {
  const struct {
    uint32_t seed;
    uint32_t words[4];
    uint32_t draws[3];
  } cases[] = {{0, {38, 162, 567, 1890}, {3473694700u, 3873705934u, 1301109006u}},
               {12345, {40352, 739, 2451, 8042}, {2670599112u, 3933051648u, 907064960u}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Io_RandomSetSeed(c.seed), c.seed);
    bw::RandomState s;
    Io_RandomSave(s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.words[i], c.words[i]) << c.seed;
    EXPECT_EQ(s.index, 0);
    for (uint32_t d : c.draws) EXPECT_EQ(Io_RandomNext(), d) << c.seed;
  }
}

TEST(RandomGen, RestoreRepeatsTheSequenceAndTheSeed) {
  Io_RandomSetSeed(777);
  Io_RandomNext();
  bw::RandomState saved;
  Io_RandomSave(saved);
  uint32_t first[20];
  for (uint32_t& v : first) v = Io_RandomNext();
  Io_RandomSetSeed(5);
  EXPECT_EQ(Io_RandomGetSeed(), 5u);
  Io_RandomRestore(saved);
  EXPECT_EQ(Io_RandomGetSeed(), 777u);
  for (uint32_t v : first) EXPECT_EQ(Io_RandomNext(), v);
}

TEST(RandomGen, IntBelowUsesTheMagnitudeAndRealStaysInRange) {
  bw::RandomState s;
  Io_RandomSetSeed(42);
  Io_RandomSave(s);
  const uint32_t pos = Io_RandomIntBelow(6);
  Io_RandomRestore(s);
  EXPECT_EQ(Io_RandomIntBelow(-6), pos);
  EXPECT_LT(pos, 6u);
  EXPECT_EQ(Io_RandomIntBelow(0), 0u);  // no divisor: no fault
  const uint32_t big = Io_RandomIntBelow(INT32_MIN);
  EXPECT_LT(big, 0x80000000u);
  for (int i = 0; i < 1000; ++i) {
    const double r = Io_RandomReal(3.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 3.0);
  }
  Io_RandomSetSeed(0);
  EXPECT_DOUBLE_EQ(Io_RandomReal(1.0), 3473694700.0 / 4294967296.0);
}

TEST(RandomGen, PairsBelowGiveTheDrawsOfIntBelowAndLeaveTheSameState) {
  const int32_t divisors[] = {0, 1, 2, 3, 6, -6, 7, 137, 1000003, INT32_MAX, INT32_MIN, -INT32_MAX};
  for (int32_t n : divisors) {
    Io_RandomSetSeed(static_cast<uint32_t>(n) * 2654435761u + 9);
    Io_RandomNext();  // an index other than 0
    bw::RandomState start;
    Io_RandomSave(start);
    std::vector<uint32_t> expected(700);
    for (uint32_t& e : expected) e = Io_RandomIntBelow(n);
    bw::RandomState after;
    Io_RandomSave(after);
    Io_RandomRestore(start);
    std::vector<uint32_t> got;
    auto keep = [&got](uint32_t a, uint32_t b) {
      got.push_back(a);
      got.push_back(b);
    };
    Io_RandomPairsBelow(n, 3, keep);    // fewer than a block of eight
    Io_RandomPairsBelow(n, 150, keep);  // blocks and a rest
    Io_RandomPairsBelow(n, 197, keep);
    ASSERT_EQ(got, expected) << "n " << n;
    bw::RandomState end;
    Io_RandomSave(end);
    EXPECT_EQ(end.index, after.index) << n;
    for (int w = 0; w < 16; ++w) EXPECT_EQ(end.words[w], after.words[w]) << n;
  }
}

}  // namespace
}  // namespace bw
