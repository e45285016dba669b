// The input player record: its constructor, which gives a new player every field at its default
// and its methods bound to it (the global state is shared through the constructor's statics), and
// the three small switches the record passes on to its gamepads and cursor (light colour, gyro and
// mouse).

#include <limits>

#include "game/core/builtin_global.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_record {

using input_records::CallOn;
using input_player::PlayerMethodRegistration;
using input_player::SelfValue;

// A record is built in a fixed order: the shared global state, then the bound methods, then the
// fields, and last a call to one of those same methods to measure the gyro area. The switches find
// the global state through Self(__global), although the constructor stores it in the statics and
// not in the record. Each switch keeps its new value in the player; the colour is also sent to the
// gamepads the player holds, and turning the gyro on measures the screen area first.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_player);
BW_FUNCTION(__input_class_cursor);
BW_FUNCTION(__input_trace);
BW_FUNCTION(display_get_width);
BW_FUNCTION(display_get_height);
BW_FUNCTION(display_get_gui_width);
BW_FUNCTION(display_get_gui_height);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);
BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(camera_get_view_height);
BW_FUNCTION(array_length);

BW_BUILTIN_VAR(view_enabled);
BW_BUILTIN_VAR(view_visible);
BW_BUILTIN_VAR(view_camera);
BW_BUILTIN_VAR(room_width);
BW_BUILTIN_VAR(room_height);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__source_array);
BW_VAR(__verb_state_dict);
BW_VAR(__chord_state_dict);
BW_VAR(__combo_state_dict);
BW_VAR(__last_input_time);
BW_VAR(__verb_group_state_dict);
BW_VAR(__vibration_paused);
BW_VAR(__vibration_strength);
BW_VAR(__vibration_event_array);
BW_VAR(__trigger_effect_paused);
BW_VAR(__trigger_effect_strength);
BW_VAR(__trigger_intercepted_left);
BW_VAR(__trigger_intercepted_right);
BW_VAR(__trigger_effect_left);
BW_VAR(__trigger_effect_right);
BW_VAR(__color);
BW_VAR(__rebind_state);
BW_VAR(__rebind_start_time);
BW_VAR(__rebind_success_callback);
BW_VAR(__rebind_failure_callback);
BW_VAR(__rebind_source_filter);
BW_VAR(__rebind_ignore_struct);
BW_VAR(__rebind_allow_struct);
BW_VAR(__axis_thresholds_dict);
BW_VAR(__profiles_dict);
BW_VAR(__profile_name);
BW_VAR(__active);
BW_VAR(__ghost);
BW_VAR(__gamepad_type_override);
BW_VAR(__connected);
BW_VAR(__post_disconnection_tick);
BW_VAR(__cursor);
BW_VAR(__player);
BW_VAR(__cursor_inverted);
BW_VAR(__mouse_enabled);
BW_VAR(__gyro_gamepad);
BW_VAR(__gyro_axis_x);
BW_VAR(__gyro_axis_y);
BW_VAR(__gyro_sensitivity_x);
BW_VAR(__gyro_sensitivity_y);
BW_VAR(__gyro_screen_width);
BW_VAR(__gyro_screen_height);
BW_VAR(__gyro_enabled);
BW_VAR(__current_time);
BW_VAR(__gamepads);
BW_VAR(__pointer_coord_space);
BW_VAR(__source);
BW_VAR(__gamepad);
BW_VAR(__color_set);
BW_VAR(__gyro_enabled_set);
BW_VAR(__mouse_enabled_set);

