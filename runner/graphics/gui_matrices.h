#pragma once
// The GUI layer's view: GUI units (display_set_gui_size, or the application surface's size) laid
// over the part of the window the application surface is shown in, or scaled and placed as
// display_set_gui_maximise asks. The GUI pass draws with it under an orthographic projection of
// the window.

struct Matrix4;
struct ViewCullRectangle;

namespace bw {

// The GUI view set, its inverse kept as the window-to-GUI transform and the visible area made
// the GUI area.
void Gui_ApplyView();
// Viewport = window, the GUI projection and view, visible area = the GUI area (the surface stack
// calls this when its last target is removed during the GUI pass).
void Gui_ApplyProjection();
// The GUI area in GUI units for that view.
ViewCullRectangle Graphics_GuiVisibleArea(float xscale, float yscale, float xoffset, float yoffset);

}  // namespace bw
