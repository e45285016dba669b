// `oHungryGuy`, a starving traveller: once he knows the hero carries something he eats (any food,
// any can of pop, the fifth potion) he begs for it, and on Yes takes one unit of the cheapest such
// item from the bags and pays a coin above the hero's head; after that he is full. The test of what
// the hero carries looks at every slot, the meal only at the owned, usable ones; when the meal then
// finds nothing to take he says so and stays hungry.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::hungry_traveller {

using asset::oDialogueBox;
using asset::oTavin;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_index);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(WallObj);
BW_VAR(ReceivedFood);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DBScriptFunction_HungryGuy_ReceivedFood);
BW_VAR(DBScriptFunction_HungryGuy);
BW_VAR(Dialogue_HungryGuy);
BW_VAR(Dialogue_HungryGuy_NotEnough);
BW_VAR(Dialogue_Thanks);
BW_VAR(Dialogue_BeatIt);
BW_VAR(Dialogue_ReceivedFood);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Owns);
BW_VAR(SlotCount);
BW_VAR(Slots);
BW_VAR(Locked);
BW_VAR(Ignore);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Setup);

BW_FUNCTION(choose);
BW_FUNCTION(method);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(FoodHearts);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(Rupee_Init);
BW_FUNCTION(UpdateState);
BW_FUNCTION(MsgBox);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(oHungryGuy_DBScriptFunction_HungryGuy_ReceivedFood);
BW_FUNCTION(oHungryGuy_DBScriptFunction_HungryGuy);

namespace {
// Kinds of dialogue grid row, kept in column 0: a line of text, a Yes/No question, a method whose
// result picks the next row, and the end of the talk with its exit code in column 1.
constexpr int64_t kText = 0, kYesNo = 1, kMethod = 5, kEnd = 7;
constexpr int kFood = 13, kPop = 35, kPotion = 36;
constexpr int kGoldenEgg = 51, kFifthPotion = 4;
constexpr int kCoin = 40, kShownSpawn = 9;
constexpr int kEggSource = 8, kMealSource = 5;
constexpr int kTreasureOpening = 8;
constexpr int kPaySound = 108;
constexpr int kBags = 6;
// Starting value of the search in Meal. An item is taken only if its value is below this, so a
// food for which FoodHearts gave 100 or more would be passed over.
constexpr double kNothingEaten = 100;
const char* const kNothingToTake = "Oh... I can't take any of that after all. Keep it, traveller.";
}  // namespace

// Bound to the traveller in Create, so Self is him. True sends the talk from row 0 of the grid
// straight to the line of a fed man.
BW_SCRIPT(oHungryGuy_DBScriptFunction_HungryGuy_ReceivedFood) { Return(Self(ReceivedFood).Get()); }

// Whether the hero carries anything the traveller eats; bound to the traveller.
BW_SCRIPT(oHungryGuy_DBScriptFunction_HungryGuy) {
  // An undefined index accepts any item of the class, while the potion is asked for by index 4,
  // counted from zero. Potions 0 to 3 alone therefore leave him asking for food instead of
  // begging.
  Return(Call(Inventory_ItemExists, kFood, Value()).Truthy() || Call(Inventory_ItemExists, kPop, Value()).Truthy() ||
         Call(Inventory_ItemExists, kPotion, kFifthPotion).Truthy());
}

