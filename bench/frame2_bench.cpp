// The data-structure map lookups and the map-tree JSON encoding, and the frame wait's trimming
// of the object pools.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/json/json_convert.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/main/main_loop.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace frame2_bench {

// Times three separate pieces of runtime work, each preparing its data outside the measured part.
// The lookups run over 256 number or text keys, the encoding over a map decoded from generated
// JSON, and the trimming over a pool refilled before each pass.
void BM_DsMapFind(benchmark::State& state) {
  const bool textKeys = state.range(0) != 0;
  CDS_Dictionary map;
  std::vector<RValue> keys(256);
  for (int i = 0; i < 256; ++i) {
    keys[i].flags = 0;
    if (textKeys) {
      bw::RValue_InitString(&keys[i], ("key" + std::to_string(i)).c_str());
    } else {
      bw::RValue_InitReal(&keys[i], i);
    }
    RValue v;
    v.flags = 0;
    bw::RValue_InitReal(&v, i);
    map.Add(&keys[i], &v);
  }
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.Find(&keys[i]));
    // 37 is odd, so the steps reach all 256 keys before repeating: 0, 37, up to 222, then 259 &
    // 255 = 3.
    i = (i + 37) & 255;
  }
  // Text keys hold references, and the loop needs them until here.
  for (RValue& k : keys) bw::RValue_ReleaseIfRef(&k);
}
BENCHMARK(BM_DsMapFind)->Arg(0)->Arg(1);

void BM_DsMapEncodeJSON(benchmark::State& state) {
  // JSON reaches the map tables through the runtime hooks, as in a running game.
  std::string text = "{";
  for (int i = 0; i < 100; ++i) {
    if (i > 0) text += ",";
    // Every tenth entry is a nested array, giving 10 nested values and 90 plain numbers.
    text += "\"k" + std::to_string(i) + "\":" + (i % 10 == 0 ? "[1.5,\"x\",{\"a\":2}]" : "3.25");
  }
  text += "}";
  const int32_t map = bw::DsMap_DecodeJSON(text.c_str(), -1);
  char* out = nullptr;
  for (auto _ : state) {
    // The same pointer goes into each call, and the single free below releases what the last one
    // left.
    bw::DsMap_EncodeJSON(map, &out);
    benchmark::DoNotOptimize(out);
  }
  std::free(out);
  bw::DsMap_Destroy(map);
}
BENCHMARK(BM_DsMapEncodeJSON);

void BM_DeferredWorkTrim(benchmark::State& state) {
  std::vector<VxObjectBase*> objects(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& o : objects) o = bw::VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
    // Freed only after all are allocated; freeing each at once could let the pool hand the same
    // object out again.
    for (auto* o : objects) o->FreeImmediately(false);
    state.ResumeTiming();
    benchmark::DoNotOptimize(bw::DeferredWork_Run(1000000));
  }
}
BENCHMARK(BM_DeferredWorkTrim)->Arg(64)->Arg(1024);

}  // namespace frame2_bench
