// The fakes the pickup tests run in place of the routines of subsystems built elsewhere (the
// item catalogue and its drops, the hero, floors and rooms): each records its call and answers
// what the test set in Answer().

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::pickup_fakes_test {

// Replaces the routines that pickups call in other subsystems, so a test controls the replies and
// can see the calls. A test fills Answer(), the pickup's events run, and a fake returns the
// matching field. Those that call Record also log their name and arguments, which tests compare as
// text such as "Rupee_PickAmount(3)". Others return a fixed value or reply without a log entry, so
// their calls cannot be counted. A few also change the calling instance through Self, because the
// pickup code or a test reads that result afterwards.
BW_BUILTIN_VAR(image_index);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(vx);
BW_VAR(vy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);

using pickup_test::Answer;
using pickup_test::Record;

PICKUP_FAKE(Item_OverHole) { Return(Answer().overHole); }
PICKUP_FAKE(Item_FallInHole) {
  Record("Item_FallInHole", *this);
  // Destroying the caller lets a test see the fall through Alive as well as in the log.
  Call(instance_destroy);
}
PICKUP_FAKE(Item_CheckPondWater) {
  Record("Item_CheckPondWater", *this);
  // The item is destroyed before the reply, so true tells the calling step that its instance is
  // gone and it must stop.
  if (Answer().pond) Call(instance_destroy);
  Return(Answer().pond);
}
PICKUP_FAKE(Item_CheckFloorLevelSwitch) { Record("Item_CheckFloorLevelSwitch", *this); }
PICKUP_FAKE(Item_CheckWater) { Record("Item_CheckWater", *this); }
PICKUP_FAKE(FromAnyTreasure) { Return(Answer().treasure); }
PICKUP_FAKE(FromAnyTreasureChest) { Return(Answer().treasureChest); }
PICKUP_FAKE(TreasureLimiter_Update) { Record("TreasureLimiter_Update", *this); }
PICKUP_FAKE(Item_GetDialogue) { Record("Item_GetDialogue", *this); }
PICKUP_FAKE(Item_Get) {
  Record("Item_Get", *this);
  // False stands for an item the hero could not take. For a treasure item, that leads on to
  // ItemDrop.
  Return(Answer().itemGet);
}
// The fixed place lets a test expect ItemDrop(10, 20, ...) exactly.
PICKUP_FAKE(Item_DropPos) { Return(Array({10, 20})); }
PICKUP_FAKE(ItemDrop) {
  Record("ItemDrop", *this);
  // Object 184 is created whatever class was asked for, so the requested class can be checked only
  // in the log.
  Return(Call(instance_create_layer, Arg(0), Arg(1), "Objs_Upper", 184));
}
// The classes of the objects the tests make; -1 for the rest.
PICKUP_FAKE(ItemClassFromObjIndex) {
  // The table is built once, on the first call. The -1 for an unlisted object matters to the draw
  // event, which looks up no catalogue record for a class below 0.
  static const std::map<int, int> classes = {{160, 1},  {163, 5},  {166, 7},  {167, 8},  {171, 48}, {176, 14},
                                             {184, 20}, {196, 33}, {200, 36}, {203, 39}, {204, 40}, {205, 41}, {172, 11}, {173, 12}, {174, 13}, {199, 35}, {206, 42},
                                             {208, 44}, {209, 45}};
  const auto it = classes.find(Arg(0).Int());
  Return(it == classes.end() ? -1 : it->second);
}
PICKUP_FAKE(Item_AmountOffsetX) { Return(2); }
PICKUP_FAKE(Item_SetIndex) {
  // Index and the frame move together, as the gear sprites hold one frame per level:
  // Item_SetIndex(2) shows frame 2.
  Self(Index) = Arg(0);
  Self(image_index) = Arg(0);
}
PICKUP_FAKE(Item_PickAvailableIndex) {
  Record("Item_PickAvailableIndex", *this);
  Return(Answer().availableIndex);
}
PICKUP_FAKE(Curse_GetItemUncurseMsg) { Record("Curse_GetItemUncurseMsg", *this); }
PICKUP_FAKE(Curse_CheckTask) { Record("Curse_CheckTask", *this); }
// Only curse 7 follows priceCurse. Any other number gets false, so setting it cannot switch on a
// different curse.
PICKUP_FAKE(Curse_Check) { Return(Arg(0) == 7 && Answer().priceCurse); }
PICKUP_FAKE(UpdateState) { Record("UpdateState", *this); }
PICKUP_FAKE(Dungeon_GetRoomIndex) { Return(3); }
PICKUP_FAKE(GetFloorLevelID) { Return(1); }
PICKUP_FAKE(Pendant_Check) {
  Record("Pendant_Check", *this);
  Return(Answer().pendant);
}
PICKUP_FAKE(TavinHit) { Record("TavinHit", *this); }
PICKUP_FAKE(Rupee_PickAmount) {
  Record("Rupee_PickAmount", *this);
  Return(Answer().rupeeAmount);
}
PICKUP_FAKE(Rupee_Init) {
  Record("Rupee_Init", *this);
  // The amount is stored on the coin itself, where the tests and the drawn number read it.
  Self(Amount) = Arg(0);
}
PICKUP_FAKE(Lighting_CreateLight) {
  Record("Lighting_CreateLight", *this);
  Return(Answer().lightIndex);
}
PICKUP_FAKE(Lighting_UpdateLight_Pos) { Record("Lighting_UpdateLight_Pos", *this); }
PICKUP_FAKE(Lighting_UpdateLight_RGB) { Record("Lighting_UpdateLight_RGB", *this); }
PICKUP_FAKE(Lighting_UpdateLight_Radius) { Record("Lighting_UpdateLight_Radius", *this); }
PICKUP_FAKE(Lighting_DestroyLight) { Record("Lighting_DestroyLight", *this); }
PICKUP_FAKE(Vuderedo_PickIndex) { Return(2); }
PICKUP_FAKE(Vuderedo_Update) { Record("Vuderedo_Update", *this); }
PICKUP_FAKE(VuderedoMain_SetIndex) {
  Record("VuderedoMain_SetIndex", *this);
  // Only Index is set here, not image_index as in Item_SetIndex.
  Self(Index) = Arg(0);
}
PICKUP_FAKE(Treasure_Create) { Record("Treasure_Create", *this); }
PICKUP_FAKE(Inventory_ItemExists) {
  Record("Inventory_ItemExists", *this);
  Return(Answer().pieceOwned);
}
PICKUP_FAKE(Inventory_FindItem) { Return(Array({1, 2})); }
PICKUP_FAKE(Inventory_Add) { Record("Inventory_Add", *this); }
PICKUP_FAKE(Item_GetDialogueClass) { Return(true); }
// The arrow's own Create gives it a speed, which the spread shot leans.
PICKUP_EVENT_FAKE(oArrow, Create, 0) {
  // A level speed of (3, 0) makes any lean show up as a vy other than 0.
  Self(vx) = 3;
  Self(vy) = 0;
}

}  // namespace bw::game::pickup_fakes_test