BW_OBJECT_EVENT(oHungryGuy, Create, 0) {
  Self(image_index) = Call(choose, 0, 1, 2, 3);
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  // The layer name needs FloorLevelStr, which needs FloorLevel, so these steps keep their order.
  // The wall goes 8 left of and 16 above his position: for (200, 100) it is made at (192, 84).
  Self(WallObj) = Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr).Get(), Self(x).Get() - Value(8),
                       Self(y).Get() - Value(16), 2, 1, Value(), Value(), Value());
  Self(ReceivedFood) = false;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  // The methods and texts have to be set before the grid below is filled, because its rows take
  // the values they have at that moment.
  Self(DBScriptFunction_HungryGuy_ReceivedFood) =
      Call(method, Self(id).Get(), FunctionValue(oHungryGuy_DBScriptFunction_HungryGuy_ReceivedFood));
  Self(DBScriptFunction_HungryGuy) = Call(method, Self(id).Get(), FunctionValue(oHungryGuy_DBScriptFunction_HungryGuy));
  Self(Dialogue_HungryGuy) = "I'm very hungry and weak, will you spare me some of your food?";
  Self(Dialogue_HungryGuy_NotEnough) = "I'm very hungry and weak. Please bring me some food if you find any.";
  Self(Dialogue_Thanks) = "Thank you kind traveller! Here is some money.";
  Self(Dialogue_BeatIt) = "Very well, hopefully I will survive the night.";
  Self(Dialogue_ReceivedFood) = "I am full now, thank you for your generosity.";
  // Columns: 0 the kind, 1 the text, method or exit code, 2 the next row, 3 the next row on No or
  // false. Rows 0 and 1 only choose a path and show nothing.
  Self(DB_Script) = Call(ds_grid_create, 5, 9);
  const Value grid = Self(DB_Script).Get();
  const Value id_ = Self(id).Get();
  Call(ds_grid_set, grid, 0, 0, kMethod);
  Call(ds_grid_set, grid, 1, 0, Call(method, id_, Self(DBScriptFunction_HungryGuy_ReceivedFood).Get()));
  Call(ds_grid_set, grid, 2, 0, 3);
  Call(ds_grid_set, grid, 3, 0, 1);
  Call(ds_grid_set, grid, 0, 1, kMethod);
  Call(ds_grid_set, grid, 1, 1, Call(method, id_, Self(DBScriptFunction_HungryGuy).Get()));
  Call(ds_grid_set, grid, 2, 1, 2);
  Call(ds_grid_set, grid, 3, 1, 5);
  Call(ds_grid_set, grid, 0, 2, kYesNo);
  Call(ds_grid_set, grid, 1, 2, Self(Dialogue_HungryGuy).Get());
  Call(ds_grid_set, grid, 2, 2, 4);
  Call(ds_grid_set, grid, 3, 2, 6);
  Call(ds_grid_set, grid, 0, 3, kText);
  Call(ds_grid_set, grid, 1, 3, Self(Dialogue_ReceivedFood).Get());
  Call(ds_grid_set, grid, 2, 3, 7);
  // Reached by Yes in row 2, this is the one path to row 8 and exit code 1, which makes Step call
  // Meal. The lines in rows 3, 5 and 6 go to row 7 and end with 0.
  Call(ds_grid_set, grid, 0, 4, kText);
  Call(ds_grid_set, grid, 1, 4, Self(Dialogue_Thanks).Get());
  Call(ds_grid_set, grid, 2, 4, 8);
  Call(ds_grid_set, grid, 0, 5, kText);
  Call(ds_grid_set, grid, 1, 5, Self(Dialogue_HungryGuy_NotEnough).Get());
  Call(ds_grid_set, grid, 2, 5, 7);
  Call(ds_grid_set, grid, 0, 6, kText);
  Call(ds_grid_set, grid, 1, 6, Self(Dialogue_BeatIt).Get());
  Call(ds_grid_set, grid, 2, 6, 7);
  Call(ds_grid_set, grid, 0, 7, kEnd);
  Call(ds_grid_set, grid, 1, 7, 0);
  Call(ds_grid_set, grid, 0, 8, kEnd);
  Call(ds_grid_set, grid, 1, 8, 1);
}

// What an item is worth to the traveller, the cheapest taken first; nothing for what he does not eat.
bool MealValue(RoutineFrame& f, const Value& cls, const Value& index, Value* value) {
  // The golden egg counts 0 and so goes ahead of pop and potion; other food counts its hearts.
  // Two-heart food (2) goes before pop (3), and pop before the fifth potion (8).
  if (cls == kFood) {
    *value = index == kGoldenEgg ? Value(0) : f.Call(FoodHearts, index);
  } else if (cls == kPop) {
    *value = 3;
  } else if (cls == kPotion && index == kFifthPotion) {
    *value = 8;
  } else {
    // Leaves *value as it was, so a caller may use it only after true.
    return false;
  }
  return true;
}

