#include "runner/net/wallpaper_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/json/json_convert.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/object_convert.h"

namespace bw {
namespace {

using testing_io::Called;
using testing_io::Invoke;
using testing_io::ThrownMessage;
using testing_io::Undef;

std::vector<int32_t> g_events;

// A value from JSON text (arrays and structs as scripts make them).
RValue Json(const char* text) {
  RValue v = Undef();
  EXPECT_TRUE(JSON_ParseText(&v, text)) << text;
  return v;
}

std::string Member(const char* path) {
  RValue config = Undef();
  Net_WallpaperReadConfig(&config);
  RValue* at = &config;
  std::string rest = path;
  while (at != nullptr && at->Kind() == KIND_OBJECT) {
    const size_t dot = rest.find('.');
    at = VxObjectBase::FindSlotByName(at->obj, rest.substr(0, dot).c_str());
    if (dot == std::string::npos) break;
    rest = rest.substr(dot + 1);
  }
  std::string out = at == nullptr ? "<none>" : Value_Text(*at);
  RValue_ReleaseIfRef(&config);
  return out;
}

::testing::AssertionResult Has(const std::string& text, std::initializer_list<const char*> pieces) {
  for (const char* piece : pieces)
    if (text.find(piece) == std::string::npos) return ::testing::AssertionFailure() << piece << " not in " << text;
  return ::testing::AssertionSuccess();
}

// The host: a loopback listener that the link connects to.
class Host {
 public:
  Host() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(listener_, reinterpret_cast<sockaddr*>(&a), size);
    listen(listener_, 1);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
  }
  ~Host() {
    if (peer_ >= 0) close(peer_);
    close(listener_);
  }
  int Port() const { return port_; }
  bool Accept() {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 2000) != 1) return false;
    peer_ = accept(listener_, nullptr, nullptr);
    // Small messages go out at once, not held back for the link's acknowledgement.
    int on = 1;
    setsockopt(peer_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return peer_ >= 0;
  }
  // The next message's text ("<none>" when none arrives within a second).
  std::string Receive() {
    uint8_t head[4];
    if (!ReadAll(head, 4)) return "<none>";
    const uint32_t n = head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24;
    std::string text(n, '\0');
    if (!ReadAll(text.data(), n)) return "<short>";
    return text;
  }
  static std::string Frame(const std::string& text) {
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::string out = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return out + text;
  }
  void SendRaw(const std::string& bytes) { ASSERT_EQ(send(peer_, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }

 private:
  bool ReadAll(void* to, size_t n) {
    size_t got = 0;
    while (got < n) {
      pollfd p{peer_, POLLIN, 0};
      if (poll(&p, 1, 1000) != 1) return false;
      const ssize_t r = recv(peer_, static_cast<char*>(to) + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  }
  int listener_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

class WallpaperLink : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    saved_ = Value_RuntimeHooks().asyncDispatchToInstances;
    Value_RuntimeHooks().asyncDispatchToInstances = [](int32_t subtype) { g_events.push_back(subtype); };
  }
  void TearDown() override {
    Net_NetworkManagerDestroy();
    Net_WallpaperReset();
    Value_RuntimeHooks().asyncDispatchToInstances = saved_;
  }
  // Frames until the host's bytes have reached the link.
  static void ProcessSoon() {
    usleep(40000);
    Net_NetworkManagerGet()->Process();
  }
  void (*saved_)(int32_t) = nullptr;
};

const char* kDefinition =
    R"([{"type": "range", "name": "speed", "value": 3},)"
    R"( {"type": "section", "name": "colors", "children": [{"name": "bg", "value": "red"}]},)"
    R"( {"type": "label"}])";

TEST_F(WallpaperLink, ConfigIsBuiltFromTheDefinition) {
  Called set = Invoke(wallpaper_set_config, {Json(kDefinition)});
  EXPECT_EQ(set.error, "");
  EXPECT_EQ(Member("speed"), "3");
  EXPECT_EQ(Member("colors.bg"), "red");
  EXPECT_EQ(g_events, std::vector<int32_t>{79});
  struct Case {
    const char* definition;
    const char* error;
  } refused[] = {
      {R"({"a": 1})", "Error in LiveWallpaper config definition. Expected array."},
      {R"([1])", "Error in LiveWallpaper config definition. Array members should be objects."},
      {R"([{"name": "list", "value": [1, 2]}])",
       "Error in LiveWallpaper config definition. Unsupported value of property 'list' of kind '2'."},
      {R"([{"type": "section", "name": "s", "children": 4}])",
       "Error in LiveWallpaper config definition. Expected array in children property in section."},
  };
  for (const Case& c : refused) {
    Called r = Invoke(wallpaper_set_config, {Json(c.definition)});
    EXPECT_EQ(r.error, c.error) << c.definition;
  }
  // A refused definition leaves the configuration as it was.
  EXPECT_EQ(Member("speed"), "3");
  // Without a host link the subscriptions are not taken.
  Invoke(wallpaper_set_subscriptions, {Json(R"(["desktop_mouse"])")});
  EXPECT_FALSE(Net_WallpaperDesktopMouse());
}

TEST_F(WallpaperLink, HostExchange) {
  Host host;
  NetworkManager* link = NetworkManager_Create(host.Port());
  // The first ping connects; it is due at once whenever the clock was started.
  link->PingNow();
  link->Process();
  ASSERT_TRUE(host.Accept());
  EXPECT_EQ(host.Receive(), R"({"type": "ping"})");

  Invoke(wallpaper_set_config, {Json(kDefinition)});
  // Members come in the structs' order; each piece is checked.
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"config_definition")", R"("name":"speed")"}));
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"config")", R"("speed":3.0)", R"("colors":{"bg":"red"})"}));
  Invoke(wallpaper_set_subscriptions, {Json(R"(["weather", "desktop_mouse"])")});
  EXPECT_TRUE(Net_WallpaperDesktopMouse());
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"subscriptions")", R"("subscriber":"win_runner")",
                                   R"("subscriptions":["weather","desktop_mouse"])"}));
  Invoke(wallpaper_set_subscriptions, {Json(R"(["weather"])")});
  EXPECT_FALSE(Net_WallpaperDesktopMouse());
  host.Receive();
  g_events.clear();

  // Two messages in one read: both, in order.
  host.SendRaw(Host::Frame(R"({"type": "config_update", "value": {"speed": 9}})") +
               Host::Frame(R"({"type": "subscription_data", "value": {"t": 1}})"));
  ProcessSoon();
  EXPECT_EQ(g_events, (std::vector<int32_t>{79, 81}));
  EXPECT_EQ(Member("speed"), "9");
  EXPECT_EQ(Member("colors.bg"), "<none>");  // replaced, not merged

  // A message split over two frames is lost.
  g_events.clear();
  const std::string split = Host::Frame(R"({"type": "config_update", "value": {"speed": 1}})");
  host.SendRaw(split.substr(0, 9));
  ProcessSoon();
  host.SendRaw(split.substr(9));
  ProcessSoon();
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(Member("speed"), "9");

  // Reset: the first configuration again, and the host is told.
  host.SendRaw(Host::Frame(R"({"type": "config_reset"})"));
  ProcessSoon();
  EXPECT_EQ(Member("speed"), "3");
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"config")", R"("speed":3.0)", R"("colors":{"bg":"red"})"}));

  // A reconnected host hears everything again, in order.
  host.SendRaw(Host::Frame(R"({"type": "connected"})"));
  ProcessSoon();
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"config_definition")"}));
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"config")"}));
  EXPECT_TRUE(Has(host.Receive(), {R"("type":"subscriptions")"}));

  // Malformed messages are runtime errors; the link goes on.
  struct Case {
    const char* text;
    const char* error;
  } bad[] = {{"{nope", "JSON parse error of packet."}, {"[1, 2]", "Unsupported structure of packet."}};
  for (const Case& c : bad) {
    host.SendRaw(Host::Frame(c.text));
    usleep(40000);
    std::string error;
    try {
      link->Process();
    } catch (const VxBWSException& e) {
      error = ThrownMessage(e.Value());
    }
    EXPECT_EQ(error, c.error);
  }
  // A negative count drops the rest of what was read.
  g_events.clear();
  host.SendRaw(std::string("\xff\xff\xff\xff", 4) + Host::Frame(R"({"type": "config_reset"})"));
  ProcessSoon();
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(link->HasSocket());
}

TEST_F(WallpaperLink, NoHostMeansRetriesAtPingTime) {
  int port = 0;
  {
    Host gone;  // a port that was free a moment ago; nothing listens on it now
    port = gone.Port();
  }
  static std::string console;
  console.clear();
  auto saved = Value_RuntimeHooks().mainConsoleWrite;
  Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { console += text; };
  NetworkManager* link = NetworkManager_Create(port);
  link->PingNow();
  link->Process();
  usleep(20000);
  link->Process();  // the refusal shows when the queued ping goes out
  Value_RuntimeHooks().mainConsoleWrite = saved;
  EXPECT_NE(console.find("Connecting to 127.0.0.1:" + std::to_string(port) + "...\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Error sending packet. Error code: -1!\n"), std::string::npos) << console;
  EXPECT_FALSE(link->HasSocket());
  EXPECT_EQ(link->Send("x", 1), -1);
}

}  // namespace
}  // namespace bw
