// The curse: its starting state, what the draw of a new curse leaves out and never repeats, the
// checks, the task count and its completion message, the lifting by the task and by the Pendant of
// Immunity, and the undoing of "Enemies are tougher." on enemies and the three-part boss.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::curses_test {

// The scripts run for real against a fake world: the fixture loads the __Cursed globals and makes
// a hero, and each test sets globals, instance variables or the fake answers, calls a script and
// reads the globals back. Calls to faked functions are logged, so a test clears the log before the
// step whose calls it counts. Several tests go through a table of cases in a loop, and in some of
// them the state carries over from one case to the next.
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseTask);
BW_VAR(CurseTaskItem);
BW_VAR(CurseTaskCount);
BW_VAR(CurseTaskStr);
BW_VAR(CurseEffectStr);
BW_VAR(Challenges);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(State);
BW_VAR(UncurseAfterStar);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(EnemyHitsToKill);

using test::Answers;
using test::CalledWith;
using test::FakeCallsOf;
using test::FakeCalls;
using test::FakeText;

class Curses : public test::CombatWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Cursed"}; }
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 100, 100);
    // Any state but 21, the star, in which Curse_CheckTask would put off the lifting.
    Var(hero_, State) = 1;
    // Five points are above the limits of effects 9 and 10, so both can be drawn unless a test
    // lowers the points.
    Var(hero_, AttackPoints) = 5;
    Var(hero_, DefensePoints) = 5;
    Var(hero_, UncurseAfterStar) = false;
    // GenerateCurse reads entry 0, and __Cursed does not create this array.
    Glob(Challenges) = Array({false, false, false});
    // A fixed seed makes the random draws the same on each run.
    CallScript("random_set_seed", {49});
  }
  // A copy of the globals after one draw. The item is what the last collecting task left there
  // when the task is another one.
  struct Draw {
    double effect, task, item, count;
    std::string taskText;
  };
  Draw Generate() {
    CallScript("GenerateCurse");
    // The values fill the struct by position, so their order must follow its members.
    return {Glob(CurseEffect).Real(), Glob(CurseTask).Real(), Glob(CurseTaskItem).Real(), Glob(CurseTaskCount).Real(),
            Glob(CurseTaskStr).Get().Text()};
  }
  CInstance* hero_ = nullptr;
};

TEST_F(Curses, TheCurseStartsLifted) {
  EXPECT_FALSE(Glob(Cursed).Truthy());
  EXPECT_EQ(Glob(CurseEffect).Real(), 0);
  EXPECT_EQ(Glob(CurseTaskItem).Real(), -1);
  EXPECT_EQ(Global("CurseHealthDrainDelay").Real(), 420);
  EXPECT_EQ(Global("CurseLastEffect").Real(), -1);
  // Pins a text to its number: effect 9 is the one GenerateCurse leaves out at 3 attack points or
  // fewer.
  EXPECT_EQ(std::string(Global("CurseEffectStrArray")[9].Text()), "Attack points are\\reduced by 3.");
  EXPECT_EQ(std::string(Global("CurseEffectStr").Text()), "");
  EXPECT_FALSE(CallScript("Curse_Check", {0}).Truthy()) << "the kept effect is not active while lifted";
}

