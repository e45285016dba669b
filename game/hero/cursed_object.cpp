// `oCursed`, the short-lived object that puts a curse on the hero (a cursed chest, the dead
// adventurer): it draws the curse, freezes the game, mutes the music and plays its animation, then
// shows what the curse does and how to lift it, gives the effects that need a push at the start
// once the dialogue is closed and the music is back, and destroys itself. The dialogue's script
// grid is its own: it is freed once the dialogue has closed, or when the object goes first.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::cursed_object {

using asset::oDialogueBox;
using asset::oEnemy;
using asset::oTavin;

constexpr int sndCurse = 41;
constexpr int kDsGrid = 5;  // ds_exists type of a grid

BW_VAR(DB_Script);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DBScriptFunction_Cursed_Info);
BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseEffectStr);
BW_VAR(CurseTaskStr);
BW_VAR(CurseHealthDrainDelay);
BW_VAR(DB_Inst);
BW_VAR(Script);
BW_VAR(EnergyMax);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(id);

BW_FUNCTION(GenerateCurse);
BW_FUNCTION(Music_Mute);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(UpdateState);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(Pendant_Check);
BW_FUNCTION(string_replace);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Tavin_UpdateAttackDefence);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(oCursed_DBScriptFunction_Cursed_Info);

// The dialogue's text, bound to the instance.
BW_SCRIPT(oCursed_DBScriptFunction_Cursed_Info) {
  if (Call(Pendant_Check, 6).Truthy()) {
    Return("Curse blocked by the Pendant of Immunity!");
    return;
  }
  Return(Value("Oh No! You have been cursed!\\Effect: ") + Global(CurseEffectStr) + "\\Task: " +
         Call(string_replace, Global(CurseTaskStr), ".", "") + " to\\remove the curse.");
}

BW_OBJECT_EVENT(oCursed, Create, 0) {
  Call(GenerateCurse);
  Call(Music_Mute, true);
  Call(audio_play_sound, sndCurse, 1, false);
  for (With w(*this, oTavin); w.Next();) Call(UpdateState, 0);
  Global(Paused) = true;
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(DBScriptFunction_Cursed_Info) = Call(method, Self(id), FunctionValue(oCursed_DBScriptFunction_Cursed_Info));
  const Value grid = Call(ds_grid_create, 3, 2);
  Self(DB_Script) = grid;
  Call(ds_grid_set, grid, 0, 0, 0);
  Call(ds_grid_set, grid, 1, 0, Call(method, Self(id), Self(DBScriptFunction_Cursed_Info)));
  Call(ds_grid_set, grid, 2, 0, 1);
  Call(ds_grid_set, grid, 0, 1, 7);
  Call(ds_grid_set, grid, 1, 1, 0);
}

// The curse animation has played once.
BW_OBJECT_EVENT(oCursed, Other, 7) {
  Self(visible) = false;
  Self(image_index) = 0;
  Self(image_speed) = 0;
  Self(DB_Init) = true;
  Global(Cursed) = !Call(Pendant_Check, 6).Truthy();
  Self(alarm)[0] = 70;
}

BW_OBJECT_EVENT(oCursed, Alarm, 0) { Call(Music_Mute, false); }

void FreeScript(RoutineFrame& f) {
  const Value grid = f.Self(DB_Script);
  if (grid != -1 && f.Call(ds_exists, grid, kDsGrid).Truthy()) f.Call(ds_grid_destroy, grid);
  f.Self(DB_Script) = -1;
}

BW_OBJECT_EVENT(oCursed, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst), Script) = Self(DB_Script);
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  if (Self(DB_Started).Truthy() && Value(Self(alarm)[0]) == -1 && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    // The pushes are given whether or not the curse took hold: what they start tests the curse.
    const Value effect = Global(CurseEffect);
    if (effect == 5) {
      Member(oTavin, alarm)[3] = Global(CurseHealthDrainDelay);
    } else if (effect == 9 || effect == 10) {
      Call(Tavin_UpdateAttackDefence);
    } else if (effect == 12) {
      // The tougher energy, keeping the damage already taken. A child of the enemy parent that
      // runs none of its events (the guru bar) has no energy to make tougher: reading it would
      // stop the game with an error.
      for (With w(*this, oEnemy); w.Next();) {
        if (!Call(variable_instance_exists, Self(id).Get(), "EnergyMax").Truthy()) continue;
        const Value lost = Self(EnergyMax) - Self(Energy);
        Call(Enemy_SetEnergy, Self(EnergyIndex));
        Self(Energy) -= lost;
      }
    }
    // Nothing reads the dialogue's grid once the box has gone.
    FreeScript(*this);
    Call(instance_destroy, Self(id));
  }
}

// Destroyed with the dialogue never opened (the level cleared): the grid goes with it. While a
// box it opened still runs, the box keeps the grid.
BW_OBJECT_EVENT(oCursed, CleanUp, 0) {
  if (Self(DB_Started).Truthy() && Call(instance_exists, Global(DB_Inst)).Truthy()) return;
  FreeScript(*this);
}

}  // namespace bw::game::cursed_object
