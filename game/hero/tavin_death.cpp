// `oTavinDeath`, the death controller: created when the hero enters the Dead state, it freezes
// the game, stops all sound, fades to black, shows the hero spinning and falling on a red screen,
// fades to black again and then takes one of two endings. Game over: the game-over sequence, then
// a three-entry menu whose choice goes to the quit object. Revival: with a Pendant of Revival in
// the bags while pendants work, the pendant revival (pendant_revival.cpp) runs its alarms, and
// Step blocks 6 to 9 below. Its own alarms and Step run whatever the pause says.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::tavin_death {

using asset::oCamera;
using asset::oIntro;
using asset::oMusic;
using asset::oQuit;
using asset::oTavin;
using asset::seqGameOver;

constexpr int sndDeath = 105;  // the hurt sound
constexpr int sndRedScreen = 106;
constexpr int sndGameOver = 107;
constexpr int sndGameOverMusic = 28;
constexpr int sndCursor = 169;
constexpr int sndConfirm = 170;
constexpr int sndRain = 138;

BW_VAR(Paused);
BW_VAR(TavinDead);
BW_VAR(LastSongIndex);
BW_VAR(SongPlaying_Index);
BW_VAR(StartFade);
BW_VAR(FadeToBlack_Alpha);
BW_VAR(ShowRed);
BW_VAR(SpinDir);
BW_VAR(SpinDelay);
BW_VAR(SpinCount);
BW_VAR(Falling);
BW_VAR(FadeToGameOver);
BW_VAR(GameOverSeq);
BW_VAR(GameOver);
BW_VAR(ShowMenu);
BW_VAR(Quit);
BW_VAR(MenuText);
BW_VAR(Selector_Index);
BW_VAR(Selector_Frame);
BW_VAR(PendantAni);
BW_VAR(PendantAni_Y);
BW_VAR(PendantAni_V);
BW_VAR(PendantAni_YEnd);
BW_VAR(ReviveTavin);
BW_VAR(FadeToWhite);
BW_VAR(FadeToWhite_Alpha);
BW_VAR(FadeToGame);
BW_VAR(TavinSpr_Dead);
BW_VAR(TavinSpr_Stand_Up);
BW_VAR(TavinSpr_Stand_Down);
BW_VAR(TavinSpr_Stand_Left);
BW_VAR(TavinSpr_Stand_Right);
BW_VAR(StatsToAdd);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(QuitTo);
BW_VAR(StarColorIndex);
BW_VAR(StarColors);
BW_VAR(StarLightIndex);
BW_VAR(StarLightColors);
BW_VAR(Invincible);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(RainSound);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(id);

BW_FUNCTION(Music_Stop);
BW_FUNCTION(Music_Play);
BW_FUNCTION(audio_stop_all);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(Dungeon_DestroyUnimportantObjs);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(layer_sequence_create);
BW_FUNCTION(layer_sequence_play);
BW_FUNCTION(layer_sequence_pause);
BW_FUNCTION(layer_sequence_is_finished);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(UpdateState);
BW_FUNCTION(TavinEnableFlashing);
BW_FUNCTION(array_length);

void PlayOnce(RoutineFrame& f, int sound) { f.Call(audio_play_sound, sound, 1, false); }

BW_OBJECT_EVENT(oTavinDeath, Create, 0) {
  Global(Paused) = true;
  Global(TavinDead) = true;
  Self(LastSongIndex) = Member(oMusic, SongPlaying_Index);
  Call(Music_Stop);
  // A later Music_Play of the same song starts it again.
  Member(oMusic, SongPlaying_Index) = -1;
  Call(audio_stop_all);
  PlayOnce(*this, sndDeath);
  Call(Dungeon_DestroyUnimportantObjs, Value());
  Self(StartFade) = false;
  Self(FadeToBlack_Alpha) = 0;
  Self(ShowRed) = false;
  Self(SpinDir) = 2;
  Self(SpinDelay) = 6;
  Self(SpinCount) = 12;
  Self(Falling) = false;
  Self(FadeToGameOver) = false;
  Self(GameOverSeq) = noone;
  Self(GameOver) = false;
  Self(ShowMenu) = false;
  Self(Quit) = false;
  Self(MenuText) = Array({"New Game", "Quit to Title", "Quit to Desktop"});
  Self(Selector_Index) = 0;
  Self(Selector_Frame) = 0;
  Self(PendantAni) = false;
  Self(PendantAni_Y) = Member(oTavin, y) - 5;
  Self(PendantAni_V) = -0.15;
  Self(PendantAni_YEnd) = Self(PendantAni_Y) - 16;
  Self(ReviveTavin) = false;
  Self(FadeToWhite) = false;
  Self(FadeToWhite_Alpha) = 0;
  Self(FadeToGame) = false;
  Self(alarm)[0] = 40;
}

