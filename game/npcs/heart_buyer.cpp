// `oHeartGuy`, a hovering stranger who buys the hero's health (Type 1) or all of his magic (any
// other Type) for a coin: he asks whether the hero has enough to sell, makes his offer, and on Yes
// vanishes, takes his price 30 steps later, drops the coin where he floated and leaves for good.
// The depth-sorted drawing object draws him.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::heart_buyer {

using asset::oDialogueBox;
using asset::oPoofLarge;
using asset::oTavin;
using asset::sShadow;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Type);
BW_VAR(FlyingFrame);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(z);
BW_VAR(Disappear);
BW_VAR(Disappeared);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DBScriptFunction_HeartGuy);
BW_VAR(DBScriptFunction_MagicGuy);
BW_VAR(Dialogue_HeartGuy);
BW_VAR(Dialogue_HeartGuy_NotEnough);
BW_VAR(Dialogue_MagicGuy);
BW_VAR(Dialogue_MagicGuy_NotEnough);
BW_VAR(Dialogue_ThanksSucker);
BW_VAR(Dialogue_BeatIt);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);

BW_FUNCTION(method);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(sin);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(UpdateState);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(oHeartGuy_DBScriptFunction_HeartGuy);
BW_FUNCTION(oHeartGuy_DBScriptFunction_MagicGuy);

namespace {
constexpr int64_t kText = 0, kYesNo = 1, kMethod = 5, kEnd = 7;
constexpr int kHealth = 17, kMagic = 26;
constexpr int kCoin = 40, kItemSource = 2, kShownSpawn = 9;
constexpr int kTreasureOpening = 8;
constexpr int kSaleSound = 108;
}  // namespace

// Whether the hero has health or magic enough to sell; bound to the buyer.
BW_SCRIPT(oHeartGuy_DBScriptFunction_HeartGuy) {
  Return(Member(Member(Global(Inventory).Get(), ItemData)[kHealth].Get(), Amount) >= 3);
}
BW_SCRIPT(oHeartGuy_DBScriptFunction_MagicGuy) {
  Return(Member(Member(Global(Inventory).Get(), ItemData)[kMagic].Get(), Amount) > 33);
}

