// The shield and the sword: the shield's tables, which attacks it blocks by angle, attacker,
// level, state and sword charge, where it points when drawn and when it is not drawn; the sword's
// level test, what it touches in each state, the poke and dropping the charge.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::shield_sword_test {

// Places a hero and a camera in a test world, writes levels, states and charges straight into
// their variables, then runs the shield and sword scripts on them and compares the answers. Cases
// sit in small tables of inputs and expected results, walked by one loop. The same hero serves all
// the rows of a test, so values left by one row or block carry into the next, and whatever a later
// check depends on has to be set again first. Effects that are not return values are read from the
// hero's variables, from reported errors or from the record of calls.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(SwordCharge);
BW_VAR(SwordChargePlaySound);
BW_VAR(Cape);
BW_VAR(Invincible);
BW_VAR(ItemHolding);
BW_VAR(SorvaneTakingItems);
BW_VAR(ShieldDir);
BW_VAR(ShieldSprite);
BW_VAR(ShieldOffsetX);
BW_VAR(ShieldOffsetY);
BW_VAR(ShieldOffsetX_SwordCharge_Walk);
BW_VAR(ShieldOffsetY_SwordCharge_Stand);
BW_VAR(RoomTransition);
BW_VAR(OpenTransition);
BW_VAR(StarCollisionX);
BW_VAR(StarCollisionY);
BW_VAR(StarCollisionRadius);

using test::CalledWith;
using test::FakeCallsOf;
using test::FakeCalls;

// Gives the tests a hero at (200, 200) whose starting values let the shield work: state 1, no
// charge, no cape, empty hands. A test then changes just what it is about. The two global scripts
// are named here because the name and sound tables, and the script functions held in globals, come
// from them.
class ShieldSword : public test::CombatWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Sword", "__Shield"}; }
  void SetUp() override {
    CombatWorld::SetUp();
    // The item levels that the tests set through ItemState live in this inventory; SwordLevel, for
    // one, reads its entry 44.
    Glob(InventoryName) = Inventory();
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, State) = 1;
    Var(hero_, Facing) = 1;
    Var(hero_, SwordCharge) = 0;
    Var(hero_, Cape) = false;
    Var(hero_, Invincible) = false;
    // -4 is the engine's "noone", so his hands are empty.
    Var(hero_, ItemHolding) = -4;
    Var(hero_, SorvaneTakingItems) = false;
    Var(hero_, image_index) = 0;
    camera_ = Make(asset::oCamera, 0, 0);
    Var(camera_, RoomTransition) = 0;
    Var(camera_, OpenTransition) = false;
    // Runs on the hero because the sprite and offset tables are read from his own variables, not
    // from globals.
    CallScriptAs(hero_, "Shield_InitData");
  }
  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
};

TEST_F(ShieldSword, TheShieldTables) {
  EXPECT_EQ(std::string(Global("ShieldNames")[2].Text()), "Mirror");
  const struct {
    int level, dir;
    double sprite;
  } sprites[] = {{0, 2, 652}, {0, 3, 653}, {0, 4, 654}, {0, 1, 655}, {3, 1, 667}, {2, 2, 660}};
  // The sprites run in fours by level, with the directions in the order 2, 3, 4, 1 from 652. Level
  // 3, direction 1 is therefore 652 + 3 * 4 + 3 = 667.
  for (const auto& s : sprites) EXPECT_EQ(Var(hero_, ShieldSprite)[s.level][s.dir].Real(), s.sprite);
  EXPECT_EQ(Var(hero_, ShieldOffsetY)[12][1][5].Real(), -11);
  EXPECT_EQ(Var(hero_, ShieldOffsetY)[2][3][2].Real(), -9);
  EXPECT_EQ(Var(hero_, ShieldOffsetX)[14][4][1].Real(), 4);
  EXPECT_EQ(Var(hero_, ShieldOffsetX)[18][2][4].Real(), -7);
  // Five entries make index 4, read just above, the last one of this row.
  EXPECT_EQ(CallScript("array_length", {Var(hero_, ShieldOffsetX)[18][2].Get()}).Real(), 5);
  EXPECT_EQ(CallScript("array_length", {Var(hero_, ShieldOffsetX)[12][1].Get()}).Real(), 14);
  // Rows differ in length by facing: three entries for 3 but six for 1, so a frame valid in one
  // row can lie past the end of another.
  EXPECT_EQ(CallScript("array_length", {Var(hero_, ShieldOffsetX_SwordCharge_Walk)[3].Get()}).Real(), 3);
  EXPECT_EQ(CallScript("array_length", {Var(hero_, ShieldOffsetX_SwordCharge_Walk)[1].Get()}).Real(), 6);
  EXPECT_EQ(Var(hero_, ShieldOffsetY_SwordCharge_Stand)[2][0].Real(), -7);
}

