// Lifting, carrying, throwing and holding up, and the automatic walk: where the lift looks, where
// the lifted object sits frame by frame, how it rides over the walking hero and on which layer,
// what a throw hands over, and how a presented item is shown.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::carrying_test {

// Calls the hero's lifting, carrying, throwing and presenting scripts one at a time on a hero at
// (200, 200) and compares positions, layers and states with tables of cases. The state machine is
// replaced by a fake UpdateState that records its call, writes State and, for state 6 alone,
// stores the lifted instance in ItemHolding. Tests therefore set Facing, State and ItemHolding
// themselves before a call, and clear FakeCalls() where an earlier case's record could satisfy a
// check.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(visible);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(ItemHolding);
BW_VAR(ShopItem);
BW_VAR(InDoor);
BW_VAR(CheckWallCollide);
BW_VAR(Class);
BW_VAR(From);
BW_VAR(ShowShadow);
BW_VAR(ShowPrice);
BW_VAR(Get_Sound);
BW_VAR(Lighting);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveFrames);

using test::CalledWith;
using test::FakeCallsOf;
using test::FakeCalls;

class Carrying : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, State) = 1;
    Var(hero_, ItemHolding) = -4;
    Var(hero_, InDoor) = false;
  }
  // An instance's layer variable holds an id, so the expected layer name has to be turned into one
  // before comparing.
  double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
  // Sets the variables that CheckPickupItem and UpdateCarryItem read or write on the object. The
  // pot's 16 x 16 box has its origin at the top left, so Pot(214, 185) covers 214..230 x 185..201.
  CInstance* Pot(double px, double py, double level = 1) {
    CInstance* p = Make(255, px, py);
    Var(p, FloorLevel) = level;
    Var(p, ShopItem) = false;
    Var(p, State) = 0;
    return p;
  }
  CInstance* hero_ = nullptr;
};

