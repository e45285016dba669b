#pragma once
// runner/room's part of the layer hooks: the layer target room's rooms (Base_LayerTargetHooks,
// runner/base/layers.h) and what elements do as they join and leave a room (Layers_Hooks,
// runner/layers/layer_hooks.h).

namespace bw {
void Room_RoomsFillLayerHooks();
}  // namespace bw
