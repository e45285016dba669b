#pragma once
// The game data file loader. The file is mapped whole into one image that lives for the run
// (copy-on-write: only the pages the loader patches are copied);
// asset records, names and bytecode are used in place through offsets from the image start.
// Two passes walk its chunks: the pre-scan (string table, header, code table, variable
// binding, extensions) before the window exists, and the main pass that hands every chunk to
// its reader in file order.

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

void RunnerLoadGame();
void GameData_PreScan(uint8_t* image, uint32_t size);
bool GameData_InitGraphics();
bool LoadGameData();
bool GameData_ProcessChunks(uint8_t* image, uint32_t size);
void GameData_ReadHeader(const uint8_t* body, uint32_t length, const uint8_t* image);
bool Textures_LoadChunk(uint8_t* body, uint32_t length, uint8_t* image);
bool PrepareGame();
void GameData_Free();
const uint32_t* DebugInfo_GetCodeRecord(int32_t codeNumber);

namespace bw {
// When the game is prepared: binds every script's code, then runs the GLOB chunk's global
// scripts in order; false when a script cannot be prepared.
bool Prepare_Scripts();
// Byte offset of the header's room order count for a bytecode version.
uint32_t HeaderRoomOrderOffsetFor(uint8_t version);
// The program's compiled code: the filler that the loader calls to fill its CompiledCodeInfo
// record. Set once before the runner starts (the game, the sample and tests each have theirs);
// with none the record stays empty.
void SetCompiledCodeFiller(void (*fill)(CompiledCodeInfo* info));
// Takes an image the caller has read (tests, the sample tool); the loader frees it in
// GameData_Free when owned is set.
void GameData_SetImage(uint8_t* image, uint32_t size, bool owned);
// The path of the options.ini beside a game file, empty when the path has no separator.
std::string GameData_OptionsIniPath(const char* gamePath);
// The debug-information path for a game file, empty when the path has no '.'.
std::string GameData_DebugInfoPath(const char* gamePath);
}  // namespace bw
