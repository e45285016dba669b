#pragma once
// Gamepad records in numbered slots. Slots 0..3 show the controllers the system knows in the
// standard controller layout, in the layout scripts address on the first four pads of the system
// the game was made for (runner/input/xinput_backend.h); slots 4..11 show the other joysticks,
// each turned into the standard mapped layout by its mapping (runner/input/dinput_backend.h).

#include <cstdint>
#include <string>
#include <vector>

struct GamepadMapping;

class GamepadRecord {
 public:
  void Construct(int32_t buttonCount, int32_t axisCount);
  void Destroy();
  void SetConnected(bool connected);
  bool Connected() const { return connected_; }
  void SetDescription(const char* text);
  const char* Description() const { return description_.c_str(); }
  void SetGUID(const uint8_t guid[16]);
  const std::string& GUID() const { return guid_; }
  void SetMappingText(const char* text);
  // A mapping the record owns (not a database entry).
  void SetOwnedMapping(GamepadMapping* mapping);
  void ClearMapping();
  const GamepadMapping* Mapping() const { return mapping_; }
  std::string GetMappingText() const;
  // previous := current, then the new values; hats keep theirs (which become the previous too).
  void SetValues(const std::vector<float>& buttons, const std::vector<float>& axes);
  void SetValues(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount);
  void Resize(int32_t buttonCount, int32_t axisCount, int32_t hatCount);
  void SetValuesWithHats(const std::vector<float>& buttons, const std::vector<float>& axes,
                         const std::vector<int32_t>& hats);
  void SetValuesWithHats(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount,
                         const int32_t* hats, int32_t hatCount);
  void SetVibration(float left, float right);
  float VibrationLeft() const { return vibrationLeft_; }
  float VibrationRight() const { return vibrationRight_; }
  float AxisValue(int32_t code) const;
  bool ButtonHeld(int32_t code) const;
  bool ButtonPressed(int32_t code) const;
  bool ButtonReleased(int32_t code) const;
  float ButtonValue(int32_t code) const;
  int32_t HatValue(int32_t index) const;
  int32_t ButtonCount() const { return connected_ ? static_cast<int32_t>(buttons_.size()) : 0; }
  int32_t AxisCount() const { return connected_ ? static_cast<int32_t>(axes_.size()) : 0; }
  int32_t HatCount() const { return connected_ ? static_cast<int32_t>(hats_.size()) : 0; }
  float threshold = 0.5f;
  float deadZone = 0.0f;
  int32_t slot = -1;

 private:
  float Button(int32_t code, bool previous) const;
  bool connected_ = false;
  std::vector<float> buttons_, previousButtons_, axes_, previousAxes_;
  std::vector<int32_t> hats_, previousHats_;
  GamepadMapping* mapping_ = nullptr;
  bool ownsMapping_ = false;
  std::string guid_;
  std::string description_;
  float vibrationLeft_ = 0, vibrationRight_ = 0;
};

namespace bw {

// Grows or shrinks the slot table; new slots are empty.
void Gamepad_SetCount(int32_t count);
int32_t Input_GamepadCount();
GamepadRecord* Input_GamepadGet(int32_t slot);  // null outside 0..count-1 and for an empty slot
// Shows a back end's record in a slot (null empties it); the back end keeps owning the record.
void Input_GamepadSetSlot(int32_t slot, GamepadRecord* record);
int32_t Gamepad_TranslateAxis(int32_t slot, int32_t code);
int32_t Gamepad_TranslateButton(int32_t slot, int32_t code);
// Destroys every record shown in a slot, empties the table and closes both back ends.
void Gamepad_Shutdown();
// On a game restart: a discovered event for every connected slot.
void Gamepad_PostDiscoveredAll();
}  // namespace bw
