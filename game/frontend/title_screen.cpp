// The title screen: a fixed timeline of alarms starts the title sequence, the title sounds and
// music, fades the picture in through a contrast filter, scatters sparkles over four points and,
// after a long wait, rolls the credits. The menu verb leads on to the user menu once the fade-in
// has ended (at any time with the skip preference), never while the credits show or Alt is held.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::title_screen {

BW_VAR(FX_Contrast);
BW_VAR(_Contrast);
BW_VAR(_Brightness);
BW_VAR(ShowBG);
BW_VAR(AllowStart);
BW_VAR(_SparklePosX);
BW_VAR(_SparklePosY);
BW_VAR(SparkleIndex);
BW_VAR(SparkleDelay);
BW_VAR(Music);
BW_VAR(CreditStart);
BW_VAR(TitleSeq);
BW_VAR(MusicVol);
BW_VAR(SFXVol);
BW_VAR(CanSkipTitle);
BW_VAR(AltTab);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(application_surface_draw_enable);
BW_FUNCTION(audio_group_set_gain);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_all);
BW_FUNCTION(fx_create);
BW_FUNCTION(fx_set_parameter);
BW_FUNCTION(layer_set_fx);
BW_FUNCTION(layer_sequence_create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(room_goto_next);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(lerp);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_text_transformed);
BW_FUNCTION(display_get_gui_width);
BW_FUNCTION(AltTabCheck);
BW_FUNCTION(input_check_pressed);

constexpr int32_t oCredits = 53;
constexpr int32_t oTitle_Sparkle = 297;
constexpr int32_t kTitleSequence = 1;
constexpr int32_t kMusicGroup = 2;
constexpr int32_t kSoundGroup = 1;
constexpr int32_t vk_alt = 18;
constexpr int32_t kVersionColour = 13421772;

Value Sound(int32_t index) { return Value::Asset(ASSET_SOUND, index); }

BW_OBJECT_EVENT(oTitle, Create, 0) {
  Call(application_surface_draw_enable, true);
  Call(audio_group_set_gain, kMusicGroup, Global(MusicVol).Get(), 0);
  Call(audio_group_set_gain, kSoundGroup, Global(SFXVol).Get(), 0);
  Self(FX_Contrast) = Call(fx_create, "_filter_contrast");
  Self(_Contrast) = 1.5;
  Self(_Brightness) = 0;
  Call(fx_set_parameter, Self(FX_Contrast).Get(), "g_ContrastIntensity", Self(_Contrast).Get());
  Call(fx_set_parameter, Self(FX_Contrast).Get(), "g_ContrastBrightness", Self(_Brightness).Get());
  Call(layer_set_fx, "Effect_Contrast", Self(FX_Contrast).Get());
  Self(ShowBG) = false;
  Self(AllowStart) = false;
  // The timeline, each moment counted on from the one before.
  int32_t t = 45;
  Self(alarm)[0] = t;
  t += 150;
  Self(alarm)[1] = t;
  t += 370;
  Self(alarm)[2] = t;
  t += 40;
  Self(alarm)[3] = t;
  t += 68;
  Self(alarm)[4] = t;
  Self(_SparklePosX) = Array({126, 265, 225, 184});
  Self(_SparklePosY) = Array({67, 104, 65, 104});
  Self(SparkleIndex) = 0;
  Self(SparkleDelay) = 30;
  Self(alarm)[5] = t + 30;
  Self(Music) = noone;
  Self(CreditStart) = 1500;
  Self(alarm)[6] = Self(CreditStart).Get();
}

BW_OBJECT_EVENT(oTitle, Alarm, 0) {
  Self(TitleSeq) = Call(layer_sequence_create, "Instances", 0, 0, Value::Asset(ASSET_SEQUENCE, kTitleSequence));
  Call(audio_play_sound, Sound(142), 1, false);
}
BW_OBJECT_EVENT(oTitle, Alarm, 1) { Self(Music) = Call(audio_play_sound, Sound(26), 1, false); }
BW_OBJECT_EVENT(oTitle, Alarm, 2) { Self(Music) = Call(audio_play_sound, Sound(27), 1, false); }
BW_OBJECT_EVENT(oTitle, Alarm, 3) { Self(ShowBG) = true; }
BW_OBJECT_EVENT(oTitle, Alarm, 4) { Call(audio_play_sound, Sound(110), 1, false); }

