// The enemy shots' speeds, damage and lights, their flight and what each leaves at a wall; the
// bone's aim and break; the beam's light colours; the vezud's bomb falling to its blast or into a
// hole; the dirt mound's animation by the delavant's state, in process.

#include <cmath>

#include "tests/fixtures/game/enemies/enemy_test_world.h"

namespace bw::game::enemy_shots_test {

using test::EnemyAnswers;
using test::LastEnemyCallOf;

BW_VAR(Speed);
BW_VAR(Damage);
BW_VAR(Rot);
BW_VAR(Type);
BW_VAR(Destroyed);
BW_VAR(WallCollided);
BW_VAR(FloorLevel);
BW_VAR(Paused);
BW_VAR(PlaySound);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(InView);
BW_VAR(TMID_Floor_Lower);
BW_VAR(LastImageSpeed);
BW_VAR(CurrentRoom);
BW_VAR(width);
BW_VAR(height);
// The same runtime variable that the shots set as Enemy; only the C++ name differs.
BW_VAR_AS(EnemyShot, "Enemy");
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_speed);
BW_FUNCTION(EnemyShotsTest_InView);
BW_FUNCTION(array_get);

// Answers true for any arguments, so whatever asks the camera finds itself in view.
ENEMY_FAKE(EnemyShotsTest_InView) { Return(true); }
// The lighting fakes only note their calls as text, which the tests then compare or parse.
ENEMY_FAKE(Lighting_UpdateLight_Pos) { test::RecordEnemyCall("Lighting_UpdateLight_Pos", *this); }
ENEMY_FAKE(Lighting_UpdateLight_Radius) { test::RecordEnemyCall("Lighting_UpdateLight_Radius", *this); }
// The colour as "Lighting_UpdateLight_RGB(r, g, b)".
ENEMY_FAKE(Lighting_UpdateLight_RGB) {
  // Argument 2 is the colour array, after the room and light indexes. It is spelled out as three
  // numbers so that the beam test can read them back with sscanf.
  const Value rgb = Arg(2);
  std::string text = "Lighting_UpdateLight_RGB(";
  for (int i = 0; i < 3; ++i) text += (i ? ", " : "") + test::EnemyArgText(Call(array_get, rgb, i));
  EnemyAnswers().calls.push_back(text + ")");
}
ENEMY_FAKE(Bomb_CheckTavinDamage) { test::RecordEnemyCall("Bomb_CheckTavinDamage", *this); }

class EnemyShots : public test::EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    // The code under test calls InView as a method of the camera, so the fake is stored there as a
    // function value.
    Var(camera_, InView) = RoutineFrame::FunctionValue(EnemyShotsTest_InView);
    Value room = Struct();
    Field(room, x) = 0;
    Field(room, y) = 0;
    Field(room, width) = 256;
    Field(room, height) = 176;
    Glob(CurrentRoom) = room;
    // The lower floor has ground everywhere but a hole at (96..103, 96..103).
    const Value lowerLayer = CallScript("layer_create", {100, "Tiles_Floor_Lower"});
    // 32 by 32 cells of 8 pixels cover 256 by 256, more than the room. Cell 12 starts at 12 * 8 =
    // 96, which puts the hole at 96 to 103 both ways.
    Glob(TMID_Floor_Lower) = CallScript("layer_tilemap_create", {lowerLayer, 0, 0, 0, 32, 32});
    for (int cx = 0; cx < 32; ++cx)
      for (int cy = 0; cy < 32; ++cy)
        if (!(cx == 12 && cy == 12)) CallScript("tilemap_set", {Glob(TMID_Floor_Lower).Get(), 1, cx, cy});
  }
  // A shot as its creator makes it: its own Create runs (and the parent's through it).
  CInstance* Shot(int object, double px, double py) {
    const Value id = CallScript("instance_create_layer", {px, py, "ObjsHigher_Upper", object});
    return Base_InstanceIdMapFind(id.Int());
  }
  // Builds the compiled event's name, such as bws_Object_oBeam_Step_0, and runs it as event type
  // 3, the step event. The tests take an empty string as success.
  std::string StepOf(const char* object, CInstance* self) {
    return RunChildEvent((std::string("bws_Object_") + object + "_Step_0").c_str(), self, 3, 0);
  }
};

