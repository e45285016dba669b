/*
 * Holds the single link record shared by the packet handlers and service loops, and sends bytes to
 * clients.
 */
#include "runner/debug/debugger/debugger_link_state.h"

#include "runner/net/vx_socket.h"

namespace bw {
DebugLinkState g_debugLink;

DebugLinkState& Debug_Link() { return g_debugLink; }

int32_t Debug_SendBytes(vxSocket* client, const uint8_t* bytes, int32_t length) {
  if (client == nullptr) return -1;
  return client->Send(bytes, length);
}

}  // namespace bw
