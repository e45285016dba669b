// Listening servers: the poll set, accepting (and refusing past the limit), the server side of
// the handshake and of the WebSocket upgrade, and reading clients into events. Every function
// runs on the main thread from Network_Poll or a built-in, under SocketMutex.

#include "runner/net/vx_server.h"

#include <arpa/inet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/monotonic_clock.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/net/socket_errors.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_socket.h"
#include "runner/net/websocket_frames.h"
#include "runner/value/memory/runtime_hooks.h"

void bw::PollSet_Clear(PollSet* set) {
  set->fds.clear();
  set->sockets.clear();
}

bool bw::PollSet_Add(PollSet* set, vxSocket* socket, bool read, bool write, bool error) {
  for (size_t i = 0; i < set->sockets.size(); ++i) {
    if (set->sockets[i] == socket) {
      set->fds[i].events |= static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0) | (error ? POLLPRI : 0));
      return true;
    }
  }
  if (static_cast<int32_t>(set->sockets.size()) >= kPollSetCapacity) return false;
  pollfd p{};
  p.fd = socket->handle;
  p.events = static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0) | (error ? POLLPRI : 0));
  set->fds.push_back(p);
  set->sockets.push_back(socket);
  return true;
}

bool bw::PollSet_Remove(PollSet* set, vxSocket* socket) {
  for (size_t i = 0; i < set->sockets.size(); ++i) {
    if (set->sockets[i] != socket) continue;
    set->sockets[i] = set->sockets.back();
    set->fds[i] = set->fds.back();
    set->sockets.pop_back();
    set->fds.pop_back();
    return true;
  }
  return false;
}

int32_t bw::PollSet_Select(PollSet* set, int32_t ms) {
  for (size_t i = 0; i < set->fds.size(); ++i) {
    set->fds[i].fd = set->sockets[i]->handle;
    set->fds[i].revents = 0;
  }
  if (set->fds.empty()) return 0;
  const int r = poll(set->fds.data(), set->fds.size(), ms < 0 ? -1 : ms);
  if (r < 0) bw::Net_TakeErrno();
  return r;
}

bool bw::PollSet_IsSet(const PollSet* set, int32_t position, int32_t list) {
  const short r = set->fds[size_t(position)].revents;
  if (list == 0) return (r & (POLLIN | POLLHUP | POLLERR)) != 0;
  if (list == 1) return (r & POLLOUT) != 0;
  return (r & (POLLERR | POLLPRI)) != 0;
}

vxSocket* bw::PollSet_Get(const PollSet* set, int32_t position) { return set->sockets[size_t(position)]; }
int32_t bw::PollSet_Count(const PollSet* set) { return static_cast<int32_t>(set->sockets.size()); }


// Datagram servers read into receiveBuffer; 64 KiB holds the largest UDP payload (65,507).
vxServer::vxServer(bool rawFlag) : raw(rawFlag) {
  receiveBuffer.resize(65536);
  bw::Net_NetworkEnsureStarted();
}

vxServer::~vxServer() { Destroy(); }

