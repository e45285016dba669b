// Messages per second and MB/s over loopback: our TCP packets (header framing, server with
// handshake) and our WebSocket client to our WebSocket server, each message ending as the data
// event scripts receive; beside them, in the same run, the `ws` package's client talking to its
// own server under Node.js (tests/net_peer). The WebSocket benchmark reports its rate as a ratio
// of the peer's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/mutex.h"
#include "runner/base/launch.h"
#include "runner/net/network_builtins.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_server.h"
#include "runner/net/vx_socket.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

// Keyed by message size. BM_NetWsPeer fills it and RunPair reads it; a size with no entry just
// leaves the ratio counter out.
std::map<int64_t, double> g_peerMessagesPerSecond;

void NetSetup() {
  // The initialiser of a static local runs once, so both benchmarks can call this at every start
  // without registering anything twice.
  static bool done = [] {
    Main_RunnerFillRuntimeHooks();
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
    // Replaces the console hook with an empty one, so that console output costs nothing in the
    // timed loops.
    Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    int id = -1;
    if (!Function_Find("network_create_socket", &id)) Network_RegisterBuiltins();
    return true;
  }();
  (void)done;
}

RValue Num(double v) {
  RValue r;
  r.flags = 0;
  RValue_InitReal(&r, v);
  return r;
}

