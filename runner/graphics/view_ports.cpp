/*
 * Keeps one record for each of 32 view numbers, with a running count of the valid ones.
 * Registering and clearing adjust that count by the slot's old state, so it stays equal to the
 * number of valid records. The port scale and the current view are not kept here but in the window
 * state and the game variables.
 */
#include "runner/graphics/view_ports.h"

#include "runner/graphics/display_state.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {
namespace {
ViewPortRecord g_ports[kViewPortCount];
int32_t g_validPorts = 0;
}  // namespace

// A view in range gives its record even when nothing is registered there, so callers have to check
// valid.
const ViewPortRecord* Graphics_ViewPortGet(int32_t view) {
  if (view < 0 || view > 31) return nullptr;
  return &g_ports[view];
}

const ViewPortRecord* Graphics_ViewPortTable() { return g_ports; }

int32_t Graphics_ViewPortValidCount() { return g_validPorts; }

void Graphics_ViewPortSetScale(float x, float y) {
  Graphics_WindowState().portScaleX = x;
  Graphics_WindowState().portScaleY = y;
}

void Graphics_ViewPortsReset() { g_gameVars.viewCurrent = 0; }

void Graphics_ViewPortsGetPortScale(float* x, float* y) {
  const WindowState& window = Graphics_WindowState();
  *x = window.portScaleX;
  *y = window.portScaleY;
}

void Graphics_ViewPortsSetPortScale(float x, float y) { Graphics_ViewPortSetScale(x, y); }

}  // namespace bw

void bw::ViewPort_ResetAll() {
  for (ViewPortRecord& p : bw::g_ports) p = ViewPortRecord{};
  bw::g_validPorts = 0;
  bw::Graphics_DisplayGetState().appSurfaceEnabled = true;
}

void bw::ViewPort_Register(int32_t view, int32_t portX, int32_t portY, int32_t portW, int32_t portH,
                                   float viewX, float viewY, float viewW, float viewH, float angle,
                                   int32_t surface, int32_t camera) {
  if (view < 0 || view > 31) return;
  ViewPortRecord& p = bw::g_ports[view];
  // Tested before the record is overwritten: registering view 3 twice counts it once.
  if (!p.valid) ++bw::g_validPorts;
  p = ViewPortRecord{true, portX, portY, portW, portH, viewX, viewY, viewW, viewH, angle, surface, camera};
}

void bw::ViewPort_Clear(int32_t view) {
  if (view < 0 || view > 31) return;
  if (bw::g_ports[view].valid) --bw::g_validPorts;
  // Only the mark falls; the other fields keep their last values.
  bw::g_ports[view].valid = false;
}
