// `oShop`, the rectangle of a dungeon room that sells: its Create event works out how many items
// fit its width, gives a general shop its keeper (with the keeper's look chosen by the level) and
// two torches, puts the stock out and builds the purchase dialogue; its Destroy event takes the
// keeper and the dialogue's grid with it. The selling itself is in shop_purchase.cpp.

#include <initializer_list>
#include <utility>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::shop {

BW_VAR(ShopW);
BW_VAR(ShopType);
BW_VAR(RoomIndex);
BW_VAR(TileW);
BW_VAR(ShopH);
BW_VAR(TileH);
BW_VAR(ShopKeeperInst);
BW_VAR(ItemsSold);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Slots);
BW_VAR(Inventory);
BW_VAR(ShopInst);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Lighting);
BW_VAR(ChallengeOptions);
BW_VAR(ShopkeeperMarlow);
BW_VAR(UnusedShopKeepers);
BW_VAR(Lit);
BW_VAR(LightMaxRGB);
BW_VAR(LightIndex);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(Dialogue_Shop_NotEnoughRupees);
BW_VAR(Dialogue_Shop_AlreadyOwn);
BW_VAR(Dialogue_Shop_Downgrade);
BW_VAR(Dialogue_Shop_Cursed);
BW_VAR(Dialogue_Shop_MaxHearts);
BW_VAR(Dialogue_Shop_MaxSlots);
BW_VAR(DBScriptFunction_Shop_ItemName);
BW_VAR(DBScriptFunction_Shop_ItemInfo);
BW_VAR(DBScriptFunction_Shop_CheckCursed);
BW_VAR(DBScriptFunction_Shop_CheckAlreadyOwn);
BW_VAR(DBScriptFunction_Shop_CheckDowngrade);
BW_VAR(DBScriptFunction_Shop_CheckHearts);
BW_VAR(DBScriptFunction_Shop_CheckSlots);
BW_VAR(DBScriptFunction_Shop_CheckCost);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Shop_GetSlotCount);
BW_FUNCTION(Shop_CreateItem);
BW_FUNCTION(Shop_SpaceItems);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(oShop_DBScriptFunction_Shop_ItemName);
BW_FUNCTION(oShop_DBScriptFunction_Shop_ItemInfo);
BW_FUNCTION(oShop_DBScriptFunction_Shop_CheckCursed);
BW_FUNCTION(oShop_DBScriptFunction_Shop_CheckAlreadyOwn);
BW_FUNCTION(oShop_DBScriptFunction_Shop_CheckDowngrade);
BW_FUNCTION(oShop_DBScriptFunction_Shop_CheckHearts);
BW_FUNCTION(oShop_DBScriptFunction_Shop_CheckSlots);
BW_FUNCTION(oShop_DBScriptFunction_Shop_CheckCost);
BW_FUNCTION(array_create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ds_list_empty);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(irandom_range);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(ds_exists);
BW_FUNCTION(ds_grid_destroy);