BW_OBJECT_EVENT(oHeartGuy, Create, 0) {
  Self(visible) = false;
  Self(FlyingFrame) = 0;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(z) = 5;
  Self(sprite_index) = Call(asset_get_index, Value("sHeartGuy") + Call(string, Self(Type).Get()));
  if (Self(Type) == 2) Self(image_speed) = Self(image_speed).Get() / Value(2);
  Self(Disappear) = false;
  Self(Disappeared) = false;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(DBScriptFunction_HeartGuy) = Call(method, Self(id).Get(), FunctionValue(oHeartGuy_DBScriptFunction_HeartGuy));
  Self(DBScriptFunction_MagicGuy) = Call(method, Self(id).Get(), FunctionValue(oHeartGuy_DBScriptFunction_MagicGuy));
  Self(Dialogue_HeartGuy) =
      "Hi, I'm fealing weak, can you\\spare me 3/4 of your health?\\I'll give you all of my rupees\\in exchange.";
  Self(Dialogue_HeartGuy_NotEnough) =
      "Hi, I'm looking to buy health from someone. Looks like you don't have enough to spare. Come back when you "
      "have more.";
  Self(Dialogue_MagicGuy) =
      "Hi, I'm fealing weak, can you\\spare me all of your magic?\\I'll give you all of my rupees\\in exchange.";
  Self(Dialogue_MagicGuy_NotEnough) =
      "Hi, I'm looking to buy magic from someone. Looks like you don't have enough to spare. Come back when you "
      "have more.";
  Self(Dialogue_ThanksSucker) = "Haha, thanks sucker!";
  Self(Dialogue_BeatIt) = "Fine, beat it kid";
  Self(DB_Script) = Call(ds_grid_create, 5, 7);
  const Value grid = Self(DB_Script).Get();
  const bool health = Self(Type) == 1;
  const Value test = health ? Self(DBScriptFunction_HeartGuy).Get() : Self(DBScriptFunction_MagicGuy).Get();
  const Value offer = health ? Self(Dialogue_HeartGuy).Get() : Self(Dialogue_MagicGuy).Get();
  const Value refusal = health ? Self(Dialogue_HeartGuy_NotEnough).Get() : Self(Dialogue_MagicGuy_NotEnough).Get();
  Call(ds_grid_set, grid, 0, 0, kMethod);
  Call(ds_grid_set, grid, 1, 0, Call(method, Self(id).Get(), test));
  Call(ds_grid_set, grid, 2, 0, 1);
  Call(ds_grid_set, grid, 3, 0, 3);
  Call(ds_grid_set, grid, 0, 1, kYesNo);
  Call(ds_grid_set, grid, 1, 1, offer);
  Call(ds_grid_set, grid, 2, 1, 2);
  Call(ds_grid_set, grid, 3, 1, 4);
  Call(ds_grid_set, grid, 0, 2, kText);
  Call(ds_grid_set, grid, 1, 2, Self(Dialogue_ThanksSucker).Get());
  Call(ds_grid_set, grid, 2, 2, 6);
  Call(ds_grid_set, grid, 0, 3, kText);
  Call(ds_grid_set, grid, 1, 3, refusal);
  Call(ds_grid_set, grid, 2, 3, 5);
  Call(ds_grid_set, grid, 0, 4, kText);
  Call(ds_grid_set, grid, 1, 4, Self(Dialogue_BeatIt).Get());
  Call(ds_grid_set, grid, 2, 4, 5);
  Call(ds_grid_set, grid, 0, 5, kEnd);
  Call(ds_grid_set, grid, 1, 5, 0);
  Call(ds_grid_set, grid, 0, 6, kEnd);
  Call(ds_grid_set, grid, 1, 6, 1);
}

BW_OBJECT_EVENT(oHeartGuy, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst).Get()).Truthy()) {
    if (Global(DB_ExitCode) == 1) {
      Self(Disappear) = true;
      for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kTreasureOpening, Value());
      Global(Paused) = true;
    }
    Self(DB_Started) = false;
  }
  if (!Self(Disappeared).Truthy()) {
    Self(FlyingFrame) += 0.125;
    Self(z) += Call(sin, Self(FlyingFrame).Get()) * Value(0.4);
  }
  if (Self(Disappear).Truthy()) {
    Call(instance_create_layer, Self(x).Get(), Self(y).Get() - Self(z).Get() - Value(8), "ObjsHigher_Upper", oPoofLarge);
    Self(alarm)[0] = 30;
    Self(Disappear) = false;
    Self(Disappeared) = true;
  }
}

// The sale, 30 steps after the buyer vanished.
BW_OBJECT_EVENT(oHeartGuy, Alarm, 0) {
  const Value records = Member(Global(Inventory).Get(), ItemData);
  if (Self(Type) == 1) {
    Call(HealthAdd, Value(0) - Member(records[kHealth], Amount).Get() * Value(0.75), Value());
  } else if (Self(Type) == 2) {
    Member(records[kMagic], Amount) = 0;
  }
  Call(ItemSpawn, kCoin, Self(x).Get(), Self(y).Get() - Value(2) - Self(z).Get(), kItemSource, kShownSpawn,
       Self(FloorLevel).Get(), Value());
  Call(audio_play_sound, kSaleSound, 1, false);
  Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oHeartGuy, Draw, 0) {
  if (Self(Disappeared).Truthy()) return;
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite, sShadow, 0, Self(x).Get(), Self(y).Get());
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get() - Self(z).Get());
  Call(shader_reset);
}

BW_OBJECT_EVENT(oHeartGuy, Destroy, 0) { Call(ds_grid_destroy, Self(DB_Script).Get()); }

}  // namespace bw::game::heart_buyer
