// Mapping strings are outside data (files, the environment, scripts): any bytes must parse to
// a mapping, be refused, or be skipped without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runner/input/gamepad_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (GamepadMapping* m = bw::GamepadMapping_Parse(text.c_str())) {
    (void)m->ToText();
    uint8_t used[16] = {};
    m->UsedButtons(used, 16);
    m->UsedAxes(used, 16);
    const float axes[4] = {-1, 0, 0.5f, 1};
    const float buttons[4] = {0, 1, 0, 1};
    const int32_t hats[2] = {1, 8};
    for (int32_t i = 0; i < bw::kGamepadMappingInputs; ++i)
      (void)bw::Input_MappedPadValueForMappingInput(m, i, axes, 4, buttons, 4, hats, 2);
    delete m;
  }
  bw::GamepadMapping_AddText(text.data(), static_cast<int32_t>(text.size()));
  (void)bw::GamepadMapping_AllText();
  bw::Input_GamepadMappingClear();
  return 0;
}
