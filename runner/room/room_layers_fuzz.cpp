// Fuzzes the layer reader of a room record with arbitrary images: the first word names the
// layer list. Reading must end in a built room or the loader's damage report, never read
// outside the image; the layers built are then copied (decoding their tile cells) and torn down.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/room/layer_room_data.h"
#include "runner/base/game_data_view.h"
#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > (1u << 20)) return 0;
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<uint8_t> image(data, data + size);
  uint32_t list;
  std::memcpy(&list, image.data(), 4);
  const bw::ChunkView c(static_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(size), 0,
                        static_cast<uint32_t>(size), "ROOM");
  CRoom room;
  try {
    bw::RoomLayers_BuildFromRoomData(&room, c, list);
  } catch (const bw::GameDataError&) {
    return 0;
  }
  CRoom copy;
  bw::RoomLayers_CopyLayers(&copy, &room);
  bw::RoomLayers_DestroyAll(&copy);
  bw::RoomLayers_DestroyAll(&room);
  return 0;
}
