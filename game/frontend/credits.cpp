// The credits roll over the title: a framed box fades in while the picture turns grey and the
// title music fades away, the lines scroll up through the box to the credits music until the menu
// verb is pressed, then it all fades out, the title gets its music back and its countdown to the
// next roll, and the roll removes itself. The lines are drawn at four times the room's scale into
// a surface the size of the box's inside, which clips them.

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::credits {

BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(BoxW);
BW_VAR(BoxH);
BW_VAR(Alpha);
BW_VAR(AlphaSpeed);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(Destroy);
BW_VAR(TextSurfaceW);
BW_VAR(TextSurfaceH);
BW_VAR(TextSurface);
BW_VAR(TextSurfaceX);
BW_VAR(TextSurfaceY);
BW_VAR(TextX);
BW_VAR(TextY);
BW_VAR(TextSpeed);
BW_VAR(TextArray);
BW_VAR(TextArrayLen);
BW_VAR(TextArrayH);
BW_VAR(TextYMax);
BW_VAR(FX_BW);
BW_VAR(Music);
BW_VAR(MusicFadeTime);
BW_VAR(CreditStart);
BW_VAR(Font_Blue);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(view_camera);
BW_BUILTIN_VAR(application_surface);

BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_free);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_text_transformed);
BW_FUNCTION(draw_surface);
BW_FUNCTION(draw_surface_ext);
BW_FUNCTION(surface_get_width);
BW_FUNCTION(surface_get_height);
BW_FUNCTION(view_get_wport);
BW_FUNCTION(view_get_hport);
BW_FUNCTION(array_push);
BW_FUNCTION(array_length);
BW_FUNCTION(floor);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(layer_set_visible);
BW_FUNCTION(fx_create);
BW_FUNCTION(fx_set_parameter);
BW_FUNCTION(layer_set_fx);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);

constexpr int32_t oTitle = 298;
constexpr int32_t kCreditsMusic = 38;
constexpr int32_t kTitleMusic = 27;
constexpr int32_t vk_alt = 18;
constexpr int kLineHeight = 64;  // surface pixels: 16 room pixels at four times the scale

// The lines in order; "" is an empty line.
constexpr const char* kLines[] = {
    "Credits", "", "",
    "Original Game:", "A small adventure", "made years before this one", "by a small team", "of friends", "", "",
    "Brasswick", "Design, Programming, Dialogue:", "The Brasswick team", "", "",
    "Original Art and Sounds:", "The Brasswick team", "", "",
    "Manual by:", "The Brasswick team", "",
    "Additional Assets:", "Sprites: the art recipes", "Tiles: the tile painter", "Faces: the people drawer",
    "Creatures: the beast drawer", "Icons: the item drawer", "Panels: the HUD drawer", "Fonts: DejaVu, by its authors",
    "Small font: drawn by hand", "Sounds: the effect synth", "Music: the tune writer", "Rain: the loop maker",
    "Rooms: the template set", "Village plan: Mira Holt", "Mine plan: Oskar Venn", "Dialogue: Ada Pellow",
    "Signs and epitaphs: Ivo Marsh", "Fortunes: Lena Quill", "Chess puzzles: Tomas Reed", "Arcade games: Nell Barrow",
    "Frog songs: Pia Lund", "",
    "Created Using:", "C++20 on Linux", "CMake and Ninja", "",
    "Additional Libraries:", "The input library, by its authors", "Packlet by Torvane", "", "",
    "Special Thanks to:", "Hanna Brook", "Jonas Fell", "Rosa Tanner", "Emil Hart", "Greta Moss", "Felix Crane",
    "Ines Wald", "Mats Ashby", "Clara Finch", "Otto Lindqvist", "Vera Stone", "Karl Dunmore", "Lotte Ferris",
    "Benno Hale", "Sofie Marr", "Anton Rook", "Juna Pike", "Theo Larkin", "Maren Shaw", "Paul Eckert",
    "Ruth Calloway", "Our first players", "", "", "",
    "This has been an incredible journey,", "thank you very much for playing!", "",
    "The Brasswick team, 2026", "brasswick.example/community"};
static_assert(sizeof kLines / sizeof kLines[0] == 84);

// A gain change of a sound that is not playing (none started yet, or one that could not start)
// changes nothing; the audio layer would report it as an error.
void FadeOut(RoutineFrame& f, const Value& sound, const Value& milliseconds) {
  if (f.Call(audio_is_playing, sound).Truthy()) f.Call(audio_sound_gain, sound, 0, milliseconds);
}

void SetLayersVisible(RoutineFrame& f, bool visible) {
  for (const char* name : {"Sparkles", "Instances"}) f.Call(layer_set_visible, f.Call(layer_get_id, name), visible);
}

