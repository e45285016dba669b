// TCP, UDP and WebSocket servers and clients of this program talking over loopback, seen through
// the built-ins and the asynchronous network events.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "tests/fixtures/runner/net/net_test_support.h"

namespace bw::net_testing {
namespace {

// Numbers used throughout: socket kind 0 is TCP, 1 UDP and 6 WebSocket. Event type 1 is a client
// connected, 2 a client gone, 3 data, and 4 the result of an asynchronous connect.
class Loopback : public NetFixture {};

// Plain client end made with the system's calls, for what the built-ins cannot make happen.
int RawConnect(int32_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The kernel completes a loopback connect from the listen backlog, so this blocking call returns
  // before the server has been polled.
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// Builds a framed packet: three little-endian words (magic, header size 12, payload length), then
// the payload. For "abc" that is 12 + 3 = 15 bytes with 3 in the last word.
std::string Packet(const std::string& payload) {
  std::string p(12, '\0');
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()), kPacketMagicA);
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()) + 4, 12);
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(p.data()) + 8, static_cast<uint32_t>(payload.size()));
  return p + payload;
}

// Follows one connection from login to disconnect. A connect event has the server's row in "id"
// and the new server-side row in "socket"; a data event has the receiving row in "id" and, on the
// server's side, the server's row in "server".
TEST_F(Loopback, TcpServerAndClientHandshakeThenExchangePackets) {
  int32_t port = 0;
  const int32_t server = Server("network_create_server", 0, 4, &port);
  const int32_t client = static_cast<int32_t>(N("network_create_socket", {Num(0)}));
  ASSERT_EQ(N("network_connect", {Num(client), Str("127.0.0.1"), Num(port)}), 0) << Console();
  EXPECT_TRUE(Printed("Handshake completed"));

  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["type"], 1);
  EXPECT_EQ(events[0]["id"], server);
  EXPECT_EQ(events[0].texts["ip"], "127.0.0.1");
  const double serverSide = events[0]["socket"];

  const int32_t buffer = MakeBuffer("0123456789");
  // The result counts the 12-byte header: 10 payload bytes give 22, 4 give 16, and the 3 sent back
  // below give 15.
  EXPECT_EQ(N("network_send_packet", {Num(client), BufferRef(buffer), Num(10)}), 22);
  EXPECT_EQ(N("network_send_packet", {Num(client), BufferRef(buffer), Num(4)}), 16);
  events.clear();
  // Both packets travel in one byte stream, and the length in each header is what separates them
  // into two events.
  ASSERT_TRUE(PumpEvents(&events, 2));
  EXPECT_EQ(events[0]["type"], 3);
  EXPECT_EQ(events[0]["id"], serverSide);
  EXPECT_EQ(events[0]["server"], server);
  EXPECT_EQ(events[0].Text(), "0123456789");
  EXPECT_FALSE(events[0].Has("message_type"));
  EXPECT_EQ(events[1].Text(), "0123");

  // And back: the client socket's data event names no server.
  EXPECT_EQ(N("network_send_packet", {Num(serverSide), BufferRef(buffer), Num(3)}), 15);
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["id"], client);
  EXPECT_FALSE(events[0].Has("server"));
  EXPECT_EQ(events[0].Text(), "012");

  // The client goes: the server reports it and frees its row.
  N("network_destroy", {Num(client)});
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["type"], 2);
  EXPECT_EQ(events[0]["socket"], serverSide);
  // The row is already free when the script sees the disconnect, so the id in the event can no
  // longer be used to send.
  EXPECT_FALSE(SocketTable[static_cast<int>(serverSide)].used);
  Buffer_Free(buffer);
}

