#pragma once
// Gamepad mappings: which raw button, axis or hat of a device plays which role of a standard
// controller, read from and written as lines of the community game-controller mapping format,
// and the database of them that devices are looked up in by GUID.

#include <cstdint>
#include <string>

namespace bw {

constexpr int32_t kGamepadMappingInputs = 40;

struct GamepadMappingEntry {
  int32_t kind = 0;  // 0 none, 1 axis, 2 button, 3 hat
  int32_t index = 0;
  int32_t hatMask = 0;
  int32_t modifiers = 0;  // bit 0 "+", bit 1 "-", bit 2 "~"
};

}  // namespace bw

struct GamepadMapping {
  GamepadMapping* next = nullptr;
  std::string guid;
  std::string name;
  int32_t platform = 0;
  bool inDatabase = false;
  bw::GamepadMappingEntry inputs[bw::kGamepadMappingInputs];

  std::string ToText() const;
  void UsedButtons(uint8_t* used, int32_t length) const;
  void UsedAxes(uint8_t* used, int32_t length) const;
};

namespace bw {

// A new mapping that is not in the database (the caller owns it), or null.
GamepadMapping* GamepadMapping_Parse(const char* text);
int32_t GamepadMapping_AddText(const char* text, int32_t length);
int32_t GamepadMapping_AddFile(const char* fileName);
GamepadMapping* GamepadMapping_Find(const uint8_t guid[16]);
// The input names in entry order ("a" ... "misc6").
const char* Input_GamepadMappingInputName(int32_t entry);
std::string GamepadMapping_AllText();
// Fills the database with its defaults: the built-in list, the mappings file, then the
// environment's mapping, so the later win. Once until the database is emptied: the built-ins are
// registered again by every data file a process loads, and a second copy of each line would only
// grow the database.
void Input_GamepadMappingLoadDefaults(const char* builtinText, int32_t builtinLength);
// Empties the database.
void Input_GamepadMappingClear();
}  // namespace bw
namespace bw {
float Input_MappedPadValueForMappingInput(const GamepadMapping* mapping, int32_t input, const float* axes,
                                       int32_t axisCount, const float* buttons, int32_t buttonCount,
                                       const int32_t* hats, int32_t hatCount);
}  // namespace bw
