// `oMenu_Game`, the pause menu over the dungeon view: while it exists the game is paused (the
// play-time clock's pause open, the hero's hit-flashing held, the low-health warning paused, the
// song lowered). Its three windows: the main choices, five on/off preferences, and the
// confirmation of the three ways out, which hands over to `oQuit` 30 steps after OK.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::pause_menu {

constexpr int kOpenSound = 126;
constexpr int kMoveSound = 169;
constexpr int kChosenSound = 170;
constexpr int kBackSound = 171;
constexpr int kAltKey = 18;
constexpr int kViewW = 256;
constexpr int kViewH = 224;

BW_VAR(TimePlayed);
BW_VAR(MenuText);
BW_VAR(MenuItems);
BW_VAR(SelectorPos);
BW_VAR(Index);
BW_VAR(QuitTo);
BW_VAR(Quitting);
BW_VAR(QuitDelay);
BW_VAR(Alpha);
BW_VAR(AlphaSpeed);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(FrameW);
BW_VAR(FrameH);
BW_VAR(FrameX);
BW_VAR(FrameY);
BW_VAR(FrameCentre);
BW_VAR(PlayTimeY);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(Paused);
BW_VAR(MenuInst);
BW_VAR(TavinDead);
BW_VAR(LowHealthSound);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(Time_PauseStart);
BW_FUNCTION(Time_PauseEnd);
BW_FUNCTION(Time_PlayingTotal);
BW_FUNCTION(Time_Str);
BW_FUNCTION(array_length);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_pause_sound);
BW_FUNCTION(audio_resume_sound);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_all);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(Music_Stop);
BW_FUNCTION(Tavin_PauseHitFlashingTimer);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(User_Save);
BW_FUNCTION(User_UpdateMusicSFX);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(UpdateState);

void Play(RoutineFrame& f, int sound) { f.Call(audio_play_sound, sound, 1, false); }
bool Pressed(RoutineFrame& f, const char* verb) { return f.Call(input_check_pressed, verb).Truthy(); }

// The hero's low-health warning, when it is playing (a paused voice counts as playing).
Value WarningPlaying(RoutineFrame& f) {
  const Value voice = f.Member(asset::oTavin, LowHealthSound);
  return f.Call(audio_is_playing, voice).Truthy() ? voice : Value();
}

BW_OBJECT_EVENT(oMenu_Game, Create, 0) {
  Call(Time_PauseStart);
  Self(TimePlayed) = Call(Time_Str, Call(Time_PlayingTotal));
  Self(MenuText) = Array({Array({"Resume Game", "New Game", "Options", "Quit to Title", "Quit to Desktop"}),
                          Array({"Back", "SFX:", "Music:", "HUD:", "CRT Effect:", "Item Msgs:"}),
                          Array({"Cancel", "OK"})});
  for (int i = 0; i < 3; ++i) Self(MenuItems)[i] = Call(array_length, Self(MenuText)[i]);
  Self(SelectorPos) = 0;
  Self(Index) = 0;
  Self(QuitTo) = 0;
  Self(Quitting) = false;
  Self(QuitDelay) = 30;
  Self(depth) = -1000;
  Self(Alpha) = 0;
  Self(AlphaSpeed) = 0.18;
  Self(Open) = true;
  Self(Close) = false;
  // The view's corner read once: the window does not follow the camera.
  const Value cx = Member(asset::oCamera, X), cy = Member(asset::oCamera, Y);
  Self(FrameW) = 128;
  Self(FrameH) = 154;
  Self(FrameX) = cx + (Value(kViewW) - Self(FrameW)) / Value(2);
  Self(FrameY) = cy + (Value(kViewH) - Self(FrameH)) / Value(2);
  Self(FrameCentre) = Value(Self(FrameX)) + Value(Self(FrameW)) / Value(2);
  Self(PlayTimeY) = Value(Self(FrameY)) + Value(Self(FrameH)) - Value(25);
  Global(Paused) = true;
  const Value warning = WarningPlaying(*this);
  if (!warning.IsUndefined()) Call(audio_pause_sound, warning);
  Play(*this, kOpenSound);
  Call(Music_Fade, 0.25, 6);
}

