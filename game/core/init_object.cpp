// The start-up object `oInit`: makes the sprite fonts, reads options.ini, asks for the audio
// groups (the game's error log names a group file that is missing), brings the window to full
// screen in timed stages while "LOADING..." shows, then runs the game's data set-up INIT once
// from its Post-Draw event and moves on to the next room.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::init_object {

BW_FUNCTION(font_add_sprite);
BW_FUNCTION(font_add_sprite_ext);
BW_FUNCTION(date_current_datetime);
BW_FUNCTION(date_get_day);
BW_FUNCTION(date_get_month);
BW_FUNCTION(TavinSprites_Load);
BW_FUNCTION(ini_open);
BW_FUNCTION(ini_read_real);
BW_FUNCTION(ini_close);
BW_FUNCTION(window_set_fullscreen);
BW_FUNCTION(window_get_fullscreen);
BW_FUNCTION(window_set_showborder);
BW_FUNCTION(window_enable_borderless_fullscreen);
BW_FUNCTION(audio_group_load);
BW_FUNCTION(file_exists);
BW_FUNCTION(string);
BW_FUNCTION(Error_Log);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_text);
BW_FUNCTION(INIT);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(room_goto_next);

BW_BUILTIN_VAR(alarm);
BW_VAR(Borderless);
BW_VAR(Draw);
BW_VAR(Init);
BW_VAR(Font_Blue);
BW_VAR(Font_Small);
BW_VAR(FontNumbers);
BW_VAR(Xmas);
BW_VAR(MusicVol);
BW_VAR(SFXVol);
BW_VAR(Gamepad_AnalogueThreshold);
BW_VAR(Gore);
BW_VAR(GlobalLighting);
BW_VAR(AltTabPause);
BW_VAR(SaveVersionCheck);
BW_VAR(StairPause);
BW_VAR(CanSkipTitle);

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

BW_OBJECT_EVENT(oInit, Create, 0) {
  Global(Font_Blue) = Call(font_add_sprite, Sprite(asset::sFont_Blue), 32, true, 0);
  Global(Font_Small) = Call(font_add_sprite_ext, Sprite(asset::sFont_Small),
                            " .,!?':;-+*=<>()[]\\/_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, 1);
  Global(FontNumbers) = Call(font_add_sprite_ext, Sprite(asset::sFontNumbers), "0123456789", false, 0);

  // The hero sheets read Xmas: the first character's palette depends on it.
  const Value now = Call(date_current_datetime);
  Global(Xmas) = Call(date_get_month, now) == 12 && Call(date_get_day, now) == 25;
  Call(TavinSprites_Load);

  Call(ini_open, "options.ini");
  Self(Borderless) = Call(ini_read_real, "Screen", "Borderless", 0);
  Global(MusicVol) = Call(ini_read_real, "Audio", "MusicVol", 0.7);
  Global(SFXVol) = Call(ini_read_real, "Audio", "SFXVol", 1);
  Global(Gamepad_AnalogueThreshold) = Call(ini_read_real, "Controls", "AnalogueThreshold", 0.4);
  Global(Gore) = Call(ini_read_real, "Preferences", "Gore", 1) == 1;
  Global(GlobalLighting) = Call(ini_read_real, "Preferences", "Lighting", 1) == 1;
  Global(AltTabPause) = Call(ini_read_real, "Preferences", "AltTabPause", 1) == 1;
  Global(SaveVersionCheck) = Call(ini_read_real, "Preferences", "SaveVersionCheck", 1) == 1;
  Global(StairPause) = Call(ini_read_real, "Preferences", "StairPause", 1) == 1;
  Global(CanSkipTitle) = Call(ini_read_real, "Preferences", "CanSkipTitle", 1) == 1;
  Call(ini_close);

  Self(Draw) = false;
  Self(Init) = false;

  if (Self(Borderless).Get() > 0.5) {
    Call(window_set_fullscreen, false);
    Self(alarm)[0] = 10;
  } else {
    Self(Draw) = true;
    Self(alarm)[2] = 3;
  }

  // A group whose file is gone plays nothing; the game's error log names the file, so that a
  // player who hears no sound learns what to restore.
  for (const int32_t group : {asset::agMusic, asset::agSFX}) {
    if (Call(audio_group_load, group).Truthy()) continue;
    const Value file = Value("audiogroup") + Call(string, group) + Value(".dat");
    if (!Call(file_exists, file).Truthy())
      Call(Error_Log, Value("The sound file ") + file + Value(" was not found beside the game's data file: the game plays without it"));
  }
}

BW_OBJECT_EVENT(oInit, Alarm, 0) {
  Call(window_set_showborder, false);
  Call(window_enable_borderless_fullscreen, true);
  Call(window_set_fullscreen, true);
  Self(alarm)[1] = 10;
}

BW_OBJECT_EVENT(oInit, Alarm, 1) {
  Self(Draw) = true;
  Self(alarm)[2] = 10;
}

BW_OBJECT_EVENT(oInit, Alarm, 2) { Self(Init) = true; }

BW_OBJECT_EVENT(oInit, Draw, 0) {
  Call(draw_set_colour, c_black);
  Call(draw_rectangle, 0, 0, 400, 225, false);
  if (Self(Draw).Truthy()) {
    Call(draw_set_font, Global(Font_Small));
    Call(draw_set_colour, c_white);
    Call(draw_text, 20, 20, "LOADING...");
  }
}

BW_OBJECT_EVENT(oInit, Draw, 77) {
  if (!Self(Init).Truthy()) return;
  // Cleared first, so the set-up cannot run twice.
  Self(Init) = false;
  Call(INIT);
  if (!Call(window_get_fullscreen).Truthy()) Call(window_set_fullscreen, true);
  Call(instance_destroy);
  Call(room_goto_next);
}

}  // namespace bw::game::init_object
