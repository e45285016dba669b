// The fakes the villager, quest and Razi tests run in place of the hero controller, the item
// spawner, the lights, the music and the message box: each records its call, and those that make
// something make the plainest form of it.

#include "tests/fixtures/game/npcs/villager_test_world.h"

namespace bw::game::villager_fakes_test {

BW_VAR(ItemHolding);
BW_VAR(DB_Inst);
BW_VAR(Index);
BW_FUNCTION(instance_create_layer);

using test::VillagerAnswers;
using test::RecordVillagerCall;

VILLAGER_FAKE(ObjIndexFromItemClass) {
  const Value c = Arg(0);
  Return(c >= 0 && c <= 50 ? Value(500 + c.Int()) : Value(-1));
}
VILLAGER_FAKE(ItemClassToInventoryBag) { Return(-1); }
VILLAGER_FAKE(Item_NonDuplicatableList_Remove) { RecordVillagerCall("Item_NonDuplicatableList_Remove", *this); }
VILLAGER_FAKE(Tavin_UpdateAttackDefence) {}
VILLAGER_FAKE(UpdateState) { RecordVillagerCall("UpdateState", *this); }
VILLAGER_FAKE(UpdateSprites) { RecordVillagerCall("UpdateSprites", *this); }
// The hero takes the item up: what he holds, and from where.
VILLAGER_FAKE(HoldUpItem) {
  RecordVillagerCall("HoldUpItem", *this);
  Member(asset::oTavin, ItemHolding) = Arg(0);
}
// The item of the class at the place, on the plain layer.
VILLAGER_FAKE(ItemSpawn) {
  RecordVillagerCall("ItemSpawn", *this);
  Return(Call(instance_create_layer, Arg(1), Arg(2), "Instances", 500 + Arg(0).Int()));
}
VILLAGER_FAKE(Item_SetIndex) {
  RecordVillagerCall("Item_SetIndex", *this);
  Self(Index) = Arg(0);
}
VILLAGER_FAKE(Rupee_GetIndex) { Return(Arg(0) / Value(5)); }
VILLAGER_FAKE(Food_PickItem) { Return(Arg(0) + Value(100)); }
VILLAGER_FAKE(MaxDefensePointsThatExist) { Return(VillagerAnswers().maxDefence); }
VILLAGER_FAKE(MsgBox) {
  RecordVillagerCall("MsgBox", *this);
  Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
}
VILLAGER_FAKE(Music_Fade) { RecordVillagerCall("Music_Fade", *this); }
VILLAGER_FAKE(User_Save) { RecordVillagerCall("User_Save", *this); }
VILLAGER_FAKE(Dungeon_GetRoomIndex) { Return(0); }
VILLAGER_FAKE(GetFloorLevelID) { Return(1); }
VILLAGER_FAKE(Lighting_CreateLight) {
  RecordVillagerCall("Lighting_CreateLight", *this);
  Return(3);
}
VILLAGER_FAKE(Lighting_UpdateLight_Visible) { RecordVillagerCall("Lighting_UpdateLight_Visible", *this); }
VILLAGER_FAKE(Lighting_UpdateLight_RGB) {}
VILLAGER_FAKE(Lighting_DestroyLight) { RecordVillagerCall("Lighting_DestroyLight", *this); }

}  // namespace bw::game::villager_fakes_test
