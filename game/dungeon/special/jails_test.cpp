// Jails: which marked jails are drawn and the form each takes from the doors above it.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_jails_test {

using namespace test::spawner_world;

BW_VAR(Status);

class Jails : public test::SpawnerWorld {
 protected:
  void SetUp() override {
    SpawnerWorld::SetUp();
    Field(Room(), x) = 0;
    Field(Room(), y) = 0;
  }
  CInstance* DoorWith(double dx, double dy, int status) {
    CInstance* d = Door(dx, dy);
    Var(d, Status) = status;
    CallScript("ds_list_add", {Glob(LargeMapItems), double(d->id)});
    return d;
  }
  static std::vector<std::string> Drawn() { return test::DoubleCallsOf("Dungeon_Draw_Jail"); }
};

TEST_F(Jails, TheFormFollowsTheDoorsAboveThePrisonerRuleAndTheSection) {
  // A jail 64 x 40 at (64, 120): its door strip is x 64..127, y 16..120.
  const struct {
    const char* what;
    std::vector<std::pair<double, int>> doors;  // door x at y 40, its status
    bool noPrisoner, wide;
    int section;
    int mode;
    int lockedAfter;  // the first door's status afterwards, -1 when none
  } cases[] = {
      {"no door", {}, false, false, 0, 0, -1},
      {"no door, no prisoner", {}, true, false, 0, 1, -1},
      {"one locked door", {{80, 2}}, false, false, 0, 2, 0},
      {"one locked door in a section room", {{80, 2}}, false, false, 1, 1, 2},
      {"one open door", {{80, 0}}, false, false, 0, 1, 0},
      {"two doors", {{64, 2}, {100, 2}}, false, false, 0, 1, 2},
      {"a locked door beside the columns", {{180, 2}}, false, false, 0, 0, 2},
      {"a locked door beside the columns, searched wide", {{180, 2}}, false, true, 0, 2, 0},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<const char*, Value>> props;
    if (c.noPrisoner) props.push_back({"NoPrisoner", 1});
    if (c.wide) props.push_back({"DoorCheckWide", 1});
    Field(Room(), Section_ID) = c.section;
    SetSpots("Jails", {Spot(64, 120, 64, 40, props)}, 1, c.section);
    std::vector<CInstance*> doors;
    for (auto [dx, status] : c.doors) doors.push_back(DoorWith(dx, 40, status));
    EXPECT_TRUE(Run("SpawnJail", {1, -1}).Truthy()) << c.what;
    EXPECT_EQ(Drawn(), std::vector<std::string>{"Dungeon_Draw_Jail(1, 64, 120, 8, 5, " + std::to_string(c.mode) + ")"})
        << c.what;
    if (c.lockedAfter >= 0) {
      EXPECT_EQ(Value(Var(doors[0], Status)).Real(), c.lockedAfter) << c.what;
      // A door taken over leaves the level map.
      const bool onMap = CallScript("ds_list_find_index", {Glob(LargeMapItems), double(doors[0]->id)}).Real() >= 0;
      EXPECT_EQ(onMap, c.mode != 2) << c.what;
    }
    Restart();
  }
}

TEST_F(Jails, EveryFittingJailIsDrawnAndRotatedOrDoorCoveredOnesAreSkipped) {
  Field(Room(), UnusedZone) = 3;
  SetSpots("Jails",
           {Spot(0, 100, 64, 40), Spot(100, 100, 64, 40), Spot(200, 100, 64, 40, {}, 90), Spot(0, 200, 64, 40)});
  DoorWith(10, 210, 0);  // inside the fourth jail
  EXPECT_TRUE(Run("SpawnJail", {1, 3}).Truthy());
  std::vector<std::string> drawn = Drawn();
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<std::string>{"Dungeon_Draw_Jail(1, 0, 100, 8, 5, 0)",
                                             "Dungeon_Draw_Jail(1, 100, 100, 8, 5, 0)"}));
  EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), -1);

  // Two wide jails under one locked door: the first visited takes it over, the second finds it
  // open.
  Restart();
  SetSpots("Jails", {Spot(0, 100, 64, 40, {{"DoorCheckWide", 1}}), Spot(100, 100, 64, 40, {{"DoorCheckWide", 1}})});
  DoorWith(80, 40, 2);
  EXPECT_TRUE(Run("SpawnJail", {1, -1}).Truthy());
  drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0][drawn[0].size() - 2], '2');
  EXPECT_EQ(drawn[1][drawn[1].size() - 2], '1');

  // Nothing to draw: false, and the zone stays.
  Restart();
  Field(Room(), UnusedZone) = 3;
  SetSpots("Jails", {Spot(200, 100, 64, 40, {}, 90)});
  EXPECT_FALSE(Run("SpawnJail", {1, 3}).Truthy());
  EXPECT_EQ(Value(Field(Room(), UnusedZone)).Real(), 3);
  SetSpots("Jails", {});
  EXPECT_FALSE(Run("SpawnJail", {1, 3}).Truthy());
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace bw::game::special_jails_test
