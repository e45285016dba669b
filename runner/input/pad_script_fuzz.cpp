// The pad script beside a "-playback" frame file is outside data: any bytes are refused with a
// line number or read into commands within the script's bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runner/input/pad_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<bw::PadCommand> commands;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!bw::Input_PadScriptParse(text, &commands, &error)) {
    if (error.empty() || !commands.empty()) std::abort();
    return 0;
  }
  int64_t last = 0;
  for (const bw::PadCommand& c : commands) {
    if (c.step < last || c.step < 1 || c.pad.empty() || c.pad.size() > 32) std::abort();
    if (c.kind == bw::PadCommand::Kind::Axis && (c.value < -1 || c.value > 1)) std::abort();
    if (c.kind == bw::PadCommand::Kind::Attach && (c.desc.axes > 32 || c.desc.buttons > 128 || c.desc.hats > 8))
      std::abort();
    last = c.step;
  }
  return 0;
}
