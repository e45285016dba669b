#pragma once
// One network endpoint: a non-blocking IPv6 (dual-stack) socket, or for the WebSocket kinds a
// WebSocket client, with everything needed to connect, to frame and unframe packets, to run the
// connection handshake and to hand complete messages to scripts as data events.
//
// Packet header A (script packets, 12 bytes, little-endian): 0xDEADC0DE, 12, payload length.
// Packet header B (debugger packets, 44 bytes): 0xBE11C0DE, 44, total length, 32 bytes owned by
// the debugger protocol; always handed on whole.
//
// Invariants:
// - Every vxSocket is made, driven and deleted on the main thread; the socket table's rows
//   own them (a debugger link's client, which has no row, is owned by its server) and every
//   call reaches them under SocketMutex.
// - The handle is non-blocking from creation on (a blocking wait would stall the frame); the
//   only waits are the synchronous connect and handshake a script asks for (bounded by the
//   connect timeout), a stream send waiting for room (bounded by the send timeout) and the
//   resolver for a name that is not numeric.
// - Times (connectStart, handshakeStepStart, acceptTime) are Platform_TimeMicroseconds()
//   values; the timeouts set by scripts are milliseconds.
// - Integer results follow the system's style: 0 or a count on success, negative on failure,
//   with the socket error number kept by Net_SetLastError (socket_errors.h).
//
// Called from the network built-ins (script calls), Network_Poll (once a frame, through the
// table) and the servers (vx_server.h) for their clients.

#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class IBuffer;
class vxServer;
class WebSocketClient;
struct WebSocketURL;

namespace bw {
constexpr uint32_t kPacketMagicA = 0xDEADC0DEu;
constexpr uint32_t kPacketMagicB = 0xBE11C0DEu;
constexpr int32_t kHeaderASize = 12;
constexpr int32_t kHeaderBSize = 44;
// The handshake: the server's greeting (with its NUL), the client block (client words 1 and 2,
// 16, 0) and the server reply (server words 1 and 2, 12). The peer (the debugger, another
// game's socket) checks these exact bytes: changing one breaks the handshake with every peer.
constexpr char kGreeting[] = "Bw:Studio-Connect";
constexpr int32_t kGreetingSize = 18;
constexpr uint32_t kClientWord1 = 0xCAFEBABEu;
constexpr uint32_t kClientWord2 = 0xDEAFBEADu;
constexpr uint32_t kServerWord1 = 0xFACEFEEDu;
constexpr uint32_t kServerWord2 = 0xC0DEBA5Eu;
constexpr char kRefusal[] = "Bw:BYE";
// The most bytes one connection may hold for a message that has not fully arrived, and so the
// longest message any framing may announce: a longer one would make the socket hold memory for
// bytes that may never come, so the connection is closed instead (a server's client with its
// disconnect event). A setting; the default is far above any message a game sends.
constexpr uint32_t kDefaultMaxMessageBytes = 16u * 1024u * 1024u;
uint32_t Net_MaxMessageBytes();
void Net_SetMaxMessageBytes(uint32_t bytes);
// The listen backlog of stream servers: connects the system completes before the server takes
// them. A setting.
constexpr int32_t kDefaultListenBacklog = 512;
int32_t Net_ListenBacklog();
void Net_SetListenBacklog(int32_t backlog);

// The kinds scripts pass. 3, 4 and 5 have no system socket here (Create refuses them), but the
// predicates still sort them into the stream or datagram family.
enum SocketKind : int32_t {
  kSocketTcp = 0,
  kSocketUdp = 1,
  kSocketBluetooth = 2,
  kSocketWs = 6,
  kSocketWss = 7,
};
inline bool Net_SocketKindIsStream(int32_t kind) { return kind == 0 || kind == 3 || kind == 6 || kind == 7; }
inline bool Net_SocketKindIsDatagram(int32_t kind) { return kind == 1 || kind == 4 || kind == 5; }
inline bool Net_SocketKindIsWebSocket(int32_t kind) { return kind == 6 || kind == 7; }

// Where a connection stands. A server's client walks WaitingUpgrade (WebSocket servers) ->
// WaitingBlock (unless raw) -> Connected -> Closed; a socket a script connects stays at None,
// its progress kept in the connect and handshake flags instead.
enum SocketState : int32_t {
  kStateNone = 0,
  kStateWaitingBlock = 1,
  kStateConnected = 2,
  kStateClosed = 3,
  kStateWaitingUpgrade = 4,
};

uint32_t Net_ReadU32LE(const uint8_t* p);
void Net_WriteU32LE(uint8_t* p, uint32_t v);
}  // namespace bw

// Bytes held between reads (a frame that has not fully arrived); grows, never shrinks.
struct SocketBuffer {
  std::vector<uint8_t> bytes;
  int32_t length = 0;
  void Assign(const uint8_t* from, int32_t count);
};

class vxSocket {
 public:
  explicit vxSocket(int32_t kind);
  // An accepted handle; buffered gives it a 4,096-byte receive buffer.
  vxSocket(int handle, int32_t kind, bool buffered);
  ~vxSocket();
  vxSocket(const vxSocket&) = delete;
  vxSocket& operator=(const vxSocket&) = delete;

