// The world scripts the level build and the NPCs call: the prisoners' supply refilled with
// prisoner 0 first and each of the others once, their lines and idle states, and an NPC walking
// its route, facing the way it goes and answering after its delay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::world_scripts_test {

BW_VAR(UnusedPrisoners);
BW_VAR(Dialogue_Prisoner);
BW_VAR(Dialogue_Prisoner_GotFortune);
BW_VAR(Index);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Dir);
BW_VAR(SprUp);
BW_VAR(SprDown);
BW_VAR(SprLeft);
BW_VAR(SprRight);
BW_VAR(Path);
BW_VAR(PathX);
BW_VAR(PathY);
BW_VAR(PathNodes);
BW_VAR(PathIndex_From);
BW_VAR(PathIndex_To);
BW_VAR(PathSpeed);
BW_VAR(ResponseIndex);
BW_VAR(DB_Init);
BW_VAR(DB_Delay);
BW_VAR(DB_Delay_Len);
BW_VAR(Paused);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(alarm);

constexpr int32_t kNpc = 238;

// The count lives in a function-local static, so it outlasts a single test; SetUp sets it back to
// 0.
int& HeroStateCalls() {
  static int calls = 0;
  return calls;
}
// Takes the place of bws_Script_UpdateState while a test runs. It counts only calls whose first
// argument is 0 and hands the result back untouched; argc is tested first, so a call without
// arguments never reads args[0].
RValue& HeroToIdle(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc >= 1 && Value(*args[0]).Real() == 0) ++HeroStateCalls();
  return result;
}

class WorldScripts : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Prisoners", "__NPC"}; }
  std::vector<TestObject> ExtraObjects() const override { return {{kNpc, "oNPC", -1, -1, {}}}; }
  // The walker's pictures by facing, two frames each.
  std::vector<TestSprite> ExtraSprites() const override { return {{11, 16, 16, 2}, {12, 16, 16, 2}, {14, 16, 16, 2}}; }
  // The replacement is entered before the base set-up and removed after the base teardown, so it
  // covers the whole life of the world. The list and the flag are set once that world exists.
  void SetUp() override {
    HeroStateCalls() = 0;
    test::TestReplacements() = {{"bws_Script_UpdateState", &HeroToIdle, nullptr}};
    DungeonRoomWorld::SetUp();
    Glob(UnusedPrisoners) = CallScript("ds_list_create");
    Glob(Paused) = false;
  }
  // The pause flag is put back because the answering test leaves it true, and the replacement
  // table is shared, so it is emptied for whatever test comes next.
  void TearDown() override {
    Glob(Paused) = false;
    DungeonRoomWorld::TearDown();
    test::TestReplacements().clear();
  }
  static std::vector<int> Supply() {
    std::vector<int> out;
    const Value list = Glob(UnusedPrisoners).Get();
    for (int i = 0; i < CallScript("ds_list_size", {list}).Int(); ++i)
      out.push_back(CallScript("ds_list_find_value", {list, i}).Int());
    return out;
  }
  // The sprite numbers are those of ExtraSprites; -1 for the left gives the walking test a facing
  // without a picture. A speed of 0.25 is exact in binary, so velocities can be compared with
  // EXPECT_EQ.
  CInstance* Npc() {
    CInstance* n = Inst(Create(0, 0, "Objs_Upper", kNpc));
    Var(n, SprUp) = 11;
    Var(n, SprDown) = 12;
    Var(n, SprLeft) = -1;
    Var(n, SprRight) = 14;
    Var(n, Dir) = 2;
    Var(n, PathSpeed) = 0.25;
    Var(n, DB_Delay_Len) = 8;
    return n;
  }
};

TEST_F(WorldScripts, TheSupplyOfPrisonersStartsWithPrisonerZeroAndHoldsEachOnce) {
  // A leftover entry goes in first: a refill that only appended would give 16 entries in the first
  // round instead of 15.
  CallScript("ds_list_add", {Glob(UnusedPrisoners).Get(), 7});
  std::vector<std::vector<int>> orders;
  for (int round = 0; round < 5; ++round) {
    CallScript("ResetUnusedPrisonerList");
    std::vector<int> s = Supply();
    // Stops the test here on a wrong size, since the lines below index entries 0 to 14.
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(s[0], 0);
    std::vector<int> sorted = s;
    std::sort(sorted.begin(), sorted.end());
    // Fifteen sorted entries equal to 0 to 14 leave no room for a duplicate or a gap.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(sorted[size_t(i)], i);
    orders.push_back(s);
  }
  // One later round that differs from the first is enough, so a shuffle that happens to repeat an
  // order once does not fail the test.
  EXPECT_TRUE(std::any_of(orders.begin() + 1, orders.end(), [&](const auto& o) { return o != orders[0]; }))
      << "the others come shuffled";
}

