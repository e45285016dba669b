// Reliable UDP between two sockets of this program.

#include <arpa/inet.h>
#include <sys/socket.h>

#include "runner/io/crc32.h"
#include "tests/fixtures/runner/net/net_test_support.h"
#include "runner/net/reliable_udp.h"

namespace bw::net_testing {
namespace {

class ReliableUdp : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    Net_RelyReset();
    a_ = static_cast<int32_t>(N("network_create_socket_ext", {Num(1), Num(0)}));
    b_ = static_cast<int32_t>(N("network_create_socket_ext", {Num(1), Num(0)}));
    N("network_set_config", {Num(2), Num(a_)});
    N("network_set_config", {Num(2), Num(b_)});
    portB_ = PortOf(b_);
  }
  void TearDown() override {
    Net_RelyReset();
    NetFixture::TearDown();
  }
  static int32_t PortOf(int32_t id) {
    sockaddr_in6 a{};
    socklen_t len = sizeof a;
    getsockname(SocketTable[id].socket->handle, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin6_port);
  }
  int32_t a_ = -1, b_ = -1, portB_ = 0;
};

TEST_F(ReliableUdp, DeliveredOnceAndAcknowledged) {
  const int32_t buffer = MakeBuffer(std::string(100, 'r'));
  EXPECT_EQ(N("network_send_udp", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(buffer), Num(100)}), 100);
  EXPECT_EQ(Net_RelyPendingCount(), 1);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["id"], b_);
  EXPECT_EQ(events[0]["size"], 100);
  // Within about a second the receiver acknowledges, and the sender forgets the packet. The
  // acknowledgement is reliable too, so one record (the acknowledgement's own) remains.
  ASSERT_TRUE(PumpUntil([] { return Net_RelyPendingCount() == 1 && Net_RelyPeerCount() == 2; }, 2500)) << Console();
  EXPECT_TRUE(TakeEvents().empty());
  Buffer_Free(buffer);
}

TEST_F(ReliableUdp, DamagedAndRepeatedDatagramsAreDropped) {
  // A datagram made by hand: header, id, payload, then its CRC.
  std::string d(12, '\0');
  d += "payload";
  auto* p = reinterpret_cast<uint8_t*>(d.data());
  p[4] = 1;
  Net_WriteU32LE(p + 8, 777777);
  Net_WriteU32LE(p, Crc32_Block(p + 4, static_cast<int32_t>(d.size()) - 4));
  const int32_t good = MakeBuffer(d);
  std::string flipped = d;
  flipped[15] ^= 0x04;
  const int32_t bad = MakeBuffer(flipped);
  const auto size = Num(static_cast<double>(d.size()));
  N("network_send_udp_raw", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(bad), size});
  ASSERT_TRUE(PumpUntil([] { return Printed("RELY: crc on incoming packet from 127.0.0.1:"); }));
  N("network_send_udp_raw", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(good), size});
  N("network_send_udp_raw", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(good), size});
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1));
  ASSERT_TRUE(PumpUntil([] { return Printed("Already received packet 777777 from 127.0.0.1:"); }));
  events.clear();
  PumpEvents(&events, 1, 50);
  EXPECT_TRUE(events.empty());
  // A socket without reliable UDP takes the same datagram whole.
  N("network_set_config", {Num(3), Num(b_)});
  N("network_send_udp_raw", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(good), size});
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["size"], static_cast<double>(d.size()));
  Buffer_Free(good);
  Buffer_Free(bad);
}

TEST_F(ReliableUdp, AcknowledgementsRemoveThePendingRecordsTheyName) {
  const int32_t buffer = MakeBuffer("x");
  N("network_send_udp", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(buffer), Num(1)});
  N("network_send_udp", {Num(a_), Str("127.0.0.1"), Num(portB_), BufferRef(buffer), Num(1)});
  ASSERT_EQ(Net_RelyPendingCount(), 2);
  // Both ids are the two newest; an acknowledgement of 20 bytes names two ids.
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 2));
  ASSERT_TRUE(PumpUntil([] { return Net_RelyPendingCount() <= 1; }, 2500));
  Buffer_Free(buffer);
}

}  // namespace
}  // namespace bw::net_testing
