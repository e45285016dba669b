// `oPrisoner`, the inmate of a jail cell: one object for all fifteen, whose `Index` picks his
// sprite, his lines, whether he paces or stands, and his part: prisoner 0 writes the letter the old
// lady waits for, prisoner 1 pays out rupees once, prisoner 9 tells one fortune. He talks on his
// own dialogue script grid, which goes with him when he is removed.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::prisoner {

using asset::oDialogueBox;

BW_VAR(Index);
BW_VAR(FloorLevel);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(ChangeDirAlarmMin);
BW_VAR(ChangeDirAlarmMax);
BW_VAR(GaveLetter);
BW_VAR(GaveRupees);
BW_VAR(GotFortune);
BW_VAR(State);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(Dialogue);
BW_VAR(DialogueSentence);
BW_VAR(ScriptFunction_Letter);
BW_VAR(ScriptFunction_GaveRupees);
BW_VAR(ScriptFunction_Dialogue_Prisoner);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(UsedFortuneTellerReadings);
BW_VAR(Dialogue_Prisoner);
BW_VAR(Dialogue_Prisoner_LetterIntro);
BW_VAR(Dialogue_Prisoner_LetterYes1);
BW_VAR(Dialogue_Prisoner_LetterYes2);
BW_VAR(Dialogue_Prisoner_LetterNo);
BW_VAR(Dialogue_Prisoner_GaveLetter);
BW_VAR(Dialogue_Prisoner_GotFortune);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_number);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(Prisoner_GetMainStateForIndex);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(DialogueCycle);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Prisoner_ScriptFunction_Letter);
BW_FUNCTION(Prisoner_ScriptFunction_GaveRupees);
BW_FUNCTION(Prisoner_ScriptFunction_Dialogue_Prisoner);

namespace {
constexpr int32_t kRupeePickup = 204;  // the item object of item class 40
constexpr int32_t kLetter = 188;       // the item object of item class 25
constexpr int32_t kWall = 337;
constexpr int32_t kShadow = 648;
constexpr int32_t kRupeeSource = 5;
constexpr int32_t kDsGrid = 5;  // ds_exists type of a grid
constexpr int64_t kText = 0, kYesNo = 1, kBranch = 5, kEnd = 7;

void RestartIdleAlarm(RoutineFrame& f) {
  f.Self(alarm)[0] = f.Call(irandom_range, f.Self(ChangeDirAlarmMin), f.Self(ChangeDirAlarmMax));
}

void SetRow(RoutineFrame& f, const Value& g, int row, int64_t code, const Value& argument, double next = -1,
            double other = -1) {
  f.Call(ds_grid_set, g, 0, row, Value(code));
  f.Call(ds_grid_set, g, 1, row, argument);
  if (next >= 0) f.Call(ds_grid_set, g, 2, row, next);
  if (other >= 0) f.Call(ds_grid_set, g, 3, row, other);
}
}  // namespace

// The letter request comes before the ordinary talk until prisoner 0 has handed the letter over.
BW_SCRIPT(Prisoner_ScriptFunction_Letter) { Return(Self(Index) == 0 && !Self(GaveLetter).Truthy()); }

BW_SCRIPT(Prisoner_ScriptFunction_GaveRupees) { Return(Self(Index) == 1 && Self(GaveRupees).Truthy()); }

BW_SCRIPT(Prisoner_ScriptFunction_Dialogue_Prisoner) {
  if (Self(GaveLetter).Truthy()) return Return(Global(Dialogue_Prisoner_GaveLetter));
  if (Self(GotFortune).Truthy()) return Return(Global(Dialogue_Prisoner_GotFortune));
  if (Self(Index) == 9) {
    const Value fortunes = Global(Dialogue_Prisoner)[9];
    const Value user = Global(Users)[Global(UserIndex).Int()];
    const Value told = Call(DialogueCycle, fortunes, Member(user, UsedFortuneTellerReadings));
    Self(GotFortune) = true;
    return Return(Value("Here is your fortune: ") + fortunes[told.Int()]);
  }
  // Once the rupees are paid the last line, which promises them, is left out of the cycle.
  Value lines = Call(array_length, Self(Dialogue));
  if (CallMethod(Self(ScriptFunction_GaveRupees)).Truthy()) lines -= 1;
  if (Self(DialogueSentence).Get() >= lines) Self(DialogueSentence) = 0;
  const Value line = Self(Dialogue)[Self(DialogueSentence).Int()];
  Self(DialogueSentence) += 1;
  Return(line);
}

