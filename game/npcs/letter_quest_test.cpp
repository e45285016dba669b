// The letter from the jail to the village: prisoner 0 asks twice and hands the letter over after
// two Yes answers; the old lady, woken with it in the bag, takes it before she pays, has it read,
// says farewell and turns grey; without it she falls asleep again. Both characters' dialogue
// script grids go with them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/fixtures/game/npcs/villager_test_world.h"

namespace bw::game::letter_quest_test {

using test::LastVillagerCallOf;
using test::VillagerCallsOf;

class LetterQuest : public test::VillagerWorld {
 protected:
  inline static BW_VAR(Index);
  inline static BW_VAR(GaveLetter);
  inline static BW_VAR(DB_Script);
  inline static BW_VAR(DB_Script_Awake);
  inline static BW_VAR(DB_Script_Letter);
  inline static BW_VAR(DB_Script_Farewell);
  inline static BW_VAR(Script);
  inline static BW_VAR(ScriptFunction_Letter);
  inline static BW_VAR(ScriptFunction_Dialogue_Prisoner);
  inline static BW_VAR(ScriptFunction_OldLady_DialogueAwake);
  inline static BW_VAR(ScriptFunction_OldLady_DialogueFarewell);
  inline static BW_VAR(Wake_Init);
  inline static BW_VAR(Users);
  inline static BW_VAR(UserIndex);
  inline static BW_VAR(UsedFortuneTellerReadings);
  inline static BW_VAR(DeliveredLetter);
  inline static BW_VAR(TurningGrey);
  inline static BW_VAR(Dialogue_Intro);
  inline static BW_VAR(Dialogue_Letter);
  inline static BW_VAR(Dialogue_NoLetter);
  inline static BW_VAR(Dialogue_ThankYou);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  inline static BW_BUILTIN_VAR(image_index);

  CInstance* Prisoner(int index) {
    CInstance* p = Spawn(asset::oPrisoner, 300, 200);
    Var(p, Index) = index;
    EXPECT_EQ(Event(p, "Create"), "");
    return p;
  }
  // The hero talks to him (a hold-up before has ended its pause); the box runs his script to an
  // end with `exitCode`, asking for the ordinary line when the letter branch does not hold.
  void TalkToPrisoner(CInstance* p, double exitCode) {
    Glob(Paused) = false;
    Var(p, DB_Init) = true;
    EXPECT_EQ(Event(p, "Step"), "");
    EXPECT_EQ(Var(Glob(DB_Inst).Int(), Script).Get(), Var(p, DB_Script).Get());
    if (!CallMethodOf(p, ScriptFunction_Letter).Truthy()) CallMethodOf(p, ScriptFunction_Dialogue_Prisoner);
    CloseBox(exitCode);
    EXPECT_EQ(Event(p, "Step", 1), "");
  }
  static VariableRef Var(int id, VariableName& name) { return ControllerWorld::Var(Base_InstanceIdMapFind(id), name); }
  using ControllerWorld::Var;

