// The dialogue box `oDialogueBox`: it runs a dialogue script grid row by row (text pages revealed
// line by line in a three-line window, two- and three-answer prompts, callbacks of its creator,
// the refusal sound, an exit code), holds the world paused and the hero in his Dialogue state
// while it runs, and on going away releases `DB_Inst` and opens the next queued message.
//
// Grid rows: column 0 the step code, column 1 its argument, columns 2 to 4 the next rows.

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::dialogue_box {

using asset::oCamera;
using asset::oInventory;
using asset::oTavin;

BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(depth);
BW_VAR(Y);
BW_VAR(CenterText);
BW_VAR(TextColor);
BW_VAR(Surface);
BW_VAR(SurfaceW);
BW_VAR(SurfaceH);
BW_VAR(SurfaceMaxH);
BW_VAR(SurfaceY);
BW_VAR(SurfaceShiftDelay);
BW_VAR(SurfaceShiftDelayLastState);
BW_VAR(BoxCenter);
BW_VAR(ShowBox);
BW_VAR(Script);
BW_VAR(ScriptPos);
BW_VAR(ScriptCode);
BW_VAR(ScriptNext);
BW_VAR(InputChoice);
BW_VAR(InputChoices);
BW_VAR(DialogueArray);
BW_VAR(LinesLeft);
BW_VAR(Status);
BW_VAR(GotoFlag);
BW_VAR(Method);
BW_VAR(CameraExists);
BW_VAR(RoomTransition);
BW_VAR(State);
BW_VAR(Paused);
BW_VAR(Title);
BW_VAR(Font_Blue);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(DB_MsgBoxQueue);

BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(is_method);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(string_count);
BW_FUNCTION(array_length);
BW_FUNCTION(array_insert);
BW_FUNCTION(SplitStrToArray);
BW_FUNCTION(SplitSentenceToArray);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_resize);
BW_FUNCTION(surface_free);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(UpdateState);
BW_FUNCTION(ds_queue_empty);
BW_FUNCTION(ds_queue_dequeue);
BW_FUNCTION(MsgBox);
BW_FUNCTION(show_error);

namespace {
constexpr int kRefusalSound = 94, kTickSound = 169, kPageSound = 170;
constexpr int kStateStanding = 1, kStateAutoMove = 5, kStateInventory = 26, kStateDialogue = 27;
constexpr int kLineHeight = 16;
// Rows that only call methods or play the refusal sound run within one step; a grid whose such
// rows lead back into one another would hold the step for ever. No dialogue of the game runs
// more than a handful of them in a row, so this many is a cycle, reported as the script's fault.
constexpr int kMaxRowsInOneStep = 10000;
}  // namespace

BW_OBJECT_EVENT(oDialogueBox, Create, 0) {
  const Value self_id = Self(id).Get();
  if (!Call(variable_instance_exists, self_id, "Y").Truthy()) Self(Y) = 144;
  if (!Call(variable_instance_exists, self_id, "CenterText").Truthy()) Self(CenterText) = false;
  Self(TextColor) = c_white;
  Self(Surface) = -1;
  Self(SurfaceW) = 186;
  Self(SurfaceH) = 0;
  Self(SurfaceMaxH) = 48;
  Self(SurfaceY) = 0;
  Self(SurfaceShiftDelay) = 0;
  Self(SurfaceShiftDelayLastState) = 0;
  Self(BoxCenter) = Self(SurfaceW) / Value(2);
  Self(ShowBox) = true;
  Self(Script) = -1;
  Self(ScriptPos) = 0;
  Self(ScriptCode) = 0;
  Self(ScriptNext) = true;
  Self(InputChoice) = 0;
  Self(InputChoices) = 0;
  Self(DialogueArray) = "";
  Self(LinesLeft) = 0;
  Self(Status) = -1;
  Self(GotoFlag) = false;
  Self(depth) = -2000;
  if (Call(variable_instance_exists, self_id, "Method").Truthy() && !Self(Method).Get().IsUndefined())
    CallMethod(Self(Method).Get());
  Self(CameraExists) = Call(instance_exists, oCamera);
  if (Self(CameraExists).Truthy() && Member(oCamera, RoomTransition) == 0 && Member(oTavin, State) != kStateAutoMove) {
    for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kStateDialogue, Value());
    Global(Paused) = true;
  }
}

