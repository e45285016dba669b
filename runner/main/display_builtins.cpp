/*
 * Connects the script functions for the display and the window to the code that does the work.
 * Registration enters handlers in the function table under their script names, and a script call
 * then reaches one with a result slot and an argument array. A handler reads its arguments by
 * position, calls the window, display, mouse or timing code, and writes a real, string, bool,
 * array or undefined into the slot, or leaves it alone. The state lives in the modules called, not
 * here, apart from the display state and frame timing that two of the setters write directly.
 */
#include "runner/main/display_builtins.h"

#include <vector>

#include "platform/sdl_window.h"
#include "runner/io/platform_support.h"
#include "runner/base/command_line.h"
#include "runner/base/draw_depth.h"
#include "runner/main/main_loop.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/window_mouse.h"
#include "runner/input/room_coords.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

using Args = RValue*;

// Shared ending of the getters that answer a number. The old result is released before it is
// overwritten, since a string or array held there would otherwise lose its reference. The new
// number is passed by value, so it is already worked out when the release happens.
void DisplayReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}

// --- display_ ---

void F_DisplayGetWidth(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Display_GetWidth()); }
void F_DisplayGetHeight(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Display_GetHeight()); }
void F_DisplayGetFrequency(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Display_GetRefreshRate()); }

// Empty in this system: accept the arguments, answer 0.
void F_EmptyZero(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, 0); }
// Empty in this system: accept the arguments, leave the result.
void F_Empty(RValue&, CInstance*, CInstance*, int, Args) {}

// Takes the antialias level and an optional vertical-sync flag: (3, 1) asks for level 3 with sync
// on, while (4) alone changes the level and keeps the sync as it was. The display itself is not
// reset here; the call records the settings and marks the reset as due.
void F_DisplayReset(RValue&, CInstance*, CInstance*, int argc, Args args) {
  DisplayState& ds = Graphics_DisplayGetState();
  // The vertical-sync flag is the second argument; a call that gives none keeps the current one.
  const bool vsync = argc >= 2 ? Arg_GetBool(args, 1) : ds.vsync;
  // Just the low 8 bits count as the level, so 0x104 asks for 4.
  Display_SetAntialias(Arg_GetInt32(args, 0) & 0xff);
  Display_SetVsync(vsync);
  // The flag is held by the frame timing as well as by the display, so both are given the same
  // value.
  Base_FrameTiming().vsync = vsync;
  // The next frame starts by resetting the display with the new settings.
  ds.resetCode = 1;
  Base_FrameTiming().resizeCountdown = 1;
}

// These two answer the mouse position from the display's functions; the window_mouse_ pair further
// down asks the window's.
void F_DisplayMouseGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Display_GetMouseX()); }
void F_DisplayMouseGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Display_GetMouseY()); }
void F_DisplayMouseSet(RValue&, CInstance*, CInstance*, int, Args args) {
  Display_SetMouse(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

void F_DisplaySetTimingMethod(RValue&, CInstance*, CInstance*, int, Args args) {
  const int32_t method = Arg_GetInt32(args, 0);
  // A method outside 0 to 2 is ignored without an error: setting 2 and then 5 still reads back 2.
  if (method >= 0 && method <= 2) Base_FrameTiming().timingMethod = method;
}
void F_DisplayGetTimingMethod(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Base_FrameTiming().timingMethod); }
void F_DisplaySetSleepMargin(RValue&, CInstance*, CInstance*, int, Args args) {
  Io_PlatformSetSleepMargin(Arg_GetInt32(args, 0));
}
void F_DisplayGetSleepMargin(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Io_PlatformGetSleepMargin()); }

// --- window_ ---

