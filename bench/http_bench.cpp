// HTTP requests against a loopback server: 1,000 GETs of 10 kB through the runner's workers
// (8 at a time), beside the curl program fetching the same 1,000 addresses, 8 at a time, in the
// same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "runner/async/async_request.h"
#include "runner/async/http_requests.h"
#include "tests/fixtures/runner/async/http_test_server.h"

namespace {

constexpr int kRequests = 1000;

// Started on first use; stopped when the program ends.
bw::testing_io::HttpTestServer& Server() {
  static bw::testing_io::HttpTestServer server;
  return server;
}

// Both totals are reset at the start of each pass and filled by CountDone.
std::atomic<int> g_done{0};
std::atomic<int64_t> g_bytes{0};

// The bytes are added before the count goes up, so once the waiting loop sees 1,000 done, their
// bytes are included too. The status is not looked at here.
int32_t CountDone(HTTP_REQ_CONTEXT* record, void*, int32_t*) {
  g_bytes += record->m_Received;
  ++g_done;
  return 0;
}

void BM_HttpGet1000x10kB_Runner(benchmark::State& state) {
  if (!Server().Running()) return state.SkipWithError("python3 server did not start");
  const std::string url = Server().Url("/bytes?n=10240");
  for (auto _ : state) {
    g_done = 0;
    g_bytes = 0;
    for (int i = 0; i < kRequests; ++i)
      bw::LoadSave_HttpGet(url.c_str(), CountDone, nullptr, nullptr, bw::Async_HttpConnectTimeout());
    // Finished requests are collected by pumping from this thread; the short sleep keeps it from
    // spinning on a core the workers could use.
    while (g_done < kRequests) {
      bw::Async_ProcessRequests();
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    // A full pass is 1,000 x 10,240 = 10,240,000 bytes.
    if (g_bytes != int64_t(kRequests) * 10240) state.SkipWithError("short bodies");
  }
  state.counters["requests_per_s"] =
      benchmark::Counter(double(kRequests) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time is needed because the transfers run on other threads, which this thread's CPU time
// would miss.
BENCHMARK(BM_HttpGet1000x10kB_Runner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_HttpGet1000x10kB_CurlProgram(benchmark::State& state) {
  if (!Server().Running()) return state.SkipWithError("python3 server did not start");
  const std::string config = "/tmp/bw_http_bench_curl.cfg";
  {
    // The inner block closes the stream, so the whole list is on disk before curl reads it. Each
    // address needs its own output line.
    std::ofstream out(config);
    for (int i = 0; i < kRequests; ++i)
      out << "url = \"" << Server().Url("/bytes?n=10240") << "\"\noutput = \"/dev/null\"\n";
  }
  const std::string command = "curl -s --no-progress-meter --fail --parallel --parallel-max 8 -K " + config;
  for (auto _ : state) {
    // The time includes starting the shell and curl. With --fail an HTTP error also gives a
    // nonzero exit.
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
  std::remove(config.c_str());
  state.counters["requests_per_s"] =
      benchmark::Counter(double(kRequests) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HttpGet1000x10kB_CurlProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
