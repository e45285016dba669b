// Fuzzes the reader of a room record's sequence list with arbitrary images: the first word names
// the list. Reading must end in the added elements or the loader's damage report, never read
// outside the image; the room is then torn down.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/base/game_data_view.h"
#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/room/room_sequences.h"
#include "runner/sequence/sequence_model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  // A few loaded sequences for the indices to name.
  for (int i = 0; i < 4; ++i) bw::Sequence_Create();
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
    Room_AddSequences(&room, c, list);
  } catch (const bw::GameDataError&) {
  }
  bw::RoomLayers_DestroyAll(&room);
  return 0;
}
