// The WebSocket frames of the server side, the accept value and URL parsing.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/net/net_test_support.h"
#include "runner/net/vx_socket.h"
#include "runner/net/websocket_frames.h"
#include "runner/net/websocket_url.h"

namespace bw::net_testing {
namespace {

// A masked client frame.
std::string Frame(uint8_t first, const std::string& payload) {
  uint8_t header[kMaxFrameHeader];
  const uint8_t key[4] = {0x11, 0x22, 0x33, 0x44};
  // The header writer sets FIN and puts the key in its last four bytes. Byte 0 is then
  // overwritten, so a test picks FIN and opcode itself: 0x01 is a text frame with more fragments
  // to come, 0x80 the final continuation.
  const int32_t n = Net_WebSocketFrameHeader(header, 0, payload.size(), key);
  header[0] = first;
  std::string out(reinterpret_cast<char*>(header), size_t(n));
  for (size_t i = 0; i < payload.size(); ++i) out += static_cast<char>(payload[i] ^ key[i & 3]);
  return out;
}

// Holds a copy, because the decoder's bytes stay valid only until its next call.
struct Decoded {
  std::string bytes;
  bool text;
};

// A client of a WebSocket server, upgraded, writing what it sends into a socket pair.
class ServerClientFrames : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds_);
    s_ = std::make_unique<vxSocket>(fds_[0], kSocketWs, true);
    s_->owner = &server_;
    // In the connected state the decoder reads frames at once; while waiting for the upgrade it
    // would look for a request's blank line first.
    s_->state = kStateConnected;
  }
  void TearDown() override {
    s_->owner = nullptr;
    s_.reset();
    close(fds_[1]);
    NetFixture::TearDown();
  }
  // One call stands for one read. The string is taken by value because the decoder unmasks in
  // place, which must not change the caller's bytes. What is left incomplete stays in s_ for the
  // next call.
  std::vector<Decoded> Decode(std::string read) {
    std::vector<Decoded> out;
    const auto* cursor = reinterpret_cast<const uint8_t*>(read.data());
    const auto* end = cursor + read.size();
    const uint8_t* message = nullptr;
    int32_t length = 0;
    bool text = false;
    while (s_->DecodeWebSocketFrames(&cursor, &end, &message, &length, &text))
      out.push_back({std::string(reinterpret_cast<const char*>(message), size_t(length)), text});
    return out;
  }
  std::string Sent() {
    char block[256];
    // Without MSG_DONTWAIT a test that expects no answer would hang here; now it gets an empty
    // string.
    const ssize_t n = recv(fds_[1], block, sizeof block, MSG_DONTWAIT);
    return n > 0 ? std::string(block, size_t(n)) : std::string();
  }
  int fds_[2] = {-1, -1};
  vxServer server_{true};
  std::unique_ptr<vxSocket> s_;
};

TEST_F(ServerClientFrames, FragmentsJoinIntoOneMessageAndPingsAreAnswered) {
  // A short masked frame has 6 bytes of header, so the first takes 9 bytes and a cut at 12 leaves
  // 3 bytes of the second. The ping sits between fragments to show that it leaves the assembly
  // alone, and 300 bytes need the 16-bit length.
  const std::string read = Frame(0x01, "Hel") + Frame(0x00, "lo, ") + Frame(0x89, "ping") + Frame(0x80, "you") +
                           Frame(0x82, std::string(300, 'x'));
  // Split inside the second frame: the rest waits for the next read.
  auto first = Decode(read.substr(0, 12));
  EXPECT_TRUE(first.empty());
  auto rest = Decode(read.substr(12));
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].bytes, "Hello, you");
  // The last fragment has opcode 0, so the type must be remembered from the first one.
  EXPECT_TRUE(rest[0].text);
  EXPECT_EQ(rest[1].bytes, std::string(300, 'x'));
  EXPECT_FALSE(rest[1].text);
  EXPECT_EQ(Sent(), std::string("\x8A\x04ping", 6));
}