// Takes one unit of the cheapest eaten item of the owned bags and pays for it.
void Meal(RoutineFrame& f) {
  Value best = kNothingEaten;
  int bag = -1, slot = -1;
  const Value bags = RoutineFrame::Member(f.Global(Inventory).Get(), Bags);
  for (int i = 0; i < kBags; ++i) {
    const Value b = bags[i];
    if (!RoutineFrame::Member(b, Owns).Truthy()) continue;
    const Value slots = RoutineFrame::Member(b, Slots);
    const int count = RoutineFrame::Member(b, SlotCount).Int();
    for (int j = 0; j < count; ++j) {
      const Value s = slots[j];
      if (RoutineFrame::Member(s, Locked).Truthy() || RoutineFrame::Member(s, Ignore).Truthy()) continue;
      Value value;
      if (!MealValue(f, RoutineFrame::Member(s, ItemClass), RoutineFrame::Member(s, ItemIndex), &value)) continue;
      // Strictly less keeps the first of equals, by bag and then by slot: a pop worth 3 in bag 0,
      // slot 2 stays chosen over a three-heart food in bag 1, slot 0.
      if (value < best) {
        best = value;
        bag = i;
        slot = j;
      }
    }
  }
  // Returning here skips the coin, the pause and ReceivedFood, so he can beg again at the next
  // talk.
  if (bag == -1) {
    f.Call(MsgBox, kNothingToTake);
    return;
  }
  const Value chosen = RoutineFrame::Member(bags[bag], Slots)[slot];
  const Value cls = RoutineFrame::Member(chosen, ItemClass), index = RoutineFrame::Member(chosen, ItemIndex);
  // Taken from the hero, not the traveller: with the hero at (128, 160) the coin is made at (128,
  // 144).
  const Value coinX = RoutineFrame::Member(oTavin, x).Get(), coinY = RoutineFrame::Member(oTavin, y) - Value(16);
  if (cls == kFood && index == kGoldenEgg) {
    const Value coin = f.Call(ItemSpawn, kCoin, coinX, coinY, kEggSource, kShownSpawn, f.Self(FloorLevel).Get(), Value());
    RoutineFrame::Member(coin, Setup) = false;
    // Runs as the coin, so Rupee_Init acts on it and not on the traveller. The coin for any other
    // meal gets no fixed 500.
    for (With w(f, coin); w.Next();) f.Call(Rupee_Init, 500);
  } else {
    f.Call(ItemSpawn, kCoin, coinX, coinY, kMealSource, kShownSpawn, f.Self(FloorLevel).Get(), Value());
  }
  f.Call(audio_play_sound, kPaySound, 1, false);
  for (With w(f, Value(oTavin)); w.Next();) f.Call(UpdateState, kTreasureOpening, Value());
  f.Global(Paused) = true;
  // The amount -1 takes a single unit, and the pair names the exact slot found above. The fifth
  // potion in bag 1, slot 2 gives Inventory_Add(36, 4, -1, [1, 2]).
  f.Call(Inventory_Add, cls, index, -1, RoutineFrame::Array({bag, slot}));
  // The With loops are over, so Self is the traveller again.
  f.Self(ReceivedFood) = true;
}

BW_OBJECT_EVENT(oHungryGuy, Step, 0) {
  // Cleared in the same step, so one request opens one box; DB_Started then marks that a box is
  // being waited for.
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  // The exit code counts only once the box has gone. Clearing DB_Started uses it up; otherwise a
  // code of 1 would start another meal at every later step.
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst).Get()).Truthy()) {
    if (Global(DB_ExitCode) == 1) Meal(*this);
    Self(DB_Started) = false;
  }
}

BW_OBJECT_EVENT(oHungryGuy, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

// GameMaker does not garbage collect a ds_grid, so it has to be freed by hand with its owner.
BW_OBJECT_EVENT(oHungryGuy, Destroy, 0) { Call(ds_grid_destroy, Self(DB_Script).Get()); }

}  // namespace bw::game::hungry_traveller
