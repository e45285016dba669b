// The per-species scripts: the laser eye's beam points, eye orbit, hit and lights; the Zarav's
// leading throw and the Octorok's volleys; the diagonal, arc, drift, scuttle and zol moves; the
// zazak's, goriya's and vezud's shots; the kodongo's turn and volley; the Poe's curve, in process.

#include <cmath>
#include <set>

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_scripts_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;

BW_VAR(EyeA);
BW_VAR(EyeR);
BW_VAR(EyeX);
BW_VAR(EyeY);
BW_VAR(LaserPointsX);
BW_VAR(LaserPointsY);
BW_VAR(LaserPoints);
BW_VAR(LaserLength);
BW_VAR(LaserLights);
BW_VAR(Shooting);
BW_VAR(FloorLevelStr);
BW_VAR(Dir);
BW_VAR(Type);
BW_VAR(Speed);
BW_VAR(Damage);
BW_VAR(ShotCount);
BW_VAR(ShotDelay);
BW_VAR(Red);
BW_VAR(Rot);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(CircleA);
BW_VAR(CircleV);
BW_VAR(CircleDir);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(LookDir);
BW_VAR(MoveCount);
BW_VAR(CanShoot);
BW_VAR(Hit_AllowedTimer);
BW_VAR(WalkSpeed);
BW_VAR(FireballCount);
BW_VAR(FireballDelay);
BW_VAR(Script);
BW_VAR(ScriptPos);
BW_VAR(ScriptLen);
BW_VAR(InView);
BW_VAR(T);
BW_VAR(TInc);
BW_VAR(TDir);
BW_VAR(RoomFactorW);
BW_VAR(RoomFactorH);
BW_VAR(TMID_Floor_Upper);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(SpeciesTest_InView);

// With this answer the vezud bomb's Create event, which asks the camera's InView before playing
// its drop sound, stops at that question and makes no audio call.
ENEMY_FAKE(SpeciesTest_InView) { Return(false); }
// Notes the call and changes nothing on the bomb, so the Zarav test can count the throw's set-up
// without running it.
ENEMY_FAKE(PickupObj_InitThrow) { test::RecordEnemyCall("PickupObj_InitThrow", *this); }
ENEMY_FAKE(Lighting_DestroyLight) {
  test::RecordEnemyCall("Lighting_DestroyLight", *this);
  Return(-1);
}

