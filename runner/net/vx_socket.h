#pragma once
// One network endpoint: a non-blocking IPv6 (dual-stack) socket, or for the WebSocket kinds a
// WebSocket client, with everything needed to connect, to frame and unframe packets, to run the
// connection handshake and to hand complete messages to scripts as data events.
//
// Packet header A (script packets, 12 bytes, little-endian): 0xDEADC0DE, 12, payload length.
// Packet header B (debugger packets, 44 bytes): 0xBE11C0DE, 44, total length, 32 bytes owned by
// the debugger protocol; always handed on whole.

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
// 16, 0) and the server reply (server words 1 and 2, 12).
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

enum SocketKind : int32_t {
  kSocketTcp = 0,
  kSocketUdp = 1,
  kSocketBluetooth = 2,
  kSocketWs = 6,
  kSocketWss = 7,
};
inline bool SocketKind_IsStream(int32_t kind) { return kind == 0 || kind == 3 || kind == 6 || kind == 7; }
inline bool SocketKind_IsDatagram(int32_t kind) { return kind == 1 || kind == 4 || kind == 5; }
inline bool SocketKind_IsWebSocket(int32_t kind) { return kind == 6 || kind == 7; }

enum SocketState : int32_t {
  kStateNone = 0,
  kStateWaitingBlock = 1,
  kStateConnected = 2,
  kStateClosed = 3,
  kStateWaitingUpgrade = 4,
};

uint32_t ReadU32LE(const uint8_t* p);
void WriteU32LE(uint8_t* p, uint32_t v);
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
  int32_t Create();
  int32_t Bind(const sockaddr* address, int32_t length);
  // Binds to the IPv6 any-address and the port.
  int32_t BindAny(int32_t port);
  int32_t Listen(int32_t backlog);
  int Accept();
  int32_t AvoidTimeWait();
  int32_t SetTimeouts(int32_t receiveMs, int32_t sendMs);
  int32_t Available();
  int32_t Recv(uint8_t* block, int32_t size, int32_t flags);
  int32_t Send(const uint8_t* data, int32_t length);
  // The sender's text stays valid until the next call.
  int32_t RecvFrom(uint8_t* block, int32_t size, int32_t flags, const char** senderText,
                   int32_t* senderPort);
  int32_t SendTo(const char* address, int32_t port, const uint8_t* data, int32_t length);
  int32_t PollConnect();
  void FetchPeerAddress();
  int32_t Connect(const char* address, int32_t port);
  int32_t SendBroadcast(int32_t port, const uint8_t* data, int32_t length);
  void SetMulticast(bool on);
  void UpdateMulticastGroups(const std::set<uint32_t>& interfaces);

  // Connecting and the handshake.
  int32_t ConnectWrap(const char* address, int32_t port, bool handshake);
  int32_t ProcessBWTHandshake();
  void UpdateConnection();

  // Receiving.
  bool ReadStream(vxServer* server);
  void ReadDatagrams();
  int32_t ReadExact(uint8_t* block, int32_t n);
  // Cuts the next message out of received bytes (which may move to the pending block).
  bool UnpackBWT(const uint8_t** cursor, const uint8_t** end, const uint8_t** message,
                 int32_t* length);
  // Message type -1 for none, 1 binary, 2 text.
  void DeliverData(int32_t length, const uint8_t* bytes, int32_t messageType);
  // Server side: the next complete WebSocket message of a client of a WebSocket server.
  bool DecodeWebSocketFrames(const uint8_t** cursor, const uint8_t** end, const uint8_t** message,
                             int32_t* length, bool* isText);

  // Sending.
  int32_t SendPacket(const uint8_t* data, int32_t length);
  int32_t SendDatagram(const char* address, int32_t port, const uint8_t* data, int32_t length,
                       bool withHeader);
  int32_t SendWebSocket(const uint8_t* data, int32_t length, bool withHeader, bool text);

  bool HasHandle() const { return handle >= 0; }

  // Fields.
  int handle = -1;
  int32_t kind = 0;
  int32_t flags = 0;
  int32_t peerLength = 0;
  sockaddr_in6 peer{};
  int32_t state = bw::kStateNone;
  bool debuggerLink = false;
  bool connectPending = false;
  bool webSocketConnectPending = false;
  bool handshakeAsked = false;
  bool handshakeAskedForStart = false;
  bool handshakeRunning = false;
  bool reliable = false;
  bool raw = false;
  bool multicast = false;
  bool broadcastSet = false;
  int32_t handshakeStep = 0;
  int64_t handshakeStepStart = 0;
  int64_t connectStart = 0;
  // When the client of a server was accepted: its handshake must finish within the connect
  // timeout from here.
  int64_t acceptTime = 0;
  IBuffer* debugBuffer = nullptr;
  std::vector<uint8_t> receiveBuffer;
  std::vector<uint8_t> sendBuffer;
  std::vector<uint8_t> pending;
  int32_t pendingCount = 0;
  SocketBuffer partialFrame;
  int32_t id = -1;
  char addressText[64] = {};
  int32_t port = 0;
  int32_t otherPort = 0;
  int32_t receiveTimeout = 120;
  int32_t sendTimeout = 120;
  char* protocol = nullptr;
  std::unique_ptr<WebSocketURL> url;
  WebSocketClient* wsClient = nullptr;
  vxServer* owner = nullptr;
  std::vector<uint8_t> assembly;
  int32_t assemblyFilled = 0;
  bool assemblyText = false;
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