namespace {

constexpr int32_t kDsGrid = 5;  // ds_exists type of a grid
constexpr int32_t sShopKeeper_Level10 = 669;
constexpr int32_t sShopKeeper_Level12 = 668;

// The keeper's look: level 10's own, level 12's special one for its first general shop, or the
// next numbered keeper not yet seen on this level.
Value KeeperSprite(RoutineFrame& f) {
  const Value level = f.Member(f.Global(Level), Index);
  if (level == 10) return sShopKeeper_Level10;
  if (level == 12 && !f.Global(ShopkeeperMarlow).Truthy()) {
    f.Global(ShopkeeperMarlow) = true;
    return sShopKeeper_Level12;
  }
  const Value unused = f.Global(UnusedShopKeepers);
  Value n;
  if (!f.Call(ds_list_empty, unused).Truthy()) {
    n = f.Call(ds_list_find_value, unused, 0);
    f.Call(ds_list_delete, unused, 0);
  } else {
    n = f.Call(irandom_range, 0, 21);
  }
  return f.Call(asset_get_index, Value("sShopKeeper") + f.Call(string, n));
}

// Two torches at the shop's top corners, dimmed for a small shop and brightened for a large one.
void ShopLights(RoutineFrame& f) {
  const Value layer = Value("ObjsDoors_") + f.Self(FloorLevelStr).Get();
  const Value torches[2] = {f.Self(x).Get(), f.Self(x).Get() + f.Self(ShopW).Get() - Value(16)};
  Value made[2];
  for (int i = 0; i < 2; ++i) {
    const Value init = f.NewStruct();
    f.Member(init, RoomIndex) = f.Self(RoomIndex).Get();
    f.Member(init, Lit) = true;
    made[i] = f.Call(instance_create_layer, torches[i], f.Self(y), layer, asset::oTorch, init);
  }
  const Value slots = f.Self(Slots);
  Value g;
  if (slots == 2)
    g = f.Member(made[0], LightMaxRGB).Get() - Value(0.075);
  else if (slots > Value(3))
    g = f.Member(made[0], LightMaxRGB).Get() + Value(0.1);
  else
    return;
  for (const Value& torch : made)
    f.Call(Lighting_UpdateLight_RGB, f.Self(RoomIndex), f.Member(torch, LightIndex), f.Array({g, g, g}));
}


// The purchase dialogue: the refusal texts, the methods bound to the shop and the 23-row script
// (the curse first; the item's name with Buy, Cancel and Info; then each refusal in turn, each
// with the refusal sound; the end without a sale in row 21, with one in row 22).
void BuildPurchaseDialogue(RoutineFrame& f) {
  f.Self(Dialogue_Shop_NotEnoughRupees) = "Sorry kid, you don't have enough rupees. Come back when you have more.";
  f.Self(Dialogue_Shop_AlreadyOwn) = "You already own that item.";
  f.Self(Dialogue_Shop_Downgrade) = "You can't downgrade your item.";
  f.Self(Dialogue_Shop_Cursed) = "Beat it kid!";
  f.Self(Dialogue_Shop_MaxHearts) = "You already have maximum heart containers.";
  f.Self(Dialogue_Shop_MaxSlots) = "You already have maximum inventory slots.";
  const Value me = f.Self(id);
  const std::pair<VariableName*, FunctionName*> methods[] = {
      {&DBScriptFunction_Shop_ItemName, &oShop_DBScriptFunction_Shop_ItemName},
      {&DBScriptFunction_Shop_ItemInfo, &oShop_DBScriptFunction_Shop_ItemInfo},
      {&DBScriptFunction_Shop_CheckCursed, &oShop_DBScriptFunction_Shop_CheckCursed},
      {&DBScriptFunction_Shop_CheckAlreadyOwn, &oShop_DBScriptFunction_Shop_CheckAlreadyOwn},
      {&DBScriptFunction_Shop_CheckDowngrade, &oShop_DBScriptFunction_Shop_CheckDowngrade},
      {&DBScriptFunction_Shop_CheckHearts, &oShop_DBScriptFunction_Shop_CheckHearts},
      {&DBScriptFunction_Shop_CheckSlots, &oShop_DBScriptFunction_Shop_CheckSlots},
      {&DBScriptFunction_Shop_CheckCost, &oShop_DBScriptFunction_Shop_CheckCost}};
  for (const auto& [var, fn] : methods) f.Self(*var) = f.Call(method, me, RoutineFrame::FunctionValue(*fn));
  const auto bound = [&](VariableName& var) { return f.Call(method, me, f.Self(var)); };
  constexpr int kRows = 23;
  const Value grid = f.Call(ds_grid_create, 5, kRows);
  f.Self(DB_Script) = grid;
  const auto row = [&](int r, std::initializer_list<Value> cells) {
    int col = 0;
    for (const Value& cell : cells) f.Call(ds_grid_set, grid, col++, r, cell);
  };
  row(0, {5, bound(DBScriptFunction_Shop_CheckCursed), 7, 1});
  row(1, {2, bound(DBScriptFunction_Shop_ItemName), 2, kRows - 2, kRows - 3});
  row(2, {5, bound(DBScriptFunction_Shop_CheckAlreadyOwn), 9, 3});
  row(3, {5, bound(DBScriptFunction_Shop_CheckDowngrade), 11, 4});
  row(4, {5, bound(DBScriptFunction_Shop_CheckHearts), 13, 5});
  row(5, {5, bound(DBScriptFunction_Shop_CheckSlots), 15, 6});
  row(6, {5, bound(DBScriptFunction_Shop_CheckCost), 17, kRows - 1});
  VariableName* const refusals[] = {&Dialogue_Shop_Cursed, &Dialogue_Shop_AlreadyOwn, &Dialogue_Shop_Downgrade,
                                    &Dialogue_Shop_MaxHearts, &Dialogue_Shop_MaxSlots, &Dialogue_Shop_NotEnoughRupees};
  for (int i = 0; i < 6; ++i) {
    row(7 + 2 * i, {6, 8 + 2 * i});
    row(8 + 2 * i, {4, f.Self(*refusals[i]).Get(), kRows - 2});
  }
  row(19, {6, 20});
  row(20, {0, bound(DBScriptFunction_Shop_ItemInfo), 1});
  row(21, {7, 0});
  row(22, {7, 1});
}

}  // namespace

BW_OBJECT_EVENT(oShop, Create, 0) {
  Self(TileW) = Self(ShopW).Get() / Value(8);
  // The template's shop handler sizes the counter wall from both, right after making the shop.
  Self(TileH) = Self(ShopH).Get() / Value(8);
  Self(ShopKeeperInst) = -4;
  Self(ItemsSold) = 0;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel));
  Self(Slots) = Call(Shop_GetSlotCount);
  Self(Inventory) = Call(array_create, Self(Slots), -4);
  if (Self(ShopType) == 0) {
    const Value init = NewStruct();
    Member(init, ShopType) = Self(ShopType).Get();
    const Value keeper = Call(instance_create_layer, Self(x).Get() + Self(ShopW).Get() / Value(2),
                              Self(y).Get() + Value(21), Value("Objs_") + Self(FloorLevelStr).Get(), asset::oShopKeeper,
                              init);
    Self(ShopKeeperInst) = keeper;
    Member(keeper, sprite_index) = KeeperSprite(*this);
    Member(keeper, ShopInst) = Self(id);
    const Value room = Member(Global(Level), Rooms)[Self(RoomIndex).Get().Int()].Get();
    if (Member(room, Lighting).Truthy() && Global(ChallengeOptions)[3] != 3) ShopLights(*this);
  }
  for (int32_t i = 0; Value(i) < Self(Slots).Get(); ++i) Call(Shop_CreateItem, i);
  Call(Shop_SpaceItems);
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  BuildPurchaseDialogue(*this);
}

BW_OBJECT_EVENT(oShop, Destroy, 0) {
  if (Self(ShopKeeperInst) != -4) Call(instance_destroy, Self(ShopKeeperInst));
  const Value grid = Self(DB_Script);
  if (Call(ds_exists, grid, kDsGrid).Truthy()) Call(ds_grid_destroy, grid);
}

// Gone with the room rather than destroyed, the shop still frees its grid.
BW_OBJECT_EVENT(oShop, CleanUp, 0) {
  const Value grid = Self(DB_Script);
  if (Call(ds_exists, grid, kDsGrid).Truthy()) Call(ds_grid_destroy, grid);
}

}  // namespace bw::game::shop
