// The socket error numbers, their console texts and the layer's start. The last error is one
// plain global: the socket layer runs on the main thread only, and a caller reads it right
// after the failing call.

#include "runner/net/socket_errors.h"

#include <netdb.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "runner/net/network_interfaces.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
int32_t g_lastError = 0;

// The console text per socket error number, as Winsock_ReportError prints it; a number not
// listed prints nothing.
struct Named {
  int32_t code;
  const char* text;
};
constexpr Named kTexts[] = {
    {10004, "Error (WSAEINTR): interrupted system call\n"},
    {10009, "Error (WSAEBADF): bad file number\n"},
    {10013, "Error (WSAEACCES): permission denied\n"},
    {10014, "Error (WSAEFAULT): bad address\n"},
    {10022, "Error (WSAEINVAL): invalid argument\n"},
    {10024, "Error (WSAEMFILE): too many open files\n"},
    {10035, "Error (WSAEWOULDBLOCK): operation would block\n"},
    {10036, "Error (WSAEINPROGRESS): operation now in progress\n"},
    {10037, "Error (WSAEALREADY): operation already in progress\n"},
    {10038, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
    {10039, "Error (WSAEDESTADDRREQ): destination address required\n"},
    {10040, "Error (WSAEMSGSIZE): message too long\n"},
    {10041, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
    {10042, "Error (WSAENOPROTOOPT): bad protocol option\n"},
    {10043, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
    {10045, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
    {10060, "Error (WSAETIMEDOUT): Connection timed out.\n"},
    {10061, "Error (WSAECONNREFUSED): Connection refused.\n"},
    {10108, "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n"},
};
}  // namespace

int32_t Net_ErrorFromErrno(int err) {
  switch (err) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EAGAIN: return 10035;
    // A connect that has started but not finished reads as "would block", as callers expect.
    case EINPROGRESS: return 10035;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: case EPIPE: return 10054;
    case ENOBUFS: case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 10000 + err;
  }
}

// 11001..11004 are the classic resolver errors (host not found, try again, no recovery, no
// data); a failure without its own number reads as "no recovery".
int32_t Net_ErrorFromResolver(int err) {
  switch (err) {
    case 0: return 0;
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
    case EAI_NODATA: return 11004;
    case EAI_SERVICE: return 10109;
    case EAI_FAMILY: return 10047;
    case EAI_MEMORY: return 8;
    case EAI_SYSTEM: return Net_ErrorFromErrno(errno);
    default: return 11003;
  }
}

int32_t Net_LastError() { return g_lastError; }
void Net_SetLastError(int32_t error) { g_lastError = error; }
int32_t Net_TakeErrno() {
  g_lastError = Net_ErrorFromErrno(errno);
  return g_lastError;
}

}  // namespace bw

void bw::Winsock_ReportError() {
  const int32_t code = bw::Net_LastError();
  for (const auto& n : bw::kTexts) {
    if (n.code == code) {
      Console_DebugPrintf("%s", n.text);
      return;
    }
  }
}

int32_t bw::Winsock_Init() {
  // A peer that goes away must show as a failed send, never end the program.
  std::signal(SIGPIPE, SIG_IGN);
  if (!bw::Net_NetworkInterfacesWatchChanges())
    Console_DebugPrintf("Unable to register for network interface change events (%u)\n",
                             static_cast<unsigned>(bw::Net_LastError()));
  return 0;
}

void bw::Network_DumpBytes(const uint8_t* bytes, int32_t length) {
  char line[16 * 5 + 32];
  for (int32_t offset = 0; offset < length; offset += 16) {
    const int32_t n = length - offset < 16 ? length - offset : 16;
    int p = std::snprintf(line, sizeof line, "%08x :: ", static_cast<unsigned>(offset));
    for (int32_t i = 0; i < n; ++i) p += std::snprintf(line + p, sizeof line - p, " %02x", bytes[offset + i]);
    p += std::snprintf(line + p, sizeof line - p, "\t");
    for (int32_t i = 0; i < n; ++i) {
      const int c = bytes[offset + i];
      p += std::snprintf(line + p, sizeof line - p, " %c", std::isalnum(c) ? c : '.');
    }
    Console_DebugPrintf("%s\n", line);
  }
}