TEST_F(Loopback, AsyncConnectPostsItsResult) {
  int32_t port = 0;
  Server("network_create_server", 0, 4, &port);
  const int32_t client = static_cast<int32_t>(N("network_create_socket", {Num(0)}));
  // An asynchronous connect returns the socket's own id once it is under way. Whether it succeeded
  // is known only from the type 4 event.
  EXPECT_EQ(N("network_connect_async", {Num(client), Str("127.0.0.1"), Num(port)}), client);
  std::vector<NetEvent> events;
  // The server's connect event and the client's result may come in either order, so this waits for
  // the type and not for a number of events.
  ASSERT_TRUE(PumpUntil([&] {
    for (auto& e : TakeEvents()) events.push_back(std::move(e));
    for (auto& e : events)
      if (e["type"] == 4) return true;
    return false;
  }));
  const NetEvent* result = nullptr;
  for (auto& e : events)
    if (e["type"] == 4) result = &e;
  EXPECT_EQ((*result)["succeeded"], 1);
  EXPECT_EQ((*result)["socket"], client);
  EXPECT_EQ((*result)["port"], port);

  // A port nothing listens on: a synchronous connect fails at once, an asynchronous one later.
  const int spare = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 has the kernel pick a free port, and getsockname tells which. The socket never listens,
  // so after the close a connect to that port is refused.
  bind(spare, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(spare, reinterpret_cast<sockaddr*>(&a), &len);
  const int closedPort = ntohs(a.sin_port);
  close(spare);
  const int32_t other = static_cast<int32_t>(N("network_create_socket", {Num(0)}));
  EXPECT_EQ(N("network_connect", {Num(other), Str("127.0.0.1"), Num(closedPort)}), -1);
  EXPECT_TRUE(Printed("Connection to 127.0.0.1 failed"));
  // The same row is used again after its failed connect: a failure does not use up the socket.
  EXPECT_EQ(N("network_connect_async", {Num(other), Str("127.0.0.1"), Num(closedPort)}), other);
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["type"], 4);
  EXPECT_EQ(events[0]["succeeded"], 0);
}

// In raw mode there is no login on either side: the connect event comes without a greeting, and
// what is read is passed on as it came.
TEST_F(Loopback, RawServerSkipsTheHandshakeAndDeliversEachRead) {
  int32_t port = 0;
  const int32_t server = Server("network_create_server_raw", 0, 4, &port);
  const int32_t client = static_cast<int32_t>(N("network_create_socket", {Num(0)}));
  ASSERT_EQ(N("network_connect_raw", {Num(client), Str("127.0.0.1"), Num(port)}), 0);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["type"], 1);
  EXPECT_EQ(events[0]["id"], server);
  // A well-formed packet on purpose. A server that took frames apart would report 3 bytes and not
  // 15.
  const int32_t buffer = MakeBuffer(Packet("abc"));
  EXPECT_EQ(N("network_send_raw", {Num(client), BufferRef(buffer), Num(15)}), 15);
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["size"], 15);  // header included: raw bytes are never unframed
  Buffer_Free(buffer);
}

// A client that fails or never finishes the login was never announced to the script, so neither a
// connect nor a disconnect event may appear for it.
TEST_F(Loopback, BadClientsAreDroppedWithoutEvents) {
  int32_t port = 0;
  Server("network_create_server", 0, 2, &port);
  // 16 bytes that are not the client block.
  const int a = RawConnect(port);
  // Waits until the server has taken the connection, so that the bytes sent next are judged as the
  // login.
  PumpUntil([] { return Printed("Connected"); });
  char zeros[16] = {};
  ASSERT_EQ(send(a, zeros, 16, 0), 16);
  EXPECT_TRUE(PumpUntil([] { return Printed("ERROR: login failed\n"); }));
  // A client that never sends its block is dropped after the connect timeout.
  g_network_connect_timeout = 100;
  // The timeout is now 100 ms, well inside the 1500 ms of pumping. SetUp puts it back to 2000 for
  // the next test.
  const int b = RawConnect(port);
  EXPECT_TRUE(PumpUntil([] { return Printed("Handshake timed out"); }, 1500)) << Console();
  EXPECT_TRUE(TakeEvents().empty());
  // A dropped client must not leave behind a row whose socket still names an owner.
  for (int i = 0; i < kSocketTableSize; ++i) EXPECT_TRUE(SocketTable[i].socket == nullptr || SocketTable[i].socket->owner == nullptr);
  close(a);
  close(b);
}

// A WebSocket client that leaves, or is timed out, before its upgrade never connected, so it
// reports no disconnect either.
TEST_F(Loopback, WebSocketClientsGoneBeforeTheirUpgradeGiveNoEvents) {
  for (const char* kind : {"network_create_server", "network_create_server_raw"}) {
    SCOPED_TRACE(kind);
    // Printed searches all the text gathered so far, so without the clear the first round's
    // "Connected" would satisfy the second round at once.
    Console().clear();
    g_network_connect_timeout = 100;
    int32_t port = 0;
    const int32_t server = Server(kind, 6, 4, &port);
    const int left = RawConnect(port);
    ASSERT_TRUE(PumpUntil([] { return Printed("Connected"); }));
    close(left);
    // The count going back to 0 shows that the server noticed the early close; only then does the
    // silent client connect.
    EXPECT_TRUE(PumpUntil([&] { return SocketTable[server].server->clientCount == 0; })) << Console();
    const int silent = RawConnect(port);
    EXPECT_TRUE(PumpUntil([] { return Printed("Handshake timed out"); }, 1500)) << Console();
    EXPECT_TRUE(TakeEvents().empty());
    close(silent);
    N("network_destroy", {Num(server)});
  }
}

