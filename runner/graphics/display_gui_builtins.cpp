/*
 * Script functions here read and change how large the GUI layer is, whether the application
 * surface is used and drawn, and what the display's DPI is. The setters write to one shared
 * settings record or to the display state. The size getters keep no result but work it out from
 * both on each call, so a resized window shows up in the next query. Setting a size or maximising
 * first puts the record back to its defaults, carrying over the application surface fields, and
 * then applies the view at once if a GUI pass is running. The functions can be found by name once
 * the registration function at the end has run.
 */
#include "runner/graphics/display_gui_builtins.h"

#include <cmath>

#include "platform/sdl_window.h"
#include "runner/graphics/display_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/gui_matrices.h"
#include "runner/base/room_draw_state.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

GuiSettings g_settings;

// Judges by the switch and the recorded size, so an enabled surface whose width or height is still
// 0 counts as absent.
bool AppSurfaceExists() {
  const DisplayState& ds = Graphics_DisplayGetState();
  return ds.appSurfaceEnabled && ds.appSurfaceWidth > 0 && ds.appSurfaceHeight > 0;
}

// A negative `set` means no explicit size: the window's size is used when maximised or without an
// application surface, otherwise the surface's. A scale of 0 counts as 1, which avoids dividing by
// zero. The result is cut towards zero: window 1280 at scale 1.5 gives 853.33, so 853.
int32_t DisplayGuiSize(int32_t set, float scale, int32_t window, int32_t surface) {
  double w = set;
  if (set < 0) w = g_settings.maximise || !AppSurfaceExists() ? window : surface;
  const double s = scale == 0.0f ? 1.0 : scale;
  return static_cast<int32_t>(std::trunc(w / s));
}

// Inside the GUI pass a new size or scale shows from the next drawing on; elsewhere the next GUI
// pass takes it up.
void ApplyInGuiPass() {
  if (Base_RoomDrawState().guiPass) Gui_ApplyView();
}

void F_AppSurfaceEnable(RValue&, CInstance*, CInstance*, int, RValue* a) {
  DisplayState& ds = Graphics_DisplayGetState();
  // The size is noted only while the surface is on, so a repeated disable leaves the earlier
  // restore size alone.
  if (ds.appSurfaceEnabled) {
    g_settings.restoreWidth = ds.appSurfaceWidth;
    g_settings.restoreHeight = ds.appSurfaceHeight;
  }
  ds.appSurfaceEnabled = Arg_GetReal(a, 0) > 0.5;
}
void F_AppSurfaceIsEnabled(RValue& r, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&r, Graphics_DisplayGetState().appSurfaceEnabled ? 1 : 0);
}
void F_AppSurfaceDrawEnable(RValue&, CInstance*, CInstance*, int, RValue* a) {
  g_settings.drawAppSurfaceAutomatically = Arg_GetReal(a, 0) > 0.5;
}
void F_AppGetPosition(RValue& r, CInstance*, CInstance*, int, RValue*) {
  int32_t v[4] = {};
  Window_GetAppSurfaceRect(&v[0], &v[1], &v[2], &v[3]);
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, 4);
  for (int i = 0; i < 4; ++i) RValue_InitReal(&array->elements[i], v[i]);
  // The old value of `r` is released before its fields are overwritten, since its reference would
  // be lost afterwards.
  RValue_ReleaseIfRef(&r);
  r.arr = array;
  r.kind = KIND_ARRAY;
  r.flags = 0;
}
void F_GuiWidth(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Graphics_GuiWidth()); }
void F_GuiHeight(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, Graphics_GuiHeight()); }
void F_SetGuiSize(RValue& r, CInstance*, CInstance*, int, RValue* a) {
  const int32_t w = Arg_GetInt32(a, 0), h = Arg_GetInt32(a, 1);
  // The reset has to come before the assignments, as it replaces the whole record and would wipe
  // the new size.
  Graphics_GuiResetSettings();
  g_settings.width = w;
  g_settings.height = h;
  ApplyInGuiPass();
  Value_AssignReal(&r, 0);
}
void F_SetGuiMaximise(RValue&, CInstance*, CInstance*, int argc, RValue* a) {
  const bool automatic = g_settings.drawAppSurfaceAutomatically;
  const int32_t rw = g_settings.restoreWidth, rh = g_settings.restoreHeight;
  g_settings = GuiSettings{};
  g_settings.drawAppSurfaceAutomatically = automatic;
  g_settings.restoreWidth = rw;
  g_settings.restoreHeight = rh;
  g_settings.maximise = true;
  // Exactly two arguments, both -1, keep the default scales and offsets; otherwise each argument
  // given replaces its own field.
  if (argc != 2 || Arg_GetFloat(a, 0) != -1.0f || Arg_GetFloat(a, 1) != -1.0f) {
    if (argc >= 1) g_settings.scaleX = Arg_GetFloat(a, 0);
    if (argc >= 2) g_settings.scaleY = Arg_GetFloat(a, 1);
    if (argc >= 3) g_settings.offsetX = Arg_GetFloat(a, 2);
    if (argc >= 4) g_settings.offsetY = Arg_GetFloat(a, 3);
  }
  ApplyInGuiPass();
}
void F_DpiX(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, OS_GetDpiX()); }
void F_DpiY(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, OS_GetDpiY()); }

}  // namespace

GuiSettings& Graphics_GuiSettings() { return g_settings; }

// The application surface switches belong to the draw pass and survive a game restart.
void Graphics_GuiResetSettings() {
  GuiSettings fresh;
  fresh.drawAppSurfaceAutomatically = g_settings.drawAppSurfaceAutomatically;
  fresh.restoreWidth = g_settings.restoreWidth;
  fresh.restoreHeight = g_settings.restoreHeight;
  g_settings = fresh;
}

int32_t Graphics_GuiWidth() {
  return DisplayGuiSize(g_settings.width, g_settings.scaleX, Graphics_WindowBlock()->clientWidth,
                   Graphics_DisplayGetState().appSurfaceWidth);
}
int32_t Graphics_GuiHeight() {
  return DisplayGuiSize(g_settings.height, g_settings.scaleY, Graphics_WindowBlock()->clientHeight,
                   Graphics_DisplayGetState().appSurfaceHeight);
}

}  // namespace bw

double bw::OS_GetDpiX() {
  // 96 is the answer if the platform call leaves the value untouched.
  float x = 96, y = 96;
  bw::Platform_DisplayDpi(&x, &y);
  return x;
}
double bw::OS_GetDpiY() {
  float x = 96, y = 96;
  bw::Platform_DisplayDpi(&x, &y);
  return y;
}

void bw::Graphics_DisplayGuiBuiltinsRegister() {
  Function_Add("application_surface_enable", F_AppSurfaceEnable, 1);
  Function_Add("application_surface_is_enabled", F_AppSurfaceIsEnabled, 0);
  Function_Add("application_surface_draw_enable", F_AppSurfaceDrawEnable, 1);
  Function_Add("application_get_position", F_AppGetPosition, 0);
  Function_Add("display_get_gui_width", F_GuiWidth, 0);
  Function_Add("display_get_gui_height", F_GuiHeight, 0);
  Function_Add("display_set_gui_size", F_SetGuiSize, 2);
  Function_Add("display_set_gui_maximise", F_SetGuiMaximise, 2);
  // Both spellings lead to the same handler.
  Function_Add("display_set_gui_maximize", F_SetGuiMaximise, 2);
  Function_Add("display_get_dpi_x", F_DpiX, 0);
  Function_Add("display_get_dpi_y", F_DpiY, 0);
}
