#pragma once
// The header chunk ("GEN8"): game identity, window settings, room order and game speed. Its
// layout grows with the format version byte; the room order follows the last field the version
// has.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct GameHeader {
  uint8_t quiet = 1;                 // 0 makes debug_mode read 1
  uint8_t version = 17;              // the format version byte
  std::string configName = "Default";
  uint32_t lastInstanceId = 100000;  // must be at least every instance id in the rooms
  uint32_t lastTileId = 10000000;
  uint32_t gameId = 0;
  uint8_t guid[16] = {};
  std::string gameName = "Brasswick";
  uint32_t windowWidth = 640;
  uint32_t windowHeight = 480;
  uint32_t windowFlags = 0;
  uint64_t buildTimestamp = 0;
  std::string displayName = "Brasswick";
  uint64_t featureFlags = ~uint64_t{0};
  std::vector<int32_t> roomOrder;
  float gameSpeed = 60.0f;
};

// Byte offset of the room order's count for a format version.
uint32_t HeaderRoomOrderOffset(uint8_t version);

void WriteHeaderChunk(Writer& writer, const GameHeader& header);

}  // namespace bw::datawin