TEST_F(WorldScripts, PrisonersHaveTheirLinesAndIdleStates) {
  const Value lines = Glob(Dialogue_Prisoner).Get();
  // Indexed by prisoner; entry 0 only fills the place, as the loop starts at 1.
  const int counts[] = {0, 3, 4, 6, 2, 3, 1, 3, 2, 19, 3, 3, 1, 1, 1};
  EXPECT_NE(lines[0].Kind(), uint32_t(KIND_ARRAY)) << "prisoner 0 speaks only its errand";
  for (int p = 1; p < 15; ++p) EXPECT_EQ(CallScript("array_length", {lines[p]}).Int(), counts[p]) << p;
  EXPECT_STREQ(lines[5][0].Text(), "They don't feed us enough here.");
  EXPECT_STREQ(Glob(Dialogue_Prisoner_GotFortune).Get().Text(), "Only 1 fortune allowed, good luck to you.");
  CInstance* prisoner = Inst(Create(0, 0, "Objs_Upper", kNpc));
  for (auto [index, state] : {std::pair{0, 1}, {2, 1}, {3, 0}, {14, 0}}) {
    // One instance serves all four cases: only its Index changes between calls.
    Var(prisoner, Index) = index;
    EXPECT_EQ(CallScriptAs(prisoner, "Prisoner_GetMainStateForIndex").Real(), state) << index;
  }
}

TEST_F(WorldScripts, AnNpcWalksItsRouteFacingTheWayItGoes) {
  CInstance* npc = Npc();
  // Nodes 0 (0, 0), 1 (32, 0), 2 (32, 32); the route goes out and back: 0 1 2 1.
  Var(npc, PathX) = Array({0, 32, 32});
  Var(npc, PathY) = Array({0, 0, 32});
  // Path holds node numbers, while PathIndex_From and PathIndex_To are positions in Path. The last
  // leg runs from position 3 to position 0, that is from node 1 at (32, 0) back to node 0 at (0,
  // 0).
  Var(npc, Path) = Array({0, 1, 2, 1});
  Var(npc, PathNodes) = 4;
  Var(npc, PathIndex_From) = 0;
  Var(npc, PathIndex_To) = 1;
  struct Leg {
    double vx, vy;
    int dir, sprite;
  } legs[] = {{0.25, 0, 4, 14}, {0, 0.25, 2, 12}, {0, -0.25, 1, 11}, {-0.25, 0, 3, 11}};
  // Each leg relies on the state the one before left. The second goes from (32, 0) to (32, 32), so
  // vy is 0.25, Dir 2 and the sprite 12; the fourth goes left and still shows 11 from the leg up.
  for (const Leg& leg : legs) {
    SCOPED_TRACE(testing::Message() << "from " << Var(npc, PathIndex_From).Get().Real());
    // Cleared on each leg, so the 1 expected below must come from this leg's state call.
    Var(npc, image_index) = 0;
    CallScriptAs(npc, "NPC_UpdateState", {1});
    EXPECT_EQ(Var(npc, vx).Get().Real(), leg.vx);
    EXPECT_EQ(Var(npc, vy).Get().Real(), leg.vy);
    EXPECT_EQ(Var(npc, Dir).Get().Real(), leg.dir);
    EXPECT_EQ(Var(npc, sprite_index).Get().Real(), leg.sprite) << "no left sprite: the last one stays";
    EXPECT_EQ(Var(npc, image_index).Get().Real(), 1) << "the first step shows at once";
    CallScriptAs(npc, "NPC_SetNextPathIndex");
  }
  EXPECT_EQ(Var(npc, PathIndex_From).Get().Real(), 0) << "round the route and back to its start";
  EXPECT_EQ(Var(npc, PathIndex_To).Get().Real(), 1);
  // Standing stops it on the spot and cancels its look-around.
  Var(npc, alarm)[0] = 30;
  // The walk ended with vx at -0.25 and image_index at 1, so both zeros below are changes made by
  // this call.
  CallScriptAs(npc, "NPC_UpdateState", {0});
  EXPECT_EQ(Var(npc, vx).Get().Real(), 0);
  EXPECT_EQ(Var(npc, image_index).Get().Real(), 0);
  EXPECT_EQ(Var(npc, alarm)[0].Get().Real(), -1);
}

TEST_F(WorldScripts, AnNpcAnswersAfterItsDelayWhileTheGameWaits) {
  CInstance* hero = Inst(Create(0, 0, "Objs_Upper", asset::oTavin));
  ASSERT_NE(hero, nullptr);
  CInstance* npc = Npc();
  CallScriptAs(npc, "NPC_SetResponse", {2});
  EXPECT_EQ(Var(npc, ResponseIndex).Get().Real(), 2);
  EXPECT_TRUE(Var(npc, DB_Init).Get().Truthy());
  EXPECT_TRUE(Var(npc, DB_Delay).Get().Truthy());
  // The 8 is the DB_Delay_Len given in Npc().
  EXPECT_EQ(Var(npc, alarm)[0].Get().Real(), 8);
  EXPECT_TRUE(Glob(Paused).Get().Truthy());
  EXPECT_EQ(HeroStateCalls(), 1) << "the hero waits idle";
}

}  // namespace bw::game::world_scripts_test