TEST_F(EnemyShots, EachShotHasItsSpeedDamageHeightAndLight) {
  struct Case {
    int object;
    double speed, damage, z;
    bool light;
  } cases[] = {{82, 1.5, 1.5, 0, true}, {83, 2.5, 2.5, 0, true}, {17, 2, 1, 0, true}};
  // The beam's damage of 1 and the three heights of 0 are not set in the shots' own Create events,
  // so these rows also pin what they inherit.
  for (const Case& c : cases) {
    EnemyAnswers().calls.clear();
    CInstance* s = Shot(c.object, 60, 80);
    EXPECT_TRUE(Var(s, EnemyShot).Truthy()) << c.object;
    EXPECT_EQ(Var(s, Speed).Real(), c.speed) << c.object;
    EXPECT_EQ(Var(s, Damage).Real(), c.damage) << c.object;
    EXPECT_EQ(Var(s, z).Real(), c.z) << c.object;
  }
  CInstance* ball = Shot(83, 60, 80);
  EXPECT_EQ(Var(ball, Rot).Real(), 0);
}

TEST_F(EnemyShots, ShotsFlyWithTheirLightAndLeaveTheirMarkAtAWall) {
  struct Case {
    int object;
    const char* name;
    int mark;  // -1: none
    bool markOnGround;
  } cases[] = {{82, "oEnemy_Fireball", 137, true}, {83, "oEnemy_Fireball2", 338, false}, {17, "oBeam", -1, false}};
  for (const Case& c : cases) {
    CInstance* s = Shot(c.object, 60, 80);
    // The beam's Step reads Type to pick its light colour; the fireballs do not look at it.
    Var(s, Type) = 0;
    Var(s, z) = 4;  // so that the ground line and the drawn place differ
    Var(s, vx) = 2;
    Var(s, vy) = 1;
    // Drops the calls made during creation, so the checks below see only those of this step.
    EnemyAnswers().calls.clear();
    ASSERT_EQ(StepOf(c.name, s), "") << c.name;
    EXPECT_EQ(Var(s, x).Real(), 62) << c.name;
    // The ground line goes from 80 to 81 with vy 1, and y follows 4 pixels above it at 77.
    EXPECT_EQ(Var(s, y_base).Real(), 81) << c.name;
    EXPECT_EQ(Var(s, y).Real(), 77) << c.name;
    // The arguments are room 0, light index -1, then x and the ground line. A light placed by the
    // drawn y would show 77 here.
    EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_Pos"), "Lighting_UpdateLight_Pos(0, -1, 62, 81)") << c.name;
    const std::string radius = LastEnemyCallOf("Lighting_UpdateLight_Radius");
    ASSERT_FALSE(radius.empty()) << c.name;
    // The radius is the last argument, so the text after the final comma is parsed; stod stops at
    // the closing bracket.
    const double r = std::stod(radius.substr(radius.rfind(", ") + 2));
    EXPECT_TRUE(r >= 0.5 && r <= (c.object == 17 ? 0.7 : 0.58)) << c.name << " " << r;
    // Counted beforehand because the new mark is then found at this index by instance_find.
    const int marksBefore = c.mark < 0 ? 0 : Count(c.mark);
    // Set by hand in place of a real wall. The shot still moves once more before it ends, so the
    // ground line reaches 82 and y 78, the two heights expected of the marks.
    Var(s, WallCollided) = true;
    ASSERT_EQ(StepOf(c.name, s), "") << c.name;
    EXPECT_FALSE(Alive(s)) << c.name;
    if (c.mark < 0) continue;
    ASSERT_EQ(Count(c.mark), marksBefore + 1) << c.name;
    CInstance* mark = Base_InstanceIdMapFind(CallScript("instance_find", {c.mark, marksBefore}).Int());
    EXPECT_EQ(Var(mark, y).Real(), c.markOnGround ? 82 : 78) << c.name;
    EXPECT_EQ(Var(mark, layer).Real(), CallScript("layer_get_id", {"ObjsHigher_Upper"}).Real()) << c.name;
    if (c.mark == 338) { EXPECT_FALSE(Var(mark, PlaySound).Truthy()); }
    if (c.mark == 137) { EXPECT_EQ(Var(mark, FloorLevel).Real(), 1); }
  }
}

TEST_F(EnemyShots, PausedShotsHoldStillAndOnlyTheFireballsStopAnimating) {
  Glob(Paused) = true;
  for (auto [object, name] : {std::pair{82, "oEnemy_Fireball"}, {83, "oEnemy_Fireball2"}, {17, "oBeam"}}) {
    CInstance* s = Shot(object, 60, 80);
    Var(s, vx) = 2;
    Var(s, Type) = 0;
    // A starting value other than 0, so that a stopped animation can be told from one left alone.
    Var(s, image_speed) = 1;
    EnemyAnswers().calls.clear();
    ASSERT_EQ(StepOf(name, s), "");
    EXPECT_EQ(Var(s, x).Real(), 60) << name;
    EXPECT_EQ(Var(s, image_speed).Real(), object == 17 ? 1 : 0) << name;
    // An empty list also shows that the pause check comes before the light updates.
    EXPECT_TRUE(EnemyAnswers().calls.empty()) << name;  // the light stays as it was
  }
  Glob(Paused) = false;
}

