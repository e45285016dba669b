// The socket table and the built-ins' argument rules.

#include "tests/fixtures/runner/net/net_test_support.h"
#include "runner/net/reliable_udp.h"

namespace bw::net_testing {
namespace {

class SocketTableTest : public NetFixture {};

// Rows are handed out by a scan from index 0, so this needs a table with no used row at the start:
// each id must equal the loop counter, and the first mismatch ends the test.
TEST_F(SocketTableTest, RowsRunOutAndTheLowestFreeIdIsReused) {
  for (int i = 0; i < kSocketTableSize; ++i) ASSERT_EQ(N("network_create_socket", {Num(0)}), i);
  // With all 1,024 rows used the scan finds nothing, so the built-in must give -1 along with its
  // error text.
  const auto full = CallNet("network_create_socket", {Num(0)});
  EXPECT_EQ(full.real(), -1);
  EXPECT_NE(full.error.find("Cannot allocate any more sockets"), std::string::npos);
  // Row 5 is now the only free one. The next scan passes rows 0 to 4, which are still used, and
  // stops at 5.
  N("network_destroy", {Num(5)});
  EXPECT_EQ(N("network_create_socket", {Num(0)}), 5);
}

TEST_F(SocketTableTest, RegisteredInOrderWithTheirArgumentCountsAndPolledByTheFrame) {
  // The order matters as much as the counts. The -1 marks network_set_config, which the tests
  // below call with one, two and three arguments.
  const std::pair<const char*, int> expected[] = {
      {"network_create_socket", 1}, {"network_create_socket_ext", 2}, {"network_create_server", 3},
      {"network_create_server_raw", 3}, {"network_connect", 3}, {"network_connect_raw", 3},
      {"network_connect_async", 3}, {"network_connect_raw_async", 3}, {"network_send_packet", 3},
      {"network_send_raw", 3}, {"network_send_broadcast", 3}, {"network_send_udp", 5},
      {"network_send_udp_raw", 5}, {"network_resolve", 1}, {"network_destroy", 1},
      {"network_set_timeout", 3}, {"network_set_config", -1},
  };
  int first = -1;
  ASSERT_TRUE(Function_Find("network_create_socket", &first));
  // Ids are read as first + i, so the built-ins must be registered back to back; one added in
  // between would shift all that follow. The 17 is the length of the table above and has to change
  // with it.
  for (int i = 0; i < 17; ++i) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(first + i, &name, &routine, &argc);
    EXPECT_STREQ(name, expected[i].first);
    EXPECT_EQ(argc, expected[i].second) << name;
  }
}

TEST_F(SocketTableTest, ReportedMisuse) {
  // The error is matched as a part of the reported text, the result exactly. An illegal index
  // gives 0 from network_connect but -1 from network_connect_async, and 1000 is refused although
  // it lies inside the table's 1,024 rows.
  const struct {
    const char* builtin;
    std::vector<double> args;
    double result;
    const char* error;
  } cases[] = {
      {"network_create_socket", {2}, -1, "Error: Bluetooth not yet implemented"},
      {"network_create_server", {0, 0, 1015}, -1,
       "Maximum number of clients for server must be less than 1014 on this platform"},
      {"network_create_server", {0, 0, 0}, -1, "Maximum number of clients for server cannot be less than 1"},
      {"network_create_server", {7, 0, 4}, -1, "Error: WSS not yet implemented"},
      {"network_set_config", {99}, -1, "network_set_config : unknown parameter"},
      {"network_connect", {-1, 0, 0}, 0, "Illegal socket index"},
      {"network_connect_async", {1000, 0, 0}, -1, "Illegal socket index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.builtin);
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    const auto r = CallNet(c.builtin, std::move(args));
    EXPECT_EQ(r.real(), c.result);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  int32_t port = 0;
  // 1014 clients are accepted, while 1015 is refused in the cases above, so the two calls pin both
  // sides of the limit.
  const int32_t server = Server("network_create_server", 0, 1014, &port);
  EXPECT_GE(server, 0);
  // Key 2 switches on reliable UDP for a socket. A server's row must be refused, and the flag of
  // its listening socket must stay untouched.
  const auto reliable = CallNet("network_set_config", {Num(2), Num(server)});
  EXPECT_NE(reliable.error.find("unable to enable reliable UDP on a server it must be a socket"), std::string::npos);
  EXPECT_FALSE(SocketTable[server].server->listener->reliable);
}

TEST_F(SocketTableTest, DestroyOfAnInvalidIdOnlyPrints) {
  N("network_destroy", {Num(2000)});
  EXPECT_TRUE(Printed("FreeSocket: Specified socket 2000 invalid\n"));
  // A negative id names no row either (it would index before the table).
  N("network_destroy", {Num(-1)});
  EXPECT_TRUE(Printed("FreeSocket: Specified socket -1 invalid\n"));
  // Emptied so that the last check sees only what the call for id 3 prints. That id is in range
  // but its row is free, which Net_FreeSocket passes over silently.
  Console().clear();
  N("network_destroy", {Num(3)});
  EXPECT_EQ(Console(), "");
}

TEST_F(SocketTableTest, ResolveAndConfig) {
  const auto resolve = [](const char* name) {
    testing_io::Called r(CallNet("network_resolve", {Str(name)}));
    return r.text();
  };
  EXPECT_EQ(resolve("localhost"), "127.0.0.1");
  EXPECT_EQ(resolve("::1"), "::1");
  EXPECT_EQ(resolve(""), "");
  EXPECT_EQ(N("network_set_config", {Num(0), Num(1234)}), 0);
  EXPECT_EQ(g_network_connect_timeout, 1234);
  // The built-in returns the id as a real, hence the casts to int where it indexes the table.
  const double s = N("network_create_socket", {Num(1)});
  N("network_set_config", {Num(2), Num(s)});
  EXPECT_TRUE(SocketTable[int(s)].socket->reliable);
  N("network_set_config", {Num(5), Num(s), Str("chat")});
  EXPECT_STREQ(SocketTable[int(s)].socket->protocol, "chat");
  EXPECT_EQ(N("network_set_timeout", {Num(s), Num(300), Num(400)}), 0);
  EXPECT_EQ(SocketTable[int(s)].socket->receiveTimeout, 300);
}

TEST_F(SocketTableTest, SendRawOptionsAreReportedButStillSent) {
  int32_t port = 0;
  Server("network_create_server_raw", 6, 4, &port);
  const double client = N("network_create_socket", {Num(6)});
  // The port the server got travels inside the URL, so the port argument of the connect call stays
  // 0.
  const std::string url = "ws://localhost:" + std::to_string(port);
  ASSERT_EQ(N("network_connect_raw", {Num(client), Str(url.c_str()), Num(0)}), 0) << Console();
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1));
  const int32_t buffer = MakeBuffer("both");
  const auto r = CallNet("network_send_raw", {Num(client), BufferRef(buffer), Num(4), Num(3)});
  EXPECT_NE(r.error.find("Invalid combined use of network_send_binary and network_send_text"), std::string::npos);
  // The connect phase has its own events; they are dropped so that events[0] below is the one for
  // the data.
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["message_type"], 2);
  EXPECT_EQ(events[0].Text(), "both");
  Buffer_Free(buffer);
}

}  // namespace
}  // namespace bw::net_testing