BW_OBJECT_EVENT(oPrisoner, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(Speed) = 0.25;
  Self(Dir) = Call(choose, -1, 1);
  Self(ChangeDirAlarmMin) = 60;
  Self(ChangeDirAlarmMax) = 160;
  Self(GaveLetter) = false;
  Self(GaveRupees) = false;
  Self(GotFortune) = false;
  Self(sprite_index) = Call(asset_get_index, Value("sPrisoner") + Call(string, Self(Index)));
  Self(State) = Call(Prisoner_GetMainStateForIndex);
  RestartIdleAlarm(*this);
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(Dialogue) = Global(Dialogue_Prisoner)[Self(Index).Int()];
  Self(DialogueSentence) = 0;
  Self(ScriptFunction_Letter) = Call(method, Self(id), FunctionValue(Prisoner_ScriptFunction_Letter));
  Self(ScriptFunction_GaveRupees) = Call(method, Self(id), FunctionValue(Prisoner_ScriptFunction_GaveRupees));
  Self(ScriptFunction_Dialogue_Prisoner) =
      Call(method, Self(id), FunctionValue(Prisoner_ScriptFunction_Dialogue_Prisoner));
  const Value g = Call(ds_grid_create, 5, 8);
  Self(DB_Script) = g;
  SetRow(*this, g, 0, kBranch, Self(ScriptFunction_Letter), 2, 1);
  SetRow(*this, g, 1, kText, Self(ScriptFunction_Dialogue_Prisoner), 6);
  SetRow(*this, g, 2, kYesNo, Global(Dialogue_Prisoner_LetterIntro), 3, 5);
  SetRow(*this, g, 3, kYesNo, Global(Dialogue_Prisoner_LetterYes1), 4, 5);
  SetRow(*this, g, 4, kText, Global(Dialogue_Prisoner_LetterYes2), 7);
  SetRow(*this, g, 5, kText, Global(Dialogue_Prisoner_LetterNo), 6);
  SetRow(*this, g, 6, kEnd, Value(0.0));
  SetRow(*this, g, 7, kEnd, Value(1.0));
}

// The idle timer: a pacing prisoner turns, a standing one may change his pose.
BW_OBJECT_EVENT(oPrisoner, Alarm, 0) {
  Self(State) = Call(Prisoner_GetMainStateForIndex);
  if (Self(State) == 1) {
    Self(Dir) = Value(0) - Self(Dir);
    Self(image_index) = 1;
  } else if (Self(State) == 0) {
    const Value index = Self(Index);
    if (index == 3 || index == 5 || index == 7) {
      Self(image_index) = Self(image_index) == 0 ? Call(choose, 1, 2) : Value(0);
    } else {
      Self(image_index) = 0;
    }
  }
  RestartIdleAlarm(*this);
}

// The end of a talk: the hand-overs happen on the first step the box is gone.
BW_OBJECT_EVENT(oPrisoner, Step, 1) {
  if (!Self(DB_Started).Truthy()) return;
  Self(State) = 2;
  if (Call(instance_exists, Global(DB_Inst)).Truthy()) return;
  Self(alarm)[0] = 60;
  const Value index = Self(Index);
  if (index == 1) {
    if (Self(DialogueSentence) == 3) {
      Global(Paused) = true;
      const Value rupees = Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", kRupeePickup);
      Call(HoldUpItem, rupees, kRupeeSource);
      Self(GaveRupees) = true;
    }
  } else if (index == 0) {
    if (Global(DB_ExitCode) == 1) {
      Global(Paused) = true;
      const Value letter = Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", kLetter);
      Call(HoldUpItem, letter);
      Self(GaveLetter) = true;
    }
  } else if (index == 10) {
    Self(State) = 0;
  }
  Self(DB_Started) = false;
}

BW_OBJECT_EVENT(oPrisoner, Step, 0) {
  if (Global(Paused).Truthy() && !Self(DB_Started).Truthy()) {
    Self(image_speed) = 0;
    Call(ObjIncAlarms);
    return;
  }
  if (Self(DB_Started).Truthy()) Call(ObjIncAlarms);
  const Value state = Self(State);
  if (state == 0) {
    Self(image_speed) = 1;
  } else if (state == 1) {
    Self(image_speed) = 1;
    // The walk cycle runs over frames 1 to the last and never shows the standing frame.
    if (Self(image_index).Get() >= Self(image_number) - Value(0.1) || Self(image_index).Get() < 1) Self(image_index) = 1;
    const Value wall = Call(ObjCollision, Self(x) + Value(4) * Self(Dir), Self(y), kWall, Self(FloorLevel));
    if (wall != noone) {
      Self(Dir) = Value(0) - Self(Dir);
      RestartIdleAlarm(*this);
    } else {
      Self(x) += Self(Speed) * Self(Dir);
    }
  } else if (state == 2) {
    Self(image_index) = Self(Index) == 10 ? 1 : 0;
    Self(image_speed) = 0;
  }
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    Member(Global(DB_Inst), Script) = Self(DB_Script);
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
}

BW_OBJECT_EVENT(oPrisoner, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, noone, 0, false, Array({}), Value(), Value());
  if (Self(Index) == 11) {
    Call(draw_sprite, kShadow, 0, Self(x) - Value(8), Self(y) - Value(1));
    Call(draw_sprite, kShadow, 0, Self(x) + Value(7), Self(y) - Value(1));
    Self(Dir) = 1;
  } else {
    Call(draw_sprite, kShadow, 0, Self(x), Self(y) - Value(1));
  }
  Call(draw_sprite_ext, Self(sprite_index), Self(image_index), Self(x), Self(y), Self(Dir), 1, 0, 0xFFFFFF, 1);
  Call(shader_reset);
}

// The script grid goes with the prisoner, so that a floor of jail cells cleared again and again
// does not keep one grid per prisoner it ever held.
BW_OBJECT_EVENT(oPrisoner, CleanUp, 0) {
  const Value g = Self(DB_Script);
  if (Call(ds_exists, g, kDsGrid).Truthy()) Call(ds_grid_destroy, g);
}

}  // namespace bw::game::prisoner
