#pragma once
// The room chunk ("ROOM"): one record per room with its views and stored instances.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct RoomView {
  bool visible = false;
  int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
  int32_t portX = 0, portY = 0, portW = 640, portH = 480;
  int32_t borderH = 0, borderV = 0, speedH = -1, speedV = -1, follow = -1;
};
// A stored instance record (48 bytes). Non-empty `bytes` are written instead of the fields.
struct RoomInstance {
  int32_t x = 0, y = 0, object = 0, id = 100001, creationCode = -1;
  float xscale = 1, yscale = 1, imageSpeed = 1;
  int32_t imageIndex = 0, colour = -1;
  float angle = 0;
  int32_t preCreationCode = -1;
  std::vector<uint8_t> bytes;
};
struct RoomRecord {
  std::string name;
  std::string caption;
  int32_t width = 640, height = 480, speed = 30;
  bool persistent = false;
  uint32_t colour = 0;
  bool showColour = true;
  int32_t creationCode = -1;
  uint16_t flags = 0;
  int16_t recordVersion = 1;
  std::vector<RoomView> views;
  std::vector<RoomInstance> instances;
  bool physics = false;
  float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
  // Entries of the old-format background and tile lists (null references; rooms of this
  // format must have none, so only tests of that rule set them).
  uint32_t oldBackgrounds = 0, oldTiles = 0;
};
void WriteRoomChunk(Writer& w, const std::vector<RoomRecord>& rooms,
                    const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