int32_t vxServer::Start(int32_t serverKind, int32_t port, int32_t maximum, bool debuggerLink) {
  maxClients = maximum;
  kind = serverKind;
  if (serverKind == 2 || serverKind >= 8) return -1;
  delete listener;
  listener = new vxSocket(serverKind);
  listener->debuggerLink = debuggerLink;
  listener->Create();
  if (!listener->HasHandle()) {
    bw::Console_DebugPrintf("Error: Can't open main server socket\n");
    delete listener;
    listener = nullptr;
    return -1;
  }
  int32_t r = listener->BindAny(port);
  if (r != 0) {
    bw::Console_DebugPrintf("cannot bind port ");
    delete listener;
    listener = nullptr;
    return r;
  }
  if (bw::Net_SocketKindIsStream(serverKind)) {
    r = listener->Listen(bw::Net_ListenBacklog());
    if (r != 0) {
      bw::Console_DebugPrintf("cannot listen on selected port");
      delete listener;
      listener = nullptr;
      return r;
    }
  } else {
    listener->receiveBuffer.resize(size_t(clientBufferSize));
  }
  listener->port = port;
  if (port == 0) {
    // An ephemeral port: the socket knows which one the system chose.
    sockaddr_in6 a{};
    socklen_t length = sizeof a;
    if (getsockname(listener->handle, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      listener->port = ntohs(a.sin6_port);
  }
  delete pollSet;
  pollSet = new PollSet;
  bw::PollSet_Add(pollSet, listener, true, false, false);
  return 0;
}

void vxServer::SetId(int32_t serverId) {
  id = serverId;
  if (listener != nullptr) listener->id = serverId;
}

void vxServer::Process() {
  if (listener == nullptr) return;
  if (bw::Net_SocketKindIsStream(kind)) {
    ProcessStream();
    return;
  }
  if (bw::PollSet_Select(pollSet, 0) <= 0 || !bw::PollSet_IsSet(pollSet, 0, 0)) return;
  for (;;) {
    const int32_t waiting = listener->Available();
    if (waiting > static_cast<int32_t>(receiveBuffer.size())) receiveBuffer.resize(receiveBuffer.size() + 32768);
    const char* sender = nullptr;
    int32_t senderPort = 0;
    const int32_t r = listener->RecvFrom(receiveBuffer.data(), static_cast<int32_t>(receiveBuffer.size()),
                                         MSG_DONTWAIT, &sender, &senderPort);
    if (r <= 0) return;
    std::snprintf(listener->addressText, sizeof listener->addressText, "%.63s", sender);
    listener->port = senderPort;
    listener->otherPort = senderPort;
    HandlePacket(listener, receiveBuffer.data(), r, -1);
  }
}

// The refusal is sent before the close so the peer learns why; the client never had a row.
void vxServer::Refuse(vxSocket* client) {
  client->FetchPeerAddress();
  bw::Console_DebugPrintf("Client Refused: %s\n", client->addressText);
  if (client->Send(reinterpret_cast<const uint8_t*>(bw::kRefusal), 6) != 6) bw::Console_DebugPrintf("send error");
  delete client;
}

void vxServer::Drop(vxSocket* client) {
  RemoveClient(client);
  if (client->id >= 0) {
    bw::Net_FreeSocket(client);
  } else {
    client->Close();
    delete client;
  }
}

// A plain (non-raw, non-WebSocket) client is greeted at once and waits in WaitingBlock for its
// client block; a WebSocket client waits for its upgrade request; a raw client is connected at
// once (its connect event posted here).
bool vxServer::Accept() {
  const int fd = listener->Accept();
  if (fd < 0) return false;
  auto* client = new vxSocket(fd, kind, true);
  client->owner = this;
  client->raw = raw;
  client->acceptTime = Platform_TimeMicroseconds();
  int nonBlocking = 1;
  ioctl(fd, FIONBIO, &nonBlocking);
  // A client counts against the limit from its accept on, before its handshake, so a burst of
  // connects that never greet is refused at the limit instead of taking every row.
  if (clientCount >= maxClients) {
    Refuse(client);
    return true;
  }
  int32_t row = -1;
  // The debugger link's client takes no row of the socket table: scripts never see it.
  if (listener->debuggerLink) {
    client->debuggerLink = true;
    client->id = -1;
  } else {
    row = bw::SocketTable_Alloc();
    if (row < 0) {
      Refuse(client);
      return true;
    }
    SocketTable[row].socket = client;
    SocketTable[row].owningServer = this;
  }
  ++clientCount;
  bw::PollSet_Add(pollSet, client, true, false, false);
  client->FetchPeerAddress();
  bw::Console_DebugPrintf("Client(%d) Connected: %s\n", row, client->addressText);
  client->port = listener->port;
  if (row >= 0) client->id = row;
  if (!raw && kind != bw::kSocketWs) {
    client->state = bw::kStateWaitingBlock;
    if (client->Send(reinterpret_cast<const uint8_t*>(bw::kGreeting), bw::kGreetingSize) != bw::kGreetingSize) {
      bw::Console_DebugPrintf("send error");
      RemoveClient(client);
    }
  }
  if (client->debuggerLink) {
    client->debugBuffer = new Buffer_Standard(clientBufferSize, buffer_grow, 1);
  }
  if (kind == bw::kSocketWs) {
    client->state = bw::kStateWaitingUpgrade;
  } else if (raw) {
    client->state = bw::kStateConnected;
    bw::Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->addressText, true);
  }
  return true;
}

void vxServer::ClientGone(vxSocket* client) {
  bw::Console_DebugPrintf("Client(%d) Disconnected: %s\n", client->id, client->addressText);
  const int32_t state = client->state, port = client->port, otherPort = client->otherPort;
  char address[64];
  std::memcpy(address, client->addressText, sizeof address);
  if (client->debuggerLink) {
    // The debugger link has its own disconnect handling: its breakpoints go and the game runs on.
    const bool loggedIn = client->state == bw::kStateConnected;
    for (DebuggerLinkEvent& e : debuggerEvents)
      if (e.client == client) e.client = nullptr;
    RemoveClient(client);
    client->Close();
    client->state = bw::kStateClosed;
    delete client;
    if (loggedIn) debuggerEvents.push_back({DebuggerLinkEvent::kGone, nullptr, {}});
    return;
  }
  const int32_t freed = bw::Net_FreeSocket(client);
  // Only a client that was announced as connected is announced as gone; one still waiting for its
  // block or its upgrade never was.
  if (state == bw::kStateConnected) bw::Network_PostConnectEvent(id, freed, port, otherPort, address, false);
}

void vxServer::ProcessStream() {
  bw::SocketMutexHold hold;
  const int32_t ready = bw::PollSet_Select(pollSet, 0);
  if (ready < 0) bw::Winsock_ReportError();
  std::vector<vxSocket*> readable;
  if (ready > 0) {
    for (int32_t i = 0; i < bw::PollSet_Count(pollSet); ++i)
      if (bw::PollSet_IsSet(pollSet, i, 0)) readable.push_back(bw::PollSet_Get(pollSet, i));
  }
  for (vxSocket* s : readable) {
    if (s == listener) {
      // Every connection waiting now is taken (or refused): one a poll leaves the backlog full
      // under a burst of connects, and the system then drops the connects that come after.
      for (int32_t taken = 0; taken < kPollSetCapacity && Accept(); ++taken) {
        pollfd more{listener->handle, POLLIN, 0};
        if (poll(&more, 1, 0) <= 0 || (more.revents & POLLIN) == 0) break;
      }
      continue;
    }
    // An earlier message of this walk may have dropped it.
    bool present = false;
    for (vxSocket* t : pollSet->sockets) present = present || t == s;
    if (!present) continue;
    if (!s->ReadStream(this)) ClientGone(s);
  }
  // A client must finish its handshake within the connect timeout; one that never does would
  // hold its row and its slot for good.
  const int64_t now = Platform_TimeMicroseconds();
  for (size_t i = 0; i < pollSet->sockets.size();) {
    vxSocket* s = pollSet->sockets[i];
    const bool waiting = s != listener && (s->state == bw::kStateWaitingBlock || s->state == bw::kStateWaitingUpgrade);
    if (waiting && now - s->acceptTime > int64_t(g_network_connect_timeout) * 1000) {
      bw::Console_DebugPrintf("Socket(%d): Handshake timed out.\n", s->id);
      ClientGone(s);
      continue;  // the last socket took this place
    }
    ++i;
  }
}

// One message from a client, by the client's state: the upgrade request, the handshake's client
// block (a wrong one drops the client), or data. A datagram server's data may carry header A,
// which is taken off when the length it announces fits.
bool vxServer::HandlePacket(vxSocket* client, const uint8_t* bytes, int32_t length, int32_t messageType) {
  const bool datagram = bw::Net_SocketKindIsDatagram(kind);
  if (!datagram && client->state == bw::kStateWaitingUpgrade) return UpgradeWebSocket(client, bytes, length);
  if (!datagram && client->state == bw::kStateWaitingBlock) {
    if (length == 16 && bw::Net_ReadU32LE(bytes) == bw::kClientWord1 && bw::Net_ReadU32LE(bytes + 4) == bw::kClientWord2 &&
        bw::Net_ReadU32LE(bytes + 8) == 16) {
      uint8_t reply[12];
      bw::Net_WriteU32LE(reply, bw::kServerWord1);
      bw::Net_WriteU32LE(reply + 4, bw::kServerWord2);
      bw::Net_WriteU32LE(reply + 8, 12);
      if (kind == bw::kSocketWs)
        client->SendWebSocket(reply, 12, false, false);
      else
        client->Send(reply, 12);
      client->state = bw::kStateConnected;
      if (client->debuggerLink) {
        debuggerEvents.push_back({DebuggerLinkEvent::kLoggedIn, client, {}});
      } else {
        bw::Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->addressText, true);
      }
      return true;
    }
    bw::Console_DebugPrintf("ERROR: login failed\n");
    Drop(client);
    return false;
  }
  if (datagram || client->state == bw::kStateConnected) {
    if (client->debuggerLink && length >= 44 && bw::Net_ReadU32LE(bytes) == bw::kPacketMagicB &&
        bw::Net_ReadU32LE(bytes + 4) == 44) {
      debuggerEvents.push_back({DebuggerLinkEvent::kPacket, client, std::vector<uint8_t>(bytes, bytes + length)});
      return true;
    }
    if (datagram && length >= 12 && bw::Net_ReadU32LE(bytes) == bw::kPacketMagicA && bw::Net_ReadU32LE(bytes + 4) == 12 &&
        uint64_t(length) >= uint64_t(bw::Net_ReadU32LE(bytes + 8)) + 12) {
      bytes += 12;
      length = static_cast<int32_t>(bw::Net_ReadU32LE(bytes - 4));
    }
    client->DeliverData(length, bytes, messageType);
  }
  return true;
}

