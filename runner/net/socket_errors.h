#pragma once
// The socket layer's error numbers as scripts see them: system errors become the classic socket
// error numbers (10000 plus the BSD number, resolver failures 11001..11004), and the last one is
// kept for the callers that report it.

#include <cstdint>

namespace bw {
// The socket error number for an errno value.
int32_t Net_ErrorFromErrno(int err);
// The socket error number for a getaddrinfo result.
int32_t Net_ErrorFromResolver(int err);
int32_t Net_LastError();
void Net_SetLastError(int32_t error);
// Keeps Net_ErrorFromErrno(errno) as the last error and returns it.
int32_t Net_TakeErrno();
constexpr int32_t kWsaEWouldBlock = 10035;

// The console text of the last socket error (nothing for the errors without one).
void Winsock_ReportError();
// Starts the layer once: broken pipes become errors instead of signals, and the interface
// change notices are opened. Always 0.
int32_t Winsock_Init();
// A hex and character dump of the bytes on the debug console, 16 a line.
void Network_DumpBytes(const uint8_t* bytes, int32_t length);
}  // namespace bw
