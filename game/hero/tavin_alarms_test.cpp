// The hero's alarms: the hand-over of an item held up (taken, dropped, lost, the shop task, a
// dialogue still open), the end of a knock-back or of a shock, the curse's health drain down to 2
// hearts, the hit flashing, the star's colour tick and its end with a waiting uncurse message.

#include "tests/fixtures/game/hero/hero_object_test_world.h"

namespace bw::game::tavin_alarms_test {
namespace {

using namespace hero_test;

BW_VAR(ItemHolding);
BW_VAR(Class);
BW_VAR(From);
BW_VAR(Amount);
BW_VAR(Get_ShowDialogue);
BW_VAR(ShopItem);
BW_VAR(BounceBack);
BW_VAR(IsStairs);
BW_VAR(BlockTavin);
BW_VAR(ShockEnemyX);
BW_VAR(ShockEnemyY);
BW_VAR(ShockEnemyAttack);
BW_VAR(Invincible);
BW_VAR(HitFlashingStatus);
BW_VAR(StarColorIndex);
BW_VAR(StarLightIndex);
BW_VAR(UncurseAfterStar);
BW_BUILTIN_VAR(alarm);

// Each test gets a fresh hero at (100, 100), which matters for the shock case, where the angle of
// the hit depends on where he stands.
class HeroAlarms : public HeroWorld {
 protected:
  // HealthAdd is replaced by a version that really changes the Amount of item 17, because alarm 3
  // reads that amount again after the call to decide whether to clamp it.
  std::vector<CompiledRoutineEntry> Replacements() override { return {{"bws_Script_HealthAdd", &AddHealth, nullptr}}; }
  void SetUp() override {
    HeroWorld::SetUp();
    hero_ = MakeHero(100, 100);
  }
  // Runs the event by name straight away, so no test has to let the alarm count down. An empty
  // result is what the tests take as success.
  std::string Alarm(int n) { return RunEvent(("bws_Object_oTavin_Alarm_" + std::to_string(n)).c_str(), hero_); }
  // Matches whole log entries only: a call logged with its argument, such as "UpdateState 1", is
  // not counted under "UpdateState".
  int Recorded(const char* name) { return int(std::count(Calls().begin(), Calls().end(), std::string(name))); }
  CInstance* hero_ = nullptr;
};

TEST_F(HeroAlarms, TheItemHeldUpIsTakenDroppedOrLost) {
  struct Case {
    const char* what;
    int itemClass, from;
    bool taken, dialogueOpen;
    int gets, drops, shopTasks;
    double state;
  };
  // Class 45 skips Item_Get and counts as got, so its row expects 0 gets and 0 drops although
  // taken is false. Class 40 does ask, fails and is still not dropped, giving 1 get and 0 drops.
  const Case cases[] = {
      {"taken", 12, 2, true, false, 1, 0, 0, 1},
      {"a chest counts as taken without asking", 45, 2, false, false, 0, 0, 0, 1},
      {"not fitting: dropped beside him", 12, 2, false, false, 1, 1, 0, 1},
      {"a shop ware not fitting", 12, 4, false, false, 1, 1, 1, 1},
      {"rupees not fitting are lost", 40, 2, false, false, 1, 0, 0, 1},
      {"a dialogue still open keeps the hold", 12, 2, true, true, 1, 0, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls().clear();
    CallArgs().clear();
    // State 9 and the pause are set afresh for each case, so the end of the hold shows in both: 1
    // and unpaused without a dialogue box, still 9 and paused with one.
    Var(hero_, State) = 9;
    Glob(Paused) = true;
    CInstance* item = Spawn(oItem, 100, 80, upper_);
    Var(item, Class) = c.itemClass;
    Var(item, Index) = 0;
    Var(item, Amount) = 1;
    Var(item, From) = c.from;
    Var(hero_, ItemHolding) = item->id;
    // This instance stands in for whatever ItemDrop would create and exists in every case. Both
    // flags start true so that the event's clearing of them can be seen.
    CInstance* dropped = Spawn(oItem, 0, 0, upper_);
    Var(dropped, Get_ShowDialogue) = true;
    Var(dropped, ShopItem) = true;
    Answers()["Item_Get"] = c.taken;
    Answers()["FromAnyStore"] = c.from == 4;
    // The event indexes this answer as pos[0] and pos[1], so it has to be an array of two.
    Answers()["Item_DropPos"] = Array({90, 100});
    Answers()["ItemDrop"] = dropped->id;
    CInstance* box = c.dialogueOpen ? Spawn(oDialogueBox, 0, 0, upper_) : nullptr;
    ASSERT_EQ(Alarm(0), "");
    EXPECT_EQ(Recorded("Item_Get"), c.gets);
    EXPECT_EQ(Recorded("ItemDrop"), c.drops);
    EXPECT_EQ(Recorded("Curse_CheckTask"), c.shopTasks);
    if (c.drops > 0) {
      EXPECT_FALSE(Var(dropped, Get_ShowDialogue).Truthy());
      // Only a store ware has ShopItem cleared: from 4 ends false, while from 2 keeps the true set
      // above.
      EXPECT_EQ(Var(dropped, ShopItem).Truthy(), c.from != 4);
    }
    EXPECT_EQ(Count(oItem), 1);  // the held instance is gone
    EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
    EXPECT_EQ(Var(hero_, State).Real(), c.state);
    EXPECT_EQ(Value(Glob(Paused)).Truthy(), c.dialogueOpen);
    CallScript("instance_destroy", {oItem});
    if (box != nullptr) CallScript("instance_destroy", {oDialogueBox});
  }
}

TEST_F(HeroAlarms, AHeldItemGoneMeanwhileEndsTheHoldWithNothingHandedOver) {
  Var(hero_, State) = 9;
  // An id that belongs to no instance: it differs from noone, so it gets past the first half of
  // the alarm's guard and is stopped by instance_exists.
  Var(hero_, ItemHolding) = 100999;
  ASSERT_EQ(Alarm(0), "");
  EXPECT_EQ(Recorded("Item_Get"), 0);
  EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
  EXPECT_EQ(Var(hero_, State).Real(), 1);
}

TEST_F(HeroAlarms, AKnockBackEndsAndAShockTurnsIntoAHit) {
  // The alarm walks over all walls but unblocks just those with IsStairs, so the plain wall must
  // come through every case still blocking.
  CInstance* stairs = Spawn(oWall, 0, 0, upper_);
  Var(stairs, IsStairs) = true;
  CInstance* plain = Spawn(oWall, 0, 0, upper_);
  Var(plain, IsStairs) = false;
  struct Case {
    int state;
    bool ends;
    int hits;
  };
  // States 3 and 2 reach the normal ending, 20 goes to TavinHit and returns, and the other five
  // return at once. BounceBack therefore survives in all but the first two.
  for (const Case& c : {Case{3, true, 0}, Case{2, true, 0}, Case{20, false, 1}, Case{23, false, 0}, Case{22, false, 0},
                        Case{4, false, 0}, Case{26, false, 0}, Case{21, false, 0}}) {
    SCOPED_TRACE(c.state);
    Calls().clear();
    CallArgs().clear();
    Var(hero_, State) = c.state;
    Var(hero_, BounceBack) = true;
    Var(stairs, BlockTavin) = true;
    Var(plain, BlockTavin) = true;
    Var(hero_, ShockEnemyX) = 100;
    Var(hero_, ShockEnemyY) = 120;  // below him: knocked straight up
    Var(hero_, ShockEnemyAttack) = 2;
    ASSERT_EQ(Alarm(2), "");
    EXPECT_EQ(Var(hero_, BounceBack).Truthy(), !c.ends);
    EXPECT_EQ(Var(stairs, BlockTavin).Truthy(), !c.ends);
    EXPECT_TRUE(Var(plain, BlockTavin).Truthy());
    EXPECT_EQ(Var(hero_, State).Real(), c.ends ? 1 : c.state);
    ASSERT_EQ(Recorded("TavinHit"), c.hits);
    if (c.hits > 0) {
      // The arguments were cleared at the start of the case, so entry 0 belongs to this case's
      // TavinHit.
      const std::vector<Value>& hit = CallArgs()[0];
      // The direction runs from the enemy at (100, 120) to the hero at (100, 100). As y grows
      // downwards, that is straight up, 90 degrees.
      EXPECT_EQ(hit[0].Real(), 90);
      EXPECT_EQ(hit[1].Real(), 1.25);
      EXPECT_EQ(hit[2].Real(), 12);
      EXPECT_EQ(hit[3].Real(), 2);
      EXPECT_TRUE(hit[4].IsUndefined());
    }
  }
}

TEST_F(HeroAlarms, TheCurseDrainsHealthDownToTwoHearts) {
  struct Case {
    bool cursed;
    double before, after, rearmed;
  };
  // From 2.125 the drain gives 1.875, which is below 2 and is set back to 2. At exactly 2 nothing
  // is drained, yet the alarm is armed again. Without the curse the event returns before arming,
  // so the alarm stays at -1.
  for (const Case& c : {Case{true, 3, 2.75, 420}, Case{true, 2.125, 2, 420}, Case{true, 2, 2, 420}, Case{false, 3, 3, -1}}) {
    SCOPED_TRACE(c.before);
    Answers()["Curse_Check"] = c.cursed;
    Field(Item(17), Amount) = c.before;
    Var(hero_, alarm)[3] = -1;
    ASSERT_EQ(Alarm(3), "");
    EXPECT_EQ(Field(Item(17), Amount).Real(), c.after);
    EXPECT_EQ(Value(Var(hero_, alarm)[3]).Real(), c.rearmed);
  }
}

TEST_F(HeroAlarms, HitFlashingTogglesUntilTheInvincibilityEnds) {
  Var(hero_, Invincible) = true;
  Var(hero_, HitFlashingStatus) = false;
  // An odd number of ticks leaves the flag true, so that alarm 4 has something to clear.
  for (bool shown : {true, false, true}) {
    ASSERT_EQ(Alarm(5), "");
    EXPECT_EQ(Var(hero_, HitFlashingStatus).Truthy(), shown);
    EXPECT_EQ(Value(Var(hero_, alarm)[5]).Real(), 3);
  }
  ASSERT_EQ(Alarm(4), "");
  EXPECT_FALSE(Var(hero_, Invincible).Truthy());
  EXPECT_FALSE(Var(hero_, HitFlashingStatus).Truthy());
  // Alarm 5 re-arms itself on each tick, so ending the invincibility has to stop it too, or the
  // flag would go on toggling.
  EXPECT_EQ(Value(Var(hero_, alarm)[5]).Real(), -1);
}

TEST_F(HeroAlarms, TheStarTicksItsColoursAndEndsWithTheWaitingUncurse) {
  Var(hero_, State) = 21;
  // Both indices sit on their last value: (7 + 1) % 8 and (5.5 + 0.5) % 6 are both 0. The light
  // index moves by halves, so it takes two ticks per colour.
  Var(hero_, StarColorIndex) = 7;
  Var(hero_, StarLightIndex) = 5.5;
  Var(hero_, alarm)[8] = 200;
  ASSERT_EQ(Alarm(7), "");
  EXPECT_EQ(Var(hero_, StarColorIndex).Real(), 0);  // round the eight tints
  EXPECT_EQ(Var(hero_, StarLightIndex).Real(), 0);
  EXPECT_EQ(Count(oSparkle), 4);
  EXPECT_EQ(Value(Var(hero_, alarm)[7]).Real(), 6);
  EXPECT_EQ(Recorded("Music_Fade"), 0);
  // The last 90 steps fade the star music to the room's song.
  Var(hero_, alarm)[8] = 90;
  ASSERT_EQ(Alarm(7), "");
  ASSERT_EQ(Recorded("Music_Fade"), 1);
  // Music_Fade is the last call of the event, so its arguments are at the back; the third is the
  // song index of the current room.
  EXPECT_EQ(CallArgs().back()[2].Real(), 3);

  Calls().clear();
  CallArgs().clear();
  Var(hero_, UncurseAfterStar) = true;
  ASSERT_EQ(Alarm(8), "");
  // The whole log is compared, so the order counts too: the star is stopped and he is Standing
  // before the message opens.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"StopStar", "UpdateState 1", "MsgBox"}));
  EXPECT_STREQ(CallArgs()[2][0].Text(), "Task completed!\\You are now uncursed.");
  EXPECT_EQ(CallArgs()[2][3].Kind(), uint32_t(KIND_OBJECT));  // Curse_Done as its method
  EXPECT_FALSE(Var(hero_, UncurseAfterStar).Truthy());
}

}  // namespace
}  // namespace bw::game::tavin_alarms_test
