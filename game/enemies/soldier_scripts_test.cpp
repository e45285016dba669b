// The soldiers' shared scripts: head turns, the full turn, the run aimed at the hero with its
// re-aim alarm and optional weapon refresh, the weapon sprite by name and the side glance.

#include <set>

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_scripts_test {

// Each test builds a soldier with a weapon instance of its own, calls one shared script by name
// and reads the variables it leaves behind. The weapon starts with the kBox sprite, so any other
// value shows that the script wrote to it. Three named sprites at 960 to 962 give the lookup by
// name something to find, and names outside that set come back as -1. The tests depend on Soldier
// for starting values such as speed 1 and weapon 0.
BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(Speed);
BW_VAR(Weapon);
BW_VAR(WeaponInst);
BW_VAR(Strafe);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

class SoldierScripts : public test::EnemyWorld {
 protected:
  static constexpr int kSimpleSoldier = 120, kAdvancedSoldier = 118, kWeapon = 284;
  std::vector<std::string> GlobalScripts() const override { return {"_Soldiers"}; }
  void SetUp() override {
    EnemyWorld::SetUp();
    const char* names[] = {"sSoldierWeapon_Sword_Down", "sSoldierWeapon_Spear_Left", "sSoldierWeapon_Stick_Right"};
    for (int i = 0; i < 3; ++i) {
      // The table grows only when the slot is missing: slot 960 needs a size of at least 961.
      if (Sprite_TableSize() <= 960 + i) Sprite_TableResize(960 + i + 1);
      Sprite_TableFill(960 + i, new CSprite(), names[i]);
    }
  }
  CInstance* Soldier(int object, double x, double y) {
    CInstance* s = Make(object, x, y);
    Var(s, test::EnemyWorld::State) = 3;
    Var(s, Speed) = 1;
    // -4 stands for no sprite, which lets the head test see that an invalid first direction writes
    // nothing.
    Var(s, HeadSpr) = -4;
    Var(s, Weapon) = 0;
    CInstance* weapon = Make(kWeapon, x, y);
    Var(weapon, sprite_index) = Value::Asset(ASSET_SPRITE, kBox);
    Var(s, WeaponInst) = weapon->id;
    return s;
  }
  // WeaponInst holds an instance id, not a pointer, so the weapon is looked up in the id map
  // before its sprite is read.
  static int WeaponSprite(CInstance* s) { return Var(Base_InstanceIdMapFind(Var(s, WeaponInst).Int()), sprite_index).Int(); }
};

TEST_F(SoldierScripts, TheHeadTurnsToAnyOfTheFourAndKeepsItsSpriteOtherwise) {
  CInstance* s = Soldier(kSimpleSoldier, 100, 100);
  struct Case {
    double dir;
    // The order matters: 7 and 0 come after 4, so they must still show 294, the sprite direction 4
    // left. HeadDir takes the invalid value all the same.
    int sprite;
  } cases[] = {{1, 295}, {2, 292}, {3, 293}, {4, 294}, {7, 294}, {0, 294}};
  ASSERT_EQ(CallAs(s, "Soldier_UpdateHead", {7}), "");
  EXPECT_EQ(Var(s, HeadSpr).Real(), -4);  // no head drawn yet
  for (const Case& c : cases) {
    ASSERT_EQ(CallAs(s, "Soldier_UpdateHead", {c.dir}), "");
    EXPECT_EQ(Var(s, HeadDir).Real(), c.dir);
    EXPECT_EQ(Var(s, HeadSpr).Int(), c.sprite) << c.dir;
  }
}

TEST_F(SoldierScripts, ATurnTakesHeadBodyAndVelocityAlong) {
  CInstance* s = Soldier(kSimpleSoldier, 100, 100);
  struct Case {
    double dir;
    int head, body;
    double vx, vy;
  } cases[] = {{3, 293, 298, -1, 0}, {4, 294, 299, 1, 0}, {1, 295, 300, 0, -1}, {2, 292, 297, 0, 1}};
  for (const Case& c : cases) {
    // 9 is no direction, so a turn that failed to pass its direction on to the head would be
    // caught.
    Var(s, HeadDir) = 9;
    ASSERT_EQ(CallAs(s, "Soldier_UpdateDir", {c.dir}), "");
    EXPECT_EQ(Var(s, Dir).Real(), c.dir);
    EXPECT_EQ(Var(s, HeadDir).Real(), c.dir);
    EXPECT_EQ(Var(s, HeadSpr).Int(), c.head) << c.dir;
    EXPECT_EQ(Var(s, sprite_index).Int(), c.body) << c.dir;
    EXPECT_EQ(Var(s, vx).Real(), c.vx) << c.dir;
    EXPECT_EQ(Var(s, vy).Real(), c.vy) << c.dir;
  }
}

TEST_F(SoldierScripts, ARunAimsStraightAtTheHeroAndReaimsInTwentySteps) {
  // The hero stands at (200, 150): up and to the right of the soldier at 45 degrees.
  struct Case {
    std::vector<Value> args;
    bool weaponUpdated;
  } cases[] = {{{}, true}, {{Value()}, true}, {{true}, true}, {{false}, false}};
  for (const Case& c : cases) {
    CInstance* s = Soldier(kAdvancedSoldier, 150, 200);
    Var(s, Strafe) = true;
    ASSERT_EQ(CallAs(s, "Soldier_Advanced_UpdateRunningDir", c.args), "");
    // Speed 1 split evenly over both axes gives 0.7071 each, where the four-way velocity would
    // give 1 and 0.
    EXPECT_NEAR(Var(s, vx).Real(), 0.7071, 1e-3);
    EXPECT_NEAR(Var(s, vy).Real(), -0.7071, 1e-3);
    const double dir = Var(s, Dir).Real();
    // At exactly 45 degrees up and right are equally near, so either facing is accepted.
    EXPECT_TRUE(dir == 1 || dir == 4) << dir;
    EXPECT_EQ(Var(s, HeadDir).Real(), dir);
    EXPECT_FALSE(Var(s, Strafe).Truthy());
    EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
    // Neither Sword_Up nor Sword_Right is among the named sprites, so an update writes -1 here.
    // That still differs from kBox, which is why the check compares with kBox and not with a
    // sprite number.
    EXPECT_EQ(WeaponSprite(s) != kBox, c.weaponUpdated) << c.args.size();
  }
}

TEST_F(SoldierScripts, TheWeaponSpriteIsFoundByWeaponAndFacing) {
  struct Case {
    double weapon, dir;
    int sprite;
  } cases[] = {{0, 2, 960}, {1, 3, 961}, {3, 4, 962}, {1, 0, kBox}, {1, 5, kBox}, {2, 1, -1}};
  for (const Case& c : cases) {
    CInstance* s = Soldier(kSimpleSoldier, 100, 100);
    Var(s, Weapon) = c.weapon;
    Var(s, Dir) = c.dir;
    ASSERT_EQ(CallAs(s, "Soldier_UpdateWeaponSprite"), "");
    EXPECT_EQ(WeaponSprite(s), c.sprite) << c.weapon << "/" << c.dir;
  }
}

TEST_F(SoldierScripts, TheSideGlanceIsAtRightAngles) {
  struct Case {
    double dir;
    std::set<double> allowed;
  } cases[] = {{3, {1, 2}}, {4, {1, 2}}, {1, {3, 4}}, {2, {3, 4}}};
  for (const Case& c : cases) {
    std::set<double> seen;
    // The pick is random, so 40 draws are collected: the set must hold both sideways directions
    // and nothing else, and missing one of two even choices that often is practically impossible.
    for (int i = 0; i < 40; ++i) seen.insert(CallScript("Soldier_Simple_LookSideDir", {c.dir}).Real());
    EXPECT_EQ(seen, c.allowed) << c.dir;
  }
  // 2.5 lies between two valid directions but equals neither, so it is not rounded to one.
  for (double dir : {0.0, 5.0, 2.5}) EXPECT_TRUE(CallScript("Soldier_Simple_LookSideDir", {dir}).IsUndefined()) << dir;
}

}  // namespace bw::game::soldier_scripts_test