namespace bw {
namespace {
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
// Header names and the tokens of Upgrade and Connection are matched without regard to case.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
// A header's value without the spaces and tabs around it (the one after the colon is optional).
std::string Trimmed(const std::string& text, size_t from) {
  size_t begin = from, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}
}  // namespace
}  // namespace bw

// The request arrives whole (DecodeWebSocketFrames holds it until its blank line, at most
// 16 KiB). Header names are matched as written, values from the second byte after the colon.
bool vxServer::UpgradeWebSocket(vxSocket* client, const uint8_t* request, int32_t length) {
  const auto fail = [&](const char* why) {
    bw::Console_DebugPrintf("Socket(%d): WS handshake failed (%s).\n", client->id, why);
    Drop(client);
    return false;
  };
  if (length < 4 || std::memcmp(request, "GET", 3) != 0) {
    bw::Console_DebugPrintf("Socket(%d): WS handshake failed (%s).\n", client->id, "first packet isn't a HTTP request");
    std::string dump = "Request data:";
    char one[8];
    for (int32_t i = 0; i < length; ++i) {
      std::snprintf(one, sizeof one, request[i] > 31 ? " %c" : " %02x", request[i]);
      dump += one;
    }
    bw::Console_DebugPrintf("%s\n", dump.c_str());
    Drop(client);
    return false;
  }
  bool upgrade = false, connection = false;
  std::string key;
  int32_t at = 0;
  while (at < length) {
    int32_t lineEnd = at;
    while (lineEnd < length && request[lineEnd] != '\r' && request[lineEnd] != '\n') ++lineEnd;
    const std::string line(reinterpret_cast<const char*>(request + at), size_t(lineEnd - at));
    at = lineEnd;
    if (at < length && request[at] == '\r') ++at;
    if (at < length && request[at] == '\n') ++at;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = bw::Lower(line.substr(0, colon));
    const std::string value = bw::Trimmed(line, colon + 1);
    if (name == "upgrade") {
      if (!bw::StartsWith(bw::Lower(value), "websocket"))
        return fail("'Upgrade' is not 'websocket'");
      upgrade = true;
    } else if (name == "connection") {
      if (bw::Lower(value).find("upgrade") == std::string::npos)
        return fail("'Connection' does not contain 'Upgrade'");
      connection = true;
    } else if (name == "sec-websocket-key") {
      key = value;
    }
  }
  if (key.empty()) return fail("'Sec-WebSocket-Key' was not sent");
  if (!connection) return fail("'Connection' was not sent");
  if (!upgrade) return fail("'Upgrade' was not sent");
  const std::string answer =
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
      bw::Net_WebSocketAcceptValue(key) + "\r\n\r\n";
  client->Send(reinterpret_cast<const uint8_t*>(answer.data()), static_cast<int32_t>(answer.size()));
  bw::Console_DebugPrintf("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", client->id);
  if (raw) {
    client->state = bw::kStateConnected;
    bw::Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->addressText, true);
  } else {
    client->state = bw::kStateWaitingBlock;
    client->SendWebSocket(reinterpret_cast<const uint8_t*>(bw::kGreeting), bw::kGreetingSize, false, false);
  }
  return true;
}

// Only the poll set and the count; the caller frees the client (or its row).
bool vxServer::RemoveClient(vxSocket* client) {
  if (pollSet == nullptr || !bw::PollSet_Remove(pollSet, client)) return false;
  --clientCount;
  return true;
}

void vxServer::Destroy() {
  delete listener;
  listener = nullptr;
  delete pollSet;
  pollSet = nullptr;
  std::vector<uint8_t>().swap(receiveBuffer);
}
