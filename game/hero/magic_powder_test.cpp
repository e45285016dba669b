// The magic powder: a tree villager first, whatever the frame, spent on it even while paused;
// enemies only from frame 6; bosses and Wallmasters left alone while the cloud keeps trying; an
// enemy the powder does not affect spends it; and what each kind of powdered enemy becomes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::magic_powder_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_index);
BW_VAR(State);
BW_VAR(Transform);
BW_VAR(Transformed);
BW_VAR(TransformInit);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(From);
BW_VAR(y_base);
BW_VAR(TMID_Floor_Upper);

using test::Answers;
using test::CalledWith;
using test::FakeCalls;
using test::FakeCallsOf;

// The plain enemy is neither a boss, a Wallmaster nor one of the two special kinds, so a hit on it
// takes the last branch of the powder's Step.
constexpr int32_t kPlainEnemy = 100, kBoss = 39;

// Places a cloud over an enemy or a tree, runs one Step event by name, and checks what was spent,
// destroyed and created. Nothing advances the animation, so each test chooses the frame itself.
class Powder : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    Glob(TMID_Floor_Upper) = -1;  // no floor tiles: the upper floor everywhere
  }
  // Sets the event context that the handler runs in, and puts it back to -1 afterwards so that
  // later direct calls do not seem to belong to the event. A handler that reports anything fails
  // the test.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  CInstance* Cloud(double frame) {
    CInstance* p = Make(asset::oPowder, 100, 100, "ObjsHigher_Upper");
    // Create has to run before any Step, since it sets the Transformed flag that Step reads first.
    // The frame is written after it.
    Event(p, "bws_Object_oPowder_Create_0", 0, 0);
    Var(p, image_index) = frame;
    return p;
  }
  void Step(CInstance* p) { Event(p, "bws_Object_oPowder_Step_0", 3, 0); }
  CInstance* Enemy(int32_t object) {
    // The 16-pixel box from 96, 98 overlaps the cloud at 100, 100. The holding, section and room
    // values 7, 3 and 2 all differ, so a mix-up while they are carried over would show.
    CInstance* e = Make(object, 96, 98, "Objs_Upper");
    Var(e, FloorLevel) = 1;
    Var(e, y_base) = 98;
    Var(e, State) = 1;
    Var(e, ItemHolding) = 7;
    Var(e, SectionID) = 3;
    Var(e, RoomIndex) = 2;
    return e;
  }
  // Walks the room's active list in its own order and leaves out destroyed instances, which can
  // still be linked there.
  std::vector<CInstance*> All(int32_t object) {
    std::vector<CInstance*> found;
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) found.push_back(i);
    return found;
  }
  double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
};

TEST_F(Powder, ATreeVillagerComesFirstAndSpendsTheCloud) {
  struct Case {
    const char* what;
    bool paused, transforming, transformed, starts;
  };
  // Only the first row may start the change, because Step wants the game running and both tree
  // flags false. All four rows spend the cloud.
  const Case cases[] = {
      {"a tree", false, false, false, true},
      {"while paused", true, false, false, false},
      {"already changing", false, true, false, false},
      {"already changed", false, false, true, false},
  };
  for (const Case& c : cases) {
    CInstance* tree = Make(asset::oVillager_Treeman, 96, 96);
    Var(tree, Transform) = c.transforming;
    Var(tree, Transformed) = c.transformed;
    Var(tree, TransformInit) = false;
    CInstance* enemy = Enemy(kPlainEnemy);
    Glob(Paused) = c.paused;
    FakeCalls().clear();
    // Frame 7 would be late enough to hit the enemy that also lies under the cloud, so the missing
    // weapon hit shows that the tree is checked first and ends the step.
    CInstance* p = Cloud(7);
    Step(p);
    EXPECT_EQ(Var(tree, TransformInit).Truthy(), c.starts) << c.what;
    EXPECT_TRUE(Var(p, Transformed).Truthy()) << c.what;
    EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 0) << c.what;
    EXPECT_TRUE(Alive(enemy)) << c.what;
    // Everything is moved out of reach, or the next cloud would find this row's tree.
    for (CInstance* i : {tree, enemy, p}) Var(i, x) = -1000;
  }
}

