#pragma once
// A listening endpoint made by the server built-ins. A stream server accepts clients up to its
// limit, runs the server side of the handshake (the greeting, then the client block), upgrades
// WebSocket clients, reads its clients and reports connects, disconnects and data as events. A
// datagram server reads datagrams from any sender. In debugger-link mode its clients carry the
// debugger's packets instead of script data and have no table row.
//
// Invariants: a server lives in one socket table row (its listener has no row of its own) and is
// driven by Network_Poll on the main thread under SocketMutex; Process never waits for a peer (it
// polls with a zero timeout). Each client is in the poll set exactly while it counts in
// clientCount; a client with a row is freed through the table (Net_FreeSocket), one without (the
// debugger link's) by the server itself.

#include <poll.h>

#include <cstdint>
#include <vector>

class vxSocket;

// The sockets a server waits on: the listening socket and its clients (at most 1,024). fds[i]
// belongs to sockets[i]; the descriptors are re-read from the sockets before each poll, so one
// closed since it was added (handle -1) is passed over by the system.
struct PollSet {
  std::vector<pollfd> fds;
  std::vector<vxSocket*> sockets;
};
constexpr int32_t kPollSetCapacity = 1024;

namespace bw {
void PollSet_Clear(PollSet* set);
bool PollSet_Add(PollSet* set, vxSocket* socket, bool read, bool write, bool error);
// True when it was there; the last socket takes its place.
bool PollSet_Remove(PollSet* set, vxSocket* socket);
// Waits up to the milliseconds (negative: no limit); the count of ready sockets, or -1.
int32_t PollSet_Select(PollSet* set, int32_t ms);
// List 0 read, 1 write, 2 error.
bool PollSet_IsSet(const PollSet* set, int32_t position, int32_t list);
vxSocket* PollSet_Get(const PollSet* set, int32_t position);
int32_t PollSet_Count(const PollSet* set);
}  // namespace bw

// What a debugger link server (Start with debuggerLink) met of its client during one Process:
// its login, its packets (copied, in the order read) and its leaving. The debugger, floors above,
// runs the server and takes these after each Process (Debug_NetworkPoll); a packet whose client
// left in the same Process has a null client, so nothing is sent to a freed socket.
struct DebuggerLinkEvent {
  enum Kind : int32_t { kLoggedIn, kPacket, kGone };
  Kind kind = kPacket;
  vxSocket* client = nullptr;
  std::vector<uint8_t> bytes;
};

class vxServer {
 public:
  explicit vxServer(bool raw);
  ~vxServer();
  vxServer(const vxServer&) = delete;
  vxServer& operator=(const vxServer&) = delete;

  // Opens, binds and (for streams) listens; port 0 takes one the system chooses (then in
  // listener->port). 0, or the failing step's negative result (the listener gone).
  int32_t Start(int32_t kind, int32_t port, int32_t maxClients, bool debuggerLink);
  void SetId(int32_t id);
  // One poll's work without waiting: a datagram server reads every waiting datagram; a stream
  // server goes to ProcessStream.
  void Process();
  // Takes waiting connects, reads every readable client, and drops clients whose handshake has
  // outlived the connect timeout. Clients may be freed during the walk.
  void ProcessStream();
  // False when the client was dropped (and freed) while handling the message.
  bool HandlePacket(vxSocket* client, const uint8_t* bytes, int32_t length, int32_t messageType);
  // False when the client was dropped.
  bool UpgradeWebSocket(vxSocket* client, const uint8_t* request, int32_t length);
  bool RemoveClient(vxSocket* client);
  void Destroy();

  // Owned; null before Start succeeds and after Destroy.
  vxSocket* listener = nullptr;
  // Owned; position 0 is the listener.
  PollSet* pollSet = nullptr;
  // A datagram server's read block: grows to the waiting datagram, never shrinks.
  std::vector<uint8_t> receiveBuffer;
  // Bytes: a datagram listener's first read block and a debugger link client's packet buffer.
  int32_t clientBufferSize = 131072;
  // The server's socket table row (what scripts name it by).
  int32_t id = -1;
  // Clients send and receive bare bytes: no greeting, no handshake, no header.
  bool raw = false;
  // The SocketKind it serves.
  int32_t kind = 0;
  // The most clients at once (the built-in takes 1 to 1,014); a connect past it gets "Bw:BYE".
  int32_t maxClients = 1014;
  // Clients accepted and not yet removed, mid-handshake ones included.
  int32_t clientCount = 0;
  // Debugger-link mode only: what the last Process calls met, for the debugger to take.
  std::vector<DebuggerLinkEvent> debuggerEvents;

 private:
  void Refuse(vxSocket* client);
  // Takes the client out of the poll set and frees its row (or, without one, deletes it).
  void Drop(vxSocket* client);
  void ClientGone(vxSocket* client);
  // Takes one waiting connection; false when none could be taken.
  bool Accept();
};
