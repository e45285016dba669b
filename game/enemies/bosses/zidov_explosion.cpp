// `oBoss_Zidov_Explosion`, what a destroyed knight leaves: its sprite drawn as four mirrored
// quarters drifting apart diagonally, cycling through a list of tints, for one pass of its
// animation. The knights' controller leaves the heart crystal only once none is left.

#include "game/core/routine.h"

namespace bw::game::zidov_explosion {

// Shows a short burst made of one animated sprite drawn four times. Create places the quarters and
// builds the tint list, Step moves them and advances the tint, and Draw mirrors each one to suit
// its corner. The animation's end destroys the instance, which is what the fight controller waits
// for, so the sprite's length also sets the delay before the crystal.
BW_VAR(Speed);
BW_VAR(xTL);
BW_VAR(yTL);
BW_VAR(vxTL);
BW_VAR(vyTL);
BW_VAR(xTR);
BW_VAR(yTR);
BW_VAR(vxTR);
BW_VAR(vyTR);
BW_VAR(xBL);
BW_VAR(yBL);
BW_VAR(vxBL);
BW_VAR(vyBL);
BW_VAR(xBR);
BW_VAR(yBR);
BW_VAR(vxBR);
BW_VAR(vyBR);
BW_VAR(Colors);
BW_VAR(ColorFrame);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(array_create);
BW_FUNCTION(array_insert);
BW_FUNCTION(array_length);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

BW_OBJECT_EVENT(oBoss_Zidov_Explosion, Create, 0) {
  // Applied to both axes of each quarter: after 19 steps the top-left one has gone from x - 8 to
  // about x - 14.3.
  Self(Speed) = 1.0 / 3;
  const Value s = Self(Speed);
  Self(xTL) = Self(x) - 8;
  Self(yTL) = Self(y) - 8;
  Self(vxTL) = -s.Real();
  Self(vyTL) = -s.Real();
  Self(xTR) = Self(x) + 8;
  Self(yTR) = Self(y) - 8;
  Self(vxTR) = s;
  Self(vyTR) = -s.Real();
  Self(xBL) = Self(x) - 8;
  Self(yBL) = Self(y) + 8;
  Self(vxBL) = -s.Real();
  Self(vyBL) = s;
  Self(xBR) = Self(x) + 8;
  Self(yBR) = Self(y) + 8;
  Self(vxBR) = s;
  Self(vyBR) = s;
  Self(Colors) = Call(array_create, 0);
  // Inserted at the front one after another, so the table's last pair is inserted first.
  static const double kTints[10][3] = {{0, 0, 1}, {1, 0, 0}, {-3, -3, -3}, {0, 0, 1}, {-1, -1, -1},
                                       {0, 0, 1}, {1, 0, 0}, {-3, -3, -3}, {0, 0, 1}, {-1, -1, -1}};
  // The finished list reads in table order with each tint doubled, 20 entries in all, so a tint
  // lasts two steps. The table repeats its five tints, so the colours recur every 10 steps.
  for (int k = 9; k >= 0; --k)
    for (int twice = 0; twice < 2; ++twice)
      Call(array_insert, Self(Colors).Get(), 0, Array({kTints[k][0], kTints[k][1], kTints[k][2]}));
  Self(ColorFrame) = 0;
}

BW_OBJECT_EVENT(oBoss_Zidov_Explosion, Step, 0) {
  // A pause holds the drift, the tint and the animation together; with image_speed at 0 the
  // animation cannot end and remove the instance.
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    Call(ObjIncAlarms);
    return;
  }
  // Undoes the 0 that a pause leaves behind.
  Self(image_speed) = 1;
  Self(xTL) = Self(xTL) + Self(vxTL);
  Self(yTL) = Self(yTL) + Self(vyTL);
  Self(xTR) = Self(xTR) + Self(vxTR);
  Self(yTR) = Self(yTR) + Self(vyTR);
  Self(xBL) = Self(xBL) + Self(vxBL);
  Self(yBL) = Self(yBL) + Self(vyBL);
  Self(xBR) = Self(xBR) + Self(vxBR);
  Self(yBR) = Self(yBR) + Self(vyBR);
  // Wraps by the list's real length: 19 + 1 gives 0, so the index Draw uses stays in range.
  Self(ColorFrame) = (Self(ColorFrame).Int() + 1) % Call(array_length, Self(Colors).Get()).Int();
}

// Other event 7 is the animation's end.
BW_OBJECT_EVENT(oBoss_Zidov_Explosion, Other, 7) { Call(instance_destroy); }

BW_OBJECT_EVENT(oBoss_Zidov_Explosion, Draw, 0) {
  // The render setup covers all four draws, so they share one tint, and shader_reset must come
  // last or the shader would stay on for whatever is drawn next.
  Call(PixelRender, true, true, false, -4, 0, true, Self(Colors)[Self(ColorFrame).Int()].Get());
  const Value spr = Self(sprite_index), frame = Self(image_index);
  Call(draw_sprite_ext, spr, frame, Self(xTL).Get(), Self(yTL).Get(), 1, 1, 0, 16777215, 1);
  // A scale of -1 flips the sprite about its origin, so one quarter image serves all four corners.
  Call(draw_sprite_ext, spr, frame, Self(xTR).Get(), Self(yTR).Get(), -1, 1, 0, 16777215, 1);
  Call(draw_sprite_ext, spr, frame, Self(xBL).Get(), Self(yBL).Get(), 1, -1, 0, 16777215, 1);
  Call(draw_sprite_ext, spr, frame, Self(xBR).Get(), Self(yBR).Get(), -1, -1, 0, 16777215, 1);
  Call(shader_reset);
}

}  // namespace bw::game::zidov_explosion
