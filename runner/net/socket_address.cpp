// Resolving names and writing addresses as text. Resolving calls the system resolver, which
// may wait on the network (for a name that is not numeric): callers on the main thread pay for
// it in the frame.

#include "runner/net/socket_address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstdio>
#include <cstring>

#include "runner/net/socket_errors.h"

namespace bw {

// Any IPv4 answer (the last one) wins over the IPv6 ones; the dual-stack socket reaches it in
// the mapped form. "localhost" is pinned to 127.0.0.1, so a loopback connect takes the same
// address whatever order the system lists ::1 in. No answer of a usable family is 11004 (no
// data). Blocks while the resolver works.
std::unique_ptr<sockaddr_in6> SocketAddress_Resolve(const char* text) {
  if (text == nullptr) return nullptr;
  if (std::strcmp(text, "localhost") == 0) text = "127.0.0.1";
  addrinfo hints{};
  hints.ai_flags = AI_ALL | AI_ADDRCONFIG;
  hints.ai_family = AF_UNSPEC;
  addrinfo* list = nullptr;
  const int err = getaddrinfo(text, nullptr, &hints, &list);
  if (err != 0) {
    Net_SetLastError(Net_ErrorFromResolver(err));
    return nullptr;
  }
  sockaddr_in6 four{}, six{};
  bool haveFour = false, haveSix = false;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      four = sockaddr_in6{};
      four.sin6_family = AF_INET6;
      four.sin6_port = v4->sin_port;
      four.sin6_addr.s6_addr[10] = 0xFF;
      four.sin6_addr.s6_addr[11] = 0xFF;
      std::memcpy(&four.sin6_addr.s6_addr[12], &v4->sin_addr, 4);
      haveFour = true;
    } else if (a->ai_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
      if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
        four = *v6;
        haveFour = true;
      } else {
        six = *v6;
        haveSix = true;
      }
    }
  }
  freeaddrinfo(list);
  if (!haveFour && !haveSix) {
    Net_SetLastError(11004);
    return nullptr;
  }
  auto out = std::make_unique<sockaddr_in6>(haveFour ? four : six);
  out->sin6_port = 0;
  return out;
}

bool SocketAddress_ToText(const sockaddr* address, char* block, int32_t size) {
  if (size > 0) block[0] = '\0';
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return inet_ntop(AF_INET, &v4->sin_addr, block, static_cast<socklen_t>(size)) != nullptr;
  }
  if (address->sa_family != AF_INET6) return false;
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr))
    return inet_ntop(AF_INET, &v6->sin6_addr.s6_addr[12], block, static_cast<socklen_t>(size)) !=
           nullptr;
  if (inet_ntop(AF_INET6, &v6->sin6_addr, block, static_cast<socklen_t>(size)) == nullptr)
    return false;
  if (IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr)) {
    const size_t used = std::strlen(block);
    std::snprintf(block + used, static_cast<size_t>(size) - used, "%%%u", v6->sin6_scope_id);
  }
  return true;
}

std::string SocketAddress_ResolveText(const char* text) {
  auto address = SocketAddress_Resolve(text);
  if (!address) return std::string();
  char block[64];
  SocketAddress_ToText(reinterpret_cast<const sockaddr*>(address.get()), block, sizeof block);
  return block;
}

std::string Net_SocketAddressWithPort(const sockaddr_in6& address) {
  char host[64];
  SocketAddress_ToText(reinterpret_cast<const sockaddr*>(&address), host, sizeof host);
  const unsigned port = ntohs(address.sin6_port);
  char out[96];
  if (IN6_IS_ADDR_V4MAPPED(&address.sin6_addr)) {
    if (port != 0) std::snprintf(out, sizeof out, "%s:%u", host, port);
    else std::snprintf(out, sizeof out, "%s", host);
  } else if (port != 0) {
    std::snprintf(out, sizeof out, "[%s]:%u", host, port);
  } else {
    std::snprintf(out, sizeof out, "%s", host);
  }
  return out;
}

int32_t Net_SocketAddressPort(const sockaddr* address) {
  if (address->sa_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
  if (address->sa_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
  return 0;
}

}  // namespace bw
