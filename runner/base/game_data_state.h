#pragma once
// The loaded game data file's state: the image, the header's fields and the tables that point
// into the image. The loader (runner/main/game_data.h) fills it; chunk readers of every floor
// read it.

#include <cstdint>
#include <string>

struct CompiledCodeInfo;

// Loader state, one per process.
struct GameDataState {
  // Writable: the binding steps, the older-bytecode conversion and the texture pages patch it.
  uint8_t* image = nullptr;
  uint32_t size = 0;
  bool ownsImage = false;
  bool imageMapped = false;  // owned as a file mapping, not a malloc'd block

  // Header (GEN8), used in place.
  const uint8_t* header = nullptr;
  uint32_t headerLength = 0;
  uint8_t version = 0;  // V, the bytecode version
  bool headerRead = false;
  bool quiet = true;
  std::string configName = "Default";
  std::string gameName;
  std::string displayName;
  uint8_t gameIdAndGuid[20] = {};
  uint32_t gameId = 0;
  uint64_t word104 = 0;
  uint32_t word120 = 0, word124 = 0;
  uint64_t featureFlags = ~uint64_t{0};
  int32_t windowWidth = 0, windowHeight = 0;
  // The window size the first room's views ask for, read ahead from its record so that the window
  // can open at the size the room start fits it to; 0 when the file does not tell.
  int32_t firstRoomWindowWidth = 0, firstRoomWindowHeight = 0;
  uint32_t windowFlags = 0;
  uint32_t word72 = 0;
  uint8_t bytes76[16] = {};
  uint64_t buildTimestamp = 0;
  bool newFormat = false;  // V 15 and later
  double gameSpeed = 0;    // frames per second from the header, 0 when the version has none
  uint32_t lastInstanceId = 0, lastTileId = 0;

  // Tables that point into the image.
  uint32_t stringCount = 0;
  const uint32_t* stringOffsets = nullptr;
  bool hasCodeChunk = false;
  uint32_t codeCount = 0;
  const uint32_t* codeOffsets = nullptr;
  const uint8_t* texturePages = nullptr;  // the TPAG body
  uint32_t texturePagesLength = 0;
  uint32_t globalCodeCount = 0;
  const uint32_t* globalCodes = nullptr;
  uint32_t gameEndCount = 0;
  const uint32_t* gameEndCodes = nullptr;
  uint32_t featureCount = 0;
  const char** features = nullptr;
  const uint8_t* variBody = nullptr;
  uint32_t variWords = 0;

  // Variable counts from VARI or the compiled code. The local slot count goes to the value
  // runtime's record (bw::g_localSlotCount, compiled_code.h), where script calls read it.
  int32_t globalVarCount = 0, instanceVarCount = 0;

  CompiledCodeInfo* compiled = nullptr;

  // Debug information companion (".vxdebug").
  uint8_t* debugImage = nullptr;
  uint32_t debugSize = 0;
  uint32_t dbgIndexCount = 0;
  const uint32_t* dbgIndexes = nullptr;
  uint32_t dbgOffsetCount = 0;
  const uint32_t* dbgOffsets = nullptr;
  uint32_t dbgScriptCount = 0;
  const uint32_t* dbgScripts = nullptr;
  uint32_t dbgInstanceCount = 0;
  const uint32_t* dbgInstances = nullptr;

  // The message of the last load that ended on damaged data, empty otherwise.
  std::string damage;
};

extern GameDataState g_GameData;

namespace bw {
// True when the pointer lies inside the loaded game data image.
bool Wad_Contains(const void* pointer);
}  // namespace bw
