// The pendant alert: "A SECRET DOOR IS NEAR!" in a dark box near the top of the view. It fades in
// over ten steps, holds for 120, fades out and removes itself. The HUD raises it; it draws relative
// to the camera every frame, so it keeps its place on screen while the view scrolls.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::pendant_alert {

BW_VAR(Alpha);
BW_VAR(AlphaInc);
BW_VAR(_Init);
BW_VAR(_End);
BW_VAR(Str);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_text);
BW_FUNCTION(string_width);

constexpr int32_t kAlertSound = 142;
constexpr int32_t kBoxColour = 0x404040;

BW_OBJECT_EVENT(oPendantAlert, Create, 0) {
  Self(Alpha) = 0;
  Self(AlphaInc) = 0.1;
  Self(_Init) = true;
  Self(_End) = false;
  Self(Str) = "A SECRET DOOR IS NEAR!";
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, kAlertSound), 1, false);
}

// The bounds are the runtime's comparisons: ten steps of 0.1 reach 1 and 0.
BW_OBJECT_EVENT(oPendantAlert, Step, 0) {
  if (Self(_Init).Truthy()) {
    Self(Alpha) += Self(AlphaInc).Get();
    if (Self(Alpha).Get() >= 1) {
      Self(Alpha) = 1;
      Self(alarm)[0] = 120;
      Self(_Init) = false;
    }
  }
  if (Self(_End).Truthy()) {
    Self(Alpha) -= Self(AlphaInc).Get();
    if (Self(Alpha).Get() <= 0) {
      Self(Alpha) = 0;
      Call(instance_destroy, Self(id).Get());
    }
  }
}

BW_OBJECT_EVENT(oPendantAlert, Alarm, 0) { Self(_End) = true; }

BW_OBJECT_EVENT(oPendantAlert, Draw, 0) {
  const Value camera = asset::oCamera;
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_halign, 0);
  const Value w = Call(string_width, Self(Str).Get()) + Value(25);
  const Value h = 20;
  const Value x1 = Member(camera, X).Get() + (Value(256) - w) / Value(2);
  const Value y1 = Member(camera, Y).Get() + Value(70);
  Call(draw_set_alpha, Self(Alpha).Get() / Value(2));
  Call(draw_set_colour, kBoxColour);
  Call(draw_rectangle, x1, y1, x1 + w - Value(1), y1 + h - Value(1), false);
  Call(draw_set_alpha, Self(Alpha).Get());
  Call(draw_set_colour, c_white);
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), x1 + Value(10), y1 + Value(18));
  Call(draw_text, x1 + Value(21), y1 + Value(8), Self(Str).Get());
  Call(draw_set_alpha, 1);
}

}  // namespace bw::game::pendant_alert