TEST_F(Powder, LeavesEnemiesAloneBeforeFrameSixAndBossesAndWallmastersAlways) {
  struct Case {
    const char* what;
    int32_t object;
    double frame;
    bool affected;
    bool hit;
    bool spent;
  };
  // Frame 5.9 is not rounded up: Step compares with 6 and returns before it looks for enemies.
  // Boss and Wallmaster return before the hit and leave Transformed false, so the cloud could act
  // on a later step. In the last row the hit is tried and refused, which spends the cloud.
  const Case cases[] = {
      {"frame 5", kPlainEnemy, 5.9, true, false, false},
      {"a boss", kBoss, 6, true, false, false},
      {"a Wallmaster", asset::oEnemy_Wallmaster, 6, true, false, false},
      {"no powder effect", kPlainEnemy, 6, false, true, true},
  };
  for (const Case& c : cases) {
    // True in the first three rows, so a missing effect there comes from the early return and not
    // from a refused hit.
    Answers().weaponHit = c.affected;
    FakeCalls().clear();
    CInstance* enemy = Enemy(c.object);
    CInstance* p = Cloud(c.frame);
    Step(p);
    // The position passed is the enemy's, 96, 98, and not the cloud's.
    EXPECT_EQ(CalledWith("Enemy_TavinWeaponHit(10, 0, " + std::to_string(enemy->id) + ", 96, 98, 0)"), c.hit)
        << c.what;
    EXPECT_EQ(Var(p, Transformed).Truthy(), c.spent) << c.what;
    EXPECT_TRUE(Alive(enemy)) << c.what;
    EXPECT_TRUE(All(asset::oPoofLarge).empty()) << c.what;
    Var(enemy, x) = -1000;
    Var(p, x) = -2000;
  }
}

TEST_F(Powder, APowderedEnemyBecomesAFairyItemsOrTheTransformTarget) {
  // The fairy-turning kind.
  CInstance* fairyKind = Enemy(asset::oEnemy_PowderFairy);
  // Frame 6 is the lowest that passes the check.
  CInstance* p = Cloud(6);
  Step(p);
  EXPECT_FALSE(Alive(fairyKind));
  EXPECT_TRUE(Var(p, Transformed).Truthy());
  std::vector<CInstance*> puffs = All(asset::oPoofLarge);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(Var(puffs[0], x).Real(), 96 + 8);  // the centre of its 16-pixel box
  EXPECT_EQ(Var(puffs[0], y).Real(), 98 + 8);
  EXPECT_EQ(Var(puffs[0], layer).Real(), LayerId("ObjsHigher_Upper"));
  std::vector<CInstance*> fairies = All(asset::oItem_Fairy);
  ASSERT_EQ(fairies.size(), 1u);
  EXPECT_EQ(Var(fairies[0], x).Real(), 96);
  EXPECT_EQ(Var(fairies[0], y).Real(), 98);
  EXPECT_EQ(Var(fairies[0], From).Real(), 0);
  // The fairy takes the enemy's ordinary layer, while the puff above lies on the higher layer of
  // the same floor.
  EXPECT_EQ(Var(fairies[0], layer).Real(), LayerId("Objs_Upper"));
  // Each used cloud is moved aside before the next part begins.
  Var(p, x) = -1000;

  // The transform target itself bursts into items with what it held.
  CInstance* target = Enemy(asset::oEnemy_PowderTarget);
  p = Cloud(6);
  Step(p);
  EXPECT_FALSE(Alive(target));
  // The 1 is the enemy's floor and the 7 is what it held. The explosion starts at its x and
  // y_base.
  EXPECT_TRUE(CalledWith("ItemExplosion(96, 98, 1, 15, undefined, 1, undefined, 7, undefined)"));
  Var(p, x) = -1000;

  // Any other enemy comes back as the transform target, 4 pixels higher, holding what it held.
  const size_t targetsBefore = All(asset::oEnemy_PowderTarget).size();
  CInstance* plain = Enemy(kPlainEnemy);
  p = Cloud(6);
  Step(p);
  EXPECT_FALSE(Alive(plain));
  std::vector<CInstance*> made = All(asset::oEnemy_PowderTarget);
  ASSERT_EQ(made.size(), targetsBefore + 1);
  // The newest instance is expected at the end of the list.
  CInstance* n = made.back();
  EXPECT_EQ(Var(n, x).Real(), 96);
  EXPECT_EQ(Var(n, y).Real(), 94);
  // The floor is looked up again at the new place, 98 - 4 = 94, and not copied from the enemy.
  EXPECT_EQ(Var(n, FloorLevel).Real(), CallScript("GetFloorLevelID", {96, 94}).Real());
  EXPECT_EQ(Var(n, ItemHolding).Real(), 7);
  EXPECT_EQ(Var(n, SectionID).Real(), 3);
  EXPECT_EQ(Var(n, RoomIndex).Real(), 2);
  EXPECT_EQ(Var(n, layer).Real(), LayerId("Objs_Upper"));
  // The count covers all three parts of this test: the fairy and the item burst never call it.
  EXPECT_EQ(FakeCallsOf("Enemy_UpdateState"), 1);
  EXPECT_TRUE(CalledWith("Enemy_UpdateState(2)"));
}

TEST_F(Powder, GoesAtTheEndOfItsAnimation) {
  CInstance* p = Cloud(0);
  // Other event 7 is the end of the animation. The cloud goes even though it never transformed
  // anything.
  Event(p, "bws_Object_oPowder_Other_7", 7, 7);
  EXPECT_FALSE(Alive(p));
}

}  // namespace bw::game::magic_powder_test
