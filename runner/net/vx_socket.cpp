// The protocol side of a socket: connecting with the handshake, per-frame progress, reading
// streams and datagrams, cutting packets out of the received bytes and delivering them as data
// events, and the framed sends.

#include "runner/net/vx_socket.h"

#include <atomic>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/monotonic_clock.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/base/command_line.h"
#include "runner/net/reliable_udp.h"
#include "runner/net/socket_errors.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_server.h"
#include "runner/net/websocket_client.h"
#include "runner/net/websocket_frames.h"
#include "runner/net/websocket_url.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
// Both settings are atomics read with relaxed order: each value stands alone and guards no other
// data, so a reader needs only an untorn number.
std::atomic<uint32_t> g_maxMessageBytes{kDefaultMaxMessageBytes};
std::atomic<int32_t> g_listenBacklog{kDefaultListenBacklog};
}  // namespace
uint32_t Net_MaxMessageBytes() { return g_maxMessageBytes.load(std::memory_order_relaxed); }
// Zero selects the default, so the limit can be changed but not switched off. UnpackBWT reads it
// for each framed packet, so a new value also applies to connections already open.
void Net_SetMaxMessageBytes(uint32_t bytes) {
  g_maxMessageBytes.store(bytes > 0 ? bytes : kDefaultMaxMessageBytes, std::memory_order_relaxed);
}
int32_t Net_ListenBacklog() { return g_listenBacklog.load(std::memory_order_relaxed); }
// Zero and negative values select the default. vxServer::Start reads the backlog once, when it
// listens, so a running server keeps the one it started with.
void Net_SetListenBacklog(int32_t backlog) {
  g_listenBacklog.store(backlog > 0 ? backlog : kDefaultListenBacklog, std::memory_order_relaxed);
}

uint32_t Net_ReadU32LE(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift; as a promoted int, a top byte of 0x80 or
  // more would be shifted into the sign bit. The bytes 0C 00 00 00 give 12, on a host of either
  // byte order and at an address of any alignment.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Net_WriteU32LE(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
}  // namespace bw

namespace bw {
namespace {
// The two sides of one deadline (connect timeout in ms from a microsecond start): TimedOut is
// true once it has passed, InTime while it has not.
bool TimedOut(int64_t start) {
  // The division drops the part of a millisecond, so this side turns slightly later than InTime:
  // with a timeout of 4000 and 4,000,500 microseconds gone, ms is 4000 and TimedOut is still
  // false, while InTime is false already.
  const int64_t ms = (Platform_TimeMicroseconds() - start) / 1000;
  return ms > g_network_connect_timeout;
}
bool InTime(int64_t start) {
  return Platform_TimeMicroseconds() - start <= int64_t(g_network_connect_timeout) * 1000;
}
}  // namespace
}  // namespace bw

vxSocket::vxSocket(int32_t socketKind) { Init(socketKind); }

// Takes over an already accepted descriptor, which the destructor closes. Without `buffered` the
// receive buffer stays empty, and ReadStream returns false for such a plain socket until something
// gives the buffer a size.
vxSocket::vxSocket(int acceptedHandle, int32_t socketKind, bool buffered) {
  Init(socketKind);
  handle = acceptedHandle;
  if (buffered) receiveBuffer.resize(4096);
}

vxSocket::~vxSocket() {
  FreeBuffers();
  Close();
  // The packet buffer that vxServer::Accept allocates for a debugger link client; this socket owns
  // it.
  if (debugBuffer != nullptr) delete debugBuffer;
}

void vxSocket::Init(int32_t socketKind) {
  kind = socketKind;
  receiveTimeout = 120;
  sendTimeout = 120;
  bw::Net_SetLastError(0);
}

void vxSocket::DestroyWebSocketClient() {
  delete wsClient;
  wsClient = nullptr;
}

void vxSocket::FreeBuffers() {
  DestroyWebSocketClient();
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  // `pending`, `work_` and `sendBuffer` are left as they are.
  std::vector<uint8_t>().swap(receiveBuffer);
  std::vector<uint8_t>().swap(assembly);
  std::free(protocol);
  protocol = nullptr;
}

