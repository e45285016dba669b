// The miscellaneous shared scripts: focus-loss muting, the save-data encoder, number, angle, array,
// surface, hexadecimal, sound and preview-camera helpers. The asset's global code sets the
// focus-loss globals and publishes the eleven functions.

#include <cmath>
#include <string>

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw::game::misc_utilities {

BW_FUNCTION(window_has_focus);
BW_FUNCTION(display_reset);
BW_FUNCTION(display_set_timing_method);
BW_FUNCTION(audio_set_master_gain);
BW_FUNCTION(audio_get_master_gain);
BW_FUNCTION(json_stringify);
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_write);
BW_FUNCTION(string_byte_length);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(string_char_at);
BW_FUNCTION(max);
BW_FUNCTION(ceil);
BW_FUNCTION(logn);
BW_FUNCTION(abs);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(camera_set_view_size);
BW_FUNCTION(camera_set_view_pos);

BW_FUNCTION(AltTabCheck);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(RealToBool);
BW_FUNCTION(AngleCheck);
BW_FUNCTION(Array_Create2D);
BW_FUNCTION(Array_Create3D);
BW_FUNCTION(Surface_Clear);
BW_FUNCTION(Surface_ClearToColor);
BW_FUNCTION(dec_to_hex);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(InitPreviewCam);

BW_BUILTIN_VAR(view_camera);
BW_VAR(AltTab);
BW_VAR(AltTab_OldGain);
BW_VAR(OldWinFocus);
BW_VAR(AltTabPause);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(GridW);
BW_VAR(GridH);

BW_VAR_AS(AltTabCheck_var, "AltTabCheck");
BW_VAR_AS(EncodeDataToBuffer_var, "EncodeDataToBuffer");
BW_VAR_AS(RealToBool_var, "RealToBool");
BW_VAR_AS(AngleCheck_var, "AngleCheck");
BW_VAR_AS(Array_Create2D_var, "Array_Create2D");
BW_VAR_AS(Array_Create3D_var, "Array_Create3D");
BW_VAR_AS(Surface_Clear_var, "Surface_Clear");
BW_VAR_AS(Surface_ClearToColor_var, "Surface_ClearToColor");
BW_VAR_AS(dec_to_hex_var, "dec_to_hex");
BW_VAR_AS(audio_play_sound_stopall_var, "audio_play_sound_stopall");
BW_VAR_AS(InitPreviewCam_var, "InitPreviewCam");

BW_GLOBAL_SCRIPT(__Misc) {
  Global(AltTab) = false;
  Global(AltTab_OldGain) = 0;
  Global(OldWinFocus) = false;
  Global(AltTabCheck_var) = FunctionValue(AltTabCheck);
  Global(EncodeDataToBuffer_var) = FunctionValue(EncodeDataToBuffer);
  Global(RealToBool_var) = FunctionValue(RealToBool);
  Global(AngleCheck_var) = FunctionValue(AngleCheck);
  Global(Array_Create2D_var) = FunctionValue(Array_Create2D);
  Global(Array_Create3D_var) = FunctionValue(Array_Create3D);
  Global(Surface_Clear_var) = FunctionValue(Surface_Clear);
  Global(Surface_ClearToColor_var) = FunctionValue(Surface_ClearToColor);
  Global(dec_to_hex_var) = FunctionValue(dec_to_hex);
  Global(audio_play_sound_stopall_var) = FunctionValue(audio_play_sound_stopall);
  Global(InitPreviewCam_var) = FunctionValue(InitPreviewCam);
}

BW_SCRIPT(AltTabCheck) {
  const Value focus = Call(window_has_focus);
  // Focus back (or the first call with focus): the display is reset once.
  if (!Global(OldWinFocus).Truthy() && focus.Truthy()) {
    Call(display_reset, 0, true);
    Call(display_set_timing_method, 1);
  }
  Global(OldWinFocus) = focus;
  if (Global(AltTabPause).Truthy()) {
    if (focus.Truthy() && Global(AltTab).Truthy()) {
      Call(audio_set_master_gain, 0, Global(AltTab_OldGain));
      Global(AltTab) = false;
    }
    // Saved only when not muted yet, so a gain of 0 never replaces the real one.
    if (!focus.Truthy() && !Global(AltTab).Truthy()) {
      Global(AltTab_OldGain) = Call(audio_get_master_gain, 0);
      Call(audio_set_master_gain, 0, 0);
      Global(AltTab) = true;
    }
  }
}

