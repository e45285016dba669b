// Moving 32 x 32 sprites from one texture, drawn through the vertex batch at 1280 x 720 and
// presented every frame, beside LOVE 11 drawing the same scene (its bunnymark kit) in the same
// run. Reports both sprites per millisecond and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/love_peer.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/main/main_loop.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"

namespace bw {
namespace {

constexpr int32_t kWidth = 1280, kHeight = 720, kWarmup = 10;
// Measured frames; BW_BENCH_FRAMES shortens a run.
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;

struct Sprite {
  float x, y, vx, vy;
};
using Vertex = Graphics::TexturedVertex;

// Mean milliseconds per frame of the runner drawing n sprites.
double RunnerFrameMs(int32_t n) {
  std::vector<uint32_t> texels(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      texels[y * 32 + x] = 0xff800000u | uint32_t(y * 255 / 31) << 8 | uint32_t(x * 255 / 31);
    }
  }
  GPUTexture* texture = Graphics::CreateTextureFromPixels(
      texels.data(), static_cast<int32_t>(texels.size() * 4), 32, 32, nullptr, 6);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Sprite> sprites(static_cast<size_t>(n));
  for (Sprite& s : sprites) s = {unit(rng) * 1248, unit(rng) * 688, unit(rng) * 4 - 2, unit(rng) * 4 - 2};
  // The peer draws with its default filter, bilinear, so ours samples the same way: at the
  // sprites' fractional positions nearest sampling would be less work than the peer does.
  const bool interpolating = GR_IsTextureInterpolating();
  GR_SetTextureInterpolation(true);
  const double frameMs = love_peer::TimedFrames(kWarmup, kFrames, [&] {
    for (Sprite& s : sprites) {
      s.x += s.vx, s.y += s.vy;
      if (s.x < 0 || s.x > 1248) s.vx = -s.vx;
      if (s.y < 0 || s.y > 688) s.vy = -s.vy;
    }
    for (const Sprite& s : sprites) {
      auto* v = static_cast<Vertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
      const float x0 = s.x, y0 = s.y, x1 = s.x + 32, y1 = s.y + 32;
      v[0] = {0, 0, 0xffffffffu, x0, y0, 0};
      v[1] = {1, 0, 0xffffffffu, x1, y0, 0};
      v[2] = {0, 1, 0xffffffffu, x0, y1, 0};
      v[3] = {1, 0, 0xffffffffu, x1, y0, 0};
      v[4] = {1, 1, 0xffffffffu, x1, y1, 0};
      v[5] = {0, 1, 0xffffffffu, x0, y1, 0};
    }
  });
  Graphics::FreeTexture(texture);
  GR_SetTextureInterpolation(interpolating);
  return frameMs;
}

void BM_MovingSpritesVersusLove(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  if (!love_peer::OpenDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  double ours = 0, love = 0;
  for (auto _ : state)
    love_peer::BestOfRounds(2, [&] { return love_peer::BunnymarkFrameMs(n, kFrames); },
                            [&] { return RunnerFrameMs(n); }, &ours, &love);
  love_peer::ReportVersusPeer(state, n, "sprites", ours, love);
}
BENCHMARK(BM_MovingSpritesVersusLove)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