void vxSocket::Close() {
  if (handle >= 0) close(handle);
  // The -1 makes a second Close harmless. Without it the destructor could close a descriptor
  // number that the system has since given to another socket. poll also skips negative
  // descriptors, so a closed socket still in a poll set reports nothing.
  handle = -1;
}

// Starts a connection, and in synchronous mode also finishes it. Returns 0 or a negative number.
// With g_network_async_connect set, 0 only means that the attempt has begun: UpdateConnection
// carries it on and posts the result event.
int32_t vxSocket::ConnectWrap(const char* address, int32_t portNumber, bool handshake) {
  const bool ws = bw::Net_SocketKindIsWebSocket(kind);
  if (ws) {
    try {
      url = std::make_unique<WebSocketURL>(bw::WebSocketURL_Parse(address, kind == bw::kSocketWss));
    } catch (const std::invalid_argument&) {
      bw::Console_DebugPrintf("Unable to parse WebSocket URL '%s'\n", address);
      return -1;
    }
    // A wss socket never connects in the clear, whatever the address says.
    if (kind == bw::kSocketWss && url->secure == 0) {
      bw::Console_DebugPrintf("Socket type is eSocketType_wss, but URL (%s) is insecure - upgrading to wss://\n",
                                   address);
      url->secure = 1;
      // Only port 80 is moved, since TLS is served on 443; a URL that names 8080 keeps it. A
      // nonzero portNumber is applied afterwards and wins over both.
      if (url->port == 80) url->port = 443;
    }
    if (portNumber != 0) url->port = portNumber;
    std::snprintf(addressText, sizeof addressText, "%s", url->host.c_str());
    port = url->port;
  }
  handshakeAsked = handshake;
  // The two flags have different readers: UpdateConnection looks at this one to decide whether a
  // handshake follows the connect, and ProcessBWTHandshake looks at handshakeAsked in its step 0.
  handshakeAskedForStart = handshake;
  connectStart = Platform_TimeMicroseconds();
  if (ws) {
    // A socket that connects again must drop its former client first, or the assignment below
    // would leak it.
    DestroyWebSocketClient();
    wsClient = new SocketWebSocketClient(id, *url, protocol, g_network_connect_timeout);
    webSocketConnectPending = true;
  } else {
    int32_t r = Connect(address, portNumber);
    if (r != 0) {
      bw::Console_DebugPrintf("Socket ConnectWrap failed error:%d\n", r);
      // Positive error numbers become -1, so a caller can test for a negative result alone.
      return r > 0 ? -1 : r;
    }
  }
  if (g_network_async_connect) {
    bw::Console_DebugPrintf("ConnectWrap with g_network_async_connect setting handshake state to %d %d\n",
                                 handshake ? 1 : 0, id);
    return 0;
  }
  if (ws) {
    bw::Console_DebugPrintf("Socket(%d): Waiting for synchronous connection to %s to complete...\n", id,
                                 url->host.c_str());
    int32_t decided = 0;
    // Waits in short turns rather than once for the whole timeout, because this loop holds up the
    // caller: servers in the same process have to be polled in between, or a connect to one of
    // them would get no answer. If time runs out, `decided` is still 0 and the connect fails
    // below.
    while (Platform_TimeMicroseconds() < connectStart + int64_t(g_network_connect_timeout) * 1000) {
      decided = wsClient->WaitForConnection(50);
      if (decided != 0) break;
      bw::Network_PollServers();
    }
    // Cleared on success and failure alike, so that UpdateConnection does not take up this attempt
    // again and post an event for it.
    webSocketConnectPending = false;
    if (decided != 1) {
      DestroyWebSocketClient();
      return -1;
    }
  }
  if (handshake) {
    handshakeStep = 0;
    // ProcessBWTHandshake does not wait for the peer, so this loop turns until it reports 2 (done)
    // or 0 (failed). Its own step deadlines end the loop when the peer stays silent.
    for (;;) {
      const int32_t step = ProcessBWTHandshake();
      if (step == 0) {
        DestroyWebSocketClient();
        Close();
        return -1;
      }
      if (step == 2) break;
      bw::Network_PollServers();
    }
  }
  bw::Console_DebugPrintf("Socket(%d): Synchronous connection completed\n", id);
  return 0;
}

