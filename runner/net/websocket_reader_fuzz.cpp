// Fuzz target: bytes of any shape from a WebSocket server, cut into reads of any sizes, through
// the client's frame reader. Every message and control payload lies inside what was read, each
// read ends in a bounded number of steps and the held bytes stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runner/net/vx_socket.h"
#include "runner/net/websocket_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t step = size_t(data[0]) + 1;
  ++data;
  --size;
  bw::WebSocketReader reader;
  size_t total = 0;
  for (size_t at = 0; at < size; at += step) {
    const size_t n = size - at < step ? size - at : step;
    reader.Append(data + at, n);
    total += n;
    for (int guard = 0;; ++guard) {
      if (guard > 100000) std::abort();
      const auto r = reader.Next();
      if (r == bw::WebSocketReader::Result::kNeedMore) break;
      if (r == bw::WebSocketReader::Result::kBroken) return 0;
      if (r == bw::WebSocketReader::Result::kMessage && reader.Message().size() > total) std::abort();
      volatile uint8_t sum = 0;
      for (int32_t i = 0; i < reader.ControlSize(); ++i) sum = sum + reader.Control()[i];
      for (uint8_t b : reader.Message()) sum = sum + b;
    }
    if (reader.Buffered() > total) std::abort();
  }
  return 0;
}
