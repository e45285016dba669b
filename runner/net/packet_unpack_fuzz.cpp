// Fuzz target: received bytes of any shape, cut into reads of any sizes, go through the packet
// unframing of a stream, a raw stream, a datagram and a server's client waiting for its block.
// Every yielded message lies inside the bytes, the walk always ends and the held bytes stay
// bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runner/net/vx_server.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/net/vx_socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int mode = data[0] & 3;
  const size_t step = size_t(data[1]) + 1;
  // The console texts of bad input would only slow the run.
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  data += 2;
  size -= 2;
  static vxServer* server = new vxServer(false);
  vxSocket s(mode == 2 ? 1 : 0);
  s.raw = mode == 1;
  if (mode == 3) {
    s.owner = server;
    s.state = bw::kStateWaitingBlock;
  }
  for (size_t at = 0; at < size; at += step) {
    const size_t n = size - at < step ? size - at : step;
    std::vector<uint8_t> read(data + at, data + at + n);
    const uint8_t* cursor = read.data();
    const uint8_t* end = cursor + n;
    const uint8_t* message = nullptr;
    int32_t length = 0;
    int guard = 0;
    while (s.UnpackBWT(&cursor, &end, &message, &length)) {
      if (length < 0 || message < cursor - length - 64 || message + length > end) std::abort();
      volatile uint8_t sum = 0;
      for (int32_t i = 0; i < length; ++i) sum = sum + message[i];
      if (++guard > 100000) std::abort();
    }
    if (cursor != end) std::abort();
    if (uint64_t(s.pendingCount) > uint64_t(bw::Net_MaxMessageBytes()) + 64) std::abort();
    if (s.broken) break;
  }
  s.owner = nullptr;
  return 0;
}
