// The room's switch: the hidden object first, the forms tried in their weighted order, and what
// is taken away again when no form can be set up.

#include "tests/fixtures/game/dungeon/special/spawner_test_world.h"

namespace bw::game::special_floor_switches_test {

using namespace test::spawner_world;

BW_VAR(Switch_Add);
BW_VAR(SpawnedTreasure);
BW_VAR(SpawnedTorches);
BW_VAR(SpawnedBlocks);
BW_VAR(Moved);
BW_VAR(Type);
BW_BUILTIN_VAR(image_index);

class FloorSwitches : public test::SpawnerWorld {
 protected:
  Value Switch() { return Field(Room(), test::spawner_world::Switch); }
  Value SpawnSwitch(std::vector<Value> args) {
    args.insert(args.begin(), 1);
    return Run("SpawnSwitch", args);
  }
  // A hidden chest as its creator leaves it: in the switch record, its rectangle the room's last.
  CInstance* HiddenChest() {
    CInstance* chest = Inst(Create(300, 600, "Objs_Lower", kStar));
    Field(Switch(), HiddenObjInst) = Value(double(chest->id));
    Value entry = Struct();
    Field(Room(), UsedSpace) = Array({entry});
    return chest;
  }
};

TEST_F(FloorSwitches, ASectionRoomGetsNoSwitchAndAFailedHiddenObjectEndsTheSetUp) {
  Field(Room(), Section_ID) = 1;
  Glob(Switch_Add) = false;
  EXPECT_EQ(SpawnSwitch({2, 1, false, 20}).Real(), 3);
  EXPECT_EQ(Value(Field(Switch(), Action)).Real(), 0);
  EXPECT_TRUE(test::Doubles().calls.empty());

  Field(Room(), Section_ID) = 0;
  Field(Room(), UnusedZone) = 2;
  test::Doubles().spawnObj = {false};
  EXPECT_EQ(SpawnSwitch({2, 1, true, 20}).Real(), 2);
  EXPECT_EQ(test::Doubles().calls, std::vector<std::string>{"SpawnObj(1, 1, true, 2, 20, undefined)"});
  EXPECT_FALSE(Value(Glob(Switch_Add)).Truthy());
  EXPECT_EQ(Value(Field(Switch(), TreasureItemClass)).Real(), 20);
}

TEST_F(FloorSwitches, APotSwitchTakesTheHiddenObjectAndTheTorchesAreNotTriedTwice) {
  CInstance* plate = Inst(Create(100, 600, "Objs_Lower", kFloorSwitch));
  Field(Switch(), test::spawner_world::Inst) = Value(double(plate->id));
  test::Doubles().spawnObj = {true};
  test::Doubles().spawnPots = true;
  CInstance* chest = HiddenChest();
  Glob(SpawnedTorches) = true;  // the torches were placed: that form fails without a call
  EXPECT_EQ(SpawnSwitch({2, 1, false, -99}).Real(), 1);
  EXPECT_EQ(Value(Var(plate, HiddenObjInst)).Real(), chest->id);
  EXPECT_EQ(Value(Field(Switch(), Type)).Real(), 2);
  EXPECT_EQ(test::DoubleCallsOf("SpawnPots"), std::vector<std::string>{"SpawnPots(1, false, -2)"});
  EXPECT_EQ(test::DoubleCallsOf("SpawnObj").size(), 1u);  // the chest only: no torch was asked for
  EXPECT_FALSE(Value(Glob(Switch_Add)).Truthy());
}

TEST_F(FloorSwitches, ThePushBlockIsOfferedOnlyForARandomChestInARoomWithBlocks) {
  // (blocks painted, chest contents) -> whether the template's push block becomes the switch; no
  // pot or torch form can be set up, so the result tells which.
  const struct {
    bool blocks;
    int contents;
    double result;
  } cases[] = {{true, -99, 1}, {false, -99, 3}, {true, 20, 3}};
  for (const auto& c : cases) {
    for (int seed = 1; seed <= 3; ++seed) {
      CInstance* block = Inst(Create(120, 620, "Objs_Lower", kPushBlock));
      Field(Switch(), test::spawner_world::Inst) = Value(double(block->id));
      Glob(SpawnedBlocks) = c.blocks;
      test::Doubles().spawnObj = {true};
      CInstance* chest = HiddenChest();
      Seed(seed);
      EXPECT_EQ(SpawnSwitch({2, 1, false, c.contents}).Real(), c.result) << c.blocks << " " << c.contents;
      if (c.result == 1) {
        EXPECT_FALSE(Value(Var(block, Moved)).Truthy());
        EXPECT_EQ(Value(Var(block, Action)).Real(), 2);
        EXPECT_EQ(Value(Var(block, HiddenObjInst)).Real(), chest->id);
        EXPECT_EQ(Value(Var(block, image_index)).Real(), 1);
        EXPECT_TRUE(Value(Glob(SpawnedTreasure)).Truthy());
      } else {
        // Undone: the chest, its rectangle and the push block are gone.
        EXPECT_EQ(Count(kPushBlock), 0);
        EXPECT_EQ(Count(kStar), 0);
        EXPECT_EQ(CallScript("array_length", {Value(Field(Room(), UsedSpace))}).Real(), 0);
        EXPECT_FALSE(Value(Glob(SpawnedTreasure)).Truthy());
      }
      EXPECT_FALSE(Value(Glob(Switch_Add)).Truthy());
      Restart();
    }
  }
}

TEST_F(FloorSwitches, OpeningTheDoorsPlacesNoHiddenObjectAndTriesPotsThenTorchesOrTheReverse) {
  SetSpots("Torches", {Spot(0, 0, 16, 16)});
  test::Doubles().spawnObj = {true};  // the first torch attempt places a torch
  EXPECT_EQ(SpawnSwitch({1}).Real(), 1);
  EXPECT_EQ(Value(Field(Switch(), Action)).Real(), 1);
  EXPECT_EQ(Value(Field(Switch(), Type)).Real(), 4);
  // Pots were tried first or not at all; the torches were the form that worked.
  const std::vector<std::string> pots = test::DoubleCallsOf("SpawnPots");
  EXPECT_LE(pots.size(), 1u);
  EXPECT_TRUE(Value(Glob(SpawnedTorches)).Truthy());
  for (const std::string& call : test::DoubleCallsOf("SpawnObj")) EXPECT_EQ(call.substr(0, 13), "SpawnObj(1, 3");
}

}  // namespace bw::game::special_floor_switches_test
