// The maze shooter's objects: the hero's walk, shots and deadly contacts, the lasers' hits and
// ends, and the robots' aim, shot pauses, sliding walk and the explosion that opens the exit.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/game/minigames/zedazid_test_world.h"
#include "runner/base/event_context.h"

namespace bw::game::test {
namespace {

// Each test runs single events by name through Event, so nothing moves or counts down between two
// calls except what the test asks for. Tests place the instances, set variables directly and find
// what an event spawned with All.
class ZedazidObjectsTest : public ZedazidWorld {
 protected:
  void SetUp() override {
    ZedazidWorld::SetUp();
    // An empty field: only the outer frame, no doors.
    SetWalls({1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1});
    // The pair holds the horizontal status array itself and index 10, the middle wall of the
    // bottom row. The explosion's end writes 0 through the pair and the exit test reads it back
    // from WallStatusX, so SetWalls must come first; calling it again would leave the pair on the
    // old array.
    Var(cabinet_, EndWallData) = Array({Var(cabinet_, WallStatusX).Get(), 10});
  }
  // The cabinet's Hero then names this instance, replacing the -4 from SetUp or the hero of an
  // earlier case.
  CInstance* NewHero(double hx, double hy) {
    CInstance* hero = Make(asset::oZedazid_Hero, hx, hy);
    EXPECT_EQ(Event("bws_Object_oZedazid_Hero_Create_0", hero), "");
    Var(cabinet_, Hero) = hero->id;
    return hero;
  }
  CInstance* NewRobot(double rx, double ry) {
    CInstance* robot = Make(asset::oZedazid_Robot, rx, ry);
    // Its Create climbs to a parent, as the dispatch runs it.
    EventContextScope scope;
    // The robot's Create calls event_inherited, which needs to know the running event: type 0
    // (Create), number 0, on the robot's own object.
    Base_EventContextSet({0, 0, robot->objectIndex});
    EXPECT_EQ(Event("bws_Object_oZedazid_Robot_Create_0", robot), "");
    return robot;
  }
  // Create sets neither the velocity nor From, so both must be filled in before the first Step,
  // which moves by vx and vy at once and picks its target by From.
  CInstance* NewLaser(double lx, double ly, double lvx, double lvy, int from) {
    CInstance* laser = Make(asset::oZedazid_Laser, lx, ly);
    EXPECT_EQ(Event("bws_Object_oZedazid_Laser_Create_0", laser), "");
    Var(laser, vx) = lvx;
    Var(laser, vy) = lvy;
    Var(laser, From) = from;
    return laser;
  }
  // Replaces the whole set, so an empty list releases everything. The verbs stay held over later
  // steps until the next call, and holding a verb does not also press it.
  void Hold(std::initializer_list<const char*> verbs) {
    zedazid_world::State().held.clear();
    for (const char* v : verbs) zedazid_world::State().held.insert(v);
  }
  void Press(std::initializer_list<const char*> verbs) {
    zedazid_world::State().pressed.clear();
    for (const char* v : verbs) zedazid_world::State().pressed.insert(v);
  }
  std::string HeroStep(CInstance* hero) { return Event("bws_Object_oZedazid_Hero_Step_0", hero); }
};

// A step is 1 along one axis but 0.8 on each axis of a diagonal, so up and left lead from (96, 90)
// to (95.2, 89.2). Opposite keys do not cancel out. The cases with neither left nor right keep the
// facing of 1 that a new hero has.
TEST_F(ZedazidObjectsTest, TheHeroWalksEightWaysWithRightAndDownWinningTies) {
  struct Case {
    std::initializer_list<const char*> held;
    double dx, dy;
    int dir;
  } cases[] = {{{"left"}, -1, 0, -1},         {{"right"}, 1, 0, 1},         {{"left", "right"}, 1, 0, 1},
               {{"up", "down"}, 0, 1, 1},     {{"up", "left"}, -0.8, -0.8, -1}, {{"down", "right"}, 0.8, 0.8, 1},
               {{}, 0, 0, 1}};
  for (const Case& c : cases) {
    CInstance* hero = NewHero(96, 90);
    Hold(c.held);
    ASSERT_EQ(HeroStep(hero), "");
    EXPECT_NEAR(Var(hero, x).Real(), 96 + c.dx, 1e-4);  // positions are single precision
    EXPECT_NEAR(Var(hero, y).Real(), 90 + c.dy, 1e-4);
    EXPECT_EQ(Var(hero, Dir).Int(), c.dir);
    EXPECT_FALSE(Var(hero, Dead).Truthy());
    // Each case needs a fresh hero, or the position and Dir of the last one would carry over.
    CallScript("instance_destroy", {double(hero->id)});
    EndPhase();
  }
}

// A diagonal shot flies at 4 on both axes, with no reduction like the walk's 0.8. With nothing
// held the facing picks the direction; for up and down it only shifts the start, x +2 facing right
// and -3 facing left. Opposite directions share a laser frame, such as 1 for right-down and
// left-up.
TEST_F(ZedazidObjectsTest, AShotFollowsTheFirstHeldRowAndTheHeroStandsForSixteenSteps) {
  struct Case {
    std::initializer_list<const char*> held;
    int facing;
    int heroFrame, laserFrame;
    double lvx, lvy, dx, dy;
  } cases[] = {
      {{"right", "down"}, 1, 3, 1, 4, 4, 2, -11},   {{"right", "up"}, 1, 1, 3, 4, -4, 2, -13},
      {{"left", "down"}, -1, 3, 3, -4, 4, -3, -11}, {{"left", "up"}, 1, 1, 1, -4, -4, -3, -13},
      {{"right"}, -1, 2, 0, 4, 0, 4, -12},          {{"left"}, 1, 2, 0, -4, 0, -5, -12},
      {{"up"}, 1, 0, 2, 0, -4, 2, -16},             {{"up"}, -1, 0, 2, 0, -4, -3, -16},
      {{"down"}, -1, 4, 2, 0, 4, -3, -7},           {{}, 1, 2, 0, 4, 0, 4, -12},
      {{}, -1, 2, 0, -4, 0, -5, -12},               {{"left", "right", "up", "down"}, 1, 3, 1, 4, 4, 2, -11},
  };
  for (const Case& c : cases) {
    CInstance* hero = NewHero(96, 90);
    // Set after Create to override its facing. The row holding right with facing -1 shows that a
    // held direction beats the facing.
    Var(hero, Dir) = c.facing;
    Hold(c.held);
    Press({"sword"});
    ASSERT_EQ(HeroStep(hero), "");
    // The shot takes the step: the hero has not moved.
    EXPECT_EQ(Var(hero, x).Real(), 96);
    EXPECT_EQ(Var(hero, y).Real(), 90);
    EXPECT_TRUE(Var(hero, Shooting).Truthy());
    EXPECT_EQ(Var(hero, alarm)[0].Get().Int(), 16);
    EXPECT_EQ(Var(hero, image_index).Int(), c.heroFrame);
    const std::vector<CInstance*> lasers = All(asset::oZedazid_Laser);
    ASSERT_EQ(lasers.size(), 1u);
    CInstance* laser = lasers[0];
    EXPECT_EQ(Var(laser, image_index).Int(), c.laserFrame);
    EXPECT_EQ(Var(laser, vx).Real(), c.lvx);
    EXPECT_EQ(Var(laser, vy).Real(), c.lvy);
    EXPECT_EQ(Var(laser, From).Int(), 0);
    EXPECT_EQ(Var(laser, x).Real(), 96 + c.dx);
    EXPECT_EQ(Var(laser, y).Real(), 90 + c.dy);
    // While shooting the hero neither walks nor shoots.
    Press({});
    // No alarm event has run, so Shooting is still true. A hero free to walk would go to x 95
    // here.
    Hold({"left"});
    ASSERT_EQ(HeroStep(hero), "");
    EXPECT_EQ(Var(hero, x).Real(), 96);
    CallScript("instance_destroy", {double(hero->id)});
    // The laser outlives its hero and has to go too, since the next case expects to find exactly
    // one.
    CallScript("instance_destroy", {double(laser->id)});
    EndPhase();
  }
}

// Death shows in two places, Dead on the hero and 150 in the cabinet's alarm 2. In the robot case
// the hero's box covers x 93 to 101 after its step, and the robot's box starts at 99.
TEST_F(ZedazidObjectsTest, TheHeroDiesTouchingAWallADoorOrARobotAfterItsMove) {
  struct Case {
    const char* what;
    double hx, hy;
    std::initializer_list<const char*> held;
    bool robot;
  } cases[] = {
      {"walks up into the top wall", 96, 19, {"up"}, false},  // box top 7 -> 6, inside y 4..7
      {"stands clear of it", 96, 19, {}, false},
      {"walks into a robot", 96, 90, {"right"}, true},
  };
  for (const Case& c : cases) {
    CInstance* hero = NewHero(c.hx, c.hy);
    CInstance* robot = c.robot ? NewRobot(104, 90) : nullptr;
    Hold(c.held);
    Press({});
    ASSERT_EQ(HeroStep(hero), "");
    // The expected result hangs on the label text, so rewording that row's label means changing
    // this string as well.
    const bool dies = std::string(c.what) != "stands clear of it";
    EXPECT_EQ(Var(hero, Dead).Truthy(), dies) << c.what;
    EXPECT_EQ(Var(cabinet_, alarm)[2].Get().Int(), dies ? 150 : -1) << c.what;
    // The cabinet lasts through all the cases, so a 150 left here would fail the next case that
    // expects -1.
    Var(cabinet_, alarm)[2] = -1;
    CallScript("instance_destroy", {double(hero->id)});
    if (robot) CallScript("instance_destroy", {double(robot->id)});
    EndPhase();
  }
  // A closed door is as deadly as a wall.
  Value wallsX = Var(cabinet_, WallStatusX);
  // This Value refers to the cabinet's own array, so Set changes the level in place. Index 1 is
  // the middle wall of the top row, above the hero at x 96, and 2 is the status of a closed door.
  wallsX.Set(1, 2);
  CInstance* hero = NewHero(96, 19);
  Hold({"up"});
  ASSERT_EQ(HeroStep(hero), "");
  EXPECT_TRUE(Var(hero, Dead).Truthy());
}

TEST_F(ZedazidObjectsTest, AHeroLaserScoresTheRobotItMeetsButAWallStopsItFirst) {
  CInstance* hero = NewHero(30, 140);
  CInstance* robot = NewRobot(100, 96);
  // Flying into the robot: scored, the robot marked, the laser marked for removal.
  CInstance* laser = NewLaser(92, 90, 4, 0, 0);
  ASSERT_EQ(Event("bws_Object_oZedazid_Laser_Step_0", laser), "");
  EXPECT_EQ(Var(cabinet_, Score).Int(), 100);
  EXPECT_TRUE(Var(robot, Destroyed).Truthy());
  EXPECT_TRUE(Var(laser, Destroyed).Truthy());
  EXPECT_EQ(Var(laser, alarm)[0].Get().Int(), 1);
  // A marked laser moves on but tests nothing.
  Var(robot, Destroyed) = false;
  // At x 100 the laser is still over the robot, so the score would reach 200 if Step did not
  // return on Destroyed right after moving.
  ASSERT_EQ(Event("bws_Object_oZedazid_Laser_Step_0", laser), "");
  EXPECT_EQ(Var(cabinet_, Score).Int(), 100);
  // A robot's shot flies through robots and kills the hero; a dead hero is not hit again.
  CInstance* shot = NewLaser(26, 134, 0, 0, 1);
  ASSERT_EQ(Event("bws_Object_oZedazid_Laser_Step_0", shot), "");
  EXPECT_TRUE(Var(hero, Dead).Truthy());
  EXPECT_TRUE(Var(shot, Destroyed).Truthy());
  // Same spot, but Step reads the hero's Dead before looking for a contact, so this shot stays
  // unmarked.
  CInstance* late = NewLaser(26, 134, 0, 0, 1);
  ASSERT_EQ(Event("bws_Object_oZedazid_Laser_Step_0", late), "");
  EXPECT_FALSE(Var(late, Destroyed).Truthy());
  // Over a wall and a robot at once: gone at once, no score.
  CInstance* blocked = Make(asset::oZedazid_Robot, 100, 18);
  // Create is not run for this robot, so Points is given by hand; a wrong hit would then show as a
  // score of 200.
  Var(blocked, Points) = 100;
  // The step ends at y 6 with the box from 4 to 8, over both the top wall (4 to 7) and the robot,
  // whose box starts at 6. The wall test comes first and returns.
  CInstance* walled = NewLaser(100, 4, 0, 2, 0);
  ASSERT_EQ(Event("bws_Object_oZedazid_Laser_Step_0", walled), "");
  EXPECT_FALSE(Alive(walled));
  EXPECT_EQ(Var(cabinet_, Score).Int(), 100);
  // Past the level's edge (even over a wall): only marked.
  CInstance* out = NewLaser(190, 100, 4, 0, 0);
  ASSERT_EQ(Event("bws_Object_oZedazid_Laser_Step_0", out), "");
  EXPECT_TRUE(Alive(out));
  EXPECT_TRUE(Var(out, Destroyed).Truthy());
}

// The aim is HeroDir / 45 rounded, with halves going to the even number, and even numbers are the
// main axes: 22.5 gives 0.5 and so 0, while 67.5 gives 1.5 and so 2, or 90 degrees. 337.5 gives 8,
// which wraps from 360 to 0. Diagonals fly at 0.75 * 2 = 1.5 per axis.
TEST_F(ZedazidObjectsTest, ARobotAimsAtTheNearestCompassDirectionTiesGoingToTheMainAxis) {
  NewHero(96, 90);
  Var(cabinet_, Level) = 1;
  struct Case {
    double heroDir;
    int frame;
    double lvx, lvy, dx, dy;
  } cases[] = {
      {0, 4, 2, 0, 4, -10},        {22.5, 4, 2, 0, 4, -10},     {30, 7, 1.5, -1.5, 3, -11}, {67.5, 6, 0, -2, 0, -13},
      {112.5, 6, 0, -2, 0, -13},   {135, 5, -1.5, -1.5, -3, -11}, {157.5, 4, -2, 0, -4, -10}, {202.5, 4, -2, 0, -4, -10},
      {225, 7, -1.5, 1.5, -3, -8}, {247.5, 6, 0, 2, 0, -4},     {292.5, 6, 0, 2, 0, -4},    {315, 5, 1.5, 1.5, 2, -8},
      {337.5, 4, 2, 0, 4, -10},    {359, 4, 2, 0, 4, -10},
  };
  for (const Case& c : cases) {
    CInstance* robot = NewRobot(50, 50);
    // The robot's Step would recompute this from the positions; it is not run, so the alarm event
    // uses the value as set.
    Var(robot, HeroDir) = c.heroDir;
    ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Alarm_0", robot), "");
    const std::vector<CInstance*> lasers = All(asset::oZedazid_Laser);
    ASSERT_EQ(lasers.size(), 1u) << c.heroDir;
    EXPECT_EQ(Var(lasers[0], image_index).Int(), c.frame) << c.heroDir;
    EXPECT_EQ(Var(lasers[0], vx).Real(), c.lvx) << c.heroDir;
    EXPECT_EQ(Var(lasers[0], vy).Real(), c.lvy) << c.heroDir;
    EXPECT_EQ(Var(lasers[0], From).Int(), 1);
    EXPECT_EQ(Var(lasers[0], x).Real(), 50 + c.dx) << c.heroDir;
    EXPECT_EQ(Var(lasers[0], y).Real(), 50 + c.dy) << c.heroDir;
    CallScript("instance_destroy", {double(robot->id)});
    CallScript("instance_destroy", {double(lasers[0]->id)});
    EndPhase();
  }
}

// With k = ceil(level / 3), the pause runs from 60 - min(2 + 2k, 30) to 150 - min(5 + 5k, 100).
// Level 4 has k = 2, giving 54 to 135. At level 40 (k = 14) the low end has reached its floor of
// 30 while the high end is still 75; from level 55 (k = 19) both are at their limits.
TEST_F(ZedazidObjectsTest, ShotPausesShortenWithTheLevelAndADeadHeroEndsARobotsShooting) {
  CInstance* hero = NewHero(96, 90);
  struct Case {
    int level, low, high;
  } cases[] = {{1, 56, 140}, {4, 54, 135}, {13, 48, 120}, {40, 30, 75}, {55, 30, 50}, {1000, 30, 50}};
  // Level 1 has 85 possible pauses, and both ends must turn up within 400 draws. A fixed seed
  // keeps that outcome from varying between runs.
  CallScript("random_set_seed", {8.0});
  for (const Case& c : cases) {
    Var(cabinet_, Level) = c.level;
    CInstance* robot = NewRobot(50, 50);
    int seenLow = 1000, seenHigh = -1;
    for (int i = 0; i < 400; ++i) {
      ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Alarm_0", robot), "");
      const int pause = Var(robot, alarm)[0].Get().Int();
      seenLow = std::min(seenLow, pause);
      seenHigh = std::max(seenHigh, pause);
    }
    EXPECT_EQ(seenLow, c.low) << c.level;
    EXPECT_EQ(seenHigh, c.high) << c.level;
    // Every draw also fired a laser, so 400 of them have piled up by now.
    for (CInstance* l : All(asset::oZedazid_Laser)) CallScript("instance_destroy", {double(l->id)});
    CallScript("instance_destroy", {double(robot->id)});
    EndPhase();
  }
  Var(hero, Dead) = true;
  CInstance* robot = NewRobot(50, 50);
  // A known value to compare with: the event returns on a dead hero before it sets the next pause,
  // so the alarm stays unset and the shooting ends.
  Var(robot, alarm)[0] = -1;
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Alarm_0", robot), "");
  EXPECT_EQ(Count(asset::oZedazid_Laser), 0);
  EXPECT_EQ(Var(robot, alarm)[0].Get().Int(), -1);
}

TEST_F(ZedazidObjectsTest, AWalkingRobotSlidesAlongAWallAndStandsWhileTheHeroIsDead) {
  // Level with the hero: straight right at the walking speed.
  CInstance* hero = NewHero(150, 30);
  CInstance* robot = NewRobot(40, 30);
  // Set directly, in place of the robot's alarm 1, which starts the walk in play.
  Var(robot, Walk) = true;
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Step_0", robot), "");
  EXPECT_NEAR(Var(robot, HeroDir).Real(), 0, 1e-4);
  EXPECT_NEAR(Var(robot, x).Real(), 40.2, 1e-6);
  EXPECT_EQ(Var(robot, sprite_index).Int(), asset::sZedazid_Robot_Right);
  // Up and to the right at 45 degrees with the top wall just above its feet' mask: the up move
  // is undone, the right move kept.
  Var(robot, x) = 40;
  Var(robot, y) = 10.6;
  Var(hero, x) = 140;
  // The hero is 100 right and 100 up, as y grows downwards. The robot moves and tests x first,
  // then y, so a blocked y leaves the 0.1414 gained on x alone. The wall tests use the 8 by 4 mask
  // at the feet instead of the taller walking sprite.
  Var(hero, y) = 10.6 - 100;
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Step_0", robot), "");
  EXPECT_NEAR(Var(robot, HeroDir).Real(), 45, 1e-3);
  EXPECT_NEAR(Var(robot, x).Real(), 40 + 0.2 * std::sqrt(0.5), 1e-5);
  EXPECT_NEAR(Var(robot, y).Real(), 10.6, 1e-4);
  // The sprite follows the direction to the hero, where 45 degrees counts as up, even though the
  // robot only moved sideways.
  EXPECT_EQ(Var(robot, sprite_index).Int(), asset::sZedazid_Robot_Up);
  Var(hero, Dead) = true;
  const double still = Var(robot, x).Real();
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Step_0", robot), "");
  EXPECT_EQ(Var(robot, x).Real(), still);
  EXPECT_EQ(Var(robot, sprite_index).Int(), asset::sZedazid_Robot_Stand);
}

// A robot's Step swaps it for an explosion, and the explosion's end event opens the exit only if
// no oZedazid_Robot exists. The explosion is a separate object and does not count as a robot.
TEST_F(ZedazidObjectsTest, TheLastExplosionToEndOpensTheExit) {
  NewHero(96, 90);
  CInstance* first = NewRobot(40, 40);
  CInstance* second = NewRobot(140, 40);
  Var(first, Destroyed) = true;
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Step_0", first), "");
  EndPhase();
  std::vector<CInstance*> wrecks = All(asset::oZedazid_Robot_Destroyed);
  ASSERT_EQ(wrecks.size(), 1u);
  EXPECT_EQ(Var(wrecks[0], x).Real(), 40);
  // A robot is left: the exit stays shut.
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Destroyed_Other_7", wrecks[0]), "");
  EndPhase();
  EXPECT_EQ(Var(cabinet_, WallStatusX)[10].Get().Int(), 1);
  Var(second, Destroyed) = true;
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Step_0", second), "");
  EndPhase();
  // Looked up again because the first wreck was destroyed by its own end event; a count of 1
  // confirms that it is gone.
  wrecks = All(asset::oZedazid_Robot_Destroyed);
  ASSERT_EQ(wrecks.size(), 1u);
  ASSERT_EQ(Event("bws_Object_oZedazid_Robot_Destroyed_Other_7", wrecks[0]), "");
  EXPECT_EQ(Var(cabinet_, WallStatusX)[10].Get().Int(), 0);
}

}  // namespace
}  // namespace bw::game::test