TEST_F(Loopback, ServerRefusesClientsOverItsLimit) {
  int32_t port = 0;
  const int32_t server = Server("network_create_server_raw", 0, 2, &port);
  // Three connects against a limit of two. They are made in order, so c is the one refused.
  const int a = RawConnect(port), b = RawConnect(port), c = RawConnect(port);
  std::vector<NetEvent> events;
  PumpEvents(&events, 2);
  ASSERT_TRUE(PumpUntil([] { return Printed("Client Refused"); }));
  char bye[7] = {};
  // MSG_WAITALL blocks until all 6 bytes of the refusal are there. The seventh byte of the array
  // stays zero and ends the string for the comparison.
  EXPECT_EQ(recv(c, bye, 6, MSG_WAITALL), 6);
  EXPECT_STREQ(bye, "Bw:BYE");
  EXPECT_EQ(SocketTable[server].server->clientCount, 2);
  events.clear();
  // A predicate that never holds makes this 50 ms of plain polling, time for an unwanted event to
  // show up.
  PumpUntil([] { return false; }, 50);
  EXPECT_TRUE(TakeEvents().empty());
  // Destroying the server frees the rows of its clients, also one no longer in its poll set (as
  // after a failed greeting).
  for (const auto& row : SocketTable)
    if (row.owningServer == SocketTable[server].server) {
      // One client is taken out and the other left in the poll set, so the destroy below has to
      // free both kinds of row.
      SocketTable[server].server->RemoveClient(row.socket);
      break;
    }
  N("network_destroy", {Num(server)});
  // Covers the server's own row as well as those of its clients.
  for (const auto& row : SocketTable) EXPECT_FALSE(row.used);
  close(a);
  close(b);
  close(c);
}

// Two kinds of bad input are treated differently: bytes without a valid header are thrown away and
// the connection goes on, while a header with an impossible length ends it.
TEST_F(Loopback, MalformedStreamDataIsDroppedAndOversizedPacketsCloseTheClient) {
  int32_t port = 0;
  Server("network_create_server", 0, 4, &port);
  const int32_t client = static_cast<int32_t>(N("network_create_socket", {Num(0)}));
  ASSERT_EQ(N("network_connect", {Num(client), Str("127.0.0.1"), Num(port)}), 0);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1));
  const int32_t buffer = MakeBuffer("garbage!garbage!" + Packet("ok"));
  // Sends only the 16 bytes of garbage, which is more than the 12 a header takes.
  N("network_send_raw", {Num(client), BufferRef(buffer), Num(16)});
  // Waiting for the message keeps the garbage and the following packet from arriving in one read.
  ASSERT_TRUE(PumpUntil([] { return Printed("Discarding malformed data"); }));
  // The next well-formed packet is delivered.
  N("network_send_packet", {Num(client), BufferRef(buffer), Num(4)});
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  // The built-in sent the first 4 bytes of the same buffer behind a header of its own, so the
  // payload is "garb".
  EXPECT_EQ(events[0].Text(), "garb");
  // A header announcing 4 GB would have the server hold the connection's bytes for good.
  std::string huge = Packet("");
  // Overwrites the length word at offset 8, leaving the magic and the header size valid, so only
  // the length can be the reason for the close.
  Net_WriteU32LE(reinterpret_cast<uint8_t*>(huge.data()) + 8, 0xFFFFFFF0u);
  const int32_t hb = MakeBuffer(huge);
  N("network_send_raw", {Num(client), BufferRef(hb), Num(12)});
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  // This client had logged in, so unlike one dropped during the login it does give a disconnect
  // event.
  EXPECT_EQ(events[0]["type"], 2);
  Buffer_Free(buffer);
  Buffer_Free(hb);
}

