#pragma once
// runner/room's part of the layer effects' room hooks (runner/draw/effects_room_hooks.h).

namespace bw {
void Rooms_FillEffectsHooks();
}  // namespace bw