// Adds to the shared enemy world what these scripts look up by name or by tile: an upper floor
// tilemap, further object layers and a camera that answers InView. The two helpers fetch a spawned
// instance and a layer's id for comparison.
class SpeciesScripts : public test::EnemyWorld {
 protected:
  // The base SetUp has to run first, because the lines after it create layers and write to the
  // camera.
  void SetUp() override {
    EnemyWorld::SetUp();
    // An upper floor over the left half of the room only.
    const Value upper = CallScript("layer_create", {100, "Tiles_Floor_Upper"});
    Glob(TMID_Floor_Upper) = CallScript("layer_tilemap_create", {upper, 0, 0, 0, 32, 32});
    // Columns 0 to 15 of the 32 get tile 1 and the rest stay empty. The zazak cases rest on this
    // split: a shot from x 100 lands on an Upper layer, one from x 200 on a Lower one.
    for (int cx = 0; cx < 16; ++cx)
      for (int cy = 0; cy < 32; ++cy) CallScript("tilemap_set", {Glob(TMID_Floor_Upper).Get(), 1, cx, cy});
    // The shot scripts build layer names from a prefix and a floor name, so each name they can
    // form here needs a layer. An upward zazak shot at x 100, for example, looks up
    // ObjsDoors_Upper.
    for (const char* name : {"ObjsDoors_Upper", "ObjsDoors_Lower", "ObjsHigher_Lower"}) AddLayer(name);
    Var(camera_, InView) = RoutineFrame::FunctionValue(SpeciesTest_InView);
  }
  // Returns the k-th instance of an object. Callers pass Count(object) - 1 to get the one just
  // spawned, which relies on instance_find listing instances in order of creation.
  static CInstance* Only(int object, int k = 0) {
    return Base_InstanceIdMapFind(CallScript("instance_find", {object, k}).Int());
  }
  // Gives the id as a real, the form in which an instance's layer variable is compared below.
  static double Layer(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
};

TEST_F(SpeciesScripts, TheLaserEyeOrbitsItsHeadAndItsBeamShowsItsNewestPoints) {
  CInstance* eye = Make(72, 100, 100);
  // With EyeR at 4 the expected points lie on an ellipse round (100, 81), reaching 8 pixels
  // sideways and 4 up or down. Angle 90 gives y 77, not 85, because y grows downwards on the
  // screen.
  struct Orbit {
    double a, ex, ey;
  } orbits[] = {{0, 108, 81}, {90, 100, 77}, {270, 100, 85}, {180, 92, 81}};
  Var(eye, EyeR) = 4;
  for (const Orbit& o : orbits) {
    Var(eye, EyeA) = o.a;
    EXPECT_NEAR(CallScriptAs(eye, "Beamos_EyeX").Real(), o.ex, 1e-9) << o.a;
    EXPECT_NEAR(CallScriptAs(eye, "Beamos_EyeY").Real(), o.ey, 1e-9) << o.a;
  }
  // The first point shown is points minus length, held at 0 from below: 5 points with length 2
  // start at 3, while length 9 would give -4 and so starts at 0. Length 0 gives 5, one past the
  // last index, so nothing is left to show.
  struct Min {
    double points, length, min;
  } mins[] = {{5, 9, 0}, {5, 5, 0}, {5, 2, 3}, {5, 0, 5}, {1, 1, 0}};
  for (const Min& m : mins) {
    Var(eye, LaserPoints) = m.points;
    Var(eye, LaserLength) = m.length;
    EXPECT_EQ(CallScriptAs(eye, "Beamos_Laser_MinPoint").Real(), m.min) << m.points << "/" << m.length;
  }
  // A reset leaves one point at the eye, idle; arrays held from before keep their points.
  Var(eye, EyeX) = 108;
  Var(eye, EyeY) = 81;
  Var(eye, LaserPointsX) = RoutineFrame::Array({1, 2, 3});
  Var(eye, LaserPointsY) = RoutineFrame::Array({4, 5, 6});
  // A second reference to the x array. If the reset shortened the shared array in place, this one
  // would shrink too, and the last check would find 1 element instead of 3.
  const Value heldX = Var(eye, LaserPointsX).Get();
  // Set to true beforehand so that the later false can only come from the reset.
  Var(eye, Shooting) = true;
  ASSERT_EQ(CallAs(eye, "Beamos_Laser_Reset"), "");
  EXPECT_EQ(Var(eye, LaserPoints).Real(), 1);
  EXPECT_FALSE(Var(eye, Shooting).Truthy());
  EXPECT_EQ(CallScript("array_length", {Var(eye, LaserPointsX).Get()}).Real(), 1);
  EXPECT_EQ(CallScript("array_get", {Var(eye, LaserPointsX).Get(), 0}).Real(), 108);
  EXPECT_EQ(CallScript("array_get", {Var(eye, LaserPointsY).Get(), 0}).Real(), 81);
  EXPECT_EQ(CallScript("array_length", {heldX}).Real(), 3);
}

TEST_F(SpeciesScripts, TheBeamEndsWhereItStruckWithItsLightsTakenDown) {
  CInstance* eye = Make(72, 100, 100);
  Var(eye, RoomIndex) = 2;
  // Covers the forms LaserLights can arrive in: the plain number 0, an empty array, and an array
  // with three lights. Only the last has anything to destroy, and array_length must give 0 after
  // each.
  struct Lights {
    Value lights;
    int destroyed;
  } cases[] = {{Value(0), 0}, {RoutineFrame::Array({}), 0}, {RoutineFrame::Array({4, 7, 9}), 3}};
  for (Lights& c : cases) {
    // The call log outlives a loop pass, so without clearing it the counts of earlier cases would
    // be added in.
    EnemyAnswers().calls.clear();
    Var(eye, LaserLights) = c.lights;
    ASSERT_EQ(CallAs(eye, "Beamos_DestroyLaserLights"), "");
    EXPECT_EQ(EnemyCallsOf("Lighting_DestroyLight"), c.destroyed);
    EXPECT_EQ(CallScript("array_length", {Var(eye, LaserLights).Get()}).Real(), 0);
  }
  // The last case held 4, 7 and 9, so the final call shows both the order, ending with 9, and that
  // the eye's RoomIndex 2 goes in as the first argument.
  EXPECT_EQ(LastEnemyCallOf("Lighting_DestroyLight"), "Lighting_DestroyLight(2, 9)");
  for (const char* floor : {"Upper", "Lower"}) {
    Var(eye, FloorLevelStr) = floor;
    Var(eye, EyeX) = 90;
    Var(eye, EyeY) = 70;
    Var(eye, LaserLights) = RoutineFrame::Array({1});
    // Starts from a long, active beam with one light, so that the hit has something to undo: 12
    // points must become 1, Shooting must turn false and the light must go.
    Var(eye, LaserPoints) = 12;
    Var(eye, Shooting) = true;
    EnemyAnswers().calls.clear();
    ASSERT_EQ(CallAs(eye, "Beamos_Laser_Hit", {140, 60}), "");
    CInstance* hit = Only(18, Count(18) - 1);
    EXPECT_EQ(Var(hit, x).Real(), 140);
    EXPECT_EQ(Var(hit, y).Real(), 60);
    EXPECT_EQ(Var(hit, layer).Real(), Layer((std::string("ObjsHigher_") + floor).c_str()));
    EXPECT_EQ(EnemyCallsOf("Lighting_DestroyLight"), 1);
    EXPECT_EQ(Var(eye, LaserPoints).Real(), 1);
    EXPECT_FALSE(Var(eye, Shooting).Truthy());
    // The beam restarts at the eye, x 90, and not at the struck point, x 140. A hit therefore has
    // the same effect on the points as a reset.
    EXPECT_EQ(CallScript("array_get", {Var(eye, LaserPointsX).Get(), 0}).Real(), 90);
  }
}

TEST_F(SpeciesScripts, TheZaravThrowsWhereTheHeroWillBe) {
  // The bomb starts beside the Zarav, on its own y: 7 pixels out for facings 3 and 4, 13 for
  // facings 1 and 2. From x 200, facing 3 gives 193 and facing 1 gives 213.
  struct Case {
    double dir, bombX, bombY;
  } spawns[] = {{3, 193, 150}, {4, 207, 150}, {1, 213, 150}, {2, 187, 150}};
  // Thrown from (200, 150) at a hero at (300, 130) with no speed: the aim is within 12 pixels.
  Var(hero_, x) = 300;
  Var(hero_, y) = 130;
  Var(hero_, vx) = 0;
  Var(hero_, vy) = 0;
  for (const Case& c : spawns) {
    CInstance* z = Make(92, 200, 150);
    Var(z, Dir) = c.dir;
    Var(z, FloorLevel) = 0;
    EnemyAnswers().calls.clear();
    ASSERT_EQ(CallAs(z, "Zarav_Shoot"), "");
    CInstance* bomb = Only(19, Count(19) - 1);
    EXPECT_EQ(Var(bomb, x).Real(), c.bombX) << c.dir;
    EXPECT_EQ(Var(bomb, y).Real(), c.bombY) << c.dir;
    EXPECT_EQ(Var(bomb, FloorLevel).Real(), 0);
    EXPECT_TRUE(Var(bomb, Red).Truthy());
    EXPECT_EQ(Var(bomb, alarm)[0].Real(), 30);
    EXPECT_EQ(EnemyCallsOf("PickupObj_InitThrow"), 1);
    // Projects the bomb 40 steps ahead, the flight time the throw is reckoned for. The distances
    // here are about 87 to 113 pixels, so the speed stays near 2 to 3, clear of both limits, and
    // the projection should land near the hero.
    const double tx = c.bombX + Var(bomb, vx).Real() * 40, ty = c.bombY + Var(bomb, vy).Real() * 40;
    // The extra 0.001 only absorbs rounding at the edge of the 12 pixel scatter.
    EXPECT_NEAR(tx, 300, 12.001) << c.dir;
    EXPECT_NEAR(ty, 130, 12.001) << c.dir;
    EXPECT_EQ(Var(z, Dir).Real(), 4) << c.dir;  // the target lies to the right
  }
  // The throw speed covers the distance in 40 steps, within 0.5 and 5; a moving hero leads the aim.
  struct Speed {
    double heroX, heroVx, lo, hi;
  } speeds[] = {{300, 0, 2.1, 2.9}, {600, 0, 5, 5}, {200, 0, 0.5, 0.5}, {200, 1, 0.69, 1.32}};
  for (const Speed& s : speeds) {
    Var(hero_, x) = s.heroX;
    Var(hero_, y) = 150;
    Var(hero_, vx) = s.heroVx;
    Var(hero_, vy) = 0;
    CInstance* z = Make(92, 207, 150);  // the bomb starts at (200, 150)
    Var(z, Dir) = 3;
    Var(z, FloorLevel) = 1;
    ASSERT_EQ(CallAs(z, "Zarav_Shoot"), "");
    CInstance* bomb = Only(19, Count(19) - 1);
    const double speed = std::hypot(Var(bomb, vx).Real(), Var(bomb, vy).Real());
    EXPECT_GE(speed, s.lo - 1e-6) << s.heroX << "/" << s.heroVx;
    EXPECT_LE(speed, s.hi + 1e-6) << s.heroX << "/" << s.heroVx;
  }
}

TEST_F(SpeciesScripts, TheOctorokShootsItsVolleyStraightAhead) {
  // The shot leaves from a different offset for each facing: 8 up for 1, 6 down for 2, and 11
  // sideways with 2 down for 3 and 4. Damage follows Type, 1.25 for 0 and 1.75 for 1.
  struct Case {
    double type, dir, x, y;
    double sx, sy, svx, svy, damage;
    const char* layer;
  } cases[] = {
      {1, 2, 64, 64, 64, 70, 0, 1, 1.75, "ObjsHigher_Upper"},    {0, 3, 64, 64, 53, 66, -1, 0, 1.25, "ObjsHigher_Upper"},
      {0, 4, 64, 64, 75, 66, 1, 0, 1.25, "ObjsHigher_Upper"},    {1, 1, 64, 64, 64, 56, 0, -1, 1.75, "ObjsHigher_Upper"},
  };
  for (const Case& c : cases) {
    CInstance* o = Make(106, c.x, c.y);
    Var(o, Type) = c.type;
    Var(o, Dir) = c.dir;
    Var(o, FloorLevel) = 1;
    Var(o, ShotCount) = 4;
    Var(o, ShotDelay) = 12;
    ASSERT_EQ(CallAs(o, "Octorok_Shoot"), "");
    CInstance* shot = Only(269, Count(269) - 1);
    // Read from the shot itself, so the checks below fix the direction of flight and stay valid if
    // the shot's speed is tuned.
    const double speed = Var(shot, Speed).Real();
    EXPECT_EQ(Var(shot, x).Real(), c.sx) << c.dir;
    EXPECT_EQ(Var(shot, y_base).Real(), c.sy) << c.dir;
    EXPECT_EQ(Var(shot, vx).Real(), c.svx * speed) << c.dir;
    EXPECT_EQ(Var(shot, vy).Real(), c.svy * speed) << c.dir;
    EXPECT_EQ(Var(shot, Damage).Real(), c.damage) << c.dir;
    EXPECT_EQ(Var(shot, layer).Real(), Layer(c.layer));
    EXPECT_EQ(Var(o, ShotCount).Real(), 3);
    // Alarm 3 is loaded with the octorok's own ShotDelay, which spaces the shots of a volley.
    EXPECT_EQ(Var(o, alarm)[3].Real(), 12);
  }
  // Facing none of the four: no shot, but the volley still counts down.
  CInstance* o = Make(106, 64, 64);
  Var(o, Dir) = 0;
  Var(o, FloorLevel) = 0;
  Var(o, ShotCount) = 1;
  Var(o, ShotDelay) = 7;
  // Shots from the cases above still exist, so the check compares with this count and not with
  // zero.
  const int shots = Count(269);
  ASSERT_EQ(CallAs(o, "Octorok_Shoot"), "");
  EXPECT_EQ(Count(269), shots);
  EXPECT_EQ(Var(o, ShotCount).Real(), 0);
  EXPECT_EQ(Var(o, alarm)[3].Real(), 7);
  // Octorok_Shots picks one of two sizes at random. Over 40 draws both should turn up, and
  // comparing whole sets also catches a size that does not belong.
  struct Volley {
    double type;
    std::set<double> sizes;
  } volleys[] = {{0, {1, 4}}, {1, {4, 8}}};
  for (const Volley& v : volleys) {
    Var(o, Type) = v.type;
    std::set<double> seen;
    for (int i = 0; i < 40; ++i) seen.insert(CallScriptAs(o, "Octorok_Shots").Real());
    EXPECT_EQ(seen, v.sizes) << v.type;
  }
  // A Type outside 0 and 1 has no volley size, and the script returns undefined rather than a
  // number.
  Var(o, Type) = 2;
  EXPECT_TRUE(CallScriptAs(o, "Octorok_Shots").IsUndefined());
}

TEST_F(SpeciesScripts, DiagonalHoppersAndTheirSisterMoves) {
  // Facings 1 to 4 stand for diagonals here: 1 is up and right, 2 down and left, 3 up and left, 4
  // down and right, with the full Speed on both axes. Facings 0 and 5 match none, so the preset
  // velocity of 9 must survive although Dir is still stored.
  struct Diag {
    const char* script;
    double dir, vx, vy;
  } diags[] = {{"SnapDragon_UpdateDir", 1, 2, -2}, {"SnapDragon_UpdateDir", 2, -2, 2}, {"Tektite_UpdateDir", 3, -2, -2},
               {"Tektite_UpdateDir", 4, 2, 2},     {"SnapDragon_UpdateDir", 0, 9, 9},  {"Tektite_UpdateDir", 5, 9, 9}};
  for (const Diag& d : diags) {
    CInstance* e = Make(117, 100, 100);
    Var(e, Speed) = 2;
    Var(e, vx) = 9;
    Var(e, vy) = 9;
    Var(e, test::EnemyWorld::State) = 3;
    // A sprite that neither script would choose, so an untouched sprite can be told from one that
    // was set.
    Var(e, sprite_index) = Value::Asset(ASSET_SPRITE, kBox);
    ASSERT_EQ(CallAs(e, d.script, {d.dir}), "") << d.script;
    EXPECT_EQ(Var(e, Dir).Real(), d.dir);
    EXPECT_EQ(Var(e, vx).Real(), d.vx) << d.script << " " << d.dir;
    EXPECT_EQ(Var(e, vy).Real(), d.vy) << d.script << " " << d.dir;
    // Only the snapdragon turns its sprite (state 3: 287 left or up, 285 right or down).
    const bool snap = d.script[0] == 'S';
    const int sprite = Var(e, sprite_index).Int();
    if (!snap || d.dir == 0) EXPECT_EQ(sprite, kBox) << d.script << " " << d.dir;
    else EXPECT_EQ(sprite, d.dir == 1 ? 287 : 285) << d.dir;
  }
  // The turning rate is one of five steps from 1 to 2, and Type 1 multiplies it by 1.5: 1.25
  // becomes 1.875. These are exact binary fractions, so the set can be compared without a
  // tolerance.
  struct Bari {
    double type;
    std::set<double> rates;
  } baris[] = {{0, {1, 1.25, 1.5, 1.75, 2}}, {1, {1.5, 1.875, 2.25, 2.625, 3}}};
  for (const Bari& b : baris) {
    CInstance* e = Make(70, 100, 100);
    Var(e, Type) = b.type;
    std::set<double> seen;
    // Enough draws that missing one of five evenly likely rates would be about a one in ten
    // million event; far fewer would make the test fail now and then.
    for (int i = 0; i < 80; ++i) {
      ASSERT_EQ(CallAs(e, "Bari_UpdateDir", {123, -1}), "");
      seen.insert(Var(e, CircleV).Real());
      const double a = Var(e, alarm)[1].Real();
      ASSERT_TRUE(a >= 20 && a <= 120) << a;
    }
    EXPECT_EQ(seen, b.rates) << b.type;
    // The angle and the turning direction are taken straight from the arguments; only the rate and
    // the alarm are drawn at random.
    EXPECT_EQ(Var(e, CircleA).Real(), 123);
    EXPECT_EQ(Var(e, CircleDir).Real(), -1);
  }
  CInstance* blob = Make(130, 100, 100);
  Var(blob, Speed) = 0.5;
  std::set<std::pair<double, double>> drifts;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(CallAs(blob, "BuzzBlob_UpdateDir"), "");
    drifts.insert({Var(blob, vx).Real(), Var(blob, vy).Real()});
    const double a = Var(blob, alarm)[0].Real();
    ASSERT_TRUE(a >= 15 && a <= 90) << a;
  }
  EXPECT_EQ(drifts.size(), 9u);  // the eight ways and standing still
  // A diagonal drift carries the full Speed on each axis, so the pair is (0.5, -0.5) and is not
  // scaled down to length 0.5.
  EXPECT_TRUE(drifts.count({0.5, -0.5}) && drifts.count({0, 0}));
  CInstance* crab = Make(130, 100, 100);
  Var(crab, Speed) = 0.5;
  std::set<std::pair<double, double>> moves;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(CallAs(crab, "Crab_UpdateDir", {4}), "");
    const double dir = Var(crab, Dir).Real(), mvx = Var(crab, vx).Real(), mvy = Var(crab, vy).Real();
    // Sideways the crab scuttles at three times its Speed, 3 * 0.5 = 1.5, and up or down at the
    // plain 0.5. It moves along one axis at a time and, unlike the blob, does not stand still.
    if (dir == 3 || dir == 4) ASSERT_TRUE(std::abs(mvx) == 1.5 && mvy == 0) << mvx;
    else ASSERT_TRUE(mvx == 0 && std::abs(mvy) == 0.5) << mvy;
    moves.insert({mvx, mvy});
    const double a = Var(crab, alarm)[0].Real();
    ASSERT_TRUE(a >= 30 && a <= 120) << a;
  }
  EXPECT_EQ(moves, (std::set<std::pair<double, double>>{{-1.5, 0}, {1.5, 0}, {0, -0.5}, {0, 0.5}}));
}

