// Cutting messages out of received bytes: header-A packets, header-B packets, raw streams,
// datagrams and the server's handshake states.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/net/net_test_support.h"
#include "runner/net/vx_socket.h"

namespace bw::net_testing {
namespace {

// Twelve bytes, little-endian: magic at 0, header size at 4, payload size at 8. The caller appends
// the payload, so the announced size can deliberately disagree with what follows.
std::string HeaderA(uint32_t size, uint32_t headerSize = 12, uint32_t magic = kPacketMagicA) {
  std::string h(12, '\0');
  auto* p = reinterpret_cast<uint8_t*>(h.data());
  Net_WriteU32LE(p, magic);
  Net_WriteU32LE(p + 4, headerSize);
  Net_WriteU32LE(p + 8, size);
  return h;
}

// Feeds the reads one after another; every message yielded, in order.
std::vector<std::string> Unpack(vxSocket& s, const std::vector<std::string>& reads) {
  std::vector<std::string> out;
  for (const std::string& read : reads) {
    const auto* cursor = reinterpret_cast<const uint8_t*>(read.data());
    const auto* end = cursor + read.size();
    const uint8_t* message = nullptr;
    int32_t length = 0;
    int guard = 0;
    // The guard counts yielded messages and ends the loop at 100, so a walk that never finishes
    // fails the check below instead of hanging the run. Each message is copied before the next
    // call, so nothing depends on its pointer staying valid.
    while (s.UnpackBWT(&cursor, &end, &message, &length) && ++guard < 100)
      out.emplace_back(reinterpret_cast<const char*>(message), size_t(length));
    EXPECT_LT(guard, 100) << "the walk never ends";
    // A read is used up even when it ends inside a packet; the socket must hold the remainder,
    // since these bytes are not offered again.
    EXPECT_EQ(cursor, end);
  }
  return out;
}

TEST_F(NetFixture, StreamPacketsAreCutAtTheirHeaders) {
  // Header B's size field at offset 8 counts the header too: 44 + 4 for "tail" = 48. Header A's
  // counts the payload alone.
  const std::string b = [] {
    std::string p(44, 'b');
    Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()), kPacketMagicB);
    Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()) + 4, 44);
    Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()) + 8, 48);
    return p + "tail";
  }();
  const struct {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> messages;
  } cases[] = {
      {"two in one read", {HeaderA(2) + "ab" + HeaderA(3) + "cde"}, {"ab", "cde"}},
      {"one over three reads", {HeaderA(5).substr(0, 7), HeaderA(5).substr(7) + "he", "llo"}, {"hello"}},
      {"empty payload", {HeaderA(0)}, {""}},
      {"header B handed on whole", {b}, {b}},
      {"unknown magic dropped, next packet kept", {"xxxxxxxxxxxxxxxx", HeaderA(1) + "z"}, {"z"}},
      {"wrong header size dropped", {HeaderA(1, 16) + "zzzz"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh socket for each case, so bytes held from one cannot complete a packet in the next.
    vxSocket s(kSocketTcp);
    EXPECT_EQ(Unpack(s, c.reads), c.messages);
    EXPECT_FALSE(s.broken);
  }
}

TEST_F(NetFixture, ShortHeaderBTotalIsMalformedNotAnEndlessWalk) {
  // A total below its own header size would yield empty packets forever.
  std::string p(44, '\0');
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()), kPacketMagicB);
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()) + 4, 44);
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()) + 8, 0);
  vxSocket s(kSocketTcp);
  EXPECT_TRUE(Unpack(s, {p}).empty());
  EXPECT_TRUE(Printed("Discarding malformed data"));
}

TEST_F(NetFixture, OversizedAnnouncementsBreakTheStreamInsteadOfWaiting) {
  vxSocket s(kSocketTcp);
  // Only one payload byte follows, so the refusal must come from the announced size.
  EXPECT_TRUE(Unpack(s, {HeaderA(Net_MaxMessageBytes() + 1) + "x"}).empty());
  EXPECT_TRUE(s.broken);
  EXPECT_EQ(s.pendingCount, 0);
}

TEST_F(NetFixture, DatagramsRawStreamsAndHandshakeStates) {
  {
    vxSocket s(kSocketUdp);
    EXPECT_EQ(Unpack(s, {"12345"}), std::vector<std::string>{"12345"});
    EXPECT_EQ(Unpack(s, {HeaderA(3) + "abc"}), std::vector<std::string>{"abc"});
    // The header announces 9 bytes but 3 follow. The datagram is delivered whole, all 15 bytes
    // with the header, rather than held for more.
    EXPECT_EQ(Unpack(s, {HeaderA(9) + "abc"}), std::vector<std::string>{HeaderA(9) + "abc"});
  }
  {
    vxSocket s(kSocketTcp);
    s.raw = true;
    EXPECT_EQ(Unpack(s, {HeaderA(3) + "abc"}), std::vector<std::string>{HeaderA(3) + "abc"});
  }
  {
    vxServer server(false);
    vxSocket s(kSocketTcp);
    s.owner = &server;
    s.state = kStateWaitingBlock;
    // 10 + 8 bytes arrive and the block takes 16, leaving 2 held in the socket.
    EXPECT_EQ(Unpack(s, {std::string(10, 'k'), std::string(8, 'k')}),
              std::vector<std::string>{std::string(16, 'k')});
    s.state = kStateWaitingUpgrade;
    // Needs the same socket as the step above: the 2 held bytes come out ahead of the new read.
    EXPECT_EQ(Unpack(s, {"GET /"}), std::vector<std::string>{std::string(2, 'k') + "GET /"});
    s.owner = nullptr;
  }
}

}  // namespace
}  // namespace bw::net_testing
