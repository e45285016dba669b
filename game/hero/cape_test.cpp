// The cape: putting it on (puff, flag, first payment in the next step), the payments and the one
// that fails, the states and moments in which no magic is paid, and what takes it off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::cape_test {

// Runs the cape's Create, Step, Alarm 0 and Destroy events by hand against a hero, a camera and an
// inventory record made in SetUp, and checks what each leaves behind. PutOn places the cape on the
// hero and must come first, since its Create event sets up the alarm and the hero's flag. Nothing
// counts alarms down between calls, so an alarm changes just when an event or a test writes it.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_VAR(State);
BW_VAR(Cape);
BW_VAR(MagicDelay);
BW_VAR(RoomTransition);
BW_VAR(House_Entering);
BW_VAR(House_Leaving);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);

using test::Answers;
using test::CalledWith;

class CapeWorn : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 120, 140);
    Var(hero_, State) = 1;
    Var(hero_, Cape) = false;
    Var(hero_, House_Entering) = false;
    Var(hero_, House_Leaving) = false;
    camera_ = Make(asset::oCamera, 0, 0, "System");
    Var(camera_, RoomTransition) = 0;
    // The cape equipped: bag 0, slot 1.
    Value slots = Array({Struct(), Struct()});
    // Class 9 in slot 1 keeps the cape on. Slot 0 holds class 6, so a test can equip a filled slot
    // that is not the cape.
    Field(slots[1], ItemClass) = 9;
    Field(slots[0], ItemClass) = 6;
    Value bag = Struct();
    Field(bag, Slots) = slots;
    Value inv = Struct();
    Field(inv, Bags) = Array({bag});
    // The pair is bag index, then slot index: {0, 1} picks the class 9 entry above, and -1 stands
    // for no choice.
    Field(inv, SlotEquiped) = Array({0, 1});
    Glob(InventoryName) = inv;
  }
  // Sets the event context for the handler and puts it back to -1 afterwards, so later calls do
  // not run under a stale event. An error the handler reports comes back as text and fails the
  // expectation.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  CInstance* PutOn() {
    CInstance* c = Make(asset::oCape, Var(hero_, x).Real(), Var(hero_, y).Real(), "ObjsHigher_Upper");
    Event(c, "bws_Object_oCape_Create_0", 0, 0);
    return c;
  }
  void Step(CInstance* c) { Event(c, "bws_Object_oCape_Step_0", 3, 0); }
  // A destroyed instance can stay linked in the room's list until it is purged, so the list alone
  // would count too many.
  std::vector<CInstance*> Puffs() {
    std::vector<CInstance*> found;
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == asset::oPoof && Alive(i)) found.push_back(i);
    return found;
  }
  VariableRef Equipped() { return Field(Glob(InventoryName), SlotEquiped); }
  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
};

TEST_F(CapeWorn, GoesOnWithAPuffAndPaysEveryThirtyStepsUntilAPaymentFails) {
  CInstance* c = PutOn();
  EXPECT_TRUE(Var(hero_, Cape).Truthy());
  EXPECT_EQ(Var(c, MagicDelay).Real(), 30);
  EXPECT_EQ(Var(c, alarm)[0].Real(), 1);
  const std::vector<CInstance*> puffs = Puffs();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(Var(puffs[0], x).Real(), 120);
  // The puff appears 8 pixels above the cape's origin: 140 - 8 = 132.
  EXPECT_EQ(Var(puffs[0], y).Real(), 132);
  EXPECT_EQ(Var(puffs[0], layer).Real(), CallScript("layer_get_id", {"ObjsHighest"}).Real());

  Event(c, "bws_Object_oCape_Alarm_0", 2, 0);
  EXPECT_TRUE(CalledWith("MagicUse(1)"));
  EXPECT_EQ(Var(c, alarm)[0].Real(), 30);
  EXPECT_TRUE(Alive(c));

  // From here MagicUse answers 0 instead of the cost, which the alarm event takes as a failed
  // payment: it destroys the cape instead of setting the alarm to 30 again.
  Answers().magicPays = false;
  Event(c, "bws_Object_oCape_Alarm_0", 2, 0);
  EXPECT_FALSE(Alive(c));
  // Taken off by the destroy: the flag down and a second puff.
  Event(c, "bws_Object_oCape_Destroy_0", 1, 0);
  EXPECT_FALSE(Var(hero_, Cape).Truthy());
  EXPECT_EQ(Puffs().size(), 2u);
}

TEST_F(CapeWorn, FollowsTheHeroAndHoldsItsPaymentWhileTheGameDoesNotRun) {
  struct Case {
    const char* what;
    bool paused;
    double transition, state;
    bool held;
  };
  const Case cases[] = {
      {"playing", false, 0, 1, false},      {"walking", false, 0, 2, false},
      {"paused", true, 0, 1, true},         {"room scroll", false, 1, 1, true},
      {"walking on his own", false, 0, 5, true}, {"idle", false, 0, 0, true},
      {"falling", false, 0, 22, true},      {"warping", false, 0, 25, true},
  };
  CInstance* c = PutOn();
  for (const Case& k : cases) {
    Glob(Paused) = k.paused;
    Var(camera_, RoomTransition) = k.transition;
    Var(hero_, State) = k.state;
    Var(hero_, x) = 100 + k.state;
    Var(c, alarm)[0] = 10;
    Step(c);
    // A held step adds one to the alarm, cancelling the one a running game would count off. No
    // countdown runs here, so held reads 11 and not held stays at 10.
    EXPECT_EQ(Var(c, alarm)[0].Real(), k.held ? 11 : 10) << k.what;
    // The position is checked in the held cases too: with state 22 the hero stands at 122 and the
    // cape must be there, although its payment waits.
    EXPECT_EQ(Var(c, x).Real(), 100 + k.state) << k.what;
    EXPECT_EQ(Var(c, y).Real(), 140) << k.what;
    EXPECT_TRUE(Alive(c)) << k.what;
  }
}

TEST_F(CapeWorn, ComesOffAtAHouseDoorOrWhenNoLongerEquipped) {
  struct Case {
    const char* what;
    bool entering, leaving;
    double bag, slot;
  };
  const Case cases[] = {
      {"entering a house", true, false, 0, 1},
      {"leaving a house", false, true, 0, 1},
      {"nothing equipped", false, false, -1, -1},
      {"no slot equipped", false, false, 0, -1},
      {"another item equipped", false, false, 0, 0},
      {"both at once", true, false, -1, -1},
  };
  for (const Case& k : cases) {
    Var(hero_, House_Entering) = k.entering;
    Var(hero_, House_Leaving) = k.leaving;
    Equipped() = Array({k.bag, k.slot});
    // Each case needs a new cape, because the step destroys the one before.
    CInstance* c = PutOn();
    Step(c);
    EXPECT_FALSE(Alive(c)) << k.what;
  }
  // Still equipped, out of doors: it stays on.
  Var(hero_, House_Entering) = false;
  Var(hero_, House_Leaving) = false;
  Equipped() = Array({0, 1});
  CInstance* c = PutOn();
  Step(c);
  EXPECT_TRUE(Alive(c));
}

}  // namespace bw::game::cape_test
