// The random built-ins through the built-in table: a seed reproduces its sequence, ranges hold
// their ends, the seed reads back unsigned, and the typed entry points draw what the built-ins do.
#include "runner/builtins/random_builtins.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runner/base/command_line.h"
#include "runner/builtins/math_direct.h"
#include "tests/fixtures/runner/builtins/math_group_test_support.h"
#include "runner/io/random_gen.h"
#include "runner/value/memory/rollback_running.h"

namespace bw::random_builtins_test {

using namespace math_testing;

// Saves the generator's state before each test and puts it back afterwards, so the seeds set here
// do not leak into other tests. The rollback flag is a global too and is cleared even when a test
// leaves it set.
class RandomBuiltins : public ::testing::Test {
 protected:
  void SetUp() override { Io_RandomSave(saved_); }
  void TearDown() override {
    Io_RandomRestore(saved_);
    Rollback_InSimulation = false;
  }

 private:
  RandomState saved_{};
};

// One run of mixed draws as a script would make them.
std::vector<double> DrawMixed() {
  std::vector<double> out;
  // Five rounds of five draws give 25 values. Mixing the built-ins shows that they share one
  // sequence, since a differing number of draws in one would shift all that follow.
  for (int i = 0; i < 5; ++i) {
    out.push_back(Named("random", {Num(100)}).real());
    out.push_back(Named("random_range", {Num(-5), Num(5)}).real());
    out.push_back(Named("irandom", {Num(1000)}).real());
    out.push_back(Named("irandom_range", {Num(-20), Num(20)}).real());
    out.push_back(Named("choose", {Num(1), Num(2), Num(3)}).real());
  }
  return out;
}

TEST_F(RandomBuiltins, ASeedReproducesTheSameSequence) {
  CallNamed("random_set_seed", {Num(12345)});
  const std::vector<double> first = DrawMixed();
  CallNamed("random_set_seed", {Num(12345)});
  EXPECT_EQ(DrawMixed(), first);
  CallNamed("random_set_seed", {Num(54321)});
  // Guards against draws that ignore the seed, which would pass the equality check above.
  EXPECT_NE(DrawMixed(), first);
  Named seed("random_get_seed", {});
  // The seed reads back as it was set even after 25 draws, so it is the starting value and not the
  // generator's current state.
  EXPECT_EQ(seed.real(), 54321);
}

TEST_F(RandomBuiltins, TheSeedReadsBackUnsigned) {
  Named set("random_set_seed", {Num(-1)});
  EXPECT_EQ(set.value.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(set.real(), 0);
  // -1 is stored as a 32-bit unsigned value, 2^32 - 1, and must not come back negative.
  EXPECT_EQ(Named("random_get_seed", {}).real(), 4294967295.0);
}

// Every draw stays inside its range, and over many draws both ends of the integer ranges occur.
TEST_F(RandomBuiltins, RangesHoldTheirEnds) {
  // A fixed seed makes the 200 draws of each case the same on every run, so the check that every
  // value turns up does not depend on luck.
  CallNamed("random_set_seed", {Num(7)});
  struct Case {
    const char* name;
    std::vector<double> args;
    std::set<double> allowed;
  } integerCases[] = {
      {"irandom", {0}, {0}},
      {"irandom", {-3}, {-3, -2, -1, 0}},
      {"irandom", {2}, {0, 1, 2}},
      {"irandom_range", {5, 2}, {2, 3, 4, 5}},
      {"irandom_range", {-1, 1}, {-1, 0, 1}},
  };
  for (const Case& c : integerCases) {
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
      std::vector<RValue> args;
      for (double a : c.args) args.push_back(Num(a));
      const double v = Named(c.name, args).real();
      // Catches a value outside the range as it is drawn; the set comparison after the loop
      // catches one that never came up, such as an end that is left out.
      EXPECT_TRUE(c.allowed.count(v)) << c.name << " gave " << v;
      seen.insert(v);
    }
    EXPECT_EQ(seen, c.allowed) << c.name;
  }
  for (int i = 0; i < 200; ++i) {
    const double r = Named("random", {Num(-4)}).real();
    // A negative argument mirrors the range: 0 can occur, -4 cannot.
    EXPECT_TRUE(r <= 0 && r > -4) << r;
    const double rr = Named("random_range", {Num(3), Num(-1)}).real();
    // With the bounds swapped the lower one is still the end that can occur, and the upper one
    // stays out.
    EXPECT_TRUE(rr >= -1 && rr < 3) << rr;
  }
  EXPECT_EQ(Named("random", {Num(0)}).real(), 0);
  // A range of no width gives its bound exactly.
  EXPECT_EQ(Named("random_range", {Num(3), Num(3)}).real(), 3);
}

// Bounds at the edge of the 64-bit range draw without overflowing.
TEST_F(RandomBuiltins, BoundsAtTheEdgeOfTheIntegerRangeDraw) {
  const int64_t big = INT64_MAX, small = INT64_MIN;
  EXPECT_EQ(Named("irandom", {Int64(big)}).error, "");
  EXPECT_EQ(Named("irandom", {Int64(small)}).error, "");
  EXPECT_EQ(Named("irandom_range", {Int64(small), Int64(big)}).error, "");
  // The sign is the telltale: a bound that wrapped while being stepped by one would yield draws on
  // the wrong side of zero. The typed entry points are held to the same rule.
  for (int i = 0; i < 20; ++i) {
    EXPECT_LE(Named("irandom", {Int64(small)}).real(), 0);
    EXPECT_GE(Named("irandom", {Int64(big)}).real(), 0);
    EXPECT_LE(Direct_irandom(small), 0);
    EXPECT_GE(Direct_irandom(big), 0);
  }
}

TEST_F(RandomBuiltins, ChooseReturnsOneOfItsArgumentsItself) {
  // With no arguments there is nothing to pick, and the answer is the number 0, not an error.
  EXPECT_EQ(Named("choose", {}).real(), 0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Named("choose", {Str("a")}).text(), "a");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(Named("choose", {Str("x"), Str("y"), Str("z")}).text());
  // Comparing whole sets shows that the first and the last argument can both be picked.
  EXPECT_EQ(seen, (std::set<std::string>{"x", "y", "z"}));
}

TEST_F(RandomBuiltins, RandomizeSeedsFromTheClockUnderBothNames) {
  for (const char* name : {"randomize", "randomise"}) {
    Named seed(name, {});
    EXPECT_EQ(seed.value.kind, uint32_t(KIND_REAL));
    // What the call returns must be the seed now in force, not merely some clock value.
    EXPECT_EQ(Named("random_get_seed", {}).real(), seed.real()) << name;
  }
  const char* name = nullptr;
  int argc = 0;
  BuiltinRoutine a = nullptr, b = nullptr;
  Function_GetInfo(MathId("randomize"), &name, &a, &argc);
  Function_GetInfo(MathId("randomise"), &name, &b, &argc);
  // Both spellings must lead to the same routine, so that a change to one cannot miss the other.
  EXPECT_EQ(a, b);
}

// A test run's "-randomseed" is the seed every `randomize` takes, so its levels come out the same.
TEST_F(RandomBuiltins, RandomizeTakesTheCommandLinesSeed) {
  bw::CommandLine_Parse("p -randomseed 1234");
  std::vector<double> first, second;
  // Both passes go through the same steps; the pointers only choose which vector receives the
  // draws.
  for (std::vector<double>* draws : {&first, &second}) {
    EXPECT_EQ(Named("randomize", {}).real(), 1234);
    EXPECT_EQ(Named("random_get_seed", {}).real(), 1234);
    for (int i = 0; i < 4; ++i) draws->push_back(Named("random", {Num(100)}).real());
  }
  EXPECT_EQ(first, second);
  // The switches are global and the fixture does not restore them, so they are parsed again
  // without the seed. Otherwise every later `randomize` in this process would take 1234.
  bw::CommandLine_Parse("p");
  EXPECT_FALSE(bw::Base_Switches().randomSeedGiven);
}

// With the rollback session's seed lock set, changing the seed is reported.
TEST_F(RandomBuiltins, TheSeedLockReportsChanges) {
  Rollback_InSimulation = true;
  for (const char* name : {"random_set_seed", "randomize", "randomise"}) {
    // Only random_set_seed takes an argument; the other two are called with none.
    std::vector<RValue> args;
    if (std::string(name) == "random_set_seed") args.push_back(Num(3));
    EXPECT_EQ(Named(name, args).error, "The random number seed is set to be read-only") << name;
  }
  Rollback_InSimulation = false;
  // The same call passes once the flag is down, so the error came from the lock and not from the
  // argument.
  EXPECT_EQ(Named("random_set_seed", {Num(3)}).error, "");
}

// The typed entry points draw the same numbers from the same seed as their built-ins.
TEST_F(RandomBuiltins, TypedEntryPointsDrawLikeTheirBuiltins) {
  struct Case {
    const char* name;
    std::vector<double> args;
    std::function<double()> direct;
  } cases[] = {
      {"random", {50}, [] { return Direct_random(50); }},
      {"random_range", {10, -10}, [] { return Direct_random_range(10, -10); }},
      {"irandom", {9}, [] { return Direct_irandom(9); }},
      {"irandom", {-9}, [] { return Direct_irandom(-9); }},
      {"irandom_range", {4, -4}, [] { return Direct_irandom_range(4, -4); }},
  };
  for (const Case& c : cases) {
    // Seeding again before each half starts both from the same state. The lists can then match
    // exactly only if both routes use the same number of draws and the same arithmetic.
    CallNamed("random_set_seed", {Num(99)});
    std::vector<double> viaTable, direct;
    for (int i = 0; i < 10; ++i) {
      std::vector<RValue> args;
      for (double a : c.args) args.push_back(Num(a));
      viaTable.push_back(Named(c.name, args).real());
    }
    CallNamed("random_set_seed", {Num(99)});
    for (int i = 0; i < 10; ++i) direct.push_back(c.direct());
    EXPECT_EQ(viaTable, direct) << c.name;
  }
  RValue choices[] = {Num(1), Num(2), Num(3)};
  // The typed form takes an array of pointers to its choices, where the built-in gets the values
  // side by side.
  RValue* pointers[] = {&choices[0], &choices[1], &choices[2]};
  CallNamed("random_set_seed", {Num(5)});
  std::vector<double> viaTable, direct;
  for (int i = 0; i < 10; ++i) viaTable.push_back(Named("choose", {Num(1), Num(2), Num(3)}).real());
  CallNamed("random_set_seed", {Num(5)});
  for (int i = 0; i < 10; ++i) {
    // The slot is made anew for each pass and holds a valid number before the call writes to it;
    // the pick is read through the returned pointer.
    RValue r = Num(0);
    direct.push_back(Direct_choose(&r, 3, pointers)->real);
  }
  EXPECT_EQ(viaTable, direct);
}

}  // namespace bw::random_builtins_test
