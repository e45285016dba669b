// The vuderedo fusion from the question to the fade-out: the dialogue's script and its answers,
// the halves' rise to their waypoints (together, whatever the bob), closing, merging, the puff,
// the two reward chests of the colour's source, the piece leaving the inventory, the pause, and
// the light dimming to nothing.

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::vuderedo_test {

using pickup_test::Answer;
using pickup_test::Called;
using pickup_test::Calls;
using pickup_test::CallsOf;

class Vuderedo : public pickup_test::PickupWorld {
 protected:
  void SetUp() override {
    PickupWorld::SetUp();
    Glob(LargeMapItems) = CallScript("ds_list_create");
    Glob(DB_Inst) = -4;
    Glob(DB_ExitCode) = 0;
    Make(218);
  }
  CInstance* Half(double index) {
    CInstance* v = Spawn(185, 100, 100, layers_["Objs_Upper"]);
    Var(v, Index) = index;
    Var(v, RoomIndex) = 3;
    Event(v, 0, 0);
    CallScript("ds_list_add", {Glob(LargeMapItems).Get(), Value(v->id)});
    return v;
  }
  // Asks and answers: the box opens, then closes with the exit code.
  void Reply(CInstance* v, double code) {
    Var(v, DB_Init) = true;
    Step(v);
    CallScript("instance_destroy", {Glob(DB_Inst).Get()});
    Glob(DB_ExitCode) = code;
    Step(v);
  }
  // Alarms count down by hand: steps `n` times, running an alarm that reaches 0.
  void Run(CInstance* v, int n) {
    for (int s = 0; s < n && Alive(v); ++s) {
      for (int a = 0; a < 4; ++a) {
        const double left = Var(v, alarm)[a].Real();
        if (left > 0) {
          Var(v, alarm)[a] = left - 1;
          if (left - 1 == 0) Event(v, 2, a);
        }
      }
      if (Alive(v)) Step(v);
    }
  }
  inline static BW_VAR(LargeMapItems);
  inline static BW_VAR(DB_Inst);
  inline static BW_VAR(DB_ExitCode);
  inline static BW_VAR(DB_Init);
  inline static BW_VAR(DB_Script);
  inline static BW_VAR(Script);
  inline static BW_VAR(RoomIndex);
  inline static BW_VAR(State);
  inline static BW_VAR(SpriteY);
  inline static BW_VAR(BaseX);
  inline static BW_VAR(BaseX_Other);
  inline static BW_VAR(SpriteY_Other);
  inline static BW_VAR(TreasureLightColor);
  inline static BW_VAR(DBScriptFunction_VuderedoMatch);
  inline static BW_BUILTIN_VAR(alarm);
};

TEST_F(Vuderedo, TheDialogueAsksForAMatchAndOnlyYesFuses) {
  CInstance* v = Half(1);
  EXPECT_TRUE(Called("Lighting_CreateLight(3, 100, 100, 2, [1, 1, 1], undefined)"));
  EXPECT_TRUE(Called("VuderedoMain_SetIndex(1)"));
  const Value grid = Var(v, DB_Script);
  EXPECT_EQ(CallScript("ds_grid_get", {grid, 0, 0}).Real(), 5);
  EXPECT_STREQ(CallScript("ds_grid_get", {grid, 1, 1}).Text(), "Match found! Fuse vuderedo?");
  EXPECT_STREQ(CallScript("ds_grid_get", {grid, 1, 2}).Text(), "No matching vuderedos found.");
  EXPECT_EQ(CallScript("ds_grid_get", {grid, 1, 4}).Real(), 1);
  Answer().pieceOwned = false;
  EXPECT_FALSE(CallMethodOf(v, DBScriptFunction_VuderedoMatch).Truthy());
  EXPECT_TRUE(Called("Inventory_ItemExists(23, 1)"));

  Var(v, DB_Init) = true;
  Step(v);
  EXPECT_EQ(Num(v, State), 1);
  EXPECT_EQ(Var(Base_InstanceIdMapFind(Glob(DB_Inst).Get().Int()), Script).Real(), grid.Real());
  CallScript("instance_destroy", {Glob(DB_Inst).Get()});
  Step(v);
  EXPECT_EQ(Num(v, State), 0) << "no";
  EXPECT_FALSE(Glob(Paused).Truthy());
  Reply(v, 1);
  EXPECT_EQ(Num(v, State), 2) << "yes starts the fusion in the same step";
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_TRUE(Called("UpdateState(1)"));
  EXPECT_EQ(CallsOf("Inventory_Add"), 0) << "the piece stays until the reward";
}

TEST_F(Vuderedo, TheFusionEndsInTwoChestsAndAFadedLight) {
  for (double bob : {100.0, 92.0}) {
    Calls().clear();
    CInstance* v = Half(2);
    Var(v, SpriteY) = bob;
    Reply(v, 1);
    int arrived = 0;
    for (int s = 1; s <= 200 && Num(v, State) == 2; ++s) {
      Run(v, 1);
      arrived = s;
    }
    EXPECT_EQ(arrived, 58) << "bob " << bob;
    EXPECT_EQ(Num(v, BaseX), 108);
    EXPECT_EQ(Num(v, SpriteY), 88);
    EXPECT_EQ(Num(v, BaseX_Other), 92);
    EXPECT_EQ(Num(v, SpriteY_Other), 88);
    // Closing, the merge, the sinking, the puff.
    for (int s = 0; s < 400 && Num(v, State) < 5; ++s) Run(v, 1);
    ASSERT_EQ(Num(v, State), 5);
    Run(v, 3);
    EXPECT_EQ(Num(v, State), 5) << "waits for the puff";
    CallScript("instance_destroy", {252});
    Run(v, 1);
    EXPECT_EQ(Num(v, State), 6);
    Run(v, 1);
    EXPECT_EQ(Num(v, State), 7);
    EXPECT_TRUE(Called("Treasure_Create(3, 84, 118, -99, 0, undefined, undefined, 7, 7)"));
    EXPECT_TRUE(Called("Treasure_Create(3, 100, 118, -99, 0, undefined, undefined, 7, 7)"));
    EXPECT_TRUE(Called("Inventory_Add(23, 2, -1, [1, 2])"));
    EXPECT_EQ(CallScript("ds_list_find_index", {Glob(LargeMapItems).Get(), Value(v->id)}).Real(), -1);
    EXPECT_FALSE(Glob(Paused).Truthy());
    Run(v, 90);  // the first dimming step comes with the alarm
    EXPECT_TRUE(Alive(v));
    EXPECT_NEAR(Num(v, TreasureLightColor), 0.5, 1e-9);
    Run(v, 4);
    EXPECT_TRUE(Alive(v)); 
    Run(v, 1);
    EXPECT_FALSE(Alive(v)) << "gone on the sixth dimming step";
    EXPECT_TRUE(Called("Lighting_DestroyLight(3, 5)"));
  }
}

}  // namespace bw::game::vuderedo_test
