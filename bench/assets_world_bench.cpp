// Positions along a path: every path-following instance asks for one each step.
#include <benchmark/benchmark.h>

#include "runner/base/path_asset.h"

namespace assets_world_bench {

// A closed smooth path of eight corners at the finest subdivision: the longest computed list.
PathAsset MakePath(int32_t kind, int32_t precision) {
  PathAsset p;
  p.kind = kind;
  p.closed = true;
  p.precision = precision;
  for (int i = 0; i < 8; ++i) p.points.push_back({float(i * 40), float((i % 2) * 60), 100});
  p.Recompute();
  return p;
}

void BM_PathPosition(benchmark::State& state) {
  const PathAsset p = MakePath(static_cast<int32_t>(state.range(0)), 8);
  float t = 0, x, y, speed;
  for (auto _ : state) {
    p.GetPosition(t, &x, &y, &speed);
    benchmark::DoNotOptimize(x);
    t += 0.001f;
    if (t > 1) t = 0;
  }
}
BENCHMARK(BM_PathPosition)->Arg(0)->Arg(1);

void BM_PathRecompute(benchmark::State& state) {
  PathAsset p = MakePath(1, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    p.Recompute();
    benchmark::DoNotOptimize(p.length);
  }
}
BENCHMARK(BM_PathRecompute)->Arg(4)->Arg(8);

}  // namespace assets_world_bench
