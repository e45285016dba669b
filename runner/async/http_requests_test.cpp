/*
 * Drives the HTTP built-ins against a local test server and checks the events a script would
 * receive. A test starts a request through Invoke, then WaitForEvents runs asynchronous passes
 * until CaptureEvent, hooked in as the event dispatcher, has stored enough results in g_events.
 * That list is shared by the tests, so it must be empty before a request whose events are counted.
 * The HttpConsole tests also capture console output through a second hook. The two HttpBuiltins
 * tests at the end check argument limits and header text and use no server.
 */
#include "runner/async/http_requests.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/async/http_builtins.h"
#include "runner/ds/ds_access.h"
#include "tests/fixtures/runner/async/http_test_server.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

using testing_io::Called;
using testing_io::GameFolders;
using testing_io::HttpTestServer;
using testing_io::Invoke;
using testing_io::Num;
using testing_io::Str;

// One reported event: the map's entries as texts (reals printed as integers), and the response
// headers map's entries.
struct Event {
  std::map<std::string, std::string> values;
  std::map<std::string, std::string> headers;
  std::string operator[](const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? "<none>" : it->second;
  }
};

// Filled by CaptureEvent, emptied in SetUp and at the end of GetOne. A leftover event would make
// the exact count in WaitForEvents fail.
std::vector<Event> g_events;

// Reals are cut to whole numbers, so an HTTP status of 200.0 becomes "200" and a failed status of
// -1.0 becomes "-1". A value without text is read as a real.
std::string EntryText(const RValue* v) {
  if (const char* t = Value_StringText(v)) return t;
  return std::to_string(static_cast<long long>(v->real));
}

// Stands in for the dispatch to instances. It copies both maps into texts, so the checks made
// later do not depend on the maps still existing.
void CaptureEvent(int32_t subtype) {
  if (subtype != 62) return;
  const int32_t map = Async_GetLoadMap();
  RValue status;
  status.flags = 0;
  if (ds_access::MapFind(map, "status", &status) && status.real == 1.0) return;  // progress
  Event e;
  // The callbacks are plain function pointers and cannot capture, so the event travels through the
  // user pointer.
  ds_access::MapForEach(map, [](void* user, const RValue* key, const RValue* value) {
    static_cast<Event*>(user)->values[EntryText(key)] = EntryText(value);
  }, &e);
  const int32_t headers = std::stoi(e["response_headers"]);
  ds_access::MapForEach(headers, [](void* user, const RValue* key, const RValue* value) {
    static_cast<Event*>(user)->headers[EntryText(key)] = EntryText(value);
  }, &e);
  g_events.push_back(e);
}

// Fixture with a game folder, a running server and the dispatch hook replaced by CaptureEvent for
// the length of one test.
class HttpRequests : public GameFolders {
 protected:
  // One server serves a whole suite. HttpConsole inherits these static functions, so its suite
  // starts and stops a server of its own.
  static void SetUpTestSuite() { server_ = std::make_unique<HttpTestServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    GameFolders::SetUp();
    ASSERT_TRUE(server_->Running());
    g_events.clear();
    saved_ = Value_RuntimeHooks().asyncDispatchToInstances;
    Value_RuntimeHooks().asyncDispatchToInstances = CaptureEvent;
  }
  void TearDown() override {
    // The order matters: first the workers end, then one more pass reports what they finished
    // while CaptureEvent is still hooked in, and only then does the earlier hook return. Restoring
    // first would send late events to that hook.
    Async_HttpJoinAll();
    Async_ProcessRequests();
    Value_RuntimeHooks().asyncDispatchToInstances = saved_;
    GameFolders::TearDown();
  }
  // Runs asynchronous passes until `count` requests have been reported (5 s at most).
  void WaitForEvents(size_t count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_events.size() < count && std::chrono::steady_clock::now() < limit) {
      Async_ProcessRequests();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Too many events fail as well as too few. A failed ASSERT leaves only this helper and the
    // calling test runs on, which is why GetOne checks for an empty list before it reads the first
    // event.
    ASSERT_EQ(g_events.size(), count);
  }
  // Needs g_events empty at the call. It checks that the event carries the id http_get returned,
  // and clears the list so that calls can follow one another in a test.
  Event GetOne(const std::string& path) {
    Called id = Invoke(http_get, {Str(server_->Url(path).c_str())});
    WaitForEvents(1);
    Event e = g_events.empty() ? Event{} : g_events[0];
    EXPECT_EQ(e["id"], std::to_string(static_cast<int>(id.real())));
    g_events.clear();
    return e;
  }
  static std::unique_ptr<HttpTestServer> server_;
  void (*saved_)(int32_t) = nullptr;
};
std::unique_ptr<HttpTestServer> HttpRequests::server_;