// Moves an asynchronous connect on by at most one stage per call: the TCP or WebSocket connect
// first, then the handshake if one was asked for. Each stage clears its flag when it is decided,
// so an attempt ends in one result event, and success is announced only after the handshake.
void vxSocket::UpdateConnection() {
  if (connectPending) {
    // Zero means undecided, a negative value failed and a positive one connected.
    const int32_t r = PollConnect();
    if (r == 0) {
      if (bw::InTime(connectStart)) return;
      bw::Console_DebugPrintf("Socket(%d): Socket connection timed out (start=%lld, now=%lld)\n", id,
                                   static_cast<long long>(connectStart),
                                   static_cast<long long>(Platform_TimeMicroseconds()));
      connectPending = false;
      Close();
      bw::Network_PostConnectResultEvent(id, false);
      return;
    }
    connectPending = false;
    if (r < 0) {
      Close();
      bw::Network_PostConnectResultEvent(id, false);
      return;
    }
    // The handshake begins with the next call. Its step 0 sets a new start time, so time spent
    // connecting is not taken from the handshake's allowance.
    if (handshakeAskedForStart) {
      handshakeStep = 0;
      handshakeRunning = true;
    } else {
      bw::Network_PostConnectResultEvent(id, true);
    }
    return;
  }
  if (webSocketConnectPending) {
    // A client that is already gone counts as 2, the failure result, so the attempt is still
    // closed with an event.
    const int32_t r = wsClient != nullptr ? wsClient->PollConnection() : 2;
    if (r == 0) {
      if (bw::InTime(connectStart)) return;
      bw::Console_DebugPrintf("Socket(%d): WebSocket connection timed out (start=%lld, now=%lld)\n", id,
                                   static_cast<long long>(connectStart),
                                   static_cast<long long>(Platform_TimeMicroseconds()));
      DestroyWebSocketClient();
      webSocketConnectPending = false;
      bw::Network_PostConnectResultEvent(id, false);
      return;
    }
    webSocketConnectPending = false;
    if (r == 2) {
      DestroyWebSocketClient();
      bw::Network_PostConnectResultEvent(id, false);
      return;
    }
    if (handshakeAskedForStart) {
      handshakeStep = 0;
      handshakeRunning = true;
    } else {
      bw::Network_PostConnectResultEvent(id, true);
    }
    return;
  }
  if (handshakeRunning) {
    const int32_t r = ProcessBWTHandshake();
    if (r == 0) {
      DestroyWebSocketClient();
      webSocketConnectPending = false;
      Close();
      handshakeRunning = false;
      bw::Network_PostConnectResultEvent(id, false);
    } else if (r == 2) {
      bw::Network_PostConnectResultEvent(id, true);
      handshakeRunning = false;
    }
  }
}

