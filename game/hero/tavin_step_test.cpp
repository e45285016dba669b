// The hero's Step event: the controller is called in its fixed order in every kind of step
// (walking, starting to walk, acting, stairs, level 0, level 13, a fall, the Hit state, frozen
// states, automatic walks, the star), the curse timer stands still exactly while the hero cannot
// act, walks by himself or the screen scrolls, and the verbs give the velocity the speeds say.

#include "tests/fixtures/game/hero/hero_object_test_world.h"

namespace bw::game::tavin_step_test {
namespace {

using namespace hero_test;

// Each test walks a table of cases: it makes a new hero, writes his variables and the held verbs
// or timers the case needs, runs the Step event once and compares what the event left behind. Step
// is the common path and hands back the names of the controller calls recorded during that one
// event. The recorded calls, the verbs and the camera belong to the fixture and outlive a single
// case, so a loop has to write whatever its rows vary before it steps.
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(AutoMoveFrames);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveSpeed);
BW_VAR(ItemHolding);
BW_VAR(SwordCharge);
BW_VAR(InDoorPassage);
BW_VAR(MoveAssistDir);
BW_VAR(Facing);
BW_BUILTIN_VAR(alarm);

class TavinStep : public HeroWorld {
 protected:
  // The record is cleared first, so calls logged while the hero was made or by an earlier case do
  // not count. It comes back as a copy, which the next clear leaves alone. An empty string from
  // RunEvent means the event ran without an error.
  std::vector<std::string> Step(CInstance* hero) {
    Calls().clear();
    EXPECT_EQ(RunEvent("bws_Object_oTavin_Step_0", hero), "");
    return Calls();
  }
};

// The lists are compared in order, so the order here is part of the test. Level 13 cannot use this
// list, because CheckGravityBall comes between its first two entries.
const std::vector<std::string> kHazards = {"CheckHoles", "CheckEnemies", "CheckMovingFloor", "CheckSpikes"};
const std::vector<std::string> kClosing = {"CheckMoveAssist", "CheckStairs", "CheckItems", "CheckSpecialItems",
                                           "UpdateCarryItem"};
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(TavinStep, CallsTheControllerInItsFixedOrder) {
  // The calls of a step walked by the verbs. The star skips the first two, and an automatic walk
  // makes only CheckDoors of them.
  const std::vector<std::string> walk = {"Facing_Check", "UpdateSprites", "CheckDoors", "CheckRoomTransition"};
  struct Case {
    const char* what;
    int state;
    int level;
    std::set<std::string> held, pressed;
    // What a controller call returns in this case. CheckDoors giving 1 and CheckHoles giving true
    // both end the step right there.
    std::map<std::string, Value> answers;
    std::vector<std::string> calls;
  };
  // Walking expects 4 + 4 + 1 + 5 = 14 calls. Starting to walk puts the change to state 2 in front
  // of the same 14, so he already moves in the step that changes his state.
  const Case cases[] = {
      {"walking", 2, 1, {"right"}, {}, {}, Join({walk, kHazards, {"WallCollision"}, kClosing})},
      {"starting to walk", 1, 1, {"right"}, {}, {}, Join({{"UpdateState 2"}, walk, kHazards, {"WallCollision"}, kClosing})},
      {"stopping", 2, 1, {}, {}, {}, Join({{"UpdateState 1"}, kHazards, kClosing})},
      {"the action button", 1, 1, {}, {"action"}, {}, Join({{"Interact"}, kHazards, kClosing})},
      {"stairs door", 2, 1, {"right"}, {}, {{"CheckDoors", 1}}, {"Facing_Check", "UpdateSprites", "CheckDoors"}},
      {"level 0 has no hazards", 2, 0, {"right"}, {}, {}, Join({walk, {"WallCollision"}, kClosing})},
      {"level 13 pulls", 1, 13, {}, {}, {},
       Join({{"CheckHoles", "CheckGravityBall", "CheckEnemies", "CheckMovingFloor", "CheckSpikes"}, kClosing})},
      {"a fall ends the step", 2, 1, {"right"}, {}, {{"CheckHoles", true}}, Join({walk, {"CheckHoles"}})},
      {"star walking", 21, 1, {"right"}, {}, {}, Join({{"CheckDoors", "CheckRoomTransition"}, kHazards, {"WallCollision"}, kClosing})},
      {"automatic walk", 5, 1, {}, {}, {}, Join({{"CheckDoors"}, kHazards, {"WallCollision"}, kClosing})},
      {"knocked back", 3, 1, {"right"}, {}, {}, {"WallCollision"}},
      {"falling is frozen", 22, 1, {"right"}, {"action"}, {}, {}},
      {"dead is frozen", 4, 1, {"right"}, {"action"}, {}, {}},
      {"holding up something gone is frozen", 9, 1, {"right"}, {"action"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLevel(c.level);
    CInstance* hero = MakeHero();
    Var(hero, State) = c.state;
    // An automatic walk and a knock-back keep moving right.
    Var(hero, AutoMoveFrames) = 5;
    // Written for every row, not just the automatic walk: the stopping row expects no
    // WallCollision although five automatic frames are left over.
    Var(hero, AutoMoveDirX) = 1;
    Var(hero, AutoMoveSpeed) = 1;
    // The other rows start at rest, so a velocity carried into the step cannot account for a
    // WallCollision in their lists.
    Var(hero, vx) = c.state == 3 ? 1 : 0;
    Held() = c.held;
    Pressed() = c.pressed;
    Answers() = c.answers;
    EXPECT_EQ(Step(hero), c.calls);
  }
}

TEST_F(TavinStep, TheCurseTimerStandsStillWhileTheHeroCannotAct) {
  struct Case {
    const char* what;
    int state, scroll, before, after;
  };
  // The runner takes one off a set alarm each step, and the event stops the timer by giving that
  // one back. Only the event runs here, so a stopped timer shows as 10 becoming 11 and a running
  // one stays at 10. An alarm of -1 is not set and must stay so even in a frozen state, since
  // adding one would make it 0.
  for (const Case& c : {Case{"frozen", 27, 0, 10, 11}, Case{"automatic walk", 5, 0, 10, 11},
                        Case{"room scroll", 1, 4, 10, 11}, Case{"playing", 1, 0, 10, 10},
                        Case{"not running", 22, 0, -1, -1}}) {
    SCOPED_TRACE(c.what);
    CInstance* hero = MakeHero();
    Var(hero, State) = c.state;
    // The camera is shared by the cases, so 0 is written too; otherwise the 4 of the scroll row
    // would stop the timer in the rows after it.
    Var(camera_, RoomTransition) = c.scroll;
    Var(hero, alarm)[3] = c.before;
    Step(hero);
    EXPECT_EQ(Value(Var(hero, alarm)[3]).Real(), c.after);
  }
}

TEST_F(TavinStep, VerbsGiveTheVelocityOfTheSpeedInForce) {
  struct Case {
    const char* what;
    std::set<std::string> held;
    bool carrying;
    double charge;
    int passage, assist;
    double vx, vy;
  };
  // Down is positive y. Left and down together give -1.5 and 1.5, a faster move than 1.5 along one
  // axis. Carrying wins over the held action button, giving 1.25 rather than the running speed of
  // 2.
  const Case cases[] = {
      {"walk", {"right"}, false, 0, 0, 0, 1.5, 0},
      {"diagonals are not normalised", {"left", "down"}, false, 0, 0, 0, -1.5, 1.5},
      {"opposite keys cancel", {"up", "down", "right"}, false, 0, 0, 0, 1.5, 0},
      {"run", {"right", "action"}, false, 0, 0, 0, 2, 0},
      {"no running in a door passage", {"right", "action"}, false, 0, 1, 0, 1.5, 0},
      {"carrying", {"right", "action"}, true, 0, 0, 0, 1.25, 0},
      {"charging", {"up", "sword"}, false, 0.5, 0, 0, 0, -1.25},
      {"the corner assist steers", {"right"}, false, 0, 0, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* hero = MakeHero();
    Var(hero, State) = 2;
    // -4 is the runner's noone, so his hands are empty.
    Var(hero, ItemHolding) = c.carrying ? 100999 : -4;
    Var(hero, SwordCharge) = c.charge;
    Var(hero, InDoorPassage) = c.passage;
    Var(hero, MoveAssistDir) = c.assist;
    Held() = c.held;
    Step(hero);
    // Nothing blocks him: he moved by his velocity.
    EXPECT_EQ(Var(hero, vx).Real(), c.vx);
    EXPECT_EQ(Var(hero, vy).Real(), c.vy);
    // He starts at 128, 128. The speeds are multiples of a quarter, which doubles hold exactly, so
    // plain equality is enough.
    EXPECT_EQ(Var(hero, x).Real(), 128 + c.vx);
    EXPECT_EQ(Var(hero, y).Real(), 128 + c.vy);
  }
}

}  // namespace
}  // namespace bw::game::tavin_step_test
