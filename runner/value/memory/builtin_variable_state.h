#pragma once
// Runner state that the built-in variables read and write. Each record is the plain state of a
// subsystem that owns it (rooms and frame, input, audio, physics, time); that subsystem takes
// the record over and keeps the fields the variables rely on.

#include <cstdint>
#include <string>
#include <vector>

struct RValue;
struct SharedString;
class VxObjectBase;
class CInstance;

namespace bw {

// A double truncated to int32 the way the processor's conversion does it: NaN and values outside
// the 32-bit range give INT32_MIN instead of undefined behaviour.
inline int32_t Value_TruncateToInt32(double v) {
  return (v > -2147483649.0 && v < 2147483648.0) ? static_cast<int32_t>(v) : INT32_MIN;
}

// Game and frame state (start-up, frame timing, events, errors).
struct GameVariableState {
  double score = 0;
  int32_t lives = -1;
  double health = 100;
  int32_t transitionKind = 0;
  int32_t cursorSprite = -1;
  bool showScore = true, showLives = false, showHealth = false;
  bool showScoreWasSet = false;
  SharedString* captionScore = nullptr;
  SharedString* captionLives = nullptr;
  SharedString* captionHealth = nullptr;
  int32_t gameId = 0;
  std::string displayName = "Made with Brasswick";
  std::string projectName;
  std::string workingDirectory;
  bool workingDirectoryInitialised = false;
  std::string tempDirectory;  // empty: none
  std::string cacheDirectory;  // made on first use
  std::string programDirectory;
  uint32_t headerFlags = 0;  // first word of the game data header
  int32_t viewCurrent = 0;
  int32_t eventType = -1, eventNumber = -1, eventObject = -1, eventAction = 0;
  bool errorOccurred = false;
  SharedString* errorLast = nullptr;
  int32_t applicationSurface = -1;
  int32_t fontTexturePageSize = 1024;
  int32_t displayAALevels = 0;  // bit mask 0x2/0x4/0x8/0x10
  int32_t asyncLoadMap = -1;
  int32_t eventDataMap = -1;
  VxObjectBase* audioBusMain = nullptr;
};
extern GameVariableState g_gameVars;

// The room position of mouse device 0, refreshed by the input phase.
struct InputVariableState {
  double mouseRoomX = 0, mouseRoomY = 0;
};
extern InputVariableState g_inputVars;

// The interpreter's arguments of the call it is running.
struct InterpreterArgumentState {
  RValue* args = nullptr;
  int32_t count = 0;
};


// Sets the working-directory text from the game data file's path, once per run.
void WorkingDirectory_Init(const char* gameFilePath);
// The value becomes a string of the folder text ending in a separator ('\\' added when needed).
void RValue_AssignDirectoryText(RValue* value, const char* folder);
// Takes the references `out` needs after its kind, flags and payload were copied from `argument`.
void RValue_CopyFromArgument(RValue* out, const RValue* argument);
}  // namespace bw
// The interpreter's arguments of the call it is running; the relative flag is only cleared and
// restored around event calls, so it reads 0.
extern bw::InterpreterArgumentState InterpreterArguments;
extern bool RelativeArgumentFlag;
