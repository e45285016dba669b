// Fuzz target: bytes of any shape from a client of a WebSocket server, cut into reads of any
// sizes: first the upgrade request (joined across reads and parsed), then frames. Every message
// lies inside its bytes, the walk ends and the held bytes stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runner/net/vx_server.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/net/vx_socket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool upgrade = (data[0] & 1) != 0;
  const size_t step = size_t(data[1]) + 1;
  // The console texts of bad input would only slow the run.
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  data += 2;
  size -= 2;
  // Not raw: an accepted upgrade goes on to the handshake, which raises no event.
  static vxServer* server = new vxServer(false);
  server->kind = bw::kSocketWs;
  auto* s = new vxSocket(-1, bw::kSocketWs, true);
  s->owner = server;
  s->state = upgrade ? bw::kStateWaitingUpgrade : bw::kStateConnected;
  for (size_t at = 0; at < size && s != nullptr; at += step) {
    const size_t n = size - at < step ? size - at : step;
    std::vector<uint8_t> read(data + at, data + at + n);
    const uint8_t* cursor = read.data();
    const uint8_t* end = cursor + n;
    const uint8_t* message = nullptr;
    int32_t length = 0;
    bool text = false;
    int guard = 0;
    while (s != nullptr && s->DecodeWebSocketFrames(&cursor, &end, &message, &length, &text)) {
      volatile uint8_t sum = 0;
      for (int32_t i = 0; i < length; ++i) sum = sum + message[i];
      if (++guard > 100000) std::abort();
      if (s->state == bw::kStateWaitingUpgrade && !server->UpgradeWebSocket(s, message, length)) s = nullptr;
    }
    if (s == nullptr) break;
    if (uint64_t(s->partialFrame.length) > uint64_t(bw::Net_MaxMessageBytes()) + 64 ||
        uint64_t(s->assemblyFilled) > uint64_t(bw::Net_MaxMessageBytes()))
      std::abort();
    if (s->broken) break;
  }
  if (s != nullptr) {
    s->owner = nullptr;
    delete s;
  }
  return 0;
}
