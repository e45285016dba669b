#pragma once
// The client end of a WebSocket connection (kinds ws and wss). Our own implementation runs the
// HTTP upgrade and the frames over a plain non-blocking TCP connection, with TLS through OpenSSL
// for wss; it is driven from the main thread (the socket layer polls it each frame), so it needs
// no thread of its own.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runner/net/websocket_reader.h"
#include "runner/net/websocket_url.h"

class WebSocketClient {
 public:
  virtual ~WebSocketClient() = default;
  // 1 connected, 2 failed, 0 not decided yet.
  virtual int32_t PollConnection() = 0;
  // Waits until the connection is decided or the milliseconds have passed (negative: no limit);
  // then PollConnection's answer.
  virtual int32_t WaitForConnection(int32_t ms) = 0;
  // Queues one message; false when the connection is not up.
  virtual bool Send(const uint8_t* bytes, int32_t length, bool text) = 0;
  // One complete message, valid until the next call.
  virtual bool Receive(const uint8_t** bytes, int32_t* length, bool* isText) = 0;
  virtual bool IsClosed() = 0;
};

struct ssl_st;
struct ssl_ctx_st;

class SocketWebSocketClient : public WebSocketClient {
 public:
  // Starts the connection; a failure only sets the failed state.
  SocketWebSocketClient(int32_t socketId, const WebSocketURL& url, const char* protocol,
                        int32_t timeoutMs);
  ~SocketWebSocketClient() override;
  SocketWebSocketClient(const SocketWebSocketClient&) = delete;
  SocketWebSocketClient& operator=(const SocketWebSocketClient&) = delete;

  int32_t PollConnection() override;
  int32_t WaitForConnection(int32_t ms) override;
  bool Send(const uint8_t* bytes, int32_t length, bool text) override;
  bool Receive(const uint8_t** bytes, int32_t* length, bool* isText) override;
  bool IsClosed() override { return lost_; }

 private:
  enum class Stage { kConnecting, kTls, kRequest, kResponse, kOpen, kFailed };
  void Advance();
  void Fail();
  bool StepConnect();
  bool StepTls();
  bool StepRequest();
  bool StepResponse();
  // Moves queued bytes to the connection; false when it broke.
  bool Flush();
  // Reads what has arrived; false when the connection ended or broke.
  bool Fill();
  // -1 would block, 0 closed or broken, else the bytes moved.
  int32_t RawRead(uint8_t* block, int32_t size);
  int32_t RawWrite(const uint8_t* bytes, int32_t length);
  void QueueFrame(uint8_t opcode, const uint8_t* bytes, int32_t length);
  // Reads frames until a message completes; true when one did.
  bool DecodeNext();
  void LoseConnection();

  // The socket table row, for the log lines.
  int32_t id_;
  WebSocketURL url_;
  std::string protocol_;
  // Kept as given; the connect's deadline is the socket layer's (it polls and gives up).
  int32_t timeoutMs_;
  Stage stage_ = Stage::kConnecting;
  // Owned, non-blocking; -1 after a failure. ssl_ is owned too, null for ws.
  int fd_ = -1;
  ssl_st* ssl_ = nullptr;
  // The Sec-WebSocket-Key sent (base64 of 16 bytes from the mask generator), whose accept value
  // the server must return.
  std::string key_;
  // Bytes queued to go out, of which the first outSent_ have gone.
  std::vector<uint8_t> out_;
  size_t outSent_ = 0;
  // The response's bytes until the upgrade; frames after it.
  std::vector<uint8_t> response_;
  bw::WebSocketReader reader_;
  bool messageReady_ = false;
  // The connection has ended for the game (closed, broken or a bad frame); nothing more is read
  // or sent.
  bool lost_ = false;
  // The close echo has been queued (it goes once).
  bool closeSent_ = false;
  // The xorshift state behind the masks and the key; never 0.
  uint64_t maskState_ = 0;
};