TEST_F(Carrying, TheLiftLooksJustInFrontOfTheHero) {
  // The hero's box is 192..208 x 184..200; each pot lies where only that facing's probe reaches:
  // left and right test at his box's edges, up 7 pixels above him and down 2 below.
  const struct {
    double facing, px, py;
  } cases[] = {{3, 170, 185}, {4, 214, 185}, {1, 192, 165}, {2, 192, 201}};
  // The probe moves the hero's whole box, whose origin is at the bottom middle. Facing up,
  // bbox_top 184 + 9 puts the origin at 193 and the box at 177..193, which meets the pot at
  // 165..181; the other three probes stay clear of it.
  for (const auto& c : cases) {
    CInstance* pot = Pot(c.px, c.py);
    for (double facing = 1; facing <= 4; ++facing) {
      FakeCalls().clear();
      Var(hero_, Facing) = facing;
      // A successful lift leaves State at 6 through the fake, so it is put back for the next
      // facing.
      Var(hero_, State) = 1;
      const Value found = CallScriptAs(hero_, "CheckPickupItem", {255});
      const bool expected = facing == c.facing;
      EXPECT_EQ(found.Real() == pot->id, expected) << "pot for facing " << c.facing << ", facing " << facing;
      EXPECT_EQ(FakeCallsOf("UpdateState"), expected ? 1 : 0);
    }
    CallScript("instance_destroy", {Id(pot)});
    // Purged as well as destroyed, so the next case's probes have just their own pot to find.
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
  // Found but not lifted: on sale, or on the other floor. Given: lifted without a search.
  Var(hero_, Facing) = 4;
  CInstance* pot = Pot(214, 185);
  // Each pair breaks one condition alone: on sale but on his floor, then not on sale but on floor
  // 0 while he is on 1. The pot is still returned, and no lift starts.
  for (auto [shop, level] : {std::pair{true, 1.0}, {false, 0.0}}) {
    FakeCalls().clear();
    Var(pot, ShopItem) = shop;
    Var(pot, FloorLevel) = level;
    EXPECT_EQ(CallScriptAs(hero_, "CheckPickupItem", {255}).Int(), pot->id);
    EXPECT_EQ(FakeCallsOf("UpdateState"), 0);
  }
  Var(pot, ShopItem) = false;
  Var(pot, FloorLevel) = 1;
  CInstance* far = Pot(600, 600);
  // The other pot is still within reach of facing 4, so getting the far one back shows that a
  // given instance replaces the probe.
  EXPECT_EQ(CallScriptAs(hero_, "CheckPickupItem", {255, Id(far)}).Int(), far->id);
  EXPECT_EQ(Var(hero_, ItemHolding).Int(), far->id);
  Var(hero_, Facing) = 0;
  EXPECT_EQ(CallScriptAs(hero_, "CheckPickupItem", {255}).Real(), -4) << "no facing, no search";
}

// Frames 0 to 2 share the first offset, 3 has its own, and 4 onwards keep the last. Facing 3 at
// frame 3 gives (200 - 10, 200 - 13) = (190, 187).
TEST_F(Carrying, TheLiftedObjectRisesFrameByFrame) {
  CInstance* pot = Pot(0, 0);
  Var(hero_, ItemHolding) = Id(pot);
  const struct {
    double facing, frame, dx, dy;
  } cases[] = {{1, 0, 0, -15}, {1, 3, 0, -16},   {1, 6, 0, -17},   {2, 2, 0, -2},     {2, 3, 0, -12},
               {2, 4, 0, -16}, {3, 3, -10, -13}, {3, 7, -5, -16},  {3, 1, -13, -10},  {4, 0, 13, -10},
               {4, 3, 10, -13}, {4, 9, 5, -16}};
  for (const auto& c : cases) {
    Var(hero_, Facing) = c.facing;
    CallScriptAs(hero_, "Tavin_PickupObjPos", {c.frame});
    EXPECT_EQ(Var(pot, x).Real(), 200 + c.dx) << c.facing << " frame " << c.frame;
    EXPECT_EQ(Var(pot, y).Real(), 200 + c.dy) << c.facing << " frame " << c.frame;
  }
  // Frame 2.5 falls between the ranges, since it is above 2 and neither 3 nor at least 4; -1 lies
  // below them, and facing 5 has no row of offsets. The marker value 1 in x must survive.
  for (auto [facing, frame] : {std::pair{3.0, 2.5}, {3.0, -1.0}, {5.0, 3.0}}) {
    Var(pot, x) = 1;
    Var(hero_, Facing) = facing;
    CallScriptAs(hero_, "Tavin_PickupObjPos", {frame});
    EXPECT_EQ(Var(pot, x).Real(), 1) << "left where it was: facing " << facing << " frame " << frame;
  }
}

TEST_F(Carrying, TheCarriedObjectBobsWithTheWalkOnTheLayerOfHisFloor) {
  CInstance* pot = Pot(0, 0);
  Var(hero_, ItemHolding) = Id(pot);
  // The bob is the whole part of image_index modulo 3, added to -18 in states 2 and 5: frame 4
  // gives 1 and so -17, frame 5.5 gives 2 and so -16. In state 1 the frame is ignored.
  const struct {
    double state, frame, dy;
  } cases[] = {{2, 0, -18}, {2, 1, -17}, {2, 2, -16}, {2, 3, -18}, {2, 4, -17}, {5, 5.5, -16}, {1, 2, -18}};
  for (const auto& c : cases) {
    Var(hero_, State) = c.state;
    Var(hero_, image_index) = c.frame;
    CallScriptAs(hero_, "UpdateCarryItem");
    EXPECT_EQ(Var(pot, x).Real(), 200);
    EXPECT_EQ(Var(pot, y).Real(), 200 + c.dy) << "state " << c.state << " frame " << c.frame;
    EXPECT_EQ(Var(pot, layer).Real(), LayerId("ObjsHigher_Upper"));
  }
  Var(hero_, FloorLevel) = 0;
  Var(hero_, State) = 1;
  // On floor 0 the stairs answer alone decides the layer. Going back to false shows that the layer
  // is worked out again on each call and does not stick.
  for (bool stairs : {false, true, false}) {
    test::Answers().onStairs = stairs;
    CallScriptAs(hero_, "UpdateCarryItem");
    EXPECT_EQ(Var(pot, FloorLevel).Real(), 0);
    EXPECT_EQ(Var(pot, layer).Real(), LayerId(stairs ? "ObjsHigher_Upper" : "ObjsHigher_Lower")) << stairs;
  }
  // UpdateCarryItem returns early in these states, or it would overwrite the place the lift, the
  // put-down or the presentation gave the object.
  for (double state : {6, 7, 9}) {
    Var(pot, x) = 1;
    Var(hero_, State) = state;
    CallScriptAs(hero_, "UpdateCarryItem");
    EXPECT_EQ(Var(pot, x).Real(), 1) << "state " << state << " places it itself";
  }
  Var(hero_, State) = 1;
  Var(hero_, ItemHolding) = 999999;
  EXPECT_EQ(CallAsReporting(hero_, "UpdateCarryItem"), "") << "a carried instance that is gone";
}

TEST_F(Carrying, AThrowHandsEachObjectItsOwnThrownState) {
  const struct {
    int32_t object;
    bool inDoor;
    double state;  // the object's State afterwards
    bool wallsOff;
  } cases[] = {{255, false, 3, false}, {255, true, 3, false}, {19, false, 3, false}, {19, true, 3, true},
               {77, false, 2, false}};
  for (const auto& c : cases) {
    FakeCalls().clear();
    CInstance* held = Pot(200, 182);
    // Pot() makes object 255 only, so for other objects it is swapped for one of the wanted kind
    // at the same place.
    if (c.object != 255) {
      CallScript("instance_destroy", {Id(held)});
      held = Make(c.object, 200, 182);
      Var(held, State) = 2;
    }
    // Known starting values, so that a throw which leaves the wall check and alarm 2 alone can be
    // told from one that changes them.
    Var(held, CheckWallCollide) = true;
    Var(held, alarm)[2] = -1;
    Var(hero_, ItemHolding) = Id(held);
    Var(hero_, InDoor) = c.inDoor;
    CallScriptAs(hero_, "TavinThrow");
    EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
    EXPECT_EQ(Var(held, State).Real(), c.state) << c.object;
    EXPECT_EQ(!Var(held, CheckWallCollide).Truthy(), c.wallsOff) << c.object << " in door " << c.inDoor;
    EXPECT_EQ(Var(held, alarm)[2].Real(), c.wallsOff ? 20 : -1);
    // Object 77 changes state through this call. The fake only records it, which is why the table
    // expects its State to remain 2.
    EXPECT_EQ(CalledWith("Enemy_UpdateState(5, undefined)"), c.object == 77);
  }
  // An empty hand and an id with no instance must both end with ItemHolding at -4 and no reported
  // error.
  for (double gone : {-4.0, 999999.0}) {
    Var(hero_, ItemHolding) = gone;
    EXPECT_EQ(CallAsReporting(hero_, "TavinThrow"), "");
    EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
  }
}

TEST_F(Carrying, AHeldUpItemIsShownOverHisHead) {
  CInstance* npc = Make(100, 50, 50);
  const struct {
    std::vector<Value> extra;  // the arguments after the item
    double cls;
    double from, alarm0;
    const char* layer;
    bool sound;
  } cases[] = {
      {{}, 28, 2, 92, "ObjsHighest", true},
      {{Value(), false, false}, 28, 2, -1, "ObjsHighest", false},
      {{4}, 45, 4, 92, "ObjsHigher_Upper", true},  // a chest from the shop
      {{4}, 28, 4, 92, "ObjsHighest", true},
  };
  for (const auto& c : cases) {
    FakeCalls().clear();
    // The reset to -1 lets the second case show that the alarm was not set, where the others
    // expect 92.
    Var(hero_, alarm)[0] = -1;
    CInstance* item = Make(160, 0, 0);
    Var(item, Class) = c.cls;
    Var(item, visible) = false;
    std::vector<Value> args = {Id(item)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CallScriptAs(npc, "HoldUpItem", args);  // from another instance: it reaches the hero itself
    EXPECT_TRUE(CalledWith("UpdateState(9, undefined)"));
    // The fake UpdateState stores an instance just for state 6, so in state 9 this id has to come
    // from HoldUpItem itself.
    EXPECT_EQ(Var(hero_, ItemHolding).Int(), item->id);
    EXPECT_TRUE(Var(item, visible).Truthy());
    // From is 2 when the argument is absent or undefined. A From of 4 does not change the layer by
    // itself: class 28 stays on ObjsHighest, while class 45 goes to ObjsHigher_Upper.
    EXPECT_EQ(Var(item, From).Real(), c.from);
    EXPECT_EQ(Var(item, FloorLevel).Real(), 1);
    EXPECT_FALSE(Var(item, ShowShadow).Truthy());
    EXPECT_FALSE(Var(item, ShowPrice).Truthy());
    EXPECT_EQ(Var(item, Get_Sound).Real(), -4);
    EXPECT_FALSE(Var(item, Lighting).Truthy());
    // The item sits 6 right of and 19 above the hero's origin: 200 + 6 and 200 - 19.
    EXPECT_EQ(Var(item, x).Real(), 206);
    EXPECT_EQ(Var(item, y).Real(), 181);
    EXPECT_EQ(Var(item, layer).Real(), LayerId(c.layer));
    EXPECT_EQ(Var(hero_, alarm)[0].Real(), c.alarm0);
  }
}

TEST_F(Carrying, InFrontOfTheHeroAndTheAutomaticWalk) {
  const struct {
    double facing, px, py;
    bool front;
  } points[] = {{1, 0, 200, true}, {1, 0, 201, false}, {2, 0, 200, true}, {2, 0, 199, false},
                {3, 200, 0, true}, {3, 201, 0, false}, {4, 200, 0, true}, {4, 199, 0, false}, {0, 0, 0, false}};
  // The caller stands at (0, 0), away from the hero, so right answers show that the script
  // measures from him and not from its caller.
  CInstance* sword = Make(292, 0, 0);
  for (const auto& p : points) {
    Var(hero_, Facing) = p.facing;
    EXPECT_EQ(CallScriptAs(sword, "InFrontOfTavin", {p.px, p.py}).Truthy(), p.front) << p.facing << " " << p.px << "," << p.py;
  }

  const struct {
    std::vector<Value> args;
    double facing, frames;
  } walks[] = {{{0, 0, 1}, 3, -1},       {{1, -1, 1}, 1, -1}, {{-1, 0, 1, 12}, 3, 12},
               {{1, 0, 1, Value()}, 4, -1}, {{0, 1, 0.4}, 2, -1}};
  for (const auto& w : walks) {
    FakeCalls().clear();
    // Starting from 3 shows that a walk with no direction, {0, 0}, keeps the facing. With {1, -1}
    // the vertical part wins and he faces 1.
    Var(hero_, Facing) = 3;
    CallScriptAs(hero_, "Tavin_SetAutoMove", w.args);
    EXPECT_EQ(Var(hero_, Facing).Real(), w.facing);
    // A missing or undefined fourth argument gives -1 frames; 12 is kept as it is.
    EXPECT_EQ(Var(hero_, AutoMoveFrames).Real(), w.frames);
    EXPECT_EQ(Var(hero_, AutoMoveDirX).Real(), w.args[0].Real());
    EXPECT_EQ(Var(hero_, AutoMoveDirY).Real(), w.args[1].Real());
    EXPECT_EQ(Var(hero_, AutoMoveSpeed).Real(), w.args[2].Real());
    EXPECT_TRUE(CalledWith("UpdateState(5, undefined)"));
  }
}

}  // namespace bw::game::carrying_test
