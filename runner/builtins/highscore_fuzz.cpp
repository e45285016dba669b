// Fuzz target: a saved high-score file of any bytes loads without faults (AddressSanitizer catches
// reads past the file), and the table it leaves reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runner/builtins/highscore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::Highscore_Clear();
  bw::Builtins_HighscoreLoadFromBytes(data, size);
  size_t total = 0;
  for (int place = 1; place <= 10; ++place) {
    if (const char* name = bw::Highscore_GetName(place)) total += std::strlen(name);
    total += static_cast<size_t>(bw::Highscore_GetValue(place) & 1);
  }
  return total == static_cast<size_t>(-1) ? 1 : 0;
}
