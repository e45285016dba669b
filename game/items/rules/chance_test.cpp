// The chance functions at the edges of the comparison epsilon, the challenge tables, and the room
// lighting rules, with a fixed seed so every draw is known.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::chance_test {

// Most tests here seed the generator, work out the expected draw or answer, then seed it again
// with the same number and run the script under test, so both see the same sequence. The Chance
// fixture supplies the scripts, the epsilon and the seeded helpers. Lighting builds on it with a
// one-room level, and its last test uses Prob itself as the reference for the room lighting draws.
// Reseeding between the two halves is essential, since a draw left over from the first would shift
// the second.
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateName);
BW_VAR(GlobalLighting);
BW_VAR(SaveLevel);
BW_VAR(ChallengeOptions);
BW_VAR(VillageLightingMap);

class Chance : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    LoadGame({"__Chance", "__Challenges"});
    // Set explicitly because Prob's cut-off depends on it; the epsilon test repeats this number as
    // e, so the two must change together.
    CallScript("math_set_epsilon", {0.000001});
  }
  // Gives the very number Prob will draw under the same seed, which lets a test place p at an
  // exact distance from it.
  static double DrawAfterSeed(int seed) {
    CallScript("random_set_seed", {seed});
    return CallScript("random", {1}).Real();
  }
  // Leaves the generator one draw past the seed, so a caller can read the following number for a
  // draw count check.
  static Value ProbAfterSeed(int seed, double p) {
    CallScript("random_set_seed", {seed});
    return CallScript("Prob", {p});
  }
};

// Prob compares r - p with -e, and that comparison has its own tolerance of e. With p = r + 2e +
// 1e-9 the difference lies e + 1e-9 below -e and counts as less; with p = r + 2e - 1e-9 it lies
// only e - 1e-9 below and counts as equal.
TEST_F(Chance, ProbNeedsTheDrawTwoEpsilonsBelowTheChance) {
  const double e = 0.000001;
  for (int seed : {1, 7, 12345}) {
    const double r = DrawAfterSeed(seed);
    struct Case {
      double p;
      bool expected;
    } cases[] = {
        {r + 2 * e + 1e-9, true},   // just beyond the tolerance
        {r + 2 * e - 1e-9, false},  // inside it: counted as not below
        {r + e, false},
        {r, false},
        {r - 0.1, false},
    };
    for (const Case& c : cases) {
      const Value got = ProbAfterSeed(seed, c.p);
      EXPECT_EQ(got.Kind(), uint32_t(KIND_BOOL));
      EXPECT_EQ(got.Truthy(), c.expected) << "seed " << seed << " r " << r << " p-r " << c.p - r;
    }
  }
}

TEST_F(Chance, FixedAnswersStillDrawOnceEach) {
  CallScript("random_set_seed", {3});
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(CallScript("Prob", {0}).Truthy());
    // Exactly two epsilons, so success would need a draw below zero.
    EXPECT_FALSE(CallScript("Prob", {0.000002}).Truthy());
    EXPECT_FALSE(CallScript("Prob", {-1}).Truthy());
    EXPECT_TRUE(CallScript("Prob", {2}).Truthy());
  }
  // Each call took exactly one draw: after a known number of calls the generator stands where
  // the same number of plain draws leaves it.
  CallScript("random_set_seed", {3});
  CallScript("Prob", {0.5});
  CallScript("FlipCoin_Bin");
  CallScript("FlipCoin_Bool");
  // The fourth number after the seed; it matches the fourth plain draw below only if the three
  // calls used one draw each.
  const double afterThree = CallScript("random", {1}).Real();
  CallScript("random_set_seed", {3});
  for (int i = 0; i < 3; ++i) CallScript("random", {1});
  EXPECT_EQ(CallScript("random", {1}).Real(), afterThree);

  EXPECT_NE(CallReporting("Prob", {"abc"}), "") << "a chance with no number form is an error";
}

