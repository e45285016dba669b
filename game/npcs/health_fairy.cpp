// `oFairy_Health`, the fairy of a fairy room: it gives off sparkles until the hero comes near,
// speaks one line, then holds the hero while a sparkle trail flies to him, fills his health to the
// most the heart challenge allows, flickers, fades its tune out and leaves the level for good (off
// the map, the room back to the level's song). Its dialogue grid goes with it; while a box it
// opened still runs, the box keeps reading it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::health_fairy {

using asset::oDialogueBox;
using asset::oHUD;
using asset::oSparkle;
using asset::oTavin;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(LightIndex);
BW_VAR(SparkleX);
BW_VAR(SparkleY);
BW_VAR(SparkleVX);
BW_VAR(SparkleVY);
BW_VAR(SparkleV);
BW_VAR(SparkleDelay);
BW_VAR(AddStart);
BW_VAR(Add);
BW_VAR(End);
BW_VAR(DestroyDelay);
BW_VAR(FlashDelay);
BW_VAR(WaitForSoundEnd);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(Dialogues);
BW_VAR(TavinDir);
BW_VAR(Script);
BW_VAR(AddHealth);
BW_VAR(LargeMapItems);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomSongIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(Music_LevelSongIndex);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Hearts);

BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(irandom_range);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(UpdateState);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_sound_get_gain);
BW_FUNCTION(draw_self);

namespace {
constexpr int64_t kText = 0, kEnd = 7;
constexpr int kHealingTune = 96;
constexpr int kIdle = 0, kStanding = 1;
constexpr int kMaxHeartsOption = 1;
constexpr int kDsGrid = 5;  // ds_exists type of a grid
}  // namespace

BW_OBJECT_EVENT(oFairy_Health, Create, 0) {
  const Value px = Self(x).Get(), py = Self(y).Get();
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, px, py);
  Self(FloorLevel) = Call(GetFloorLevelID, px, py);
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), px, py, 1, Array({0.8, 0.8, 0.8}));
  Self(SparkleX) = px;
  Self(SparkleY) = py;
  Self(SparkleVX) = 0;
  Self(SparkleVY) = 0;
  Self(SparkleV) = 0.5;
  Self(SparkleDelay) = 4;
  Self(AddStart) = false;
  Self(Add) = false;
  Self(End) = false;
  Self(DestroyDelay) = 85;
  Self(FlashDelay) = 1;
  Self(WaitForSoundEnd) = false;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(Dialogues) = "I will sooth your wounds and comfort your weariness...Close your eyes and relax...";
  Self(DB_Script) = Call(ds_grid_create, 3, 2);
  const Value grid = Self(DB_Script).Get();
  Call(ds_grid_set, grid, 0, 0, kText);
  Call(ds_grid_set, grid, 1, 0, Self(Dialogues).Get());
  Call(ds_grid_set, grid, 2, 0, 1);
  Call(ds_grid_set, grid, 0, 1, kEnd);
  Call(ds_grid_set, grid, 1, 1, 0);
  Self(alarm)[0] = Self(SparkleDelay).Get();
}

// A sparkle near the sparkle point while the fairy neither talks nor flickers.
BW_OBJECT_EVENT(oFairy_Health, Alarm, 0) {
  if (Self(DB_Started).Truthy() || Self(End).Truthy()) return;
  const Value a = Call(irandom_range, -10, 10);
  const Value b = Call(irandom_range, -10, 10);
  Call(instance_create_layer, Self(SparkleX) + a, Self(SparkleY) + b, "ObjsHigher_Upper", oSparkle);
  Self(alarm)[0] = Self(SparkleDelay).Get();
}

BW_OBJECT_EVENT(oFairy_Health, Alarm, 1) {
  Self(visible) = false;
  Call(audio_sound_gain, kHealingTune, 0, 500);
  Self(WaitForSoundEnd) = true;
}

BW_OBJECT_EVENT(oFairy_Health, Alarm, 2) {
  Self(visible) = !Self(visible).Truthy();
  Self(alarm)[2] = Self(FlashDelay).Get();
}

