#pragma once
// The per-step layer update of a room (room_layer_update.cpp).

struct CRoom;

namespace bw {
// Layers scroll by their speeds, backgrounds and sprite elements advance their image index by
// their speed, wrapped once into the sprite's frames, and tilemaps advance their tileset's
// animation.
void Room_UpdateLayers(CRoom* room);
}  // namespace bw
