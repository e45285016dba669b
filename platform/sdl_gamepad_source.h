#pragma once
// Raw joystick readings for the runner's gamepad records: SDL2 joysticks by device index, with
// axes as -1..1, buttons as 0 or 1, hats as direction bits (1 up, 2 right, 4 down, 8 left) and
// the 16-byte GUID the mapping database is keyed by.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

struct RawPad {
  uint8_t guid[16] = {};
  std::string name;
  std::vector<float> axes, buttons;
  std::vector<int32_t> hats;
};

// Number of attached joysticks (the joystick subsystem is started on the first call).
int32_t GamepadSource_Count();
// Reads device `index`, opening it on first use; false when nothing is attached there.
bool GamepadSource_Read(int32_t index, RawPad* out);
// SDL's own mapping line for device `index` (its database's, or one it made up), empty when it
// has none.
std::string GamepadSource_SdlMapping(int32_t index);
// Closes every device opened.
void GamepadSource_CloseAll();

}  // namespace bw
