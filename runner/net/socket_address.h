#pragma once
// Host names and numeric addresses. Every socket is IPv6 with IPv4 mapping on, so resolved IPv4
// addresses become IPv4-mapped IPv6 addresses (::ffff:a.b.c.d).

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <memory>
#include <string>

namespace bw {
// The resolved address, its port 0; null when the name does not resolve (the resolver's error
// kept as the last socket error). "localhost" is 127.0.0.1; the last IPv4 result is preferred,
// else the last IPv6 one.
std::unique_ptr<sockaddr_in6> SocketAddress_Resolve(const char* text);
// The numeric text of what the name resolves to; empty when it does not resolve.
std::string SocketAddress_ResolveText(const char* text);
// Numeric text: dotted IPv4 (also for IPv4-mapped addresses), IPv6 text with "%scope" for a
// link-local address. False (and an empty text) for other families.
bool SocketAddress_ToText(const sockaddr* address, char* block, int32_t size);
// "a.b.c.d:port" for IPv4-mapped addresses, else "[v6%scope]:port" (the port left out when 0).
std::string Net_SocketAddressWithPort(const sockaddr_in6& address);
// The port of an IPv4 or IPv6 address in host order, else 0.
int32_t Net_SocketAddressPort(const sockaddr* address);
}  // namespace bw
