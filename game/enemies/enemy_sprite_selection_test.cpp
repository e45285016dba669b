// The sprite an enemy takes for a state, by its object, facing and variant, the frame rules, the
// look towards the hero, the Keese's sprites found by name and what the tables leave as it was;
// the Razi's splash ring, in process.

#include <cmath>

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_sprite_selection_test {

using test::EnemyAnswers;

// Runs enemy scripts on instances in a test world and compares the fields they leave with fixed
// tables. Look is the shared probe: it makes one instance, plants a marker sprite, calls
// Enemy_UpdateSprite and destroys the instance, so table rows do not see one another. Tests that
// need a chosen position, or an instance that outlives one call, make their own. The last test
// runs Razi_Splash instead and inspects the instances it creates.
BW_VAR(Dir);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Sprite_Up);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Angle);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(layer);

class EnemySprites : public test::EnemyWorld {
 protected:
  // Marker sprite index that no table expects from a script, so finding it afterwards means no
  // sprite was assigned.
  static constexpr int kUnchanged = 900;
  // The sprite and frame `object` facing `dir` shows when asked for `state`.
  std::pair<int, int> Look(int object, Value state, double dir, double type = 0, double level = 3) {
    CInstance* e = Make(object, 250, 150);
    Var(e, Dir) = dir;
    Var(e, Type) = type;
    Var(e, sprite_index) = Value::Asset(ASSET_SPRITE, kUnchanged);
    // An expected frame of 0 cannot tell a written 0 from an untouched one; the non-zero rows are
    // what prove the frame rules.
    Var(e, image_index) = 0;
    // The script reads the level number through a global struct. Object 115 in state 3 facing 2
    // gives 268 at level 4 but 264 at level 3.
    Value lvl = Struct();
    Field(lvl, Index) = level;
    Glob(Level) = lvl;
    std::vector<Value> args;
    // An undefined state turns into a call with no argument at all.
    if (!state.IsUndefined()) args.push_back(state);
    EXPECT_EQ(CallAs(e, "Enemy_UpdateSprite", args), "");
    const std::pair<int, int> look{Var(e, sprite_index).Int(), int(Var(e, image_index).Real())};
    // Sprite and frame are copied out first, since the instance is gone after this.
    CallScript("instance_destroy", {e->id});
    return look;
  }
};

TEST_F(EnemySprites, EachStateObjectAndFacingPicksItsSprite) {
  // For object 116, state 7 facing 1 gives frame 1 - 1 = 0, while state 5 counts from facing 2, so
  // facing 4 gives 4 - 2 = 2.
  struct Case {
    int object, state;
    double dir, type, level;
    int sprite, frame;
  } cases[] = {
      {116, 3, 1, 0, 3, 276, 0},  {116, 3, 2, 0, 3, 276, 0},  {116, 3, 3, 0, 3, 274, 0},  // skeleton walking
      {116, 2, 4, 0, 3, 273, 3},  {116, 7, 1, 0, 3, 273, 0},                             // frame Dir - 1
      {116, 5, 2, 0, 3, 272, 0},  {116, 5, 3, 0, 3, 272, 1},  {116, 5, 4, 0, 3, 272, 2},
      {87, 2, 1, 0, 3, 181, 1},   {87, 2, 2, 0, 3, 181, 0},   {87, 2, 3, 0, 3, 181, 2},   // goriya's own order
      {87, 3, 4, 0, 3, 180, 0},
      {124, 1, 4, 0, 3, 310, 0},  {124, 1, 4, 1, 3, 314, 0},  {124, 1, 4, 2, 3, 314, 0},  // two sets by Type
      {115, 3, 2, 0, 4, 268, 0},  {115, 3, 2, 0, 3, 264, 0},  {115, 4, 2, 0, 4, 268, 0},  // two sets by level
      {115, 4, 3, 0, 1, 265, 0},
      {117, 3, 3, 0, 3, 287, 0},  {117, 3, 1, 0, 3, 287, 0},  {117, 3, 4, 0, 3, 285, 0},  {117, 3, 2, 0, 3, 285, 0},
      {70, 14, 0, 0, 3, 134, 0},  {70, 17, 0, 0, 3, 135, 0},  {70, 3, 0, 0, 3, 135, 0},   // fixed, any facing
      {92, 2, 3, 0, 3, 196, 0},   {92, 3, 3, 0, 3, 196, 0},   {92, 4, 3, 0, 3, 196, 0},   {92, 7, 2, 0, 3, 191, 0},
      {39, 3, 0, 0, 3, 80, 0},    {129, 0, 0, 0, 3, 332, 0},  {89, 3, 1, 0, 3, kUnchanged, 0},  // not listed
      {92, 2, 7, 0, 3, kUnchanged, 0},  {92, 2, 0, 0, 3, kUnchanged, 0},                 // facing outside 1-4
      {87, 2, 7, 0, 3, 181, 0},   // the frame rule sets the sprite before it looks at the facing
  };
  for (const Case& c : cases) {
    const auto look = Look(c.object, c.state, c.dir, c.type, c.level);
    EXPECT_EQ(look.first, c.sprite) << c.object << " state " << c.state << " dir " << c.dir;
    EXPECT_EQ(look.second, c.frame) << c.object << " state " << c.state << " dir " << c.dir;
  }
}