  void Init(int32_t kind);
  void FreeBuffers();
  void Close();

  // System operations on the handle.
  // Opens the handle if there is none (0 when one is already open): dual-stack, non-blocking,
  // no Nagle delay on streams, the socket's timeouts set. -1 for a kind without a system socket.
  int32_t Create();
  // On failure retries once with SO_REUSEADDR, so a port left in TIME_WAIT by an earlier run
  // can be bound again.
  int32_t Bind(const sockaddr* address, int32_t length);
  // Binds to the IPv6 any-address and the port.
  int32_t BindAny(int32_t port);
  int32_t Listen(int32_t backlog);
  int Accept();
  int32_t AvoidTimeWait();
  int32_t SetTimeouts(int32_t receiveMs, int32_t sendMs);
  // The bytes waiting to be read (for a datagram socket, the next datagram's size); -1 on error.
  int32_t Available();
  int32_t Recv(uint8_t* block, int32_t size, int32_t flags);
  // Sends all the bytes, waiting for room up to the send timeout (the one blocking send); the
  // count sent (short when the time ran out or the connection broke part way), -1 when none.
  int32_t Send(const uint8_t* data, int32_t length);
  // The sender's text stays valid until the next call.
  int32_t RecvFrom(uint8_t* block, int32_t size, int32_t flags, const char** senderText,
                   int32_t* senderPort);
  // Resolves the address on every call (a name costs a resolver look-up); 0 sent whole, -1 not
  // resolved, -2 the send failed, -3 sent short.
  int32_t SendTo(const char* address, int32_t port, const uint8_t* data, int32_t length);
  // An asynchronous connect's state without waiting: 1 up, 0 not yet, -1 failed.
  int32_t PollConnect();
  // Fills addressText and otherPort from the connected peer.
  void FetchPeerAddress();
  // A TCP connect. With g_network_async_connect it returns 0 at once and leaves connectPending
  // for the poll; otherwise it waits up to the connect timeout on the main thread (the frame
  // stalls meanwhile). 0 connected or started, -1 failed.
  int32_t Connect(const char* address, int32_t port);
  // To 255.255.255.255 and, on a multicast socket, to FF02::1 on each link-local interface.
  // 0, or the last failure: -1 broadcasting not allowed, -2 a send failed, -3 sent short.
  int32_t SendBroadcast(int32_t port, const uint8_t* data, int32_t length);
  void SetMulticast(bool on);
  void UpdateMulticastGroups(const std::set<uint32_t>& interfaces);

  // Connecting and the handshake.
  // The connect built-ins' common path: TCP or WebSocket, with or without the handshake.
  // Asynchronous (g_network_async_connect): starts and returns 0; the poll finishes it and posts
  // the connect result event. Synchronous: waits, bounded by the connect timeout per step, and
  // keeps the process's own servers polled meanwhile so a game may connect to itself. 0 on
  // success, negative on failure.
  int32_t ConnectWrap(const char* address, int32_t port, bool handshake);
  // One step of the client side of the handshake, never waiting for the peer: 0 failed
  // (format or timeout), 1 still going, 2 done.
  int32_t ProcessBWTHandshake();
  // The per-frame progress of an asynchronous connect and handshake; posts the connect result
  // event (type 4) once it is decided, and closes the connection on failure.
  void UpdateConnection();

  // Receiving.
  // Reads all that waits and hands each whole message to the server (a server's client) or to
  // scripts as a data event (server null). False when nothing could be read (for a server's
  // client: the peer has gone) or the bytes broke the framing; true also when the server
  // dropped the client while handling a message, after which the socket must not be touched.
  bool ReadStream(vxServer* server);
  // Takes every waiting datagram, each delivered as one data event (reliable ones unwrapped,
  // repeats dropped).
  void ReadDatagrams();
  // Exactly n bytes or nothing, never waiting: 0 failed or closed, 1 not all there yet, 2 read.
  // On a plain stream it peeks first, so a block arriving in pieces is taken whole.
  int32_t ReadExact(uint8_t* block, int32_t n);
  // Cuts the next message out of received bytes (which may move to the pending block).
  bool UnpackBWT(const uint8_t** cursor, const uint8_t** end, const uint8_t** message,
                 int32_t* length);
  // Message type -1 for none, 1 binary, 2 text. Copies the bytes into a new buffer handed to
  // the data event (one allocation per message); nothing for a socket without a row.
  void DeliverData(int32_t length, const uint8_t* bytes, int32_t messageType);
  // Server side: the next complete WebSocket message of a client of a WebSocket server.
  bool DecodeWebSocketFrames(const uint8_t** cursor, const uint8_t** end, const uint8_t** message,
                             int32_t* length, bool* isText);

