// The curse object: what its dialogue says, the curse taken or blocked by the Pendant of
// Immunity, the effect's push given only once the dialogue has closed and the music is back, and
// its dialogue grid freed then (or when it goes before the dialogue opened).

#include "tests/fixtures/game/hero/hero_object_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::cursed_object_test {
namespace {

using namespace hero_test;

BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseEffectStr);
BW_VAR(CurseTaskStr);
BW_VAR(DB_Script);
BW_VAR(DB_Started);
BW_VAR(DBScriptFunction_Cursed_Info);
BW_VAR(Script);
BW_VAR(Energy);
BW_VAR(EnergyMax);
BW_VAR(EnergyIndex);
BW_BUILTIN_VAR(alarm);

// The tougher energy of curse effect 12: two more than before.
RValue& SetTougherEnergy(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  VariableRef::OfObject(Value_AsObject(self), EnergyMax) = 12;
  VariableRef::OfObject(Value_AsObject(self), Energy) = 12;
  return result;
}

class CurseObject : public HeroWorld {
 protected:
  std::vector<CompiledRoutineEntry> Replacements() override {
    return {{"bws_Script_Enemy_SetEnergy", &SetTougherEnergy, nullptr}};
  }
  void SetUp() override {
    HeroWorld::SetUp();
    hero_ = MakeHero();
    Var(hero_, State) = 2;
    Glob(Cursed) = false;
    Glob(CurseEffect) = 5;
    Glob(CurseEffectStr) = "Your health keeps draining\\down to 2 hearts.";
    Glob(CurseTaskStr) = "Kill 3 enemies.";
  }
  CInstance* Curse() {
    CInstance* c = Spawn(oCursed, 60, 40, upper_);
    EXPECT_EQ(RunEvent("bws_Object_oCursed_Create_0", c), "");
    return c;
  }
  bool GridExists(const Value& grid) { return CallScript("ds_exists", {grid, 5}).Truthy(); }
  void Step(CInstance* c) { ASSERT_EQ(RunEvent("bws_Object_oCursed_Step_0", c), ""); }

  CInstance* hero_ = nullptr;
};

TEST_F(CurseObject, TheDialogueNamesTheCurseAndItsTaskOrTheBlockingPendant) {
  struct Case {
    bool immune;
    const char* task;
    const char* text;
  };
  for (const Case& c : {Case{false, "Kill 3 enemies.",
                             "Oh No! You have been cursed!\\Effect: Your health keeps draining\\down to 2 hearts."
                             "\\Task: Kill 3 enemies to\\remove the curse."},
                        Case{false, "Buy 1.5 things.",  // only the first full stop goes
                             "Oh No! You have been cursed!\\Effect: Your health keeps draining\\down to 2 hearts."
                             "\\Task: Buy 15 things. to\\remove the curse."},
                        Case{true, "Kill 3 enemies.", "Curse blocked by the Pendant of Immunity!"}}) {
    SCOPED_TRACE(c.text);
    Glob(CurseTaskStr) = c.task;
    Answers()["Pendant_Check"] = c.immune;
    CInstance* cursed = Curse();
    std::string error;
    EXPECT_STREQ(CallMethodOf(cursed, DBScriptFunction_Cursed_Info, {}, &error).Text(), c.text);
    EXPECT_EQ(error, "");
    ASSERT_EQ(RunEvent("bws_Object_oCursed_Other_7", cursed), "");
    EXPECT_EQ(Value(Glob(Cursed)).Truthy(), !c.immune);
  }
}

TEST_F(CurseObject, TheEffectIsPushedOnceTheDialogueHasClosedAndTheMusicIsBack) {
  struct Case {
    int effect;
    double heroAlarm3;
    int recomputed;  // calls of Tavin_UpdateAttackDefence
    double enemyEnergy;
  };
  for (const Case& c : {Case{5, 420, 0, 7}, Case{9, -1, 1, 7}, Case{10, -1, 1, 7}, Case{12, -1, 0, 9}, Case{3, -1, 0, 7}}) {
    SCOPED_TRACE(c.effect);
    Glob(CurseEffect) = c.effect;
    Var(hero_, alarm)[3] = -1;
    CInstance* enemy = Spawn(oEnemy, 0, 0, upper_);
    Var(enemy, EnergyMax) = 10;
    Var(enemy, Energy) = 7;  // 3 lost
    Var(enemy, EnergyIndex) = 2;
    // One whose energy was never set, as the guru bar's, which runs none of the parent's events.
    CInstance* bar = Spawn(oEnemy, 40, 0, upper_);
    CInstance* cursed = Curse();
    // The game freezes with the hero idle and the music muted.
    EXPECT_TRUE(Value(Glob(Paused)).Truthy());
    EXPECT_EQ(Var(hero_, State).Real(), 0);
    const Value grid = Var(cursed, DB_Script);
    ASSERT_TRUE(GridExists(grid));
    ASSERT_EQ(RunEvent("bws_Object_oCursed_Other_7", cursed), "");
    Step(cursed);
    ASSERT_TRUE(Var(cursed, DB_Started).Truthy());
    const Value box = Glob(DB_Inst);
    ASSERT_EQ(Count(oDialogueBox), 1);
    EXPECT_EQ(Field(box, Script).Real(), grid.Real());
    // The box closes before the music is back: nothing yet.
    CallScript("instance_destroy", {box});
    Step(cursed);
    EXPECT_EQ(Count(oCursed), 1);
    EXPECT_TRUE(GridExists(grid));
    ASSERT_EQ(RunEvent("bws_Object_oCursed_Alarm_0", cursed), "");
    Var(cursed, alarm)[0] = -1;
    Step(cursed);
    EXPECT_EQ(Count(oCursed), 0);
    EXPECT_FALSE(GridExists(grid));
    EXPECT_EQ(Value(Var(hero_, alarm)[3]).Real(), c.heroAlarm3);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Tavin_UpdateAttackDefence"), c.recomputed);
    EXPECT_EQ(Var(enemy, Energy).Real(), c.enemyEnergy);
    EXPECT_FALSE(CallScript("variable_instance_exists", {Value(bar->id), "Energy"}).Truthy());
    Calls().clear();
    Instance_RoomRemoveAllActiveInstances(room_.get());
    hero_ = MakeHero();
    camera_ = Spawn(oCamera, 0, 0, upper_);
    Var(camera_, RoomTransition) = 0;
  }
}

TEST_F(CurseObject, ItsGridGoesWithItUnlessTheDialogueItOpenedStillRuns) {
  // Cleared with the level before the dialogue opened.
  CInstance* early = Curse();
  const Value unopened = Var(early, DB_Script);
  ASSERT_EQ(RunEvent("bws_Object_oCursed_CleanUp_0", early), "");
  EXPECT_FALSE(GridExists(unopened));
  // Cleared while its dialogue runs: the box keeps reading the grid.
  CInstance* late = Curse();
  const Value running = Var(late, DB_Script);
  ASSERT_EQ(RunEvent("bws_Object_oCursed_Other_7", late), "");
  Step(late);
  ASSERT_EQ(RunEvent("bws_Object_oCursed_CleanUp_0", late), "");
  EXPECT_TRUE(GridExists(running));
}

}  // namespace
}  // namespace bw::game::cursed_object_test
