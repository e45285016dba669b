// json_parse of the game's room templates (data/data_r, about 0.8 MB, read at start-up) as
// json_parse reads them, straight into values, beside the same text read through json-c's tree
// and converted, the way every text went before: the peer is the library the general way keeps.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_process.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::json_read_bench {

std::string RoomTemplates() {
  std::ifstream in(bench_process::ProgramFolder() + "/data/data_r", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <bool kThroughTree>
void ReadTemplates(benchmark::State& state) {
  const std::string text = RoomTemplates();
  if (text.empty()) return state.SkipWithError("no data/data_r beside the program");
  // The values come from the buckets, as in the game: without them every struct, map and array
  // would be a heap block and the figure would be the heap's.
  MemoryManager::Init();
  for (auto _ : state) {
    RValue v;
    const bool ok = kThroughTree ? Json_JSONParseTextThroughTree(&v, text.c_str()) : JSON_ParseText(&v, text.c_str());
    if (!ok) return state.SkipWithError("the templates do not parse");
    RValue_ReleaseIfRef(&v);
    state.PauseTiming();
    GC_CollectAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace bw::json_read_bench

static void BM_JsonReadRoomTemplates(benchmark::State& state) { bw::json_read_bench::ReadTemplates<false>(state); }
static void BM_JsonReadRoomTemplatesThroughTree(benchmark::State& state) {
  bw::json_read_bench::ReadTemplates<true>(state);
}
BENCHMARK(BM_JsonReadRoomTemplates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonReadRoomTemplatesThroughTree)->Unit(benchmark::kMillisecond);