  // Sending.
  // Header A and the payload on a stream; Send's result (it counts the header's 12 bytes).
  int32_t SendPacket(const uint8_t* data, int32_t length);
  // The datagram's size (header included) or SendTo's negative result.
  int32_t SendDatagram(const char* address, int32_t port, const uint8_t* data, int32_t length,
                       bool withHeader);
  // As one WebSocket message: unmasked from a server's client, masked through wsClient from a
  // client. The payload's length (header not counted), or -1.
  int32_t SendWebSocket(const uint8_t* data, int32_t length, bool withHeader, bool text);

  bool HasHandle() const { return handle >= 0; }

  // Fields.
  // The system descriptor; -1 before Create or after Close. A WebSocket client's connection
  // lives in wsClient instead.
  int handle = -1;
  // A SocketKind number.
  int32_t kind = 0;
  // Extra flags joined into every send and receive call; 0 unless a caller sets them.
  int32_t flags = 0;
  // The peer an accept returned (the listening socket's last accept).
  int32_t peerLength = 0;
  sockaddr_in6 peer{};
  // A SocketState; it decides how UnpackBWT and the server read a client's bytes.
  int32_t state = bw::kStateNone;
  // A debugger link's socket: packets with header B go to the debugger's hooks, no row.
  bool debuggerLink = false;
  // An asynchronous TCP connect is under way; UpdateConnection polls it each frame.
  bool connectPending = false;
  // An asynchronous WebSocket connect is under way (wsClient decides it).
  bool webSocketConnectPending = false;
  // Whether ProcessBWTHandshake runs the handshake at all (false: step 0 reports it done).
  bool handshakeAsked = false;
  // An asynchronous connect starts the handshake once it is up (else it reports success).
  bool handshakeAskedForStart = false;
  // The asynchronous handshake is being stepped by UpdateConnection.
  bool handshakeRunning = false;
  // Datagrams go through reliable UDP (reliable_udp.h); set by network_set_config.
  bool reliable = false;
  // No packet header: bytes are sent and delivered as they come, no handshake.
  bool raw = false;
  // Joined to the link-local all-nodes group; broadcasts also go there, on each interface.
  bool multicast = false;
  // SO_BROADCAST has been set (once, by the first broadcast).
  bool broadcastSet = false;
  // 0 not started, 1 waiting for the greeting, 3 waiting for the server's reply.
  int32_t handshakeStep = 0;
  // When the current handshake step began; each step may take the connect timeout.
  int64_t handshakeStepStart = 0;
  // When the connect began; the asynchronous connect fails once the connect timeout passes.
  int64_t connectStart = 0;
  // When the client of a server was accepted: its handshake must finish within the connect
  // timeout from here.
  int64_t acceptTime = 0;
  // A debugger link client's packet buffer (its position reset before each packet); owned.
  IBuffer* debugBuffer = nullptr;
  // Where reads land; grows to what is waiting, never shrinks. Empty means "not read":
  // Network_Poll skips such a socket (a script's socket starts at 64 KiB, an accepted client
  // at 4 KiB).
  std::vector<uint8_t> receiveBuffer;
  // Scratch for framing a send (header A, a WebSocket frame); grows, never shrinks.
  std::vector<uint8_t> sendBuffer;
  // A stream's bytes that do not yet make a whole message (the first pendingCount of them);
  // they lead the next read.
  std::vector<uint8_t> pending;
  int32_t pendingCount = 0;
  // A server's WebSocket client: a frame, or an upgrade request, not fully arrived.
  SocketBuffer partialFrame;
  // The socket table row; -1 for a debugger link's client (no row).
  int32_t id = -1;
  // Numeric text of the other end: the connected peer, or for datagrams the last sender.
  char addressText[64] = {};
  // The other end's port for a connect or a datagram's sender; the listening port for a
  // server's client (whose own remote port is otherPort).
  int32_t port = 0;
  int32_t otherPort = 0;
  // Milliseconds (network_set_timeout), also set on the handle; the send timeout bounds
  // Send's wait for room.
  int32_t receiveTimeout = 120;
  int32_t sendTimeout = 120;
  // The WebSocket sub-protocol asked for; malloc'd and owned (freed by FreeBuffers), or null.
  char* protocol = nullptr;
  // The parsed address of a WebSocket connect.
  std::unique_ptr<WebSocketURL> url;
  // The client end of a ws/wss socket; owned, null until ConnectWrap and after a failure.
  WebSocketClient* wsClient = nullptr;
  // The server that accepted this socket; null for a socket a script made.
  vxServer* owner = nullptr;
  // A server's WebSocket client: the message being joined from fragments (the first
  // assemblyFilled bytes), or the upgrade request handed to the server.
  std::vector<uint8_t> assembly;
  int32_t assemblyFilled = 0;
  bool assemblyText = false;
  // Interface indices whose link-local all-nodes group this socket has joined.
  std::set<uint32_t> joinedGroups;
  // Set when the received bytes announce more than any message may hold, or break the framing
  // in a way no later byte can mend: the connection is to be closed.
  bool broken = false;

 private:
  // The bytes being unpacked when pending bytes were joined with a new read.
  std::vector<uint8_t> work_;
  std::vector<uint8_t> frameWork_;
  void DestroyWebSocketClient();
};
