// oSave: the save screen. It saves the running game the moment it is created (and says whether
// the save reached the file), holds the hero and pauses the game, and offers only the ways out:
// "Quit to Title" and "Quit to Desktop", handed to the quit object 15 steps after the choice. Its window fades in over six steps, during which no
// input is read; the title and items are drawn opaque from the first frame.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::save_screen {

BW_FUNCTION(User_SaveGame);
BW_FUNCTION(UpdateState);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(array_length);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(string_width);
BW_FUNCTION(string_height);

BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Alpha);
BW_VAR(AlphaSpeed);
BW_VAR(Open);
BW_VAR(FrameW);
BW_VAR(FrameH);
BW_VAR(FrameX);
BW_VAR(FrameY);
BW_VAR(FrameCentre);
BW_VAR(MenuText);
BW_VAR(MenuItems);
BW_VAR(SelectorPos);
BW_VAR(QuitTo);
BW_VAR(Saved);
BW_VAR(Paused);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(MenuFont);
BW_VAR(MenuFont_Innactive);

using asset::oCamera;
using asset::oQuit;
using asset::oTavin;

// The hero's state while a screen holds him ("Dialogue").
constexpr int kHeldState = 27;
// Sounds: the screen opens, the highlight moves, an item is chosen.
constexpr int32_t kOpenSound = 53, kMoveSound = 169, kChooseSound = 170;
constexpr int kWhite = 16777215;
constexpr int kHighlight = 2637864;  // red 40, green 64, blue 40
constexpr int kCentre = 1, kLeft = 0;
// Steps from a choice to the quit object.
constexpr int kLeaveSteps = 15;

void Play(RoutineFrame& f, int32_t sound) { f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sound), 1, false); }

BW_OBJECT_EVENT(oSave, Create, 0) {
  Self(depth) = -1000;
  Self(Alpha) = 0;
  Self(AlphaSpeed) = 0.18;
  Self(Open) = true;
  Self(FrameW) = 104;
  Self(FrameH) = 96;
  Self(FrameX) = Member(oCamera, X) + Value(48);
  Self(FrameY) = Member(oCamera, Y) + Value(48);
  Self(FrameCentre) = Self(FrameX) + Self(FrameW) / Value(2);
  Play(*this, kOpenSound);
  Self(MenuText) = Array({"Quit to Title", "Quit to Desktop"});
  Self(MenuItems) = Call(array_length, Self(MenuText));
  Self(SelectorPos) = 0;
  Self(QuitTo) = 0;
  // The screen says what became of the save: one that failed was reported as it failed.
  Self(Saved) = Call(User_SaveGame);
  for (With w(*this, oTavin); w.Next();) Call(UpdateState, kHeldState);
  Global(Paused) = true;
}

BW_OBJECT_EVENT(oSave, Step, 0) {
  if (Self(Open).Truthy()) {
    Self(Alpha) += Self(AlphaSpeed);
    if (Self(Alpha) >= Value(1)) {
      Self(Alpha) = 1;
      Self(Open) = false;
    }
    return;
  }
  if (Call(input_check_pressed, "up").Truthy()) {
    Self(SelectorPos) -= 1;
    if (Self(SelectorPos) < Value(0)) Self(SelectorPos) = Self(MenuItems) - Value(1);
    Play(*this, kMoveSound);
  }
  if (Call(input_check_pressed, "down").Truthy()) {
    Self(SelectorPos) += 1;
    if (Self(SelectorPos) >= Self(MenuItems)) Self(SelectorPos) = 0;
    Play(*this, kMoveSound);
  }
  if (Call(input_check_pressed, "menu_input").Truthy()) {
    const Value pos = Self(SelectorPos);
    if (pos == Value(0) || pos == Value(1)) {
      Play(*this, kChooseSound);
      Self(QuitTo) = pos == Value(0) ? 1 : 2;
      Self(alarm)[0] = kLeaveSteps;
    }
  }
}

BW_OBJECT_EVENT(oSave, Alarm, 0) {
  Value vars = NewStruct();
  Member(vars, QuitTo) = Self(QuitTo).Get();
  Call(instance_create_layer, 0, 0, "System", oQuit, vars);
}

BW_OBJECT_EVENT(oSave, Draw, 0) {
  Call(draw_set_alpha, Self(Alpha));
  Call(draw_set_colour, kWhite);
  Call(draw_sprite_stretched, Self(sprite_index), 0, Self(FrameX), Self(FrameY), Self(FrameW), Self(FrameH));
  Call(draw_set_alpha, 1);
  Call(draw_set_halign, kCentre);
  Call(draw_set_font, Global(MenuFont));
  Call(draw_text, Self(FrameCentre), Self(FrameY) + Value(16), Self(Saved).Truthy() ? "Game Saved!" : "Not Saved!");
  const int items = Self(MenuItems).Int();
  for (int i = 0; i < items; ++i) {
    Call(draw_set_font, Global(MenuFont_Innactive));
    const Value text = Self(MenuText)[i];
    const Value w = Call(string_width, text), h = Call(string_height, text);
    Call(draw_set_halign, kCentre);
    const Value tx = Self(FrameCentre);
    const Value ty = Self(FrameY) + Value(46 + i * 20);
    const Value x1 = Self(FrameCentre) - w / Value(2) - Value(2);
    if (Self(SelectorPos) == Value(i)) {
      Call(draw_set_colour, kHighlight);
      Call(draw_set_font, Global(MenuFont));
      const Value y1 = ty - Value(2);
      Call(draw_rectangle, x1, y1, x1 + w + Value(3), y1 + h + Value(2), false);
    }
    Call(draw_set_colour, kWhite);
    Call(draw_text, tx, ty, text);
    Call(draw_set_halign, kLeft);
    Call(draw_set_colour, kWhite);
  }
}

}  // namespace bw::game::save_screen
