/*
 * Pins the generator to fixed numbers, then checks its other entry points against it: a restored
 * state must repeat its draws, and the bulk pair draws must match single Random_IntBelow calls.
 * The tests share the process-wide state, so each one seeds before it draws and depends on no test
 * before it.
 */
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
    EXPECT_EQ(Random_SetSeed(c.seed), c.seed);
    bw::RandomState s;
    Io_RandomSave(s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.words[i], c.words[i]) << c.seed;
    EXPECT_EQ(s.index, 0);
    for (uint32_t d : c.draws) EXPECT_EQ(Random_Next(), d) << c.seed;
  }
}

TEST(RandomGen, RestoreRepeatsTheSequenceAndTheSeed) {
  Random_SetSeed(777);
  Random_Next();
  bw::RandomState saved;
  Io_RandomSave(saved);
  uint32_t first[20];
  // Twenty draws are more than the 16 state words, so the index wraps and words already rewritten
  // are read again.
  for (uint32_t& v : first) v = Random_Next();
  Random_SetSeed(5);
  EXPECT_EQ(Io_RandomGetSeed(), 5u);
  Io_RandomRestore(saved);
  EXPECT_EQ(Io_RandomGetSeed(), 777u);
  for (uint32_t v : first) EXPECT_EQ(Random_Next(), v);
}

TEST(RandomGen, IntBelowUsesTheMagnitudeAndRealStaysInRange) {
  bw::RandomState s;
  Random_SetSeed(42);
  Io_RandomSave(s);
  const uint32_t pos = Random_IntBelow(6);
  Io_RandomRestore(s);
  // Both calls start from the same state, so only the sign of the divisor differs.
  EXPECT_EQ(Random_IntBelow(-6), pos);
  EXPECT_LT(pos, 6u);
  EXPECT_EQ(Random_IntBelow(0), 0u);  // no divisor: no fault
  const uint32_t big = Random_IntBelow(INT32_MIN);
  EXPECT_LT(big, 0x80000000u);
  for (int i = 0; i < 1000; ++i) {
    const double r = Random_Real(3.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 3.0);
  }
  Random_SetSeed(0);
  EXPECT_DOUBLE_EQ(Random_Real(1.0), 3473694700.0 / 4294967296.0);
}

TEST(RandomGen, PairsBelowGiveTheDrawsOfIntBelowAndLeaveTheSameState) {
  const int32_t divisors[] = {0, 1, 2, 3, 6, -6, 7, 137, 1000003, INT32_MAX, INT32_MIN, -INT32_MAX};
  for (int32_t n : divisors) {
    Random_SetSeed(static_cast<uint32_t>(n) * 2654435761u + 9);
    // Moves the index from 0 to 15, so the bulk path has to rotate the words on load and store.
    Random_Next();  // an index other than 0
    bw::RandomState start;
    Io_RandomSave(start);
    std::vector<uint32_t> expected(700);
    for (uint32_t& e : expected) e = Random_IntBelow(n);
    bw::RandomState after;
    Io_RandomSave(after);
    Io_RandomRestore(start);
    std::vector<uint32_t> got;
    auto keep = [&got](uint32_t a, uint32_t b) {
      got.push_back(a);
      got.push_back(b);
    };
    Io_RandomPairsBelow(n, 3, keep);    // fewer than a block of eight
    // 150 pairs make 18 blocks of eight and 6 single pairs; with the 3 before and the 197 after,
    // 350 pairs cover the 700 expected draws.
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
