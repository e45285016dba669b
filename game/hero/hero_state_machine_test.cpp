// The hero's state machine: the names of the states, every state's entry actions, the sword-charge
// rule, the star power refusing every change until StopStar, lifting a chicken, and the sprite and
// facing each state and motion give.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::hero_state_machine_test {

using test::CallsOf;
using test::HeroFamilySprite;
using test::HeroSingleSprite;

// Drives the hero's state scripts through the fixture's world and checks what they leave on the
// hero, which objects exist afterwards and which calls the recorders saw. The tests share one
// pattern: Reset puts known, deliberately odd values on the hero, a script runs with him as self
// through HeroReporting, and the expectations compare fields, instance counts and recorded calls
// with a table row. HeroReporting answers the error text, so comparing it with "" proves that the
// script ran through. Because the starting values differ from what a state change writes, a field
// that was touched can be told from one that was left alone.
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(State);
BW_VAR(StarActive);
BW_VAR(Invincible);
BW_VAR(HitFlashingStatus);
BW_VAR(SwordCharge);
BW_VAR(RoomTransition);
BW_VAR(ItemHolding);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(AutoMoveFrames);
BW_VAR(BounceBack);
BW_VAR(DescendingPhase);
BW_VAR(DescendingLocation);
BW_VAR(UncurseAfterStar);
BW_VAR(DrawShadow);
BW_VAR(PickedUp);
BW_VAR(Egg);
BW_VAR(GoldenEgg);
BW_VAR(MoveAssistDir);
BW_VAR(Action);
BW_VAR(Music_LevelSongIndex);
BW_VAR(TavinSpr_PickUp_Down);

// Adds a repeatable starting point to the fixture, so that one test can walk through many cases.
// Reset itself writes only to the hero, removes the objects it lists and empties the call list. It
// does not set the inventory, the recorder answers, the globals or the camera, so a value a test
// puts there can carry over from case to case.
class HeroStates : public test::HeroWorld {
 protected:
  // The hero as created, mid-walk, with alarms running, carrying nothing, sword 5 at full health.
  void Reset() {
    // Goes first, since the Create event runs here and the values below have to land on top of
    // what it sets.
    CreateHero();
    Var(hero_, State) = 2;
    Var(hero_, Facing) = 2;
    // A frame other than 0, so that the restart of the animation by a state change is visible.
    Var(hero_, image_index) = 3;
    // Running alarms hold 9 and stopped ones -1. The entry-action test repeats this split when it
    // works out which value an untouched alarm should have, so the two must change together.
    for (int a : {1, 2, 4, 5}) Var(hero_, alarm)[a] = 9;
    for (int a : {6, 7, 8}) Var(hero_, alarm)[a] = -1;
    // A half pixel, so that a state which settles him on whole pixels can be told from one which
    // leaves him where he is.
    Var(hero_, x) = 200.5;
    Var(hero_, y) = 200.5;
    // Objects made by an earlier case would spoil the instance counts. Chickens and liftable
    // objects are not in the list and so outlive a Reset.
    for (int object : {kSword, kSwordBeam, kBoomerang, kHookshot, kPowder, kDeath, kRod, kMagicEffect})
      CallScript("instance_destroy", {object});
    test::RecordedCalls().clear();
  }
  // The recorded calls without the camera's and render object's methods, whose recorder names
  // begin with "HeroTest_". rfind with position 0 matches only at the start of the text.
  std::vector<std::string> ObjectCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : test::RecordedCalls())
      if (c.rfind("HeroTest_", 0) != 0) out.push_back(c);
    return out;
  }
};

TEST_F(HeroStates, EachStateHasItsNameAndTheRestAreUnknown) {
  // Besides the names, the rows fix how the argument is compared: 12.0 and 12.0000001 both find
  // state 12, so the match has a small tolerance, while undefined, negative and too large numbers
  // fall through to "unknown".
  const std::pair<Value, const char*> cases[] = {
      {0, "Idle"},          {1, "Standing"},   {12.0, "Sword"},          {13, "Sword Spin"}, {14, "unknown"},
      {21, "unknown"},      {25, "Warping"},   {23, "FallingOverEdge"}, {28, "VideoGame"},  {29, "unknown"},
      {-1, "unknown"},      {Value(), "unknown"}, {12.0000001, "Sword"},
  };
  for (const auto& [state, text] : cases)
    EXPECT_STREQ(CallScript("GetStateName", {state}).Text(), text) << test::ArgText(state);
  EXPECT_STREQ(CallScript("GetStateName").Text(), "unknown");
}