TEST_F(SpeciesScripts, TheZolAimsItsHopsAtTheHeroUnlessHeWearsTheCape) {
  // The hero stands at (200, 150), so the aim is the unit vector from the zol to him. From (200,
  // 50) he is straight below, with no horizontal part, and LookDir comes out as 1.
  struct Case {
    double zx, zy, dirX, dirY, look;
  } cases[] = {{100, 150, 1, 0, 1}, {300, 150, -1, 0, -1}, {200, 50, 0, 1, 1}};
  for (const Case& c : cases) {
    CInstance* zol = Make(129, c.zx, c.zy);
    // A preset facing that has to survive, since the zol's aim goes into DirX, DirY and LookDir
    // and leaves Dir alone.
    Var(zol, Dir) = 3;
    ASSERT_EQ(CallAs(zol, "Zol_UpdateDir"), "");
    EXPECT_NEAR(Var(zol, DirX).Real(), c.dirX, 1e-9) << c.zx;
    EXPECT_NEAR(Var(zol, DirY).Real(), c.dirY, 1e-9) << c.zx;
    EXPECT_EQ(Var(zol, LookDir).Real(), c.look) << c.zx;
    EXPECT_EQ(Var(zol, Dir).Real(), 3);
  }
  Var(hero_, Cape) = true;
  CInstance* zol = Make(129, 100, 150);
  std::set<double> counts;
  bool wandered = false;
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(CallAs(zol, "Zol_UpdateDir"), "");
    counts.insert(Var(zol, MoveCount).Real());
    // From (100, 150) a hop at the hero has DirX 1. A value below 0.99 is more than about 8
    // degrees off, which shows that the cape has made the direction random.
    wandered |= Var(zol, DirX).Real() < 0.99;
    EXPECT_NEAR(std::hypot(Var(zol, DirX).Real(), Var(zol, DirY).Real()), 1, 1e-6);
  }
  EXPECT_TRUE(wandered);
  // A std::set is sorted, so its first and last elements are the smallest and largest counts
  // drawn. Hop counts must thus span 3 to 8, with both ends reached.
  EXPECT_EQ(*counts.begin(), 3);
  EXPECT_EQ(*counts.rbegin(), 8);
}