TEST_F(Loopback, UdpSendsWithAndWithoutHeader) {
  int32_t port = 0;
  const int32_t server = Server("network_create_server", 1, 4, &port);
  const int32_t client = static_cast<int32_t>(N("network_create_socket", {Num(1)}));
  const int32_t buffer = MakeBuffer(std::string(30, 'u'));
  // The return value includes the header, 30 + 12 = 42, while the raw send returns just its 5
  // bytes.
  EXPECT_EQ(N("network_send_udp", {Num(client), Str("127.0.0.1"), Num(port), BufferRef(buffer), Num(30)}), 42);
  EXPECT_EQ(N("network_send_udp_raw", {Num(client), Str("127.0.0.1"), Num(port), BufferRef(buffer), Num(5)}), 5);
  EXPECT_EQ(N("network_send_udp", {Num(client), Str(""), Num(port), BufferRef(buffer), Num(5)}),
            -1);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 2));
  EXPECT_EQ(events[0]["id"], server);
  EXPECT_EQ(events[0]["size"], 30);  // the header is taken off
  EXPECT_EQ(events[1]["size"], 5);   // a bare datagram arrives whole
  EXPECT_EQ(events[1].texts["ip"], "127.0.0.1");
  EXPECT_GT(events[1]["port"], 0);

  // Socket to socket: a bound socket receives in the poll.
  const int32_t bound = static_cast<int32_t>(N("network_create_socket_ext", {Num(1), Num(0)}));
  sockaddr_in6 a{};
  socklen_t len = sizeof a;
  // The chosen port is read from the socket's handle, with an IPv6 address structure.
  getsockname(SocketTable[bound].socket->handle, reinterpret_cast<sockaddr*>(&a), &len);
  // 7 payload bytes and the 12-byte header make 19; the receiver's event below shows 7 again.
  EXPECT_EQ(N("network_send_udp", {Num(client), Str("localhost"), Num(ntohs(a.sin6_port)), BufferRef(buffer), Num(7)}),
            19);
  events.clear();
  ASSERT_TRUE(PumpEvents(&events, 1));
  EXPECT_EQ(events[0]["id"], bound);
  EXPECT_EQ(events[0]["size"], 7);
  Buffer_Free(buffer);
}

// Runs the same exchange twice, with and without the program's own handshake on top of the
// WebSocket upgrade. Each round destroys its client and its server, so the second starts with new
// rows.
TEST_F(Loopback, WebSocketServerAndClient) {
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "with handshake");
    int32_t port = 0;
    const int32_t server = Server(raw ? "network_create_server_raw" : "network_create_server", 6, 4, &port);
    const int32_t client = static_cast<int32_t>(N("network_create_socket", {Num(6)}));
    // The port is part of the URL, which is why the port argument of the connect is 0.
    const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/game";
    ASSERT_EQ(N(raw ? "network_connect_raw" : "network_connect", {Num(client), Str(url.c_str()), Num(0)}), 0)
        << Console();
    std::vector<NetEvent> events;
    ASSERT_TRUE(PumpEvents(&events, 1));
    EXPECT_EQ(events[0]["type"], 1);
    EXPECT_EQ(events[0]["id"], server);
    const double serverSide = events[0]["socket"];

    const int32_t buffer = MakeBuffer("hello there");
    if (raw) {
      // The fourth argument selects the message type: 2 sends text and 1 binary, and the
      // receiver's message_type shows the same number.
      EXPECT_EQ(N("network_send_raw", {Num(client), BufferRef(buffer), Num(5), Num(2)}), 5);
      EXPECT_EQ(N("network_send_raw", {Num(client), BufferRef(buffer), Num(11), Num(1)}), 11);
    } else {
      // On a WebSocket the result is the payload size alone, 5 and not 17 as on a TCP socket.
      EXPECT_EQ(N("network_send_packet", {Num(client), BufferRef(buffer), Num(5)}), 5);
      EXPECT_EQ(N("network_send_packet", {Num(client), BufferRef(buffer), Num(11)}), 11);
    }
    events.clear();
    ASSERT_TRUE(PumpEvents(&events, 2));
    EXPECT_EQ(events[0].Text(), "hello");
    // The first raw message was sent as text (2). A packet always goes out as a binary message
    // (1).
    EXPECT_EQ(events[0]["message_type"], raw ? 2 : 1);
    EXPECT_EQ(events[1].Text(), "hello there");
    EXPECT_EQ(events[1]["message_type"], 1);

    // Server to client: a raw text message, or a packet in a binary one.
    if (raw)
      EXPECT_EQ(N("network_send_raw", {Num(serverSide), BufferRef(buffer), Num(11), Num(2)}), 11);
    else
      EXPECT_EQ(N("network_send_packet", {Num(serverSide), BufferRef(buffer), Num(11)}), 11);
    events.clear();
    ASSERT_TRUE(PumpEvents(&events, 1));
    EXPECT_EQ(events[0]["id"], client);
    EXPECT_EQ(events[0]["message_type"], raw ? 2 : 1);
    EXPECT_EQ(events[0].Text(), "hello there");
    N("network_destroy", {Num(client)});
    events.clear();
    ASSERT_TRUE(PumpEvents(&events, 1));
    EXPECT_EQ(events[0]["type"], 2);
    N("network_destroy", {Num(server)});
    Buffer_Free(buffer);
  }
}