TEST_F(ShieldSword, TheShieldBlocksFromTheSideItPointsToWithAGoodEnoughShield) {
  // The attackers all stand at (0, 0), because the place of the hit is passed to Shield_Hit
  // separately. What differs is their object: the rows expect level 0 to be enough for the rock
  // and the plain enemy, level 2 for the wizzrobe and level 3 for the beamos.
  CInstance* rock = Make(269, 0, 0);
  CInstance* wizzrobe = Make(17, 0, 0);
  CInstance* beamos = Make(72, 0, 0);
  CInstance* plain = Make(100, 0, 0);
  // Angles are in degrees, counter-clockwise from the right. The rows pin the edges of an arc of
  // 70 degrees to either side of the shield: facing 1 (up, 90) blocks at 20 and 160 but not at
  // 19.9 or 161. A charge turns the shield aside, so facing 1 with 0.5 lets 90 through and blocks
  // 30.
  struct Case {
    double level;
    CInstance* attacker;
    double state, facing, charge, angle;
    bool blocked;
  } cases[] = {
      {-1, rock, 1, 1, 0, 90, false},     {0, rock, 1, 1, 0, 20, true},        {0, rock, 1, 1, 0, 19.9, false},
      {0, rock, 1, 1, 0, 160, true},      {0, rock, 1, 1, 0, 161, false},      {0, rock, 2, 2, 0, 200, true},
      {0, rock, 2, 2, 0, 199, false},     {0, rock, 5, 3, 0, 249.9, true},     {0, rock, 5, 3, 0, 250.1, false},
      {0, rock, 1, 4, 0, 0, true},        {0, rock, 1, 4, 0, 70, true},        {0, rock, 1, 4, 0, 290, true},
      {0, rock, 1, 4, 0, 289, false},     {0, rock, 1, 1, 0.5, 90, false},     {0, rock, 1, 1, 0.5, 30, true},
      {0, rock, 1, 2, 0.5, 180, true},    {0, rock, 1, 3, 0.5, 90, true},      {1, wizzrobe, 1, 1, 0, 90, false},
      {2, wizzrobe, 1, 1, 0, 90, true},   {2, beamos, 1, 1, 0, 90, false},     {3, beamos, 1, 1, 0, 90, true},
      {0, plain, 1, 1, 0, 90, true},      {3, rock, 3, 1, 0, 90, false},       {3, rock, 12, 1, 0, 90, false},
      {3, rock, 15, 1, 0, 90, false},
  };
  for (const Case& c : cases) {
    ItemState(41, Index) = c.level;
    Var(hero_, State) = c.state;
    Var(hero_, Facing) = c.facing;
    Var(hero_, SwordCharge) = c.charge;
    const double a = c.angle * M_PI / 180;
    // Screen y grows downwards, hence the minus: angle 90 gives (200, 154), straight above him.
    // The centre is 6 above his own y of 200.
    const double ax = 200 + 40 * std::cos(a), ay = 194 - 40 * std::sin(a);  // from his body's centre
    EXPECT_EQ(CallScriptAs(hero_, "Shield_Hit", {Id(c.attacker), ax, ay}).Truthy(), c.blocked)
        << "level " << c.level << " attacker " << c.attacker->objectIndex << " state " << c.state << " facing "
        << c.facing << " charge " << c.charge << " angle " << c.angle;
  }
  // Invincible, with the cape, or with anything in his hands (even gone), nothing is blocked.
  ItemState(41, Index) = 3;
  // The last row left him in state 15, which blocks nothing. Without this reset the three checks
  // below would pass whatever the flags did.
  Var(hero_, State) = 1;
  Var(hero_, Facing) = 1;
  Var(hero_, SwordCharge) = 0;
  // One pass sets one of the three conditions and clears the other two, so each is shown to be
  // enough alone against a hit from straight above that level 3 would otherwise block.
  for (int which = 0; which < 3; ++which) {
    Var(hero_, Invincible) = which == 0;
    Var(hero_, Cape) = which == 1;
    Var(hero_, ItemHolding) = which == 2 ? Value(999999) : Value(-4);
    EXPECT_FALSE(CallScriptAs(hero_, "Shield_Hit", {Id(rock), 200, 150}).Truthy()) << which;
  }
}

