// Fuzz target: any bytes, in pieces of any length, as the debug console's lines reaching the
// overlay's log (a trace can carry outside text as it stands): the log never holds more than its
// limit, whatever the lines and their breaks. The first byte of each piece gives its length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/debug/windows/log_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::Debug_LogWindowClearText();
  size_t at = 0;
  while (at < size) {
    const size_t length = size_t(data[at]) * 64 + 1;
    ++at;
    const size_t end = at + length < size ? at + length : size;
    // The console hands on texts up to their first zero byte.
    const std::string piece(reinterpret_cast<const char*>(data + at), end - at);
    bw::DebugOverlay_OnDebugOutput(piece.c_str());
    const std::string log = bw::Debug_LogWindowText();
    if (log.size() > bw::kLogTextLimit) std::abort();
    at = end;
  }
  return 0;
}