TEST_F(HttpRequests, GetReportsBodyStatusAndFirstOfRepeatedHeaders) {
  Event e = GetOne("/echo");
  EXPECT_EQ(e["status"], "0");
  EXPECT_EQ(e["http_status"], "200");
  EXPECT_EQ(e["url"], server_->Url("/echo"));
  EXPECT_NE(e["result"].find("GET\n"), std::string::npos);
  EXPECT_NE(e["result"].find("user-agent=Brasswick HTTP"), std::string::npos);
  EXPECT_EQ(e.headers["X-Dup"], "one");
  EXPECT_EQ(e.headers["Set-Cookie"], "a=b");
}

// What each response ends as: complete or not, its status code, the start of its text.
TEST_F(HttpRequests, ResponsesEndCompleteOrFailed) {
  struct Case {
    const char* path;
    const char* status;
    const char* httpStatus;
    size_t length;
  } cases[] = {
      {"/bytes?n=10", "0", "200", 10},
      {"/bytes?n=300000", "0", "200", 300000},      // announced beyond the first buffer
      {"/nolength?n=300000", "0", "200", 300000},   // grows as it arrives
      {"/status?code=404", "0", "404", 6},
      {"/to-bytes", "0", "200", 5},                 // redirects within http are followed
      {"/truncated", "-1", "200", 100},             // cut short
      {"/huge", "-1", "200", 0},                    // announced beyond what a request takes
      {"/to-file", "-1", "302", 0},                 // never redirected out of http
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The two status values are independent: "status" tells whether the transfer completed,
    // "http_status" what the server answered. So a 404 still ends with status 0, while the
    // truncated reply has code 200, status -1 and the 100 bytes that did arrive.
    Event e = GetOne(c.path);
    EXPECT_EQ(e["status"], c.status);
    EXPECT_EQ(e["http_status"], c.httpStatus);
    EXPECT_EQ(e["result"].size(), c.length);
  }
  // Only the failure is checked here; the status code and the text are left open for this reply.
  Event malformed = GetOne("/malformed");
  EXPECT_EQ(malformed["status"], "-1");
}

// Global because the console hook is a plain function pointer, so the lambda set below cannot
// capture a local string.
std::string console;

TEST_F(HttpRequests, FailedConnectionEndsWithErrorStatus) {
  console.clear();
  auto saved = Value_RuntimeHooks().mainConsoleWrite;
  Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { console += text; };
  // Puts the console hook back through a destructor, so this also happens when an ASSERT leaves
  // the test early.
  struct Restore {
    void (*saved)(const char*);
    ~Restore() { Value_RuntimeHooks().mainConsoleWrite = saved; }
  } restore{saved};
  // A loopback port that was free a moment ago and that nobody listens on.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so bind lets the system choose a free one and getsockname reads back which
  // it was. Closing the socket leaves the port without a listener, and the connection is refused.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  Called id = Invoke(http_get, {Str(url.c_str())});
  WaitForEvents(1);
  EXPECT_EQ(g_events[0]["status"], "-1");
  EXPECT_EQ(g_events[0]["result"], "");
  // The error text names the operation and the transfer library's message.
  EXPECT_NE(console.find("HttpError:InternetConnect: Couldn't connect to server\n"), std::string::npos) << console;
}

