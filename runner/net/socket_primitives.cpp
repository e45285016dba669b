// The system-level operations of a socket: create, bind, listen, accept, plain sends and
// receives, options, the TCP connect, broadcast and link-local multicast. Failures are printed on
// the debug console and returned as negative values; errno values become the socket error
// numbers (socket_errors.h).

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/monotonic_clock.h"
#include "runner/net/network_interfaces.h"
#include "runner/net/socket_address.h"
#include "runner/net/socket_errors.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_socket.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Hands back setsockopt's own result, 0 or -1. The errno is translated right here, before a later
// system call can overwrite it, so callers can read Net_LastError after a failure.
int SetOption(int fd, int level, int name, const void* value, socklen_t size) {
  const int r = setsockopt(fd, level, name, value, size);
  if (r != 0) Net_TakeErrno();
  return r;
}

int SetInt(int fd, int level, int name, int value) {
  return SetOption(fd, level, name, &value, sizeof value);
}

// On, with a zero time: a close resets the connection at once instead of leaving the port in
// TIME_WAIT (unsent bytes are dropped). Off: the normal graceful close.
int SetLinger(int fd, bool on) {
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = 0;
  return SetOption(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

// The name is SO_RCVTIMEO or SO_SNDTIMEO. Milliseconds are split into seconds and microseconds:
// 1500 becomes 1 s and 500000 us. A value of 0 means no time limit to the system.
int SetTimeout(int fd, int name, int32_t ms) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  return SetOption(fd, SOL_SOCKET, name, &tv, sizeof tv);
}

// FIONBIO takes a "non-blocking" flag, so the sense is turned round: blocking false passes 1.
bool SetBlocking(int fd, bool blocking) {
  int on = blocking ? 0 : 1;
  if (ioctl(fd, FIONBIO, &on) != 0) {
    Net_TakeErrno();
    return false;
  }
  return true;
}

// FF02::1, the link-local all-nodes group, on the interface with the scope id.
sockaddr_in6 MulticastAll(uint32_t scope, int32_t port) {
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_port = htons(static_cast<uint16_t>(port));
  a.sin6_addr.s6_addr[0] = 0xFF;
  a.sin6_addr.s6_addr[1] = 0x02;
  a.sin6_addr.s6_addr[15] = 0x01;
  // A link-local group exists on each interface separately, so the scope id decides which one a
  // datagram leaves through.
  a.sin6_scope_id = scope;
  return a;
}

// The last datagram's sender as text: one buffer, valid until the next RecvFrom (main thread).
char g_senderText[256];

}  // namespace
}  // namespace bw

// Does nothing when a handle exists, so it can be called again. The kind, debuggerLink and both
// timeouts are read here and must be set beforehand.
int32_t vxSocket::Create() {
  if (handle >= 0) return 0;
  if (kind == bw::kSocketUdp)
    handle = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  else if (kind == bw::kSocketTcp || bw::Net_SocketKindIsWebSocket(kind))
    handle = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  else
    return -1;
  if (handle < 0) {
    bw::Net_TakeErrno();
    bw::Console_DebugPrintf("Error: Can't create socket\n");
    return -1;
  }
  int r = 0;
  // The two options in this block belong to streams; datagram sockets skip them.
  if (kind != bw::kSocketUdp) {
    r = bw::SetInt(handle, IPPROTO_TCP, TCP_NODELAY, 1);
    if (r != 0) {
      bw::Console_DebugPrintf("Error (0x%8x): Could not set socket option\n", bw::Net_LastError());
      return bw::Net_LastError();
    }
    // A debugger link's socket resets on close (no TIME_WAIT left behind); other sockets close
    // gracefully.
    r = bw::SetLinger(handle, debuggerLink);
    if (r != 0) {
      bw::Console_DebugPrintf("Error (0x%08x): Could not set socket option\n", bw::Net_LastError());
      return bw::Net_LastError();
    }
  }
  // Must happen before the bind. With it off, this one IPv6 socket also talks to IPv4 peers, which
  // appear as ::ffff:a.b.c.d.
  r = bw::SetInt(handle, IPPROTO_IPV6, IPV6_V6ONLY, 0);
  if (r != 0) {
    bw::Console_DebugPrintf("Error attempting to set IPV6_V6ONLY\n");
    return r;
  }
  // A failure here is only logged and creation goes on. In non-blocking mode calls return at once
  // rather than waiting out the system timeouts set below, which is why Send keeps a deadline of
  // its own.
  if (!bw::SetBlocking(handle, false)) bw::Console_DebugPrintf("Error: Can't put socket into ASYNC mode\n");
  bw::SetTimeout(handle, SO_RCVTIMEO, receiveTimeout);
  r = bw::SetTimeout(handle, SO_SNDTIMEO, sendTimeout);
  return r;
}