// The server has to keep an incomplete request and go on with it when the rest arrives, not judge
// the first read alone.
TEST_F(Loopback, WebSocketUpgradeRequestMayArriveInPieces) {
  int32_t port = 0;
  Server("network_create_server_raw", 6, 4, &port);
  const int fd = RawConnect(port);
  const std::string request =
      "GET / HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  PumpUntil([] { return Printed("Connected"); });
  // 40 bytes end in the middle of a header value: the first two lines take 25, "Upgrade: " 9 more,
  // and the last 6 are "websoc".
  send(fd, request.data(), 40, 0);
  // 30 ms of polling lets the server read the first piece by itself before the second is sent.
  PumpUntil([] { return false; }, 30);
  send(fd, request.data() + 40, request.size() - 40, 0);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1)) << Console();
  EXPECT_EQ(events[0]["type"], 1);
  char answer[256] = {};
  recv(fd, answer, sizeof answer - 1, 0);
  // The accept value is computed from the key in the request, so finding it shows that the key was
  // read whole across the two pieces.
  EXPECT_NE(std::string(answer).find("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="), std::string::npos);
  close(fd);
}

// Header names and the Upgrade and Connection tokens are read whatever their case, and the space
// after the colon may be missing or more than one.
TEST_F(Loopback, UpgradeHeadersAreReadWhateverTheirCaseAndSpacing) {
  // The three sets are lower case, upper case with no space after the colon, and mixed case with
  // tabs and with spaces around the values. They carry the same key, so one accept value fits them
  // all.
  const char* const headers[] = {
      "upgrade: websocket\r\nconnection: keep-alive, upgrade\r\nsec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\n",
      "UPGRADE:websocket\r\nCONNECTION:Upgrade\r\nSEC-WEBSOCKET-KEY:dGhlIHNhbXBsZSBub25jZQ==\r\n",
      "Upgrade: \t WebSocket \r\nConnection:\tUpgrade\r\nSec-WebSocket-Key:   dGhlIHNhbXBsZSBub25jZQ==  \r\n",
  };
  int32_t port = 0;
  Server("network_create_server_raw", 6, 4, &port);
  for (const char* h : headers) {
    SCOPED_TRACE(h);
    Console().clear();
    const int fd = RawConnect(port);
    PumpUntil([] { return Printed("Connected"); });
    const std::string request = std::string("GET / HTTP/1.1\r\nHost: x\r\n") + h + "\r\n";
    send(fd, request.data(), request.size(), 0);
    std::vector<NetEvent> events;
    ASSERT_TRUE(PumpEvents(&events, 1)) << Console();
    EXPECT_EQ(events[0]["type"], 1);
    char answer[256] = {};
    recv(fd, answer, sizeof answer - 1, 0);
    EXPECT_NE(std::string(answer).find("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="), std::string::npos) << answer;
    close(fd);
    events.clear();
    // After a finished upgrade a close does give a disconnect event. Taking it here also keeps it
    // out of the next round's first event.
    ASSERT_TRUE(PumpEvents(&events, 1)) << Console();
    EXPECT_EQ(events[0]["type"], 2);
  }
}

