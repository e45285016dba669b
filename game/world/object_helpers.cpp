// Small helpers nearly every moving or drawn object calls, with the caller as self: ground
// position and height, pausing, direction codes (1 up, 2 down, 3 left, 4 right), box centres,
// the water overlay and the layer for effects.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::object_helpers {

// Works on the calling object's own variables, with the pause flag and water sprite read from
// globals. ObjSetY ties ground position y_base, height z and drawn position y together, and the
// water overlay then relies on y_base staying at ground level. The facing scripts share
// FaceOfAngle to turn degrees into a direction code, and DirAngle goes the other way. __Objects
// publishes the scripts as global variables.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_VAR(InWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprite);
BW_VAR(InWaterImgIndex);
BW_VAR(ItemHolding);

BW_FUNCTION(audio_pause_sound);
BW_FUNCTION(audio_resume_sound);
BW_FUNCTION(point_direction);
BW_FUNCTION(choose);
BW_FUNCTION(instance_exists);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(shader_reset);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjPause);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(ObjPauseSound);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(DirFaceAngle);
BW_FUNCTION(DirFacePos);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(OppositeDir);
BW_FUNCTION(DirAngle);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DrawMask);
BW_FUNCTION(EffectLayer);
// The plain C++ names are taken by the BW_FUNCTION lines, so these variables carry a suffix while
// the string keeps the script's name.
BW_VAR_AS(ObjSetY_global, "ObjSetY");
BW_VAR_AS(ObjPause_global, "ObjPause");
BW_VAR_AS(ObjIncAlarms_global, "ObjIncAlarms");
BW_VAR_AS(ObjSetImageSpeed_global, "ObjSetImageSpeed");
BW_VAR_AS(Obj_DrawInWater_global, "Obj_DrawInWater");
BW_VAR_AS(ObjPauseSound_global, "ObjPauseSound");
BW_VAR_AS(DirFaceTavin_global, "DirFaceTavin");
BW_VAR_AS(DirFaceAngle_global, "DirFaceAngle");
BW_VAR_AS(DirFacePos_global, "DirFacePos");
BW_VAR_AS(ObjCenterX_global, "ObjCenterX");
BW_VAR_AS(ObjCenterY_global, "ObjCenterY");
BW_VAR_AS(OppositeDir_global, "OppositeDir");
BW_VAR_AS(DirAngle_global, "DirAngle");
BW_VAR_AS(RandomDir_global, "RandomDir");
BW_VAR_AS(DrawMask_global, "DrawMask");
BW_VAR_AS(EffectLayer_global, "EffectLayer");

BW_GLOBAL_SCRIPT(__Objects) {
  Global(ObjSetY_global) = FunctionValue(ObjSetY);
  Global(ObjPause_global) = FunctionValue(ObjPause);
  Global(ObjIncAlarms_global) = FunctionValue(ObjIncAlarms);
  Global(ObjSetImageSpeed_global) = FunctionValue(ObjSetImageSpeed);
  Global(Obj_DrawInWater_global) = FunctionValue(Obj_DrawInWater);
  Global(ObjPauseSound_global) = FunctionValue(ObjPauseSound);
  Global(DirFaceTavin_global) = FunctionValue(DirFaceTavin);
  Global(DirFaceAngle_global) = FunctionValue(DirFaceAngle);
  Global(DirFacePos_global) = FunctionValue(DirFacePos);
  Global(ObjCenterX_global) = FunctionValue(ObjCenterX);
  Global(ObjCenterY_global) = FunctionValue(ObjCenterY);
  Global(OppositeDir_global) = FunctionValue(OppositeDir);
  Global(DirAngle_global) = FunctionValue(DirAngle);
  Global(RandomDir_global) = FunctionValue(RandomDir);
  Global(DrawMask_global) = FunctionValue(DrawMask);
  Global(EffectLayer_global) = FunctionValue(EffectLayer);
}

// y_base reads back as the value just stored, so the argument stands in for it.
BW_SCRIPT(ObjSetY) {
  const Value base = Arg(0);
  Self(y_base) = base;
  // Height lifts the object up the screen, where y grows downward: base 100 with z 8 gives y 92.
  // Set z first, because a later change leaves y as it was until this runs again.
  Self(y) = base - Self(z).Get();
}

BW_SCRIPT(ObjPause) {
  // LastImageSpeed is left alone, so the speed recorded by ObjSetImageSpeed can still be restored.
  // The alarms gain one per call, so holding them takes a call in every paused step.
  Self(image_speed) = 0;
  Call(ObjIncAlarms);
}

// The runner counts running alarms down before the step; adding one back from the step holds them.
BW_SCRIPT(ObjIncAlarms) {
  // An alarm at 0 or below is not running and is skipped; counting -1 upward would start it after
  // two calls.
  for (int32_t i = 0; i < 12; ++i)
    if (Self(alarm)[i].Get() > 0) Self(alarm)[i] = Self(alarm)[i].Get() + Value(1);
}

