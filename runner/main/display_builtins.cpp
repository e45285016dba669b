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

void DisplayReal(RValue& result, double v) {
  Value_ReleaseIfRef(&result);
  Value_InitReal(&result, v);
}

// --- display_ ---

void F_DisplayGetWidth(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_DisplayGetWidth()); }
void F_DisplayGetHeight(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_DisplayGetHeight()); }
void F_DisplayGetFrequency(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Base_DisplayGetRefreshRate()); }

// Empty in this system: accept the arguments, answer 0.
void F_EmptyZero(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, 0); }
// Empty in this system: accept the arguments, leave the result.
void F_Empty(RValue&, CInstance*, CInstance*, int, Args) {}

void F_DisplayReset(RValue&, CInstance*, CInstance*, int argc, Args args) {
  DisplayState& ds = Graphics_DisplayGetState();
  // The vertical-sync flag is the second argument; a call that gives none keeps the current one.
  const bool vsync = argc >= 2 ? Value_ArgGetBool(args, 1) : ds.vsync;
  Graphics_DisplaySetAntialias(Value_ArgGetInt32(args, 0) & 0xff);
  Graphics_DisplaySetVsync(vsync);
  Base_FrameTiming().vsync = vsync;
  // The next frame starts by resetting the display with the new settings.
  ds.resetCode = 1;
  Base_FrameTiming().resizeCountdown = 1;
}

void F_DisplayMouseGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_DisplayGetMouseX()); }
void F_DisplayMouseGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_DisplayGetMouseY()); }
void F_DisplayMouseSet(RValue&, CInstance*, CInstance*, int, Args args) {
  Graphics_DisplaySetMouse(Value_ArgGetInt32(args, 0), Value_ArgGetInt32(args, 1));
}

void F_DisplaySetTimingMethod(RValue&, CInstance*, CInstance*, int, Args args) {
  const int32_t method = Value_ArgGetInt32(args, 0);
  if (method >= 0 && method <= 2) Base_FrameTiming().timingMethod = method;
}
void F_DisplayGetTimingMethod(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Base_FrameTiming().timingMethod); }
void F_DisplaySetSleepMargin(RValue&, CInstance*, CInstance*, int, Args args) {
  Io_PlatformSetSleepMargin(Value_ArgGetInt32(args, 0));
}
void F_DisplayGetSleepMargin(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Io_PlatformGetSleepMargin()); }

// --- window_ ---

void F_WindowGetVisible(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, 1); }
// A game started with "-inawindow" stays in its window whatever its scripts ask: the player
// chose it, and Alt+Return (window_events.cpp) still brings full screen when wanted.
void F_WindowSetFullscreen(RValue&, CInstance*, CInstance*, int, Args args) {
  const bool on = Value_ArgGetBool(args, 0);
  if (on && Base_GameDataInAWindow()) return;
  Graphics_WindowSetFullscreen(on);
}
void F_WindowGetFullscreen(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowIsFullscreen() ? 1 : 0); }
void F_WindowSetShowBorder(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetShowBorder(Value_ArgGetBool(args, 0)); }
void F_WindowGetShowBorder(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowHasBorder() ? 1 : 0); }
void F_WindowSetCaption(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetCaption(Value_ArgGetString(args, 0)); }
void F_WindowGetCaption(RValue& r, CInstance*, CInstance*, int, Args) {
  Value_ReleaseIfRef(&r);
  Value_InitString(&r, Graphics_WindowGetCaption());
}
void F_WindowSetCursor(RValue&, CInstance*, CInstance*, int, Args args) { Input_WindowSetCursor(Value_ArgGetInt32(args, 0)); }
void F_WindowGetCursor(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_WindowGetCursor()); }
void F_WindowSetColour(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetColour(Value_ArgGetUInt32(args, 0)); }
void F_WindowGetColour(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowGetColour()); }
void F_WindowEnableBorderless(RValue&, CInstance*, CInstance*, int, Args args) {
  Graphics_WindowSetBorderlessFullscreenEnabled(Value_ArgGetBool(args, 0));
}
void F_WindowGetBorderless(RValue& r, CInstance*, CInstance*, int, Args) {
  DisplayReal(r, Graphics_WindowGetBorderlessFullscreenEnabled() ? 1 : 0);
}
void F_WindowSetMinWidth(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetMinWidth(Value_ArgGetInt32(args, 0)); }
void F_WindowSetMaxWidth(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetMaxWidth(Value_ArgGetInt32(args, 0)); }
void F_WindowSetMinHeight(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetMinHeight(Value_ArgGetInt32(args, 0)); }
void F_WindowSetMaxHeight(RValue&, CInstance*, CInstance*, int, Args args) { Graphics_WindowSetMaxHeight(Value_ArgGetInt32(args, 0)); }
void F_WindowSetPosition(RValue&, CInstance*, CInstance*, int, Args args) {
  Graphics_WindowSetPosition(Value_ArgGetInt32(args, 0), Value_ArgGetInt32(args, 1));
}
void F_WindowSetSize(RValue&, CInstance*, CInstance*, int, Args args) {
  Graphics_WindowSetSize(Value_ArgGetInt32(args, 0), Value_ArgGetInt32(args, 1));
}
void F_WindowSetRectangle(RValue&, CInstance*, CInstance*, int, Args args) {
  Graphics_WindowSetRectangle(Value_ArgGetInt32(args, 0), Value_ArgGetInt32(args, 1), Value_ArgGetInt32(args, 2), Value_ArgGetInt32(args, 3));
}
void F_WindowCenter(RValue&, CInstance*, CInstance*, int, Args) { Graphics_WindowCenter(); }
void F_WindowGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowGetClientX()); }
void F_WindowGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowGetClientY()); }
void F_WindowGetWidth(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowGetClientWidth()); }
void F_WindowGetHeight(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Graphics_WindowGetClientHeight()); }