TEST_F(Loopback, UpgradeRequestsThatFail) {
  // Requests with more than one thing missing also fix the order of the checks. The third has no
  // Connection and no key but is refused for its Upgrade value, and the fifth has no key but is
  // refused for its Connection.
  const struct {
    const char* request;
    const char* reason;
  } cases[] = {
      {"POST / HTTP/1.1\r\n\r\n", "first packet isn't a HTTP request"},
      {"GET / HTTP/1.1\r\nConnection: Upgrade\r\nSec-WebSocket-Key: a\r\n\r\n", "'Upgrade' was not sent"},
      {"GET / HTTP/1.1\r\nUpgrade: h2c\r\n\r\n", "'Upgrade' is not 'websocket'"},
      {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", "'Sec-WebSocket-Key' was not sent"},
      {"GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: close\r\n\r\n", "'Connection' does not contain 'Upgrade'"},
  };
  int32_t port = 0;
  const int32_t server = Server("network_create_server_raw", 6, 8, &port);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Console().clear();
    const int fd = RawConnect(port);
    PumpUntil([] { return Printed("Connected"); });
    send(fd, c.request, std::strlen(c.request), 0);
    // The closing bracket is part of the search, so the reason has to match to its end.
    EXPECT_TRUE(PumpUntil([&] { return Printed(std::string("WS handshake failed (") + c.reason + ")"); }))
        << Console();
    // The client is already gone when its reason is printed, so failed upgrades do not use up the
    // server's limit of 8.
    EXPECT_EQ(SocketTable[server].server->clientCount, 0);
    close(fd);
  }
  EXPECT_TRUE(TakeEvents().empty());
}