// The client's side of the handshake, one step per call: 0 failed, 1 call again, 2 done. The
// server speaks first: step 1 waits for its greeting and answers with the client block, step 3
// waits for the 12-byte reply. There is no step 2. The caller sets handshakeStep to 0 beforehand
// and tears the connection down on 0.
int32_t vxSocket::ProcessBWTHandshake() {
  const auto now = [] { return static_cast<long long>(Platform_TimeMicroseconds()); };
  if (handshakeStep == 0) {
    handshakeStepStart = Platform_TimeMicroseconds();
    if (handshakeAsked) {
      bw::Console_DebugPrintf("Starting BWT handshake for socket(%d) at t=%lld\n", id, now());
      handshakeStep = 1;
      return 1;
    }
    bw::Console_DebugPrintf("ProcessBWTHandshake shouldn't happen %d\n", id);
    return 2;
  }
  if (handshakeStep == 1) {
    uint8_t greeting[bw::kGreetingSize];
    const int32_t r = ReadExact(greeting, bw::kGreetingSize);
    if (r == 2 && std::strncmp(reinterpret_cast<const char*>(greeting), bw::kGreeting, bw::kGreetingSize) == 0) {
      // vxServer::HandlePacket accepts exactly this: 16 bytes, the two client words, then the
      // block's own size. It does not look at the fourth word.
      uint8_t block[16];
      bw::Net_WriteU32LE(block, bw::kClientWord1);
      bw::Net_WriteU32LE(block + 4, bw::kClientWord2);
      bw::Net_WriteU32LE(block + 8, 16);
      bw::Net_WriteU32LE(block + 12, 0);
      if (bw::Net_SocketKindIsWebSocket(kind)) {
        if (wsClient != nullptr) wsClient->Send(block, 16, false);
      } else {
        Send(block, 16);
      }
      bw::Console_DebugPrintf("Socket(%d): Handshake step 1 completed.\n", id);
      // The reply gets a full timeout of its own. With a timeout of 4000 ms, a slow peer can use
      // nearly 4 seconds for the greeting and as long again for the reply.
      handshakeStepStart = Platform_TimeMicroseconds();
      handshakeStep = 3;
      return 1;
    }
    if (r == 1) {
      if (!bw::TimedOut(handshakeStepStart)) return 1;
      bw::Console_DebugPrintf("Socket(%d): Handshake step 1 timed out (start=%lld, now=%lld).\n", id,
                                   static_cast<long long>(handshakeStepStart), now());
      return 0;
    }
    bw::Console_DebugPrintf("Socket(%d): Handshake step 1 failed (format mismatch).\n", id);
    return 0;
  }
  uint8_t reply[12];
  const int32_t r = ReadExact(reply, 12);
  if (r == 2) {
    const uint32_t a = bw::Net_ReadU32LE(reply), b = bw::Net_ReadU32LE(reply + 4), c = bw::Net_ReadU32LE(reply + 8);
    if (a == bw::kServerWord1 && b == bw::kServerWord2 && c == 12) {
      bw::Console_DebugPrintf("ProcessBWTHandshakeData2 returning true %d\n", id);
      bw::Console_DebugPrintf("Socket(%d): Handshake completed.\n", id);
      return 2;
    }
    bw::Console_DebugPrintf("ProcessBWTHandshakeData2 failed SIG1 %d SIG2 %d Size %d\n", int32_t(a), int32_t(b),
                                 int32_t(c));
  } else if (r == 1) {
    if (!bw::TimedOut(handshakeStepStart)) return 1;
    bw::Console_DebugPrintf("Socket(%d): Handshake step 2 timed out (start=%lld, now=%lld).\n", id,
                                 static_cast<long long>(handshakeStepStart), now());
    return 0;
  }
  bw::Console_DebugPrintf("Socket(%d): Handshake step 2 failed (format mismatch).\n", id);
  return 0;
}

