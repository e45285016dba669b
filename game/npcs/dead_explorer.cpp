// `oDeadGuy`, a dead explorer lying in a dungeon room: a solid body that, when the hero talks to
// it, asks whether to search it. Three bodies in four carry loot; a search answered Yes either
// brings a curse or has the hero hold up a random item, and empties the body. A draw that names no
// item object (no class was allowed) gives nothing, as an empty body does.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::dead_explorer {

using asset::oCursed;
using asset::oDialogueBox;

// Links a fixed yes/no dialogue script to a single loot state held in ItemHolding. Create rolls
// that state and writes the script into a grid; Step hands the grid to a dialogue box, waits until
// the box is gone and then acts on the global DB_ExitCode. While the talk runs, the script calls
// back into the body to see whether loot remains, so an empty body ends with code 0 and only code
// 1 reaches the curse roll and GiveLoot. Destroy frees the grid.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(WallObj);
BW_VAR(ItemHolding);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DBScriptFunction_DeadGuy_CheckLoot);
BW_VAR(Dialogue_DeadGuy_Intro);
BW_VAR(Dialogue_DeadGuy_NoLoot);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Class);
BW_VAR(From);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Curses);

BW_FUNCTION(choose);
BW_FUNCTION(method);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Prob);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Item_Valid);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(MsgBox);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(oDeadGuy_DBScriptFunction_DeadGuy_CheckLoot);

namespace {
// Step types for column 0 of the dialogue grid; the type decides how the other columns of that row
// are read.
constexpr int64_t kYesNo = 1, kText = 0, kMethod = 5, kEnd = 7;
// Any value other than kNoLoot counts as loot, so the -99 marker passes the script's check before
// an item has been chosen.
constexpr int kLootUndrawn = -99, kNoLoot = -1;
constexpr int kItemSource = 2;
constexpr int kCurseOption = 8;
constexpr int oItem_Pendant = 197, oItem_Magic_Large = 189;
constexpr int kPendantOfRevival = 3;
}  // namespace

// Whether the body still carries loot; bound to the explorer.
BW_SCRIPT(oDeadGuy_DBScriptFunction_DeadGuy_CheckLoot) { Return(Self(ItemHolding) != kNoLoot); }

BW_OBJECT_EVENT(oDeadGuy, Create, 0) {
  Self(image_index) = Call(choose, 0, 1, 2, 3);
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(WallObj) = Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr).Get(), Self(x).Get() - Value(8),
                       Self(y).Get() - Value(16), 2, 1, Value(), Value(), Value());
  // Only the presence of loot is settled here; the item itself is drawn during a successful
  // search.
  Self(ItemHolding) = Call(Prob, 0.75).Truthy() ? kLootUndrawn : kNoLoot;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(DBScriptFunction_DeadGuy_CheckLoot) =
      Call(method, Self(id).Get(), FunctionValue(oDeadGuy_DBScriptFunction_DeadGuy_CheckLoot));
  Self(Dialogue_DeadGuy_Intro) = "Looks like a dead explorer! Search his body for loot?";
  Self(Dialogue_DeadGuy_NoLoot) = "Nothing was found.";
  Self(DB_Script) = Call(ds_grid_create, 5, 5);
  const Value grid = Self(DB_Script).Get();
  // Each grid row is one step: type, content, then the next row or rows. Yes on row 0 goes to row
  // 1 and No to row 3. Row 1 goes to row 4 if loot remains, otherwise to row 2, whose text leads
  // to row 3. Rows 3 and 4 end with exit codes 0 and 1.
  Call(ds_grid_set, grid, 0, 0, kYesNo);
  Call(ds_grid_set, grid, 1, 0, Self(Dialogue_DeadGuy_Intro).Get());
  Call(ds_grid_set, grid, 2, 0, 1);
  Call(ds_grid_set, grid, 3, 0, 3);
  Call(ds_grid_set, grid, 0, 1, kMethod);
  // Binding to this body makes the check read its own ItemHolding when the dialogue box calls it.
  Call(ds_grid_set, grid, 1, 1, Call(method, Self(id).Get(), Self(DBScriptFunction_DeadGuy_CheckLoot).Get()));
  Call(ds_grid_set, grid, 2, 1, 4);
  Call(ds_grid_set, grid, 3, 1, 2);
  Call(ds_grid_set, grid, 0, 2, kText);
  Call(ds_grid_set, grid, 1, 2, Self(Dialogue_DeadGuy_NoLoot).Get());
  Call(ds_grid_set, grid, 2, 2, 3);
  Call(ds_grid_set, grid, 0, 3, kEnd);
  Call(ds_grid_set, grid, 1, 3, 0);
  Call(ds_grid_set, grid, 0, 4, kEnd);
  Call(ds_grid_set, grid, 1, 4, 1);
}