void F_WindowGetVisible(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, 1); }
// A game started with "-inawindow" stays in its window whatever its scripts ask: the player
// chose it, and Alt+Return (window_events.cpp) still brings full screen when wanted.
void F_WindowSetFullscreen(RValue&, CInstance*, CInstance*, int, Args args) {
  const bool on = Arg_GetBool(args, 0);
  // Holds back turning full screen on, and nothing else. A request to turn it off still goes
  // through, so a script can leave a full screen that the player chose.
  if (on && Base_GameDataInAWindow()) return;
  Window_SetFullscreen(on);
}
void F_WindowGetFullscreen(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_IsFullscreen() ? 1 : 0); }
void F_WindowSetShowBorder(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetShowBorder(Arg_GetBool(args, 0)); }
void F_WindowGetShowBorder(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_HasBorder() ? 1 : 0); }
void F_WindowSetCaption(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetCaption(Arg_GetString(args, 0)); }
void F_WindowGetCaption(RValue& r, CInstance*, CInstance*, int, Args) {
  // A string cannot go through DisplayReal, so the same release is done here before the slot is
  // overwritten.
  RValue_ReleaseIfRef(&r);
  RValue_InitString(&r, Window_GetCaption());
}
// The cursor number is passed on unchecked and reads back as given, even one such as -20 that
// leaves the window's cursor slot as it was.
void F_WindowSetCursor(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetCursor(Arg_GetInt32(args, 0)); }
void F_WindowGetCursor(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetCursor()); }
// Read as unsigned 32 bits, unlike the signed numbers the other setters take.
void F_WindowSetColour(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetColour(Arg_GetUInt32(args, 0)); }
void F_WindowGetColour(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetColour()); }
void F_WindowEnableBorderless(RValue&, CInstance*, CInstance*, int, Args args) {
  Window_SetBorderlessFullscreenEnabled(Arg_GetBool(args, 0));
}
void F_WindowGetBorderless(RValue& r, CInstance*, CInstance*, int, Args) {
  DisplayReal(r, Window_GetBorderlessFullscreenEnabled() ? 1 : 0);
}
// The four size limits are set one at a time, and none is compared with another here.
void F_WindowSetMinWidth(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetMinWidth(Arg_GetInt32(args, 0)); }
void F_WindowSetMaxWidth(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetMaxWidth(Arg_GetInt32(args, 0)); }
void F_WindowSetMinHeight(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetMinHeight(Arg_GetInt32(args, 0)); }
void F_WindowSetMaxHeight(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetMaxHeight(Arg_GetInt32(args, 0)); }
void F_WindowSetPosition(RValue&, CInstance*, CInstance*, int, Args args) {
  Window_SetPosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}
void F_WindowSetSize(RValue&, CInstance*, CInstance*, int, Args args) {
  // A request of 0 by 100 leaves the window at its former size; the handler passes it on and
  // leaves that decision to Window_SetSize.
  Window_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}
void F_WindowSetRectangle(RValue&, CInstance*, CInstance*, int, Args args) {
  Window_SetRectangle(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}
void F_WindowCenter(RValue&, CInstance*, CInstance*, int, Args) { Window_Center(); }
// Position and size are those of the client area, so a window set to 320 by 200 reads back as
// exactly that.
void F_WindowGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetClientX()); }
void F_WindowGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetClientY()); }
// Answers 0 when there is no window to measure.
void F_WindowGetWidth(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetClientWidth()); }
void F_WindowGetHeight(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetClientHeight()); }

// Answers a new array of reals for the area given by the four arguments. The list is flat, with
// eight numbers for each monitor, so two monitors give an array of 16.
void F_WindowGetVisibleRects(RValue& r, CInstance*, CInstance*, int, Args args) {
  // The arguments are read in full before the result slot is touched, so the release below cannot
  // disturb them.
  const std::vector<double> values = Window_GetVisibleRects(Arg_GetReal(args, 0), Arg_GetReal(args, 1),
                                                                    Arg_GetReal(args, 2), Arg_GetReal(args, 3));
  ScriptArray* array = ScriptArray_Create();
  // The loop below writes by index, so the elements must exist first. An empty list gives an array
  // of length 0 and the loop does not run.
  Value_ScriptArrayResize(array, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) RValue_InitReal(&array->elements[i], values[i]);
  // The slot is filled by hand here, so its old value must go first. Pointer, kind and flags are
  // then set together: the kind tells readers that the pointer is the member in use, and a
  // leftover kind would have them misread it.
  RValue_ReleaseIfRef(&r);
  r.arr = array;
  r.kind = KIND_ARRAY;
  r.flags = 0;
}

