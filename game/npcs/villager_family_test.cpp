// The villagers that only set their kind's values: each sitting one's facing and look distance
// after its Create (a kept value stays the kind's), and each walking one's path laid from where it
// was made, its walking order and its first wait; the test villager's fixed first lines.

#include <gtest/gtest.h>

#include "tests/fixtures/game/npcs/villager_test_world.h"

namespace bw::game::villager_family_test {

class VillagerFamily : public test::VillagerWorld {
 protected:
  inline static BW_VAR(MainDir);
  inline static BW_VAR(LookDist);
  inline static BW_VAR(PathX);
  inline static BW_VAR(PathY);
  inline static BW_VAR(Path);
  inline static BW_VAR(PathNodes);
  inline static BW_VAR(Dialogue);
  inline static BW_VAR(PathIndex_From);
  inline static BW_VAR(PathIndex_To);
  inline static BW_BUILTIN_VAR(alarm);

  // A villager as its kind's Create leaves it (facing down, turning within 16 pixels, at the start
  // of its path), then its own Create.
  CInstance* Made(int32_t object, const char* name, double x, double y) {
    AddObject(object, name);
    CInstance* v = Spawn(object, float(x), float(y), g_currentRoom->firstLayer->next);
    Var(v, MainDir) = 2;
    Var(v, LookDist) = 16;
    Var(v, PathIndex_From) = 0;
    Var(v, PathIndex_To) = 0;
    EXPECT_EQ(Event(v, "Create"), "") << name;
    return v;
  }
};

TEST_F(VillagerFamily, SittingVillagersSetTheirFacingAndLookDistanceOverTheKinds) {
  const struct {
    int32_t object;
    const char* name;
    int mainDir, lookDist;
  } cases[] = {
      {asset::oVillager_ArcadeKid1, "oVillager_ArcadeKid1", 1, 16}, {asset::oVillager_BarGirl, "oVillager_BarGirl", 1, 2},
      {asset::oVillager_Brad, "oVillager_Brad", 3, 8},              {asset::oVillager_Creep, "oVillager_Creep", 4, 8},
      {asset::oVillager_Farmer, "oVillager_Farmer", 4, 16},         {asset::oVillager_Gambler, "oVillager_Gambler", 1, 4},
      {asset::oTMNT_Don, "oTMNT_Don", 2, 24},                       {asset::oTMNT_Mic, "oTMNT_Mic", 2, 128},
      {asset::oVillager_Orvessa, "oVillager_Orvessa", 4, 16},
  };
  for (const auto& c : cases) {
    CInstance* v = Made(c.object, c.name, 300, 200);
    EXPECT_EQ(Var(v, MainDir).Int(), c.mainDir) << c.name;
    EXPECT_EQ(Var(v, LookDist).Int(), c.lookDist) << c.name;
  }
}

TEST_F(VillagerFamily, WalkingVillagersLayTheirPathFromWhereTheyWereMade) {
  struct Node {
    int dx, dy;
  };
  const struct {
    int32_t object;
    const char* name;
    std::vector<Node> nodes;
    std::vector<int> path;
    int firstWait;  // 0: drawn from 1 to 60
  } cases[] = {
      {asset::oVillager_Cowboy, "oVillager_Cowboy", {{0, 0}, {0, -96}, {-80, -96}}, {0, 1, 2, 1}, 0},
      {asset::oVillager_DesertMan,
       "oVillager_DesertMan",
       {{0, 0}, {56, 0}, {56, -48}, {56, 48}, {-56, 0}, {-56, -48}},
       {0, 1, 2, 1, 3, 1, 4, 5, 4},
       0},
      {asset::oVillager_SwordMan, "oVillager_SwordMan", {{0, 0}, {80, 0}, {-80, 0}}, {0, 1, 0, 2}, 0},
      {asset::oVillager_Woman, "oVillager_Woman", {{0, 0}, {168, 0}, {0, 168}}, {0, 1, 0, 2}, 0},
      {asset::oVillager_Walking_0, "oVillager_Walking_0", {{0, 0}, {64, 0}, {64, 32}}, {0, 1, 2, 1}, 60},
  };
  for (const auto& c : cases) {
    CInstance* v = Made(c.object, c.name, 304, 208);
    for (size_t i = 0; i < c.nodes.size(); ++i) {
      EXPECT_EQ(Var(v, PathX)[int(i)].Real(), 304 + c.nodes[i].dx) << c.name << " node " << i;
      EXPECT_EQ(Var(v, PathY)[int(i)].Real(), 208 + c.nodes[i].dy) << c.name << " node " << i;
    }
    ASSERT_EQ(Var(v, PathNodes).Int(), int(c.path.size())) << c.name;
    for (size_t i = 0; i < c.path.size(); ++i) EXPECT_EQ(Var(v, Path)[int(i)].Int(), c.path[i]) << c.name;
    // The first leg runs from the first entry of the order to the second.
    EXPECT_EQ(Var(v, PathIndex_From).Int(), 0) << c.name;
    EXPECT_EQ(Var(v, PathIndex_To).Int(), 1) << c.name;
    const double wait = Var(v, alarm)[0].Real();
    if (c.firstWait != 0)
      EXPECT_EQ(wait, c.firstWait) << c.name;
    else
      EXPECT_TRUE(wait >= 1 && wait <= 60 && wait == int(wait)) << c.name << " waits " << wait;
  }
}

TEST_F(VillagerFamily, TheTestVillagersFirstThreeLinesReplaceTheTemplatesAndLaterOnesStay) {
  AddObject(asset::oVillager_Walking_0, "oVillager_Walking_0");
  CInstance* v = Spawn(asset::oVillager_Walking_0, 304, 208, g_currentRoom->firstLayer->next);
  Var(v, Dialogue) = Array({"one", "two", "three", "four"});
  Var(v, PathIndex_From) = 0;
  Var(v, PathIndex_To) = 0;
  ASSERT_EQ(Event(v, "Create"), "");
  const Value lines = Var(v, Dialogue);
  EXPECT_STREQ(lines[0].Text(), "Test 123");
  EXPECT_STREQ(lines[1].Text(), "Test 456");
  EXPECT_STREQ(lines[2].Text(), "Test 789");
  EXPECT_STREQ(lines[3].Text(), "four");
}

}  // namespace bw::game::villager_family_test
