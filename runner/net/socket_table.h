#pragma once
// The socket table: 1,024 rows whose numbers are the socket ids scripts see. A row holds a
// socket, or a server; a client accepted by a server has its own row that names the server.
// The table owns what its rows point to. Every access happens on the main thread under
// "SocketMutex", which is re-entrant (built-ins call each other and the poll while holding it);
// it is taken before the ds_map lock, never after.

#include <cstdint>

class vxSocket;
class vxServer;

// A used row holds at most one of socket and server (owned by the row); owningServer is
// set only beside a socket, for a server's client, and is not owned. A free row's pointers are
// null.
struct SocketEntry {
  bool used = false;
  vxSocket* socket = nullptr;
  vxServer* server = nullptr;
  vxServer* owningServer = nullptr;
};

constexpr int32_t kSocketTableSize = 1024;
extern SocketEntry SocketTable[kSocketTableSize];

extern bool g_winsock_started;
extern bool g_network_async_connect;
// Milliseconds a connect, a WebSocket connect and each handshake step may take.
extern int32_t g_network_connect_timeout;

namespace bw {
void SocketMutex_Lock();
void SocketMutex_Unlock();
// The first free row (taken, its pointers cleared), or -1. The lowest free id is always the
// next one given out.
int32_t SocketTable_Alloc();
// Frees the row and what it owns; a server's row takes its clients' rows with it. An id out of
// range is reported on the debug console, a free row ignored.
void Net_FreeSocket(int32_t id);
// Frees the row holding the socket; its id, or -1.
int32_t Net_FreeSocket(vxSocket* socket);
// Once a frame (the main loop's network phase): every row's connect progress and reads, never
// waiting; what happened is posted as events.
void Network_Poll();
// Only the servers: what a synchronous connect keeps running while it waits.
void Network_PollServers();
// Frees every row and the reliable UDP records (program end).
void Network_Shutdown();
// Starts the socket layer once.
void Net_NetworkEnsureStarted();

// The three asynchronous network event maps (subtype 68). Message type -1 means none.
void Network_PostConnectEvent(int32_t serverId, int32_t socketId, int32_t port, int32_t otherPort,
                          const char* address, bool connected);
void Network_PostDataEvent(int32_t socketId, int32_t buffer, int32_t size, int32_t messageType);
void Network_PostConnectResultEvent(int32_t socketId, bool succeeded);
bool Network_IsWebSocketSupported();

constexpr int32_t kNetworkEventSubtype = 68;

class SocketMutexHold {
 public:
  SocketMutexHold() { SocketMutex_Lock(); }
  ~SocketMutexHold() { SocketMutex_Unlock(); }
  SocketMutexHold(const SocketMutexHold&) = delete;
  SocketMutexHold& operator=(const SocketMutexHold&) = delete;
};
}  // namespace bw
