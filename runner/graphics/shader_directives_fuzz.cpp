// Fuzzes the draw directives of a shader's program texts, which come with the game's data:
// whatever the text, reading its directives and writing its switches in as constants stay within
// the text and keep its lines where they were.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/graphics/shader_draw_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bw::ShaderDirectives d = bw::Graphics_ShaderDirectivesRead(text, text);
  std::vector<int32_t> components, values;
  for (size_t i = 0; i < d.switches.size(); ++i) {
    components.push_back(static_cast<int32_t>(i % 4) + 1);
    for (int32_t k = 0; k < 4; ++k) values.push_back(static_cast<int32_t>(i) * 4 + k - 3);
  }
  const std::string made = bw::Graphics_ShaderDirectivesSpecialise(text, d.switches, components, values);
  if (std::count(made.begin(), made.end(), '\n') != std::count(text.begin(), text.end(), '\n')) std::abort();
  return 0;
}