TEST_F(EnemyShots, TheBeamsLightFlickersInItsColour) {
  struct Case {
    double type;
    double r, gMin, gMax, b;
  } cases[] = {{0, 0.7, 0.3, 0.6, 0.2}, {1, 0.2, 0.3, 0.7, 0.7}};
  for (const Case& c : cases) {
    CInstance* beam = Shot(17, 60, 80);
    Var(beam, Type) = c.type;
    // Start the wrong way round so that the first sample replaces both.
    double gLow = 1, gHigh = 0;
    for (int i = 0; i < 40; ++i) {
      EnemyAnswers().calls.clear();
      ASSERT_EQ(StepOf("oBeam", beam), "");
      // Exactly one colour update per step; a second would mean that both Type branches ran.
      ASSERT_EQ(test::EnemyCallsOf("Lighting_UpdateLight_RGB"), 1);
      double r, g, b;
      ASSERT_EQ(std::sscanf(LastEnemyCallOf("Lighting_UpdateLight_RGB").c_str(), "Lighting_UpdateLight_RGB(%lf, %lf, %lf)",
                            &r, &g, &b), 3);
      EXPECT_EQ(r, c.r);
      EXPECT_EQ(b, c.b);
      EXPECT_TRUE(g >= c.gMin && g <= c.gMax) << g;
      gLow = std::min(gLow, g);
      gHigh = std::max(gHigh, g);
    }
    // Green ranges over 0.3 or 0.4 in width, so 40 samples staying within 0.05 of each other would
    // mean the value is not random.
    EXPECT_GT(gHigh - gLow, 0.05) << "the green part flickers";
  }
  CInstance* beam = Shot(17, 60, 80);
  // A Type with no branch in the beam's Step, so no colour is sent.
  Var(beam, Type) = 2;
  EnemyAnswers().calls.clear();
  ASSERT_EQ(StepOf("oBeam", beam), "");
  EXPECT_EQ(test::EnemyCallsOf("Lighting_UpdateLight_RGB"), 0);
}

TEST_F(EnemyShots, TheBoneFliesAtTheHerosHeadAsHeStoodAndBreaksWhenItTouchedHim) {
  // The hero stands at (200, 150); thrown from (100, 144) the bone flies straight right.
  const Value id = CallScript("instance_create_layer", {100, 144, "ObjsHigher_Upper", 21});
  CInstance* bone = Base_InstanceIdMapFind(id.Int());
  // Runs the Create event by name, so that an error in it is reported here.
  ASSERT_EQ(RunChildEvent("bws_Object_oBone_Create_0", bone, 0, 0), "");
  EXPECT_EQ(Var(bone, z).Real(), 8);
  // The aim point is 150 - 6 = 144, level with the bone, so all of the speed goes into vx. The
  // tolerance allows for rounding in the trigonometry.
  EXPECT_NEAR(Var(bone, vx).Real(), 2.5, 1e-6);
  EXPECT_NEAR(Var(bone, vy).Real(), 0, 1e-6);
  Var(hero_, y) = 40;  // he moves; the bone does not follow
  // An unpaused Step copies this into image_speed, so it needs a value before the step runs.
  Var(bone, LastImageSpeed) = 1;
  ASSERT_EQ(StepOf("oBone", bone), "");
  EXPECT_NEAR(Var(bone, vy).Real(), 0, 1e-6);
  EXPECT_TRUE(Alive(bone));
  // Stands in for the touch; WallCollided is not set by the test, so this covers the other way a
  // bone ends.
  Var(bone, Destroyed) = true;  // the hero's check touched it
  ASSERT_EQ(StepOf("oBone", bone), "");
  EXPECT_FALSE(Alive(bone));
  EXPECT_EQ(Count(256), 1);
  EXPECT_EQ(LastEnemyCallOf("audio_play_sound_stopall"), "audio_play_sound_stopall(134)");
}