// The loot drawn from the body: an item held up, or nothing when the draw names no item object
// or the item it made has no valid index.
void GiveLoot(RoutineFrame& f) {
  const Value object = f.Call(ObjIndexFromItemClass, f.Call(Probs_RandomItemClass, kItemSource));
  // Leaving before the create call matters because -1 is no object to instantiate.
  if (object == -1) {
    f.Self(ItemHolding) = kNoLoot;
    return;
  }
  const Value preset = RoutineFrame::NewStruct();
  RoutineFrame::Member(preset, From) = kItemSource;
  const Value px = f.Self(x).Get(), py = f.Self(y).Get();
  Value item = f.Call(instance_create_layer, px, py, "ObjsHigher_Upper", object, preset);
  // The index is known only once the item exists, so the pendant is created, checked and then
  // swapped for another object with the same preset and position.
  if (RoutineFrame::Member(item, object_index) == oItem_Pendant &&
      RoutineFrame::Member(item, Index) == kPendantOfRevival) {
    f.Call(instance_destroy, item);
    item = f.Call(instance_create_layer, px, py, "ObjsHigher_Upper", oItem_Magic_Large, preset);
  }
  if (f.Call(Item_Valid, RoutineFrame::Member(item, Class).Get(), RoutineFrame::Member(item, Index).Get()).Truthy()) {
    f.Call(HoldUpItem, item);
  } else {
    f.Call(instance_destroy, item);
    // Marks the failed draw so that Step shows its message; after a success ItemHolding stays at
    // kLootUndrawn until Step clears it.
    f.Self(ItemHolding) = kNoLoot;
  }
}

BW_OBJECT_EVENT(oDeadGuy, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  // A box created just above still exists, so this waits for a later step. DB_Started keeps the
  // exit code from being handled twice.
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst).Get()).Truthy()) {
    if (Global(DB_ExitCode) == 1) {
      Global(Paused) = true;
      const Value level = Member(Global(Level).Get(), Index);
      const Value factor = Global(ChallengeMaxArray_Curses)[Global(ChallengeOptions)[kCurseOption].Int()].Get();
      // A hero already cursed skips the roll and goes straight to the loot. The 0.15 lies outside
      // the factor: level 4 with factor 4 gives (0.04 + 0.02) * 4 + 0.15 = 0.39.
      if (!Global(Cursed).Truthy() &&
          Call(Prob, (Value(0.04) + Value(0.005) * level) * factor + Value(0.15)).Truthy()) {
        Call(instance_create_layer, Self(x).Get(), Self(y).Get() - Value(18), "ObjsHighest", oCursed);
      } else {
        if (Self(ItemHolding) == kLootUndrawn) GiveLoot(*this);
        // Tested after GiveLoot rather than as its else, because GiveLoot may have just set
        // kNoLoot.
        if (Self(ItemHolding) == kNoLoot) Call(MsgBox, "Nothing was found.");
      }
      // A curse uses up the loot too. Answering No never gets here, so the body can be searched
      // again.
      Self(ItemHolding) = kNoLoot;
    }
    Self(DB_Started) = false;
  }
}

BW_OBJECT_EVENT(oDeadGuy, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}));
  Call(draw_self);
  Call(shader_reset);
}

// The runtime does not garbage-collect ds grids, so the one made in Create has to be released by
// hand.
BW_OBJECT_EVENT(oDeadGuy, Destroy, 0) { Call(ds_grid_destroy, Self(DB_Script).Get()); }

}  // namespace bw::game::dead_explorer