TEST_F(SpeciesScripts, TheZazakAndGoriyaSpitFireballsFromTheirOwnMouths) {
  // Each row gives the shooter's place and FloorLevel, then the ball's place, turn and direction.
  // Zazak_Shoot asks for the floor at its position, so at x 200 it gets Lower despite floor 1;
  // Goriya_Shoot passes its FloorLevel, so at x 100 with floor 0 it also gets Lower. Downward
  // shots differ too: dy is -6 for the zazak, 94 from 100, and +2 for the goriya, 102.
  struct Case {
    const char* script;
    double dir, x, y, floor;
    double fx, fy, rot, fvx, fvy;
    const char* layer;
    bool spared;
  } cases[] = {
      {"Zazak_Shoot", 3, 100, 100, 0, 92, 90, 180, -1, 0, "ObjsHigher_Upper", false},
      {"Zazak_Shoot", 2, 200, 100, 1, 200, 94, 270, 0, 1, "ObjsHigher_Lower", false},  // the tile decides
      {"Zazak_Shoot", 1, 100, 100, 0, 100, 82, 90, 0, -1, "ObjsDoors_Upper", true},
      {"Goriya_Shoot", 2, 100, 100, 0, 100, 102, 270, 0, 1, "ObjsHigher_Lower", false},  // its own floor decides
      {"Goriya_Shoot", 4, 200, 100, 1, 208, 93, 0, 1, 0, "ObjsHigher_Upper", false},
      {"Goriya_Shoot", 1, 100, 100, 1, 100, 82, 90, 0, -1, nullptr, true},  // drawn by depth
  };
  for (const Case& c : cases) {
    CInstance* e = Make(c.script[0] == 'Z' ? 125 : 87, c.x, c.y);
    Var(e, Dir) = c.dir;
    Var(e, FloorLevel) = c.floor;
    // Starts at 0 so that a 3 can only come from an upward shot.
    Var(e, Hit_AllowedTimer) = 0;
    Var(e, depth) = 40;
    ASSERT_EQ(CallAs(e, c.script), "") << c.script;
    CInstance* ball = Only(83, Count(83) - 1);
    const double speed = Var(ball, Speed).Real();
    EXPECT_EQ(speed, 2.5);
    EXPECT_EQ(Var(ball, x).Real(), c.fx) << c.script << " " << c.dir;
    EXPECT_EQ(Var(ball, y).Real(), c.fy) << c.script << " " << c.dir;
    EXPECT_EQ(Var(ball, Rot).Real(), c.rot) << c.script << " " << c.dir;
    // Fire writes just the axis of flight. The zero expected on the other axis therefore depends
    // on the ball starting with no velocity of its own.
    EXPECT_EQ(Var(ball, vx).Real(), c.fvx * speed) << c.script << " " << c.dir;
    EXPECT_EQ(Var(ball, vy).Real(), c.fvy * speed) << c.script << " " << c.dir;
    if (c.layer != nullptr) { EXPECT_EQ(Var(ball, layer).Real(), Layer(c.layer)) << c.script << " " << c.dir; }
    EXPECT_EQ(Var(e, Hit_AllowedTimer).Real(), c.spared ? 3 : 0) << c.script << " " << c.dir;
    // A greater depth is drawn further back, so 40 + 1 puts the ball behind the goriya. The zazak
    // gets its ball behind it by moving it to an ObjsDoors layer instead.
    if (c.script[0] == 'G' && c.dir == 1) { EXPECT_EQ(Var(ball, depth).Real(), 41); }
    if (c.script[0] == 'G') {
      EXPECT_FALSE(Var(e, CanShoot).Truthy());
      EXPECT_EQ(Var(e, alarm)[2].Real(), 45);
    }
  }
  // With facing 0 neither script finds a row in its table, so no ball may be added. The zazak
  // returns at once, but the goriya still goes into its rest.
  const int balls = Count(83);
  CInstance* goriya = Make(87, 100, 100);
  Var(goriya, Dir) = 0;
  Var(goriya, FloorLevel) = 1;
  // Set to true so that the rest is seen to clear it even though nothing was fired.
  Var(goriya, CanShoot) = true;
  ASSERT_EQ(CallAs(goriya, "Goriya_Shoot"), "");
  EXPECT_FALSE(Var(goriya, CanShoot).Truthy());
  EXPECT_EQ(Var(goriya, alarm)[2].Real(), 45);
  CInstance* zazak = Make(125, 100, 100);
  Var(zazak, Dir) = 0;
  ASSERT_EQ(CallAs(zazak, "Zazak_Shoot"), "");
  EXPECT_EQ(Count(83), balls);
}

