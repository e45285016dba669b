/*
 * Maps window points through one shared matrix, so a write through the accessor's pointer changes
 * every later conversion.
 */
#include "runner/graphics/window_to_gui.h"

namespace bw {
namespace {
float g_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

float* Graphics_GuiWindowToGuiMatrix() { return g_matrix; }

void Graphics_GuiWindowToGui(float x, float y, float* gx, float* gy) {
  const float* m = g_matrix;
  *gx = x * m[0] + y * m[4] + m[12];
  *gy = x * m[1] + y * m[5] + m[13];
}

}  // namespace bw
