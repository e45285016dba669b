// The fakes the inventory tests run in place of the item scripts and the hero controller built
// elsewhere: each records its call and answers what the test set in InvAnswers().

#include "tests/fixtures/game/items/inventory/inventory_test_world.h"

namespace bw::game::inventory_fakes_test {

BW_VAR(State);
BW_VAR(ItemHolding);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Get_ShowDialogue);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(string);

using test::InvAnswers;
using test::RecordInventoryCall;

INVENTORY_FAKE(ObjIndexFromItemClass) {
  const Value c = Arg(0);
  Return(c >= 0 && c <= 50 ? Value(500 + c.Int()) : Value(-1));
}
INVENTORY_FAKE(ItemClassToInventoryBag) {
  const Value c = Arg(0);
  Return(c == 49 ? 1 : c == 4 ? 2 : c == 50 ? 3 : c == 15 ? 4 : -1);
}
INVENTORY_FAKE(Item_NonDuplicatableList_Remove) { RecordInventoryCall("Item_NonDuplicatableList_Remove", *this); }
INVENTORY_FAKE(Tavin_UpdateAttackDefence) { RecordInventoryCall("Tavin_UpdateAttackDefence", *this); }
INVENTORY_FAKE(UpdateState) {
  RecordInventoryCall("UpdateState", *this);
  Self(State) = Arg(0);
  if (Arg(0) == 6) Self(ItemHolding) = Arg(1);
}
// The magic meter pays the cost when it can; no pendant or curse scales it.
INVENTORY_FAKE(MagicUse) {
  RecordInventoryCall("MagicUse", *this);
  const Value meter = Member(Member(Global(Inventory), ItemData)[26].Get(), Amount);
  if (Arg(0) > meter) return Return(0);
  Member(Member(Global(Inventory), ItemData)[26].Get(), Amount) = meter - Arg(0);
  Return(Arg(0));
}
INVENTORY_FAKE(HealthAdd) {
  RecordInventoryCall("HealthAdd", *this);
  Return(InvAnswers().healthAdded);
}
INVENTORY_FAKE(Item_Consume) {
  RecordInventoryCall("Item_Consume", *this);
  Return(InvAnswers().consume);
}
INVENTORY_FAKE(Item_CanUse) { Return(InvAnswers().canUse); }
INVENTORY_FAKE(Item_CanConsume) { Return(InvAnswers().canConsume); }
INVENTORY_FAKE(Item_DropPos) { Return(Array({50, 60})); }
// The item lies where it is dropped, an oItem with its class, index and amount.
INVENTORY_FAKE(ItemDrop) {
  RecordInventoryCall("ItemDrop", *this);
  const Value item = Call(instance_create_layer, Arg(0), Arg(1), "Instances", 212);
  Member(item, Class) = Arg(2);
  Member(item, Index) = Arg(3);
  Member(item, Amount) = Arg(4);
  Member(item, Get_ShowDialogue) = true;
  Return(item);
}
INVENTORY_FAKE(input_check_pressed) { Return(InvAnswers().pressed.count(Arg(0).Text()) > 0); }
INVENTORY_FAKE(input_check) { Return(InvAnswers().held.count(Arg(0).Text()) > 0); }
INVENTORY_FAKE(Tavin_PauseHitFlashingTimer) { RecordInventoryCall("Tavin_PauseHitFlashingTimer", *this); }
INVENTORY_FAKE(audio_play_sound_stopall) { RecordInventoryCall("audio_play_sound_stopall", *this); }
// The palette shader needs a device: the call is recorded with its palette index and alpha.
INVENTORY_FAKE(PixelRender) {
  test::InventoryCalls().push_back("PixelRender(" + test::InventoryCallText(Arg(4)) + ", " + test::InventoryCallText(Arg(8)) + ")");
}
INVENTORY_FAKE(Item_Name) {
  Return(Value("Name ") + Call(string, Arg(0)) + Value(" ") + Call(string, Arg(1)) + Value(" ") + Call(string, Arg(2)));
}
INVENTORY_FAKE(Item_Info) { Return(Value("Info ") + Call(string, Arg(0)) + Value(" ") + Call(string, Arg(1))); }

}  // namespace bw::game::inventory_fakes_test