TEST_F(SpeciesScripts, TheVezudDropsItsBombTowardsTheHeroUnlessHeWearsTheCape) {
  // The hero is at (200, 150).
  struct Case {
    double vx, vyBase;
    double bx, by, bvx, bvy, bz;
  } cases[] = {{260, 150, 254, 150, -1, 0, 18}, {140, 150, 146, 150, 1, 0, 18}, {200, 60, 200, 60, 0, 1, 16},
               {200, 240, 200, 228, 0, -1, 16}};
  for (const Case& c : cases) {
    // Placed 10 pixels above its y_base, so a drop measured from y instead would land 10 off in
    // by.
    CInstance* v = Make(128, c.vx, c.vyBase - 10);
    Var(v, y_base) = c.vyBase;
    ASSERT_EQ(CallAs(v, "Vezud_Shoot"), "");
    CInstance* bomb = Only(126, Count(126) - 1);
    EXPECT_EQ(Var(bomb, x).Real(), c.bx) << c.vx << "," << c.vyBase;
    EXPECT_EQ(Var(bomb, y_base).Real(), c.by) << c.vx << "," << c.vyBase;
    EXPECT_EQ(Var(bomb, vx).Real(), c.bvx) << c.vx << "," << c.vyBase;
    EXPECT_EQ(Var(bomb, vy).Real(), c.bvy) << c.vx << "," << c.vyBase;
    EXPECT_EQ(Var(bomb, z).Real(), c.bz) << c.vx << "," << c.vyBase;
    EXPECT_EQ(Var(bomb, layer).Real(), Layer("ObjsHighest"));
  }
  // The script returns on the cape before it even asks for a direction, so the number of bombs
  // must not change.
  Var(hero_, Cape) = true;
  const int bombs = Count(126);
  CInstance* v = Make(128, 260, 150);
  Var(v, y_base) = 150;
  ASSERT_EQ(CallAs(v, "Vezud_Shoot"), "");
  EXPECT_EQ(Count(126), bombs);
}

