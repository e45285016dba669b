// The stand-ins the villager, quest and Razi tests run in place of the hero controller, the item
// spawner, the lights, the music and the message box: each records its call, and those that make
// something make the plainest form of it.

#include "game/npcs/villager_test_world.h"

namespace bw::game::villager_standins_test {

BW_VAR(ItemHolding);
BW_VAR(DB_Inst);
BW_VAR(Index);
BW_FUNCTION(instance_create_layer);

using test::VillagerAnswers;
using test::RecordVillagerCall;

VILLAGER_STANDIN(ObjIndexFromItemClass) {
  const Value c = Arg(0);
  Return(c >= 0 && c <= 50 ? Value(500 + c.Int()) : Value(-1));
}
VILLAGER_STANDIN(ItemClassToInventoryBag) { Return(-1); }
VILLAGER_STANDIN(Item_NonDuplicatableList_Remove) { RecordVillagerCall("Item_NonDuplicatableList_Remove", *this); }
VILLAGER_STANDIN(Tavin_UpdateAttackDefence) {}
VILLAGER_STANDIN(UpdateState) { RecordVillagerCall("UpdateState", *this); }
VILLAGER_STANDIN(UpdateSprites) { RecordVillagerCall("UpdateSprites", *this); }
// The hero takes the item up: what he holds, and from where.
VILLAGER_STANDIN(HoldUpItem) {
  RecordVillagerCall("HoldUpItem", *this);
  Member(asset::oTavin, ItemHolding) = Arg(0);
}
// The item of the class at the place, on the plain layer.
VILLAGER_STANDIN(ItemSpawn) {
  RecordVillagerCall("ItemSpawn", *this);
  Return(Call(instance_create_layer, Arg(1), Arg(2), "Instances", 500 + Arg(0).Int()));
}
VILLAGER_STANDIN(Item_SetIndex) {
  RecordVillagerCall("Item_SetIndex", *this);
  Self(Index) = Arg(0);
}
VILLAGER_STANDIN(Rupee_GetIndex) { Return(Arg(0) / Value(5)); }
VILLAGER_STANDIN(Food_PickItem) { Return(Arg(0) + Value(100)); }
VILLAGER_STANDIN(MaxDefensePointsThatExist) { Return(VillagerAnswers().maxDefence); }
VILLAGER_STANDIN(MsgBox) {
  RecordVillagerCall("MsgBox", *this);
  Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
}
VILLAGER_STANDIN(Music_Fade) { RecordVillagerCall("Music_Fade", *this); }
VILLAGER_STANDIN(User_Save) { RecordVillagerCall("User_Save", *this); }
VILLAGER_STANDIN(Dungeon_GetRoomIndex) { Return(0); }
VILLAGER_STANDIN(GetFloorLevelID) { Return(1); }
VILLAGER_STANDIN(Lighting_CreateLight) {
  RecordVillagerCall("Lighting_CreateLight", *this);
  Return(3);
}
VILLAGER_STANDIN(Lighting_UpdateLight_Visible) { RecordVillagerCall("Lighting_UpdateLight_Visible", *this); }
VILLAGER_STANDIN(Lighting_UpdateLight_RGB) {}
VILLAGER_STANDIN(Lighting_DestroyLight) { RecordVillagerCall("Lighting_DestroyLight", *this); }

}  // namespace bw::game::villager_standins_test
