/*
 * Places the GUI layer on the window: one scale and offset per axis become a view matrix, an
 * inverse for window pixels and a cull rectangle. Gui_ApplyProjection sets the viewport and
 * projection, then ends in Gui_ApplyView, which can also run alone. Nothing is cached here, so a
 * changed window size or GUI setting takes effect at the next call.
 */
#include "runner/graphics/gui_matrices.h"

#include <algorithm>
#include <cmath>

#include "runner/graphics/display_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/graphics/window_to_gui.h"
#include "runner/graphics/window_placement.h"

namespace bw {
namespace {

// This is 2 to the power 31, which a float holds exactly, so the equality tests below are
// reliable.
constexpr float kUnsetOffset = 2147483648.0f;

void WindowSize(float* w, float* h) {
  int32_t iw = 0, ih = 0;
  GR_GetBackbufferSize(&iw, &ih);
  *w = static_cast<float>(iw);
  *h = static_cast<float>(ih);
}

// The GUI size; a negative side is the application surface's (the window's without one).
void GuiSize(float* w, float* h) {
  // The sides are chosen separately: width 640 and height -1 over a 1920 by 1080 surface give 640
  // by 1080.
  const GuiSettings& gui = Graphics_GuiSettings();
  const DisplayState& ds = Graphics_DisplayGetState();
  float ww = 0, wh = 0;
  WindowSize(&ww, &wh);
  const bool surface = ds.appSurfaceEnabled;
  *w = gui.width >= 0 ? static_cast<float>(gui.width)
                      : (surface ? static_cast<float>(ds.appSurfaceWidth) : ww);
  *h = gui.height >= 0 ? static_cast<float>(gui.height)
                       : (surface ? static_cast<float>(ds.appSurfaceHeight) : wh);
}

// The GUI view matrix and its inverse, with the scales and offsets they are made of.
void Gui_BuildMatrices(Matrix4* view, Matrix4* inverse, float* xscale, float* yscale,
                      float* xoffset, float* yoffset) {
  Graphics_MatrixIdentity(view);
  Graphics_MatrixIdentity(inverse);
  float ww = 0, wh = 0;
  WindowSize(&ww, &wh);
  const GuiSettings& gui = Graphics_GuiSettings();
  float sx = 1, sy = 1, ox = 0, oy = 0;
  if (gui.maximise) {
    // View space has its origin at the window's centre, hence the half taken off. The floor keeps
    // that half whole: 1281 gives 640, not 640.5.
    ox = (gui.offsetX == kUnsetOffset ? 0 : gui.offsetX) - std::floor(ww / 2);
    oy = (gui.offsetY == kUnsetOffset ? 0 : gui.offsetY) - std::floor(wh / 2);
    sx = gui.scaleX;
    sy = gui.scaleY;
  } else {
    float gw = 0, gh = 0;
    GuiSize(&gw, &gh);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
    // Only the rectangle's size is used, so the GUI ends up centred on the window.
    const float rw = static_cast<float>(right - left), rh = static_cast<float>(bottom - top);
    sx = rw / gw;
    sy = rh / gh;
    ox = -(rw / 2);
    oy = -(rh / 2);
  }
  view->m[0] = sx;
  view->m[5] = sy;
  view->m[12] = ox;
  view->m[13] = oy;
  // Moves GUI depth 0 to about the middle of the 1 to 32000 range given to the projection.
  view->m[14] = 16000;
  inverse->m[0] = 1 / sx;
  inverse->m[5] = 1 / sy;
  // Undoes scale and offset from the window's top-left: with window width 1000, sx 2 and ox -400
  // this is -50, so pixel 100 maps to GUI x 0.
  inverse->m[12] = -(ww / 2 + ox) / sx;
  inverse->m[13] = -(wh / 2 + oy) / sy;
  inverse->m[14] = -1;
  *xscale = sx;
  *yscale = sy;
  *xoffset = ox;
  *yoffset = oy;
}

}  // namespace

// Needs the scales and offsets that built the view. Width 1000, sx 2 and ox -400 give x from -50
// to 450; with positive scales the rounding goes outward, keeping partly visible edges.
ViewCullRectangle Graphics_GuiVisibleArea(float sx, float sy, float ox, float oy) {
  float w = 0, h = 0;
  WindowSize(&w, &h);
  return {std::floor((-w / 2 - ox) / sx), std::floor((-h / 2 - oy) / sy),
          std::ceil((w / 2 - ox) / sx), std::ceil((h / 2 - oy) / sy)};
}

void Gui_ApplyView() {
  Matrix4 view, inverse;
  float sx = 1, sy = 1, ox = 0, oy = 0;
  Gui_BuildMatrices(&view, &inverse, &sx, &sy, &ox, &oy);
  Graphics::SetMatrix(kMatrixView, &view);
  // The mouse-to-GUI conversions read window pixels through the inverse.
  std::copy(inverse.m, inverse.m + 16, Graphics_GuiWindowToGuiMatrix());
  GR_SetViewCullRect(Graphics_GuiVisibleArea(sx, sy, ox, oy));
  bw::Graphics_ViewOrProjectionChanged() = true;
}

void Gui_ApplyProjection() {
  float w = 0, h = 0;
  WindowSize(&w, &h);
  GR_SetViewport(0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h));
  Matrix4 projection;
  Matrix_BuildOrtho(&projection, w, -h, 1, 32000);
  Graphics::SetMatrix(kMatrixProjection, &projection);
  Gui_ApplyView();
}

}  // namespace bw