// The first attempt goes without SO_REUSEADDR, so the option is set only on sockets whose first
// bind was refused, whatever the reason. The result and the last error are then those of the
// second attempt.
int32_t vxSocket::Bind(const sockaddr* address, int32_t length) {
  int r = bind(handle, address, static_cast<socklen_t>(length));
  if (r != 0) {
    bw::Console_DebugPrintf("Error (0x%8x): Can't bind port\n", bw::Net_TakeErrno());
    bw::Console_DebugPrintf("Setting SO_REUSEADDR and retrying...");
    bw::SetInt(handle, SOL_SOCKET, SO_REUSEADDR, 1);
    r = bind(handle, address, static_cast<socklen_t>(length));
    if (r != 0)
      bw::Console_DebugPrintf("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", bw::Net_TakeErrno());
  }
  return r;
}

// Port 0 lets the system pick a free port. IPv4 traffic arrives on this address too, because
// Create turned IPV6_V6ONLY off.
int32_t vxSocket::BindAny(int32_t portNumber) {
  sockaddr_in6 any{};
  any.sin6_family = AF_INET6;
  any.sin6_addr = in6addr_any;
  any.sin6_port = htons(static_cast<uint16_t>(portNumber));
  return Bind(reinterpret_cast<const sockaddr*>(&any), sizeof any);
}

int32_t vxSocket::Listen(int32_t backlog) {
  const int r = listen(handle, backlog);
  if (r != 0) {
    bw::Net_TakeErrno();
    bw::Console_DebugPrintf("Error: Can't listen to socket\n");
  }
  return r;
}

// Returns the bare descriptor, which the caller then owns, or -1. The peer's address lands in this
// socket's own peer fields, so it must be read before the next Accept overwrites it. On Linux the
// new descriptor does not inherit non-blocking mode from the listener.
int vxSocket::Accept() {
  socklen_t length = sizeof peer;
  const int fd = accept4(handle, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  peerLength = static_cast<int32_t>(length);
  if (fd < 0) {
    bw::Net_TakeErrno();
    bw::Winsock_ReportError();
  }
  return fd;
}

// Takes effect when the socket is closed, so it has to be called before that; unsent bytes are
// then lost.
int32_t vxSocket::AvoidTimeWait() {
  const int r = bw::SetLinger(handle, true);
  if (r != 0) bw::Console_DebugPrintf("Error (0x%08x): Could not set socket option\n", bw::Net_LastError());
  return r;
}

// The values are stored first, so calling this before Create is fine: with no handle it returns 0
// and Create applies them later. Send also reads sendTimeout for its own deadline.
int32_t vxSocket::SetTimeouts(int32_t receiveMs, int32_t sendMs) {
  receiveTimeout = receiveMs;
  sendTimeout = sendMs;
  if (handle < 0) return 0;
  int r = bw::SetTimeout(handle, SO_RCVTIMEO, receiveMs);
  if (r == 0) r = bw::SetTimeout(handle, SO_SNDTIMEO, sendMs);
  return r == 0 ? 0 : bw::Net_LastError();
}

// For a stream this is the number of bytes waiting; for a UDP socket on Linux it is the size of
// the next datagram. A result of 0 does not tell an idle stream from one the peer has closed.
int32_t vxSocket::Available() {
  if (handle < 0) return -1;
  int n = 0;
  if (ioctl(handle, FIONREAD, &n) != 0) {
    bw::Net_TakeErrno();
    return -1;
  }
  return n;
}

// The socket's standing flags are combined with those of this call. On a stream 0 means the peer
// has finished sending, while a negative result with last error 10035 only means that nothing has
// arrived yet.
int32_t vxSocket::Recv(uint8_t* block, int32_t size, int32_t recvFlags) {
  const ssize_t r = recv(handle, block, static_cast<size_t>(size), flags | recvFlags);
  if (r < 0) bw::Net_TakeErrno();
  return static_cast<int32_t>(r);
}

int32_t vxSocket::Send(const uint8_t* data, int32_t length) {
  if (handle < 0) return -1;
  int32_t sent = 0;
  // A non-blocking stream takes what fits; the rest waits for room up to the send timeout, as a
  // blocking send with that timeout would.
  const int64_t deadline = Platform_TimeMicroseconds() + int64_t(sendTimeout > 0 ? sendTimeout : 120) * 1000;
  // The deadline is set once for the whole call and checked only when there is no room, so a
  // stream that keeps taking bytes is not cut off. Without a positive sendTimeout it is 120 ms. A
  // length of 0 returns 0 without a system call.
  while (sent < length) {
    const ssize_t r = send(handle, data + sent, static_cast<size_t>(length - sent), flags | MSG_NOSIGNAL);
    if (r > 0) {
      sent += static_cast<int32_t>(r);
      continue;
    }
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Platform_TimeMicroseconds() < deadline) {
      pollfd p{handle, POLLOUT, 0};
      // Waits in slices of at most 10 ms and then tries again, so the deadline is overrun by about
      // one slice at most.
      poll(&p, 1, 10);
      continue;
    }
    bw::Net_TakeErrno();
    // Bytes already handed to the system are reported even when the rest failed: if 600 of 1000
    // went out before the deadline, the result is 600, not -1. Callers must compare the result
    // with the length.
    return sent > 0 ? sent : -1;
  }
  return sent;
}

