#pragma once
// The datagram send behind network_send_udp (with header) and network_send_udp_raw (without).

#include <cstdint>

namespace bw {
// With header on a reliable socket the payload goes reliably; the result is then the payload
// bytes sent (-4 when no more than the header went out). Otherwise the datagram's bytes.
int32_t Network_SendUDP(int32_t id, const char* address, int32_t port, int32_t buffer, int32_t size,
                    bool withHeader);
}  // namespace bw
