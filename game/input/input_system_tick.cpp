// The input library's once-a-step update, run from the controller object's Begin Step before any
// Step event reads a verb: clocks, window focus and overlays, the guard after a restart, the
// pointer, two keyboard release rules, the gamepad slots, the on-screen buttons, every player,
// the connection status tables and the source assignment.

#include <cmath>

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "game/input/input_config.h"
#include "game/input/record_sites.h"
#include "runner/value/heap/value_compare.h"
#include "runner/value/heap/script_array.h"

namespace bw::game::input_system_tick {

// Advances the library's shared state, the struct returned by __input_global, by one step. The
// tick settles clocks and focus first, because the pointer, the verbs and the overlays depend on
// those flags, and then updates devices before the players that read them. GamepadSlots() leaves a
// verdict for each slot, which StatusTables() later turns into connection codes and change lists.
// Source assignment comes after the tables, so a source given in one step shows up in the tables
// of the next. Arrays are mostly written just where a value changed.
BW_VAR(__frame);
BW_VAR(__current_time);
BW_VAR(__previous_current_time);
BW_VAR(__cleared);
BW_VAR(__on_desktop);
BW_VAR(__window_focus);
BW_VAR(__window_focus_frame);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__use_native_focus);
BW_VAR(__mouse_capture);
BW_VAR(__mouse_capture_frame);
BW_VAR(__mouse_capture_blocked);
BW_VAR(__mouse_capture_sensitivity);
BW_VAR(__game_input_allowed);
BW_VAR(__overlay_focus);
BW_VAR(__using_steamworks);
BW_VAR(__use_debug_overlay_status);
BW_VAR(__gamepad_tester_data);
BW_VAR(__block_input);
BW_VAR(__enabled);
BW_VAR(__allow_gamepad_tester);
BW_VAR(__restart_time);
BW_VAR(__keyboard_allowed);
BW_VAR(__steam_handles);
BW_VAR(__virtual_array);
BW_VAR(__virtual_order_dirty);
BW_VAR(__destroyed);
BW_VAR(__priority);
BW_VAR(__capture_touchpoint);
BW_VAR(__touch_player);
BW_VAR(__players);
BW_VAR(__tick);
BW_VAR(__source_mode);
BW_VAR(__pointer_x);
BW_VAR(__pointer_y);
BW_VAR(__pointer_dx);
BW_VAR(__pointer_dy);
BW_VAR(__pointer_moved);
BW_VAR(__pointer_index);
BW_VAR(__tap_presses);
BW_VAR(__tap_releases);
BW_VAR(__tap_click);
BW_VAR(__gamepad_allowed);
BW_VAR(__allow_gamepad_enumerate);
BW_VAR(__enumeration_time);
BW_VAR(__gamepads);
BW_VAR(__gamepad_connections_native);
BW_VAR(__gamepad_connections_internal);
BW_VAR(__virtual_set);
BW_VAR(__led_set);
BW_VAR(__index);
BW_VAR(__source_gamepad);
BW_VAR(__source_contains);
BW_VAR(__source_remove);
BW_VAR(__players_status);
BW_VAR(__gamepads_status);
BW_VAR(__any_changed);
BW_VAR(__new_connections);
BW_VAR(__new_disconnections);
BW_VAR(__connected);
BW_BUILTIN_VAR(current_time);
BW_BUILTIN_VAR(keyboard_key);
BW_BUILTIN_VAR(mouse_button);
BW_BUILTIN_VAR(view_enabled);
BW_BUILTIN_VAR(view_visible);
BW_BUILTIN_VAR(view_camera);
BW_BUILTIN_VAR(room_width);
BW_BUILTIN_VAR(room_height);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_clear_all);
BW_FUNCTION(__input_window_changed);
BW_FUNCTION(__input_mouse_button);
BW_FUNCTION(__input_gamepad_stop_trigger_effects);
BW_FUNCTION(__input_player_apply_trigger_effects);
BW_FUNCTION(__input_steam_handles_changed);
BW_FUNCTION(__input_class_gamepad);
BW_FUNCTION(__input_multiplayer_assignment_tick);
BW_FUNCTION(__input_hotswap_tick);
BW_FUNCTION(__input_gamepad_tester_tick);
BW_FUNCTION(__input_virtual_priority_order);
BW_FUNCTION(input_mouse_capture_set);
BW_FUNCTION(os_is_paused);
BW_FUNCTION(io_clear);
BW_FUNCTION(window_has_focus);
BW_FUNCTION(is_debug_overlay_open);
BW_FUNCTION(keyboard_virtual_hide);
BW_FUNCTION(keyboard_virtual_show);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(keyboard_check_pressed);
BW_FUNCTION(keyboard_key_release);
BW_FUNCTION(steam_input_run_frame);
BW_FUNCTION(steam_input_get_connected_controllers);
BW_FUNCTION(steam_is_overlay_activated);
BW_FUNCTION(array_length);
BW_FUNCTION(array_delete);
BW_FUNCTION(array_sort);
BW_FUNCTION(array_push);
BW_FUNCTION(array_resize);
BW_FUNCTION(is_struct);
BW_FUNCTION(device_mouse_check_button_pressed);
BW_FUNCTION(device_mouse_check_button_released);
BW_FUNCTION(device_mouse_x);
BW_FUNCTION(device_mouse_y);
BW_FUNCTION(device_mouse_x_to_gui);
BW_FUNCTION(device_mouse_y_to_gui);
BW_FUNCTION(display_mouse_get_x);
BW_FUNCTION(display_mouse_get_y);
BW_FUNCTION(display_get_gui_width);
BW_FUNCTION(display_get_gui_height);
BW_FUNCTION(window_get_x);
BW_FUNCTION(window_get_y);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);
BW_FUNCTION(window_mouse_set);
BW_FUNCTION(camera_get_view_x);
BW_FUNCTION(camera_get_view_y);
BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(camera_get_view_height);
BW_FUNCTION(point_distance);
BW_FUNCTION(gamepad_is_connected);
BW_FUNCTION(gamepad_enumerate);
BW_FUNCTION(gamepad_set_vibration);
BW_FUNCTION(gamepad_get_description);
BW_FUNCTION(gamepad_get_guid);
BW_FUNCTION(gamepad_button_count);
BW_FUNCTION(gamepad_axis_count);
BW_FUNCTION(gamepad_hat_count);