BW_OBJECT_EVENT(oCredits, Create, 0) {
  Self(TileW) = 32;
  Self(TileH) = 22;
  Self(BoxW) = Self(TileW).Get() * Value(8);
  Self(BoxH) = Self(TileH).Get() * Value(8);
  Self(x) = (Call(camera_get_view_width, BuiltinGlobal(*this, view_camera, 0)) - Self(BoxW).Get()) / Value(2);
  Self(y) = 24;
  Self(Alpha) = 0;
  Self(AlphaSpeed) = 0.02;
  Self(Open) = true;
  Self(Close) = false;
  Self(Destroy) = false;
  Self(TextSurfaceW) = (Self(BoxW).Get() - Value(10)) * Value(4);
  Self(TextSurfaceH) = (Self(BoxH).Get() - Value(10)) * Value(4);
  Self(TextSurface) = Call(surface_create, Self(TextSurfaceW).Get(), Self(TextSurfaceH).Get());
  Self(TextSurfaceX) = Self(x).Get() * Value(4) + Value(20);
  Self(TextSurfaceY) = Self(y).Get() * Value(4) + Value(20);
  Self(TextX) = Self(TextSurfaceW).Get() / Value(2);
  Self(TextY) = Self(TextSurfaceH).Get();
  Self(TextSpeed) = 1.25;
  Self(TextArray) = Array({});
  for (const char* line : kLines) Call(array_push, Self(TextArray).Get(), line);
  Self(TextArrayLen) = Call(array_length, Self(TextArray).Get());
  Self(TextArrayH) = Self(TextArrayLen).Get() * Value(kLineHeight);
  Self(TextYMax) = Value(480) - Self(TextArrayH).Get();
  SetLayersVisible(*this, false);
  // The grey filter takes the title's filter's place on its layer.
  Self(FX_BW) = Call(fx_create, "_filter_greyscale");
  Call(fx_set_parameter, Self(FX_BW).Get(), "g_Intensity", 0);
  Call(layer_set_fx, "Effect_Contrast", Self(FX_BW).Get());
  Self(Music) = noone;
  // One 50-step fade at 60 steps a second, and a little more.
  Self(MusicFadeTime) = Value(1) / Self(AlphaSpeed).Get() / Value(60) * Value(1000) + Value(200);
}

BW_OBJECT_EVENT(oCredits, Step, 0) {
  if (Self(Destroy).Truthy()) return;
  const Value title = oTitle;
  if (Self(Open).Truthy()) {
    Self(Alpha) += Self(AlphaSpeed).Get();
    Call(fx_set_parameter, Self(FX_BW).Get(), "g_Intensity", Self(Alpha).Get());
    FadeOut(*this, Member(title, Music).Get(), Self(MusicFadeTime).Get());
    if (Self(Alpha).Get() >= 1) {
      Self(Alpha) = 1;
      Self(Open) = false;
      Call(audio_stop_sound, Member(title, Music).Get());
      Self(alarm)[0] = 35;
    }
    return;
  }
  // The text stops with its last line in view and stays there.
  const Value speed = Call(input_check, "down").Truthy() ? Self(TextSpeed).Get() * Value(2) : Self(TextSpeed).Get();
  Self(TextY) -= speed;
  if (Self(TextY).Get() < Self(TextYMax).Get()) Self(TextY) = Self(TextYMax).Get();
  if (!Call(keyboard_check, vk_alt).Truthy() && Call(input_check_pressed, "menu_input").Truthy()) Self(Close) = true;
  if (Self(Close).Truthy()) {
    Self(Alpha) -= Self(AlphaSpeed).Get();
    Call(fx_set_parameter, Self(FX_BW).Get(), "g_Intensity", Self(Alpha).Get());
    FadeOut(*this, Self(Music).Get(), Self(MusicFadeTime).Get());
    if (Self(Alpha).Get() <= 0) {
      Call(audio_stop_sound, Self(Music).Get());
      Self(alarm)[1] = 25;
      Self(Close) = false;
      Self(Destroy) = true;
    }
  }
}

BW_OBJECT_EVENT(oCredits, Alarm, 0) {
  Self(Music) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kCreditsMusic), 1, false);
}

BW_OBJECT_EVENT(oCredits, Alarm, 1) {
  const Value title = oTitle;
  Member(title, Music) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kTitleMusic), 1, false);
  Member(title, alarm)[6] = Member(title, CreditStart).Get() - Value(200);
  Call(instance_destroy);
}

// The grey filter stays on its layer at the strength it had last.
BW_OBJECT_EVENT(oCredits, Destroy, 0) {
  SetLayersVisible(*this, true);
  if (Call(surface_exists, Self(TextSurface).Get()).Truthy()) Call(surface_free, Self(TextSurface).Get());
}

BW_OBJECT_EVENT(oCredits, Draw, 0) {
  Call(draw_set_alpha, Self(Alpha).Get());
  Call(draw_sprite_stretched, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(BoxW).Get(), Self(BoxH).Get());
  Call(draw_set_alpha, 1);
}

// Every line is drawn every frame; the surface clips what lies outside the box.
BW_OBJECT_EVENT(oCredits, Draw, 64) {
  if (!Call(surface_exists, Self(TextSurface).Get()).Truthy())
    Self(TextSurface) = Call(surface_create, Self(TextSurfaceW).Get(), Call(floor, Self(TextSurfaceH).Get()));
  Call(draw_set_halign, 1);
  Call(draw_set_font, Global(Font_Blue).Get());
  Call(surface_set_target, Self(TextSurface).Get());
  Call(draw_clear_alpha, 0, 0);
  Call(draw_set_alpha, Self(Alpha).Get());
  const Value lines = Self(TextArray).Get();
  const Value top = Self(TextY).Get();
  const Value centre = Self(TextX).Get();
  for (int32_t i = 0, n = Self(TextArrayLen).Int(); i < n; ++i)
    Call(draw_text_transformed, centre, top + Value(i * kLineHeight), lines[i], 4, 4, 0);
  Call(surface_reset_target);
  // The surface's place and size are the 1600 x 900 frame's; the GUI is the application
  // surface's, which takes the window's size, so both are scaled by it (1 in a 1600 x 900 window).
  const Value app = BuiltinGlobal(*this, application_surface);
  const Value sx = Call(surface_get_width, app) / Call(view_get_wport, 0);
  const Value sy = Call(surface_get_height, app) / Call(view_get_hport, 0);
  Call(draw_surface_ext, Self(TextSurface).Get(), Self(TextSurfaceX).Get() * sx, Self(TextSurfaceY).Get() * sy, sx, sy, 0,
       c_white, Self(Alpha).Get());
  Call(draw_set_alpha, 1);
  Call(draw_set_halign, 0);
}

}  // namespace bw::game::credits
