#pragma once
// The game's global settings as the OPTN chunk gives them: switches, window colour and named
// constants. runner/main reads them (Options_LoadChunk); every floor may read the record.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bw {

struct GameOptions {
  uint64_t storedBits = 0;  // bits 0, 1, 3, 5, 20, 22 as read
  bool showCursor = true;
  bool altEnterFullscreen = true;
  bool pauseInBackground = false;
  bool abortOnError = false;
  bool showErrors = true;
  // Kept across loads: their defaults are the process's.
  bool integerCollisions = false;
  bool sandboxOff = false;
  bool copyOnWriteArrays = true;
  bool lenientJsonEnd = false;
  bool lenientNumbers = false;
  bool methodsPassOther = false;
  bool audioErrorsOff = false;
  uint32_t windowColour = 0xFFFFFF;
  int32_t sleepMargin = -1;     // -1: not given by the file
  bool hasDrawColour = false;
  uint32_t drawColour = 0;
  int32_t version[4] = {};      // major, minor, build, revision
  std::vector<std::pair<std::string, std::string>> constants;
};

extern GameOptions g_Options;

}  // namespace bw
