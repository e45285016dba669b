#pragma once
// Layers drawn in view-port space (layer_gui_pass.cpp).

struct RoomLayer;

namespace bw {
// Around drawing a layer whose draw-pass bits are 2 (others: nothing): Enter saves the
// viewport and the active camera and makes both cover the drawn view's port in its own
// pixels; Leave puts both back.
void Room_LayerEnterGuiPass(RoomLayer* layer);
void Room_LayerLeaveGuiPass(RoomLayer* layer);
}  // namespace bw