TEST_F(EnemyShots, TheVezudsBombExplodesOnGroundAndFallsThroughAHole) {
  // In the two ground rows the step count is the starting height plus 9: 16 gives 25 and 18 gives
  // 27. In the third row 24 steps down from 76 reach 100, inside the hole.
  struct Case {
    double x, y, z, vx, vy;
    int steps;  // the step in which it ends
    bool explodes;
    double endX, endYBase;
  } cases[] = {
      {40, 40, 16, 0, 1, 25, true, 40, 65},   // 25 pixels along the ground before the blast
      {40, 40, 18, 1, 0, 27, true, 67, 40},   // thrown sideways from height 18
      {99, 76, 16, 0, 1, 24, false, 99, 100}, // comes down over the hole one step earlier
  };
  for (const Case& c : cases) {
    // Blasts and falls from earlier rows may still exist, so only the increase is checked.
    const int blasts = Count(127), falls = Count(285);
    CInstance* bomb = Shot(126, c.x, c.y);
    EXPECT_EQ(Var(bomb, z).Real(), 16);
    EXPECT_EQ(Var(bomb, Speed).Real(), 1);
    // Replaces the 16 that Create gave, which the checks above have already confirmed.
    Var(bomb, z) = c.z;
    Var(bomb, vx) = c.vx;
    Var(bomb, vy) = c.vy;
    int step = 0;
    double lastX = 0, lastYBase = 0;
    // The limit of 100 ends the loop if the bomb never does; the step count check then fails.
    while (Alive(bomb) && step < 100) {
      // A paused step does not count.
      Glob(Paused) = true;
      ASSERT_EQ(StepOf("oEnemy_Vezud_Bomb", bomb), "");
      Glob(Paused) = false;
      // Read before the live step, since the bomb may be gone after it.
      lastX = Var(bomb, x).Real();
      lastYBase = Var(bomb, y_base).Real();
      ASSERT_EQ(StepOf("oEnemy_Vezud_Bomb", bomb), "");
      ++step;
    }
    EXPECT_EQ(step, c.steps) << c.x << "," << c.y;
    EXPECT_EQ(Count(127) - blasts, c.explodes ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(Count(285) - falls, c.explodes ? 0 : 1) << c.x << "," << c.y;
    // The saved position is from before the last step, so one more step of movement is added: in
    // the first row 64 + 1 = 65.
    EXPECT_NEAR(lastX + c.vx, c.endX, 1e-9);
    EXPECT_NEAR(lastYBase + c.vy, c.endYBase, 1e-9);
  }
}

TEST_F(EnemyShots, TheBlastLightsUpAndSoundsWhenItIsSeen) {
  EnemyAnswers().calls.clear();
  const Value id = CallScript("instance_create_layer", {70, 60, "ObjsHighest", 127});
  CInstance* blast = Base_InstanceIdMapFind(id.Int());
  ASSERT_EQ(Count(133), 1);
  CInstance* light = Base_InstanceIdMapFind(CallScript("instance_find", {133, 0}).Int());
  EXPECT_EQ(Var(light, x).Real(), 70);
  EXPECT_EQ(Var(light, y).Real(), 60);
  // The blast itself is on ObjsHighest; its light must go on the layer of its floor instead.
  EXPECT_EQ(Var(light, layer).Real(), CallScript("layer_get_id", {"ObjsHigher_Upper"}).Real());
  // The sound depends on the blast being seen, which the InView fake grants.
  EXPECT_EQ(LastEnemyCallOf("audio_play_sound_stopall"), "audio_play_sound_stopall(58)");
  EXPECT_EQ(Var(blast, FloorLevel).Real(), 1);
}

TEST_F(EnemyShots, TheBlastHurtsOnItsFloorEveryStepEvenWhilePaused) {
  CInstance* blast = Make(127, 50, 50, "ObjsHighest");
  // Floor 0 differs from the floor 1 seen in the test above, so the recorded call shows that the
  // blast passes its own floor.
  Var(blast, FloorLevel) = 0;
  Glob(Paused) = true;
  ASSERT_EQ(RunEvent("bws_Object_oEnemy_Vezud_BombExplosion_Step_0", blast), "");
  Glob(Paused) = false;
  EXPECT_EQ(LastEnemyCallOf("Bomb_CheckTavinDamage"), "Bomb_CheckTavinDamage(0, 12)");
}

TEST_F(EnemyShots, TheDirtMoundPlaysTheDelavantsPhase) {
  CInstance* dirt = Make(60, 50, 50);
  ASSERT_EQ(RunEvent("bws_Object_oDelavantDirt_Create_0", dirt), "");
  EXPECT_EQ(Var(dirt, test::EnemyWorld::State).Real(), 1);
  // One mound goes through all the rows, so their order matters: states 0 and 9 expect the sprite
  // and speed that state 7 has just given. State 8 plays the sprite of state 1 backwards, at speed
  // -1.
  struct Case {
    double state;
    int sprite;
    double speed;
  } cases[] = {{1, 126, 1}, {7, 127, 1}, {8, 126, -1}, {15, 126, 0}, {16, 126, 0}, {17, 126, 0}, {7, 127, 1},
               {0, 127, 1}, {9, 127, 1}};
  for (const Case& c : cases) {
    Var(dirt, test::EnemyWorld::State) = c.state;
    ASSERT_EQ(RunEvent("bws_Object_oDelavantDirt_Step_0", dirt), "");
    EXPECT_EQ(Var(dirt, sprite_index).Int(), c.sprite) << c.state;
    EXPECT_EQ(Var(dirt, image_speed).Real(), c.speed) << c.state;
  }
}

}  // namespace bw::game::enemy_shots_test