namespace {

// Captured movement counts only when more than this many steps have passed since
// __mouse_capture_frame. A capture at frame 100 is first measured at frame 111; until then the
// mouse is just held at the centre.
constexpr int kCaptureSettleSteps = 10;

// Tries the direct read first. A negative answer means the value could not be read that way, and
// the script function decides instead.
int LengthOf(RoutineFrame& f, const Value& array) {
  const int n = input_records::ArrayLengthOf(array);
  return n >= 0 ? n : f.Call(array_length, array).Int();
}

// The pointer's position in coordinate space s (0 room, 1 GUI, 2 window).
void ReadPointer(RoutineFrame& f, const Value& device, int s, double* x, double* y) {
  // Window space ignores the device and subtracts the window's corner from the display position: a
  // mouse at 500 on the display with the window at 120 gives 380. Any s other than 0 or 1 ends up
  // there.
  if (s == 0) {
    *x = f.Call(device_mouse_x, device).Real();
    *y = f.Call(device_mouse_y, device).Real();
  } else if (s == 1) {
    *x = f.Call(device_mouse_x_to_gui, device).Real();
    *y = f.Call(device_mouse_y_to_gui, device).Real();
  } else {
    *x = f.Call(display_mouse_get_x).Real() - f.Call(window_get_x).Real();
    *y = f.Call(display_mouse_get_y).Real() - f.Call(window_get_y).Real();
  }
}

// The pointer record: positions and movement in the three spaces, the captured mouse kept at the
// window centre, and tap clicks. The step works on its own copies and writes back only the
// elements that changed.
void PointerStep(RoutineFrame& f, const Value& g) {
  // Movement starts at zero and the positions at last step's values, so when the pointer is not
  // read below, it stays where it was and reports no movement.
  bool moved = false;
  double x[3], y[3], dx[3] = {0, 0, 0}, dy[3] = {0, 0, 0};
  const Value px = f.Member(g, __pointer_x), py = f.Member(g, __pointer_y);
  const Value pdx = f.Member(g, __pointer_dx), pdy = f.Member(g, __pointer_dy);
  for (int s = 0; s < 3; ++s) {
    x[s] = px[s].Real();
    y[s] = py[s].Real();
  }

  const bool capture = f.Member(g, __mouse_capture).Truthy();
  if (capture && f.Member(g, __game_input_allowed).Truthy()) {
    const Value sensitivity = f.Member(g, __mouse_capture_sensitivity);
    // A changed window has a new centre, so the mouse is captured again with the same sensitivity.
    // While the capture is blocked, a click of button 1 on device 0 asks for it again.
    if (f.Call(__input_window_changed).Truthy()) {
      f.Member(g, __mouse_capture_blocked) = true;
      f.Call(input_mouse_capture_set, true, sensitivity);
    } else if (f.Member(g, __mouse_capture_blocked).Truthy() && f.Call(device_mouse_check_button_pressed, 0, 1).Truthy()) {
      f.Call(input_mouse_capture_set, true, sensitivity);
    }
  }

  // Under an overlay or without focus the mouse belongs to something else, so it is neither read
  // nor moved to the centre.
  if (!f.Member(g, __overlay_focus).Truthy() && f.Member(g, __window_focus).Truthy()) {
    const Value device = f.Member(g, __pointer_index);
    // The flags are read again, because the capture calls above come in between and their outcome
    // decides which branch runs.
    if (!f.Member(g, __mouse_capture).Truthy() || f.Member(g, __mouse_capture_blocked).Truthy()) {
      for (int s = 0; s < 3; ++s) {
        const double ox = x[s], oy = y[s];
        ReadPointer(f, device, s, &x[s], &y[s]);
        // Only window space decides whether the pointer moved. A scrolling camera changes the room
        // position under a resting mouse, and that must not count as mouse movement.
        if (s == 2 && f.Call(point_distance, ox, oy, x[s], y[s]).Real() > INPUT_MOUSE_MOVE_DEADZONE) moved = true;
        dx[s] = x[s] - ox;
        dy[s] = y[s] - oy;
      }
    } else {
      const double w = f.Call(window_get_width).Real(), h = f.Call(window_get_height).Real();
      // The wait keeps the jump to the centre at the start of a capture from being taken for
      // movement by the user.
      if (f.Member(g, __frame).Real() - f.Member(g, __mouse_capture_frame).Real() > kCaptureSettleSteps) {
        double mx = 0, my = 0;
        ReadPointer(f, device, 2, &mx, &my);
        // The centre can fall on half a pixel: a window 1281 wide has it at 640.5, and a mouse
        // resting at 640 or 641 is 0.5 away. Asking for a full pixel keeps such a mouse from
        // drifting.
        if (std::fabs(mx - w / 2) >= 1 || std::fabs(my - h / 2) >= 1) {
          const double sensitivity = f.Member(g, __mouse_capture_sensitivity).Real();
          for (int s = 0; s < 3; ++s) {
            // Starts as the window centre, which serves space 2; the branches below replace it for
            // the room and the GUI.
            double cx = w / 2, cy = h / 2;
            if (s == 0) {
              // With views on, the room point under the window centre is the middle of view 0: a
              // camera at x 200 with a width of 640 gives 520. Otherwise the middle of the room is
              // used.
              if (BuiltinGlobal(f, view_enabled).Truthy() && BuiltinGlobal(f, view_visible, 0).Truthy()) {
                const Value cam = BuiltinGlobal(f, view_camera, 0);
                cx = f.Call(camera_get_view_x, cam).Real() + f.Call(camera_get_view_width, cam).Real() / 2;
                cy = f.Call(camera_get_view_y, cam).Real() + f.Call(camera_get_view_height, cam).Real() / 2;
              } else {
                cx = BuiltinGlobal(f, room_width).Real() / 2;
                cy = BuiltinGlobal(f, room_height).Real() / 2;
              }
            } else if (s == 1) {
              cx = f.Call(display_get_gui_width).Real() / 2;
              cy = f.Call(display_get_gui_height).Real() / 2;
            }
            double ax = 0, ay = 0;
            ReadPointer(f, device, s, &ax, &ay);
            // The offset from the centre is the movement, and the position is a running sum of it.
            // With a GUI 1280 wide, the mouse at 650 and a sensitivity of 0.5, dx is (650 - 640) *
            // 0.5 = 5 and x grows by 5. Nothing here limits the sum to the screen.
            dx[s] = (ax - cx) * sensitivity;
            dy[s] = (ay - cy) * sensitivity;
            // Compares squares, so no root is needed. The movement is already scaled here, so a
            // low sensitivity also makes this test harder to pass.
            if (s == 2 && dx[s] * dx[s] + dy[s] * dy[s] > INPUT_MOUSE_MOVE_DEADZONE * INPUT_MOUSE_MOVE_DEADZONE) moved = true;
            x[s] += dx[s];
            y[s] += dy[s];
          }
        }
      }
      // Has to follow the reads above, since it wipes out the offset they measure. It also runs
      // during the settling steps, so measuring begins from a centred mouse.
      f.Call(window_mouse_set, w / 2, h / 2);
    }
  }
  // Compares each copy with the stored element, so a resting pointer writes nothing. Movement from
  // the last step differs from zero and is reset here.
  for (int s = 0; s < 3; ++s) {
    if (px[s].Real() != x[s]) f.Member(g, __pointer_x)[s] = x[s];
    if (py[s].Real() != y[s]) f.Member(g, __pointer_y)[s] = y[s];
    if (pdx[s].Real() != dx[s]) f.Member(g, __pointer_dx)[s] = dx[s];
    if (pdy[s].Real() != dy[s]) f.Member(g, __pointer_dy)[s] = dy[s];
  }
  f.Member(g, __pointer_moved) = moved;

  // Taps are counted outside the focus check above, so the counters keep running while the pointer
  // itself is frozen.
  f.Member(g, __tap_click) = false;
  const bool pressed = f.Call(device_mouse_check_button_pressed, 0, 1).Truthy();
  const bool released = f.Call(device_mouse_check_button_released, 0, 1).Truthy();
  if (pressed) f.Member(g, __tap_presses) += 1;
  if (released) f.Member(g, __tap_releases) += 1;
  const double presses = f.Member(g, __tap_presses).Real(), releases = f.Member(g, __tap_releases).Real();
  // One press and one release give 1 and 1: both counters return to 0 and no click is reported. A
  // release without a counted press gives 1 against 0 and is a click. When idle, 0 against 0
  // passes too and leaves the click false.
  if (releases >= presses) {
    f.Member(g, __tap_click) = releases > presses;
    if (presses != 0) f.Member(g, __tap_presses) = 0;
    if (releases != 0) f.Member(g, __tap_releases) = 0;
  }
}

// Gamepad slots follow the engine's devices; a gamepad is dropped, and its source taken from the
// players, once its record says it is gone.
void GamepadSlots(RoutineFrame& f, const Value& g, bool steamHandlesChanged) {
  // Slots are left alone through frame 10; the first real pass is in frame 11.
  if (!f.Member(g, __gamepad_allowed).Truthy() || f.Member(g, __frame).Real() <= 10) return;
  // Asks the engine to look for devices again at most once in a little over a second, measured
  // with the step's own time.
  if (f.Member(g, __allow_gamepad_enumerate).Truthy() &&
      f.Member(g, __current_time).Real() - f.Member(g, __enumeration_time).Real() > 1000) {
    f.Member(g, __enumeration_time) = f.Member(g, __current_time);
    f.Call(gamepad_enumerate);
  }
  const Value pads = f.Member(g, __gamepads);
  const Value native = f.Member(g, __gamepad_connections_native);
  const Value internal = f.Member(g, __gamepad_connections_internal);
  const int n = LengthOf(f, pads);
  for (int slot = 0; slot < n; ++slot) {
    const Value live = f.Call(gamepad_is_connected, slot);
    // Written only when they change: the same arrays, the same contents as writing every step.
    const RValue* knownLive = input_records::ElementAt(native, slot);
    // A direct read of the element is compared where there is one; a null pointer falls back to
    // ordinary indexing with the same meaning.
    if (knownLive != nullptr ? !RValue_Equals(knownLive, live.Raw()) : native[slot] != live)
      f.Member(g, __gamepad_connections_native)[slot] = live;
    bool verdict = false;
    const RValue* padSlot = input_records::ElementAt(pads, slot);
    // The short way out for an empty slot. A slot that still has a record must not take it even
    // when the device is gone, because the disconnection below has work to do.
    if (padSlot != nullptr && padSlot->Kind() != KIND_OBJECT && !live.Truthy()) {
      // No record and nothing connected: nothing to do but keep the verdict.
      const RValue* known = input_records::ElementAt(internal, slot);
      if (known != nullptr ? RValue_ToBool(known) : internal[slot].Truthy())
        f.Member(g, __gamepad_connections_internal)[slot] = false;
      continue;
    }
    const Value pad = pads[slot];
    if (pad.Kind() == KIND_OBJECT) {
      // New Steam handles can change what a slot stands for, so a live gamepad renews both
      // settings before its own update.
      if (live.Truthy() && steamHandlesChanged) {
        input_records::CallOn(pad, __virtual_set);
        input_records::CallOn(pad, __led_set);
      }
      // The record is told whether the engine sees the device, but its answer is what counts. As
      // long as it returns true the slot stays connected, even when live is false.
      const Value connected = input_records::CallOn(pad, __tick, live);
      verdict = connected.Truthy();
      if (!verdict) {
        // The order of the clean-up: vibration is stopped through the record's index, the slot is
        // emptied, and then the slot's source is taken from each player that holds it. The local
        // pad keeps the record usable until the end.
        f.Call(__input_trace, "Gamepad ", slot, " disconnected");
        f.Call(gamepad_set_vibration, f.Member(pad, __index), 0, 0);
        f.Member(g, __gamepads)[slot] = Value();
        const Value source = f.Member(g, __source_gamepad)[slot];
        for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
          const Value player = f.Member(g, __players)[p];
          if (input_records::CallOn(player, __source_contains, source).Truthy()) {
            f.Call(__input_trace, "Player ", p, " gamepad disconnected");
            input_records::CallOn(player, __source_remove, source);
          }
        }
      }
    } else if (live.Truthy()) {
      f.Call(__input_trace, "Gamepad ", slot, " connected");
      f.Call(__input_trace, "New gamepad = \"", f.Call(gamepad_get_description, slot), "\", GUID=\"",
             f.Call(gamepad_get_guid, slot), "\", buttons = ", f.Call(gamepad_button_count, slot),
             ", axes = ", f.Call(gamepad_axis_count, slot), ", hats = ", f.Call(gamepad_hat_count, slot));
      // The new record is not updated in this step, so the verdict stays false. Its first update
      // is in the next step, and the status table reports the arrival then at the earliest.
      f.Member(g, __gamepads)[slot] = f.New(__input_class_gamepad, slot);
    }
    // Stores the verdict for StatusTables(), which runs later in the same tick.
    if (internal[slot].Truthy() != verdict) f.Member(g, __gamepad_connections_internal)[slot] = verdict;
  }
}

