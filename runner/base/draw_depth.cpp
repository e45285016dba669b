/*
 * Keeps one depth value, clamped as it is stored so that readers need no check of their own: 20000
 * is kept as 16000.
 */
#include "runner/base/draw_depth.h"

#include "platform/sdl_window.h"

namespace bw {
namespace {
float g_depth = 0.0f;

float Depth_Clamp(float value) {
  if (value < -16000.0f) return -16000.0f;
  if (value > 16000.0f) return 16000.0f;
  return value;
}
}  // namespace
}  // namespace bw

void bw::Draw_SetDepth(float value) { bw::g_depth = bw::Depth_Clamp(value); }

namespace bw {
float Base_DrawGetDepth() { return g_depth; }
}  // namespace bw

int bw::Display_GetRefreshRate() { return bw::Window_DisplayRefreshRate(); }