BW_OBJECT_EVENT(oTavinDeath, Alarm, 0) { Self(StartFade) = true; }

// The spin: the hero turns clockwise every SpinDelay steps, and the last call lays him down.
BW_OBJECT_EVENT(oTavinDeath, Alarm, 1) {
  Self(SpinCount) -= 1;
  if (Value(Self(SpinCount)) <= 0) {
    Member(oTavin, sprite_index) = Global(TavinSpr_Dead);
    Member(oTavin, image_index) = 0;
    Self(Falling) = true;
    return;
  }
  const Value dir = Self(SpinDir);
  if (dir == 1) {
    Self(SpinDir) = 4;
    Member(oTavin, sprite_index) = Global(TavinSpr_Stand_Right);
  } else if (dir == 2) {
    Self(SpinDir) = 3;
    Member(oTavin, sprite_index) = Global(TavinSpr_Stand_Left);
  } else if (dir == 3) {
    Self(SpinDir) = 1;
    Member(oTavin, sprite_index) = Global(TavinSpr_Stand_Up);
  } else if (dir == 4) {
    Self(SpinDir) = 2;
    Member(oTavin, sprite_index) = Global(TavinSpr_Stand_Down);
  }
  Self(alarm)[1] = Self(SpinDelay);
}

BW_OBJECT_EVENT(oTavinDeath, Alarm, 2) { Self(FadeToGameOver) = true; }

BW_OBJECT_EVENT(oTavinDeath, Alarm, 3) {
  Self(Selector_Frame) = Self(Selector_Frame).Truthy() ? 0 : 1;
  Self(alarm)[3] = 8;
}

// The choice goes to the quit object: 0 a new game, 1 the title, 2 the desktop.
BW_OBJECT_EVENT(oTavinDeath, Alarm, 4) {
  Value values = NewStruct();
  Member(values, QuitTo) = Self(Selector_Index);
  Call(instance_create_layer, 0, 0, "System", oQuit, values);
}

BW_OBJECT_EVENT(oTavinDeath, Alarm, 11) { PlayOnce(*this, sndGameOver); }

Value Hero(RoutineFrame& f, VariableName& v) { return f.Member(oTavin, v); }