// The healing phase, each step once the dialogue is over.
void Heal(RoutineFrame& f) {
  const Value heroX = RoutineFrame::Member(oTavin, x).Get();
  const Value heroY = RoutineFrame::Member(oTavin, y) - Value(12);
  f.Self(SparkleX) += f.Self(SparkleVX).Get();
  f.Self(SparkleY) += f.Self(SparkleVY).Get();
  if ((f.Self(SparkleVX) > 0 && f.Self(SparkleX) >= heroX) || (f.Self(SparkleVX) < 0 && f.Self(SparkleX) <= heroX)) {
    f.Self(SparkleX) = heroX;
    f.Self(SparkleVX) = 0;
  }
  if ((f.Self(SparkleVY) > 0 && f.Self(SparkleY) >= heroY) || (f.Self(SparkleVY) < 0 && f.Self(SparkleY) <= heroY)) {
    f.Self(SparkleY) = heroY;
    f.Self(SparkleVY) = 0;
  }
  if (f.Self(SparkleVX) == 0 && f.Self(SparkleVY) == 0 && !f.Self(Add).Truthy()) {
    const Value limit = f.Global(ChallengeMaxArray_Hearts)[f.Global(ChallengeOptions)[kMaxHeartsOption].Int()].Get();
    f.Call(HealthAdd, limit, false);
    f.Self(Add) = true;
  }
  if (!f.Self(End).Truthy() && f.Self(Add).Truthy() && RoutineFrame::Member(oHUD, AddHealth) <= 0) {
    f.Self(alarm)[1] = f.Self(DestroyDelay).Get();
    f.Self(alarm)[2] = f.Self(FlashDelay).Get();
    f.Self(End) = true;
  }
  if (f.Self(WaitForSoundEnd).Truthy() && f.Call(audio_sound_get_gain, kHealingTune) <= Value(0)) {
    f.Call(audio_stop_sound, kHealingTune);
    f.Call(audio_sound_gain, kHealingTune, 1, 0);
    for (With w(f, Value(oTavin)); w.Next();) f.Call(UpdateState, kStanding);
    const Value list = f.Global(LargeMapItems).Get();
    const Value at = f.Call(ds_list_find_index, list, f.Self(id).Get());
    if (at != -1) f.Call(ds_list_delete, list, at);
    const Value level = f.Global(Level).Get();
    const Value room = RoutineFrame::Member(level, Rooms)[f.Global(CurrentRoomIndex).Int()].Get();
    RoutineFrame::Member(room, RoomSongIndex) =
        f.Global(Music_LevelSongIndex)[RoutineFrame::Member(level, Index).Int()].Get();
    f.Call(instance_destroy, f.Self(id).Get());
  }
}

BW_OBJECT_EVENT(oFairy_Health, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
    Self(TavinDir) = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(oTavin, x).Get(),
                          Member(oTavin, y) - Value(12));
    Self(SparkleVX) = Call(lengthdir_x, Self(SparkleV).Get(), Self(TavinDir).Get());
    Self(SparkleVY) = Call(lengthdir_y, Self(SparkleV).Get(), Self(TavinDir).Get());
  }
  if (Self(DB_Started).Truthy()) {
    if (!Call(instance_exists, Global(DB_Inst).Get()).Truthy()) {
      for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kIdle);
      Call(audio_play_sound, kHealingTune, 1, true);
      Self(alarm)[0] = 1;
      Self(AddStart) = true;
      Self(SparkleDelay) = 2;
      Self(DB_Started) = false;
    }
  } else if (Self(AddStart).Truthy()) {
    Heal(*this);
  }
}

BW_OBJECT_EVENT(oFairy_Health, Draw, 0) { Call(draw_self); }

BW_OBJECT_EVENT(oFairy_Health, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get()); }

BW_OBJECT_EVENT(oFairy_Health, CleanUp, 0) {
  if (Self(DB_Started).Truthy() && Call(instance_exists, Global(DB_Inst).Get()).Truthy()) return;
  const Value grid = Self(DB_Script).Get();
  if (Call(ds_exists, grid, kDsGrid).Truthy()) Call(ds_grid_destroy, grid);
}

}  // namespace bw::game::health_fairy