// Looks the built-in up by name on each call and runs its routine directly, so the lookup is part
// of the send cost measured. The lookup's success is not checked: NetSetup must have registered
// the name first. The arguments are taken over and released here, so callers build them in place
// and keep nothing.
double NetCall(const char* name, std::vector<RValue> args) {
  int id = -1;
  Function_Find(name, &id);
  const char* n = nullptr;
  BuiltinRoutine routine = nullptr;
  int argc = 0;
  Function_GetInfo(id, &n, &routine, &argc);
  RValue result;
  result.flags = 0;
  RValue_InitReal(&result, 0);
  routine(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  // The number is copied out before the result is released, as the release may change the value.
  const double r = result.real;
  RValue_ReleaseIfRef(&result);
  return r;
}

RValue NetText(const std::string& s) {
  RValue r;
  r.flags = 0;
  RValue_InitString(&r, s.c_str());
  return r;
}

RValue BufferArg(int32_t index) {
  RValue r;
  Io_BufferMakeReference(r, index);
  return r;
}

// Frees the posted events; how many there were.
int32_t DrainEvents() {
  // The lock is held for the whole walk, and the list head is cleared before the nodes are freed,
  // so nothing reaches a freed event through it.
  MutexHold hold(Async_HttpMutex());
  int32_t n = 0;
  HTTP_REQ_CONTEXT* r = AsyncRequestList;
  AsyncRequestList = nullptr;
  while (r != nullptr) {
    // Read before the delete, because the link lives in the node being freed.
    HTTP_REQ_CONTEXT* next = r->m_pNext;
    ++n;
    if (r->m_Cleanup != nullptr) r->m_Cleanup(r);
    delete r;
    r = next;
  }
  return n;
}

// Kernel buffers hold a batch, since one thread both sends and receives.
int32_t Batch(int64_t size) { return static_cast<int32_t>(std::max<int64_t>(4, std::min<int64_t>(256, 262144 / size))); }

void RunPair(benchmark::State& state, bool webSocket) {
  NetSetup();
  const int64_t size = state.range(0);
  g_network_connect_timeout = 5000;
  const double server = NetCall(webSocket ? "network_create_server_raw" : "network_create_server",
                             {Num(webSocket ? 6 : 0), Num(0), Num(4)});
  // The server's handle is its index in the socket table; the client needs the port its listener
  // actually holds.
  const int32_t port = SocketTable[static_cast<int>(server)].server->listener->port;
  const double client = NetCall("network_create_socket", {Num(webSocket ? 6 : 0)});
  const double connected =
      webSocket ? NetCall("network_connect_raw", {Num(client), NetText("ws://127.0.0.1:" + std::to_string(port)), Num(0)})
                : NetCall("network_connect", {Num(client), NetText("127.0.0.1"), Num(port)});
  // Zero means connected. The failure path shuts the network down too, so that the next run does
  // not inherit the server.
  if (connected != 0) {
    state.SkipWithError("connect failed");
    Network_Shutdown();
    return;
  }
  // Polls, at most 100 times, until the first events appear and throws them away, so that those of
  // the connection being made are not counted as messages.
  for (int i = 0; i < 100 && DrainEvents() == 0; ++i) Network_Poll();
  const int32_t buffer = Buffer_Create(static_cast<int32_t>(size), buffer_fixed, 1);
  std::memset(Buffer_Get(buffer)->m_pData, 7, size_t(size));
  // 64-byte messages go 256 at a time (262144 / 64 is 4096, capped), and 16384-byte ones 16 at a
  // time.
  const int32_t batch = Batch(size);
  for (auto _ : state) {
    for (int32_t i = 0; i < batch; ++i) {
      if (webSocket)
        NetCall("network_send_raw", {Num(client), BufferArg(buffer), Num(double(size)), Num(1)});
      else
        NetCall("network_send_packet", {Num(client), BufferArg(buffer), Num(double(size))});
    }
    // Each drained event counts as one message, whatever its kind, and the iteration ends once the
    // whole batch has come back.
    int32_t got = 0;
    while (got < batch) {
      Network_Poll();
      got += DrainEvents();
    }
  }
  const double messages = double(state.iterations()) * batch;
  state.SetItemsProcessed(static_cast<int64_t>(messages));
  state.SetBytesProcessed(static_cast<int64_t>(messages * double(size)));
  state.counters["messages_per_second"] = benchmark::Counter(messages, benchmark::Counter::kIsRate);
  if (webSocket && g_peerMessagesPerSecond.count(size) != 0) {
    // A rate counter is divided by the elapsed time, so this becomes our messages per second over
    // the peer's: 200,000 against 100,000 shows as 2.
    state.counters["ratio_to_ws_peer"] = benchmark::Counter(
        messages / g_peerMessagesPerSecond[size], benchmark::Counter::kIsRate);
  }
  Buffer_Free(buffer);
  Network_Shutdown();
  // Drained after the shutdown, so that leftover events do not end the next run's wait for its
  // connection too early.
  DrainEvents();
}

void BM_NetTcpPackets(benchmark::State& state) { RunPair(state, false); }
void BM_NetWebSocketMessages(benchmark::State& state) { RunPair(state, true); }

std::string PeerFolder() {
  // The source path may be relative to the build folder (compiler caches rewrite it).
  namespace fs = std::filesystem;
  const fs::path source = fs::path(__FILE__).parent_path().parent_path();
  // The first candidate holding peer.js wins. When the source path is absolute, joining it to the
  // build folder gives the source path alone, so the last candidate matters only for a relative
  // one.
  for (const fs::path& c : {source / "tests/net_peer", fs::path("tests/net_peer"), fs::path("../tests/net_peer"),
                            fs::current_path() / "build" / source / "tests/net_peer"})
    if (fs::exists(c / "peer.js")) return fs::absolute(c).string();
  return "tests/net_peer";
}

// The ws package's client sending to its own server in one Node.js process.
void BM_NetWsPeer(benchmark::State& state) {
  const int64_t size = state.range(0);
  const std::string folder = PeerFolder();
  if (!std::filesystem::exists(folder + "/node_modules/ws")) {
    state.SkipWithError("the ws package is missing: run npm ci in tests/net_peer");
    return;
  }
  // About 20 MB of messages but at least 2,000 of them: 312,500 at 64 bytes, and 2,000 at 16384,
  // where the division gives only 1,220.
  const int64_t count = std::max<int64_t>(2000, 20000000 / size);
  double messagesPerSecond = 0, megabytesPerSecond = 0;
  for (auto _ : state) {
    const std::string command = "node " + folder + "/peer.js bench " + std::to_string(count) + " " +
                                std::to_string(size);
    FILE* p = popen(command.c_str(), "r");
    char line[512] = {};
    // Only the first line of the output is read, so the peer has to print its figures there.
    if (p == nullptr || std::fgets(line, sizeof line, p) == nullptr) {
      if (p != nullptr) pclose(p);
      state.SkipWithError("node failed");
      return;
    }
    pclose(p);
    // The keys must come in this order and without spaces, or the scan stops at the mismatch.
    std::sscanf(line, "{\"messages_per_second\":%lf,\"mb_per_second\":%lf", &messagesPerSecond, &megabytesPerSecond);
  }
  g_peerMessagesPerSecond[size] = messagesPerSecond;
  // Stored as a plain value, not a rate counter: the peer has already divided by its own time.
  state.counters["messages_per_second"] = messagesPerSecond;
  state.counters["MB_per_second"] = megabytesPerSecond;
}

}  // namespace
}  // namespace bw

// Registered ahead of the WebSocket benchmark, which needs the peer's rates for its ratio. One
// iteration is enough, since each launch sends the full count itself.
BENCHMARK(bw::BM_NetWsPeer)->Arg(64)->Arg(16384)->Iterations(1)->Unit(benchmark::kMillisecond);
// Rates are taken over wall time, so time spent waiting on the sockets counts and not just this
// thread's processor time.
BENCHMARK(bw::BM_NetTcpPackets)->Arg(64)->Arg(16384)->UseRealTime();
BENCHMARK(bw::BM_NetWebSocketMessages)->Arg(64)->Arg(16384)->UseRealTime();