// A datagram longer than the block is cut to fit and its remainder is lost. A result of 0 is an
// empty datagram, not a closed connection. On failure the sender outputs are left untouched;
// either may be null.
int32_t vxSocket::RecvFrom(uint8_t* block, int32_t size, int32_t recvFlags, const char** senderText,
                           int32_t* senderPort) {
  sockaddr_in6 from{};
  socklen_t length = sizeof from;
  const ssize_t r = recvfrom(handle, block, static_cast<size_t>(size), flags | recvFlags,
                             reinterpret_cast<sockaddr*>(&from), &length);
  if (r < 0) {
    bw::Net_TakeErrno();
    return -1;
  }
  bw::SocketAddress_ToText(reinterpret_cast<const sockaddr*>(&from), bw::g_senderText,
                              sizeof bw::g_senderText);
  if (senderText != nullptr) *senderText = bw::g_senderText;
  if (senderPort != nullptr) *senderPort = bw::Net_SocketAddressPort(reinterpret_cast<const sockaddr*>(&from));
  return static_cast<int32_t>(r);
}

// The address is resolved on every call, so a host name can make each send wait for the resolver,
// while numeric text does not. Returns 0 when everything went out, -1 for an unresolved address,
// -2 for a failed send and -3 for a short one.
int32_t vxSocket::SendTo(const char* address, int32_t portNumber, const uint8_t* data, int32_t length) {
  auto to = bw::SocketAddress_Resolve(address);
  if (!to) return -1;
  to->sin6_port = htons(static_cast<uint16_t>(portNumber));
  const ssize_t r = sendto(handle, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                           reinterpret_cast<const sockaddr*>(to.get()), sizeof *to);
  if (r < 0) {
    bw::Net_TakeErrno();
    bw::Winsock_ReportError();
    return -2;
  }
  return r < length ? -3 : 0;
}

// Returns 1 once connected, 0 while still pending and -1 on failure. The zero poll timeout lets it
// be called every frame without waiting.
int32_t vxSocket::PollConnect() {
  if (handle < 0) return -1;
  pollfd p{handle, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return 0;
  int err = 0;
  socklen_t size = sizeof err;
  // A socket becomes writable when its connect fails as well as when it succeeds, so only SO_ERROR
  // tells the two apart. Reading it also clears the pending error.
  if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &err, &size) != 0) {
    bw::Console_DebugPrintf("Socket(%d): Connection failed (unknown error)\n", id);
    return -1;
  }
  if (err != 0 || (p.revents & (POLLERR | POLLHUP)) != 0) {
    bw::Console_DebugPrintf("Socket(%d): Connection failed (%u)\n", id,
                                 static_cast<unsigned>(bw::Net_ErrorFromErrno(err)));
    return -1;
  }
  return 1;
}