TEST_F(SpeciesScripts, TheKodongoBreathesItsVolleyAndMovesOnInItsScript) {
  CInstance* k = Make(96, 100, 80);
  Var(k, WalkSpeed) = 0.75;
  // The sprite depends on the state as well as the facing; 211 is the one expected for state 3 and
  // facing 4.
  Var(k, test::EnemyWorld::State) = 3;
  ASSERT_EQ(CallAs(k, "Kodongo_UpdateDir", {4}), "");
  EXPECT_EQ(Var(k, Dir).Real(), 4);
  EXPECT_EQ(Var(k, vx).Real(), 0.75);
  EXPECT_EQ(Var(k, vy).Real(), 0);
  EXPECT_EQ(Var(k, sprite_index).Int(), 211);
  // Measured from the kodongo at (100, 80), the mouth is 8 to the side and 5 up for facings 3 and
  // 4, 14 up for 1 and 6 down for 2. The ball flies at 1.5 along the facing.
  struct Mouth {
    double dir, fx, fy, fvx, fvy;
  } mouths[] = {{3, 92, 75, -1.5, 0}, {4, 108, 75, 1.5, 0}, {1, 100, 66, 0, -1.5}, {2, 100, 86, 0, 1.5}};
  for (const Mouth& m : mouths) {
    Var(k, Dir) = m.dir;
    Var(k, FloorLevel) = 0;
    Var(k, Type) = 0;
    // Put back to 0 before each shot. Type 0 fires three to a volley, so four shots counted
    // together would end it and move on to a Script that this kodongo has not been given.
    Var(k, FireballCount) = 0;
    Var(k, FireballDelay) = 10;
    ASSERT_EQ(CallAs(k, "Kodongo_Shoot"), "");
    CInstance* ball = Only(82, Count(82) - 1);
    EXPECT_EQ(Var(ball, x).Real(), m.fx) << m.dir;
    EXPECT_EQ(Var(ball, y).Real(), m.fy) << m.dir;
    EXPECT_EQ(Var(ball, vx).Real(), m.fvx) << m.dir;
    EXPECT_EQ(Var(ball, vy).Real(), m.fvy) << m.dir;
    EXPECT_EQ(Var(ball, FloorLevel).Real(), 0);
    EXPECT_EQ(Var(ball, layer).Real(), Layer("ObjsHigher_Lower"));
  }
  // A volley of 3 + Type, then the next state of the script (here 2, standing still).
  struct Volley {
    double type, damage;
    int size;
  } volleys[] = {{0, 1.5, 3}, {1, 2, 4}, {2, 2.5, 5}};
  for (const Volley& v : volleys) {
    CInstance* kod = Make(96, 100, 80);
    Var(kod, Type) = v.type;
    Var(kod, Dir) = 2;
    Var(kod, FloorLevel) = 1;
    Var(kod, FireballDelay) = 10;
    Var(kod, FireballCount) = 0;
    Var(kod, test::EnemyWorld::State) = 7;
    const Value grid = CallScript("ds_grid_create", {2, 2});
    // The script grid holds one entry per row, with the state in column 0. ScriptPos 1 selects row
    // 1, so the 2 written here is the state expected after the volley.
    CallScript("ds_grid_set", {grid, 0, 1, 2});
    CallScript("ds_grid_set", {grid, 1, 1, 50});
    Var(kod, Script) = grid;
    Var(kod, ScriptPos) = 1;
    Var(kod, ScriptLen) = 2;
    const int before = Count(82);
    int shots = 0;
    // Runs until the last shot changes the state. The limit of 10 keeps a volley that never ends
    // from hanging the test; it would then fail on the shot count. For Type 1 the state stays 7
    // after three shots and becomes 2 after the fourth.
    while (Var(kod, test::EnemyWorld::State).Real() == 7 && shots < 10) {
      // Cleared before each shot, so that the 10 checked below must have been set by this call and
      // not by the one before.
      Var(kod, alarm)[1] = -1;
      ASSERT_EQ(CallAs(kod, "Kodongo_Shoot"), "");
      ++shots;
      if (Var(kod, test::EnemyWorld::State).Real() == 7) { EXPECT_EQ(Var(kod, alarm)[1].Real(), 10); }
      EXPECT_EQ(Var(Only(82, Count(82) - 1), Damage).Real(), v.damage);
    }
    EXPECT_EQ(shots, v.size) << v.type;
    EXPECT_EQ(Count(82) - before, v.size);
    EXPECT_EQ(Var(kod, test::EnemyWorld::State).Real(), 2);
    // A ds_grid is not garbage collected, so it has to be destroyed by hand.
    CallScript("ds_grid_destroy", {grid});
  }
}