TEST_F(HeroStates, EveryStateSetsItselfRestartsRemovesTheRodAndHookshotAndRunsItsEntryActions) {
  // Gear is class, index, amount. Class 44 carries the sword's index, which shows up as the
  // argument of SwordLevel(5). The amounts of 17 and 18 are the health and its full value, here
  // equal, so state 12 may make a beam.
  SetInventory({{44, 5, 0}, {17, 0, 6}, {18, 0, 6}});
  test::RecorderResults()["SwordLevel"] = true;
  Value songs = Zeros(15);
  // The fixture sets the level's Index to 1 and the playing song to 0. Entry 2 holding 5 therefore
  // differs from 0, and state 24 records its Music_Fade.
  songs.Set(2, 5);  // the next level's song is not the one playing
  Glob(Music_LevelSongIndex) = songs;
  struct Case {
    int state;
    std::map<int, int> made;          // object -> instances after the change
    std::map<int, double> alarms;     // alarm -> value after (the others keep 9 or -1)
    std::vector<std::string> calls;   // calls into other subsystems, in order
  };
  // State 6 has no row because it needs the object to lift as a second argument; the lifting test
  // covers it. A row lists only departures from the common result: an alarm left out must keep its
  // Reset value, and an object left out must have no instance.
  const Case cases[] = {
      {0, {}, {}, {}},
      {1, {}, {}, {}},
      {2, {}, {}, {}},
      {3, {}, {{6, 3}}, {"TavinEnableFlashing()"}},
      {4, {{kDeath, 1}}, {}, {}},
      {5, {}, {}, {}},
      {7, {}, {}, {}},
      {8, {}, {}, {}},
      {9, {}, {}, {}},
      {10, {}, {}, {"TavinThrow()"}},
      {11, {}, {}, {}},
      {12, {{kSword, 1}, {kSwordBeam, 1}}, {}, {"SwordLevel(5)"}},
      {13, {}, {{4, -1}, {5, -1}}, {"Sword_ResetCharge(0)"}},
      {14, {}, {}, {"Sword_ResetCharge(0)"}},
      {15, {}, {}, {"Inventory_FindItem(1, undefined, undefined)", "Inventory_Add(1, 0, -1, undefined)", "Bow_Set()"}},
      {16, {{kBoomerang, 1}}, {}, {}},
      {17, {{kHookshot, 1}}, {}, {}},
      {18, {}, {}, {"Rod_Shoot()"}},
      {19, {{kPowder, 1}}, {}, {}},
      {20, {}, {{2, 30}}, {}},
      {21, {{kSword, 1}}, {{4, -1}, {5, -1}, {7, 6}, {8, 500}}, {"Music_Play(16)"}},
      {22, {}, {{2, -1}}, {}},
      {23, {}, {{2, -1}}, {}},
      {24, {}, {}, {"Music_Fade(0, 80, 0)"}},
      {25, {}, {}, {}},
      {26, {}, {}, {}},
      {27, {}, {}, {}},
      {28, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Reset();
    // These exist before the change so that their removal can be seen. For state 17 the expected
    // count of one hookshot means the old one went and a new one came; a leftover would make it
    // two.
    Spawn(kRod, 0, 0, layers_[0]);
    Spawn(kHookshot, 0, 0, layers_[0]);
    Spawn(kMagicEffect, 0, 0, layers_[0]);
    ASSERT_EQ(HeroReporting("UpdateState", {c.state}), "");
    EXPECT_EQ(Num(State), c.state);
    // Putting down starts from the end of the pick-up animation instead of frame 0; the sprite
    // test checks that frame.
    if (c.state != 7) {
      EXPECT_EQ(Num(image_index), 0);
    }
    // Alarm 1 is stopped by every state in the table, so it is checked here and not listed in the
    // rows.
    EXPECT_EQ(Var(hero_, alarm)[1].Real(), -1);
    for (int a : {2, 4, 5, 6, 7, 8}) {
      // For example, state 20 lists alarm 2 as 30, while its alarm 4 is not listed and must still
      // be 9, and its alarm 7 still -1.
      const double before = a <= 5 ? 9 : -1;
      const auto it = c.alarms.find(a);
      EXPECT_EQ(Var(hero_, alarm)[a].Real(), it != c.alarms.end() ? it->second : before) << "alarm " << a;
    }
    for (int object : {kSword, kSwordBeam, kBoomerang, kHookshot, kPowder, kDeath, kRod}) {
      const auto it = c.made.find(object);
      EXPECT_EQ(Count(object), it != c.made.end() ? it->second : 0) << "object " << object;
    }
    // Only the star and the descent clear the effect away; the other states in the table leave it
    // running.
    EXPECT_EQ(Count(kMagicEffect), c.state == 21 || c.state == 24 ? 0 : 1) << "the magic effect";
    EXPECT_EQ(ObjectCalls(), c.calls);
    // The sword spin makes him invincible without the star, so the two flags have to be checked
    // separately.
    EXPECT_EQ(Var(hero_, Invincible).Truthy(), c.state == 13 || c.state == 21);
    EXPECT_EQ(Var(hero_, StarActive).Truthy(), c.state == 21);
  }
}

TEST_F(HeroStates, EntryActionsPlaceTheirObjectsAndSetTheirValues) {
  SetInventory({{44, 4, 0}, {17, 0, 6}, {18, 0, 6}});
  // The powder cloud by facing, and none for a facing outside 1-4.
  const struct {
    // Facing is 1 up, 2 down, 3 left, 4 right. The offsets are from the hero's own position:
    // facing left, the cloud is at 200.5 - 12 = 188.5 and 200.5 - 6 = 194.5, with the half pixel
    // kept.
    int facing;
    int count;
    double dx, dy;
    int sprite;
  } clouds[] = {{3, 1, -12, -6, 585}, {4, 1, 12, -6, 586}, {1, 1, 0, -29, 587}, {2, 1, 0, 2, 584}, {0, 0, 0, 0, 0}};
  for (const auto& c : clouds) {
    Reset();
    Var(hero_, Facing) = c.facing;
    ASSERT_EQ(HeroReporting("UpdateState", {19}), "");
    ASSERT_EQ(Count(kPowder), c.count) << c.facing;
    // Without a cloud there is no instance to look up below.
    if (c.count == 0) continue;
    const Value cloud = CallScript("instance_find", {kPowder, 0});
    CInstance* i = Inst(cloud);
    EXPECT_EQ(i->x, 200.5 + c.dx);
    EXPECT_EQ(i->y, 200.5 + c.dy);
    EXPECT_TRUE(Var(i, sprite_index).Get() == Value::Asset(ASSET_SPRITE, c.sprite)) << c.facing;
  }

  // The sword takes the hero's floor; below the top sword there is no beam, nor at less than full
  // health, nor a second one.
  const struct {
    bool topSword;
    double health;
    bool beamThere;
    int beams;
  } beams[] = {{true, 6, false, 1}, {false, 6, false, 0}, {true, 5, false, 0}, {true, 6, true, 1}};
  for (const auto& b : beams) {
    Reset();
    // The recorder's answer stands for the sword's level test, so it has to agree with the index
    // given to the inventory on the next line. It stays set until a later row replaces it.
    test::RecorderResults()["SwordLevel"] = b.topSword;
    SetInventory({{44, b.topSword ? 5 : 4, 0}, {17, 0, b.health}, {18, 0, 6}});
    Var(hero_, FloorLevel) = 0;
    // With a beam already present the count must stay at one, which shows that the change made no
    // second.
    if (b.beamThere) Spawn(kSwordBeam, 0, 0, layers_[0]);
    ASSERT_EQ(HeroReporting("UpdateState", {12}), "");
    EXPECT_EQ(Count(kSwordBeam), b.beams) << b.topSword << " " << b.health << " " << b.beamThere;
    EXPECT_EQ(Var(Inst(CallScript("instance_find", {kSword, 0})), FloorLevel).Real(), 0);
  }

  // Standing stops him; the arrow of a quiver owner is consumed instead of taken from a slot.
  Reset();
  // Each of these starts non-zero or true, so that the clearing below cannot pass by chance.
  Var(hero_, vx) = 2;
  Var(hero_, vy) = -1;
  Var(hero_, AutoMoveFrames) = 5;
  Var(hero_, BounceBack) = true;
  Var(hero_, UncurseAfterStar) = true;
  ASSERT_EQ(HeroReporting("UpdateState", {1}), "");
  EXPECT_EQ(Num(vx), 0);
  EXPECT_EQ(Num(vy), 0);
  EXPECT_EQ(Num(AutoMoveFrames), 0);
  EXPECT_FALSE(Var(hero_, BounceBack).Truthy());
  EXPECT_FALSE(Var(hero_, UncurseAfterStar).Truthy());
  // The message belongs to UncurseAfterStar: standing shows it and drops the flag. ArgText writes
  // the callback as "[method]", and the doubled backslash is a single one in the text itself.
  EXPECT_EQ(ObjectCalls(), (std::vector<std::string>{
                               "MsgBox(\"Task completed!\\You are now uncursed.\", undefined, undefined, [method], "
                               "undefined, undefined)"}));
  Reset();
  // Index 0 of class 0 becomes owned, and the rest of the inventory is replaced by an empty one.
  // In the earlier table that class is not owned, and the same state goes through
  // Inventory_FindItem and Inventory_Add instead.
  SetInventory({{0, 0, 0}});
  ASSERT_EQ(HeroReporting("UpdateState", {15}), "");
  EXPECT_EQ(ObjectCalls(), (std::vector<std::string>{"Item_Consume(1, 0, -1)", "Bow_Set()"}));

  // The descent settles on whole pixels; the star throws only what is carried.
  Reset();
  ASSERT_EQ(HeroReporting("UpdateState", {24}), "");
  EXPECT_EQ(hero_->x, 200);
  EXPECT_EQ(hero_->y, 200);
  EXPECT_EQ(Num(DescendingPhase), 1);
  Reset();
  ASSERT_EQ(HeroReporting("UpdateState", {21}), "");
  EXPECT_TRUE(CallsOf("TavinThrow").empty());
  Reset();
  CInstance* pot = Spawn(kLiftable, 0, 0, layers_[0]);
  // The carried object is known by its instance id; this is what makes the star throw.
  Var(hero_, ItemHolding) = pot->id;
  ASSERT_EQ(HeroReporting("UpdateState", {21}), "");
  EXPECT_EQ(CallsOf("TavinThrow").size(), 1u);

  // Dying twice makes one death sequence.
  Reset();
  ASSERT_EQ(HeroReporting("UpdateState", {4}), "");
  ASSERT_EQ(HeroReporting("UpdateState", {4}), "");
  EXPECT_EQ(Count(kDeath), 1);
}

TEST_F(HeroStates, TheSwordChargeSurvivesOnlyTheChangesThatKeepItReady) {
  const struct {
    // The rows vary state, charge, sword and room scroll. States 13 and 14 reset with an explicit
    // 0, even when no sword exists. Otherwise a reset needs a sword instance, and a charge above 0
    // escapes it in states 1 and 5, or in state 0 while the transition is 2. So state 0 with
    // charge 0.3 keeps it at transition 2 and loses it at 0.
    int state;
    double charge;
    bool sword;
    int transition;
    const char* reset;  // the reset call made, or "" for none
  } cases[] = {
      {13, 0.5, true, 0, "Sword_ResetCharge(0)"},  {14, 0, false, 0, "Sword_ResetCharge(0)"},
      {1, 0.3, true, 0, ""},                       {1, 0, true, 0, "Sword_ResetCharge()"},
      {2, 0, false, 0, ""},                        {5, 0.3, true, 0, ""},
      {26, 0, true, 0, "Sword_ResetCharge()"},     {0, 0.3, true, 2, ""},
      {0, 0.3, true, 0, "Sword_ResetCharge()"},    {0, 0, true, 2, "Sword_ResetCharge()"},
      {15, 0.3, false, 0, ""},                     {15, 0.3, true, 0, "Sword_ResetCharge()"},
      {12, 0, true, 0, "Sword_ResetCharge()"},     {25, 0.3, true, 0, "Sword_ResetCharge()"},
  };
  for (const auto& c : cases) {
    Reset();
    Var(hero_, SwordCharge) = c.charge;
    // Reset does not set the camera's value, so it is written for each row, 0 included; otherwise
    // a 2 would reach the rows after it.
    Var(camera_, RoomTransition) = c.transition;
    if (c.sword) Spawn(kSword, 0, 0, layers_[0]);
    ASSERT_EQ(HeroReporting("UpdateState", {c.state}), "");
    const std::vector<std::string> resets = CallsOf("Sword_ResetCharge");
    const std::vector<std::string> expected =
        *c.reset != 0 ? std::vector<std::string>{c.reset} : std::vector<std::string>{};
    EXPECT_EQ(resets, expected) << c.state << " charge " << c.charge << " sword " << c.sword << " scroll "
                                << c.transition;
  }
}

TEST_F(HeroStates, TheStarRefusesEveryChangeUntilStopStar) {
  Reset();
  ASSERT_EQ(HeroReporting("UpdateState", {21}), "");
  // Frame 2 and alarm 1 at 7 are values that an accepted change would turn into 0 and -1. The
  // calls are emptied as well, so that the star's own Music_Play is not counted against the
  // refused changes.
  Var(hero_, image_index) = 2;
  Var(hero_, alarm)[1] = 7;
  test::RecordedCalls().clear();
  for (int state : {12, 1, 3, 4, 22}) {
    ASSERT_EQ(HeroReporting("UpdateState", {state}), "");
    EXPECT_EQ(Num(State), 21) << state;
  }
  EXPECT_EQ(Count(kSword), 1) << "no second sword";
  EXPECT_EQ(Count(kDeath), 0);
  EXPECT_EQ(Num(image_index), 2);
  EXPECT_EQ(Var(hero_, alarm)[1].Real(), 7);
  EXPECT_TRUE(ObjectCalls().empty());

  ASSERT_EQ(HeroReporting("StopStar"), "");
  EXPECT_FALSE(Var(hero_, StarActive).Truthy());
  EXPECT_FALSE(Var(hero_, Invincible).Truthy());
  // Entering the star set these to 6 and 500; both have to stop, and the sword made on entry has
  // to go.
  EXPECT_EQ(Var(hero_, alarm)[7].Real(), -1);
  EXPECT_EQ(Var(hero_, alarm)[8].Real(), -1);
  EXPECT_EQ(Count(kSword), 0);
  EXPECT_EQ(Num(State), 21) << "StopStar leaves the state to its caller";
  // The state is still 21 here, yet the change is accepted: StopStar has lifted the refusal, and
  // the caller picks the next state.
  ASSERT_EQ(HeroReporting("UpdateState", {1}), "");
  EXPECT_EQ(Num(State), 1);

  // Outside the star StopStar only clears the two flags.
  Reset();
  // The state is 2 from Reset, with both flags forced on. The alarms and the sword may then belong
  // to something other than the star, so they must survive.
  Var(hero_, Invincible) = true;
  Var(hero_, StarActive) = true;
  Var(hero_, alarm)[7] = 4;
  Var(hero_, alarm)[8] = 5;
  Spawn(kSword, 0, 0, layers_[0]);
  ASSERT_EQ(HeroReporting("StopStar"), "");
  EXPECT_FALSE(Var(hero_, StarActive).Truthy());
  EXPECT_FALSE(Var(hero_, Invincible).Truthy());
  EXPECT_EQ(Var(hero_, alarm)[7].Real(), 4);
  EXPECT_EQ(Var(hero_, alarm)[8].Real(), 5);
  EXPECT_EQ(Count(kSword), 1);
}

TEST_F(HeroStates, LiftingTakesTheObjectAndAChickensEggIsDropped) {
  const struct {
    // The plain egg flag decides whether anything drops, and the golden one only which item it is:
    // 51 with it, 18 without. A golden flag on its own drops nothing and is left set.
    bool egg, golden;
    const char* drop;  // the drop made, or "" for none
  } chickens[] = {{true, true, "ItemDrop(300, 310, 13, 51, 1, 0)"}, {true, false, "ItemDrop(300, 310, 13, 18, 1, 0)"},
                  {false, true, ""}};
  for (const auto& c : chickens) {
    Reset();
    CInstance* chicken = Spawn(kChicken, 300, 310, layers_[0]);
    // Any value other than 1, the state a liftable object takes when picked up, so that a chicken
    // wrongly treated the same way would show.
    Var(chicken, State) = 3;
    Var(chicken, vx) = 1;
    Var(chicken, vy) = 1;
    Var(chicken, Egg) = c.egg;
    Var(chicken, GoldenEgg) = c.golden;
    // The second argument is the instance id. Chickens from earlier rows are still in the room, so
    // the right one can only be found by it.
    ASSERT_EQ(HeroReporting("UpdateState", {6, chicken->id}), "");
    EXPECT_EQ(Num(ItemHolding), chicken->id);
    EXPECT_TRUE(Var(chicken, PickedUp).Truthy());
    EXPECT_EQ(Num(chicken, vx), 0);
    EXPECT_EQ(Num(chicken, vy), 0);
    EXPECT_FALSE(Var(chicken, Egg).Truthy());
    EXPECT_EQ(Var(chicken, GoldenEgg).Truthy(), c.golden && !c.egg) << "the flags are cleared with the egg";
    EXPECT_EQ(Num(chicken, State), 3) << "the chicken keeps its own state";
    const std::vector<std::string> drops = CallsOf("ItemDrop");
    EXPECT_EQ(drops, *c.drop != 0 ? std::vector<std::string>{c.drop} : std::vector<std::string>{});
    EXPECT_EQ(CallsOf("Chicken_SetScared").size(), 1u);
  }
  // A liftable object is carried and keeps no shadow.
  Reset();
  CInstance* pot = Spawn(kLiftable, 210, 190, layers_[0]);
  ASSERT_EQ(HeroReporting("UpdateState", {6, pot->id}), "");
  EXPECT_EQ(Num(ItemHolding), pot->id);
  EXPECT_EQ(Num(pot, State), 1);
  EXPECT_FALSE(Var(pot, DrawShadow).Truthy());
  // The object itself is carried; it is neither destroyed nor joined by a copy.
  EXPECT_EQ(Count(kLiftable), 1);
}

TEST_F(HeroStates, TheSpriteFollowsStateFacingChargeAndLoadAndTheFacingFollowsTheMotion) {
  // Family numbers as hero_test_values.h gives them: Stand 0, Stand_SwordCharge 1, Walk 2,
  // Walk_SwordCharge 3, Carrying 4, Hurt 5, ... PickUp 15; facing index 0 left 1 right 2 up 3 down.
  CInstance* pot = Spawn(kLiftable, 0, 0, layers_[0]);
  const struct {
    // The hero's facing 3, 4, 1, 2 maps to sprite index 0, 1, 2, 3. Standing, facing 4 and charged
    // gives family 1, index 1: 2000 + 1 * 4 + 1 = 2005. A charge wins over a load when standing or
    // walking. A load without a charge shows as frame 1 of the standing sprite, but as the
    // carrying sprite in state 5.
    int state, facing;
    bool carrying;
    double charge;
    int sprite;
    double frame;
  } looks[] = {
      {1, 3, true, 0, HeroFamilySprite(0, 0), 1},   {1, 4, true, 0.5, HeroFamilySprite(1, 1), 0},
      {26, 1, false, 0, HeroFamilySprite(0, 2), 0}, {0, 2, true, 0, HeroFamilySprite(0, 3), 1},
      {2, 2, true, 0.5, HeroFamilySprite(3, 3), 0}, {5, 1, true, 0, HeroFamilySprite(4, 2), 0},
      {2, 3, false, 0, HeroFamilySprite(2, 0), 0},  {4, 4, false, 0, HeroFamilySprite(5, 1), 0},
      {22, 1, false, 0, HeroSingleSprite(0), 0},    {9, 2, false, 0, HeroSingleSprite(1), 0},
      {21, 2, false, 0, HeroSingleSprite(5), 0},    {1, 0, false, 0, 77, 0},
  };
  for (const auto& l : looks) {
    Reset();
    // Lies outside the numbers given to the hero's sprites, so finding 77 afterwards means that no
    // sprite was chosen, as for facing 0.
    Var(hero_, sprite_index) = 77;
    Var(hero_, Facing) = l.facing;
    // -4 is the engine's "noone", meaning that nothing is held.
    Var(hero_, ItemHolding) = l.carrying ? Value(pot->id) : Value(-4);
    Var(hero_, SwordCharge) = l.charge;
    // Written directly, so that no entry actions run and only the choice of sprite is tested.
    Var(hero_, State) = l.state;
    Var(hero_, image_index) = 0;
    Var(hero_, image_speed) = 0.5;
    ASSERT_EQ(HeroReporting("UpdateSprites"), "");
    EXPECT_EQ(Num(sprite_index), l.sprite) << l.state << " facing " << l.facing;
    EXPECT_EQ(Num(image_index), l.frame) << l.state << " facing " << l.facing;
    EXPECT_EQ(Num(image_speed), 1);
  }
  // The descent by its stairs; the pick-up played backwards from its last frame for putting down;
  // falling over an edge keeps the look.
  for (auto [location, sprite] : {std::pair{1, HeroSingleSprite(2)}, {2, HeroSingleSprite(3)}, {0, HeroSingleSprite(3)}}) {
    Reset();
    Var(hero_, DescendingLocation) = location;
    // UpdateState picks the sprite by itself here; no separate call to UpdateSprites is needed.
    // Location 1 gives 2100 + 2 = 2102, the others 2103.
    ASSERT_EQ(HeroReporting("UpdateState", {24}), "");
    EXPECT_EQ(Num(sprite_index), sprite) << location;
  }
  Reset();
  // Reset faces him down, so this is the sprite put to use. It must be a real one, since the start
  // frame comes from its frame count: just under 4, then backwards at -1.25.
  Glob(TavinSpr_PickUp_Down) = Value::Asset(ASSET_SPRITE, kHeroBox);  // four frames
  ASSERT_EQ(HeroReporting("UpdateState", {7}), "");
  EXPECT_NEAR(Num(image_index), 3.99, 1e-5);
  EXPECT_EQ(Num(image_speed), -1.25);
  Var(hero_, sprite_index) = 77;
  Var(hero_, image_speed) = 0.5;
  ASSERT_EQ(HeroReporting("UpdateState", {23}), "");
  EXPECT_EQ(Num(sprite_index), 77);
  EXPECT_EQ(Num(image_speed), 1);

  // The facing: straight motion is faced; diagonal motion keeps an agreeing facing and turns from
  // an opposing one to one of its two directions; the assist, a knock-back or strafing hold it.
  const struct {
    // The outcomes are the full set of facings that may result. Facing 3 and moving (1, 1) opposes
    // the motion, so 4 or 2 may follow; facing 3 and moving (-1, 1) agrees with it and must stay
    // 3.
    int facing;
    double vx, vy;
    std::vector<int> outcomes;
  } turns[] = {
      {3, 0, 0, {3}},     {3, 0, -2, {1}},  {1, 0, 2, {2}},     {1, -1, 0, {3}},    {2, 1, 0, {4}},
      {3, -1, 1, {3}},    {3, 1, 1, {4, 2}}, {3, 1, -1, {4, 1}}, {4, -1, 1, {3, 2}}, {4, -1, -1, {3, 1}},
      {1, 1, 1, {4, 2}},  {1, -1, 1, {3, 2}}, {2, 1, -1, {4, 1}}, {2, -1, -1, {3, 1}}, {1, 1, -1, {1}},
  };
  for (const auto& t : turns) {
    std::vector<int> seen;
    // The turn from an opposing facing is drawn at random, so the check is repeated and the
    // distinct results gathered. Forty draws make it very unlikely that one of two outcomes never
    // appears. The facing is put back before each draw, because the script overwrites it.
    for (int draw = 0; draw < 40; ++draw) {
      Var(hero_, Facing) = t.facing;
      Var(hero_, vx) = t.vx;
      Var(hero_, vy) = t.vy;
      ASSERT_EQ(HeroReporting("Facing_Check"), "");
      const int f = int(Num(Facing));
      if (std::find(seen.begin(), seen.end(), f) == seen.end()) seen.push_back(f);
    }
    std::sort(seen.begin(), seen.end());
    std::vector<int> expected = t.outcomes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected) << t.facing << " moving " << t.vx << ", " << t.vy;
  }
  for (int hold = 0; hold < 3; ++hold) {
    // A fresh hero for each round, so that only one of the three holds is in force. Moving right
    // at 2 would otherwise turn him from 3 to 4.
    CreateHero();
    Var(hero_, Facing) = 3;
    Var(hero_, vx) = 2;
    Var(hero_, vy) = 0;
    if (hold == 0) Var(hero_, MoveAssistDir) = 2;
    if (hold == 1) Var(hero_, BounceBack) = true;
    if (hold == 2) Var(hero_, Action)[9] = true;
    ASSERT_EQ(HeroReporting("Facing_Check"), "");
    EXPECT_EQ(Num(Facing), 3) << hold;
  }
  // The strafing check reads entry 9, which a one-element array does not have; the error must come
  // back as text and not pass silently.
  Var(hero_, Action) = Array({false});
  EXPECT_NE(HeroReporting("Facing_Check"), "") << "an action array too short is reported";
}

}  // namespace bw::game::hero_state_machine_test