// Reads exactly n bytes without waiting: 0 failed or closed, 1 not all there yet, 2 read. The
// block may be partly filled on 1, so its content counts only on 2. Nothing past n is taken: if
// the 12-byte reply and a 50-byte packet arrive together, the 50 bytes stay queued for ReadStream.
int32_t vxSocket::ReadExact(uint8_t* block, int32_t n) {
  if (bw::Net_SocketKindIsWebSocket(kind)) {
    if (wsClient == nullptr) return 0;
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    bool text = false;
    if (!wsClient->Receive(&bytes, &length, &text)) return wsClient->IsClosed() ? 0 : 1;
    // A WebSocket message arrives whole, so one of another length cannot be completed by waiting
    // and fails at once.
    if (length != n) return 0;
    std::memcpy(block, bytes, static_cast<size_t>(n));
    return 2;
  }
  if (handle < 0) return 0;
  // Peek first, so a greeting that arrives in pieces is read whole once it is all there.
  const ssize_t seen = recv(handle, block, static_cast<size_t>(n), MSG_PEEK | MSG_DONTWAIT);
  // A stream peek that returns 0 means the peer has closed its side.
  if (seen == 0) return 0;
  if (seen < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 1 : 0;
  if (seen < n) return 1;
  return Recv(block, n, 0) == n ? 2 : 0;
}

// Invariants of the walk: each call consumes at least one byte or returns false, so a caller's
// loop always ends; on a stream, bytes that do not yet make a whole message stay in `pending`
// and lead the next read; a datagram is never kept (whatever it holds is handed on as it is).
// A stream that announces a message larger than Net_MaxMessageBytes is marked broken rather
// than held, since waiting for it would hold memory for bytes that may never come.
bool vxSocket::UnpackBWT(const uint8_t** cursor, const uint8_t** end, const uint8_t** message,
                         int32_t* length) {
  // Bytes kept from the last read are put in front of the new ones. The joined copy lives in
  // `work_`, not in `pending`, because keep() below assigns to `pending` from the very range being
  // walked. Later calls of the same walk find pendingCount 0 and leave `work_` alone, so the
  // cursors into it stay valid.
  if (pendingCount > 0) {
    work_.assign(pending.begin(), pending.begin() + pendingCount);
    work_.insert(work_.end(), *cursor, *end);
    pendingCount = 0;
    *cursor = work_.data();
    *end = work_.data() + work_.size();
  }
  const uint8_t* c = *cursor;
  const size_t avail = static_cast<size_t>(*end - c);
  const bool stream = !bw::Net_SocketKindIsDatagram(kind);
  // Hands out a pointer into the walked block, not a copy: the message has to be used before the
  // next read or join overwrites it.
  const auto yield = [&](const uint8_t* at, size_t n, size_t consumed) {
    *message = at;
    *length = static_cast<int32_t>(n);
    *cursor = c + consumed;
    return true;
  };
  // Copies the unfinished rest, since the receive buffer is overwritten by the next read.
  // pendingCount, not the size of `pending`, says whether anything is kept.
  const auto keep = [&] {
    pending.assign(c, *end);
    pendingCount = static_cast<int32_t>(avail);
    *cursor = *end;
    return false;
  };
  // A server's client mid-handshake: the upgrade request goes to the server whole, and the
  // 16-byte client block is cut off exactly, since packets may follow it in the same read.
  if (owner != nullptr && state == bw::kStateWaitingUpgrade) return avail > 0 && yield(c, avail, avail);
  // HandlePacket changes the state before the next call of the walk. Of 40 bytes read here, 16 go
  // out as the client block and the other 24 are then parsed as packets.
  if (owner != nullptr && state == bw::kStateWaitingBlock) {
    if (avail >= 16) return yield(c, 16, 16);
    return avail > 0 ? keep() : false;
  }
  // A raw stream has no framing, so message bounds are just read bounds: two sends may arrive as
  // one message, or one send as two.
  if (raw && stream) return avail > 0 && yield(c, avail, avail);
  if (avail >= 12) {
    // The size word differs between the headers: A counts the payload alone, B counts the whole
    // packet. With size 100, A consumes 112 bytes and yields 100 without the header, while B
    // consumes 100 and yields all of them, header included, which HandlePacket needs to recognise
    // a debugger packet.
    const uint32_t magic = bw::Net_ReadU32LE(c), headerSize = bw::Net_ReadU32LE(c + 4), size = bw::Net_ReadU32LE(c + 8);
    if (magic == bw::kPacketMagicA && headerSize == 12) {
      if (size > bw::Net_MaxMessageBytes()) {
        if (stream) {
          bw::Console_DebugPrintf("Socket(%d): Packet of %u bytes is too large, closing the connection.\n", id, size);
          broken = true;
          *cursor = *end;
          return false;
        }
        return yield(c, avail, avail);
      }
      // An A packet with size 0 is a valid empty message that consumes its 12 bytes. If the
      // payload is not all there, control falls to the end, where a stream keeps the bytes and a
      // datagram is handed on whole, header included.
      if (avail >= 12 + size_t(size)) return yield(c + 12, size, 12 + size_t(size));
    } else if (magic == bw::kPacketMagicB && headerSize == 44) {
      // A total shorter than its own header would consume nothing and never end the walk.
      if (size < 44 || size > bw::Net_MaxMessageBytes() + 44) {
        if (!stream) return yield(c, avail, avail);
        bw::Console_DebugPrintf("WARNING: Discarding malformed data on socket %d - are you mixing raw/non-raw network APIs?\n",
                                     id);
        // Only an oversized total breaks the connection. For a total below 44, the bytes at hand
        // are dropped and the stream goes on.
        broken = size > bw::Net_MaxMessageBytes() + 44;
        *cursor = *end;
        return false;
      }
      if (avail >= size) return yield(c, size, size);
    } else if (stream) {
      // Without a header there is no telling where the next message starts: the read is dropped.
      bw::Console_DebugPrintf("WARNING: Discarding malformed data on socket %d - are you mixing raw/non-raw network APIs?\n",
                                   id);
      *cursor = *end;
      return false;
    } else {
      return yield(c, avail, avail);
    }
  }
  if (!stream) return avail > 0 && yield(c, avail, avail);
  return avail > 0 ? keep() : false;
}

// Reads what waits and hands on each message, to the server if there is one, else to DeliverData.
// False means the connection is finished, and vxServer::ProcessStream then frees the client. True
// therefore also covers the case where the server has already freed it.
bool vxSocket::ReadStream(vxServer* server) {
  // A WebSocket client: its messages arrive whole from wsClient, each carrying the packet
  // framing (or raw bytes) inside.
  if (bw::Net_SocketKindIsWebSocket(kind) && owner == nullptr) {
    if (wsClient == nullptr) return false;
    bool any = false;
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    bool text = false;
    while (wsClient != nullptr && wsClient->Receive(&bytes, &length, &text)) {
      any = true;
      const uint8_t* cursor = bytes;
      const uint8_t* end = bytes + length;
      const uint8_t* message = nullptr;
      int32_t size = 0;
      if (!UnpackBWT(&cursor, &end, &message, &size)) {
        bw::Console_DebugPrintf("Got a WebSocket message, but UnpackBWT() didn't like it, dropping!\n");
        continue;
      }
      if (server != nullptr) {
        // HandlePacket returns false after this socket has been deleted, so leave at once without
        // touching a member.
        if (!server->HandlePacket(this, message, size, text ? 2 : 1)) return true;
      } else {
        DeliverData(size, message, text ? 2 : 1);
      }
    }
    return any;
  }
  if (receiveBuffer.empty()) return false;
  // Everything waiting is read in one go, growing the buffer to fit (plus 16 KiB of slack), so a
  // message is cut out of one contiguous block.
  int32_t total = 0;
  for (;;) {
    const int32_t waiting = Available();
    if (waiting <= 0) break;
    const int32_t room = static_cast<int32_t>(receiveBuffer.size()) - total;
    // With a 4096-byte buffer and 10,000 bytes waiting, this grows it by 5904 + 16384 to 26,384.
    // The block may move, so pointers into it are taken only after the loop.
    if (waiting > room) receiveBuffer.resize(receiveBuffer.size() + size_t(waiting - room) + 16384);
    const int32_t r = Recv(receiveBuffer.data() + total, waiting, 0);
    if (r <= 0) break;
    total += r;
    // Everything announced has been taken. Bytes that arrived meanwhile wait for the next poll, so
    // a fast sender cannot keep this loop running.
    if (r == waiting) break;
  }
  // A socket that polls readable but has no bytes has been closed by its peer.
  if (total == 0) return false;
  const uint8_t* cursor = receiveBuffer.data();
  const uint8_t* end = cursor + total;
  // A WebSocket server's client: frames first, then the packet framing inside each message.
  if (owner != nullptr && kind == bw::kSocketWs) {
    const uint8_t* frame = nullptr;
    int32_t frameLength = 0;
    bool isText = false;
    while (DecodeWebSocketFrames(&cursor, &end, &frame, &frameLength, &isText)) {
      const uint8_t* mc = frame;
      const uint8_t* me = frame + frameLength;
      const uint8_t* message = nullptr;
      int32_t size = 0;
      // One WebSocket message may hold several packets, and a packet may run over into the next
      // message, its first part waiting in `pending`.
      while (UnpackBWT(&mc, &me, &message, &size)) {
        if (server == nullptr) {
          DeliverData(size, message, isText ? 2 : 1);
        } else if (!server->HandlePacket(this, message, size, isText ? 2 : 1)) {
          // The socket is already deleted here, so `broken` below must not be read.
          return true;
        }
      }
      if (broken) return false;
    }
    return !broken;
  }
  const uint8_t* message = nullptr;
  int32_t size = 0;
  while (UnpackBWT(&cursor, &end, &message, &size)) {
    if (server == nullptr) {
      DeliverData(size, message, -1);
    } else if (!server->HandlePacket(this, message, size, -1)) {
      return true;
    }
  }
  // Packets cut out before the oversized one have already been delivered by now.
  return !broken;
}

void vxSocket::ReadDatagrams() {
  // One datagram per pass; the loop ends when none waits or a read fails.
  for (;;) {
    const int32_t waiting = Available();
    if (waiting <= 0) {
      // A zero-length datagram still waits to be taken off the queue.
      uint8_t probe;
      // Available gives 0 both for an empty queue and for an empty datagram at its head; the peek
      // tells them apart. An empty datagram is then taken off by RecvFrom, whose 0 ends this call
      // without an event, and the rest of the queue waits for the next one.
      if (recv(handle, &probe, 1, MSG_PEEK | MSG_DONTWAIT) < 0) return;
    }
    if (waiting > static_cast<int32_t>(receiveBuffer.size())) receiveBuffer.resize(receiveBuffer.size() + 32768);
    const char* sender = nullptr;
    int32_t senderPort = 0;
    const int32_t r = RecvFrom(receiveBuffer.data(), static_cast<int32_t>(receiveBuffer.size()), MSG_DONTWAIT,
                               &sender, &senderPort);
    if (r <= 0) return;
    std::snprintf(addressText, sizeof addressText, "%.63s", sender);
    port = senderPort;
    const uint8_t* cursor = receiveBuffer.data();
    const uint8_t* end = cursor + r;
    if (reliable) {
      // `end` is not moved, so the returned pointer has to lie inside receiveBuffer. Null means
      // there is nothing to deliver from this datagram.
      cursor = bw::Rely_Unwrap(id, receiveBuffer.data(), r, sender, senderPort);
      if (cursor == nullptr) continue;
    }
    const uint8_t* message = nullptr;
    int32_t size = 0;
    // Called once, not in a loop: a datagram yields one message, and whatever follows a complete
    // packet inside it is left out.
    if (UnpackBWT(&cursor, &end, &message, &size))
      DeliverData(size, message, -1);
    else
      bw::Console_DebugPrintf("Got a UDP packet, but UnpackBWT() didn't like it, dropping!\n");
  }
}

// Copies the message into a new buffer and posts its index, because `bytes` usually points into a
// block that the next read reuses. messageType is 2 for WebSocket text, 1 for WebSocket binary and
// -1 for other sockets.
void vxSocket::DeliverData(int32_t length, const uint8_t* bytes, int32_t messageType) {
  if (bytes == nullptr) bytes = receiveBuffer.data();
  if (bw::Base_Switches().networkDebug) {
    bw::Console_DebugPrintf("RCV : ");
    bw::Network_DumpBytes(bytes, length);
  }
  // A socket without a table row, such as a debugger link client, has no id to post an event
  // under.
  if (id < 0) return;
  const int32_t index = bw::Buffer_Create(length, buffer_fixed, 1);
  IBuffer* buffer = bw::Buffer_Get(index);
  if (buffer == nullptr) return;
  if (length > 0) std::memcpy(buffer->m_pData, bytes, static_cast<size_t>(length));
  // The memcpy goes past the buffer's own write methods, so the used size is set by hand.
  buffer->m_UsedSize = length;
  bw::Network_PostDataEvent(id, index, length, messageType);
}

int32_t vxSocket::SendPacket(const uint8_t* data, int32_t length) {
  if (bw::Base_Switches().networkDebug) {
    bw::Console_DebugPrintf("WRI : ");
    bw::Network_DumpBytes(data, length);
  }
  // Header and payload are joined so that they leave in one Send. The result is Send's own and
  // counts the header: 112 for a payload of 100 sent whole. sendBuffer only grows here and may be
  // longer than this packet, hence `total` and not its size is passed on.
  const size_t total = size_t(length) + 12;
  if (sendBuffer.size() < total) sendBuffer.resize(total);
  bw::Net_WriteU32LE(sendBuffer.data(), bw::kPacketMagicA);
  bw::Net_WriteU32LE(sendBuffer.data() + 4, 12);
  bw::Net_WriteU32LE(sendBuffer.data() + 8, uint32_t(length));
  if (length > 0) std::memcpy(sendBuffer.data() + 12, data, size_t(length));
  return Send(sendBuffer.data(), static_cast<int32_t>(total));
}

int32_t vxSocket::SendDatagram(const char* address, int32_t portNumber, const uint8_t* data, int32_t length,
                               bool withHeader) {
  if (length < 0) return -1;
  const size_t total = size_t(length) + (withHeader ? 12 : 0);
  if (sendBuffer.size() < total) sendBuffer.resize(total);
  uint8_t* at = sendBuffer.data();
  if (withHeader) {
    bw::Net_WriteU32LE(at, bw::kPacketMagicA);
    bw::Net_WriteU32LE(at + 4, 12);
    bw::Net_WriteU32LE(at + 8, uint32_t(length));
    at += 12;
  }
  if (length > 0) std::memcpy(at, data, size_t(length));
  const int32_t r = SendTo(address, portNumber, sendBuffer.data(), static_cast<int32_t>(total));
  // Success reports the full datagram size, header included, whatever non-negative count SendTo
  // gave.
  return r < 0 ? r : static_cast<int32_t>(total);
}

// With header A the payload is copied once into a framed block (an allocation per send).
int32_t vxSocket::SendWebSocket(const uint8_t* data, int32_t length, bool withHeader, bool text) {
  if ((owner == nullptr && wsClient == nullptr) || length < 0) return -1;
  // The header cannot be put in front of the payload in sendBuffer, because WebSocket_WriteFrame
  // writes the finished frame there and would overwrite its own input.
  std::vector<uint8_t> framed;
  const uint8_t* payload = data;
  int32_t size = length;
  if (withHeader) {
    framed.resize(size_t(length) + 12);
    bw::Net_WriteU32LE(framed.data(), bw::kPacketMagicA);
    bw::Net_WriteU32LE(framed.data() + 4, 12);
    bw::Net_WriteU32LE(framed.data() + 8, uint32_t(length));
    if (length > 0) std::memcpy(framed.data() + 12, data, size_t(length));
    payload = framed.data();
    size = length + 12;
  }
  bool ok = false;
  if (owner != nullptr) {
    int32_t blockSize = static_cast<int32_t>(sendBuffer.size());
    // blockSize goes in as the room available and comes back as the size needed or written. When
    // the first try does not fit, the buffer grows to that size and the frame is written again.
    if (!bw::WebSocket_WriteFrame(sendBuffer.data(), &blockSize, payload, size, text)) {
      sendBuffer.resize(size_t(blockSize));
      bw::WebSocket_WriteFrame(sendBuffer.data(), &blockSize, payload, size, text);
    }
    ok = Send(sendBuffer.data(), blockSize) == blockSize;
  } else {
    ok = wsClient->Send(payload, size, text);
  }
  // Unlike SendPacket, this reports the payload length alone, without header or frame bytes. A
  // frame that was sent only in part counts as a failure.
  return ok ? length : -1;
}