// One status code from the previous one and this step's connection.
int NextStatus(int old, bool connected, bool* arrived, bool* left) {
  *arrived = *left = false;
  // The codes are 1 for just connected, 2 for still connected, -1 for just gone and 0 for absent.
  // Starting at 0, the connections yes, yes, no, no give 1, 2, -1, 0. A return right after -1
  // counts as a new arrival and gives 1.
  if (connected) {
    if (old <= 0) {
      *arrived = true;
      return 1;
    }
    return 2;
  }
  if (old >= 1) {
    *left = true;
    return -1;
  }
  return 0;
}

// A value that is no array, or an array without storage, counts as empty, so the caller never
// tries to resize it.
bool Empty(const Value& array) { return array.Kind() != KIND_ARRAY || array.Raw()->arr == nullptr || array.Raw()->arr->length == 0; }

// The same two arrays every step, emptied when they hold anything.
void EmptyChanges(RoutineFrame& f, const Value& table) {
  const Value connections = f.Member(table, __new_connections), disconnections = f.Member(table, __new_disconnections);
  if (!Empty(connections)) f.Call(array_resize, connections, 0);
  if (!Empty(disconnections)) f.Call(array_resize, disconnections, 0);
}

void StatusTables(RoutineFrame& f, const Value& g) {
  const Value players = f.Member(g, __players_status);
  // Emptied before the loop, so that the lists name just the players who came or went in this
  // step.
  EmptyChanges(f, players);
  bool any = false;
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    bool arrived = false, left = false;
    // Read after the players' updates of this tick but before the source assignment, which is why
    // a newly assigned source appears one step later.
    const bool connected = f.Member(f.Member(g, __players)[p], __connected).Truthy();
    const int old = f.Member(players, __players)[p].Int();
    const int code = NextStatus(old, connected, &arrived, &left);
    if (code != old) f.Member(players, __players)[p] = code;
    if (arrived) f.Call(array_push, f.Member(players, __new_connections), p);
    if (left) f.Call(array_push, f.Member(players, __new_disconnections), p);
    any = any || arrived || left;
  }
  f.Member(players, __any_changed) = any;

  const Value pads = f.Member(g, __gamepads_status);
  EmptyChanges(f, pads);
  any = false;
  const int m = LengthOf(f, f.Member(g, __gamepad_connections_native));
  const Value internal = f.Member(g, __gamepad_connections_internal);
  // The code list must be as long as the slot list before the loop indexes it. The handle is
  // fetched after the resize, so it refers to the list in its final length.
  if (LengthOf(f, f.Member(pads, __gamepads)) != m) f.Call(array_resize, f.Member(pads, __gamepads), m);
  const Value codes = f.Member(pads, __gamepads);
  for (int slot = 0; slot < m; ++slot) {
    bool arrived = false, left = false;
    // The library's verdict of this step, as input_gamepad_is_connected gives it for a slot in range.
    const RValue* verdict = input_records::ElementAt(internal, slot);
    const RValue* oldCode = input_records::ElementAt(codes, slot);
    const bool connected = verdict != nullptr ? RValue_ToBool(verdict) : internal[slot].Truthy();
    const int old = oldCode != nullptr ? RValue_ToInt32(oldCode) : codes[slot].Int();
    const int code = NextStatus(old, connected, &arrived, &left);
    if (code != old) f.Member(pads, __gamepads)[slot] = code;
    if (arrived) f.Call(array_push, f.Member(pads, __new_connections), slot);
    if (left) f.Call(array_push, f.Member(pads, __new_disconnections), slot);
    any = any || arrived || left;
  }
  // True only in a step with an arrival or a departure; the move from 1 to 2 or from -1 to 0 does
  // not set it.
  f.Member(pads, __any_changed) = any;
}

}  // namespace

