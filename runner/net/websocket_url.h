#pragma once
// WebSocket addresses: ws://host[:port][/path] and wss://...; without a scheme the socket's kind
// decides whether the connection is secure.

#include <cstdint>
#include <stdexcept>
#include <string>

struct WebSocketURL {
  int32_t secure = 0;
  std::string host;
  int32_t port = 0;
  std::string path;
};

namespace bw {
// Throws std::invalid_argument with "Invalid WebSocket URL '<url>'" when the text is not one.
WebSocketURL WebSocketURL_Parse(const char* url, bool secureDefault);
}  // namespace bw
