// The WebSocket client end: the connect stages (TCP, TLS, the HTTP upgrade) stepped without
// blocking, masked frames out, the reader's messages in. Main thread only (the socket layer
// calls it from the built-ins and Network_Poll); the only waits are WaitForConnection's, for a
// synchronous connect, in 10 ms polls.

#include "runner/net/websocket_client.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/monotonic_clock.h"
#include "platform/tls_library.h"
#include "runner/io/base64.h"
#include "runner/net/socket_address.h"
#include "runner/net/socket_errors.h"
#include "runner/net/vx_socket.h"
#include "runner/net/websocket_frames.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Response headers longer than this are not a WebSocket server's: the connect fails.
constexpr size_t kMaxResponseBytes = 16384;

// One context for every secure connection, made by the first: it checks the server's
// certificate against the system's trust store and refuses anything older than TLS 1.2.
ssl_ctx_st* TlsContext() {
  static SSL_CTX* ctx = [] {
    SSL_CTX* c = SSL_CTX_new(TLS_client_method());
    if (c != nullptr) {
      SSL_CTX_set_default_verify_paths(c);
      SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
      SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
    }
    return c;
  }();
  return ctx;
}

// Never 0: xorshift stays at 0 forever from a zero state.
uint64_t Seed() {
  uint64_t s = 0;
  if (getrandom(&s, sizeof s, 0) != sizeof s) s = static_cast<uint64_t>(Platform_TimeMicroseconds());
  return s | 1;
}

// A client must mask every frame with a key the network cannot predict (RFC 6455 10.3), so the
// keys come from a generator seeded by the system's random source; xorshift is enough, since
// the mask guards against caching proxies, not against the server.
uint32_t NextMask(uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return static_cast<uint32_t>(state >> 16);
}

}  // namespace
}  // namespace bw

SocketWebSocketClient::SocketWebSocketClient(int32_t socketId, const WebSocketURL& url, const char* protocol,
                                             int32_t timeoutMs)
    : id_(socketId), url_(url), protocol_(protocol != nullptr ? protocol : ""), timeoutMs_(timeoutMs) {
  maskState_ = bw::Seed();
  auto to = bw::SocketAddress_Resolve(url_.host.c_str());
  if (!to) {
    bw::Console_DebugPrintf("Socket(%d): WebSocket connection failed (error code %u)\n", id_,
                                 static_cast<unsigned>(bw::Net_LastError()));
    Fail();
    return;
  }
  to->sin6_port = htons(static_cast<uint16_t>(url_.port));
  fd_ = socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    bw::Console_DebugPrintf("Socket(%d): Error opening WebSocket connection (error code %u)\n", id_,
                                 static_cast<unsigned>(bw::Net_TakeErrno()));
    Fail();
    return;
  }
  int zero = 0, one = 1;
  setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(to.get()), sizeof *to) != 0 && errno != EINPROGRESS) {
    bw::Console_DebugPrintf("Socket(%d): WebSocket connection failed (error code %u)\n", id_,
                                 static_cast<unsigned>(bw::Net_TakeErrno()));
    Fail();
    return;
  }
  uint8_t nonce[16];
  for (int i = 0; i < 16; i += 4) {
    const uint32_t r = bw::NextMask(maskState_);
    std::memcpy(nonce + i, &r, 4);
  }
  char keyText[32];
  bw::Base64_Encode(nonce, 16, keyText, sizeof keyText);
  key_ = keyText;
}

SocketWebSocketClient::~SocketWebSocketClient() {
  if (ssl_ != nullptr) SSL_free(ssl_);
  if (fd_ >= 0) close(fd_);
}

