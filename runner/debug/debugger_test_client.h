#pragma once
// Test support: the IDE's side of the debugger link, over a blocking loopback TCP socket with a
// receive time-out.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/debug/debugger_link.h"
#include "runner/debug/debugger_packet.h"
#include "runner/net/vx_socket.h"
#include "runner/value/rvalue.h"

namespace bw::debugger_testing {

// The IDE's side of the link, over a blocking TCP socket with a receive time-out.
class TestClient {
 public:
  // Connects and takes the greeting, without logging in.
  bool Open(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    std::vector<uint8_t> greeting = Receive(size_t(kGreetingSize));
    return greeting.size() == size_t(kGreetingSize);
  }
  bool Connect(int port) {
    if (!Open(port)) return false;
    DebugReply login;
    login.U32(kClientWord1);
    login.U32(kClientWord2);
    login.U32(16);
    login.U32(0);
    SendAll(login.bytes);
    std::vector<uint8_t> reply = Receive(12);
    return reply.size() == 12 && DebugLoadU32(reply.data()) == kServerWord1;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  ~TestClient() { Close(); }

  // A command packet: the 44-byte header (magic, 44, size, command, fields, padding).
  void Send(uint32_t command, const std::vector<uint8_t>& fields = {}) {
    DebugReply p;
    p.U32(kDebugPacketMagic);
    p.U32(kDebugHeaderSize);
    p.U32(0);
    p.U32(command);
    p.Raw(fields.data(), fields.size());
    while (p.size() < kDebugHeaderSize) p.U32(0);
    p.PatchU32(8, uint32_t(p.size()));
    SendAll(p.bytes);
  }
  // One reply: magic, size, then the rest; the bytes after the size word.
  std::vector<uint8_t> Reply() {
    std::vector<uint8_t> head = Receive(8);
    if (head.size() != 8 || DebugLoadU32(head.data()) != kDebugPacketMagic) return {};
    return Receive(DebugLoadU32(head.data() + 4) - 8);
  }
  // Asks for the frame status until the game reports itself paused.
  bool WaitPaused() {
    for (int i = 0; i < 500; ++i) {
      DebugReply f;
      f.U32(7);
      f.S32(0);
      Send(1, f.bytes);
      std::vector<uint8_t> r = Reply();
      if (r.size() < 12) return false;
      if (DebugLoadU32(r.data()) == 1 && DebugLoadU32(r.data() + 4) == 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  void SendAll(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += size_t(n);
    }
  }
  std::vector<uint8_t> Receive(size_t count) {
    std::vector<uint8_t> out(count);
    size_t done = 0;
    while (done < count) {
      const ssize_t n = recv(fd_, out.data() + done, count - done, 0);
      if (n <= 0) return {};
      done += size_t(n);
    }
    return out;
  }
  int fd_ = -1;
};

// Polls the link on this thread until `done` holds or `micros` pass; whether it holds.
template <class F>
bool PollUntil(F done, int64_t micros = 2000000) {
  const int64_t end = Platform_TimeMicroseconds() + micros;
  while (!done() && Platform_TimeMicroseconds() < end) {
    Debug_NetworkPoll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Each answer of a watch reply as text: a real as %g writes it, a string in quotes, any other kind
// by its number.
inline std::vector<std::string> WatchAnswers(const std::vector<uint8_t>& reply) {
  std::vector<std::string> out;
  DebugPacketReader in(reply.data(), reply.size());
  if (in.U32() != 10) return {"not a watch reply"};
  const uint32_t count = in.U32();
  for (uint32_t i = 0; i < count && !in.failed(); ++i) {
    in.U32();  // id
    const uint32_t kind = in.U32() & KIND_MASK;
    if (kind == KIND_REAL) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", in.F64());
      out.push_back(text);
    } else if (kind == KIND_STRING) {
      out.push_back("'" + in.Text() + "'");
    } else {
      out.push_back("kind " + std::to_string(kind));
    }
  }
  return out;
}

}  // namespace bw::debugger_testing
