// The stand-ins the pickup tests run in place of the routines of subsystems built elsewhere (the
// item catalogue and its drops, the hero, floors and rooms): each records its call and answers
// what the test set in Answer().

#include "game/items/pickups/pickup_test_world.h"

namespace bw::game::pickup_standins_test {

BW_BUILTIN_VAR(image_index);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(vx);
BW_VAR(vy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);

using pickup_test::Answer;
using pickup_test::Record;

PICKUP_STANDIN(Item_OverHole) { Return(Answer().overHole); }
PICKUP_STANDIN(Item_FallInHole) {
  // The call is logged first and the pickup then destroyed, so a test can check both the record
  // and that the instance is gone.
  Record("Item_FallInHole", *this);
  Call(instance_destroy);
}
PICKUP_STANDIN(Item_CheckPondWater) {
  Record("Item_CheckPondWater", *this);
  // With pond set, the pickup is already destroyed when the caller receives true; with it clear,
  // the call is only logged and false comes back.
  if (Answer().pond) Call(instance_destroy);
  Return(Answer().pond);
}
PICKUP_STANDIN(Item_CheckFloorLevelSwitch) { Record("Item_CheckFloorLevelSwitch", *this); }
PICKUP_STANDIN(Item_CheckWater) { Record("Item_CheckWater", *this); }
PICKUP_STANDIN(FromAnyTreasure) { Return(Answer().treasure); }
PICKUP_STANDIN(FromAnyTreasureChest) { Return(Answer().treasureChest); }
PICKUP_STANDIN(TreasureLimiter_Update) { Record("TreasureLimiter_Update", *this); }
PICKUP_STANDIN(Item_GetDialogue) { Record("Item_GetDialogue", *this); }
PICKUP_STANDIN(Item_Get) {
  Record("Item_Get", *this);
  Return(Answer().itemGet);
}
PICKUP_STANDIN(Item_DropPos) { Return(Array({10, 20})); }
PICKUP_STANDIN(ItemDrop) {
  Record("ItemDrop", *this);
  // Makes a real instance of object 184, the key, whatever was dropped, and returns what
  // instance_create_layer returned. The first two arguments are taken as the position, and the
  // layer is one that SetUp adds.
  Return(Call(instance_create_layer, Arg(0), Arg(1), "Objs_Upper", 184));
}
// The classes of the objects the tests make; -1 for the rest.
PICKUP_STANDIN(ItemClassFromObjIndex) {
  // Keyed by object index, as listed in PickupWorld::Objects(): object 206, the star, gives class
  // 42. An object added there needs a line here as well if its class matters to a test.
  static const std::map<int, int> classes = {{160, 1},  {163, 5},  {166, 7},  {167, 8},  {171, 48}, {176, 14},
                                             {184, 20}, {196, 33}, {200, 36}, {203, 39}, {204, 40}, {205, 41}, {172, 11}, {173, 12}, {174, 13}, {199, 35}, {206, 42},
                                             {208, 44}, {209, 45}};
  const auto it = classes.find(Arg(0).Int());
  Return(it == classes.end() ? -1 : it->second);
}
PICKUP_STANDIN(Item_AmountOffsetX) { Return(2); }
PICKUP_STANDIN(Item_SetIndex) {
  // Index and frame are set together, so a pickup given index 2 also shows frame 2. The call
  // itself is not logged.
  Self(Index) = Arg(0);
  Self(image_index) = Arg(0);
}
PICKUP_STANDIN(Item_PickAvailableIndex) {
  Record("Item_PickAvailableIndex", *this);
  Return(Answer().availableIndex);
}
PICKUP_STANDIN(Curse_GetItemUncurseMsg) { Record("Curse_GetItemUncurseMsg", *this); }
PICKUP_STANDIN(Curse_CheckTask) { Record("Curse_CheckTask", *this); }
// Only curse 7 follows the priceCurse answer; any other number gives false even when it is set.
PICKUP_STANDIN(Curse_Check) { Return(Arg(0) == 7 && Answer().priceCurse); }
PICKUP_STANDIN(UpdateState) { Record("UpdateState", *this); }
// This fixed 3 is the room number that the light tests expect as the first argument of the
// lighting calls.
PICKUP_STANDIN(Dungeon_GetRoomIndex) { Return(3); }
PICKUP_STANDIN(GetFloorLevelID) { Return(1); }
PICKUP_STANDIN(Pendant_Check) {
  Record("Pendant_Check", *this);
  Return(Answer().pendant);
}
PICKUP_STANDIN(TavinHit) { Record("TavinHit", *this); }
PICKUP_STANDIN(Rupee_PickAmount) {
  Record("Rupee_PickAmount", *this);
  Return(Answer().rupeeAmount);
}
PICKUP_STANDIN(Rupee_Init) {
  // With the default answers a coin from source 23 logs Rupee_PickAmount(23) and then
  // Rupee_Init(7), and its Amount ends as 7.
  Record("Rupee_Init", *this);
  Self(Amount) = Arg(0);
}
PICKUP_STANDIN(Lighting_CreateLight) {
  Record("Lighting_CreateLight", *this);
  // The answer becomes the pickup's light index and comes back as the second argument of its later
  // lighting calls: 5 by default, or -1 when a test imitates a full table.
  Return(Answer().lightIndex);
}
PICKUP_STANDIN(Lighting_UpdateLight_Pos) { Record("Lighting_UpdateLight_Pos", *this); }
PICKUP_STANDIN(Lighting_UpdateLight_RGB) { Record("Lighting_UpdateLight_RGB", *this); }
PICKUP_STANDIN(Lighting_UpdateLight_Radius) { Record("Lighting_UpdateLight_Radius", *this); }
PICKUP_STANDIN(Lighting_DestroyLight) { Record("Lighting_DestroyLight", *this); }
PICKUP_STANDIN(Vuderedo_PickIndex) { Return(2); }
PICKUP_STANDIN(Vuderedo_Update) { Record("Vuderedo_Update", *this); }
PICKUP_STANDIN(VuderedoMain_SetIndex) {
  Record("VuderedoMain_SetIndex", *this);
  // Only Index is set here; unlike Item_SetIndex, this leaves image_index alone.
  Self(Index) = Arg(0);
}
PICKUP_STANDIN(Treasure_Create) { Record("Treasure_Create", *this); }
PICKUP_STANDIN(Inventory_ItemExists) {
  Record("Inventory_ItemExists", *this);
  Return(Answer().pieceOwned);
}
// Bag 1, slot 2 is the same place that PickupWorld::Equip fills, and the answer does not depend on
// which item is asked for.
PICKUP_STANDIN(Inventory_FindItem) { Return(Array({1, 2})); }
// The change is logged but not carried out, so tests of a removed item must look at the call and
// not at the inventory record.
PICKUP_STANDIN(Inventory_Add) { Record("Inventory_Add", *this); }
PICKUP_STANDIN(Item_GetDialogueClass) { Return(true); }
// The arrow's own Create gives it a speed, which the spread shot leans.
PICKUP_EVENT_STANDIN(oArrow, Create, 0) {
  Self(vx) = 3;
  Self(vy) = 0;
}

}  // namespace bw::game::pickup_standins_test
