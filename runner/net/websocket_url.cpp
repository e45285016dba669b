// WebSocket address parsing: scheme, host, port (decimal, at most 65535; 80 or 443 when
// left out) and path ("/" when left out). The host is read up to the first ':' or '/', so an
// IPv6 literal cannot be given in an address.

#include "runner/net/websocket_url.h"

#include <cstring>

WebSocketURL bw::WebSocketURL_Parse(const char* url, bool secureDefault) {
  const std::string text = url != nullptr ? url : "";
  const auto invalid = [&] { return std::invalid_argument("Invalid WebSocket URL '" + text + "'"); };
  WebSocketURL out;
  out.secure = secureDefault ? 1 : 0;
  size_t hostStart = 0;
  if (text.size() >= 3) {
    // The first ':' that "//" follows; only colons before the last two characters count.
    size_t colon = std::string::npos;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
      if (text[i] == ':' && text[i + 1] == '/' && text[i + 2] == '/') {
        colon = i;
        break;
      }
    }
    if (colon != std::string::npos) {
      const std::string scheme = text.substr(0, colon);
      if (scheme == "ws") out.secure = 0;
      else if (scheme == "wss") out.secure = 1;
      else throw invalid();
      hostStart = colon + 1;
      while (hostStart < text.size() && text[hostStart] == '/') ++hostStart;
    }
  }
  size_t hostEnd = hostStart;
  while (hostEnd < text.size() && text[hostEnd] != ':' && text[hostEnd] != '/') ++hostEnd;
  if (hostEnd == hostStart) throw invalid();
  out.host = text.substr(hostStart, hostEnd - hostStart);
  size_t at = hostEnd;
  if (at < text.size() && text[at] == ':') {
    ++at;
    if (at >= text.size() || text[at] < '0' || text[at] > '9') throw invalid();
    int64_t port = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      port = port * 10 + (text[at] - '0');
      if (port > 65535) throw invalid();
      ++at;
    }
    out.port = static_cast<int32_t>(port);
  } else {
    out.port = out.secure ? 443 : 80;
  }
  if (at >= text.size()) {
    out.path.assign(1, '/');
  } else {
    if (text[at] != '/') throw invalid();
    out.path = text.substr(at);
  }
  return out;
}
