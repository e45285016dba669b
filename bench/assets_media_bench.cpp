// Animation-curve evaluation: a binary search and one interpolation per call, with the table
// built once; and the same through the built-in that scripts call.

#include <benchmark/benchmark.h>

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/animcurve_builtins.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::assets_media_bench {

// Spaces the keys evenly from 0 to 1. It needs at least two points, since with one the position
// would be 0 divided by 0.
CAnimCurveChannel* MakeChannel(int32_t type, int points) {
  auto* c = new CAnimCurveChannel();
  c->curveType = type;
  for (int i = 0; i < points; ++i) {
    auto* p = new CCurvePoint();
    p->posx = static_cast<float>(i) / static_cast<float>(points - 1);
    // The values repeat 0, 2, 4, 1, 3, so neighbouring keys differ and no segment is flat.
    p->value = static_cast<float>((i * 7) % 5);
    c->points.push_back(p);
  }
  return c;
}

void BM_ChannelEvaluate(benchmark::State& state) {
  CAnimCurveChannel* c = MakeChannel(static_cast<int32_t>(state.range(0)), 16);
  float position = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c->Evaluate(position));
    position += 0.013f;
    // Wrapping keeps the position within 0 to 1: the 77th step reaches about 1.001 and goes on
    // from about 0.001.
    if (position > 1.0f) position -= 1.0f;
  }
  state.SetLabel(state.range(0) == 0 ? "linear, 16 samples" : "catmull-rom, 241 samples");
}
BENCHMARK(BM_ChannelEvaluate)->Arg(0)->Arg(1);

void BM_ChannelEvaluateBuiltin(benchmark::State& state) {
  // Type 1 with 16 points matches the second argument of BM_ChannelEvaluate, so the two differ by
  // the cost of going through the built-in.
  CAnimCurveChannel* c = MakeChannel(1, 16);
  RValue args[2];
  args[0].obj = c;
  args[0].flags = 0;
  args[0].kind = KIND_OBJECT;
  args[1].flags = 0;
  RValue result;
  result.flags = 0;
  double position = 0.0;
  for (auto _ : state) {
    RValue_InitReal(&args[1], position);
    F_animcurve_channel_evaluate(result, nullptr, nullptr, 2, args);
    benchmark::DoNotOptimize(result.real);
    position += 0.013;
    if (position > 1.0) position -= 1.0;
  }
}
BENCHMARK(BM_ChannelEvaluateBuiltin);

}  // namespace bw::assets_media_bench