// Item `item` of window `index` chosen; true when it asks to go back.
bool Choose(RoutineFrame& f, int index, int item) {
  if (index == 0) {
    if (item == 0) return true;
    if (item == 2) {
      f.Self(Index) = 1;
    } else {
      f.Self(QuitTo) = item == 1 ? 0 : item == 3 ? 1 : 2;
      f.Self(Index) = 2;
    }
    f.Self(SelectorPos) = 0;
    Play(f, kChosenSound);
  } else if (index == 1) {
    if (item == 0) return true;
    // Takes effect at once; reaches the Users file when the window is left.
    const VariableRef pref = f.Member(f.Global(Users)[f.Global(UserIndex).Int()], Prefs)[item - 1];
    pref = !pref.Truthy();
    if (item <= 2) f.Call(User_UpdateMusicSFX);
    Play(f, kChosenSound);
  } else if (index == 2) {
    if (item == 0) return true;
    f.Call(Music_Stop);
    f.Call(audio_stop_all);
    Play(f, kChosenSound);
    f.Self(Quitting) = true;
    f.Self(alarm)[0] = f.Self(QuitDelay);
  }
  return false;
}

BW_OBJECT_EVENT(oMenu_Game, Step, 0) {
  Call(Tavin_PauseHitFlashingTimer);
  if (Self(Quitting).Truthy()) return;
  if (Self(Open).Truthy()) {
    Self(Alpha) += Self(AlphaSpeed);
    if (Self(Alpha).Get() >= 1) {
      Self(Alpha) = 1;
      Self(Open) = false;
    }
    return;
  }
  if (Self(Close).Truthy()) {
    Self(Alpha) -= Self(AlphaSpeed);
    if (Self(Alpha).Get() <= 0) Call(instance_destroy);
    return;
  }
  if (Call(keyboard_check, kAltKey).Truthy()) return;

  const bool up = Pressed(*this, "menu_up"), down = Pressed(*this, "menu_down");
  const bool choose = Pressed(*this, "menu_input"), access = Pressed(*this, "menu_access");
  const bool back = Pressed(*this, "menu_back");
  const int items = Self(MenuItems)[Self(Index).Int()].Int();
  if (up) {
    Self(SelectorPos) -= 1;
    if (Self(SelectorPos).Get() < 0) Self(SelectorPos) = items - 1;
    Play(*this, kMoveSound);
  } else if (down) {
    Self(SelectorPos) += 1;
    if (Self(SelectorPos).Get() >= items) Self(SelectorPos) = 0;
    Play(*this, kMoveSound);
  }
  bool backRequest = false;
  if (choose) backRequest = Choose(*this, Self(Index).Int(), Self(SelectorPos).Int());
  if (access || back || backRequest) {
    const int index = Self(Index).Int();
    if (index == 0) {
      Self(Close) = true;
      Call(Music_Fade, 1, 6);
    } else {
      Self(Index) = 0;
      Self(SelectorPos) = 0;
      if (index == 1) Call(User_Save);
    }
    Play(*this, kBackSound);
  }
}

// The menu stays, drawing the confirmation and ignoring input, until `oQuit` leaves the room.
BW_OBJECT_EVENT(oMenu_Game, Alarm, 0) {
  Value vars = NewStruct();
  Member(vars, QuitTo) = Self(QuitTo);
  Call(instance_create_layer, 0, 0, "System", asset::oQuit, vars);
}

BW_OBJECT_EVENT(oMenu_Game, Destroy, 0) {
  Global(MenuInst) = noone;
  Global(Paused) = false;
  if (!Global(TavinDead).Truthy())
    for (With w(*this, Value(asset::oTavin)); w.Next();) Call(UpdateState, 1);
  const Value warning = WarningPlaying(*this);
  if (!warning.IsUndefined()) Call(audio_resume_sound, warning);
  // The time the menu was open is not play time.
  Call(Time_PauseEnd);
}

}  // namespace bw::game::pause_menu