// Higher priority first.
BW_SCRIPT(__input_virtual_priority_order) {
  // For priorities 5 and 2 in that order, d is 2 - 5 = -3 and the result is -1, which keeps the 5
  // in front. Returning just the sign lets priorities that differ by a fraction, such as 0.5,
  // still be told apart.
  const double d = Member(Arg(1), __priority).Real() - Member(Arg(0), __priority).Real();
  Return(d > 0 ? 1 : d < 0 ? -1 : 0);
}

// Must run once a step, before verbs are read. The sections depend on each other from top to
// bottom, so moving one means checking which flags it reads and which it leaves behind.
BW_SCRIPT(__input_system_tick) {
  const Value g = Call(__input_global);

  // Clocks.
  Member(g, __frame) += 1;
  // Must come before the next line, which overwrites the value being saved.
  Member(g, __previous_current_time) = Member(g, __current_time);
  Member(g, __current_time) = BuiltinGlobal(*this, current_time);
  Member(g, __cleared) = false;

  // Window focus: lost when the system pauses the game for another window, back at the first key,
  // click or (trusting the system) when the window is in front again.
  if (Member(g, __on_desktop).Truthy()) {
    // As long as the pause lasts, each step drops the runner's input again, so keys from that time
    // are not waiting when the game resumes.
    if (Call(os_is_paused).Truthy()) {
      Member(g, __window_focus) = false;
      Call(io_clear);
      Call(__input_gamepad_stop_trigger_effects, INPUT_ALL);
    } else if (Member(g, __window_focus).Truthy()) {
      // The click that brought the window back must not act in the game. The block is lifted for
      // the query and put back while a button is still down, so it ends in the first step with no
      // button held.
      if (Member(g, __window_focus_block_mouse).Truthy()) {
        Member(g, __window_focus_block_mouse) = false;
        if (Call(__input_mouse_button) != Value(0)) Member(g, __window_focus_block_mouse) = true;
      }
    } else {
      // The system's focus answer is believed only after it has said "no focus" once while the
      // focus was lost. If it says no in one step, the flag is set, and a yes in a later step
      // restores the focus without a key. If it never says no, a key or click is needed.
      const bool useNative = Member(g, __use_native_focus).Truthy();
      if (BuiltinGlobal(*this, keyboard_key) != Value(0) || BuiltinGlobal(*this, mouse_button) != Value(0) ||
          (useNative && Call(window_has_focus).Truthy())) {
        Member(g, __window_focus) = true;
        Member(g, __window_focus_frame) = Member(g, __frame);
        Member(g, __window_focus_block_mouse) = true;
        // Restarts the settling wait of a captured mouse, because it may be anywhere when the user
        // returns.
        if (Member(g, __mouse_capture).Truthy()) Member(g, __mouse_capture_frame) = Member(g, __frame);
        // Counterpart of the stop made when the focus was lost.
        Call(__input_player_apply_trigger_effects, INPUT_ALL);
      } else if (!useNative && !Call(window_has_focus).Truthy()) {
        Member(g, __use_native_focus) = true;
      }
    }
  }

  // Whether the game hears anything this step.
  const bool wasAllowed = Member(g, __game_input_allowed).Truthy();
  Member(g, __game_input_allowed) = Member(g, __window_focus);
  Member(g, __overlay_focus) = false;
  if (Member(g, __using_steamworks).Truthy() && Call(steam_is_overlay_activated).Truthy()) {
    Member(g, __overlay_focus) = true;
    Member(g, __game_input_allowed) = false;
  }
  // An open debug overlay always freezes the pointer through __overlay_focus, but it silences the
  // game only when the tester data asks for blocking.
  if (Member(g, __use_debug_overlay_status).Truthy() && Call(is_debug_overlay_open).Truthy()) {
    Member(g, __overlay_focus) = true;
    if (Member(Member(g, __gamepad_tester_data), __block_input).Truthy()) Member(g, __game_input_allowed) = false;
  }
  const bool allowed = Member(g, __game_input_allowed).Truthy();
  // Acts only in the step in which the permission changes, not in each step that keeps it.
  if (allowed != wasAllowed) {
    if (allowed) {
      Call(keyboard_virtual_hide);
    } else {
      Call(keyboard_virtual_show, 0, 0, 0, false);
    }
  }

  // For a second after a restart every verb reads as released.
  if (Member(g, __current_time).Real() - Member(g, __restart_time).Real() < 1000) Call(__input_clear_all);

  // Needs the focus, overlay and permission flags as set above for this step.
  PointerStep(*this, g);

  // Alt+Space opens the system menu and never reaches the game; key 230 is only ever a press.
  if (Member(g, __keyboard_allowed).Truthy() && Call(keyboard_check, 1).Truthy()) {
    // Releasing the keys here, ahead of the players' updates, is what keeps the combination from
    // reaching a verb.
    if (Call(keyboard_check, 18).Truthy() && Call(keyboard_check_pressed, 32).Truthy()) {
      Call(keyboard_key_release, 18);
      Call(keyboard_key_release, 32);
      Call(keyboard_key_release, 164);
      Call(keyboard_key_release, 165);
    }
    // In the step of the press the key is left down; in the next step it is held but not pressed,
    // and so it is released.
    if (Call(keyboard_check, 230).Truthy() && !Call(keyboard_check_pressed, 230).Truthy()) Call(keyboard_key_release, 230);
  }

  bool steamHandlesChanged = false;
  if (Member(g, __using_steamworks).Truthy()) {
    // The Steam frame runs first so the queries after it see current data. The change check comes
    // before the stored handles are replaced.
    Call(steam_input_run_frame);
    steamHandlesChanged = Call(__input_steam_handles_changed).Truthy();
    Member(g, __steam_handles) = Call(steam_input_get_connected_controllers);
  }

  GamepadSlots(*this, g, steamHandlesChanged);

  // On-screen buttons: drop destroyed ones, highest priority first.
  if (Member(g, __virtual_order_dirty).Truthy()) {
    const Value buttons = Member(g, __virtual_array);
    const int rounds = Call(array_length, buttons).Int();
    int i = 0;
    // The number of rounds is fixed at the start, while i moves on only past a button that stays,
    // since a deletion shifts the rest down. For kept, destroyed, kept, i goes 0, 1, 1, 2 and each
    // button is looked at once.
    for (int round = 0; round < rounds; ++round) {
      if (Member(buttons[i], __destroyed).Truthy()) {
        Call(array_delete, buttons, i, 1);
      } else {
        ++i;
      }
    }
    Member(g, __virtual_order_dirty) = false;
    // Sorted after the deletions, so destroyed buttons take no part. The touch loop below depends
    // on this order.
    Call(array_sort, buttons, FunctionValue(__input_virtual_priority_order));
  }
  if (Call(is_struct, Member(g, __touch_player)).Truthy()) {
    const Value buttons = Member(g, __virtual_array);
    const int count = Call(array_length, buttons).Int();
    // A new touch is offered to the buttons from the highest priority down, and the first that
    // accepts it ends the search, so overlapping buttons never share one touch.
    for (int t = 0; t < INPUT_MAX_TOUCHPOINTS; ++t) {
      if (!Call(device_mouse_check_button_pressed, t, 1).Truthy()) continue;
      for (int b = 0; b < count; ++b)
        if (input_records::CallOn(buttons[b], __capture_touchpoint, t).Truthy()) break;
    }
    // The buttons update after the new touches are handed out, so a touch already counts in the
    // step it begins.
    for (int b = 0; b < count; ++b) input_records::CallOn(buttons[b], __tick);
  }

  const Value players = Member(g, __players);
  // Comes after the gamepads and on-screen buttons, so the players work with this step's device
  // state.
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) input_records::CallOn(players[p], __tick);

  StatusTables(*this, g);

  // Other modes assign nothing here. Either call can change who holds which source, so it follows
  // the players' updates and the tables.
  const Value mode = Member(g, __source_mode);
  if (mode == Value(1)) {
    Call(__input_multiplayer_assignment_tick);
  } else if (mode == Value(2)) {
    Call(__input_hotswap_tick);
  }

  if (Member(g, __allow_gamepad_tester).Truthy() && Member(Member(g, __gamepad_tester_data), __enabled).Truthy())
    Call(__input_gamepad_tester_tick);
}

}  // namespace bw::game::input_system_tick
