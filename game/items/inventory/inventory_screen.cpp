// The inventory screen: an overlay that pauses the world and shows the six bags around the cursor.
// Creating it starts the central bag opening, corrects a cursor left in an emptied bag, tidies,
// enables the icons of the bags owned, opens the bag under the cursor at once, lays out the action
// menu line and builds the item-info dialogue; destroying it snaps moving bags to their end and
// gives the hero back his standing state unless he lifted an item used from the screen.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::inventory_screen {

BW_VAR(Inventory);
BW_VAR(InventoryInst);
BW_VAR(Paused);
BW_VAR(Font_Small);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(Columns);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(Enabled);
BW_VAR(Owns);
BW_VAR(ItemData);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(SlotSelected);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(OpenSpeed);
BW_VAR(BagCount);
BW_VAR(MenuEnable);
BW_VAR(MenuItems);
BW_VAR(MenuItemGrid);
BW_VAR(MenuSeperator);
BW_VAR(MenuStr);
BW_VAR(MenuItemPos);
BW_VAR(MenuItemW);
BW_VAR(MenuStrW);
BW_VAR(MenuX);
BW_VAR(MenuY);
BW_VAR(MenuSelectionIndex);
BW_VAR(Fan);
BW_VAR(FanXOffset);
BW_VAR(FanPosition);
BW_VAR(DB_Script);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DBScriptFunction_Inventory_ItemInfo);
BW_VAR(DBScript_Info);
BW_VAR(State);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(id);

BW_FUNCTION(method);
BW_FUNCTION(string_repeat);
BW_FUNCTION(string_width);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(Inventory_CountBagItems);
BW_FUNCTION(Inventory_Update);
BW_FUNCTION(Item_Name);
BW_FUNCTION(Item_Info);
BW_FUNCTION(UpdateState);
BW_FUNCTION(oInventory_DBScriptFunction_Inventory_ItemInfo);

using asset::oCamera;
using asset::oTavin;
constexpr int32_t kSoundOpening = 126;
constexpr int kStatePickUp = 6;