TEST_F(Chance, CoinsGiveBothSidesInTheirKinds) {
  CallScript("random_set_seed", {11});
  int bins[2] = {}, bools[2] = {};
  for (int i = 0; i < 200; ++i) {
    const Value bin = CallScript("FlipCoin_Bin");
    ASSERT_EQ(bin.Kind(), uint32_t(KIND_REAL));
    // Must hold before bin is used as an index into the two counters.
    ASSERT_TRUE(bin == 0 || bin == 1);
    ++bins[bin.Int()];
    const Value b = CallScript("FlipCoin_Bool");
    ASSERT_EQ(b.Kind(), uint32_t(KIND_BOOL));
    ++bools[b.Truthy() ? 1 : 0];
  }
  // About 100 of each side are expected in 200 flips; 50 is a loose floor, and the fixed seed
  // makes the counts repeatable.
  EXPECT_GT(bins[0], 50);
  EXPECT_GT(bins[1], 50);
  EXPECT_GT(bools[0], 50);
  EXPECT_GT(bools[1], 50);
}

TEST_F(Chance, ChallengeTablesLevelZeroIsTheOrdinaryGame) {
  // The first index is the option and the second its level, so [0][3] is the hardest setting of
  // the first option.
  EXPECT_EQ(std::string(Global("ChallengeOptionTitles")[0][3].Text()), "1 heart");
  EXPECT_EQ(std::string(Global("ChallengeOptionTitles")[5][0].Text()), "No Limit");
  EXPECT_EQ(std::string(Global("ChallengeOptionTitles")[8][3].Text()), "Curses Galore!");
  EXPECT_EQ(std::string(Global("ChallengeTitles")[2].Text()), "A Zuda Vododo hunts you");
  const char* const tables[] = {"ChallengeMaxArray_Hearts", "ChallengeMaxArray_Defense", "ChallengeMaxArray_Rupees",
                                "ChallengeMaxArray_ShopPrices", "ChallengeMaxArray_Curses"};
  // Both rows of expected values follow the order of the table names above; -1 stands for no rupee
  // limit.
  const double level0[] = {16, 8, -1, 1, 1};
  const double level3[] = {5, 2, 200, 2.5, 6};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Global(tables[i])[0].Real(), level0[i]) << tables[i];
    EXPECT_EQ(Global(tables[i])[3].Real(), level3[i]) << tables[i];
  }
}

class Lighting : public Chance {
 protected:
  // One room of the given template on a level; the village map marks row 1, column 2 dark.
  void Setup(bool globalLighting, bool saveLevel, int darkness, int level, int cls, int sub, const char* name = "") {
    Glob(GlobalLighting) = globalLighting;
    Glob(SaveLevel) = saveLevel;
    Value options = Zeros(9);
    // Option 3 is the dark rooms setting: 0 normal, 1 more dark rooms, 2 all dark, 3 no lights or
    // lamps.
    options.Set(3, darkness);
    Glob(ChallengeOptions) = options;
    Value room = Struct();
    Field(room, GridX) = 2;
    Field(room, GridY) = 1;
    Field(room, TemplateClass) = cls;
    Field(room, TemplateSubClass) = sub;
    Field(room, TemplateName) = name;
    Value lv = Struct();
    Field(lv, Index) = level;
    Field(lv, Rooms) = Array({room});
    Glob(Level) = lv;
    // The 7 sits at [1][2], that is [GridY][GridX]. Being neither 0 nor 1, it shows that the
    // stored value comes back unchanged; swapped indices would ask for a third row that does not
    // exist.
    Glob(VillageLightingMap) = Array({Array({0, 0, 0}), Array({0, 0, 7})});
  }
};

