// `oClawMachine`, the prize cabinet: a dialogue offers one play for 10 rupees; once paid, the
// player steers the claw and drops it, and it goes down, closes, lifts and carries itself back to
// the chute. Whether it brings a prize is drawn before it moves (65 in 100 plays win); a win
// gives the hero a random item of the machine's prize list to hold up. Each machine holds five
// prizes and gives its heart container and its wishing stone once at most. The rest of the game
// is paused while it runs.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::claw_machine {

using asset::oDialogueBox;
using asset::oHUD;
using asset::oTavin;
using asset::sClawMachine_Ball;
using asset::sClawMachine_Claw;
using asset::sClawMachine_Pile;
using asset::sndClawMachine_Bottom;
using asset::sndClawMachine_Drop;
using asset::sndClawMachine_Lift;
using asset::sndClawMachine_Lose;
using asset::sndClawMachine_Motor;
using asset::sndClawMachine_Music;
using asset::sndClawMachine_Release;
using asset::sndClawMachine_Win;

BW_VAR(FloorLevelStr);
BW_VAR(FloorLevel);
BW_VAR(WallInst);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(ClawX);
BW_VAR(ClawY);
BW_VAR(ClawDirX);
BW_VAR(ClawSpeedX);
BW_VAR(ClawSpeedY);
BW_VAR(ClawImg);
BW_VAR(DropItem);
BW_VAR(DropItemY);
BW_VAR(DropItemSpeed);
BW_VAR(DropWanted);
BW_VAR(Win);
BW_VAR(WinRate);
BW_VAR(HeartContainerAvailable);
BW_VAR(WishStoneAvailable);
BW_VAR(Prizes);
BW_VAR(State);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DBScriptFunction_ClawMachine_ItemInfo);
BW_VAR(DBScriptFunction_ClawMachine_CheckCost);
BW_VAR(DBScriptFunction_ClawMachine_CheckPrizes);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(AddRupees);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Setup);
BW_VAR(From);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(Prob);
BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(clamp);
BW_FUNCTION(choose);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Gem_PickIndex);
BW_FUNCTION(Vuderedo_PickIndex);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(oClawMachine_DBScriptFunction_ClawMachine_ItemInfo);
BW_FUNCTION(oClawMachine_DBScriptFunction_ClawMachine_CheckCost);
BW_FUNCTION(oClawMachine_DBScriptFunction_ClawMachine_CheckPrizes);

