// The input library's one-time start-up: probes what the engine offers, starts the watchdog that
// keeps `input_controller_object`, fills the global state field by field, reads the controller
// databases and the environment, names the keys, detects a handheld, makes the players and the
// sources, finalises the game's default profiles and checks the configuration.
//
// Start-up sets its flag before anything else, so the routines it calls may fetch the state
// (which runs start-up again) and get the partly filled struct back at once.

#include <limits>

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "game/input/input_config.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_initialize {

// Builds the whole shared state of the input library in one pass, on the first call only. Each
// section writes its fields into the struct from `__input_global`, and helper routines called
// along the way reach the same struct, so a container has to exist before the loader that fills it
// is called. Optional engine features are tried out inside an error trap and recorded as flags.
// Later sections read earlier ones: the look-up table copies the extended button codes, the label
// setting follows the handheld result, and the finalising calls come last, when players and
// sources exist.
BW_VAR(_initialized);
// The engine itself defines this name, as it does `y` and `current_time`, hence the separate
// macro. Here `x` and `y` serve only as plain struct fields, while `current_time` is read through
// `BuiltinGlobal`.
BW_BUILTIN_VAR(x);

BW_VAR(__debug_log);
BW_VAR(__use_is_instanceof);
BW_VAR(__use_gp_extended);
BW_VAR(__gp_guide);
BW_VAR(__gp_misc1);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);
BW_VAR(__use_debug_overlay_status);
BW_VAR(__allow_gamepad_tester);
BW_VAR(__allow_gamepad_enumerate);
BW_VAR(__time_source);
BW_VAR(__frame);
BW_VAR(__current_time);
BW_VAR(__previous_current_time);
BW_VAR(__restart_time);
BW_VAR(__enumeration_time);
BW_VAR(__cleared);
BW_VAR(__window_focus);
BW_VAR(__overlay_focus);
BW_VAR(__game_input_allowed);
BW_VAR(__use_native_focus);
BW_VAR(__toggle_momentary_dict);
BW_VAR(__toggle_momentary_state);
BW_VAR(__cooldown_dict);
BW_VAR(__cooldown_state);
BW_VAR(__tap_presses);
BW_VAR(__tap_releases);
BW_VAR(__tap_click);
BW_VAR(__pointer_index);
BW_VAR(__pointer_index_previous);
BW_VAR(__pointer_pressed);
BW_VAR(__pointer_released);
BW_VAR(__pointer_pressed_index);
BW_VAR(__pointer_coord_space);
BW_VAR(__pointer_held_time);
BW_VAR(__pointer_held_buffer);
BW_VAR(__pointer_x);
BW_VAR(__pointer_y);
BW_VAR(__pointer_dx);
BW_VAR(__pointer_dy);
BW_VAR(__pointer_moved);
BW_VAR(__mouse_capture);
BW_VAR(__mouse_capture_blocked);
BW_VAR(__mouse_capture_sensitivity);
BW_VAR(__mouse_capture_frame);
BW_VAR(__combo_params);
BW_VAR(__on_desktop);
BW_VAR(__on_mobile);
BW_VAR(__strict_binding_check);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__any_mouse_binding_defined);
BW_VAR(__any_touch_binding_defined);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__gamepad_allowed);
BW_VAR(__keyboard_allowed);
BW_VAR(__mouse_allowed);
BW_VAR(__touch_allowed);
BW_VAR(__vibration_allowed);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__window_focus_frame);
BW_VAR(__cursor_verbs_valid);
BW_VAR(__all_verb_dict);
BW_VAR(__all_verb_array);
BW_VAR(__basic_verb_dict);
BW_VAR(__basic_verb_array);
BW_VAR(__chord_verb_dict);
BW_VAR(__chord_verb_array);
BW_VAR(__combo_verb_dict);
BW_VAR(__combo_verb_array);
BW_VAR(__key_name_dict);
BW_VAR(__ignore_key_dict);
BW_VAR(__ignore_gamepad_types);
BW_VAR(__virtual_array);
BW_VAR(__virtual_background);
BW_VAR(__virtual_order_dirty);
BW_VAR(__touch_player);
BW_VAR(__set_as_background);
BW_VAR(__players_status);
BW_VAR(__gamepads_status);
BW_VAR(__any_changed);
BW_VAR(__new_connections);
BW_VAR(__new_disconnections);
BW_VAR(__players);
BW_VAR(__gamepads);
BW_VAR(__default_player);
BW_VAR(__index);
BW_VAR(__source_mode);
BW_VAR(__previous_source_mode);
BW_VAR(__hotswap_callback);
BW_VAR(__join_player_min);
BW_VAR(__join_player_max);
BW_VAR(__join_leave_verb);
BW_VAR(__join_abort_callback);
BW_VAR(__join_drop_down);
BW_VAR(__gamepad_connections_native);
BW_VAR(__gamepad_connections_internal);
BW_VAR(__sdl2_database);
BW_VAR(by_guid);
BW_VAR(by_vendor_product);
BW_VAR(by_description);
BW_VAR(__sdl2_look_up_table);
BW_VAR(__raw_type_dictionary);
BW_VAR(__blacklist_dictionary);
BW_VAR(__gamepad_led_pattern_dict);
BW_VAR(__ps_region_swap);
BW_VAR(__steam_switch_labels);
BW_VAR(__using_steamworks);
BW_VAR(__on_steam_deck);
BW_VAR(__on_wine);
BW_VAR(__steam_handles);
BW_VAR(__steam_type_to_raw);
BW_VAR(__steam_type_to_name);
BW_VAR(__steam_trigger_mode);
BW_VAR(__keyboard_type);
BW_VAR(__pointer_type);
BW_VAR(__gamepad_motion_support);
BW_VAR(__profile_array);
BW_VAR(__profile_dict);
BW_VAR(__default_profile_dict);
BW_VAR(__verb_to_group_dict);
BW_VAR(__group_to_verbs_dict);
BW_VAR(__verb_group_array);
BW_VAR(__icons);
BW_VAR(__source_keyboard);
BW_VAR(__source_mouse);
BW_VAR(__source_touch);
BW_VAR(__source_gamepad);
BW_VAR(a);
BW_VAR(b);
BW_BUILTIN_VAR(y);
BW_VAR(dpup);
BW_VAR(dpdown);
BW_VAR(dpleft);
BW_VAR(dpright);
BW_VAR(leftx);
BW_VAR(lefty);
BW_VAR(rightx);
BW_VAR(righty);
BW_VAR(leftshoulder);
BW_VAR(rightshoulder);
BW_VAR(lefttrigger);
BW_VAR(righttrigger);
BW_VAR(leftstick);
BW_VAR(rightstick);
BW_VAR(start);
BW_VAR(back);
BW_VAR(guide);
BW_VAR(misc1);
BW_VAR(touchpad);
BW_VAR(paddle1);
BW_VAR(paddle2);
BW_VAR(paddle3);
BW_VAR(paddle4);
BW_VAR(ps5);
// The field names "switch" and "xbox 360" cannot be C++ identifiers, one being a keyword and the
// other holding a space, so the script name is given apart from the C++ name.
BW_VAR_AS(switch_pattern, "switch");
BW_VAR_AS(xbox_360_pattern, "xbox 360");
BW_VAR(video_adapter_description);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_initialize);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace_loud);
BW_FUNCTION(__input_controller_watchdog);
BW_FUNCTION(__input_keyboard_locale_and_key_names);
BW_FUNCTION(__input_class_player);
BW_FUNCTION(__input_class_source);
BW_FUNCTION(__input_class_binding);
BW_FUNCTION(__input_gamepad_tester_init);
BW_FUNCTION(__input_load_sdl2_from_file);
BW_FUNCTION(__input_load_sdl2_from_string);
BW_FUNCTION(__input_define_gamepad_types);
BW_FUNCTION(__input_load_type_csv);
BW_FUNCTION(__input_load_blacklist_csv);
BW_FUNCTION(__input_string_contains);
BW_FUNCTION(__input_finalize_default_profiles);
BW_FUNCTION(__input_finalize_verb_groups);
BW_FUNCTION(__input_validate_macros);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(input_combo_params_reset);
BW_FUNCTION(input_virtual_create);
BW_FUNCTION(input_source_mode_set);
BW_FUNCTION(date_current_datetime);
BW_FUNCTION(date_datetime_string);
BW_FUNCTION(string_replace_all);
BW_FUNCTION(string_split);
BW_FUNCTION(string_pos);
BW_FUNCTION(array_equals);
BW_FUNCTION(array_create);
BW_FUNCTION(is_instanceof);
BW_FUNCTION(is_bool);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_debug_overlay_open);
BW_FUNCTION(ref_create);
BW_FUNCTION(time_source_create);
BW_FUNCTION(time_source_start);
BW_FUNCTION(parameter_string);
BW_FUNCTION(show_message);
BW_FUNCTION(file_exists);
BW_FUNCTION(environment_get_variable);
BW_FUNCTION(os_get_info);
BW_FUNCTION(ds_exists);
BW_FUNCTION(ds_map_find_value);
BW_FUNCTION(ds_map_destroy);
BW_FUNCTION(device_mouse_dbclick_enable);
BW_BUILTIN_VAR(current_time);

