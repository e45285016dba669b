// The Octorok in process: its two types by level, the walk-stand-fire cycle, the volley's
// timeline (mouth frames, rocks, clockwise turns, back to walking), the turn back at walls, the
// volley at the hero after a knock-back, and the mouth overlay drawn by facing.

#include "tests/fixtures/game/enemies/species/species_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::species_octorok_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Speed);
BW_VAR(ShotDelay);
BW_VAR(Attack);
BW_VAR(EnergyIndex);
BW_VAR(WallCollide_Bounce);
BW_VAR(ShotCount);
BW_VAR(MouthFrame);
BW_VAR(MouthFrameDelay);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Damage);
BW_VAR(KnockBackTime);
BW_VAR(Sprite_Left);
BW_VAR(Sprite_Right);
BW_VAR(Sprite_Up);
BW_VAR(Sprite_Down);
BW_VAR(Sprite_Mouth_Down);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);

constexpr int kOctorok = 106, kRock = 269;

// Fixture with one Octorok species entry. The helpers read the enemy's own fields, so the same
// checks serve both types and all four facings.
class Octorok : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kOctorok, "oEnemy_Octorok", 130, kBox}}; }
  void SetUp() override {
    SpeciesWorld::SetUp();
    LevelIndex(1);
  }
  // Replaces the global Level with a struct holding only Index. Call it before Create, which
  // compares Index with 7 once and picks the type there; an Octorok already made keeps its type.
  void LevelIndex(int index) {
    Value level = Struct();
    Field(level, Index) = index;
    Glob(Level) = level;
  }
  // The body sprite of its facing.
  static int BodySprite(CInstance* e) {
    const int dir = Var(e, Dir).Int();
    // Dir runs 1 up, 2 down, 3 left, 4 right, and the table follows that order. Dir 3 reads
    // own[2], the left sprite. Dir must be 1 to 4.
    VariableName* own[] = {&Sprite_Up, &Sprite_Down, &Sprite_Left, &Sprite_Right};
    return Var(e, *own[dir - 1]).Int();
  }
  static void ExpectWalking(CInstance* e) {
    EXPECT_EQ(Var(e, State).Int(), 3);
    const double a0 = Var(e, alarm)[0].Real();
    EXPECT_TRUE(a0 >= 89 && a0 <= 200) << a0;
    // An alarm at -1 is not running. A leftover mouth, rock or turn alarm would break into the
    // walk, so this also checks that a finished volley has cleaned up.
    for (int a : {1, 2, 3, 4}) EXPECT_EQ(Var(e, alarm)[a].Real(), -1) << a;
    EXPECT_EQ(Var(e, ShotCount).Real(), 0);
    EXPECT_EQ(Var(e, image_speed).Real(), 1);
    const int dir = Var(e, Dir).Int();
    const double s = Var(e, Speed).Real();
    // The room's y grows downward, so walking up is a negative vy, and the axis not walked along
    // must be exactly 0.
    EXPECT_EQ(Var(e, vx).Real(), dir == 3 ? -s : dir == 4 ? s : 0);
    EXPECT_EQ(Var(e, vy).Real(), dir == 1 ? -s : dir == 2 ? s : 0);
    EXPECT_EQ(Var(e, sprite_index).Int(), BodySprite(e));
  }
};

