// The stand-ins the villager, quest and Razi tests run in place of the hero controller, the item
// spawner, the lights, the music and the message box: each records its call, and those that make
// something make the plainest form of it.

#include "game/npcs/npc_test_world.h"

namespace bw::game::npc_standins_test {

BW_VAR(ItemHolding);
BW_VAR(DB_Inst);
BW_VAR(Index);
BW_FUNCTION(instance_create_layer);

using test::NpcAnswers;
using test::RecordNpcCall;

NPC_STANDIN(ObjIndexFromItemClass) {
  const Value c = Arg(0);
  Return(c >= 0 && c <= 50 ? Value(500 + c.Int()) : Value(-1));
}
NPC_STANDIN(ItemClassToInventoryBag) { Return(-1); }
NPC_STANDIN(Item_NonDuplicatableList_Remove) { RecordNpcCall("Item_NonDuplicatableList_Remove", *this); }
NPC_STANDIN(Tavin_UpdateAttackDefence) {}
NPC_STANDIN(UpdateState) { RecordNpcCall("UpdateState", *this); }
NPC_STANDIN(UpdateSprites) { RecordNpcCall("UpdateSprites", *this); }
// The hero takes the item up: what he holds, and from where.
NPC_STANDIN(HoldUpItem) {
  RecordNpcCall("HoldUpItem", *this);
  Member(asset::oTavin, ItemHolding) = Arg(0);
}
// The item of the class at the place, on the plain layer.
NPC_STANDIN(ItemSpawn) {
  RecordNpcCall("ItemSpawn", *this);
  Return(Call(instance_create_layer, Arg(1), Arg(2), "Instances", 500 + Arg(0).Int()));
}
NPC_STANDIN(Item_SetIndex) {
  RecordNpcCall("Item_SetIndex", *this);
  Self(Index) = Arg(0);
}
NPC_STANDIN(Rupee_GetIndex) { Return(Arg(0) / Value(5)); }
NPC_STANDIN(Food_PickItem) { Return(Arg(0) + Value(100)); }
NPC_STANDIN(MaxDefensePointsThatExist) { Return(NpcAnswers().maxDefence); }
NPC_STANDIN(MsgBox) {
  RecordNpcCall("MsgBox", *this);
  Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
}
NPC_STANDIN(Music_Fade) { RecordNpcCall("Music_Fade", *this); }
NPC_STANDIN(User_Save) { RecordNpcCall("User_Save", *this); }
NPC_STANDIN(Dungeon_GetRoomIndex) { Return(0); }
NPC_STANDIN(GetFloorLevelID) { Return(1); }
NPC_STANDIN(Lighting_CreateLight) {
  RecordNpcCall("Lighting_CreateLight", *this);
  Return(3);
}
NPC_STANDIN(Lighting_UpdateLight_Visible) { RecordNpcCall("Lighting_UpdateLight_Visible", *this); }
NPC_STANDIN(Lighting_UpdateLight_RGB) {}
NPC_STANDIN(Lighting_DestroyLight) { RecordNpcCall("Lighting_DestroyLight", *this); }

}  // namespace bw::game::npc_standins_test