// Without a connected peer the stored address and port keep their old values. The getnameinfo call
// only decides whether the text is replaced; the text itself comes from SocketAddress_ToText.
void vxSocket::FetchPeerAddress() {
  sockaddr_in6 a{};
  socklen_t length = sizeof a;
  if (getpeername(handle, reinterpret_cast<sockaddr*>(&a), &length) != 0) return;
  char host[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&a), length, host, sizeof host, nullptr, 0,
                  NI_NUMERICHOST) == 0) {
    // The numeric text of a mapped IPv4 peer is its dotted form.
    bw::SocketAddress_ToText(reinterpret_cast<const sockaddr*>(&a), addressText, sizeof addressText);
  }
  otherPort = bw::Net_SocketAddressPort(reinterpret_cast<const sockaddr*>(&a));
}

// Returns 0 or -1. In asynchronous mode 0 only means that the attempt has begun, and PollConnect
// tells how it ended; otherwise the call waits here for the outcome.
int32_t vxSocket::Connect(const char* address, int32_t portNumber) {
  auto to = bw::SocketAddress_Resolve(address);
  if (!to) return -1;
  to->sin6_port = htons(static_cast<uint16_t>(portNumber));
  const std::string text = bw::Net_SocketAddressWithPort(*to);
  std::snprintf(addressText, sizeof addressText, "%s", text.c_str());
  port = portNumber;
  // A handle made earlier is reused, which is why the stream options are set again below. The
  // linger setting does change: Create turns it on only for a debugger link, here it is on for
  // every connecting socket.
  if (handle < 0) Create();
  if (handle < 0) return -1;
  // No Nagle delay: a packet goes out when it is sent. A connecting socket resets on close (no
  // TIME_WAIT left behind).
  bw::SetInt(handle, IPPROTO_TCP, TCP_NODELAY, 1);
  if (bw::SetLinger(handle, true) != 0)
    bw::Console_DebugPrintf("Error (0x%08x): Could not set socket option\n", bw::Net_LastError());
  bw::SetInt(handle, IPPROTO_IPV6, IPV6_V6ONLY, 0);
  if (!bw::SetBlocking(handle, false))
    bw::Console_DebugPrintf("ioctlsocket failed with error: %ld\n", static_cast<long>(bw::Net_LastError()));
  if (connect(handle, reinterpret_cast<const sockaddr*>(to.get()), sizeof *to) != 0) {
    const int32_t err = bw::Net_TakeErrno();
    // A non-blocking connect normally stops with EINPROGRESS, which Net_ErrorFromErrno turns into
    // 10035. That number therefore means "under way", and only the others are failures.
    if (err != bw::kWsaEWouldBlock) {
      bw::Console_DebugPrintf("Socket(%d): Connection to %s failed (%u)\n", id, address,
                                   static_cast<unsigned>(err));
      Close();
      return -1;
    }
  }
  if (g_network_async_connect) {
    connectPending = true;
    connectStart = Platform_TimeMicroseconds();
    return 0;
  }
  pollfd p{handle, POLLOUT, 0};
  // The timeout is in milliseconds, and the calling thread stands still for up to that long. A
  // connect that finished at once passes through here too and is found ready immediately.
  const int ready = poll(&p, 1, g_network_connect_timeout);
  if (ready > 0) {
    int err = 0;
    socklen_t size = sizeof err;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &err, &size) != 0) {
      bw::Console_DebugPrintf("Socket(%d): Connection to %s failed (unknown error)\n", id, address);
    } else if (err != 0) {
      bw::Console_DebugPrintf("Socket(%d): Connection to %s failed (%u)\n", id, address,
                                   static_cast<unsigned>(bw::Net_ErrorFromErrno(err)));
    } else {
      // The socket stays non-blocking: the per-frame poll must never wait on it.
      return 0;
    }
  } else {
    bw::Console_DebugPrintf("Socket(%d): Connection to %s failed (timeout)\n", id, address);
  }
  Close();
  return -1;
}

