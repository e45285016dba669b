#pragma once
// A listening endpoint made by the server built-ins. A stream server accepts clients up to its
// limit, runs the server side of the handshake (the greeting, then the client block), upgrades
// WebSocket clients, reads its clients and reports connects, disconnects and data as events. A
// datagram server reads datagrams from any sender. In debugger-link mode its clients carry the
// debugger's packets instead of script data and have no table row.

#include <poll.h>

#include <cstdint>
#include <vector>

class vxSocket;

// The sockets a server waits on: the listening socket and its clients (at most 1,024).
struct PollSet {
  std::vector<pollfd> fds;
  std::vector<vxSocket*> sockets;
};
constexpr int32_t kPollSetCapacity = 1024;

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

  int32_t Start(int32_t kind, int32_t port, int32_t maxClients, bool debuggerLink);
  void SetId(int32_t id);
  void Process();
  void ProcessStream();
  // False when the client was dropped (and freed) while handling the message.
  bool HandlePacket(vxSocket* client, const uint8_t* bytes, int32_t length, int32_t messageType);
  // False when the client was dropped.
  bool UpgradeWebSocket(vxSocket* client, const uint8_t* request, int32_t length);
  bool RemoveClient(vxSocket* client);
  void Destroy();

  vxSocket* listener = nullptr;
  PollSet* pollSet = nullptr;
  std::vector<uint8_t> receiveBuffer;
  int32_t clientBufferSize = 131072;
  int32_t id = -1;
  bool raw = false;
  int32_t kind = 0;
  int32_t maxClients = 1014;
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