TEST_F(HttpRequests, CookiesGoWithLaterRequestsUnlessTheScriptSendsItsOwn) {
  // The first reply stores the cookie and the second request must send it back. The third brings
  // its own Cookie header, and then the stored a=b must not appear beside mine=1.
  GetOne("/echo");  // sets a=b
  EXPECT_NE(GetOne("/echo")["result"].find("cookie=a=b"), std::string::npos);
  const int32_t headers = ds_access::MapCreate();
  RValue k = Str("Cookie"), v = Str("mine=1");
  ds_access::MapAdd(headers, &k, &v);
  RValue_Release(&k);
  RValue_Release(&v);
  Called id = Invoke(http_request, {Str(server_->Url("/echo").c_str()), Str("GET"), Num(headers), Str("")});
  WaitForEvents(1);
  EXPECT_NE(g_events[0]["result"].find("cookie=mine=1"), std::string::npos);
  EXPECT_EQ(g_events[0]["result"].find("a=b"), std::string::npos);
  ds_access::MapDestroy(headers);
}

TEST_F(HttpRequests, PostSendsFormBody) {
  // The script passes no headers here, so the form content type checked below is supplied by the
  // built-in itself.
  Called id = Invoke(http_post_string, {Str(server_->Url("/echo").c_str()), Str("a=1&b=2")});
  WaitForEvents(1);
  const std::string text = g_events[0]["result"];
  EXPECT_NE(text.find("POST\n"), std::string::npos);
  EXPECT_NE(text.find("content-type=application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(text.find("body=a=1&b=2"), std::string::npos);
}

TEST_F(HttpRequests, RequestSendsMethodHeadersAndBufferBody) {
  const int32_t headers = ds_access::MapCreate();
  RValue k = Str("X-Token"), v = Str("abc");
  ds_access::MapAdd(headers, &k, &v);
  RValue_Release(&k);
  RValue_Release(&v);
  // The body comes from a buffer index instead of a string. Both the buffer and the headers map
  // are kept until the event has arrived.
  const int32_t body = Buffer_Create(16, buffer_grow, 1);
  Buffer_WriteBytes(body, "0123456789", 10);
  Called id = Invoke(http_request, {Str(server_->Url("/echo").c_str()), Str("PUT"),
                                    Num(headers), Num(body)});
  WaitForEvents(1);
  const std::string text = g_events[0]["result"];
  EXPECT_NE(text.find("PUT\n"), std::string::npos);
  EXPECT_NE(text.find("x-token=abc"), std::string::npos);
  EXPECT_NE(text.find("body=0123456789"), std::string::npos);
  ds_access::MapDestroy(headers);
  Buffer_Free(body);
}

TEST_F(HttpRequests, RequestWithEmptyBufferReceivesIntoIt) {
  const int32_t target = Buffer_Create(4, buffer_grow, 1);
  Called id = Invoke(http_request, {Str(server_->Url("/bytes?n=1000").c_str()), Str("GET"),
                                    Num(-1), Num(target)});
  // The request holds one use of the buffer while it runs and gives it back by the time the event
  // is reported. The 4-byte buffer has to grow for the 1000 bytes, which end at index 999 with the
  // position at 1000; "result" then holds the size instead of the body.
  EXPECT_EQ(Buffer_Get(target)->m_UserCount, 1);
  WaitForEvents(1);
  EXPECT_EQ(g_events[0]["result"], "1000");
  EXPECT_EQ(g_events[0]["sizeDownloaded"], "1000");
  EXPECT_EQ(g_events[0]["status"], "0");
  IBuffer* b = Buffer_Get(target);
  EXPECT_EQ(b->m_UserCount, 0);
  EXPECT_EQ(b->m_Position, 1000);
  EXPECT_EQ(b->m_pData[999], 'x');
  Buffer_Free(target);
}

TEST_F(HttpRequests, GetFileWritesTheBodyIntoTheSaveArea) {
  Called id = Invoke(http_get_file, {Str(server_->Url("/bytes?n=50").c_str()), Str("down/x.txt")});
  WaitForEvents(1);
  EXPECT_EQ(g_events[0]["status"], "0");
  // For a download to a file, "result" is the full path in the save area, not the body.
  EXPECT_EQ(g_events[0]["result"], save_ + "down/x.txt");
  EXPECT_EQ(Read(save_ + "down/x.txt"), std::string(50, 'x'));
}

TEST_F(HttpRequests, NinthRequestWaitsForAFreeWorker) {
  std::vector<int> ids;
  // Eight of the nine requests occupy the workers for 300 ms each, so the ninth can start only
  // when one of them ends.
  for (int i = 0; i < 9; ++i) {
    Called id = Invoke(http_get, {Str(server_->Url("/slow?ms=300").c_str())});
    ids.push_back(static_cast<int>(id.real()));
  }
  EXPECT_EQ(Async_HttpRunningWorkers(), kHttpMaxThreads);
  ASSERT_NE(AsyncRequestList, nullptr);
  EXPECT_EQ(AsyncRequestList->m_State.load(), ASYNC_WAITING_GET);  // the newest is at the head
  WaitForEvents(9);
  std::vector<int> reported;
  for (const Event& e : g_events) {
    EXPECT_EQ(e["result"], "slow");
    reported.push_back(std::stoi(e["id"]));
  }
  // Workers may end in a different order than they started, so the reported ids are sorted. The
  // list in ids already ascends because request ids come from a counter.
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, ids);
}

// A worker that has ended its request waits for the next one: later requests need no new thread.
TEST_F(HttpRequests, WorkersServeLaterRequests) {
  // Empties the pool first, so the counts below start from zero. One request leaves one waiting
  // worker, and three more made one after another must leave it at one.
  Async_HttpShutdown();
  EXPECT_EQ(GetOne("/bytes?n=10")["status"], "0");
  EXPECT_EQ(Async_HttpRunningWorkers(), 0);
  EXPECT_EQ(Async_HttpParkedWorkers(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetOne("/bytes?n=20")["result"], std::string(20, 'x'));
  EXPECT_EQ(Async_HttpParkedWorkers(), 1);
}

std::string g_console;

// Adds console capture to the HTTP fixture, for the tests that check logged lines.
class HttpConsole : public HttpRequests {
 protected:
  void SetUp() override {
    HttpRequests::SetUp();
    g_console.clear();
    savedConsole_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = savedConsole_;
    HttpRequests::TearDown();
  }
  void (*savedConsole_)(const char*) = nullptr;
};

// A worker thread that cannot be started: the line for "Create Http Thread", and the request is
// gone without an event; the next request starts normally.
TEST_F(HttpConsole, RequestWithoutAThreadVanishes) {
  Async_HttpShutdown();  // no waiting worker to take it
  Async_HttpFailNextThreadStarts(1);
  Called id = Invoke(http_get, {Str(server_->Url("/bytes?n=3").c_str())});
  // The script still gets a normal id, although the request is already gone from the list. Only
  // one start was set to fail, so the request at the end succeeds.
  EXPECT_GE(id.real(), 0);
  EXPECT_NE(g_console.find("Create Http Thread: "), std::string::npos) << g_console;
  for (HTTP_REQ_CONTEXT* r = AsyncRequestList; r; r = r->m_pNext) EXPECT_NE(r->m_Id, int32_t(id.real()));
  EXPECT_EQ(Async_HttpRunningWorkers(), 0);
  EXPECT_EQ(GetOne("/bytes?n=3")["result"], "xxx");
}

TEST_F(HttpConsole, ErrorLinesNameTheOperation) {
  struct Case {
    int32_t code;
    const char* operation;
    const char* line;
  } cases[] = {
      {7, "InternetConnect", "InternetConnect: Couldn't connect to server\n"},
      {28, "InternetReadFile", "InternetReadFile: Timeout was reached\n"},
      {-3, "Create Http Thread", "Error 22 while formatting message for -3 in Create Http Thread\n"},
      {100000, "X", "Error 22 while formatting message for 100000 in X\n"},
  };
  // Codes 7 and 28 have a message in libcurl and give the short line. Codes -3 and 100000 lie
  // outside its range and take the fallback line.
  for (const Case& c : cases) {
    g_console.clear();
    Http_LogWinINetError(c.code, c.operation);
    EXPECT_EQ(g_console, c.line);
  }
}

// Transfers still running when the process ends give up and their workers are joined, so none
// runs on while the process's statics go; the requests end failed.
TEST_F(HttpRequests, ShutdownStopsRunningTransfers) {
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i)
    ids.push_back(int(Invoke(http_get, {Str(server_->Url("/slow?ms=4000").c_str())}).real()));
  EXPECT_EQ(Async_HttpRunningWorkers(), 3);
  // Gives the transfers time to be under way. The server would take 4000 ms to answer, so a
  // shutdown within 2500 ms shows that they were given up and not waited for.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  Async_HttpShutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_EQ(Async_HttpRunningWorkers(), 0);
  EXPECT_EQ(Async_HttpParkedWorkers(), 0);
  // The shutdown leaves the ended requests in the list, so passes are still needed to report them.
  WaitForEvents(3);
  for (const Event& e : g_events) EXPECT_EQ(e["status"], "-1");
  g_events.clear();
  // A later request sets everything up again.
  EXPECT_EQ(GetOne("/bytes?n=4")["result"], "xxxx");
}

TEST(HttpBuiltins, RefusedAddressesAndTimeoutLimits) {
  for (const char* url : {"ftp://127.0.0.1/", "file:///etc/hostname", "HTTP://127.0.0.1/", ""}) {
    Called id = Invoke(http_get, {Str(url)});
    EXPECT_EQ(id.real(), -1) << url;
  }
  // Values are held between 1 and 600000 milliseconds: 0 and -5 become 1, 10000000 becomes 600000,
  // and 2500 stays as it is.
  struct { double set; int32_t got; } limits[] = {{0, 1}, {-5, 1}, {10000000, 600000}, {2500, 2500}};
  for (auto l : limits) {
    Called none = Invoke(http_set_connect_timeout, {Num(l.set)});
    Called got = Invoke(http_get_connect_timeout, {});
    EXPECT_EQ(got.value.i32, l.got);
  }
  // The time-out is global, so the starting value is set again for the tests that run afterwards.
  Invoke(http_set_connect_timeout, {Num(60000)});
  Called origin = Invoke(http_get_request_crossorigin, {});
  EXPECT_EQ(origin.text(), "");
}

TEST(HttpBuiltins, HeaderTextFromMap) {
  struct Case {
    const char* key;
    const char* value;
    int32_t lengthIn;
    int32_t lengthOut;
    const char* text;
    bool cookie;
  } cases[] = {
      // Only the key written exactly so is rewritten with the number sent.
      {"Content-Length", "999", 10, 10, "Content-Length: 10\r\n", false},
      {"content-length", "5", 10, 5, "content-length: 5\r\n", false},
      {"cookie", "a=b", -1, -1, "cookie: a=b\r\n", true},
  };
  for (const Case& c : cases) {
    const int32_t map = ds_access::MapCreate();
    RValue k = Str(c.key), v = Str(c.value);
    ds_access::MapAdd(map, &k, &v);
    RValue_Release(&k);
    RValue_Release(&v);
    // The length goes in and out. A given 10 replaces the 999 of "Content-Length", while
    // "content-length" keeps its 5 and changes the length to 5; -1 stays -1 when no such header is
    // present.
    int32_t length = c.lengthIn;
    bool cookie = false;
    EXPECT_EQ(HttpHeaderText_FromMap(map, &length, &cookie), c.text);
    EXPECT_EQ(length, c.lengthOut);
    EXPECT_EQ(cookie, c.cookie);
    ds_access::MapDestroy(map);
  }
  int32_t length = -1;
  // Starts as true to prove that the call itself writes false when there is no map.
  bool cookie = true;
  EXPECT_EQ(HttpHeaderText_FromMap(-1, &length, &cookie), "");
  EXPECT_FALSE(cookie);
}

}  // namespace
}  // namespace bw