void SocketWebSocketClient::Fail() {
  stage_ = Stage::kFailed;
  if (ssl_ != nullptr) SSL_free(ssl_);
  ssl_ = nullptr;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int32_t SocketWebSocketClient::RawRead(uint8_t* block, int32_t size) {
  if (ssl_ != nullptr) {
    const int r = SSL_read(ssl_, block, size);
    if (r > 0) return r;
    const int err = SSL_get_error(ssl_, r);
    return (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) ? -1 : 0;
  }
  const ssize_t r = recv(fd_, block, static_cast<size_t>(size), MSG_DONTWAIT);
  if (r > 0) return static_cast<int32_t>(r);
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return -1;
  return 0;
}

int32_t SocketWebSocketClient::RawWrite(const uint8_t* bytes, int32_t length) {
  if (ssl_ != nullptr) {
    const int r = SSL_write(ssl_, bytes, length);
    if (r > 0) return r;
    const int err = SSL_get_error(ssl_, r);
    return (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) ? -1 : 0;
  }
  const ssize_t r = send(fd_, bytes, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (r > 0) return static_cast<int32_t>(r);
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return -1;
  return 0;
}

// Writes what is queued without blocking: true when it is all out or the socket would block
// (the rest goes out on a later send or poll), false only when the connection is gone.
bool SocketWebSocketClient::Flush() {
  while (outSent_ < out_.size()) {
    const size_t chunk = out_.size() - outSent_ > (1u << 20) ? (1u << 20) : out_.size() - outSent_;
    const int32_t r = RawWrite(out_.data() + outSent_, static_cast<int32_t>(chunk));
    if (r < 0) return true;
    if (r == 0) return false;
    outSent_ += size_t(r);
  }
  out_.clear();
  outSent_ = 0;
  return true;
}

// Reads at most about 1 MiB a call, so one fast sender cannot hold the frame; the rest stays in
// the system's buffer for the next call.
bool SocketWebSocketClient::Fill() {
  uint8_t block[16384];
  size_t taken = 0;
  for (;;) {
    const int32_t r = RawRead(block, sizeof block);
    if (r < 0) return true;
    if (r == 0) return false;
    if (stage_ == Stage::kOpen)
      reader_.Append(block, size_t(r));
    else
      response_.insert(response_.end(), block, block + r);
    // Enough for the next decode; the rest waits in the system's buffer.
    taken += size_t(r);
    if (taken > (1u << 20)) return true;
  }
}

// Each Step returns true when it moved to the next stage (Advance then tries that one at once),
// false when it must wait for the socket or has failed (stage kFailed).
bool SocketWebSocketClient::StepConnect() {
  pollfd p{fd_, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  int err = 0;
  socklen_t size = sizeof err;
  getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &size);
  if (err != 0) {
    bw::Console_DebugPrintf("Socket(%d): WebSocket connection failed (error code %u)\n", id_,
                                 static_cast<unsigned>(bw::Net_ErrorFromErrno(err)));
    Fail();
    return false;
  }
  if (url_.secure) {
    // The TLS libraries are opened by the first secure connection; without them it fails alone.
    if (std::string error; !bw::host::TlsLibrary_Open(&error)) {
      bw::Console_DebugPrintf("Socket(%d): Error opening WebSocket connection (%s)\n", id_, error.c_str());
      Fail();
      return false;
    }
    ssl_ = SSL_new(bw::TlsContext());
    if (ssl_ == nullptr) {
      bw::Console_DebugPrintf("Socket(%d): Error opening WebSocket connection (error code %u)\n", id_, 0u);
      Fail();
      return false;
    }
    SSL_set_fd(ssl_, fd_);
    // The certificate must name the host: by address for an address, else by name (sent too).
    in6_addr numeric{};
    if (inet_pton(AF_INET, url_.host.c_str(), &numeric) == 1 || inet_pton(AF_INET6, url_.host.c_str(), &numeric) == 1) {
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), url_.host.c_str());
    } else {
      SSL_set_tlsext_host_name(ssl_, url_.host.c_str());
      SSL_set1_host(ssl_, url_.host.c_str());
    }
    stage_ = Stage::kTls;
  } else {
    stage_ = Stage::kRequest;
  }
  return true;
}

bool SocketWebSocketClient::StepTls() {
  const int r = SSL_connect(ssl_);
  if (r == 1) {
    stage_ = Stage::kRequest;
    return true;
  }
  const int err = SSL_get_error(ssl_, r);
  if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) return false;
  bw::Console_DebugPrintf("Socket(%d): WebSocket connection failed (error code %u)\n", id_,
                               static_cast<unsigned>(ERR_get_error()));
  Fail();
  return false;
}

