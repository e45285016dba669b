// The occupied cabinet: a taller blocker, a character from the run's shared bag (none repeats
// before all fourteen have been handed out, the bag refilled when empty), the turtle on level 5
// without touching the bag, and its poses changing every 8 to 16 steps.

#include <gtest/gtest.h>

#include <set>

#include "tests/fixtures/game/minigames/arcade/arcade_test_world.h"

namespace bw::game::occupied_cabinet_test {

using namespace test::arcade_world;
using test::Recorder;

BW_BUILTIN_VAR(image_yscale);

class OccupiedCabinet : public test::ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    // The bag is created empty, as __Arcade does it, so the first cabinet made in a test has to
    // fill it.
    Glob(Arcade_UsedPlayers) = CallScript("ds_list_create");
    SetLevel(1);
  }
  // Create reads the level's Index only while it runs, so a new level affects the cabinets made
  // after this call.
  void SetLevel(int index) {
    const Value level = Struct();
    Field(level, Index) = index;
    Glob(Level) = level;
  }
  CInstance* Make() {
    return Cabinet(asset::oArcade_Fake, "oArcade_Fake",
                   {"bws_Object_oArcades_Create_0", "bws_Object_oArcade_Fake_Create_0"});
  }
  // The character sprite names looked up since the last clear.
  std::vector<std::string> Characters() {
    // Create also looks up the picture of the small screen by name, so the lookups are filtered
    // down to the character sprites.
    std::vector<std::string> out;
    for (const std::string& c : Recorder().Of("asset_get_index"))
      if (c.find("sArcadePlayer") != std::string::npos) out.push_back(c);
    return out;
  }
  double BagSize() { return CallScript("ds_list_size", {Glob(Arcade_UsedPlayers).Get()}).Real(); }
};

TEST_F(OccupiedCabinet, CharactersComeFromTheSharedBagWithoutRepeatsAndTheTurtleOnLevelFive) {
  std::set<std::string> seen;
  // The first cabinet fills the bag with 0 to 13 and takes one, and the other thirteen take the
  // rest. Fourteen different names and an empty bag together show that none was repeated or
  // skipped.
  for (int i = 0; i < 14; ++i) {
    CInstance* c = Make();
    EXPECT_EQ(Field(Var(c, WallInst).Get(), image_yscale).Real(), 3.5) << "keeps the hero off the front";
    EXPECT_EQ(Var(c, State).Real(), 0);
  }
  for (const std::string& c : Characters()) seen.insert(c);
  EXPECT_EQ(seen.size(), 14u) << "each of 0..13 once";
  EXPECT_EQ(BagSize(), 0);
  // The bag is empty at this point. Create refills it before it looks at the level, and the turtle
  // takes nothing out, so all 14 remain.
  SetLevel(5);
  Recorder().calls.clear();
  Make();
  EXPECT_EQ(Characters(), std::vector<std::string>{"asset_get_index(\"sArcadePlayerTMNT\")"});
  EXPECT_EQ(BagSize(), 14) << "an empty bag is refilled on level 5 too, and left whole";
  SetLevel(2);
  Recorder().calls.clear();
  Make();
  EXPECT_EQ(BagSize(), 13);
  ASSERT_EQ(Characters().size(), 1u);
  const std::string name = Characters()[0];
  // The bag now has 13 of its refilled 14, and the character drawn is one already seen in the
  // first round: repeats are allowed once the bag has been refilled.
  EXPECT_TRUE(name.rfind("asset_get_index(\"sArcadePlayer", 0) == 0 && seen.count(name)) << name;
}

TEST_F(OccupiedCabinet, PosesChangeEveryEightToSixteenSteps) {
  CInstance* c = Make();
  // The first delay is fixed at 8; only the alarm event picks random ones.
  EXPECT_EQ(Var(c, alarm)[1].Get().Real(), 8);
  std::set<double> delays;
  // Both ends of the range 8 to 16 can come up. With nine possible delays, 200 draws leave
  // practically no chance of missing either end.
  for (int i = 0; i < 200; ++i) {
    Run(c, {"bws_Object_oArcade_Fake_Alarm_1"});
    delays.insert(Var(c, alarm)[1].Get().Real());
  }
  EXPECT_EQ(*delays.begin(), 8);
  EXPECT_EQ(*delays.rbegin(), 16);
  Recorder().calls.clear();
  Run(c, {"bws_Object_oArcade_Fake_Draw_0"});
  const std::vector<std::string> draws = Recorder().Of("draw_sprite");
  // The four are the front, the small screen, the shadow and the character; the cabinet itself is
  // drawn by draw_self and does not count here.
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].rfind("draw_sprite(26, ", 0), 0u) << "the front first";
  // The character stands 4 below the cabinet's position, so the shadow is at y 100 + 4 = 104.
  EXPECT_EQ(draws[2], "draw_sprite(648, 0, 100, 104)") << "the shadow, then the character over it";
}

}  // namespace bw::game::occupied_cabinet_test