BW_OBJECT_EVENT(oTitle, Alarm, 5) {
  const int32_t i = Self(SparkleIndex).Int();
  Call(instance_create_layer, Self(_SparklePosX)[i].Get(), Self(_SparklePosY)[i].Get(), "Sparkles", oTitle_Sparkle);
  Self(SparkleIndex) = (Self(SparkleIndex).Get() + Value(1)) % Value(4);
  Self(alarm)[5] = Self(SparkleDelay).Get();
}

// The menu verb leads on to the user menu once the fade-in has ended (at any time with the skip
// preference), while no credits roll shows and Alt is not held.
bool LeavesForTheMenu(RoutineFrame& f) {
  if (!f.Self(AllowStart).Truthy() && !f.Global(CanSkipTitle).Truthy()) return false;
  return !f.Call(instance_exists, oCredits).Truthy() && !f.Call(keyboard_check, vk_alt).Truthy() &&
         f.Call(input_check_pressed, "menu_input").Truthy();
}

// A press in the step the countdown runs out is the title's: the alarm runs before the Step, and
// a roll made now would take the verb from it and then ignore the press while it opens.
BW_OBJECT_EVENT(oTitle, Alarm, 6) {
  if (LeavesForTheMenu(*this)) return;
  Call(instance_create_layer, 0, 0, "System", oCredits);
}

BW_OBJECT_EVENT(oTitle, Step, 0) {
  // While the window is out of focus the credits countdown stands still.
  Call(AltTabCheck);
  if (Global(AltTab).Truthy()) Self(alarm)[6] = Self(alarm)[6].Get() + Value(1);
  if (LeavesForTheMenu(*this)) {
    Call(audio_stop_all);
    Call(room_goto_next);
    return;
  }
  if (Self(ShowBG).Truthy()) {
    Self(_Contrast) -= 0.03;
    if (Self(_Contrast).Get() <= 1) Self(_Contrast) = 1;
    Self(_Brightness) += 0.03;
    if (Self(_Brightness).Get() >= 1) Self(_Brightness) = 1;
    Call(fx_set_parameter, Self(FX_Contrast).Get(), "g_ContrastIntensity", Self(_Contrast).Get());
    Call(fx_set_parameter, Self(FX_Contrast).Get(), "g_ContrastBrightness", Self(_Brightness).Get());
    if (Self(_Contrast).Get() == 1 && Self(_Brightness).Get() == 1) {
      Self(ShowBG) = false;
      Self(AllowStart) = true;
    }
  }
}

// The version fades in with the picture.
BW_OBJECT_EVENT(oTitle, Draw, 0) {
  Call(draw_set_alpha, Call(lerp, 0, 0.65, Self(_Brightness).Get()));
  Call(draw_set_halign, 0);
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_colour, kVersionColour);
  Call(draw_text, 8, 212, "1.2.1");
  Call(draw_set_halign, 0);
  Call(draw_set_colour, c_white);
  Call(draw_set_alpha, 1);
}

// Until the menu verb is let through, a line at the foot says how to go on, fading out as the
// picture fades in: the first seconds of the title are dark, and a player starting the game sees
// that it has started. It is drawn over the GUI, where the room's contrast filter does not reach,
// at the room's scale.
BW_OBJECT_EVENT(oTitle, Draw, 64) {
  if (Self(AllowStart).Truthy() || Call(instance_exists, oCredits).Truthy()) return;
  const Value scale = Call(display_get_gui_width) / Value(400);
  Call(draw_set_alpha, Call(lerp, 0.65, 0, Self(_Brightness).Get()));
  Call(draw_set_halign, 1);
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_colour, kVersionColour);
  Call(draw_text_transformed, Value(200) * scale, Value(200) * scale,
       Global(CanSkipTitle).Truthy() ? "PRESS RETURN TO SKIP" : "STARTING...", scale, scale, 0);
  Call(draw_set_halign, 0);
  Call(draw_set_colour, c_white);
  Call(draw_set_alpha, 1);
}

// A sparkle lives for one pass through its frames.
BW_OBJECT_EVENT(oTitle_Sparkle, Other, 7) { Call(instance_destroy); }

}  // namespace bw::game::title_screen
