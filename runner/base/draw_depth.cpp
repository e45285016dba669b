#include "runner/base/draw_depth.h"

#include "platform/sdl_window.h"

namespace bw {
namespace {
float g_depth = 0.0f;
}  // namespace
}  // namespace bw

float Depth_Clamp(float value) {
  if (value < -16000.0f) return -16000.0f;
  if (value > 16000.0f) return 16000.0f;
  return value;
}

void Draw_SetDepth(float value) { bw::g_depth = Depth_Clamp(value); }

namespace bw {
float Base_DrawGetDepth() { return g_depth; }
}  // namespace bw

int Display_GetRefreshRate() { return bw::Window_DisplayRefreshRate(); }
