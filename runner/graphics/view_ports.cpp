#include "runner/graphics/view_ports.h"

#include "runner/graphics/display_state.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {
namespace {
ViewPortRecord g_ports[kViewPortCount];
int32_t g_validPorts = 0;
}  // namespace

const ViewPortRecord* ViewPort_Get(int32_t view) {
  if (view < 0 || view > 31) return nullptr;
  return &g_ports[view];
}

const ViewPortRecord* ViewPort_Table() { return g_ports; }

int32_t ViewPort_ValidCount() { return g_validPorts; }

void ViewPort_SetScale(float x, float y) {
  Window_State().portScaleX = x;
  Window_State().portScaleY = y;
}

void ViewPorts_Reset() { g_gameVars.viewCurrent = 0; }

void ViewPorts_GetPortScale(float* x, float* y) {
  const WindowState& window = Window_State();
  *x = window.portScaleX;
  *y = window.portScaleY;
}

void ViewPorts_SetPortScale(float x, float y) { ViewPort_SetScale(x, y); }

}  // namespace bw

void ViewPort_ResetAll() {
  for (ViewPortRecord& p : bw::g_ports) p = ViewPortRecord{};
  bw::g_validPorts = 0;
  bw::Display_GetState().appSurfaceEnabled = true;
}

void ViewPort_Register(int32_t view, int32_t portX, int32_t portY, int32_t portW, int32_t portH,
                       float viewX, float viewY, float viewW, float viewH, float angle,
                       int32_t surface, int32_t camera) {
  if (view < 0 || view > 31) return;
  ViewPortRecord& p = bw::g_ports[view];
  if (!p.valid) ++bw::g_validPorts;
  p = ViewPortRecord{true, portX, portY, portW, portH, viewX, viewY, viewW, viewH, angle, surface, camera};
}

void ViewPort_Clear(int32_t view) {
  if (view < 0 || view > 31) return;
  if (bw::g_ports[view].valid) --bw::g_validPorts;
  bw::g_ports[view].valid = false;
}