// The upgrade request: the port is named in Host only when it is not the scheme's default, and
// an IPv6 host is bracketed.
bool SocketWebSocketClient::StepRequest() {
  std::string host = url_.host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  const bool defaultPort = url_.port == (url_.secure ? 443 : 80);
  std::string request = "GET " + url_.path + " HTTP/1.1\r\nHost: " + host +
                        (defaultPort ? std::string() : ":" + std::to_string(url_.port)) +
                        "\r\nUser-Agent: Brasswick\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: " +
                        key_ + "\r\nSec-WebSocket-Version: 13\r\n";
  if (!protocol_.empty()) request += "Sec-WebSocket-Protocol: " + protocol_ + "\r\n";
  request += "\r\n";
  out_.insert(out_.end(), request.begin(), request.end());
  stage_ = Stage::kResponse;
  if (!Flush()) {
    bw::Console_DebugPrintf("Socket(%d): Error opening WebSocket connection (error code %u)\n", id_,
                                 static_cast<unsigned>(bw::Net_TakeErrno()));
    Fail();
    return false;
  }
  return true;
}

// Waits for the whole header block (up to kMaxResponseBytes), then needs status 101 and the
// accept value of this request's key; header names are compared without case, as HTTP says.
bool SocketWebSocketClient::StepResponse() {
  if (!Flush()) {
    bw::Console_DebugPrintf("Socket(%d): Bad response (error code %u)\n", id_, static_cast<unsigned>(bw::Net_TakeErrno()));
    Fail();
    return false;
  }
  const bool open = Fill();
  const std::string text(response_.begin(), response_.end());
  const size_t end = text.find("\r\n\r\n");
  if (end == std::string::npos) {
    if (!open || text.size() > bw::kMaxResponseBytes) {
      bw::Console_DebugPrintf("Socket(%d): Bad response (error code %u)\n", id_, 0u);
      Fail();
    }
    return false;
  }
  unsigned code = 0;
  std::sscanf(text.c_str(), "HTTP/%*d.%*d %u", &code);
  if (code != 101) {
    bw::Console_DebugPrintf("Socket(%d): Bad HTTP response code from server (%u)\n", id_, code);
    // The body that has arrived, line by line.
    size_t at = end + 4;
    while (at < text.size()) {
      size_t lineEnd = text.find('\n', at);
      if (lineEnd == std::string::npos) lineEnd = text.size();
      bw::Console_DebugPrintf("Socket(%d): %s\n", id_, text.substr(at, lineEnd - at).c_str());
      at = lineEnd + 1;
    }
    Fail();
    return false;
  }
  // The accept value proves that the server read this request as a WebSocket upgrade.
  std::string accept;
  size_t at = 0;
  while (at < end) {
    size_t lineEnd = text.find("\r\n", at);
    const std::string line = text.substr(at, lineEnd - at);
    at = lineEnd + 2;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != "sec-websocket-accept") continue;
    size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    accept = line.substr(v);
  }
  if (accept != bw::Net_WebSocketAcceptValue(key_)) {
    bw::Console_DebugPrintf("Socket(%d): WebSocket upgrade failed (error code %u)\n", id_, 0u);
    Fail();
    return false;
  }
  bw::Console_DebugPrintf("Socket(%d): WebSocket connection established\n", id_);
  stage_ = Stage::kOpen;
  // Frames the server sent right after its answer.
  reader_.Append(response_.data() + end + 4, response_.size() - (end + 4));
  std::vector<uint8_t>().swap(response_);
  return true;
}

// The connection's stages run in one poll as far as the socket lets them without blocking (TCP
// connect, TLS, request, response); the game's frame never waits on a slow server.
void SocketWebSocketClient::Advance() {
  for (;;) {
    bool moved = false;
    switch (stage_) {
      case Stage::kConnecting: moved = StepConnect(); break;
      case Stage::kTls: moved = StepTls(); break;
      case Stage::kRequest: moved = StepRequest(); break;
      case Stage::kResponse: moved = StepResponse(); break;
      default: return;
    }
    if (!moved) return;
  }
}

int32_t SocketWebSocketClient::PollConnection() {
  Advance();
  if (stage_ == Stage::kOpen) return 1;
  return stage_ == Stage::kFailed ? 2 : 0;
}