BW_SCRIPT(EncodeDataToBuffer) {
  const Value text = Call(json_stringify, Arg(0));
  // A fixed buffer (kind 0, alignment 1) of the text's bytes and its zero byte, written as a
  // NUL-terminated text (data type 11).
  const Value buffer = Call(buffer_create, Call(string_byte_length, text) + 1, 0, 1);
  Call(buffer_write, buffer, 11, text);
  Return(buffer);
}

BW_SCRIPT(RealToBool) { Return(Arg(0) != 0); }

BW_SCRIPT(AngleCheck) {
  const Value angle = Arg(0);
  if (angle < 0) {
    Return(angle + 360);
  } else if (angle >= 360) {
    Return(angle - 360);
  } else {
    Return(angle);
  }
}

BW_SCRIPT(Array_Create2D) {
  const Value width = Arg(0), height = Arg(1);
  const Value fill = Arg(2, 0);
  // Stays the number 0 when no row is written.
  Value result = 0;
  for (int row = 0; Value(row) < height; ++row) {
    const Value cells = Call(array_create, width, fill);
    result.Set(row, cells);
  }
  Return(result);
}

BW_SCRIPT(Array_Create3D) {
  const Value width = Arg(0), height = Arg(1), depth = Arg(2);
  const Value fill = Arg(3, 0);
  Value result = 0;
  for (int layer = 0; Value(layer) < depth; ++layer) {
    for (int row = 0; Value(row) < height; ++row) {
      const Value cells = Call(array_create, width, fill);
      RValue_SetIndexed(RValue_ArrayElementForWrite(result.Raw(), layer), cells.Raw(), nullptr, row);
    }
  }
  Return(result);
}

BW_SCRIPT(Surface_Clear) {
  Call(surface_set_target, Arg(0));
  Call(draw_clear_alpha, 0, 0);
  Call(surface_reset_target);
}

BW_SCRIPT(Surface_ClearToColor) {
  Call(surface_set_target, Arg(0));
  Call(draw_clear_alpha, Arg(1), 1);
  Call(surface_reset_target);
}

BW_SCRIPT(dec_to_hex) {
  Value value = Arg(0);
  double digits = Arg(1, 1).Real();
  // A negative value is written in two's complement with enough digits to carry its sign.
  if (value < 0) digits = Call(max, digits, Call(ceil, Call(logn, 16, Call(abs, value) * 2))).Real();
  // An infinite count (asked for, or from -infinity) would never run out: a 64-bit value has 16.
  if (std::isinf(digits) && digits > 0) digits = 16;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string result;
  // The count drops at every test, also when it no longer decides; a negative value ends at -1,
  // which is not truthy, so its length is set by the count alone.
  while (digits-- > 0.5 || value.Truthy()) {
    const int64_t n = RValue_ToInt64(value.Raw());
    result.insert(result.begin(), kDigits[n & 15]);
    value = Value(n >> 4);
  }
  Return(result.c_str());
}

BW_SCRIPT(audio_play_sound_stopall) {
  const Value sound = Arg(0);
  const Value priority = Arg(1, 1);
  const Value loop = Arg(2, false);
  if (Call(audio_is_playing, sound).Truthy()) Call(audio_stop_sound, sound);
  Call(audio_play_sound, sound, priority, loop);
}

BW_SCRIPT(InitPreviewCam) {
  double minX = 100000, minY = 100000, maxX = 0, maxY = 0;
  const Value rooms = Member(Global(Level), Rooms);
  const int count = Call(array_length, rooms).Int();
  // Room grid cells are 256 pixels square.
  for (int i = 0; i < count; ++i) {
    const Value room = rooms[i];
    const double x1 = Member(room, GridX).Real() * 256, y1 = Member(room, GridY).Real() * 256;
    const double x2 = x1 + Member(room, GridW).Real() * 256, y2 = y1 + Member(room, GridH).Real() * 256;
    if (x1 < minX) minX = x1;
    if (y1 < minY) minY = y1;
    if (x2 > maxX) maxX = x2;
    if (y2 > maxY) maxY = y2;
  }
  double w = maxX - minX, h = maxY - minY;
  if (w > h) h = w;
  if (h > w) w = h;
  // The preview uses view 4's camera, not view 0's.
  const Value camera = BuiltinGlobal(*this, view_camera, 4);
  Call(camera_set_view_size, camera, w, h);
  Call(camera_set_view_pos, camera, minX, minY);
}

}  // namespace bw::game::misc_utilities