void F_WindowGetVisibleRects(RValue& r, CInstance*, CInstance*, int, Args args) {
  const std::vector<double> values = Graphics_WindowGetVisibleRects(Value_ArgGetReal(args, 0), Value_ArgGetReal(args, 1),
                                                                    Value_ArgGetReal(args, 2), Value_ArgGetReal(args, 3));
  ScriptArray* array = Value_ScriptArrayCreate();
  Value_ScriptArrayResize(array, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) Value_InitReal(&array->elements[i], values[i]);
  Value_ReleaseIfRef(&r);
  r.arr = array;
  r.kind = KIND_ARRAY;
  r.flags = 0;
}

void F_WindowMinimise(RValue& r, CInstance*, CInstance*, int, Args) {
  Graphics_WindowMinimise();
  Value_ReleaseIfRef(&r);
  Value_InitUndefined(&r);
}
void F_WindowRestore(RValue& r, CInstance*, CInstance*, int, Args) {
  Graphics_WindowRestore();
  Value_ReleaseIfRef(&r);
  Value_InitUndefined(&r);
}
void F_WindowMouseGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_WindowGetMouseX()); }
void F_WindowMouseGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_WindowGetMouseY()); }
void F_WindowMouseSet(RValue&, CInstance*, CInstance*, int, Args args) {
  Input_WindowSetMousePosition(Value_ArgGetInt32(args, 0), Value_ArgGetInt32(args, 1));
}
void F_WindowMouseSetLocked(RValue&, CInstance*, CInstance*, int, Args args) { Input_WindowSetMouseLocked(Value_ArgGetBool(args, 0)); }
void F_WindowMouseGetLocked(RValue& r, CInstance*, CInstance*, int, Args) {
  Value_ReleaseIfRef(&r);
  Value_InitBool(&r, Input_WindowGetMouseLocked() ? 1 : 0);
}
void F_WindowMouseGetDeltaX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_WindowGetMouseDeltaX()); }
void F_WindowMouseGetDeltaY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_WindowGetMouseDeltaY()); }
void F_WindowViewMouseGetX(RValue& r, CInstance*, CInstance*, int, Args args) { DisplayReal(r, Input_WindowGetViewMouseX(Value_ArgGetInt32(args, 0))); }
void F_WindowViewMouseGetY(RValue& r, CInstance*, CInstance*, int, Args args) { DisplayReal(r, Input_WindowGetViewMouseY(Value_ArgGetInt32(args, 0))); }
void F_WindowViewsMouseGetX(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_MouseGetRoomX(0)); }
void F_WindowViewsMouseGetY(RValue& r, CInstance*, CInstance*, int, Args) { DisplayReal(r, Input_MouseGetRoomY(0)); }

}  // namespace
}  // namespace bw