BW_SCRIPT(ObjSetImageSpeed) {
  Self(image_speed) = Arg(0);
  Self(LastImageSpeed) = Self(image_speed).Get();
}

// The flag is the caller's memory of whether the sound was paused here: pass in the last result
// and store the new one. That limits pause and resume to one call per change.
BW_SCRIPT(ObjPauseSound) {
  const Value sound = Arg(0);
  Value flag = Arg(1);
  // -4 is the runner's noone: there is no sound to act on.
  if (sound == -4) return Return(false);
  if (Global(Paused).Truthy()) {
    if (!flag.Truthy()) {
      Call(audio_pause_sound, sound);
      flag = true;
    }
  } else if (flag.Truthy()) {
    Call(audio_resume_sound, sound);
    flag = false;
  }
  Return(flag);
}

// The facing code of an angle in degrees; undefined outside 0-360 (and for no number).
Value FaceOfAngle(const Value& a) {
  // Each quarter takes its lower edge and leaves its upper one to the next, so 45 gives 1 and 135
  // gives 3. Right wraps round zero and also takes 360.
  if (a >= 45 && a < 135) return 1;
  if ((a >= 0 && a < 45) || (a >= 315 && a <= 360)) return 4;
  if (a >= 135 && a < 225) return 3;
  if (a >= 225 && a < 315) return 2;
  return Value();
}

BW_SCRIPT(DirFaceAngle) { Return(FaceOfAngle(Arg(0))); }

BW_SCRIPT(DirFacePos) { Return(FaceOfAngle(Call(point_direction, Self(x).Get(), Self(y).Get(), Arg(0), Arg(1)))); }

BW_SCRIPT(DirFaceTavin) {
  const Value tavin = Value(asset::oTavin);
  Return(FaceOfAngle(
      Call(point_direction, Self(x).Get(), Self(y).Get(), Member(tavin, x).Get(), Member(tavin, y).Get())));
}

// A code outside 1 to 4 reaches the end without a Return, here and in DirAngle.
BW_SCRIPT(OppositeDir) {
  const Value d = Arg(0);
  if (d == 3) return Return(4);
  if (d == 4) return Return(3);
  if (d == 1) return Return(2);
  if (d == 2) return Return(1);
}

// Gives the middle of each quarter, so FaceOfAngle maps the result back to the same code: 3 gives
// 180, which gives 3.
BW_SCRIPT(DirAngle) {
  const Value d = Arg(0);
  if (d == 3) return Return(180);
  if (d == 4) return Return(0);
  if (d == 1) return Return(90);
  if (d == 2) return Return(270);
}

BW_SCRIPT(RandomDir) { Return(Call(choose, 1, 2, 3, 4)); }

BW_SCRIPT(ObjCenterX) {
  const Value l = Self(bbox_left);
  // Edges at 10 and 26 give 10 + 16 / 2 = 18.
  Return(l + (Self(bbox_right).Get() - l) / Value(2));
}

BW_SCRIPT(ObjCenterY) {
  const Value t = Self(bbox_top);
  Return(t + (Self(bbox_bottom).Get() - t) / Value(2));
}

BW_SCRIPT(Obj_DrawInWater) {
  const bool dim = Arg(0).IsUndefined() ? true : Arg(0).Truthy();
  if (!Self(InWater).Truthy()) return;
  if (Self(z).Get() > 3) return;
  const Value holding = Member(Value(asset::oTavin), ItemHolding);
  if (Call(instance_exists, holding).Truthy() && holding == Self(id).Get()) return;
  if (dim) Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}));
  const Value w = Self(InWaterSprW);
  // Centred on x but placed from y_base, so the strip stays on the ground while the object is
  // slightly raised. With x 100, width 16 and no offset, its left edge is 92.
  Call(draw_sprite_stretched, Global(InWaterSprite), Global(InWaterImgIndex),
       Self(x).Get() - w / Value(2) + Self(InWaterSprXOffset).Get(), Self(y_base).Get() + Self(InWaterSprYOffset).Get(),
       w, 7);
  if (dim) Call(shader_reset);
}

// A debugging aid: the caller's bounding box.
BW_SCRIPT(DrawMask) {
  const Value outline = Arg(0).IsUndefined() ? Value(false) : Arg(0);
  const Value alpha = Arg(1).IsUndefined() ? Value(1) : Arg(1);
  const Value colour = Arg(2).IsUndefined() ? Value(32768) : Arg(2);
  Call(draw_set_alpha, alpha);
  Call(draw_set_colour, colour);
  Call(draw_rectangle, Self(bbox_left).Get(), Self(bbox_top).Get(), Self(bbox_right).Get() - Value(1),
       Self(bbox_bottom).Get() - Value(1), outline);
  // Alpha goes back to 1 whatever it was before; the drawing colour stays as set here.
  Call(draw_set_alpha, 1);
}

BW_SCRIPT(EffectLayer) { Return(Arg(0) != 0 ? "ObjsHighest" : "ObjsHigher_Lower"); }

}  // namespace bw::game::object_helpers
