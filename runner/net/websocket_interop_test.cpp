// Our WebSocket server and client against a peer nobody here wrote: the `ws` package under
// Node.js (tests/net_peer). Without node or the package the tests skip and say why.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/fixtures/runner/net/net_test_support.h"

namespace bw::net_testing {
namespace {

// When no candidate holds peer.js, the last resort is a relative path that need not exist; SetUp
// looks for the ws package under it and skips the test if there is none.
std::string PeerFolder() {
  // The source path may be relative to the build folder (compiler caches rewrite it), so it is
  // tried from the working folder and from the build folder; then the usual places.
  namespace fs = std::filesystem;
  // An absolute __FILE__ makes base / source drop the base. A relative one such as
  // runner/net/websocket_interop_test.cpp leaves source empty after three parents, so the base
  // itself is tried.
  const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
  std::vector<fs::path> bases = {fs::current_path()};
  if (const char* build = std::getenv("BW_BUILD_DIR")) bases.emplace_back(build);
  for (const fs::path& base : bases)
    for (const fs::path& c : {base / source / "tests/net_peer", base / "tests/net_peer", base / "../tests/net_peer"})
      if (fs::exists(c / "peer.js")) return c.string();
  return "tests/net_peer";
}

// node peer.js ARGS..., its output read without blocking while the test polls the network.
class NodePeer {
 public:
  explicit NodePeer(const std::vector<std::string>& args) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // stdout and stderr share one pipe, so node's own errors show up in the peer.Read() text of
      // a failed assertion.
      dup2(out[1], 1);
      dup2(out[1], 2);
      dup2(in[0], 0);
      close(out[0]);
      // The child must not keep the write end of its own stdin, or it would never see end of input
      // when the test closes in_.
      close(in[1]);
      std::vector<std::string> all = {"node", PeerFolder() + "/peer.js"};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      // argv points into the strings of all, so all must not change between here and execvp.
      for (auto& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp("node", argv.data());
      // _exit skips the exit handlers and stdio flushing of the test process this child was copied
      // from. 127 is the shell's code for a command that could not be run, and Exited() reports
      // it.
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    out_ = out[0];
    in_ = in[1];
    // With an empty pipe read now fails at once instead of waiting, which is what ends the loop in
    // Read().
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~NodePeer() {
    if (in_ >= 0) close(in_);
    // Once exited_ is set the process has been reaped and its pid may belong to another one, so it
    // must not be signalled. Otherwise waitpid after the kill keeps a zombie from staying behind.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Returns everything printed since the start, not just the new part, so Has() also finds text
  // that arrived split over several reads.
  const std::string& Read() {
    char block[4096];
    ssize_t n;
    while ((n = read(out_, block, sizeof block)) > 0) output_.append(block, size_t(n));
    return output_;
  }
  bool Has(const std::string& text) { return Read().find(text) != std::string::npos; }
  // The exit code once the peer has ended, else -1.
  int Exited() {
    // waitpid can reap a child only once, so the status is kept for later calls. A peer ended by a
    // signal gives -1 as well, as if it still ran.
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string output_;
};

class WebSocketInterop : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    if (std::system("node --version >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "node is not installed: the WebSocket interoperation tests need Node.js";
    if (!std::filesystem::exists(PeerFolder() + "/node_modules/ws/package.json"))
      GTEST_SKIP() << "the ws package is missing: run `npm ci` in tests/net_peer (./dev test does when npm exists)";
  }
};

TEST_F(WebSocketInterop, TheirClientTalksToOurServer) {
  int32_t port = 0;
  const int32_t server = Server("network_create_server_raw", 6, 4, &port);
  NodePeer peer({"client", "ws://127.0.0.1:" + std::to_string(port) + "/room?x=1"});
  std::vector<NetEvent> events;
  // Echo each message back with its own type, as scripts would.
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (auto& e : TakeEvents()) {
          if (e["type"] == 3) {
            const int32_t b = MakeBuffer(e.Text());
            N("network_send_raw", {Num(e["id"]), BufferRef(b), Num(double(e.bytes.size())), Num(e["message_type"])});
            Buffer_Free(b);
          }
          // Moved only after the echo, which still reads the event's fields and bytes.
          events.push_back(std::move(e));
        }
        // The peer's exit and the server's disconnect event can come in either order, so the wait
        // needs both.
        return peer.Exited() >= 0 && events.size() >= 4;
      },
      5000))
      << peer.Read() << Console();
  EXPECT_EQ(peer.Exited(), 0) << peer.Read();
  EXPECT_TRUE(peer.Has("TEXT hello from ws\n"));
  // The peer prints the echo it got back: bytes 1, 2, 3, 250 read 010203fa in hex.
  EXPECT_TRUE(peer.Has("BINARY 010203fa\n"));
  EXPECT_TRUE(peer.Has("CLOSED 1000\n"));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["type"], 1);
  EXPECT_EQ(events[0]["id"], server);
  EXPECT_EQ(events[1]["message_type"], 2);
  EXPECT_EQ(events[1].Text(), "hello from ws");
  EXPECT_EQ(events[2]["message_type"], 1);
  EXPECT_EQ(events[2].bytes, (std::vector<uint8_t>{1, 2, 3, 250}));
  EXPECT_EQ(events[3]["type"], 2);
}

TEST_F(WebSocketInterop, OurClientTalksToTheirServer) {
  NodePeer peer({"echo-server"});
  ASSERT_TRUE(PumpUntil([&] { return peer.Has("\n"); }, 5000)) << peer.Read();
  // The port begins at the sixth character of the peer's first line; waiting for the newline first
  // means its digits are complete. atoi gives 0 for anything but a number, which the next check
  // catches.
  const int port = std::atoi(peer.Read().c_str() + 5);
  ASSERT_GT(port, 0) << peer.Read();
  const double client = N("network_create_socket", {Num(6)});
  N("network_set_config", {Num(5), Num(client), Str("chat")});
  const std::string url = "ws://127.0.0.1:" + std::to_string(port) + "/lobby";
  ASSERT_EQ(N("network_connect_raw", {Num(client), Str(url.c_str()), Num(0)}), 0) << Console();
  // 200000 is above 65535, the most a 16-bit frame length can say, so a single frame of this size
  // needs the 64-bit form.
  const std::string big(200000, 'B');
  const int32_t text = MakeBuffer("hi, node"), binary = MakeBuffer(big);
  EXPECT_EQ(N("network_send_raw", {Num(client), BufferRef(text), Num(8), Num(2)}), 8);
  EXPECT_EQ(N("network_send_raw", {Num(client), BufferRef(binary), Num(200000), Num(1)}), 200000);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 2, 5000)) << peer.Read() << Console();
  // The first event is already the text echo: the client's connect is reported by the call's
  // result, not by an event.
  EXPECT_EQ(events[0]["message_type"], 2);
  EXPECT_EQ(events[0].Text(), "hi, node");
  EXPECT_EQ(events[1]["message_type"], 1);
  EXPECT_EQ(events[1].Text(), big);
  EXPECT_TRUE(peer.Has("CONNECTED /lobby"));
  N("network_destroy", {Num(client)});
  Buffer_Free(text);
  Buffer_Free(binary);
}

