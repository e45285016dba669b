#pragma once
// Where each drawn view went on screen in the last frame: the port, the part of the room it
// showed, its camera and target surface. The room's drawing registers them; the conversions
// between window and room coordinates read them.

#include <cstdint>

// One drawn view: where on screen it went.
struct ViewPortRecord {
  bool valid = false;
  int32_t portX = 0, portY = 0, portW = 0, portH = 0;
  float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
  float angle = 0;
  int32_t surface = -1;
  int32_t camera = -1;
};
namespace bw {
void ViewPort_ResetAll();
void ViewPort_Register(int32_t view, int32_t portX, int32_t portY, int32_t portW, int32_t portH,
                               float viewX, float viewY, float viewW, float viewH, float angle,
                               int32_t surface, int32_t camera);
void ViewPort_Clear(int32_t view);
constexpr int32_t kViewPortCount = 32;
const ViewPortRecord* Graphics_ViewPortGet(int32_t view);
// All kViewPortCount records, indexed by view.
const ViewPortRecord* Graphics_ViewPortTable();
int32_t Graphics_ViewPortValidCount();
void Graphics_ViewPortSetScale(float x, float y);
// The current view back to 0.
void Graphics_ViewPortsReset();
// The factor from view ports to application-surface pixels (1 outside the view pass), which the
// room's drawing sets for its view pass.
void Graphics_ViewPortsGetPortScale(float* x, float* y);
void Graphics_ViewPortsSetPortScale(float x, float y);
}  // namespace bw