// Constructor (no arguments).
BW_SCRIPT(__input_class_player) {
  // What every player shares is made by the first construction.
  const Value statics = StaticsOf(__input_class_player);
  // Looks for the slot itself, not for a value in it, so the first construction fetches the global
  // state and later ones reuse it. It must be in place before the setter call at the end, which
  // reads it.
  if (statics.Raw()->obj->FindMapSlot(__global.Id()) == nullptr) Member(statics, __global) = Call(__input_global);
  const Value global = Member(statics, __global);
  // Each method is bound to its player, so that it runs on the player however it is reached: as
  // `player.method()` or as a method value called from elsewhere.
  for (PlayerMethodRegistration* m = PlayerMethodRegistration::Head(); m != nullptr; m = m->Next()) {
    RValue method;
    // The raw RValue holds garbage until it is initialised. Value::Adopt then takes it over, so
    // the loop has no release of its own.
    Value_InitUndefined(&method);
    RValue_InitMethod(&method, m->Routine(), Value_AsObject(self));
    Self(m->Name()) = Value::Adopt(method);
  }

  // Value() is undefined: a new player has no index yet. The structs and arrays below are made
  // anew for each player, so two players never share one.
  Self(__index) = Value();
  Self(__source_array) = Array({});
  Self(__verb_state_dict) = NewStruct();
  Self(__chord_state_dict) = NewStruct();
  Self(__combo_state_dict) = NewStruct();
  // Any real time is later than this, so the first input counts as newer whatever the clock reads.
  Self(__last_input_time) = -std::numeric_limits<double>::infinity();
  Self(__verb_group_state_dict) = NewStruct();
  Self(__vibration_paused) = false;
  Self(__vibration_strength) = 1.0;
  Self(__vibration_event_array) = Array({});
  Self(__trigger_effect_paused) = false;
  Self(__trigger_effect_strength) = 1.0;
  Self(__trigger_intercepted_left) = false;
  Self(__trigger_intercepted_right) = false;
  Self(__trigger_effect_left) = Value();
  Self(__trigger_effect_right) = Value();
  Self(__color) = Value();
  Self(__rebind_state) = 0;
  Self(__rebind_start_time) = Member(global, __current_time).Get();
  Self(__rebind_success_callback) = Value();
  Self(__rebind_failure_callback) = Value();
  Self(__rebind_source_filter) = Value();
  Self(__rebind_ignore_struct) = Value();
  Self(__rebind_allow_struct) = Value();
  Self(__axis_thresholds_dict) = NewStruct();
  Self(__profiles_dict) = NewStruct();
  Self(__profile_name) = Value();
  Self(__active) = true;
  Self(__ghost) = false;
  Self(__gamepad_type_override) = Value();
  Self(__connected) = false;
  Self(__post_disconnection_tick) = false;
  const Value cursor = New(__input_class_cursor);
  Self(__cursor) = cursor;
  // The cursor needs its player and the player its cursor, so the link back is set once both
  // exist.
  Member(cursor, __player) = SelfValue(*this);
  Self(__cursor_inverted) = false;
  Self(__mouse_enabled) = true;
  Self(__gyro_gamepad) = Value();
  // Stored as integers, unlike the real sensitivities below; the player tests check the kind of
  // the x axis.
  Self(__gyro_axis_x) = int64_t{1};
  Self(__gyro_axis_y) = int64_t{0};
  Self(__gyro_sensitivity_x) = 2.0;
  Self(__gyro_sensitivity_y) = -2.0;

  // The gyro area is measured from the start, with the gyro cursor itself off.
  CallOn(SelfValue(*this), __gyro_enabled_set, true);
  Self(__gyro_enabled) = false;
}

BW_PLAYER_METHOD(__color_set) {
  const Value color = Arg(0);
  const Value gamepads = Member(Self(__global), __gamepads);
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  for (int i = 0; i < n; ++i) {
    const Value source = sources[i];
    // Sources with another __source value are skipped before their __gamepad is used as an index.
    if (Member(source, __source).Get() != Value(2)) continue;
    const int slot = Member(source, __gamepad).Int();
    // A slot can point outside the list: with four gamepads, -1 and 4 are both skipped. The length
    // is read from the list itself on each pass.
    if (slot < 0 || slot >= Call(array_length, gamepads).Int()) continue;
    const Value gamepad = gamepads[slot];
    // A slot within range may hold no gamepad record, and there is then no object to call the
    // method on.
    if (gamepad.Kind() != KIND_OBJECT) continue;
    CallOn(gamepad, __color_set, color);
  }
  // Kept even if no gamepad took it, so the player remembers its colour while it has no sources.
  Self(__color) = color;
}

BW_PLAYER_METHOD(__gyro_enabled_set) {
  const Value state = Arg(0);
  if (state.Truthy()) {
    // The display size is the fallback: it stands when the coordinate space is none of 0, 1 or 2,
    // and is overwritten otherwise.
    Self(__gyro_screen_width) = Call(display_get_width);
    Self(__gyro_screen_height) = Call(display_get_height);
    const Value space = Member(Self(__global), __pointer_coord_space);
    if (space == Value(0)) {
      bool viewActive = false;
      try {
        // view_visible is read only if views are enabled. Either read may throw, which counts as
        // no active view after a warning, so the room size is used.
        viewActive = BuiltinGlobal(*this, view_enabled).Truthy() && BuiltinGlobal(*this, view_visible, 0).Truthy();
      } catch (const VxBWSException&) {
        Call(__input_trace, "Warning! Failed to determine whether a view is active");
        viewActive = false;
      }
      if (viewActive) {
        // Only view 0 is considered. With it active and its camera showing 320 by 180, the area is
        // 320 by 180 however large the room is.
        const Value camera = BuiltinGlobal(*this, view_camera, 0);
        Self(__gyro_screen_width) = Call(camera_get_view_width, camera);
        Self(__gyro_screen_height) = Call(camera_get_view_height, camera);
      } else {
        Self(__gyro_screen_width) = BuiltinGlobal(*this, room_width);
        Self(__gyro_screen_height) = BuiltinGlobal(*this, room_height);
      }
    } else if (space == Value(1)) {
      Self(__gyro_screen_width) = Call(display_get_gui_width);
      Self(__gyro_screen_height) = Call(display_get_gui_height);
    } else if (space == Value(2)) {
      Self(__gyro_screen_width) = Call(window_get_width);
      Self(__gyro_screen_height) = Call(window_get_height);
    }
  }
  // Turning the gyro off skips the measuring and keeps the last size. A later change of room, view
  // or window is picked up when the gyro is next set on, even if it is on already.
  Self(__gyro_enabled) = state;
}

BW_PLAYER_METHOD(__mouse_enabled_set) { Self(__mouse_enabled) = Arg(0); }

}  // namespace bw::game::input_player_record
