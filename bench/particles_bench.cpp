// 100,000 live particles in one particle system, updated and drawn every frame at 1280 x 720
// and presented, beside LOVE 11's particle system doing the same (the kit in
// bench/love/particles) in the same run: 4 x 4 squares over the window, moving at 10 to 60
// pixels a second in any direction, colour fading over a life longer than the run. Reports both
// figures in particles per millisecond and their ratio. Each round also times the runner with
// its squares drawn as quads (no points), the figure before points, beside the same peer run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/love_peer.h"
#include "platform/gl_device.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/point_sprites.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/io/random_gen.h"

namespace bw {
namespace {

constexpr int32_t kWidth = 1280, kHeight = 720, kWarmup = 10;
// Measured frames; BW_BENCH_FRAMES shortens a run.
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;

// The system and its particles, made afresh for each round.
int32_t MakeSystem(int32_t count) {
  PartSystem_DestroyAll();
  PartType_FreeAll();
  Random_SetSeed(3);
  const int32_t type = PartType_Create();
  Draw_PartTypeSetShape(type, 2);  // the square, drawn 4 x 4
  Draw_PartTypeSetSize(type, 3, 0.0625f, 0.0625f, 0, 0);
  Draw_PartTypeSetLife(type, 60000, 60000);
  Draw_PartTypeSetSpeed(type, 10.0f / 60, 60.0f / 60, 0, 0);
  Draw_PartTypeSetDirection(type, 0, 360, 0, 0);
  const uint32_t colours[2] = {0x4080FF, 0x80FF40};
  Draw_PartTypeSetColour(type, kPartColourTwo, colours, 2);
  const int32_t system = PartSystem_Create(-1, true, nullptr);
  const int32_t emitter = PartEmitter_Create(system);
  PartEmitter_SetRegion(system, emitter, 0, kWidth, 0, kHeight, kRegionRectangle, kDistLinear);
  PartEmitter_Burst(system, emitter, type, static_cast<float>(count));
  return system;
}

// Mean milliseconds per frame of the runner stepping and drawing the system, its squares drawn
// as points where they can be or all as quads.
double RunnerFrameMs(int32_t count, bool points = true) {
  Graphics_PointSpritesEnabled() = points;
  const int32_t system = MakeSystem(count);
  const double frameMs = love_peer::TimedFrames(kWarmup, kFrames, [&] {
    PartSystem_Update(system);
    PartSystem_Draw(system, 0xFFFFFF, 1);
  });
  Graphics_PointSpritesEnabled() = true;
  return frameMs;
}

double LoveFrameMs(int32_t count) {
  return love_peer::KitFrameMs(love_peer::KitDir("BW_LOVE_PARTICLES", "particles"),
                               "PARTICLES=" + std::to_string(count) + " FRAMES=" + std::to_string(kFrames),
                               "love particles: %d particles, %lf ms/frame");
}

void BM_ParticlesVersusLove(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  if (!love_peer::OpenDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  EmbeddedImages_Register(Graphics_BuiltinImagesTable());
  Particles_CreateShapeTextures();
  double ours = 0, love = 0, quads = 1e30;
  // BW_BENCH_QUADS=0 leaves the quads' figure out (a profile of the points alone).
  const char* quadsFigure = std::getenv("BW_BENCH_QUADS");
  const bool timeQuads = quadsFigure == nullptr || std::string(quadsFigure) != "0";
  for (auto _ : state)
    love_peer::BestOfRounds(3, [&] { return LoveFrameMs(n); },
                            [&] {
                              if (timeQuads) {
                                const double q = RunnerFrameMs(n, false);
                                if (q > 0 && q < quads) quads = q;
                              }
                              return RunnerFrameMs(n);
                            },
                            &ours, &love);
  PartSystem_DestroyAll();
  PartType_FreeAll();
  Draw_ParticlesFreeShapeTextures();
  love_peer::ReportVersusPeer(state, n, "particles", ours, love);
  if (timeQuads) {
    state.counters["runner_quads_ms_per_frame"] = quads;
    if (love > 0 && love < 1e30) state.counters["ratio_quads"] = love / quads;
  }
}
BENCHMARK(BM_ParticlesVersusLove)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
