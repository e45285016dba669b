// The rods: their tables, and a shot by facing and kind: where the rod and its projectile go, on
// which layers, how the projectile moves, and the light of the kind's colour made where the hero
// stands.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::rods_test {

// Fires Rod_Shoot from a hero at (200, 200) and compares both new instances with a table of
// expected values, one case for each facing. The kind is changed through the same inventory path
// the script reads, and lighting calls are recorded as text, so position, radius and colour are
// checked in one string. Each case clears the record and removes its instances before the next
// begins. A last check covers a kind that has no colour.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_VAR(Facing);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemIndex);
BW_VAR(Dir);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(LightIndex);
BW_VAR(CurrentRoomIndex);

using test::CalledWith;
using test::FakeCalls;

class Rods : public test::CombatWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Rods"}; }
  void SetUp() override {
    CombatWorld::SetUp();
    Glob(InventoryName) = Inventory();
    Value slot = Struct();
    Value bag = Struct();
    // Empty structs fill index 0, so the rod sits in bag 1, slot 1, as SlotEquiped says.
    Field(bag, Slots) = Array({Struct(), slot});
    Field(Glob(InventoryName).Get(), Bags) = Array({Struct(), bag});
    Field(Glob(InventoryName).Get(), SlotEquiped) = Array({1, 1});
    // Shows up as the first argument of each expected Lighting_CreateLight call.
    Glob(CurrentRoomIndex) = 2;
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
  }
  // Writes ItemIndex where Rod_Shoot looks for it: Inventory, Bags[1], Slots[1].
  void Equip(double kind) {
    Field(Field(Field(Glob(InventoryName).Get(), Bags)[1].Get(), Slots)[1].Get(), ItemIndex) = kind;
  }
  CInstance* Only(int32_t object) {
    CInstance* found = nullptr;
    int n = 0;
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) {
        found = i;
        ++n;
      }
    // Fails on a second live instance too, so one left over from an earlier case would be noticed.
    EXPECT_EQ(n, 1) << object;
    return found;
  }
  double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
  CInstance* hero_ = nullptr;
};

TEST_F(Rods, TheTables) {
  EXPECT_EQ(std::string(Global("RodNames")[3].Text()), "Bombs");
  EXPECT_EQ(Global("MaxRodCharge")[0].Real(), 20);
  EXPECT_EQ(Global("MaxRodCharge")[5].Real(), 12);
  EXPECT_EQ(std::string(Global("RodChargerSignText").Text()),
            "Place a rod into the slot to charge it from your magic meter.");
}

TEST_F(Rods, AShotByFacingAndKind) {
  // For facing 3, the rod is at 200 - 19 = 181 and 200 - 24 = 176, and the shot at 200 - 16 = 184
  // and 200 - 5 = 195. The light stays at 200, 200 because it is made before the shift. The speed
  // of 3 is what the shot has in this test world; oRodBeam's Create in rod_beams.cpp would give 4.
  const struct {
    double facing, kind;
    int32_t shotObject;
    const char* rodLayer;
    double rodX, rodY;
    double shotX, shotYBase, shotVx, shotVy;
    const char* shotLayer;
    const char* light;
  } cases[] = {
      {3, 2, 271, "ObjsHigher_Upper", 181, 176, 184, 195, -3, 0, "ObjsHigher_Upper",
       "Lighting_CreateLight(2, 200, 200, 0.55, [0.8, 0.3, 0.1])"},
      {4, 0, 271, "ObjsHigher_Upper", 198, 176, 216, 195, 3, 0, "ObjsHigher_Upper",
       "Lighting_CreateLight(2, 200, 200, 0.55, [0.7, 0.7, 0.7])"},
      {1, 4, 44, "ObjsDoors_Upper", 190, 172, 194, 176, 0, -3, "ObjsFloor_Upper",
       "Lighting_CreateLight(2, 200, 200, 0.55, [0.8, 0.1, 0.2])"},
      {2, 3, 44, "ObjsHigher_Upper", 200, 174, 204, 202, 0, 3, "ObjsHigher_Upper",
       "Lighting_CreateLight(2, 200, 200, 0.55, [0.1, 0.3, 0.8])"},  // the Bombs rod shares the Ice rod's blue
  };
  for (const auto& c : cases) {
    // Otherwise a light recorded by an earlier case could satisfy this one.
    FakeCalls().clear();
    Var(hero_, Facing) = c.facing;
    Equip(c.kind);
    ASSERT_EQ(CallAsReporting(hero_, "Rod_Shoot"), "");
    CInstance* rod = Only(270);
    CInstance* shot = Only(c.shotObject);
    ASSERT_NE(rod, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(Var(rod, Index).Real(), c.kind);
    EXPECT_EQ(Var(rod, Facing).Real(), c.facing);
    EXPECT_EQ(Var(rod, x).Real(), c.rodX) << c.facing;
    EXPECT_EQ(Var(rod, y).Real(), c.rodY) << c.facing;
    EXPECT_EQ(Var(rod, layer).Real(), LayerId(c.rodLayer)) << c.facing;
    EXPECT_EQ(Var(shot, Index).Real(), c.kind);
    EXPECT_EQ(Var(shot, Dir).Real(), c.facing);
    EXPECT_EQ(Var(shot, x).Real(), c.shotX) << c.facing;
    EXPECT_EQ(Var(shot, y_base).Real(), c.shotYBase) << c.facing;
    EXPECT_EQ(Var(shot, y).Real(), c.shotYBase);
    EXPECT_EQ(Var(shot, vx).Real(), c.shotVx) << c.facing;
    EXPECT_EQ(Var(shot, vy).Real(), c.shotVy) << c.facing;
    EXPECT_EQ(Var(shot, layer).Real(), LayerId(c.shotLayer)) << c.facing;
    // An alarm that isn't set reads -1 in GameMaker, so this also shows that the other facings
    // leave alarm 11 alone.
    EXPECT_EQ(Var(shot, alarm)[11].Real(), c.facing == 1 ? 3 : -1);
    EXPECT_TRUE(CalledWith(c.light)) << (FakeCalls().empty() ? "" : FakeCalls().back());
    EXPECT_EQ(Var(shot, LightIndex).Real(), 3);
    CallScript("instance_destroy", {270});
    CallScript("instance_destroy", {c.shotObject});
    // Clears the destroyed instances out of the room's list, as the next case creates the same
    // objects again.
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
  // A kind outside the table gets no light.
  CInstance* other = Make(271, 0, 0);
  // 6 is the first number past the last kind, so the colour loop ends without a call.
  Var(other, Index) = 6;
  FakeCalls().clear();
  CallScriptAs(other, "Rod_SetLightIndex");
  EXPECT_TRUE(FakeCalls().empty());
}

}  // namespace bw::game::rods_test