// Sends to the IPv4 broadcast address first, then to the multicast group on each interface if
// multicast is on. One result covers both, and a later failure replaces an earlier one: a short
// broadcast (-3) followed by a failed multicast gives -2, while multicast successes leave the -3
// standing.
int32_t vxSocket::SendBroadcast(int32_t portNumber, const uint8_t* data, int32_t length) {
  int32_t result = 0;
  bool skipFour = false;
  // The option is needed once per socket. If setting it fails, only the IPv4 part is skipped,
  // since multicast does not depend on it, and the next call tries again.
  if (!broadcastSet) {
    if (bw::SetInt(handle, SOL_SOCKET, SO_BROADCAST, 1) != 0) {
      bw::Console_DebugPrintf("Error setting SO_BROADCAST option (%u)\n", static_cast<unsigned>(bw::Net_LastError()));
      result = -1;
      skipFour = true;
    } else {
      broadcastSet = true;
    }
  }
  if (!skipFour) {
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = htons(static_cast<uint16_t>(portNumber));
    // ::ffff:255.255.255.255, the IPv4 broadcast address in the dual-stack socket's mapped form.
    to.sin6_addr.s6_addr[10] = 0xFF;
    to.sin6_addr.s6_addr[11] = 0xFF;
    std::memset(&to.sin6_addr.s6_addr[12], 0xFF, 4);
    const ssize_t r = sendto(handle, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (r < 0) {
      bw::Console_DebugPrintf("Error sending broadcast message to 255.255.255.255:%d (%u)\n", portNumber,
                                   static_cast<unsigned>(bw::Net_TakeErrno()));
      result = -2;
    } else if (r < length) {
      result = -3;
    }
  }
  if (multicast) {
    for (uint32_t scope : bw::NetworkInterfaces_Get()) {
      const sockaddr_in6 to = bw::MulticastAll(scope, portNumber);
      if (sendto(handle, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        bw::Console_DebugPrintf("Failed to send multicast message to [FF02::1%%%u]:%d: (%u)\n", scope,
                                     portNumber, static_cast<unsigned>(bw::Net_TakeErrno()));
        result = -2;
      }
    }
  }
  return result;
}

// The flag is kept for every kind, but only UDP sockets join groups. Turning it off passes an
// empty set, which makes UpdateMulticastGroups leave all of them.
void vxSocket::SetMulticast(bool on) {
  multicast = on;
  if (kind != bw::kSocketUdp) return;
  UpdateMulticastGroups(on ? bw::NetworkInterfaces_Get() : std::set<uint32_t>());
}

// Leaves the groups of interfaces that went away, joins those of new ones; a failed join is
// logged and tried again at the next interface change.
void vxSocket::UpdateMulticastGroups(const std::set<uint32_t>& interfaces) {
  // With groups joined on interfaces 2 and 3 and the new set holding 3 and 5, this loop leaves 2
  // and keeps 3, and the next one joins 5.
  for (auto it = joinedGroups.begin(); it != joinedGroups.end();) {
    if (interfaces.count(*it) != 0) {
      ++it;
      continue;
    }
    ipv6_mreq m{};
    m.ipv6mr_multiaddr = bw::MulticastAll(0, 0).sin6_addr;
    m.ipv6mr_interface = *it;
    if (bw::SetOption(handle, IPPROTO_IPV6, IPV6_LEAVE_GROUP, &m, sizeof m) != 0)
      bw::Console_DebugPrintf("[Socket %d] Failed to leave multicast group FF02::1%%%u (error code %u)\n", id,
                                   *it, static_cast<unsigned>(bw::Net_LastError()));
    // The entry goes even when leaving failed, as it can for an interface that has vanished. If it
    // stayed, the loop below would take the group as joined and skip it when that index came back.
    // Continuing from erase's result keeps the iterator valid.
    it = joinedGroups.erase(it);
  }
  for (uint32_t index : interfaces) {
    if (joinedGroups.count(index) != 0) continue;
    ipv6_mreq m{};
    m.ipv6mr_multiaddr = bw::MulticastAll(0, 0).sin6_addr;
    m.ipv6mr_interface = index;
    if (bw::SetOption(handle, IPPROTO_IPV6, IPV6_JOIN_GROUP, &m, sizeof m) != 0) {
      bw::Console_DebugPrintf("[Socket %d] Failed to join multicast group FF02::1%%%u (error code %u)\n", id,
                                   index, static_cast<unsigned>(bw::Net_LastError()));
      continue;
    }
    // Recorded only after a successful join; this is what lets a failed one be retried.
    joinedGroups.insert(index);
  }
}
