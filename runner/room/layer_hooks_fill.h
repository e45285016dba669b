#pragma once
// runner/room's part of the layer hooks: the layer target room's rooms (Layer_TargetHooks,
// runner/base/layers.h) and what elements do as they join and leave a room (Layers_Hooks,
// runner/layers/layer_hooks.h).

namespace bw {
void Rooms_FillLayerHooks();
}  // namespace bw
