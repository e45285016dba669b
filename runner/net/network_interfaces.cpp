// The link-local interface set and the netlink socket that says when to rebuild it. The set and
// the socket belong to the main thread (the poll, the multicast sockets); the "changed" mark is
// atomic. Rebuilding costs a getifaddrs walk, so it runs only after a notice.

#include "runner/net/network_interfaces.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "runner/net/socket_errors.h"

namespace bw {
namespace {
// 1 at start, so the first poll builds the set.
std::atomic<uint8_t> g_changed{1};
InterfaceSet g_set;
// The netlink socket (link and IPv6 address changes), -1 when not open.
int g_notices = -1;

void DrainNotices() {
  if (g_notices < 0) return;
  char block[4096];
  while (recv(g_notices, block, sizeof block, MSG_DONTWAIT) > 0) g_changed.store(1);
}
}  // namespace

bool Net_NetworkInterfacesWatchChanges() {
  if (g_notices >= 0) return true;
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) {
    Net_TakeErrno();
    return false;
  }
  sockaddr_nl addr{};
  addr.nl_family = AF_NETLINK;
  addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV6_IFADDR;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    Net_TakeErrno();
    close(fd);
    return false;
  }
  g_notices = fd;
  return true;
}

const InterfaceSet& NetworkInterfaces_Get() { return g_set; }

}  // namespace bw

void bw::NetworkInterfaces_OnChange() { bw::g_changed.store(1); }

bool bw::NetworkInterfaces_Refresh() {
  bw::DrainNotices();
  if (bw::g_changed.exchange(0) == 0) return false;
  bw::g_set.clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return true;
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET6) continue;
    const auto* six = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
    const uint8_t* b = six->sin6_addr.s6_addr;
    // Link-local addresses are FE80::/10: the top ten bits.
    const uint16_t top = static_cast<uint16_t>((b[0] << 8) | b[1]);
    if ((top & 0xFFC0) != 0xFE80) continue;
    const unsigned index = if_nametoindex(a->ifa_name);
    if (index != 0) bw::g_set.insert(index);
  }
  freeifaddrs(list);
  return true;
}

bool bw::OS_IsNetworkConnected() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    up = a->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

int32_t bw::Network_IsReachable() { return OS_IsNetworkConnected() ? 2 : 0; }
