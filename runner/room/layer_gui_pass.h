#pragma once
// Layers drawn in view-port space (layer_gui_pass.cpp).

struct RoomLayer;

namespace bw {
// Around drawing a layer whose draw-pass bits are 2 (others: nothing): Enter saves the
// viewport and the active camera and makes both cover the drawn view's port in its own
// pixels; Leave puts both back.
void Layer_EnterGuiPass(RoomLayer* layer);
void Layer_LeaveGuiPass(RoomLayer* layer);
}  // namespace bw
