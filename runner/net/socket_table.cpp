// The socket table's rows, SocketMutex, the per-frame poll that drives every row, and the
// three network event maps. The poll runs once a frame on the main thread (the main loop's
// network phase); it does not wait for a peer: each socket and server is non-blocking and read
// only as far as its bytes have arrived.

#include "runner/net/socket_table.h"

#include "runner/async/async_request.h"
#include "runner/io/buffer_table.h"
#include "runner/ds/ds_access.h"
#include "runner/io/mutex.h"
#include "runner/net/network_interfaces.h"
#include "runner/net/reliable_udp.h"
#include "runner/net/socket_errors.h"
#include "runner/net/vx_server.h"
#include "runner/net/vx_socket.h"
#include "runner/net/websocket_client.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/runtime_hooks.h"

SocketEntry SocketTable[kSocketTableSize];
bool g_winsock_started = false;
bool g_network_async_connect = false;
// Milliseconds (network_set_config key 0). A synchronous connect can hold the frame this long
// for each of its steps.
int32_t g_network_connect_timeout = 50000;

namespace bw {
namespace {

// Made on first use and never freed, so no order of destructors at exit leaves a caller
// without it.
Mutex* Lock() {
  static Mutex* m = new Mutex("SocketMutex");
  return m;
}

void ClearRow(SocketEntry& row) {
  row.used = false;
  row.socket = nullptr;
  row.server = nullptr;
  row.owningServer = nullptr;
}

// A map built key by key in the order of the event's table; keys are never replaced.
class EventMap {
 public:
  EventMap() : map_(ds_access::MapCreate()) {}
  void Real(const char* key, double value) {
    RValue k, v;
    k.flags = v.flags = 0;
    RValue_InitString(&k, key);
    RValue_InitReal(&v, value);
    ds_access::MapAdd(map_, &k, &v);
    RValue_ReleaseIfRef(&k);
  }
  void Text(const char* key, const char* text) {
    RValue k, v;
    k.flags = v.flags = 0;
    RValue_InitString(&k, key);
    RValue_InitString(&v, text);
    ds_access::MapAdd(map_, &k, &v);
    RValue_ReleaseIfRef(&k);
    RValue_ReleaseIfRef(&v);
  }
  void Value(const char* key, const RValue& v) {
    RValue k;
    k.flags = 0;
    RValue_InitString(&k, key);
    ds_access::MapAdd(map_, &k, &v);
    RValue_ReleaseIfRef(&k);
  }
  int32_t map() const { return map_; }

 private:
  int32_t map_;
};

}  // namespace
}  // namespace bw

void bw::SocketMutex_Lock() { bw::Lock()->Lock(); }
void bw::SocketMutex_Unlock() { bw::Lock()->Unlock(); }

int32_t bw::SocketTable_Alloc() {
  bw::SocketMutexHold hold;
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    if (SocketTable[i].used) continue;
    bw::ClearRow(SocketTable[i]);
    SocketTable[i].used = true;
    return i;
  }
  return -1;
}

void bw::Net_FreeSocket(int32_t id) {
  if (id > 1023 || id < 0) {
    Console_DebugPrintf("FreeSocket: Specified socket %d invalid\n", id);
    return;
  }
  bw::SocketMutexHold hold;
  SocketEntry& row = SocketTable[id];
  if (!row.used) return;
  row.used = false;
  if (row.server != nullptr) {
    vxServer* server = row.server;
    // Every client row of the server goes with it, also one already out of its poll set (a
    // failed greeting): left behind, it would name a server that no longer exists.
    for (auto& other : SocketTable) {
      if (other.owningServer != server || other.socket == nullptr) continue;
      server->RemoveClient(other.socket);
      delete other.socket;
      bw::ClearRow(other);
    }
    server->Destroy();
    delete server;
  }
  if (row.socket != nullptr) {
    vxSocket* s = row.socket;
    if (row.owningServer != nullptr) row.owningServer->RemoveClient(s);
    s->Close();
    s->state = bw::kStateClosed;
    delete s;
  }
  bw::ClearRow(row);
}

int32_t bw::Net_FreeSocket(vxSocket* socket) {
  bw::SocketMutexHold hold;
  for (int32_t i = 0; i < kSocketTableSize; ++i) {
    if (SocketTable[i].used && SocketTable[i].socket == socket) {
      Net_FreeSocket(i);
      return i;
    }
  }
  return -1;
}

void bw::Net_NetworkEnsureStarted() {
  if (g_winsock_started) return;
  Winsock_Init();
  g_winsock_started = true;
}