// Checks the direction twice, through the sprite asked for and through ShieldDir, since drawing
// can stop before either is reached.
TEST_F(ShieldSword, WhereTheShieldPointsAndWhenItIsNotDrawn) {
  ItemState(41, Index) = 0;
  struct Case {
    double state, facing, charge, frame;
    double dir;  // ShieldDir afterwards; 0 when drawing stops before it is set
  } cases[] = {
      {1, 2, 0, 0, 2},   {2, 3, 0, 1, 3},   {5, 4, 0, 0, 4},  {1, 1, 0.5, 0, 4}, {2, 2, 0.5, 1, 3},
      {12, 3, 0, 2, 1},  {17, 4, 0, 0, 1},  {18, 1, 0, 4, 4}, {16, 1, 0, 0, 1},  {16, 1, 0, 1, 4},
      {16, 2, 0, 0, 2},  {16, 2, 0, 2, 3},  {16, 3, 0, 1, 1}, {26, 3, 0, 0, 3},  {0, 4, 0, 1, 4},
      {3, 2, 0, 0, 0},   {15, 2, 0, 0, 0},  {13, 2, 0, 0, 0}, {6, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Cleared per row, so that a direction left by the row before cannot pass for this one's.
    Var(hero_, ShieldDir) = 0;
    Var(hero_, State) = c.state;
    Var(hero_, Facing) = c.facing;
    Var(hero_, SwordCharge) = c.charge;
    Var(hero_, image_index) = c.frame;
    // The test world has no shield pictures: the draw reports the sprite it was asked for.
    const std::string error = CallAsReporting(hero_, "Shield_Draw");
    const int sprite[5] = {0, 655, 652, 653, 654};
    // The trailing space ends the number, so 652 cannot match a longer one that begins the same.
    // When nothing should be drawn, the whole error text has to be empty instead.
    const std::string drawn = c.dir == 0 ? "" : "requested " + std::to_string(sprite[int(c.dir)]) + " ";
    EXPECT_EQ(drawn.empty() ? error : error.substr(error.find("requested"), drawn.size()), drawn) << error;
    EXPECT_EQ(Var(hero_, ShieldDir).Real(), c.dir) << "state " << c.state << " facing " << c.facing << " charge "
                                                   << c.charge << " frame " << c.frame;
  }
  // What keeps it from being drawn at all.
  Var(hero_, State) = 1;
  Var(hero_, Facing) = 2;
  Var(hero_, SwordCharge) = 0;
  // Runs the draw with ShieldDir cleared and expects it still 0, which means the script stopped
  // before choosing a direction. The result is handed back for the one caller that also checks it.
  const auto stops = [&](const char* why) {
    Var(hero_, ShieldDir) = 0;
    const Value result = CallScriptAs(hero_, "Shield_Draw");
    EXPECT_EQ(Var(hero_, ShieldDir).Real(), 0) << why;
    return result;
  };
  ItemState(41, Index) = -1;
  stops("no shield");
  ItemState(41, Index) = 0;
  Var(hero_, SorvaneTakingItems) = true;
  EXPECT_FALSE(stops("the final boss takes his items").Truthy());
  Var(hero_, SorvaneTakingItems) = false;
  Var(hero_, Cape) = true;
  stops("the cape");
  Var(hero_, Cape) = false;
  CInstance* pot = Make(255, 0, 0);
  Var(hero_, ItemHolding) = Id(pot);
  stops("carrying");
  Var(hero_, ItemHolding) = -4;
  Var(camera_, RoomTransition) = 2;
  stops("a scroll through a door");
  // The same transition value 2 no longer stops the draw once OpenTransition is set. ShieldDir is
  // cleared by hand here because stops would demand that it stay 0.
  Var(camera_, OpenTransition) = true;
  Var(hero_, ShieldDir) = 0;
  EXPECT_NE(CallAsReporting(hero_, "Shield_Draw").find("requested 652"), std::string::npos) << "a scroll from an open edge";
  EXPECT_EQ(Var(hero_, ShieldDir).Real(), 2);
  // A facing or frame the tables hold nothing for draws nothing and reports nothing.
  Var(camera_, RoomTransition) = 0;
  // The two probes break one index at a time: frame 9 with a valid facing, then facing 7 with a
  // valid frame.
  Var(hero_, Facing) = 1;
  Var(hero_, image_index) = 9;
  EXPECT_EQ(CallAsReporting(hero_, "Shield_Draw"), "");
  Var(hero_, Facing) = 7;
  Var(hero_, image_index) = 0;
  EXPECT_EQ(CallAsReporting(hero_, "Shield_Draw"), "");
}

TEST_F(ShieldSword, TheSwordsLevelTouchPokeAndCharge) {
  EXPECT_EQ(std::string(Global("SwordName")[5].Text()), "Master");
  EXPECT_EQ(CallScript("array_length", {Global("SwordSound")}).Real(), 6);
  ItemState(44, Index) = 3;
  EXPECT_TRUE(CallScript("SwordLevel", {3}).Truthy());
  EXPECT_TRUE(CallScript("SwordLevel", {0}).Truthy());
  EXPECT_FALSE(CallScript("SwordLevel", {4}).Truthy());
  // With no argument the level is compared with undefined, which must come out false rather than
  // as an error.
  EXPECT_FALSE(CallScript("SwordLevel").Truthy());

  // The sword's point (300, 300) and its circle round (500, 500) lie far apart, with one target at
  // each, so the id returned tells which of the two tests ran.
  CInstance* sword = Make(292, 300, 300);
  Var(sword, FloorLevel) = 1;
  Var(sword, StarCollisionX) = 500;
  Var(sword, StarCollisionY) = 500;
  Var(sword, StarCollisionRadius) = 10;
  CInstance* atPoint = Make(100, 300, 300);
  Var(atPoint, FloorLevel) = 1;
  // About 7.1 from the circle's centre, inside its radius of 10. It is on floor 2 while the sword
  // is on floor 1, and the rows still expect the circle to find it.
  CInstance* inCircle = Make(100, 495, 495);
  Var(inCircle, FloorLevel) = 2;
  const Value list = CallScript("ds_list_create");
  const struct {
    double state, charge;
    double single;  // what the single form answers
    // State 2 touches nothing until there is a charge, which then uses the point, as state 12 does
    // without one. The row with state 21 and charge 0.4 shows that the circle states are tested
    // before the charge.
    CInstance* listed;
  } cases[] = {{2, 0, -4, nullptr}, {2, 0.4, double(atPoint->id), atPoint}, {12, 0, double(atPoint->id), atPoint},
               {13, 0, double(inCircle->id), inCircle}, {21, 0.4, double(inCircle->id), inCircle}};
  for (const auto& c : cases) {
    Var(hero_, State) = c.state;
    Var(hero_, SwordCharge) = c.charge;
    EXPECT_EQ(CallScriptAs(sword, "SwordCollision", {130}).Real(), c.single) << c.state << " " << c.charge;
    // Emptied per row, so the size below counts this row's finds alone. The list form answers -4
    // even when it has found something.
    CallScript("ds_list_clear", {list});
    EXPECT_EQ(CallScriptAs(sword, "SwordCollision", {130, list}).Real(), -4);
    EXPECT_EQ(CallScript("ds_list_size", {list}).Real(), c.listed ? 1 : 0) << c.state << " " << c.charge;
    if (c.listed) { EXPECT_EQ(CallScript("ds_list_find_value", {list, 0}).Int(), c.listed->id); }
  }

  Var(hero_, State) = 1;
  Var(hero_, SwordCharge) = 0;
  // Forgets earlier calls, so the count of 0 speaks for this poke alone.
  FakeCalls().clear();
  EXPECT_FALSE(CallScriptAs(sword, "Sword_DoSwordPoke").Truthy());
  EXPECT_EQ(FakeCallsOf("UpdateState"), 0);
  Var(hero_, SwordCharge) = 0.2;
  // Called on the sword, yet the charge that decides is the hero's, as the script switches to him.
  EXPECT_TRUE(CallScriptAs(sword, "Sword_DoSwordPoke").Truthy());
  EXPECT_TRUE(CalledWith("UpdateState(14, undefined)"));

  // Starts at false so that the reset can be seen to turn it back on.
  Var(hero_, SwordChargePlaySound) = false;
  CallScriptAs(hero_, "Sword_ResetCharge", {false});
  EXPECT_EQ(Var(hero_, SwordCharge).Real(), 0);
  EXPECT_TRUE(Var(hero_, SwordChargePlaySound).Truthy());
  EXPECT_TRUE(Alive(sword)) << "the spin and the poke keep the sword";
  CallScriptAs(hero_, "Sword_ResetCharge");
  EXPECT_FALSE(Alive(sword));
}

}  // namespace bw::game::shield_sword_test