TEST_F(Curses, TheDrawLeavesOutWhatCannotWorkAndNeverRepeatsItself) {
  // The two rows sit on either side of the limits. The first has the challenge on, nothing owned,
  // 3 attack and 2 defence, which rules out six effects. The second owns 34 (pendants) and 38 (a
  // magic item) and has 4 attack and 3 defence, so no effect is ruled out, but its two chests rule
  // out task 1.
  struct Config {
    bool mapHidden;
    std::set<int> owned;
    double attack, defence;
    int chests;
    bool containerAllowed;
    std::set<int> excluded;  // effects never drawn
    bool openingTask;        // task kind 1 may come
  } configs[] = {
      {true, {}, 3, 2, 0, true, {11, 8, 1, 4, 9, 10}, true},
      {false, {34, 38}, 4, 3, 2, false, {}, false},
  };
  for (const Config& config : configs) {
    Glob(Challenges) = Array({config.mapHidden, false, false});
    Answers().owned = config.owned;
    Answers().allowed = config.containerAllowed;
    Var(hero_, AttackPoints) = config.attack;
    Var(hero_, DefensePoints) = config.defence;
    std::vector<CInstance*> chests;
    for (int i = 0; i < config.chests; ++i) chests.push_back(Make(209, 0, 0));
    std::set<int> effectsSeen;
    // Taken from the globals because the CurseLast values carry over from the previous
    // configuration; the first draw of the second one must differ from the last draw of the first.
    Draw last{Global("CurseLastEffect").Real(), Global("CurseLastTask").Real(), Glob(CurseTaskItem).Real(), 0, ""};
    // Cleared for each configuration, so that the count after the loop is exactly its 300 draws.
    FakeCalls().clear();
    for (int n = 0; n < 300; ++n) {
      const Draw d = Generate();
      effectsSeen.insert(int(d.effect));
      EXPECT_EQ(config.excluded.count(int(d.effect)), 0u) << "effect " << d.effect;
      EXPECT_NE(d.effect, last.effect) << "the same effect twice in a row";
      EXPECT_NE(d.task, last.task) << "the same task twice in a row";
      if (d.effect == 0 || d.effect == 6 || d.effect == 7) { EXPECT_NE(d.task, 2) << "no buying under effect " << d.effect; }
      if (!config.openingTask) { EXPECT_NE(d.task, 1); }
      EXPECT_EQ(std::string(Glob(CurseEffectStr).Get().Text()),
                std::string(Global("CurseEffectStrArray")[int(d.effect)].Text()));
      if (d.task == 3) {
        // Under effect 0 the list holds nothing but 17, so hearts may come again even when they
        // were the previous item.
        if (d.effect == 0) { EXPECT_EQ(d.item, 17) << "worthless coins: hearts"; }
        if (d.effect == 3) { EXPECT_NE(d.item, 17) << "hurting hearts: no hearts"; }
        if (!config.containerAllowed) { EXPECT_NE(d.item, 18); }
        if (d.item == 18 && last.task == 3) { EXPECT_NE(last.item, 18) << "the container never twice in a row"; }
        const std::string ending = d.item == 40 ? " rupees." : d.item == 17 ? " hearts." : " heart container.";
        EXPECT_EQ(d.taskText, "Collect " + FakeText(d.count) + ending);
        if (d.item == 40) { EXPECT_TRUE(d.count >= 40 && d.count <= 100 && int(d.count) % 20 == 0) << d.count; }
        if (d.item == 17) { EXPECT_TRUE(d.count >= 5 && d.count <= 10) << d.count; }
        if (d.item == 18) { EXPECT_EQ(d.count, 1); }
      } else {
        // GenerateCurse writes the task item for task 3 alone.
        EXPECT_EQ(d.item, last.item) << "other tasks keep the task item";
        const char* texts[] = {"Kill ", "Open ", "Buy "};
        // rfind from position 0 finds the text just when it stands at the very start; the array is
        // indexed by tasks 0 to 2.
        EXPECT_EQ(d.taskText.rfind(texts[int(d.task)], 0), 0u) << d.taskText;
      }
      if (d.task == 2) { EXPECT_EQ(d.taskText, "Buy " + FakeText(d.count) + (d.count == 1 ? " shop item." : " shop items.")); }
      last = d;
    }
    EXPECT_EQ(FakeCallsOf("Tavin_UpdateAttackDefence"), 300);
    EXPECT_FALSE(Glob(Cursed).Truthy()) << "drawing is not cursing";
    // The first row, with 2 points, expects effect 10 never to come; this one needs it to come at
    // least once.
    if (config.defence == 3) { EXPECT_EQ(effectsSeen.count(10), 1u) << "exactly 3 defence points can still lose 3"; }
    // Chests left in the room would be counted by instance_number in a later configuration.
    for (CInstance* c : chests) CallScript("instance_destroy", {Id(c)});
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
}

TEST_F(Curses, TheTaskCountsDownAndItsEndLiftsTheCurseWhenTheMessageCloses) {
  Glob(Cursed) = true;
  Glob(CurseEffect) = 5;
  EXPECT_TRUE(CallScript("Curse_Check", {5}).Truthy());
  EXPECT_FALSE(CallScript("Curse_Check", {4}).Truthy());
  Glob(CurseTask) = 3;
  Glob(CurseTaskItem) = 40;
  Glob(CurseTaskCount) = 20;
  // The rows run in order on one count: 20 stays through two reports that do not match, then 15,
  // then 14. An undefined item and count fall back to -1 and 1. Reporting 25 against 14 gives -11,
  // which is set to 0, and the last row goes from 0 to -1 and again to 0.
  const struct {
    std::vector<Value> args;
    bool completed;
    double left;
  } reports[] = {
      {{0}, false, 20},            // another task
      {{3, 17}, false, 20},        // another item
      {{3, 40, 5}, false, 15},
      {{3, Value(), Value()}, false, 14},  // any item, one
      {{3, 40, 25}, true, 0},      // more than was left: the count ends at 0
      {{3, 40, 1}, true, 0},       // each further report shows the message again
  };
  for (const auto& r : reports) {
    FakeCalls().clear();
    EXPECT_EQ(CallScript("Curse_CheckTask", r.args).Truthy(), r.completed) << r.left;
    EXPECT_EQ(Glob(CurseTaskCount).Real(), r.left);
    EXPECT_EQ(FakeCallsOf("MsgBox"), r.completed ? 1 : 0);
    if (r.completed) {
      // The object in fourth place is the function value of Curse_Done, which the message is to
      // run on closing.
      EXPECT_TRUE(CalledWith("MsgBox(Task completed!\\You are now uncursed., undefined, undefined, object, undefined, undefined)"));
    }
    EXPECT_TRUE(Glob(Cursed).Truthy()) << "lifted only when the message closes";
  }
  // During the star power the lifting waits for its end.
  FakeCalls().clear();
  // The count is 0 and the curse still on, so the same report that just showed the message now
  // sets the hero's flag instead and returns false.
  Var(hero_, State) = 21;
  EXPECT_FALSE(CallScript("Curse_CheckTask", {3, 40, 1}).Truthy());
  EXPECT_EQ(FakeCallsOf("MsgBox"), 0);
  EXPECT_TRUE(Var(hero_, UncurseAfterStar).Truthy());

  // MsgBox is a fake here, so the test makes the call that closing the message would make.
  CallScript("Curse_Done");
  EXPECT_FALSE(Glob(Cursed).Truthy());
  EXPECT_EQ(Glob(CurseEffect).Real(), 5) << "the effect is kept";
  EXPECT_TRUE(CalledWith("Tavin_UpdateAttackDefence()"));
  EXPECT_FALSE(CallScript("Curse_CheckTask", {3, 40, 1}).Truthy()) << "nothing to count once lifted";
}

TEST_F(Curses, ThePendantOfImmunityLiftsEveryCurseButThePendantsOwn) {
  // The first row lifts the curse; each other row changes one condition of it: the effect that
  // switches pendants off, another index, another class, or no curse at all.
  const struct {
    bool cursed;
    double effect, cls, index;
    bool lifted;
  } cases[] = {{true, 5, 34, 6, true}, {true, 8, 34, 6, false}, {true, 5, 34, 2, false}, {true, 5, 17, 6, false},
               {false, 5, 34, 6, false}};
  for (const auto& c : cases) {
    FakeCalls().clear();
    Glob(Cursed) = c.cursed;
    Glob(CurseEffect) = c.effect;
    // Called as the hero because the script binds Curse_Done to the id of the instance running it.
    CallScriptAs(hero_, "Curse_GetItemUncurseMsg", {c.cls, c.index});
    // The flag falls within the call itself, unlike the task's completion, which leaves it up
    // until the message closes.
    EXPECT_EQ(Glob(Cursed).Truthy(), c.cursed && !c.lifted) << c.effect << " " << c.cls << " " << c.index;
    EXPECT_EQ(FakeCallsOf("MsgBox"), c.lifted ? 1 : 0);
    if (c.lifted) { EXPECT_TRUE(CalledWith("MsgBox(You are now uncursed!, undefined, 53, object, undefined, undefined)")); }
  }
}

TEST_F(Curses, LiftingTougherEnemiesLowersTheirEnergyIndexNoFurtherThanTheTable) {
  // The maximum energies by index. An enemy going from index 2 to 1 is cut from 10 to 6; one going
  // from 3 to 2 keeps its 2, as lifting the curse never heals; one at index 0 stays there with its
  // 3.
  Glob(EnemyHitsToKill) = Array({Array({4, 6, 8, 10})});
  const struct {
    double index, energy;
    double indexAfter, energyAfter;
  } enemies[] = {{0, 3, 0, 3}, {2, 10, 1, 6}, {3, 2, 2, 2}};
  std::vector<CInstance*> made;
  for (const auto& e : enemies) {
    CInstance* enemy = Make(100, 0, 0);
    Var(enemy, EnergyIndex) = e.index;
    Var(enemy, Energy) = e.energy;
    made.push_back(enemy);
  }
  // One whose energy was never set, as the guru bar's, which runs none of the parent's events:
  // the curse lifts without an error and leaves it so.
  CInstance* bar = Make(100, 40, 0);
  // The boss's three energies are capped one by one: index 0 stays 0 with a maximum of 4, so 5, 1,
  // 9 become 4, 1, 4; index 3 falls to 2 with a maximum of 8, so just the 9 is cut.
  const struct {
    double index;
    std::vector<double> energy;
    double indexAfter;
    std::vector<double> energyAfter;
  } bosses[] = {{0, {5, 1, 9}, 0, {4, 1, 4}}, {3, {5, 1, 9}, 2, {5, 1, 8}}};
  std::vector<CInstance*> madeBosses;
  for (const auto& b : bosses) {
    CInstance* boss = Make(29, 0, 0);
    Var(boss, EnergyIndex) = b.index;
    Var(boss, Energy) = Array({b.energy[0], b.energy[1], b.energy[2]});
    madeBosses.push_back(boss);
  }
  Glob(Cursed) = true;
  Glob(CurseEffect) = 12;
  EXPECT_EQ(CallAsReporting(hero_, "Curse_Done"), "");
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(Var(made[i], EnergyIndex).Real(), enemies[i].indexAfter) << i;
    EXPECT_EQ(Var(made[i], Energy).Real(), enemies[i].energyAfter) << i;
  }
  // Curse_Done must not create the variable on an instance that it skips.
  EXPECT_FALSE(CallScript("variable_instance_exists", {Value(bar->id), "EnergyIndex"}).Truthy());
  for (size_t i = 0; i < madeBosses.size(); ++i) {
    EXPECT_EQ(Var(madeBosses[i], EnergyIndex).Real(), bosses[i].indexAfter) << "boss " << i;
    for (int part = 0; part < 3; ++part)
      EXPECT_EQ(Var(madeBosses[i], Energy)[part].Real(), bosses[i].energyAfter[size_t(part)]) << "boss " << i << " " << part;
  }
  // Any other effect leaves the enemies alone.
  Glob(Cursed) = true;
  Glob(CurseEffect) = 2;
  // Drops the calls logged while effect 12 was lifted, which would spoil the count of 0 below.
  FakeCalls().clear();
  CallScriptAs(hero_, "Curse_Done");
  EXPECT_EQ(FakeCallsOf("Enemy_SetEnergy"), 0);
  EXPECT_FALSE(Glob(Cursed).Truthy());
}

}  // namespace bw::game::curses_test
