#pragma once
// The interfaces that carry an IPv6 link-local address, which the link-local multicast group is
// joined on. The set is rebuilt only after the system reports an interface change (and once at
// the first poll); the notices come from a netlink socket read by the poll.

#include <cstdint>
#include <set>

namespace bw {
using InterfaceSet = std::set<uint32_t>;

// Opens the change-notice socket; false (and the socket error kept) when it cannot be opened.
bool Net_NetworkInterfacesWatchChanges();
const InterfaceSet& NetworkInterfaces_Get();

// Drains the change notices; when there was one (or at the first call), rebuilds the set and
// returns true.
bool NetworkInterfaces_Refresh();
// Marks the set as changed (what a change notice does).
void NetworkInterfaces_OnChange();
// Whether an interface other than the loopback one is up and running.
bool OS_IsNetworkConnected();
// The connection state: 2 when the system information reports a connection, else 0.
int32_t Network_IsReachable();
}  // namespace bw