BW_OBJECT_EVENT(oDialogueBox, Step, 2) {
  // The gate: nothing advances while the room scrolls or the hero is moved by the game.
  if (Self(CameraExists).Truthy()) {
    if (Member(oCamera, RoomTransition) != 0 || Member(oTavin, State) == kStateAutoMove) return;
    if (Member(oTavin, State) != kStateDialogue || !Global(Paused).Get().Truthy()) {
      for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kStateDialogue, Value());
      Global(Paused) = true;
    }
  }

  // The step loop: rows that call a method or play the refusal sound go on at once.
  if (Self(ScriptNext).Truthy()) {
    Self(ScriptNext) = false;
    int rows = 0;
    do {
      if (++rows > kMaxRowsInOneStep) {
        const std::string text = "oDialogueBox: the dialogue script ran " + std::to_string(kMaxRowsInOneStep) +
                                 " method and sound rows in one step without reaching a text or end row; its rows "
                                 "form a cycle (at row " + std::to_string(Self(ScriptPos).Int()) + ")";
        Call(show_error, text.c_str(), true);
        return;
      }
      Self(GotoFlag) = false;
      const Value script = Self(Script).Get();
      const Value pos = Self(ScriptPos).Get();
      Self(ScriptCode) = Call(ds_grid_get, script, 0, pos);
      const Value code = Self(ScriptCode).Get();
      if (code >= 0 && code <= 4) {
        Value text = Call(ds_grid_get, script, 1, pos);
        if (Call(is_method, text).Truthy()) text = CallMethod(text);
        if (Call(string_count, "\\", text) > 0) {
          Self(DialogueArray) = Call(SplitStrToArray, text, "\\");
        } else if (Call(string_count, "^", text) > 0) {
          Self(Title) = Call(SplitStrToArray, text, "^");
          const Value title = Self(Title).Get();
          Self(DialogueArray) = Call(SplitSentenceToArray, title[1], Global(Font_Blue).Get(), Self(SurfaceW).Get());
          Call(array_insert, Self(DialogueArray).Get(), 0, title[0]);
        } else {
          Self(DialogueArray) = Call(SplitSentenceToArray, text, Global(Font_Blue).Get(), Self(SurfaceW).Get());
        }
        Self(LinesLeft) = Call(array_length, Self(DialogueArray).Get());
        Self(SurfaceH) = 0;
        Self(SurfaceY) = 0;
        Self(SurfaceShiftDelay) = 4;
        Self(InputChoice) = 0;
        Self(Status) = 0;
      } else if (code == 5) {
        const Value r = CallMethod(Call(ds_grid_get, script, 1, pos));
        Self(ScriptPos) = Call(ds_grid_get, script, r.Truthy() ? 2 : 3, pos);
        Self(GotoFlag) = true;
      } else if (code == 6) {
        Call(audio_play_sound_stopall, kRefusalSound);
        Self(ScriptPos) = Call(ds_grid_get, script, 1, pos);
        Self(GotoFlag) = true;
      } else if (code == 7) {
        Global(DB_ExitCode) = Call(ds_grid_get, script, 1, pos);
        Self(Status) = 5;
      }
    } while (Self(GotoFlag).Get().Truthy());
  }

  // The text window.
  const bool sounds = Self(ScriptCode) != 4;
  const auto tick = [&] {
    if (sounds) Call(audio_play_sound, kTickSound, 1, false);
  };
  const auto page = [&] {
    if (sounds) Call(audio_play_sound, kPageSound, 1, false);
  };
  const Value status = Self(Status).Get();
  if (status == 0) {
    if (Self(SurfaceH) < Self(SurfaceMaxH)) {
      Self(SurfaceH) += kLineHeight;
      tick();
      if (Self(SurfaceH) >= Self(SurfaceMaxH)) {
        Self(SurfaceH) = Self(SurfaceMaxH).Get();
        Self(Status) = 1;
        page();
      } else {
        Self(SurfaceShiftDelay) = 4;
        Self(SurfaceShiftDelayLastState) = 0;
        Self(Status) = 3;
      }
      const double h = std::floor(Self(SurfaceH).Real());
      if (Call(surface_exists, Self(Surface).Get()).Truthy())
        Call(surface_resize, Self(Surface).Get(), Self(SurfaceW).Get(), h);
      else
        Self(Surface) = Call(surface_create, Self(SurfaceW).Get(), h);
    }
  } else if (status == 1) {
    const bool pressed = Call(input_check_pressed, "sword").Truthy() || Call(input_check_pressed, "action").Truthy();
    if (Self(LinesLeft) <= 3) {
      const Value code = Self(ScriptCode).Get();
      if (code == 0 || code == 4) {
        if (pressed) {
          Self(ScriptPos) = Call(ds_grid_get, Self(Script).Get(), 2, Self(ScriptPos).Get());
          Self(ScriptNext) = true;
        }
      } else if (code == 1) {
        Self(Status) = 4;
        Self(InputChoices) = 2;
      } else if (code == 2 || code == 3) {
        Self(Status) = 4;
        Self(InputChoices) = 3;
      }
    } else if (pressed) {
      Self(Status) = 2;
    }
  } else if (status == 2) {
    Self(SurfaceY) -= 8;
    tick();
    const double pageHeight = std::clamp(Self(LinesLeft).Real(), 1.0, 3.0) * kLineHeight;
    if (std::fmod(Self(SurfaceY).Real(), pageHeight) == 0) {
      Self(LinesLeft) -= 3;
      if (Self(LinesLeft) < 0) Self(LinesLeft) = 0;
      Self(Status) = 1;
      page();
    } else {
      Self(SurfaceShiftDelay) = 4;
      Self(Status) = 3;
      Self(SurfaceShiftDelayLastState) = 2;
    }
  } else if (status == 3) {
    Self(SurfaceShiftDelay) -= 1;
    if (Self(SurfaceShiftDelay) == 0) Self(Status) = Self(SurfaceShiftDelayLastState).Get();
  } else if (status == 4) {
    if (Call(input_check_pressed, "left").Truthy()) {
      Self(InputChoice) -= 1;
      if (Self(InputChoice) < 0) Self(InputChoice) = Self(InputChoices) - Value(1);
    }
    if (Call(input_check_pressed, "right").Truthy())
      Self(InputChoice) = std::fmod(Self(InputChoice).Real() + 1, Self(InputChoices).Real());
    if (Call(input_check_pressed, "sword").Truthy() || Call(input_check_pressed, "action").Truthy()) {
      Self(ScriptPos) = Call(ds_grid_get, Self(Script).Get(), Value(2) + Self(InputChoice).Get(), Self(ScriptPos).Get());
      Self(ScriptNext) = true;
    }
  } else if (status == 5) {
    if (Call(instance_exists, oInventory).Truthy()) {
      for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kStateInventory, Value());
    } else {
      Global(Paused) = false;
      for (With w(*this, Value(oTavin)); w.Next();) Call(UpdateState, kStateStanding, Value());
    }
    Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(oDialogueBox, CleanUp, 0) {
  // The text surface goes with the box: a box a step never frees would leave one per dialogue.
  if (Call(surface_exists, Self(Surface).Get()).Truthy()) Call(surface_free, Self(Surface).Get());
  Global(DB_Inst) = noone;
  if (!Call(ds_queue_empty, Global(DB_MsgBoxQueue).Get()).Truthy()) {
    const Value entry = Call(ds_queue_dequeue, Global(DB_MsgBoxQueue).Get());
    // A queued message keeps four values; its position and centring take their defaults.
    const Value center = Call(array_length, entry) > 4 ? entry[4] : Value();
    Call(MsgBox, entry[0], entry[1], entry[2], entry[3], Value(), center);
  }
}

}  // namespace bw::game::dialogue_box
