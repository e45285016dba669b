#pragma once
// Stand-in until runner/room builds tilemap layer elements: what the tilemap collision tests and
// the ordered collision lists read of a tilemap element and its layer, found by element id in
// the layer target room, and the global tile mask. Tests enter tilemaps by hand.

#include <cstdint>

namespace bw {

struct TilemapElementView {
  float x = 0, y = 0;            // the element's own position
  float layerX = 0, layerY = 0;  // its layer's offsets
  int32_t width = 0, height = 0;  // in cells
  int32_t tileset = -1;
  float frame = 0;                  // animation frame
  const uint32_t* words = nullptr;  // width × height tile words, row-major
  uint32_t mask = 0xFFFFFFFF;       // the tilemap's own tile mask
  int32_t tilesetSprite = -1;       // the sprite carrying the tileset's collision masks
};

// Read together with each tilemap's mask; 0x7FFFFFFF at start.
extern uint32_t g_tileGlobalMask;

// Null when no tilemap element has that id, or it has no layer or no tile data.
const TilemapElementView* Tilemap_FindElement(int32_t elementId);
// Test support: enters (or with null removes) a tilemap; the view must outlive its entry.
void Tilemap_PutForTests(int32_t elementId, const TilemapElementView* view);

}  // namespace bw