namespace {

// Runs a probe inside an error trap: a script error raised in it counts as a failure.
template <typename Probe>
bool Probed(Probe probe) {
  // Only script errors are caught; any other C++ exception passes through. A probe can fail in two
  // ways, by returning false or by raising an error, and the caller sees false for both.
  try {
    return probe();
  } catch (const VxBWSException&) {
    return false;
  }
}

}  // namespace

BW_SCRIPT(__input_initialize) {
  const Value statics = StaticsOf(__input_initialize);
  if (statics.IsUndefined()) return;
  // The flag does not exist before the first run, so its slot is looked up before its value is
  // read. Because the flag is set before the work, start-up runs at most once, even if an error
  // stops it halfway.
  if (statics.Raw()->obj->FindMapSlot(_initialized.Id()) != nullptr && Member(statics, _initialized).Truthy()) return;
  Member(statics, _initialized) = true;

  // Works from either entry point. If the state was asked for first, the struct already exists and
  // comes straight back. If start-up was called first, this call creates the struct, calls
  // start-up again, which returns at the flag, and then hands the struct over.
  const Value g = Call(__input_global);
  const Value infinity = std::numeric_limits<double>::infinity();
  const Value minusInfinity = -std::numeric_limits<double>::infinity();

  // The debug log's name: the date and time made safe for a file name.
  Value stamp = Call(date_datetime_string, Call(date_current_datetime));
  // A colon is not allowed in Windows file names. A time part such as "10:05:09" becomes
  // "10-05-09", and each space becomes three underscores.
  stamp = Call(string_replace_all, stamp, ":", "-");
  stamp = Call(string_replace_all, stamp, " ", "___");
  Member(g, __debug_log) = Value("input___") + stamp + Value(".txt");

  Call(__input_trace, "Welcome to Input by the Brasswick input team! This is version ", INPUT_VERSION, ", ", INPUT_DATE);

  // What the engine offers.
  const bool splitWorks = Probed([&] {
    const Value parts = Call(string_split, "first line\nsecond line\nthird line", "\n", true);
    return Call(array_equals, parts, Array({"first line", "second line", "third line"})).Truthy();
  });
  if (!splitWorks)
    Call(__input_error, "Error!\nBw extended string functions are unavailable. Please update Brasswick.");

  // Tests a real binding against its own constructor, which must give true. The flag records
  // whether the direct type test can be used in place of the legacy comparison.
  Member(g, __use_is_instanceof) = Probed([&] {
    return Call(is_instanceof, Call(input_binding_empty), FunctionValue(__input_class_binding)).Truthy();
  });
  Call(__input_trace, Member(g, __use_is_instanceof).Truthy() ? "Using is_instanceof() for comparisons"
                                                              : "is_instanceof() unavailable, using legacy comparisons");

  // The engine's extended gamepad codes are always there on this system.
  Member(g, __use_gp_extended) = true;
  // These codes are copied into the mapping look-up table further down, so they have to be set
  // before that table is built.
  Member(g, __gp_guide) = 32799;
  Member(g, __gp_misc1) = 32800;
  Member(g, __gp_touchpad) = 32808;
  Member(g, __gp_paddle1) = 32804;
  Member(g, __gp_paddle2) = 32805;
  Member(g, __gp_paddle3) = 32806;
  Member(g, __gp_paddle4) = 32807;
  Call(__input_trace, "Using native extended gamepad values");

  Member(g, __use_debug_overlay_status) = Probed([&] { return Call(is_bool, Call(is_debug_overlay_open)).Truthy(); });
  Call(__input_trace, Member(g, __use_debug_overlay_status).Truthy() ? "Using debug overlay status to block input"
                                                                     : "Debug overlay status is unavailable");

  // The value of the reference is not examined: getting through `ref_create` without a script
  // error is what counts as success.
  Member(g, __allow_gamepad_tester) = Probed([&] {
    const Value probe = NewStruct();
    Member(probe, x) = 32;
    Call(ref_create, probe, "x");
    return true;
  });
  if (Member(g, __allow_gamepad_tester).Truthy()) {
    Call(__input_trace, "Allowing native gamepad tester");
    Call(__input_gamepad_tester_init);
  } else {
    Call(__input_trace, "Native gamepad tester is unavailable");
  }
  Member(g, __allow_gamepad_enumerate) = false;

  // The watchdog: a child of the engine's own time source, once a step, for ever.
  Member(g, __time_source) = Call(time_source_create, 0, 1, 1, FunctionValue(__input_controller_watchdog), Array({}), -1);
  // Creating the time source does not set it running; this call does. The handle is kept in the
  // shared state so that other code can still reach the timer.
  Call(time_source_start, Member(g, __time_source));

  // Gamepads may be refused to a game opened from this machine's own address.
  const Value own = Call(parameter_string, 0);
  // `string_pos` counts from 1 and gives 0 when the text is absent, so any positive result is a
  // match. The message is only a notice, and start-up carries on after it.
  if (Call(string_pos, "127.0.0.1", own).Real() > 0 || Call(string_pos, "localhost", own).Real() > 0)
    Call(show_message,
         "Due to changes in security policy, some browsers may not permit the use of gamepads when testing "
         "locally.\n \nIf you have problems, host the game on a remote web server and try again.");

  // Time and focus.
  const Value now = BuiltinGlobal(*this, current_time);
  Member(g, __frame) = 0;
  Member(g, __current_time) = now;
  Member(g, __previous_current_time) = now;
  // Minus infinity stands for "never happened": the time elapsed since then comes out as infinite
  // and exceeds any finite wait, with no special case for the first use.
  Member(g, __restart_time) = minusInfinity;
  Member(g, __enumeration_time) = minusInfinity;
  Member(g, __cleared) = false;
  Member(g, __window_focus) = true;
  Member(g, __overlay_focus) = false;
  // Hotswapping stops early while this is false, so it starts out true.
  Member(g, __game_input_allowed) = true;
  Member(g, __use_native_focus) = true;

  // Accessibility.
  Member(g, __toggle_momentary_dict) = NewStruct();
  Member(g, __toggle_momentary_state) = false;
  Member(g, __cooldown_dict) = NewStruct();
  Member(g, __cooldown_state) = false;

  // Pointer.
  Member(g, __tap_presses) = 0;
  Member(g, __tap_releases) = 0;
  Member(g, __tap_click) = false;
  Member(g, __pointer_index) = 0;
  Member(g, __pointer_index_previous) = 0;
  Member(g, __pointer_pressed) = false;
  Member(g, __pointer_released) = false;
  Member(g, __pointer_pressed_index) = Value();
  Member(g, __pointer_coord_space) = 0;
  // One entry for each touch point, with -1 as the starting time. The two arrays have the same
  // length and must keep it, so that one index can serve both.
  Member(g, __pointer_held_time) = Call(array_create, INPUT_MAX_TOUCHPOINTS, -1);
  Member(g, __pointer_held_buffer) = Call(array_create, INPUT_MAX_TOUCHPOINTS, false);
  // Each field gets an array of its own from a separate call, so writing a position cannot change
  // a delta.
  Member(g, __pointer_x) = Call(array_create, 3, 0);
  Member(g, __pointer_y) = Call(array_create, 3, 0);
  Member(g, __pointer_dx) = Call(array_create, 3, 0);
  Member(g, __pointer_dy) = Call(array_create, 3, 0);
  Member(g, __pointer_moved) = false;

  // Mouse capture.
  Member(g, __mouse_capture) = false;
  Member(g, __mouse_capture_blocked) = false;
  Member(g, __mouse_capture_sensitivity) = 1;
  Member(g, __mouse_capture_frame) = 0;

  // The reset takes no argument, so the struct is stored in the shared state before the call.
  Member(g, __combo_params) = NewStruct();
  Call(input_combo_params_reset);

  // Platform and device permissions: a desktop, keyboard and gamepads read, the mouse not.
  Member(g, __on_desktop) = true;
  Member(g, __on_mobile) = false;
  Member(g, __strict_binding_check) = false;
  // While the keyboard and gamepad flags are false, hotswapping ignores those devices, whatever
  // the permissions below say.
  Member(g, __any_keyboard_binding_defined) = false;
  Member(g, __any_mouse_binding_defined) = false;
  Member(g, __any_touch_binding_defined) = false;
  Member(g, __any_gamepad_binding_defined) = false;
  Member(g, __gamepad_allowed) = INPUT_PC_GAMEPAD;
  Member(g, __keyboard_allowed) = INPUT_PC_KEYBOARD;
  Member(g, __mouse_allowed) = INPUT_PC_MOUSE;
  // Follows the mobile flag and is therefore false here, which lets hotswapping get past its touch
  // branch to the mouse checks.
  Member(g, __touch_allowed) = Member(g, __on_mobile);
  Member(g, __vibration_allowed) = false;
  Member(g, __window_focus_block_mouse) = false;
  // Makes the two-frame focus wait in hotswapping pass from the start, since the frame counter
  // minus this value is infinite.
  Member(g, __window_focus_frame) = minusInfinity;
  Member(g, __cursor_verbs_valid) = false;

  // Verb registries, key names and ignore lists, virtual buttons.
  Member(g, __all_verb_dict) = NewStruct();
  Member(g, __all_verb_array) = Array({});
  Member(g, __basic_verb_dict) = NewStruct();
  Member(g, __basic_verb_array) = Array({});
  Member(g, __chord_verb_dict) = NewStruct();
  Member(g, __chord_verb_array) = Array({});
  Member(g, __combo_verb_dict) = NewStruct();
  Member(g, __combo_verb_array) = Array({});
  Member(g, __key_name_dict) = NewStruct();
  Member(g, __ignore_key_dict) = NewStruct();
  Member(g, __ignore_gamepad_types) = NewStruct();
  Member(g, __virtual_array) = Array({});

  // The background button covers the display below every other button.
  const Value background = Call(input_virtual_create);
  // The result is checked before a method is called on it. Whatever came back is still stored
  // below, so a reader of the field should not take a struct for granted.
  if (Call(is_struct, background).Truthy()) {
    input_records::CallOn(background, __set_as_background);
  }
  Member(g, __virtual_background) = background;
  Member(g, __virtual_order_dirty) = false;
  Member(g, __touch_player) = Value();

  // Connection status tables.
  const auto statusTable = [&](VariableName& slots, int count) {
    const Value table = NewStruct();
    Member(table, __any_changed) = false;
    Member(table, __new_connections) = Array({});
    Member(table, __new_disconnections) = Array({});
    Member(table, slots) = Call(array_create, count, 0);
    return table;
  };
  Member(g, __players_status) = statusTable(__players, INPUT_MAX_PLAYERS);
  Member(g, __gamepads_status) = statusTable(__gamepads, INPUT_GAMEPAD_SLOT_COUNT);

  // Players: the default player holds the default profiles and is not one of them.
  Member(g, __default_player) = New(__input_class_player);
  // The array is created at full length with undefined entries and then filled, giving every slot
  // a player object of its own. The index stored in each player equals its position, and
  // hotswapping relies on position 0 being player 0.
  Member(g, __players) = Call(array_create, INPUT_MAX_PLAYERS, Value());
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    Member(g, __players)[p] = New(__input_class_player);
    Member(Member(g, __players)[p], __index) = p;
  }

  // Source mode and joining.
  Member(g, __source_mode) = Value();
  Member(g, __previous_source_mode) = 2;
  // Hotswapping takes undefined as "no callback" and reports any other unusable value as an error,
  // so the field must not start as some other placeholder.
  Member(g, __hotswap_callback) = Value();
  Member(g, __join_player_min) = 1;
  Member(g, __join_player_max) = 1;
  Member(g, __join_leave_verb) = "cancel";
  Member(g, __join_abort_callback) = Value();
  Member(g, __join_drop_down) = true;

  // Gamepad slots.
  Member(g, __gamepads) = Call(array_create, INPUT_GAMEPAD_SLOT_COUNT, Value());
  Member(g, __gamepad_connections_native) = Call(array_create, INPUT_GAMEPAD_SLOT_COUNT, false);
  Member(g, __gamepad_connections_internal) = Call(array_create, INPUT_GAMEPAD_SLOT_COUNT, false);

  // Controller databases.
  const Value database = NewStruct();
  Member(database, by_guid) = NewStruct();
  Member(database, by_vendor_product) = NewStruct();
  Member(database, by_description) = NewStruct();
  Member(g, __sdl2_database) = database;

  // Translates the control names used in SDL mapping text into the engine's gamepad codes. For
  // example, "leftx" gives 32785, one of the axis codes that hotswapping watches. A name missing
  // here has no code to translate to.
  const Value lookUp = NewStruct();
  Member(lookUp, a) = 32769;
  Member(lookUp, b) = 32770;
  Member(lookUp, x) = 32771;
  Member(lookUp, y) = 32772;
  Member(lookUp, dpup) = 32781;
  Member(lookUp, dpdown) = 32782;
  Member(lookUp, dpleft) = 32783;
  Member(lookUp, dpright) = 32784;
  Member(lookUp, leftx) = 32785;
  Member(lookUp, lefty) = 32786;
  Member(lookUp, rightx) = 32787;
  Member(lookUp, righty) = 32788;
  Member(lookUp, leftshoulder) = 32773;
  Member(lookUp, rightshoulder) = 32774;
  Member(lookUp, lefttrigger) = 32775;
  Member(lookUp, righttrigger) = 32776;
  Member(lookUp, leftstick) = 32779;
  Member(lookUp, rightstick) = 32780;
  Member(lookUp, start) = 32778;
  Member(lookUp, back) = 32777;
  Member(lookUp, guide) = Member(g, __gp_guide);
  Member(lookUp, misc1) = Member(g, __gp_misc1);
  Member(lookUp, touchpad) = Member(g, __gp_touchpad);
  Member(lookUp, paddle1) = Member(g, __gp_paddle1);
  Member(lookUp, paddle2) = Member(g, __gp_paddle2);
  Member(lookUp, paddle3) = Member(g, __gp_paddle3);
  Member(lookUp, paddle4) = Member(g, __gp_paddle4);
  Member(g, __sdl2_look_up_table) = lookUp;

  const auto notFound = [&](const char* path) {
    Call(__input_trace, "Warning! \"", path, "\" not found in Included Files");
  };
  // A missing file costs only a warning in the trace. Start-up goes on with an empty database,
  // which the environment text may still add to.
  if (Call(file_exists, INPUT_SDL2_DATABASE_PATH).Truthy()) {
    Call(__input_load_sdl2_from_file, INPUT_SDL2_DATABASE_PATH);
  } else {
    notFound(INPUT_SDL2_DATABASE_PATH);
  }
  // Outside text: whatever it holds, a parse failure is reported and the mappings are ignored.
  const Value external = Call(environment_get_variable, "SDL_GAMECONTROLLERCONFIG");
  if (external != Value("")) {
    Call(__input_trace, "External SDL2 string found");
    // The loader's own result is ignored; reaching `return true` is the success signal. The trap
    // keeps a malformed variable on the player's machine from stopping the game, and the loud
    // trace tells them which variable to clear.
    const bool parsed = Probed([&] {
      Call(__input_load_sdl2_from_string, external);
      return true;
    });
    if (!parsed)
      Call(__input_trace_loud,
           "Error!\n\n%SDL_GAMECONTROLLERCONFIG% could not be parsed.\nYou may see unexpected behaviour when using "
           "gamepads.\n\nTo remove this error, clear %SDL_GAMECONTROLLERCONFIG%\n\nInput ",
           INPUT_VERSION, "    the Brasswick input team    ", INPUT_DATE);
  }

  Call(__input_define_gamepad_types);

  // Created before the file check, so the dictionary exists, though empty, even when the file is
  // missing. The blacklist below follows the same order.
  Member(g, __raw_type_dictionary) = NewStruct();
  if (Call(file_exists, INPUT_CONTROLLER_TYPE_PATH).Truthy()) {
    Call(__input_load_type_csv, INPUT_CONTROLLER_TYPE_PATH);
  } else {
    notFound(INPUT_CONTROLLER_TYPE_PATH);
  }
  Member(g, __blacklist_dictionary) = NewStruct();
  if (Call(file_exists, INPUT_BLACKLIST_PATH).Truthy()) {
    Call(__input_load_blacklist_csv, INPUT_BLACKLIST_PATH);
  } else {
    notFound(INPUT_BLACKLIST_PATH);
  }

  // Light patterns that show a gamepad's player slot.
  const auto patterns = [&](std::initializer_list<std::initializer_list<int>> rows) {
    Value all = Array({});
    int32_t i = 0;
    for (const auto& row : rows) {
      Value lights = Array({});
      int32_t j = 0;
      for (int on : row) lights.Set(j++, on != 0);
      all.Set(i++, lights);
    }
    return all;
  };
  const Value led = NewStruct();
  // Row 0 lights only the middle of five lamps, row 1 the second and fourth, and so on for four
  // rows. The switch table has eight rows of four lamps and the xbox 360 table four, so code that
  // indexes by slot has to mind the different lengths.
  Member(led, ps5) = patterns({{0, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {1, 1, 0, 1, 1}});
  Member(led, switch_pattern) = patterns({{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1},
                                          {1, 0, 0, 1}, {1, 0, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 0}});
  Member(led, xbox_360_pattern) = patterns({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
  Member(g, __gamepad_led_pattern_dict) = led;
  Member(g, __ps_region_swap) = false;

  // Runs after the key name and ignored key structs have been created above.
  Call(__input_keyboard_locale_and_key_names);

  // No Steam integration on this system.
  Member(g, __steam_switch_labels) = false;
  // With this false, hotswapping scans the gamepad slots from the highest down, and motion support
  // is switched off further below.
  Member(g, __using_steamworks) = false;
  Member(g, __on_steam_deck) = false;
  Member(g, __on_wine) = false;
  Member(g, __steam_handles) = Array({});
  Member(g, __steam_type_to_raw) = NewStruct();
  Member(g, __steam_type_to_name) = NewStruct();
  Member(g, __steam_trigger_mode) = NewStruct();

  // Handheld detection: the environment decides when it says anything, else the graphics adapter.
  if (!Member(g, __on_steam_deck).Truthy()) {
    const Value deck = Call(environment_get_variable, "SteamDeck");
    if (deck != Value("")) {
      // Only the exact text "1" means yes. A value such as "0" gives false and also skips the
      // adapter test, so the variable can overrule what the hardware suggests.
      Member(g, __on_steam_deck) = (deck == Value("1"));
    } else {
      const Value info = Call(os_get_info);
      if (Call(ds_exists, info, 1).Truthy()) {
        // The key may be absent from the map, so the value is checked for undefined before the
        // text search.
        const Value adapter = Call(ds_map_find_value, info, "video_adapter_description");
        if (!adapter.IsUndefined() && Call(__input_string_contains, adapter, "AMD Custom GPU 0").Truthy())
          Member(g, __on_steam_deck) = true;
        // The information comes as a data structure map, which the engine does not free by itself.
        // It is destroyed after the adapter name has been read, and only if it was found to exist.
        Call(ds_map_destroy, info);
      }
    }
  }
  // Has to come after handheld detection, because that result is the fallback. An explicit "1"
  // turns the labels on and any other text turns them off, even on a detected handheld.
  const Value labels = Call(environment_get_variable, "SDL_GAMECONTROLLER_USE_BUTTON_LABELS");
  if (labels != Value("")) {
    Member(g, __steam_switch_labels) = (labels == Value("1"));
  } else {
    Member(g, __steam_switch_labels) = Member(g, __on_steam_deck);
  }

  Member(g, __keyboard_type) = "keyboard";
  // The mobile and touch flags are both false in this start-up unless a helper changed them, so in
  // practice a detected handheld is what makes the pointer type "touch".
  const bool touchLike = Member(g, __on_steam_deck).Truthy() || Member(g, __on_mobile).Truthy() ||
                         Member(g, __touch_allowed).Truthy();
  Member(g, __pointer_type) = touchLike ? "touch" : "mouse";
  Member(g, __gamepad_motion_support) = Member(g, __using_steamworks);

  Call(device_mouse_dbclick_enable, false);

  // Profiles, verb groups and icons.
  Member(g, __profile_array) = Value();
  Member(g, __profile_dict) = Value();
  Member(g, __default_profile_dict) = Value();
  Member(g, __verb_to_group_dict) = NewStruct();
  Member(g, __group_to_verbs_dict) = NewStruct();
  Member(g, __verb_group_array) = Array({});
  Member(g, __icons) = NewStruct();

  // Sources: keyboard and mouse share one.
  Member(g, __source_keyboard) = New(__input_class_source, 0);
  // Both fields hold the same source object, not two equal ones. Hotswapping to the mouse
  // therefore hands over the very source that a key press would, and a change made through one
  // field shows in the other.
  Member(g, __source_mouse) = Member(g, __source_keyboard);
  Member(g, __source_touch) = New(__input_class_source, 3);
  Member(g, __source_gamepad) = Call(array_create, INPUT_GAMEPAD_SLOT_COUNT, Value());
  // The third argument ties each source to its slot, so entry 3 is the source for gamepad slot 3.
  // Hotswapping returns these objects directly.
  for (int slot = 0; slot < INPUT_GAMEPAD_SLOT_COUNT; ++slot)
    Member(g, __source_gamepad)[slot] = New(__input_class_source, 2, slot);

  // The closing calls depend on everything above: profiles and verb groups are finalised first,
  // then the source mode is set, and the configuration is checked last, against the completed
  // state.
  Call(__input_finalize_default_profiles);
  Call(__input_finalize_verb_groups);
  Call(input_source_mode_set, 2);
  Call(__input_validate_macros);
  // Only the run that did the work returns true; later calls leave at the flag and return
  // undefined.
  Return(true);
}

}  // namespace bw::game::input_initialize