// Answers undefined explicitly, where setters such as window_set_caption leave the result slot
// untouched.
void F_WindowMinimise(RValue& r, CInstance*, CInstance*, int, Args) {
  Window_Minimise();
  RValue_ReleaseIfRef(&r);
  Value_InitUndefined(&r);
}
void F_WindowRestore(RValue& r, CInstance*, CInstance*, int, Args) {
  Window_Restore();
  RValue_ReleaseIfRef(&r);
  Value_InitUndefined(&r);
}
void F_WindowMouseGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetMouseX()); }
void F_WindowMouseGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetMouseY()); }
// Writes through Window_SetMousePosition, the counterpart of the two getters above, so x and y are
// in the same terms as theirs.
void F_WindowMouseSet(RValue&, CInstance*, CInstance*, int, Args args) {
  Window_SetMousePosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}
void F_WindowMouseSetLocked(RValue&, CInstance*, CInstance*, int, Args args) { Window_SetMouseLocked(Arg_GetBool(args, 0)); }
// Answers a bool rather than the real 1 or 0 that window_get_fullscreen gives, so a script that
// looks at the type sees a difference.
void F_WindowMouseGetLocked(RValue& r, CInstance*, CInstance*, int, Args) {
  RValue_ReleaseIfRef(&r);
  RValue_InitBool(&r, Window_GetMouseLocked() ? 1 : 0);
}
// Movement is reported for a locked mouse. It stays 0 for the first ten steps after locking, so
// early motion does not show up here.
void F_WindowMouseGetDeltaX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetMouseDeltaX()); }
void F_WindowMouseGetDeltaY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Window_GetMouseDeltaY()); }
// The script names the view in its first argument, and the number is passed on as it is.
void F_WindowViewMouseGetX(RValue& r, CInstance*, CInstance*, int, Args args) { DisplayReal(r, Window_GetViewMouseX(Arg_GetInt32(args, 0))); }
void F_WindowViewMouseGetY(RValue& r, CInstance*, CInstance*, int, Args args) { DisplayReal(r, Window_GetViewMouseY(Arg_GetInt32(args, 0))); }
// The "views" pair takes no view from the script and passes a fixed 0 instead.
void F_WindowViewsMouseGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Mouse_GetRoomX(0)); }
void F_WindowViewsMouseGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Mouse_GetRoomY(0)); }

}  // namespace
}  // namespace bw