BW_OBJECT_EVENT(oTavinDeath, Step, 0) {
  // 1: the first fade to black, then the red screen.
  if (Self(StartFade).Truthy()) {
    Self(FadeToBlack_Alpha) += 0.035;
    if (Value(Self(FadeToBlack_Alpha)) >= 1) {
      Self(FadeToBlack_Alpha) = 0;
      Self(StartFade) = false;
      Self(ShowRed) = true;
      Self(alarm)[1] = 1;
      PlayOnce(*this, sndRedScreen);
    }
  }
  // 2: the fall holds on frame 2.
  if (Self(Falling).Truthy() && Hero(*this, image_index) >= 1.75) {
    Member(oTavin, image_index) = 2;
    Member(oTavin, image_speed) = 0;
    Self(Falling) = false;
    Self(alarm)[2] = 60;
  }
  // 3: the second fade to black, then the ending.
  if (Self(FadeToGameOver).Truthy()) {
    Self(FadeToBlack_Alpha) += 0.035;
    if (Value(Self(FadeToBlack_Alpha)) >= 1) {
      Self(FadeToBlack_Alpha) = 1;
      Self(FadeToGameOver) = false;
      Self(ShowRed) = false;
      if (Call(Inventory_ItemExists, 34, 3).Truthy() && !Call(Curse_Check, 8).Truthy()) {
        Self(alarm)[5] = 40;
      } else {
        Self(GameOver) = true;
        Self(GameOverSeq) = Call(layer_sequence_create, "System", Member(oCamera, X), Member(oCamera, Y), seqGameOver);
        Call(layer_sequence_play, Self(GameOverSeq));
        Self(alarm)[11] = 98;
        Global(StatsToAdd)[2] += 1;  // deaths of this run
      }
    }
  }
  // 4: the sequence stays on its last frame under the menu.
  if (Self(GameOver).Truthy() && Call(layer_sequence_is_finished, Self(GameOverSeq)).Truthy()) {
    Call(layer_sequence_pause, Self(GameOverSeq));
    Self(GameOver) = false;
    Self(ShowMenu) = true;
    Self(alarm)[3] = 8;
    Call(audio_play_sound, sndGameOverMusic, 1, true, 0.5);
  }
  // 5: the menu, until an entry is chosen.
  if (Self(ShowMenu).Truthy() && !Self(Quit).Truthy()) {
    if (Call(input_check_pressed, "down", Value(), Value()).Truthy()) {
      Self(Selector_Index) = (Self(Selector_Index) + 1) % 3;
      PlayOnce(*this, sndCursor);
    }
    if (Call(input_check_pressed, "up", Value(), Value()).Truthy()) {
      Self(Selector_Index) -= 1;
      if (Value(Self(Selector_Index)) < 0) Self(Selector_Index) = 2;
      PlayOnce(*this, sndCursor);
    }
    if (Value(Self(alarm)[4]) == -1 && Call(input_check_pressed, "menu_input", Value(), Value()).Truthy()) {
      Call(audio_stop_all);
      PlayOnce(*this, sndConfirm);
      Self(alarm)[3] = -1;
      Self(alarm)[4] = 45;
      Self(Quit) = true;
    }
  }
  // 6: the pendant rises to its end height.
  if (Self(PendantAni).Truthy() && Self(PendantAni_V) != 0) {
    Self(PendantAni_Y) += Self(PendantAni_V);
    if (Value(Self(PendantAni_Y)) <= Value(Self(PendantAni_YEnd))) {
      Self(PendantAni_Y) = Self(PendantAni_YEnd);
      Self(PendantAni_V) = 0;
      Self(alarm)[6] = 60;
    }
  }
  // 7: the hero glows in the star colours, a new tint every step.
  if (Self(ReviveTavin).Truthy()) {
    for (With w(*this, oTavin); w.Next();) {
      Self(StarColorIndex) = (Self(StarColorIndex) + 1) % Call(array_length, Self(StarColors));
      Self(StarLightIndex) = (Self(StarLightIndex) + 0.5) % Call(array_length, Self(StarLightColors));
    }
  }
  // 8: the fade to white; at its peak the hero is restored.
  if (Self(FadeToWhite).Truthy()) {
    Self(FadeToWhite_Alpha) += 0.008;
    if (Value(Self(FadeToWhite_Alpha)) >= 1) {
      Self(FadeToWhite_Alpha) = 1;
      Self(FadeToWhite) = false;
      for (With w(*this, oTavin); w.Next();) {
        Call(UpdateState, 0);
        Self(Invincible) = true;
        const Value items = Member(Global(Inventory), ItemData);
        Member(items[17], Amount) = Member(items[18], Amount);
      }
      Self(FadeToGame) = true;
    }
  }
  // 9: the fade back into the running game.
  if (Self(FadeToGame).Truthy()) {
    Self(FadeToWhite_Alpha) -= 0.008;
    if (Value(Self(FadeToWhite_Alpha)) <= 0) {
      Self(FadeToWhite_Alpha) = 0;
      for (With w(*this, oTavin); w.Next();) {
        Call(UpdateState, 1);
        Call(TavinEnableFlashing);
        Self(image_speed) = 1;
      }
      // The song of the death starts again; none when none was playing.
      Call(Music_Play, Self(LastSongIndex), 10);
      if (Call(instance_exists, oIntro).Truthy()) Global(RainSound) = Call(audio_play_sound, sndRain, 1, true, 0.3);
      Global(Paused) = false;
      Call(instance_destroy, Self(id));
    }
  }
}

}  // namespace bw::game::tavin_death