int32_t SocketWebSocketClient::WaitForConnection(int32_t ms) {
  const int64_t deadline = Platform_TimeMicroseconds() + int64_t(ms) * 1000;
  for (;;) {
    const int32_t r = PollConnection();
    if (r != 0) return r;
    const int64_t left = (deadline - Platform_TimeMicroseconds()) / 1000;
    if (ms >= 0 && left <= 0) return 0;
    short events = POLLIN;
    if (stage_ == Stage::kConnecting || !out_.empty()) events |= POLLOUT;
    pollfd p{fd_, events, 0};
    poll(&p, 1, ms < 0 ? 10 : static_cast<int>(left < 10 ? left : 10));
  }
}

// Every frame a client sends is masked with a fresh key; the frame is appended to out_, so one
// send costs a copy of the payload (and may grow out_).
void SocketWebSocketClient::QueueFrame(uint8_t opcode, const uint8_t* bytes, int32_t length) {
  uint8_t header[bw::kMaxFrameHeader];
  uint8_t mask[4];
  const uint32_t m = bw::NextMask(maskState_);
  std::memcpy(mask, &m, 4);
  const int32_t headerSize = bw::Net_WebSocketFrameHeader(header, opcode, static_cast<uint64_t>(length), mask);
  const size_t at = out_.size();
  out_.resize(at + size_t(headerSize) + size_t(length));
  std::memcpy(out_.data() + at, header, size_t(headerSize));
  uint8_t* payload = out_.data() + at + size_t(headerSize);
  for (int32_t i = 0; i < length; ++i) payload[i] = bytes[i] ^ mask[i & 3];
}

void SocketWebSocketClient::LoseConnection() {
  if (lost_) return;
  bw::Console_DebugPrintf("Socket(%d) - Lost connection to %s\n", id_, url_.host.c_str());
  lost_ = true;
}

bool SocketWebSocketClient::Send(const uint8_t* bytes, int32_t length, bool text) {
  if (stage_ != Stage::kOpen) return false;
  if (lost_) {
    bw::Console_DebugPrintf("Attempted to send packet on closed WebSocket\n");
    return false;
  }
  QueueFrame(text ? 1 : 2, bytes, length);
  if (!Flush()) {
    LoseConnection();
    return false;
  }
  return true;
}

bool SocketWebSocketClient::DecodeNext() {
  for (;;) {
    switch (reader_.Next()) {
      case bw::WebSocketReader::Result::kNeedMore:
        return false;
      case bw::WebSocketReader::Result::kFrame:
        break;
      case bw::WebSocketReader::Result::kMessage:
        return true;
      case bw::WebSocketReader::Result::kPing:
        QueueFrame(10, reader_.Control(), reader_.ControlSize());
        break;
      case bw::WebSocketReader::Result::kClose:
        // The close is echoed once, as the closing handshake asks; the connection is then lost
        // to the game whether or not the echo leaves.
        if (!closeSent_) {
          QueueFrame(8, reader_.Control(), reader_.ControlSize());
          closeSent_ = true;
          Flush();
        }
        LoseConnection();
        return false;
      case bw::WebSocketReader::Result::kBroken:
        bw::Console_DebugPrintf("Socket(%d): Bad WebSocket frame from the server, closing the connection.\n", id_);
        LoseConnection();
        return false;
    }
  }
}

// Also moves a connection still opening on, and flushes what earlier sends left queued, so a
// socket that scripts only read from keeps its pongs and close echo going out.
bool SocketWebSocketClient::Receive(const uint8_t** bytes, int32_t* length, bool* isText) {
  if (stage_ != Stage::kOpen) {
    Advance();
    if (stage_ != Stage::kOpen) return false;
  }
  if (lost_) return false;
  if (!Flush()) {
    LoseConnection();
    return false;
  }
  messageReady_ = DecodeNext();
  while (!messageReady_ && !lost_) {
    const size_t before = reader_.Buffered();
    const bool open = Fill();
    if (reader_.Buffered() == before) {
      // Nothing new: the connection has ended, or nothing more has arrived yet.
      if (!open) LoseConnection();
      break;
    }
    messageReady_ = DecodeNext();
  }
  if (!out_.empty()) Flush();
  if (!messageReady_) return false;
  *bytes = reader_.Message().data();
  *length = static_cast<int32_t>(reader_.Message().size());
  *isText = reader_.IsText();
  return true;
}