// The process's resident bytes.
size_t ResidentBytes() {
  long pages = 0, resident = 0;
  // The first two numbers in statm are the total and the resident size, both in pages, hence the
  // multiplication by the page size. If they cannot be read the result is 0.
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Twenty logged-in clients each announce a frame past the connection's limit and send 8 MB of
// it: every one is closed with its disconnect event, and the server never holds their bytes.
TEST_F(Loopback, HalfSentLargeFramesAreNotHeld) {
  constexpr int kClients = 20;
  constexpr size_t kSent = 8u << 20;
  int32_t port = 0;
  Server("network_create_server", 0, kClients, &port);
  std::vector<int> fds;
  for (int i = 0; i < kClients; ++i) {
    const int fd = RawConnect(port);
    char greeting[kGreetingSize];
    // MSG_PEEK leaves the bytes in place, so the predicate can be tried after each poll until the
    // whole greeting is there. The recv after it then takes the greeting out.
    ASSERT_TRUE(PumpUntil([&] { return recv(fd, greeting, sizeof greeting, MSG_PEEK | MSG_DONTWAIT) == kGreetingSize; }));
    ASSERT_EQ(recv(fd, greeting, sizeof greeting, 0), kGreetingSize);
    // The client's login block: two fixed words, the block's size 16, and a last word left at
    // zero.
    uint8_t block[16] = {};
    Net_WriteU32LE(block, kClientWord1);
    Net_WriteU32LE(block + 4, kClientWord2);
    Net_WriteU32LE(block + 8, 16);
    ASSERT_EQ(send(fd, block, sizeof block, 0), 16);
    // A send that can make no progress gives up after 5 s, so the sender thread ends even if the
    // server neither reads nor closes.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    fds.push_back(fd);
  }
  std::vector<NetEvent> events;
  // Waits for all twenty logins and takes their connect events, so that only disconnects are left
  // to count.
  ASSERT_TRUE(PumpEvents(&events, kClients)) << Console();
  const std::string payload(kSent, 'x');
  // Measured after the 8 MB payload string is filled, so the test's own memory is not counted as
  // the server's.
  const size_t before = ResidentBytes();
  // The sends block once the socket buffers are full, so they need a thread of their own while
  // this one polls the server.
  std::thread senders([&] {
    std::string header = Packet("");
    // Announces 62,914,560 payload bytes, of which at most 8,388,608 are sent, so no frame is ever
    // complete.
    Net_WriteU32LE(reinterpret_cast<uint8_t*>(header.data()) + 8, 60u << 20);
    for (int fd : fds) {
      if (send(fd, header.data(), header.size(), MSG_NOSIGNAL) != 12) continue;
      for (size_t at = 0; at < kSent;) {
        // With MSG_NOSIGNAL a send to a connection the server has closed returns an error;
        // otherwise SIGPIPE would end the test process.
        const ssize_t n = send(fd, payload.data() + at, std::min<size_t>(65536, kSent - at), MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
    }
  });
  size_t peak = before;
  int gone = 0;
  PumpUntil(
      [&] {
        // Sampled after each poll, when the server has just read, so growth that is released again
        // later is still seen.
        peak = std::max(peak, ResidentBytes());
        for (const NetEvent& e : TakeEvents()) gone += e["type"] == 2;
        return gone == kClients;
      },
      30000);
  // The thread uses fds and payload, so it has to end before the descriptors are closed.
  senders.join();
  EXPECT_EQ(gone, kClients) << Console();
  // The limit for one message bounds the growth for all twenty clients together, who may send up
  // to 160 MB.
  EXPECT_LT(peak - before, size_t{Net_MaxMessageBytes()}) << "held " << (peak - before) << " bytes";
  for (int fd : fds) close(fd);
}

// 2,000 connects, up to 200 at a time, to a server polled once every 16 ms (a frame): each is
// taken and greeted, or refused, within 3 s; none is left to time out in a full backlog.
TEST_F(Loopback, RapidConnectsAllCompleteOrAreRefused) {
  constexpr int kTotal = 2000, kInFlight = 200;
  constexpr auto kLimit = std::chrono::seconds(3);
  int32_t port = 0;
  Server("network_create_server", 0, 1000, &port);
  // Only the flag is shared while both threads run. The counters belong to the client thread and
  // are read after the join.
  std::atomic<bool> done{false};
  int greeted = 0, refused = 0, failed = 0, timedOut = 0;
  std::thread clients([&] {
    struct Attempt {
      int fd;
      std::chrono::steady_clock::time_point start;
      std::string got;
    };
    std::vector<Attempt> open;
    int started = 0;
    // An end for the whole run, so the thread stops even if the server no longer answers.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((started < kTotal || !open.empty()) && std::chrono::steady_clock::now() < end) {
      while (started < kTotal && static_cast<int>(open.size()) < kInFlight) {
        // Non-blocking, so connect returns at once and up to 200 attempts can be under way in one
        // thread.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        open.push_back({fd, std::chrono::steady_clock::now(), {}});
        ++started;
      }
      std::vector<pollfd> set;
      // Built anew each round in the order of open, so set[i] belongs to open[i].
      for (const Attempt& t : open) set.push_back({t.fd, POLLIN, 0});
      poll(set.data(), set.size(), 5);
      const auto now = std::chrono::steady_clock::now();
      // Goes from the back because a finished attempt is replaced by the last one. With three
      // open, finishing index 1 moves index 2 there, which has been looked at already, and index 0
      // still matches its entry in set.
      for (size_t i = open.size(); i-- > 0;) {
        Attempt& t = open[i];
        bool finished = false;
        if (set[i].revents != 0) {
          char bytes[64];
          const ssize_t n = recv(t.fd, bytes, sizeof bytes, MSG_DONTWAIT);
          // The answer may come in pieces, so the bytes are gathered over the rounds before they
          // are compared.
          if (n > 0) t.got.append(bytes, static_cast<size_t>(n));
          if (t.got.size() >= size_t{kGreetingSize} && std::memcmp(t.got.data(), kGreeting, kGreetingSize) == 0) {
            ++greeted;
            finished = true;
          } else if (t.got == kRefusal) {
            ++refused;
            finished = true;
          } else if (n == 0 || (n < 0 && errno != EAGAIN)) {
            // Closed before a full answer, or a socket error such as a reset. EAGAIN only means
            // that nothing is there to read yet.
            ++failed;
            finished = true;
          }
        }
        // Counted from the start of the connect, so time spent waiting in the server's backlog is
        // included.
        if (!finished && now - t.start > kLimit) {
          ++timedOut;
          finished = true;
        }
        if (finished) {
          close(t.fd);
          open[i] = open.back();
          open.pop_back();
        }
      }
    }
    for (const Attempt& t : open) close(t.fd);
    // Attempts still open when the 60 s are over count as timed out too.
    timedOut += static_cast<int>(open.size());
    done = true;
  });
  while (!done) {
    Network_Poll();
    // The events are not looked at; taking them keeps the request list from growing during the
    // run.
    TakeEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  clients.join();
  // A refusal counts as an answer: what matters is that each of the 2,000 attempts got one or the
  // other.
  EXPECT_EQ(greeted + refused, kTotal) << "greeted " << greeted << ", refused " << refused << ", failed " << failed
                                      << ", timed out " << timedOut;
  EXPECT_EQ(timedOut, 0);
}

}  // namespace
}  // namespace bw::net_testing