void bw::Main_DisplayBuiltinsRegister() {
  Value_FunctionAdd("display_get_width", bw::F_DisplayGetWidth, 0);
  Value_FunctionAdd("display_get_height", bw::F_DisplayGetHeight, 0);
  Value_FunctionAdd("display_get_frequency", bw::F_DisplayGetFrequency, 0);
  Value_FunctionAdd("display_get_orientation", bw::F_EmptyZero, 0);
  Value_FunctionAdd("display_reset", bw::F_DisplayReset, 1);
  Value_FunctionAdd("display_mouse_get_x", bw::F_DisplayMouseGetX, 0);
  Value_FunctionAdd("display_mouse_get_y", bw::F_DisplayMouseGetY, 0);
  Value_FunctionAdd("display_mouse_set", bw::F_DisplayMouseSet, 2);
  Value_FunctionAdd("display_set_windows_alternate_sync", bw::F_EmptyZero, 1);
  Value_FunctionAdd("display_set_ui_visibility", bw::F_EmptyZero, 1);
  Value_FunctionAdd("display_set_timing_method", bw::F_DisplaySetTimingMethod, 1);
  Value_FunctionAdd("display_get_timing_method", bw::F_DisplayGetTimingMethod, 0);
  Value_FunctionAdd("display_set_sleep_margin", bw::F_DisplaySetSleepMargin, 1);
  Value_FunctionAdd("display_get_sleep_margin", bw::F_DisplayGetSleepMargin, 0);
  Value_FunctionAdd("window_set_visible", bw::F_Empty, 1);
  Value_FunctionAdd("window_get_visible", bw::F_WindowGetVisible, 0);
  Value_FunctionAdd("window_set_fullscreen", bw::F_WindowSetFullscreen, 1);
  Value_FunctionAdd("window_get_fullscreen", bw::F_WindowGetFullscreen, 0);
  Value_FunctionAdd("window_set_showicons", bw::F_Empty, 1);
  Value_FunctionAdd("window_get_showicons", bw::F_EmptyZero, 0);
  Value_FunctionAdd("window_set_stayontop", bw::F_Empty, 1);
  Value_FunctionAdd("window_get_stayontop", bw::F_EmptyZero, 0);
  Value_FunctionAdd("window_set_sizeable", bw::F_Empty, 1);
  Value_FunctionAdd("window_get_sizeable", bw::F_EmptyZero, 0);
  Value_FunctionAdd("window_set_showborder", bw::F_WindowSetShowBorder, 1);
  Value_FunctionAdd("window_get_showborder", bw::F_WindowGetShowBorder, 0);
  Value_FunctionAdd("window_set_caption", bw::F_WindowSetCaption, 1);
  Value_FunctionAdd("window_get_caption", bw::F_WindowGetCaption, 0);
  Value_FunctionAdd("window_set_cursor", bw::F_WindowSetCursor, 1);
  Value_FunctionAdd("window_get_cursor", bw::F_WindowGetCursor, 0);
  Value_FunctionAdd("window_set_color", bw::F_WindowSetColour, 1);
  Value_FunctionAdd("window_set_colour", bw::F_WindowSetColour, 1);
  Value_FunctionAdd("window_get_color", bw::F_WindowGetColour, 0);
  Value_FunctionAdd("window_get_colour", bw::F_WindowGetColour, 0);
  Value_FunctionAdd("window_enable_borderless_fullscreen", bw::F_WindowEnableBorderless, 1);
  Value_FunctionAdd("window_get_borderless_fullscreen", bw::F_WindowGetBorderless, 0);
  Value_FunctionAdd("window_set_min_width", bw::F_WindowSetMinWidth, 1);
  Value_FunctionAdd("window_set_max_width", bw::F_WindowSetMaxWidth, 1);
  Value_FunctionAdd("window_set_min_height", bw::F_WindowSetMinHeight, 1);
  Value_FunctionAdd("window_set_max_height", bw::F_WindowSetMaxHeight, 1);
  Value_FunctionAdd("window_set_position", bw::F_WindowSetPosition, 2);
  Value_FunctionAdd("window_set_size", bw::F_WindowSetSize, 2);
  Value_FunctionAdd("window_set_rectangle", bw::F_WindowSetRectangle, 4);
  Value_FunctionAdd("window_center", bw::F_WindowCenter, 0);
  Value_FunctionAdd("window_default", bw::F_Empty, 0);
  Value_FunctionAdd("window_get_x", bw::F_WindowGetX, 0);
  Value_FunctionAdd("window_get_y", bw::F_WindowGetY, 0);
  Value_FunctionAdd("window_get_width", bw::F_WindowGetWidth, 0);
  Value_FunctionAdd("window_get_height", bw::F_WindowGetHeight, 0);
  Value_FunctionAdd("window_get_visible_rects", bw::F_WindowGetVisibleRects, 4);
  Value_FunctionAdd("window_minimise", bw::F_WindowMinimise, 0);
  Value_FunctionAdd("window_minimize", bw::F_WindowMinimise, 0);
  Value_FunctionAdd("window_restore", bw::F_WindowRestore, 0);
  Value_FunctionAdd("window_mouse_get_x", bw::F_WindowMouseGetX, 0);
  Value_FunctionAdd("window_mouse_get_y", bw::F_WindowMouseGetY, 0);
  Value_FunctionAdd("window_mouse_set", bw::F_WindowMouseSet, 2);
  Value_FunctionAdd("window_mouse_set_locked", bw::F_WindowMouseSetLocked, 1);
  Value_FunctionAdd("window_mouse_get_locked", bw::F_WindowMouseGetLocked, 0);
  Value_FunctionAdd("window_mouse_get_delta_x", bw::F_WindowMouseGetDeltaX, 0);
  Value_FunctionAdd("window_mouse_get_delta_y", bw::F_WindowMouseGetDeltaY, 0);
  Value_FunctionAdd("window_view_mouse_get_x", bw::F_WindowViewMouseGetX, 1);
  Value_FunctionAdd("window_view_mouse_get_y", bw::F_WindowViewMouseGetY, 1);
  Value_FunctionAdd("window_view_mouse_set", bw::F_Empty, 3);
  Value_FunctionAdd("window_views_mouse_get_x", bw::F_WindowViewsMouseGetX, 0);
  Value_FunctionAdd("window_views_mouse_get_y", bw::F_WindowViewsMouseGetY, 0);
  Value_FunctionAdd("window_views_mouse_set", bw::F_Empty, 2);
}