TEST_F(Octorok, TheTypeFollowsTheLevelWithItsSpritesSpeedsAndStrength) {
  struct Case {
    int level, type, left, mouthDown;
    // Levels 7 and 8 sit on either side of the `> 7` test: 7 still gives type 0, 8 gives type 1.
    double speed, delay, attack, energyIndex;
  } cases[] = {{1, 0, 236, 237, 1.5, 20, 1.5, 4}, {7, 0, 236, 237, 1.5, 20, 1.5, 4}, {8, 1, 279, 280, 1.75, 12, 2, 5}};
  for (const Case& c : cases) {
    LevelIndex(c.level);
    CInstance* e = Create(kOctorok, 100, 100);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(e, Type).Int(), c.type);
    EXPECT_EQ(Var(e, Sprite_Left).Int(), c.left);
    EXPECT_EQ(Var(e, Sprite_Mouth_Down).Int(), c.mouthDown);
    EXPECT_EQ(Var(e, Speed).Real(), c.speed);
    EXPECT_EQ(Var(e, ShotDelay).Real(), c.delay);
    EXPECT_EQ(Var(e, Attack).Real(), c.attack);
    EXPECT_EQ(Var(e, EnergyIndex).Real(), c.energyIndex);
    EXPECT_EQ(Var(e, Size).Real(), 1);
    EXPECT_TRUE(Var(e, WallCollide_Bounce).Truthy());
    EXPECT_EQ(Var(e, MouthFrame).Real(), 0);
    EXPECT_EQ(Var(e, MouthFrameDelay).Real(), 8);
    ExpectWalking(e);
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Octorok, StopsStandsThenStartsAVolley) {
  CInstance* e = Create(kOctorok, 100, 100);
  // The alarm events are run directly, so the test need not wait out the random length of the
  // walk.
  ASSERT_EQ(Run(e, "Alarm_0"), "");
  EXPECT_EQ(Var(e, State).Int(), 2);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vy).Real(), 0);
  EXPECT_EQ(Var(e, image_speed).Real(), 0);
  EXPECT_EQ(Var(e, alarm)[1].Real(), 30);
  EXPECT_EQ(Var(e, sprite_index).Int(), BodySprite(e));
  ASSERT_EQ(Run(e, "Alarm_1"), "");
  EXPECT_EQ(Var(e, State).Int(), 7);
  const double shots = Var(e, ShotCount).Real();
  // Entering the attack state picks the number of rocks by chance, so either volley length is
  // accepted here. The volley test below sets the count itself.
  EXPECT_TRUE(shots == 1 || shots == 4) << shots;
  EXPECT_EQ(Var(e, alarm)[2].Real(), 8);
  for (int a : {0, 1, 3, 4}) EXPECT_EQ(Var(e, alarm)[a].Real(), -1) << a;
}