namespace {

constexpr int kIdle = 0, kSteering = 2, kDropping = 3, kAtBottom = 4, kReturning = 5, kAtChute = 6, kPrizeFallen = 7,
              kFinishing = 8;
constexpr int kPrice = 10;
constexpr int kRupees = 40;
constexpr int kHeroIdle = 0, kHeroStanding = 1;
// Item classes of the prize list.
constexpr int kFood = 13, kGem = 14, kHeartContainer = 18, kVuderedo = 23, kMagicRefill = 27, kOrb = 33,
              kWishStone = 47, kCoupon = 48;
constexpr int kCommon[] = {kCoupon, kGem, kVuderedo, kMagicRefill, kOrb};

void AddTimes(RoutineFrame& f, const Value& list, int itemClass, int times) {
  for (int i = 0; i < times; ++i) f.Call(ds_list_add, list, itemClass);
}

// The prize of a winning play: a class drawn from the list, its item made and held up by the hero.
void HandOutPrize(RoutineFrame& f) {
  const Value list = f.Call(ds_list_create);
  if (f.Call(Item_Allowed, kFood).Truthy()) {
    AddTimes(f, list, kFood, 75);
  } else {
    for (int c : kCommon) AddTimes(f, list, c, 15);
  }
  for (int c : kCommon) AddTimes(f, list, c, 4);
  if (f.Self(WishStoneAvailable).Truthy()) f.Call(ds_list_add, list, kWishStone);
  if (f.Call(Item_Allowed, kHeartContainer).Truthy() && f.Self(HeartContainerAvailable).Truthy())
    f.Call(ds_list_add, list, kHeartContainer);
  f.Call(ds_list_shuffle, list);
  const Value itemClass = f.Call(ds_list_find_value, list, 0);
  Value index = 0;
  switch (itemClass.Int()) {
    case kFood: index = f.Call(choose, 4, 5); break;
    case kCoupon: index = f.Call(choose, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 3, 4, 5, 2); break;
    case kVuderedo: index = f.Call(Vuderedo_PickIndex); break;
    case kGem: index = f.Call(Gem_PickIndex); break;
    case kOrb: index = 2; break;
    default: break;
  }
  f.Call(ds_list_destroy, list);
  if (itemClass == kHeartContainer) f.Self(HeartContainerAvailable) = false;
  if (itemClass == kWishStone) f.Self(WishStoneAvailable) = false;
  const Value fields = RoutineFrame::NewStruct();
  RoutineFrame::Member(fields, From) = 2;
  const Value item = f.Call(instance_create_layer, f.Self(x), f.Self(y), "ObjsHigher_Upper",
                            f.Call(ObjIndexFromItemClass, itemClass), fields);
  for (With w(f, item); w.Next();) {
    f.Self(Setup) = false;
    f.Self(Amount) = 1;
    f.Call(Item_SetIndex, index);
  }
  f.Call(HoldUpItem, item);
}

// A drop asked for while the claw is still over the chute (6 pixels or less from its rest) is not
// taken there, but it is kept: the claw carries itself on to the right and drops as soon as it is
// past the chute. A press the machine forgot would leave the player steering a claw that creeps a
// tenth of a pixel a frame, with the drop key and the pause shut: a play with no way to its end.
void Steer(RoutineFrame& f) {
  if (f.Self(DropWanted).Truthy()) {
    f.Self(ClawDirX) = 1;
  } else if (f.Call(input_check, "left").Truthy()) {
    f.Self(ClawDirX) = -1;
  } else if (f.Call(input_check, "right").Truthy()) {
    f.Self(ClawDirX) = 1;
  } else {
    f.Self(ClawDirX) = 0;
    f.Call(audio_stop_sound, sndClawMachine_Motor);
  }
  f.Self(ClawX) += f.Self(ClawSpeedX) * f.Self(ClawDirX);
  if (f.Self(ClawDirX) != 0 && !f.Call(audio_is_playing, sndClawMachine_Motor).Truthy())
    f.Call(audio_play_sound, sndClawMachine_Motor, 1, true);
  const bool sword = f.Call(input_check_pressed, "sword").Truthy();
  if (!(f.Self(ClawX) > 6)) {
    if (sword) f.Self(DropWanted) = true;
  } else if (sword || f.Self(DropWanted).Truthy()) {
    f.Self(DropWanted) = false;
    f.Self(State) = kDropping;
    f.Self(ClawImg) = 1;
    f.Call(audio_stop_sound, sndClawMachine_Motor);
    f.Call(audio_play_sound, sndClawMachine_Drop, 1, false);
  }
}

void RunState(RoutineFrame& f) {
  switch (f.Self(State).Int()) {
    case kIdle:
      f.Self(ClawImg) = 0;
      f.Self(DropItem) = false;
      f.Self(DropItemY) = 0;
      f.Self(DropItemSpeed) = 0.25;
      f.Self(DropWanted) = false;
      f.Self(Win) = f.Call(Prob, f.Self(WinRate));
      break;
    case kSteering:
      Steer(f);
      break;
    case kDropping:
      f.Self(ClawY) += f.Self(ClawSpeedY);
      if (f.Self(ClawY) > 4) {
        f.Self(State) = kAtBottom;
        f.Self(alarm)[0] = 45;
        f.Call(audio_play_sound, sndClawMachine_Bottom, 1, false);
      }
      break;
    case kReturning:
      f.Self(ClawX) -= f.Self(ClawSpeedX);
      f.Self(ClawY) -= f.Self(ClawSpeedY);
      if (f.Self(ClawX) <= 0 && f.Self(ClawY) <= 0) {
        f.Call(audio_stop_sound, sndClawMachine_Lift);
        f.Self(State) = kAtChute;
        if (f.Self(Win).Truthy()) {
          f.Call(audio_play_sound, sndClawMachine_Win, 1, false);
          f.Self(alarm)[2] = 60;
        } else {
          f.Call(audio_play_sound, sndClawMachine_Lose, 1, false);
          f.Self(alarm)[3] = 100;
        }
      }
      break;
    case kAtChute:
      if (!f.Self(DropItem).Truthy()) break;
      f.Self(DropItemY) += f.Self(DropItemSpeed);
      f.Self(DropItemSpeed) += 0.02;
      if (f.Self(DropItemY) >= 12) {
        f.Self(State) = kPrizeFallen;
        f.Self(alarm)[3] = 45;
      }
      break;
    case kFinishing:
      f.Call(audio_stop_sound, sndClawMachine_Music);
      f.Call(Music_Fade, 1, 12);
      if (f.Self(Win).Truthy()) {
        HandOutPrize(f);
      } else {
        for (With w(f, Value(oTavin)); w.Next();) f.Call(UpdateState, kHeroStanding);
        f.Global(Paused) = false;
      }
      f.Self(State) = kIdle;
      break;
    default:
      break;
  }
}

void StartGame(RoutineFrame& f) {
  f.Call(Music_Fade, 0.25, 12);
  for (With w(f, Value(oTavin)); w.Next();) f.Call(UpdateState, kHeroIdle);
  f.Global(Paused) = true;
  f.Call(audio_play_sound, sndClawMachine_Music, 1, true);
  f.Self(State) = kSteering;
  // The HUD takes the price off as it counts; the price is set, not added to what it counts.
  for (With w(f, Value(oHUD)); w.Next();) f.Self(AddRupees) = -kPrice;
}

}  // namespace

BW_SCRIPT(oClawMachine_DBScriptFunction_ClawMachine_ItemInfo) {
  Return("Control the claw using Left and Right, press Sword button to drop claw.");
}
BW_SCRIPT(oClawMachine_DBScriptFunction_ClawMachine_CheckCost) {
  Return(Member(Member(Global(Inventory), ItemData)[kRupees], Amount) >= kPrice);
}
BW_SCRIPT(oClawMachine_DBScriptFunction_ClawMachine_CheckPrizes) { Return(Self(Prizes) > 0); }