TEST_F(EnemySprites, StatesWithoutALookChangeNothing) {
  // The value 3.5 checks that states are matched exactly: cut down to 3, it would give object 92
  // sprite 196.
  for (int object : {92, 116, 70, 87, 129})
    for (double state : {6.0, 9.0, 10.0, 13.0, 15.0, 16.0, 18.0, 3.5, -1.0})
      EXPECT_EQ(Look(object, state, 3).first, kUnchanged) << object << " state " << state;
  EXPECT_EQ(Look(92, Value(), 3).first, kUnchanged);
}

TEST_F(EnemySprites, TheOctorokShowsItsOwnSpritesAndTheVezudLooksAtTheHero) {
  CInstance* octorok = Make(106, 100, 100);
  Var(octorok, Dir) = 1;
  // No table holds 555, so it can only come from the instance's own field.
  Var(octorok, Sprite_Up) = Value::Asset(ASSET_SPRITE, 555);
  for (double state : {2.0, 3.0, 7.0}) {
    // Reset for each state, or the 555 left by the previous round would pass the next one.
    Var(octorok, sprite_index) = Value::Asset(ASSET_SPRITE, kUnchanged);
    ASSERT_EQ(CallAs(octorok, "Enemy_UpdateSprite", {state}), "");
    EXPECT_EQ(Var(octorok, sprite_index).Int(), 555) << state;
  }
  // The hero stands at (200, 150): left of the first vezud, below the second, whatever they face.
  struct Case {
    double vx, vy;
    int state, sprite;
  } cases[] = {{260, 150, 3, 329}, {260, 150, 7, 324}, {200, 60, 3, 328}, {200, 60, 7, 323}, {120, 150, 3, 330}};
  for (const Case& c : cases) {
    CInstance* vezud = Make(128, c.vx, c.vy);
    // Dir stays 1 throughout, so the differing sprites can only come from the position relative to
    // the hero.
    Var(vezud, Dir) = 1;
    ASSERT_EQ(CallAs(vezud, "Enemy_UpdateSprite", {c.state}), "");
    EXPECT_EQ(Var(vezud, sprite_index).Int(), c.sprite) << c.vx << "," << c.vy;
  }
}

TEST_F(EnemySprites, TheKeeseFindsItsSpritesByName) {
  for (const char* name : {"sEnemy_Keese_Standing", "sEnemy_Chasupa_Flying"}) {
    // Character 7 is the first one after "sEnemy_".
    const int index = name[7] == 'K' ? 950 : 951;
    if (Sprite_TableSize() <= index) Sprite_TableResize(index + 1);
    Sprite_TableFill(index, new CSprite(), name);
  }
  struct Case {
    double type;
    int state, sprite;
  } cases[] = {{0, 2, 950}, {1, 3, 951}, {5, 3, 951}, {0, 3, -1}, {1, 2, -1}};
  // Only one state per name is registered, so {0, 3} and {1, 2} look up missing names and show -1,
  // not the marker.
  for (const Case& c : cases) EXPECT_EQ(Look(95, c.state, 1, c.type).first, c.sprite) << c.type << "/" << c.state;
  CInstance* keese = Make(95, 10, 10);
  for (double type : {0.0, 1.0, 2.0}) {
    Var(keese, Type) = type;
    EXPECT_EQ(std::string(CallScriptAs(keese, "Keese_GetSpriteStr").Text()), type == 0 ? "Keese" : "Chasupa");
  }
}

TEST_F(EnemySprites, TheRaziSplashRingsItsCentreWithEightDrops) {
  CInstance* razi = Make(130, 100, 100);
  Var(razi, FloorLevel) = 1;
  Var(razi, FloorLevelStr) = "Upper";
  AddLayer("Objs_Upper");
  ASSERT_EQ(CallAs(razi, "Razi_Splash"), "");
  ASSERT_EQ(Count(361), 8);
  for (int k = 0; k < 8; ++k) {
    CInstance* drop = Base_InstanceIdMapFind(CallScript("instance_find", {361, k}).Int());
    const double angle = Var(drop, Angle).Real();
    EXPECT_NEAR(Var(drop, x).Real(), 100 + 16 * std::cos(angle * M_PI / 180), 1e-3) << angle;
    // Room y grows downwards, hence the minus: the drop at 90 degrees sits at (100, 84).
    EXPECT_NEAR(Var(drop, y).Real(), 100 - 16 * std::sin(angle * M_PI / 180), 1e-3) << angle;
    EXPECT_EQ(std::fmod(angle, 45), 0) << angle;
    EXPECT_EQ(Var(drop, layer).Real(), CallScript("layer_get_id", {"Objs_Upper"}).Real());
    // Drawn through the lighting of their floor level, which they take from the Razi.
    EXPECT_EQ(Var(drop, FloorLevel).Real(), 1) << angle;
  }
  double angles = 0;
  for (int k = 0; k < 8; ++k)
    angles += Var(Base_InstanceIdMapFind(CallScript("instance_find", {361, k}).Int()), Angle).Real();
  // A sum does not depend on the order in which instance_find lists the drops; the eight steps of
  // 45 add up to 1260.
  EXPECT_EQ(angles, 0 + 45 + 90 + 135 + 180 + 225 + 270 + 315);
  ASSERT_EQ(Count(359), 1);
  CInstance* centre = Base_InstanceIdMapFind(CallScript("instance_find", {359, 0}).Int());
  EXPECT_EQ(Var(centre, x).Real(), 100);
  EXPECT_EQ(Var(centre, y).Real(), 100);
  EXPECT_EQ(Var(centre, FloorLevel).Real(), 1);
}

}  // namespace bw::game::enemy_sprite_selection_test