TEST_F(WebSocketInterop, SecureClientChecksTheServersCertificate) {
  // A certificate for "localhost" made for this run; our client trusts it through the trust
  // store's SSL_CERT_FILE.
  const std::string dir = ::testing::TempDir() + "net_tls_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  // -nodes leaves the key without a passphrase, so the peer can load it unattended. The only
  // alternative name is DNS:localhost, which the refusal at the end relies on.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost "
                           "-addext subjectAltName=DNS:localhost -keyout " + dir + "/key.pem -out " + dir +
                           "/cert.pem >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "the openssl command could not make a test certificate";
  setenv("SSL_CERT_FILE", (dir + "/cert.pem").c_str(), 1);
  NodePeer peer({"tls-echo-server", dir + "/cert.pem", dir + "/key.pem"});
  ASSERT_TRUE(PumpUntil([&] { return peer.Has("\n"); }, 5000)) << peer.Read();
  const int port = std::atoi(peer.Read().c_str() + 5);
  ASSERT_GT(port, 0) << peer.Read();

  const double client = N("network_create_socket", {Num(7)});
  // A ws:// address on a wss socket is upgraded to wss.
  const std::string url = "ws://localhost:" + std::to_string(port) + "/secure";
  ASSERT_EQ(N("network_connect_raw", {Num(client), Str(url.c_str()), Num(0)}), 0) << Console();
  EXPECT_TRUE(Printed("upgrading to wss://"));
  const int32_t text = MakeBuffer("over tls");
  EXPECT_EQ(N("network_send_raw", {Num(client), BufferRef(text), Num(8), Num(2)}), 8);
  std::vector<NetEvent> events;
  ASSERT_TRUE(PumpEvents(&events, 1, 5000)) << peer.Read() << Console();
  EXPECT_EQ(events[0].Text(), "over tls");
  EXPECT_EQ(events[0]["message_type"], 2);

  // The same server under a name its certificate does not carry is refused.
  const double other = N("network_create_socket", {Num(7)});
  // Server, certificate and trust store are the same as before; only the host differs, so the -1
  // comes from the name check and not from an unknown issuer.
  const std::string wrong = "wss://127.0.0.1:" + std::to_string(port) + "/";
  EXPECT_EQ(N("network_connect_raw", {Num(other), Str(wrong.c_str()), Num(0)}), -1);
  // The variable belongs to the whole process, so later tests would otherwise inherit a path to a
  // deleted file.
  unsetenv("SSL_CERT_FILE");
  Buffer_Free(text);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bw::net_testing