BW_OBJECT_EVENT(oClawMachine, Create, 0) {
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(x), Self(y));
  Self(FloorLevel) = Call(GetFloorLevelID, Self(FloorLevelStr));
  Call(WallObj_Create, Value("ObjsHigher_") + Self(FloorLevelStr), Self(x) - 4, Self(y) + 3, 5, 4);
  Member(Self(WallInst), FloorLevel) = Self(FloorLevel);
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x) + 12, Self(y) + 20, 0.4, Array({0.8, 0.8, 0.8}));
  Self(ClawX) = 0;
  Self(ClawY) = 0;
  Self(ClawDirX) = 1;
  Self(ClawSpeedX) = 0.1;
  Self(ClawSpeedY) = 0.08;
  Self(ClawImg) = 0;
  Self(DropItem) = false;
  Self(DropItemY) = 0;
  Self(DropItemSpeed) = 0.25;
  Self(DropWanted) = false;
  Self(Win) = false;
  Self(WinRate) = 0.65;
  Self(HeartContainerAvailable) = true;
  Self(WishStoneAvailable) = true;
  Self(Prizes) = 5;
  Self(State) = kIdle;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(DBScriptFunction_ClawMachine_ItemInfo) =
      Call(method, Self(id), FunctionValue(oClawMachine_DBScriptFunction_ClawMachine_ItemInfo));
  Self(DBScriptFunction_ClawMachine_CheckCost) =
      Call(method, Self(id), FunctionValue(oClawMachine_DBScriptFunction_ClawMachine_CheckCost));
  Self(DBScriptFunction_ClawMachine_CheckPrizes) =
      Call(method, Self(id), FunctionValue(oClawMachine_DBScriptFunction_ClawMachine_CheckPrizes));
  // Rows: the step code, its argument, then the row each answer goes to.
  const Value grid = Call(ds_grid_create, 5, 8);
  Self(DB_Script) = grid;
  const Value rows[8][5] = {
      {2, "1 Play: 10 rupees", 1, 6, 5},
      {5, Self(DBScriptFunction_ClawMachine_CheckPrizes), 3, 2, Value()},
      {0, "No more prizes left.", 6, Value(), Value()},
      {5, Self(DBScriptFunction_ClawMachine_CheckCost), 7, 4, Value()},
      {0, "You don't have enough rupees.", 6, Value(), Value()},
      {0, Self(DBScriptFunction_ClawMachine_ItemInfo), 0, Value(), Value()},
      {7, 0, Value(), Value(), Value()},
      {7, 1, Value(), Value(), Value()},
  };
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 5; ++c)
      if (!rows[r][c].IsUndefined()) Call(ds_grid_set, grid, c, r, rows[r][c]);
}

BW_OBJECT_EVENT(oClawMachine, Step, 0) {
  RunState(*this);
  Self(ClawX) = Call(clamp, Self(ClawX), 0, 11);
  Self(ClawY) = Call(clamp, Self(ClawY), 0, 4);
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst), Script) = Self(DB_Script);
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    if (Global(DB_ExitCode) == 1) StartGame(*this);
    Self(DB_Started) = false;
  }
}

// The claw has rested at the bottom: it closes.
BW_OBJECT_EVENT(oClawMachine, Alarm, 0) {
  Self(ClawImg) = 0;
  Self(alarm)[1] = 45;
}

BW_OBJECT_EVENT(oClawMachine, Alarm, 1) {
  Self(State) = kReturning;
  Call(audio_play_sound, sndClawMachine_Lift, 1, false);
  if (Self(Win).Truthy()) Self(Prizes) -= 1;
}

// A win, over the chute: the claw lets the ball go.
BW_OBJECT_EVENT(oClawMachine, Alarm, 2) {
  Self(DropItem) = true;
  Self(ClawImg) = 1;
  Call(audio_play_sound, sndClawMachine_Release, 1, false);
}

BW_OBJECT_EVENT(oClawMachine, Alarm, 3) { Self(State) = kFinishing; }

BW_OBJECT_EVENT(oClawMachine, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite, sClawMachine_Pile, Call(clamp, Value(5) - Self(Prizes), 0, 5), Self(x) + 3, Self(y) + 14);
  const Value cx = Self(x) + 2 + Self(ClawX), cy = Self(y) + 14;
  const Value state = Self(State);
  if ((state == kReturning || state == kAtChute) && Self(Win).Truthy())
    Call(draw_sprite, sClawMachine_Ball, 0, cx + 1.5, cy + Self(ClawY) + 5 + Self(DropItemY));
  Call(draw_sprite_stretched, sClawMachine_Claw, Self(ClawImg), cx, cy, 9, Value(8) + Self(ClawY));
  Call(draw_self);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oClawMachine, CleanUp, 0) { Call(ds_grid_destroy, Self(DB_Script)); }

}  // namespace bw::game::claw_machine