TEST_F(ServerClientFrames, CloseUnknownOpcodeAndOversizedFrames) {
  // 0x03E8 is 1000. The text frame behind the close is dropped with the rest of the read.
  EXPECT_TRUE(Decode(Frame(0x88, std::string("\x03\xE8", 2)) + Frame(0x81, "lost")).empty());
  EXPECT_TRUE(Printed("Connection closed, error code 1000."));
  EXPECT_EQ(Sent(), std::string("\x88\x02\x03\xE8", 4));  // the close is answered
  EXPECT_TRUE(Decode(Frame(0x83, "x")).empty());
  EXPECT_TRUE(Printed("Unknown WebSocket opcode 3"));
  EXPECT_FALSE(s_->broken);
  // 2^40 bytes announced: the client is closed instead of held.
  std::string huge = "\x82\xFF";
  // 0xFF announced a mask and an eight-byte length. The size is refused before the decoder checks
  // for the mask key, so these ten bytes are enough.
  for (int i = 0; i < 8; ++i) huge += static_cast<char>(i == 3 ? 1 : 0);
  EXPECT_TRUE(Decode(huge).empty());
  EXPECT_TRUE(s_->broken);
  EXPECT_EQ(s_->partialFrame.length, 0);
}

TEST(WebSocketAccept, MatchesTheStandardsExample) {
  // The key is hashed as the text it arrives in, without decoding the base64.
  EXPECT_EQ(Net_WebSocketAcceptValue("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketWriteFrame, AsksForRoomThenWrites) {
  int32_t size = 4;
  const std::string payload(200, 'p');
  EXPECT_FALSE(WebSocket_WriteFrame(nullptr, &size, reinterpret_cast<const uint8_t*>(payload.data()), 200, true));
  // 200 is over 125, so the header takes 4 bytes: 4 + 200 = 204.
  EXPECT_EQ(size, 204);
  std::vector<uint8_t> block(static_cast<size_t>(size));
  EXPECT_TRUE(WebSocket_WriteFrame(block.data(), &size, reinterpret_cast<const uint8_t*>(payload.data()), 200, true));
  EXPECT_EQ(block[0], 0x81);
  EXPECT_EQ(block[1], 126);
  EXPECT_EQ(block[3], 200);
}

TEST(WebSocketUrl, ParsesAndRefuses) {
  const struct {
    const char* url;
    bool secureDefault;
    int secure;
    const char* host;
    int port;
    const char* path;
  } good[] = {
      {"ws://h:9000/a?b=1", false, 0, "h", 9000, "/a?b=1"},
      {"ws://h:9000", false, 0, "h", 9000, "/"},
      {"ws://h", true, 0, "h", 80, "/"},
      {"wss://h", false, 1, "h", 443, "/"},
      {"h:81/x", true, 1, "h", 81, "/x"},
      {"h", false, 0, "h", 80, "/"},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.url);
    const WebSocketURL u = WebSocketURL_Parse(c.url, c.secureDefault);
    EXPECT_EQ(u.secure, c.secure);
    EXPECT_EQ(u.host, c.host);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.path, c.path);
  }
  for (const char* bad : {"http://h", "ws://h:65536", "ws://h:/x", "ws://", "ws://h:80x"}) {
    SCOPED_TRACE(bad);
    try {
      WebSocketURL_Parse(bad, false);
      // Reached only when the parse did not throw; it records the failure and lets the remaining
      // URLs run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid WebSocket URL '") + bad + "'");
    }
  }
}

TEST_F(NetFixture, UnparsableWebSocketUrlFailsTheConnect) {
  const double s = N("network_create_socket", {Num(6)});
  EXPECT_EQ(N("network_connect", {Num(s), Str("http://x"), Num(0)}), -1);
  EXPECT_TRUE(Printed("Unable to parse WebSocket URL 'http://x'\n"));
}

}  // namespace
}  // namespace bw::net_testing