BW_OBJECT_EVENT(oInventory, Create, 0) {
  const Value inv = Global(Inventory);
  const Value bags = Member(inv, Bags);
  const Value b5 = bags[5];
  Self(depth) = -1000;
  Self(X) = Member(Value(oCamera), X).Get() + Member(b5, X).Get();
  Self(Y) = Member(Value(oCamera), Y).Get() + Member(b5, Y).Get();
  Member(b5, Status) = int64_t{1};
  Member(b5, Position) = 0;
  Self(OpenSpeed) = 0.1;
  for (int b = 1; b <= 4; ++b) Self(BagCount)[b] = Call(Inventory_CountBagItems, b);

  // A cursor remembered in an emptied bag goes to that bag's icon.
  const Value sb = Member(inv, SlotSelected)[0];
  if ((sb == 1 || sb == 2 || sb == 3 || sb == 4) && Self(BagCount)[sb.Int()].Get() == 0) {
    Member(inv, SlotSelected)[1] = sb;
    Member(inv, SlotSelected)[0] = int64_t{5};
  }
  Call(Inventory_Update);

  // A bag's icon is enabled while its bag item is owned; bag 0 is always there.
  static constexpr int kBagItem[5] = {-1, 49, 4, 50, 15};
  const int columns = Member(b5, Columns).Int();
  const Value icons = Member(b5, Slots);
  const Value states = Member(inv, ItemData);
  for (int i = 0; i < columns; ++i) {
    Value enabled = false;
    if (i == 0) enabled = true;
    else if (i < 5) enabled = Member(states[kBagItem[i]], Owns)[0].Get();
    Member(icons[i], Enabled) = enabled;
  }

  // The bag under the cursor (its icon or the bag itself) starts open; the others closed.
  const Value selected = Member(inv, SlotSelected);
  const Value cb = selected[0], cs = selected[1];
  for (int b = 0; b < 5; ++b) {
    const Value bag = bags[b];
    const bool open = (cb == 5 && cs == b) || (cb != 5 && cb == b);
    Member(bag, Status) = int64_t{open ? 2 : 0};
    Member(bag, Position) = open ? 1 : 0;
  }

  Self(MenuEnable) = false;
  Self(MenuItems) = 4;
  Self(MenuItemGrid) = Call(ds_grid_create, 2, Self(MenuItems).Get());
  static constexpr const char* kLabels[4] = {"EQUIP", "USE", "DROP", "INFO"};
  for (int i = 0; i < 4; ++i) {
    Call(ds_grid_set, Self(MenuItemGrid).Get(), 0, i, kLabels[i]);
    Call(ds_grid_set, Self(MenuItemGrid).Get(), 1, i, true);
  }
  Self(MenuSeperator) = Call(string_repeat, " ", 3);
  Self(MenuStr) = "";
  Self(MenuItemPos)[0] = 0;
  Call(draw_set_font, Global(Font_Small).Get());
  const int items = Self(MenuItems).Int();
  for (int i = 0; i < items; ++i) {
    const Value label = Call(ds_grid_get, Self(MenuItemGrid).Get(), 0, i);
    Self(MenuItemW)[i] = Call(string_width, label);
    Self(MenuStr) = Self(MenuStr).Get() + label + (i < items - 1 ? Self(MenuSeperator).Get() : Value(""));
    Self(MenuItemPos)[i + 1] = Call(string_width, Self(MenuStr).Get());
  }
  Self(MenuStrW) = Call(string_width, Self(MenuStr).Get());
  Self(MenuX) = Self(X).Get() + (Member(b5, W).Get() - Self(MenuStrW).Get()) / Value(2) + Value(1);
  Self(MenuY) = Self(Y).Get() + Member(b5, H).Get() - Value(13);
  Self(MenuSelectionIndex) = 0;

  Self(Fan) = int64_t{0};
  Self(FanXOffset) = 34;
  Self(FanPosition) = 0;
  Call(audio_play_sound, kSoundOpening, 1, false);

  Self(DB_Script) = 0;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(DBScriptFunction_Inventory_ItemInfo) =
      Call(method, Self(id), FunctionValue(oInventory_DBScriptFunction_Inventory_ItemInfo));
  Self(DBScript_Info) = Call(ds_grid_create, 3, 2);
  Call(ds_grid_set, Self(DBScript_Info).Get(), 0, 0, int64_t{0});  // show text
  Call(ds_grid_set, Self(DBScript_Info).Get(), 1, 0, Self(DBScriptFunction_Inventory_ItemInfo).Get());
  Call(ds_grid_set, Self(DBScript_Info).Get(), 2, 0, 1);
  Call(ds_grid_set, Self(DBScript_Info).Get(), 0, 1, int64_t{7});  // end, exit code 0
  Call(ds_grid_set, Self(DBScript_Info).Get(), 1, 1, 0);
  Global(Paused) = true;
}

// The item-info text of the slot under the cursor: its name, a caret (the dialogue box's title
// break) and its description.
BW_SCRIPT(oInventory_DBScriptFunction_Inventory_ItemInfo) {
  const Value inv = Global(Inventory);
  const Value selected = Member(inv, SlotSelected);
  const Value slot = Member(Member(inv, Bags)[selected[0].Int()].Get(), Slots)[selected[1].Int()];
  const Value cls = Member(slot, ItemClass), index = Member(slot, ItemIndex);
  Return(Call(Item_Name, cls, index, Member(slot, Amount).Get()) + Value(":^") + Call(Item_Info, cls, index));
}

BW_OBJECT_EVENT(oInventory, Destroy, 0) {
  Call(ds_grid_destroy, Self(DBScript_Info).Get());
  Call(ds_grid_destroy, Self(MenuItemGrid).Get());
  Global(InventoryInst) = noone;
  Global(Paused) = false;
  const Value bags = Member(Global(Inventory), Bags);
  for (int b = 0; b < 6; ++b) {
    const Value bag = bags[b];
    const Value status = Member(bag, Status);
    if (status == 1) {
      Member(bag, Status) = int64_t{2};
      Member(bag, Position) = 1;
    } else if (status == 3) {
      Member(bag, Status) = int64_t{0};
      Member(bag, Position) = 0;
    }
  }
  for (With w(*this, Value(oTavin)); w.Next();)
    if (Self(State).Get() != kStatePickUp) Call(UpdateState, 1);
}

}  // namespace bw::game::inventory_screen
