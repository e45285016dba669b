/*
 * Turns a room record's counted index list into elements on one layer; the whole list is checked
 * against the image before the layer is created, so a damaged list leaves the room as it was.
 */
#include "runner/room/room_sequences.h"

#include "runner/base/game_data_view.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/sequence/sequence_model.h"

namespace bw {
void Room_AddSequences(CRoom* room, const bw::ChunkView& c, uint32_t list) {
  if (room == nullptr) return;
  const int32_t count = c.I32(list);
  if (count <= 0) return;
  c.NeedList(uint64_t{list} + 4, uint64_t(count) * 4, "the room's sequence list");
  RoomLayer* layer = bw::RoomLayers_CreateLayer(room, 0, "Sequence");
  if (layer == nullptr) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = c.I32(uint64_t{list} + 4 + uint64_t(i) * 4);
    // Skipped indices come after the layer is made, so a list naming no loaded sequence still
    // leaves an empty layer.
    if (Sequence_Get(index) == nullptr) continue;
    SequenceElement* e = bw::RoomLayers_NewSequenceElement();
    e->sequence = index;
    e->instance = -1;
    bw::RoomLayers_AddElement(room, layer, e, false);
  }
}
}  // namespace bw
