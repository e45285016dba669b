// The maze-shooter cabinet game: its start values and best score, the wait after a death (a new
// level while a life is left, else the game's end with its best score stored), the way back from
// the game-over screen, the next level when the figure has left, and the level cleared on leaving.

#include <gtest/gtest.h>

#include "tests/fixtures/game/minigames/zedazid_test_world.h"
#include "runner/base/event_context.h"

namespace bw::game::test {
namespace {

class ZedazidCabinetTest : public ZedazidWorld {
 protected:
  // The cabinet's own event, as the dispatch runs it (its inherited calls climb to its parents).
  std::string Run(const char* event) {
    EventContextScope scope;
    Base_EventContextSet({0, 0, cabinet_->objectIndex});
    return Event(std::string("bws_Object_oArcade_Zedazid_") + event, cabinet_);
  }
};

TEST_F(ZedazidCabinetTest, ItsBestScoreComesFromTheTableOr3000) {
  struct Case {
    bool stored;
    double best;
  } cases[] = {{true, 4200}, {false, 3000}};
  for (const Case& c : cases) {
    zedazid_world::State().hiscores.clear();
    if (c.stored) zedazid_world::State().hiscores[1] = c.best;
    ASSERT_EQ(Run("Create_0"), "");
    EXPECT_EQ(Var(cabinet_, Hiscore).Real(), c.best);
    EXPECT_EQ(Var(cabinet_, Lives).Int(), 2);
    EXPECT_EQ(Var(cabinet_, NextDoorStart).Int(), 6);
    EXPECT_EQ(Var(cabinet_, CamW).Int(), 192);
    EXPECT_EQ(Var(cabinet_, WallHeight)[1].Get().Int(), 64);
  }
}

TEST_F(ZedazidCabinetTest, ADeathCostsALifeAndANewLevelUntilNoneIsLeft) {
  CallScript("random_set_seed", {3.0});
  Var(cabinet_, Hiscore) = 3000;
  Var(cabinet_, Score) = 3500;
  ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
  for (int lives = 2; lives > 0; --lives) {
    const int level = Var(cabinet_, Level).Int(), door = Var(cabinet_, NextDoorStart).Int();
    ASSERT_EQ(Run("Alarm_2"), "");
    EXPECT_EQ(Var(cabinet_, Lives).Int(), lives - 1);
    EXPECT_EQ(Var(cabinet_, Level).Int(), level + 1);
    EXPECT_EQ(Var(cabinet_, DoorStart).Int(), door);
    EXPECT_EQ(Var(cabinet_, State).Int(), 4);
  }
  ASSERT_EQ(Run("Alarm_2"), "");
  EXPECT_EQ(Var(cabinet_, State).Int(), 5);
  EXPECT_EQ(zedazid_world::State().checks, std::vector<int>{1});
  EXPECT_EQ(zedazid_world::State().hiscores[1], 3500);
  EXPECT_EQ(Var(cabinet_, Hiscore).Real(), 3500);
  // From the game-over screen either verb sets a new game up.
  zedazid_world::State().pressed = {"sword"};
  ASSERT_EQ(Run("Step_0"), "");
  EXPECT_EQ(Var(cabinet_, State).Int(), 1);
}

TEST_F(ZedazidCabinetTest, TheNextLevelComesOnlyOnceTheFigureIsBeyondTheRectangle) {
  CallScript("random_set_seed", {9.0});
  ASSERT_EQ(CallAs(cabinet_, "Zedazid_Level_Reset"), "");
  CInstance* hero = Base_InstanceIdMapFind(Var(cabinet_, Hero).Int());
  ASSERT_NE(hero, nullptr);
  Var(hero, x) = 192;  // on the edge: still inside
  Var(hero, y) = 84;
  ASSERT_EQ(Run("Step_0"), "");
  EXPECT_EQ(Var(cabinet_, Level).Int(), 1);
  Var(hero, x) = 193;
  const int door = Var(cabinet_, NextDoorStart).Int();
  ASSERT_EQ(Run("Step_0"), "");
  EXPECT_EQ(Var(cabinet_, Level).Int(), 2);
  EXPECT_EQ(Var(cabinet_, DoorStart).Int(), door);
  // Leaving: the level goes and a pending death with it.
  Var(cabinet_, alarm)[2] = 90;
  Var(cabinet_, State) = int64_t{6};
  ASSERT_EQ(Run("Step_0"), "");
  EndPhase();
  EXPECT_EQ(Var(cabinet_, alarm)[2].Get().Int(), -1);
  EXPECT_EQ(Count(asset::oZedazid_Hero), 0);
  EXPECT_EQ(Count(asset::oZedazid_Robot), 0);
}

}  // namespace
}  // namespace bw::game::test