  // Woken by the hero: the eight frames of her waking, then her first talk opens.
  void Wake(CInstance* lady) {
    Var(lady, Wake_Init) = true;
    EXPECT_EQ(Event(lady, "Step"), "");
    EXPECT_EQ(Var(lady, State).Int(), 1);
    for (int frame = 0; frame < 8; ++frame) {
      EXPECT_EQ(Var(lady, alarm)[0].Int(), 16);
      EXPECT_EQ(Event(lady, "Alarm", 0), "");
    }
    EXPECT_EQ(Var(lady, State).Int(), 2);
    EXPECT_TRUE(Var(lady, DB_Init).Truthy());
  }
  // Her box opens at her Step with the script of her state; it closes with `exitCode`.
  Value TalkToHer(CInstance* lady, double exitCode) {
    EXPECT_EQ(Event(lady, "Step"), "");
    const Value script = Var(Glob(DB_Inst).Int(), Script);
    CloseBox(exitCode);
    EXPECT_EQ(Event(lady, "Step"), "");
    return script;
  }
};

TEST_F(LetterQuest, TheLetterGoesFromTheJailToTheOldLady) {
  CInstance* p = Prisoner(0);
  // A No at either question: no letter, and he asks again next time.
  TalkToPrisoner(p, 0);
  EXPECT_FALSE(Var(p, GaveLetter).Truthy());
  EXPECT_EQ(Count(kLetterObject), 0);
  EXPECT_TRUE(CallMethodOf(p, ScriptFunction_Letter).Truthy());
  // Yes twice: the script ends with 1 and he hands the letter over, once.
  TalkToPrisoner(p, 1);
  EXPECT_TRUE(Var(p, GaveLetter).Truthy());
  EXPECT_EQ(HeldObject(), kLetterObject);
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_FALSE(CallMethodOf(p, ScriptFunction_Letter).Truthy());
  EXPECT_EQ(CallMethodOf(p, ScriptFunction_Dialogue_Prisoner), Global("Dialogue_Prisoner_GaveLetter"));
  TalkToPrisoner(p, 0);  // the ordinary branch always ends with 0
  EXPECT_EQ(Count(kLetterObject), 1);
  // The hold-up puts the letter in the bag.
  Carry(25);
  Glob(Paused) = false;

  CInstance* lady = Spawn(asset::oNPC_OldLady, 400, 200);
  ASSERT_EQ(Event(lady, "Create"), "");
  Wake(lady);
  EXPECT_EQ(CallMethodOf(lady, ScriptFunction_OldLady_DialogueAwake),
            Var(lady, Dialogue_Intro).Get() + Var(lady, Dialogue_Letter).Get());
  Var(hero_, x) = 120;
  Var(hero_, y) = 140;
  EXPECT_EQ(TalkToHer(lady, 1), Var(lady, DB_Script_Awake).Get());
  // The letter leaves the bag and the reward is made at the hero and held up from source 3.
  EXPECT_FALSE(Carries(25));
  EXPECT_TRUE(Var(lady, DeliveredLetter).Truthy());
  EXPECT_EQ(LastVillagerCallOf("ItemSpawn"), "ItemSpawn(40, 120, 140, 3, 0, 1)");
  EXPECT_EQ(HeldObject(), kItemObjects + 40);
  EXPECT_EQ(LastVillagerCallOf("HoldUpItem").substr(LastVillagerCallOf("HoldUpItem").rfind(',')), ", 3)");
  EXPECT_EQ(Var(lady, alarm)[1].Int(), 90);
  EXPECT_EQ(Var(lady, alarm)[2].Int(), 200);
  // Ninety steps on the letter is read, to the music fading to song 11.
  EXPECT_EQ(Event(lady, "Alarm", 1), "");
  EXPECT_EQ(LastVillagerCallOf("Music_Fade"), "Music_Fade(0, 90, 11)");
  EXPECT_EQ(TalkToHer(lady, 0), Var(lady, DB_Script_Letter).Get());
  EXPECT_EQ(Var(lady, alarm)[3].Int(), 60);
  EXPECT_EQ(Var(hero_, Facing).Int(), 3);
  // Then the farewell, which thanks the hero since the letter came, and she turns grey.
  EXPECT_EQ(Event(lady, "Alarm", 3), "");
  EXPECT_TRUE(Var(lady, TurningGrey).Truthy());
  const Value farewell = CallMethodOf(lady, ScriptFunction_OldLady_DialogueFarewell);
  EXPECT_EQ(std::string(farewell.Text()).rfind(Var(lady, Dialogue_ThankYou).Get().Text(), 0), 0u);
  EXPECT_EQ(TalkToHer(lady, 1), Var(lady, DB_Script_Farewell).Get());
  EXPECT_EQ(Var(lady, State).Int(), 5);
  EXPECT_EQ(Count(kItemObjects + 40), 1);
}

TEST_F(LetterQuest, WithoutTheLetterSheSleepsAgain) {
  CInstance* lady = Spawn(asset::oNPC_OldLady, 400, 200);
  ASSERT_EQ(Event(lady, "Create"), "");
  Wake(lady);
  EXPECT_EQ(CallMethodOf(lady, ScriptFunction_OldLady_DialogueAwake),
            Var(lady, Dialogue_Intro).Get() + Var(lady, Dialogue_NoLetter).Get());
  TalkToHer(lady, 0);
  EXPECT_EQ(Var(lady, State).Int(), 0);
  EXPECT_FALSE(Var(lady, Wake_Init).Truthy());
  EXPECT_EQ(Var(lady, image_index).Int(), 1);
  EXPECT_EQ(Var(lady, alarm)[2].Int(), 30);
  EXPECT_EQ(VillagerCallsOf("ItemSpawn"), 0);
  // She can be woken again at once.
  Wake(lady);
}

TEST_F(LetterQuest, PrisonerOnePaysAfterHisThirdLineAndNeverAgain) {
  CInstance* p = Prisoner(1);
  for (int talk = 1; talk <= 6; ++talk) {
    TalkToPrisoner(p, 0);
    EXPECT_EQ(Count(kRupeeObject), talk >= 3 ? 1 : 0) << "talk " << talk;
  }
  EXPECT_EQ(LastVillagerCallOf("HoldUpItem").substr(LastVillagerCallOf("HoldUpItem").rfind(',')), ", 5)");
}

TEST_F(LetterQuest, TheFortuneTellerTellsEachUserEveryFortuneOnceOneATalk) {
  Value user = Struct();
  Field(user, UsedFortuneTellerReadings) = Array({});
  Glob(Users) = Array({user});
  Glob(UserIndex) = 0;
  const Value fortunes = Global("Dialogue_Prisoner")[9];
  const int n = CallScript("array_length", {fortunes}).Int();
  std::set<std::string> told;
  for (int k = 0; k < n; ++k) {
    CInstance* teller = Prisoner(9);
    const std::string first = CallMethodOf(teller, ScriptFunction_Dialogue_Prisoner).Text();
    ASSERT_EQ(first.rfind("Here is your fortune: ", 0), 0u) << first;
    told.insert(first);
    // One fortune an instance: the next talk says so.
    EXPECT_EQ(CallMethodOf(teller, ScriptFunction_Dialogue_Prisoner), Global("Dialogue_Prisoner_GotFortune"));
  }
  EXPECT_EQ(int(told.size()), n) << "no fortune twice before all were told";
  EXPECT_GE(VillagerCallsOf("User_Save"), n);
  // Then the list starts over.
  CInstance* again = Prisoner(9);
  EXPECT_EQ(told.count(CallMethodOf(again, ScriptFunction_Dialogue_Prisoner).Text()), 1u);
}

TEST_F(LetterQuest, TheirScriptGridsGoWithThem) {
  CInstance* p = Prisoner(3);
  CInstance* lady = Spawn(asset::oNPC_OldLady, 400, 200);
  ASSERT_EQ(Event(lady, "Create"), "");
  const struct {
    CInstance* owner;
    VariableName* grid;
  } grids[] = {{p, &DB_Script}, {lady, &DB_Script_Awake}, {lady, &DB_Script_Letter}, {lady, &DB_Script_Farewell}};
  for (const auto& g : grids) ASSERT_TRUE(CallScript("ds_exists", {Var(g.owner, *g.grid).Get(), 5}).Truthy());
  EXPECT_EQ(Event(p, "CleanUp"), "");
  EXPECT_EQ(Event(lady, "CleanUp"), "");
  for (const auto& g : grids) EXPECT_FALSE(CallScript("ds_exists", {Var(g.owner, *g.grid).Get(), 5}).Truthy());
}

}  // namespace bw::game::letter_quest_test