// Adds 66 entries, and the order of the calls is their order in the table. The tests pin several
// names to their positions, so an entry put in the middle shifts the later ones and the expected
// indexes must follow. The last value is the argument count stored with the name; display_reset is
// entered with 1 although its handler also looks for a second argument.
void bw::Main_DisplayBuiltinsRegister() {
  Function_Add("display_get_width", bw::F_DisplayGetWidth, 0);
  Function_Add("display_get_height", bw::F_DisplayGetHeight, 0);
  Function_Add("display_get_frequency", bw::F_DisplayGetFrequency, 0);
  // Has no handler of its own; the shared one answers 0.
  Function_Add("display_get_orientation", bw::F_EmptyZero, 0);
  Function_Add("display_reset", bw::F_DisplayReset, 1);
  Function_Add("display_mouse_get_x", bw::F_DisplayMouseGetX, 0);
  Function_Add("display_mouse_get_y", bw::F_DisplayMouseGetY, 0);
  Function_Add("display_mouse_set", bw::F_DisplayMouseSet, 2);
  // These two accept their argument, change nothing and answer 0, unlike the empty window setters
  // below, which leave the result alone.
  Function_Add("display_set_windows_alternate_sync", bw::F_EmptyZero, 1);
  Function_Add("display_set_ui_visibility", bw::F_EmptyZero, 1);
  Function_Add("display_set_timing_method", bw::F_DisplaySetTimingMethod, 1);
  Function_Add("display_get_timing_method", bw::F_DisplayGetTimingMethod, 0);
  Function_Add("display_set_sleep_margin", bw::F_DisplaySetSleepMargin, 1);
  Function_Add("display_get_sleep_margin", bw::F_DisplayGetSleepMargin, 0);
  // Has no effect, which agrees with window_get_visible answering 1 whatever was asked.
  Function_Add("window_set_visible", bw::F_Empty, 1);
  Function_Add("window_get_visible", bw::F_WindowGetVisible, 0);
  Function_Add("window_set_fullscreen", bw::F_WindowSetFullscreen, 1);
  Function_Add("window_get_fullscreen", bw::F_WindowGetFullscreen, 0);
  // This and the next two pairs keep no state: the setter drops its argument and the getter
  // answers 0, even straight after a 1 was set.
  Function_Add("window_set_showicons", bw::F_Empty, 1);
  Function_Add("window_get_showicons", bw::F_EmptyZero, 0);
  Function_Add("window_set_stayontop", bw::F_Empty, 1);
  Function_Add("window_get_stayontop", bw::F_EmptyZero, 0);
  Function_Add("window_set_sizeable", bw::F_Empty, 1);
  Function_Add("window_get_sizeable", bw::F_EmptyZero, 0);
  Function_Add("window_set_showborder", bw::F_WindowSetShowBorder, 1);
  Function_Add("window_get_showborder", bw::F_WindowGetShowBorder, 0);
  Function_Add("window_set_caption", bw::F_WindowSetCaption, 1);
  Function_Add("window_get_caption", bw::F_WindowGetCaption, 0);
  Function_Add("window_set_cursor", bw::F_WindowSetCursor, 1);
  Function_Add("window_get_cursor", bw::F_WindowGetCursor, 0);
  // Both spellings share one handler, so a colour set under one name is read back under the other.
  Function_Add("window_set_color", bw::F_WindowSetColour, 1);
  Function_Add("window_set_colour", bw::F_WindowSetColour, 1);
  Function_Add("window_get_color", bw::F_WindowGetColour, 0);
  Function_Add("window_get_colour", bw::F_WindowGetColour, 0);
  Function_Add("window_enable_borderless_fullscreen", bw::F_WindowEnableBorderless, 1);
  Function_Add("window_get_borderless_fullscreen", bw::F_WindowGetBorderless, 0);
  Function_Add("window_set_min_width", bw::F_WindowSetMinWidth, 1);
  Function_Add("window_set_max_width", bw::F_WindowSetMaxWidth, 1);
  Function_Add("window_set_min_height", bw::F_WindowSetMinHeight, 1);
  Function_Add("window_set_max_height", bw::F_WindowSetMaxHeight, 1);
  Function_Add("window_set_position", bw::F_WindowSetPosition, 2);
  Function_Add("window_set_size", bw::F_WindowSetSize, 2);
  Function_Add("window_set_rectangle", bw::F_WindowSetRectangle, 4);
  Function_Add("window_center", bw::F_WindowCenter, 0);
  // Accepted but does nothing; window_center above is the one that moves the window.
  Function_Add("window_default", bw::F_Empty, 0);
  Function_Add("window_get_x", bw::F_WindowGetX, 0);
  Function_Add("window_get_y", bw::F_WindowGetY, 0);
  Function_Add("window_get_width", bw::F_WindowGetWidth, 0);
  Function_Add("window_get_height", bw::F_WindowGetHeight, 0);
  Function_Add("window_get_visible_rects", bw::F_WindowGetVisibleRects, 4);
  // Two spellings of the same handler, as with the colours.
  Function_Add("window_minimise", bw::F_WindowMinimise, 0);
  Function_Add("window_minimize", bw::F_WindowMinimise, 0);
  Function_Add("window_restore", bw::F_WindowRestore, 0);
  Function_Add("window_mouse_get_x", bw::F_WindowMouseGetX, 0);
  Function_Add("window_mouse_get_y", bw::F_WindowMouseGetY, 0);
  Function_Add("window_mouse_set", bw::F_WindowMouseSet, 2);
  Function_Add("window_mouse_set_locked", bw::F_WindowMouseSetLocked, 1);
  Function_Add("window_mouse_get_locked", bw::F_WindowMouseGetLocked, 0);
  Function_Add("window_mouse_get_delta_x", bw::F_WindowMouseGetDeltaX, 0);
  Function_Add("window_mouse_get_delta_y", bw::F_WindowMouseGetDeltaY, 0);
  Function_Add("window_view_mouse_get_x", bw::F_WindowViewMouseGetX, 1);
  Function_Add("window_view_mouse_get_y", bw::F_WindowViewMouseGetY, 1);
  // The mouse can be read through a view but not placed through one: this and
  // window_views_mouse_set take their arguments and do nothing.
  Function_Add("window_view_mouse_set", bw::F_Empty, 3);
  Function_Add("window_views_mouse_get_x", bw::F_WindowViewsMouseGetX, 0);
  Function_Add("window_views_mouse_get_y", bw::F_WindowViewsMouseGetY, 0);
  Function_Add("window_views_mouse_set", bw::F_Empty, 2);
}
