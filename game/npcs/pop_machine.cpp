// `oPopMachine`, the soft-drink machine: five cans at 15 rupees each, sold through its own
// dialogue (the price with Buy, Cancel and Info; no cans left; too few rupees). Once the box has
// closed on a sale it hands a can over, sets the HUD's pending change to the price and counts the
// can off. It stands behind a wall of its own, under a grey light.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pop_machine {

// Create sets up the wall, the light, the stock and a script grid for the dialogue box; three
// scripts bound to the machine answer the grid's questions about cans, rupees and item text. Step
// opens the box when DB_Init is set, and DB_Started then marks a talk whose outcome is still to be
// settled. Once the box is gone, the global DB_ExitCode tells a sale (1) from another ending. The
// grid is made once, reused for each talk and freed in CleanUp.
BW_VAR(RoomIndex);
BW_VAR(FloorLevelStr);
BW_VAR(FloorLevel);
BW_VAR(WallInst);
BW_VAR(LightIndex);
BW_VAR(Cans);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(AddRupees);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(DBScriptFunction_PopMachine_ItemInfo);
BW_VAR(DBScriptFunction_PopMachine_CheckCans);
BW_VAR(DBScriptFunction_PopMachine_CheckCost);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);

BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Item_Info);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(PixelRender);
BW_FUNCTION(array_create);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(oPopMachine_DBScriptFunction_PopMachine_ItemInfo);
BW_FUNCTION(oPopMachine_DBScriptFunction_PopMachine_CheckCans);
BW_FUNCTION(oPopMachine_DBScriptFunction_PopMachine_CheckCost);

namespace {
constexpr int32_t kDsGrid = 5;  // ds_exists type of a grid
constexpr int32_t kPop = 35, kRupees = 40;
constexpr int32_t oItem_Pop = 199;
// Row 0 of the dialogue grid spells the price out in its text, so a change here needs the same
// change there.
constexpr int32_t kPrice = 15;
}  // namespace

BW_SCRIPT(oPopMachine_DBScriptFunction_PopMachine_ItemInfo) { Return(Call(Item_Info, kPop, 0)); }

BW_SCRIPT(oPopMachine_DBScriptFunction_PopMachine_CheckCans) { Return(Self(Cans).Get() > Value(0)); }

// Compares the rupees held and deducts nothing: 15 passes, 14 leads to the refusal in row 4.
BW_SCRIPT(oPopMachine_DBScriptFunction_PopMachine_CheckCost) {
  Return(Member(Member(Global(Inventory), ItemData)[kRupees].Get(), Amount).Get() >= Value(kPrice));
}

BW_OBJECT_EVENT(oPopMachine, Create, 0) {
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(x), Self(y));
  Self(FloorLevel) = Call(GetFloorLevelID, Self(FloorLevelStr));
  const Value wall = Call(WallObj_Create, Value("ObjsHigher_") + Self(FloorLevelStr).Get(), Self(x).Get() - Value(4),
                          Self(y), 5, 4);
  Member(wall, FloorLevel) = Self(FloorLevel).Get();
  // RoomIndex is read but not set in this event, so the instance must already carry it when Create
  // runs.
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x).Get() + Value(12), Self(y).Get() + Value(20),
                          0.4, Array({0.8, 0.8, 0.8}), true);
  Self(Cans) = 5;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  const Value me = Self(id);
  // The binding matters most for the can check, which reads Cans through Self and so must run as
  // this machine.
  Self(DBScriptFunction_PopMachine_ItemInfo) =
      Call(method, me, FunctionValue(oPopMachine_DBScriptFunction_PopMachine_ItemInfo));
  Self(DBScriptFunction_PopMachine_CheckCans) =
      Call(method, me, FunctionValue(oPopMachine_DBScriptFunction_PopMachine_CheckCans));
  Self(DBScriptFunction_PopMachine_CheckCost) =
      Call(method, me, FunctionValue(oPopMachine_DBScriptFunction_PopMachine_CheckCost));
  const Value grid = Call(ds_grid_create, 5, 8);
  Self(DB_Script) = grid;
  const Value info = Call(method, me, Self(DBScriptFunction_PopMachine_ItemInfo));
  const Value cans = Call(method, me, Self(DBScriptFunction_PopMachine_CheckCans));
  const Value cost = Call(method, me, Self(DBScriptFunction_PopMachine_CheckCost));
  // Each row holds a code, its argument and the rows to go to next. Buy leads from row 0 to 1;
  // with cans left that goes to 3, and with enough rupees to 7, which ends with exit code 1. A
  // failed check shows row 2 or 4 and ends at 6 with code 0, as Cancel does. Info shows row 5 and
  // returns to the menu.
  const Value rows[8][5] = {{2, "Pop: 15 rupees", 1, 6, 5},
                            {5, cans, 3, 2, 0},
                            {0, "No more cans left.", 6, 0, 0},
                            {5, cost, 7, 4, 0},
                            {0, "You don't have enough rupees.", 6, 0, 0},
                            {0, info, 0, 0, 0},
                            {7, 0, 0, 0, 0},
                            {7, 1, 0, 0, 0}};
  // ds_grid_set takes the column before the row, the reverse of the array's indexing.
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 5; ++col) Call(ds_grid_set, grid, col, row, rows[row][col]);
}

BW_OBJECT_EVENT(oPopMachine, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  // The step that opens the box returns here too, since the box now exists; the outcome is read on
  // the first step without it.
  if (!Self(DB_Started).Truthy() || Call(instance_exists, Global(DB_Inst)).Truthy()) return;
  if (Global(DB_ExitCode) == 1) {
    Global(Paused) = true;
    Call(HoldUpItem, Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", oItem_Pop));
    // The price replaces whatever change the HUD is still counting in.
    Member(asset::oHUD, AddRupees) = -kPrice;
    Self(Cans) -= 1;
  }
  // Cleared after a sale and a cancel alike; left set after a sale, the next step could find exit
  // code 1 again and hand out another can.
  Self(DB_Started) = false;
}

BW_OBJECT_EVENT(oPopMachine, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Call(array_create, 0));
  Call(draw_self);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oPopMachine, CleanUp, 0) {
  const Value grid = Self(DB_Script);
  if (Call(ds_exists, grid, kDsGrid).Truthy()) Call(ds_grid_destroy, grid);
}

}  // namespace bw::game::pop_machine