// Several rows satisfy more than one rule, so they fix which one wins. The first has a save level
// and darkness 3 yet expects 0, because lighting switched off outranks both.
TEST_F(Lighting, FixedRulesInTheirOrder) {
  struct Case {
    const char* what;
    bool globalLighting, saveLevel;
    int darkness, level, cls, sub;
    const char* name;
    double expected;
    // Marks rows whose answer depends on recognising the room's template; unmarked rows run
    // regardless.
    bool template_ = false;
  } cases[] = {
      {"no lighting at all", false, true, 3, 4, 0, 0, "", 0},
      {"save level", true, true, 0, 1, 0, 0, "", 1},
      {"all dark rooms", true, false, 2, 0, 9, 1, "", 1},
      {"all dark beats fairy room", true, false, 3, 7, 8, 0, "", 1},
      {"village map as stored", true, false, 0, 6, 0, 0, "", 7},
      {"level 10 subclass 1", true, false, 0, 10, 8, 1, "", 0},
      {"level 10 ignores template rules", true, false, 0, 10, 8, 0, "", 1},
      {"fairy room", true, false, 1, 4, 8, 0, "", 0, true},
      {"class 8 subclass 2", true, false, 1, 11, 8, 2, "", 0, true},
      {"class 8 subclass 4 is not exempt", true, false, 0, 4, 8, 4, "", 1},
      {"Dozazid", true, false, 0, 0, 9, 0, "Dozazid", 1, true},
      {"other boss room", true, false, 1, 4, 9, 0, "Default", 0, true},
      {"levels 4 and 11 dark", true, false, 0, 11, 0, 0, "", 1},
      {"level 0 lit", true, false, 1, 0, 0, 0, "", 0},
      {"level 13 lit", true, false, 1, 13, 0, 0, "", 0},
  };
  // The template rules need the room-template checks; while they are a fake that knows no
  // template, the rows that depend on them cannot be told apart and wait for them.
  Setup(true, false, 0, 1, 8, 0);
  const bool templatesKnown = CallScript("TemplateCheck", {0, 8, 0}).Truthy();
  if (!templatesKnown) std::cerr << "room-template checks are a fake: template rows skipped\n";
  for (const Case& c : cases) {
    if (c.template_ && !templatesKnown) continue;
    // Every global the fixture sets is rebuilt for each row, so nothing carries over from the
    // previous one.
    Setup(c.globalLighting, c.saveLevel, c.darkness, c.level, c.cls, c.sub, c.name);
    const Value got = CallScript("Lighting_GetRoomStatus", {0});
    EXPECT_EQ(got.Real(), c.expected) << c.what;
  }
}

// The expected answer comes from Prob with the same seed and the row's chance: level 2 at normal
// darkness must agree with Prob(0.35) for all twenty seeds. Even the row with chance 0 must use up
// a draw.
TEST_F(Lighting, OrdinaryRoomsDrawOnceAtTheirLevelsChance) {
  struct Case {
    int darkness, level;
    double chance;
  } cases[] = {
      {0, 1, 0}, {1, 1, 0.45}, {0, 2, 0.35}, {1, 3, 0.65}, {0, 5, 0.4},
      {1, 12, 0.7}, {0, 8, 0.45}, {1, 8, 0.75}, {0, 7, 0.25}, {1, 9, 0.7},
  };
  for (const Case& c : cases) {
    Setup(true, false, c.darkness, c.level, 0, 0);
    for (int seed = 1; seed <= 20; ++seed) {
      const bool expected = ProbAfterSeed(seed, c.chance).Truthy();
      // Has to be read straight after Prob and before reseeding, as it records the second number
      // of the sequence; the lighting call must leave the generator at that same point.
      const double next = CallScript("random", {1}).Real();
      CallScript("random_set_seed", {seed});
      EXPECT_EQ(CallScript("Lighting_GetRoomStatus", {0}).Truthy(), expected) << c.level << " " << seed;
      EXPECT_EQ(CallScript("random", {1}).Real(), next) << "one draw";
    }
  }
}

}  // namespace bw::game::chance_test
