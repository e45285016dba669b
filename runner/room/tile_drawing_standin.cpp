// Stand-in until runner/room builds the tile and sequence drawing (see tile_drawing_standin.h).
#include "runner/room/tile_drawing_standin.h"

#include "runner/room/sequence_drawing.h"
#include "runner/room/tile_drawing.h"

namespace bw::tile_drawing_standin_detail {
// Both tile drawers add to this one count and nothing here sets it back to zero, so the calls made
// by one step are the difference between two readings.
int32_t g_calls = 0;
}  // namespace bw::tile_drawing_standin_detail

void Tile_Draw(const TilesetAsset*, uint32_t, int32_t, float, float, float) {
  ++bw::tile_drawing_standin_detail::g_calls;
}
void Layer_DrawTilemap(const ViewCullRectangle&, const RoomLayer*, TilemapElement*, float, float, float) {
  ++bw::tile_drawing_standin_detail::g_calls;
}
// Leaves the count as it was, so drawing a sequence does not show in it.
void Layer_DrawSequence(const ViewCullRectangle&, const RoomLayer*, SequenceElement*) {}
int32_t bw::TileDrawing_CallsForTests() { return tile_drawing_standin_detail::g_calls; }