void bw::Network_PollServers() {
  bw::SocketMutexHold hold;
  for (auto& row : SocketTable)
    if (row.used && row.server != nullptr) row.server->Process();
}

// Order per row: the multicast groups after an interface change, the connect and handshake
// progress, then the reads (the row is checked again after its update, in case that freed it).
// A socket whose bytes broke the framing is closed here and never read again. The reliable UDP
// timers run last, once a poll.
void bw::Network_Poll() {
  const bool changed = NetworkInterfaces_Refresh();
  bw::SocketMutexHold hold;
  for (auto& row : SocketTable) {
    if (!row.used) continue;
    if (row.socket != nullptr) {
      vxSocket* s = row.socket;
      if (changed && s->multicast) s->UpdateMulticastGroups(bw::NetworkInterfaces_Get());
      s->UpdateConnection();
      if (!row.used || row.socket != s) continue;
      if (s->owner != nullptr || s->connectPending || s->webSocketConnectPending || s->handshakeRunning) continue;
      if (bw::Net_SocketKindIsStream(s->kind)) {
        const bool ws = bw::Net_SocketKindIsWebSocket(s->kind);
        if (!ws && (s->receiveBuffer.empty() || !s->HasHandle())) continue;
        s->ReadStream(nullptr);
        if (s->broken) {
          // Bytes that no framing can hold end the connection; nothing is read from it again.
          s->Close();
          s->broken = false;
        }
      } else if (bw::Net_SocketKindIsDatagram(s->kind) && s->HasHandle() && !s->receiveBuffer.empty()) {
        s->ReadDatagrams();
      }
    } else if (row.server != nullptr) {
      if (changed && row.server->listener != nullptr && row.server->listener->multicast)
        row.server->listener->UpdateMulticastGroups(bw::NetworkInterfaces_Get());
      row.server->Process();
    }
  }
  bw::Net_RelyProcessTimers();
}

void bw::Network_Shutdown() {
  for (int32_t id = 0; id < kSocketTableSize; ++id) Net_FreeSocket(id);
  bw::Net_RelyReset();
}

// The event maps are built under SocketMutex and so take the ds_map lock inside it: the one
// order of the two locks.
void bw::Network_PostConnectEvent(int32_t serverId, int32_t socketId, int32_t port, int32_t otherPort,
                              const char* address, bool connected) {
  bw::SocketMutexHold hold;
  bw::EventMap m;
  m.Real("type", connected ? 1 : 2);
  m.Real("id", serverId);
  m.Real("socket", socketId);
  m.Real("port", port);
  m.Real("other_port", otherPort);
  m.Text("ip", address);
  bw::Async_PostEvent(m.map(), bw::kNetworkEventSubtype);
}

namespace bw {
namespace {
// The address and port an event names for a row: a server row's listening socket holds them.
const vxSocket* AddressSocket(const SocketEntry& row) {
  if (row.server != nullptr) return row.server->listener;
  return row.socket;
}
}  // namespace
}  // namespace bw

void bw::Network_PostDataEvent(int32_t socketId, int32_t buffer, int32_t size, int32_t messageType) {
  bw::SocketMutexHold hold;
  const SocketEntry& row = SocketTable[socketId];
  const vxSocket* s = bw::AddressSocket(row);
  bw::EventMap m;
  m.Real("type", 3);
  m.Real("id", socketId);
  m.Real("size", size);
  if (row.owningServer != nullptr) m.Real("server", row.owningServer->id);
  RValue ref;
  ref.flags = 0;
  bw::Io_BufferMakeReference(ref, buffer);
  m.Value("buffer", ref);
  m.Text("ip", s != nullptr ? s->addressText : "");
  m.Real("port", s != nullptr ? s->port : 0);
  if (messageType >= 0) m.Real("message_type", messageType);
  bw::Async_PostEventWithBuffer(m.map(), buffer, bw::kNetworkEventSubtype);
}

void bw::Network_PostConnectResultEvent(int32_t socketId, bool succeeded) {
  bw::SocketMutexHold hold;
  const vxSocket* s = bw::AddressSocket(SocketTable[socketId]);
  bw::EventMap m;
  m.Real("type", 4);
  m.Real("socket", socketId);
  m.Real("id", socketId);
  m.Real("succeeded", succeeded ? 1 : 0);
  m.Text("ip", s != nullptr ? s->addressText : "");
  m.Real("port", s != nullptr ? s->port : 0);
  bw::Async_PostEvent(m.map(), bw::kNetworkEventSubtype);
}

// WebSocket sockets are our own code on every system this runs on.
bool bw::Network_IsWebSocketSupported() { return true; }