TEST_F(SpeciesScripts, ThePoeDriftsAlongItsCurveAndFacesItsHeading) {
  CInstance* poe = Make(110, 100, 100);
  // At T 0 the horizontal wave is at its peak and the vertical one at zero, so the speed is 1.3
  // times TDir. With an ordinary sprite, Dir takes the sign of that direction.
  struct Case {
    double t, tdir;
    double vx, vy, dir;
  } cases[] = {{0, 1, 1.3, 0, 1}, {0, -1, -1.3, 0, -1}};
  for (const Case& c : cases) {
    Var(poe, T) = c.t;
    Var(poe, TInc) = 0.008;
    Var(poe, TDir) = c.tdir;
    Var(poe, RoomFactorW) = 0.5;
    Var(poe, RoomFactorH) = 0.25;
    Var(poe, sprite_index) = Value::Asset(ASSET_SPRITE, kBox);
    ASSERT_EQ(CallAs(poe, "Poe_Update"), "");
    EXPECT_NEAR(Var(poe, vx).Real(), c.vx, 1e-9);
    EXPECT_NEAR(Var(poe, vy).Real(), c.vy, 1e-9);
    EXPECT_EQ(Var(poe, Dir).Real(), c.dir);
    // T moves on by TInc for either TDir: the direction mirrors the horizontal speed and does not
    // run the curve backwards.
    EXPECT_NEAR(Var(poe, T).Real(), c.t + 0.008, 1e-12);
  }
  // With its heading sprite the frame follows the heading, one per 30 degrees, and it faces right.
  // The phase is chosen so that the waves give a velocity straight up or straight down.
  struct Heading {
    double t, tdir, factorW, factorH, frame;
  } headings[] = {
      {M_PI / 4, 1, 1, M_PI / 4 * 3 / (3 * M_PI / 2), 3},    // cos(pi/2) = 0, sin(3pi/2) = -1: up
      {M_PI / 4, -1, 1, M_PI / 4 * 3 / (M_PI / 2), 9},        // sin(pi/2) = 1: down
      {0, 1, 1, 1, 0},                                        // straight right
      {0, -1, 1, 1, 6},                                       // straight left
  };
  for (const Heading& h : headings) {
    Var(poe, T) = h.t;
    Var(poe, TDir) = h.tdir;
    Var(poe, RoomFactorW) = h.factorW;
    Var(poe, RoomFactorH) = h.factorH;
    // The heading sprite has to be set again before the update, since the script looks at the
    // current sprite to decide whether to pick a frame.
    Var(poe, sprite_index) = Value::Asset(ASSET_SPRITE, 165);
    ASSERT_EQ(CallAs(poe, "Poe_Update"), "");
    EXPECT_EQ(Var(poe, image_index).Real(), h.frame) << h.t << "/" << h.tdir;
    // Stays 1 even for the heading straight left, where the first cases gave -1: the frame already
    // shows the direction, and mirroring it as well would turn the picture the wrong way.
    EXPECT_EQ(Var(poe, Dir).Real(), 1);
  }
}

}  // namespace bw::game::species_scripts_test