// Each rock arms the next from inside the mouth's or the previous rock's alarm, which runs before
// it in the same frame, so the rocks after the first follow 19 frames apart as the runner counts.
TEST_F(Octorok, AVolleyFiresAfterTheMouthTurnsClockwiseBetweenRocksAndWalksOn) {
  // The mouth steps at frames 8, 16 and 24, and the first rock flies at 24. Alarm 3, armed inside
  // alarm 2, already counts down in that frame, so the second rock comes at 43. After that alarm 3
  // is armed from its own event and the gaps are a full 20: 63, 83, then walking at 103. Turns
  // come at 33, 53 and 73: alarm 4 starts at 10, loses one in its first frame, then repeats every
  // 20.
  struct Case {
    int rocks;
    std::vector<int> at, dirs;
    int walksAt;
  } cases[] = {{4, {24, 43, 63, 83}, {3, 1, 4, 2}, 103}, {1, {24}, {3}, 43}};
  for (const Case& c : cases) {
    CInstance* e = Create(kOctorok, 100, 100);
    CallAs(e, "Enemy_UpdateState", {7});
    // Set after the state change, which chooses a count of its own. Starting from left makes the
    // clockwise order known: left, up, right, down.
    Var(e, ShotCount) = c.rocks;
    Var(e, Dir) = 3;
    std::vector<int> at, dirs, mouth;
    int walks = -1;
    for (int frame = 1; frame <= 120 && walks < 0; ++frame) {
      const int before = Count(kRock);
      Frames(e, 1);
      // Only 1 and 2 can be seen from outside: the alarm that raises MouthFrame to 3 shoots and
      // puts it back to 0 in the same event.
      if (frame == 8 || frame == 16) mouth.push_back(Var(e, MouthFrame).Int());
      if (Count(kRock) > before) {
        at.push_back(frame);
        dirs.push_back(Var(e, Dir).Int());
        const Value rock = CallScript("instance_find", {kRock, Count(kRock) - 1});
        const int d = dirs.back();
        EXPECT_EQ(Field(rock, vx).Real() < 0, d == 3);
        EXPECT_EQ(Field(rock, vx).Real() > 0, d == 4);
        EXPECT_EQ(Field(rock, vy).Real() < 0, d == 1);
        EXPECT_EQ(Field(rock, vy).Real() > 0, d == 2);
        EXPECT_EQ(Field(rock, Damage).Real(), 1.25);
        EXPECT_EQ(Var(e, vx).Real(), 0);  // it stands while it fires
      }
      if (Var(e, State) == 3) walks = frame;
    }
    SCOPED_TRACE(c.rocks);
    EXPECT_EQ(mouth, (std::vector<int>{1, 2}));
    EXPECT_EQ(at, c.at);
    EXPECT_EQ(dirs, c.dirs);
    EXPECT_EQ(walks, c.walksAt);
    ExpectWalking(e);
    for (int k = Count(kRock); k > 0; --k) CallScript("instance_destroy", {CallScript("instance_find", {kRock, 0})});
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Octorok, AWallSendsItLeftOrBackRight) {
  Wall(112, 60, 8, 80);
  Wall(60, 60, 8, 80);
  for (int dir : {4, 3}) {
    // Six frames at speed 1.5 cover 9 pixels at most, so each start lies close to the wall it
    // walks towards.
    CInstance* e = Create(kOctorok, dir == 4 ? 100 : 80, 100);
    CallAs(e, "Octorok_UpdateDir", {dir});
    // Keeps the walk from ending within the six frames; standing would zero the velocity checked
    // below.
    Var(e, alarm)[0] = 200;
    Frames(e, 6);
    EXPECT_EQ(Var(e, Dir).Int(), dir == 4 ? 3 : 4) << dir;
    EXPECT_EQ(Var(e, vx).Real(), dir == 4 ? -1.5 : 1.5) << dir;
    EXPECT_EQ(Var(e, sprite_index).Int(), BodySprite(e));
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Octorok, AfterAKnockBackItFacesTheHeroAndFiresAtOnce) {
  CInstance* e = Create(kOctorok, 100, 100);
  Var(hero_, x) = 100;
  Var(hero_, y) = 160;  // below it
  CallAs(e, "Enemy_UpdateState", {10});
  // With one step of knock-back left, the inherited Step ends it and the Octorok's own Step sees
  // KnockBackDone in the same call, so a single step is enough.
  Var(e, KnockBackTime) = 1;
  Steps(e, 1);
  EXPECT_EQ(Var(e, State).Int(), 7);
  EXPECT_EQ(Var(e, Dir).Int(), 2);
  EXPECT_EQ(Var(e, alarm)[2].Real(), 8);  // the first rock 24 steps later
  EXPECT_EQ(Var(e, sprite_index).Int(), BodySprite(e));
}

TEST_F(Octorok, TheMouthIsDrawnOverTheBodyByFacingButNotUp) {
  CInstance* e = Create(kOctorok, 100, 100);
  ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"draw_sprite", "draw_self", "shader_reset"}));
  struct Case {
    // The offsets from the body at (100, 100) are -9, -7 for left, 0, -7 for right and -4, -4 for
    // down. Up has no overlay.
    int dir;
    const char* mouth;  // the overlay's draw_sprite, after the shadow's
  } cases[] = {{3, "draw_sprite(238, 2, 91, 93)"}, {4, "draw_sprite(239, 2, 100, 93)"},
               {2, "draw_sprite(237, 2, 96, 96)"}, {1, nullptr}};
  for (const Case& c : cases) {
    Var(e, Dir) = c.dir;
    // A frame other than 0 shows that the overlay draws the current mouth frame and not always the
    // first.
    Var(e, MouthFrame) = 2;
    test::Recorder().calls.clear();
    test::EnemyAnswers().calls.clear();
    ASSERT_EQ(Run(e, "Draw_0"), "");
    // The first two entries come from the calls made before draw_self. The closing shader_reset
    // must follow the overlay, so that the mouth is drawn under the same shader as the body.
    std::vector<std::string> expected = {"draw_sprite(648, 0, 100, 100)", "shader_reset()", "draw_self()"};
    if (c.mouth != nullptr) expected.push_back(c.mouth);
    expected.push_back("shader_reset()");
    EXPECT_EQ(test::Recorder().calls, expected) << c.dir;
    EXPECT_EQ(test::EnemyAnswers().calls,
              (std::vector<std::string>{"PixelRender_Dim",
                                        "Enemy_PixelRender(undefined, undefined, undefined, undefined, undefined)"}));
  }
  test::RestoreBuiltins();
}

}  // namespace bw::game::species_octorok_test
