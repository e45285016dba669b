// 10,000 filled circles (radius 8, precision 24) and 10,000 one-pixel lines per frame through the
// shape routines the built-ins call, at 1280 x 720 and presented every frame, beside LOVE 11
// drawing the same (the kit in bench/love/shapes) in the same run. Reports both figures in
// shapes per millisecond and their ratio.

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
#include "runner/base/draw_state.h"
#include "runner/draw/shapes.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/main/main_loop.h"

namespace bw {
namespace {

constexpr int32_t kWidth = 1280, kHeight = 720, kWarmup = 10;
// Measured frames; BW_BENCH_FRAMES shortens a run.
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;

struct Scene {
  std::vector<float> circles;  // x, y
  std::vector<float> lines;    // x1, y1, x2, y2
};

Scene MakeScene(int32_t circles, int32_t lines) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Scene s;
  for (int32_t i = 0; i < circles; ++i) {
    s.circles.push_back(unit(rng) * 1264 + 8);
    s.circles.push_back(unit(rng) * 704 + 8);
  }
  for (int32_t i = 0; i < lines; ++i) {
    const float x = unit(rng) * 1240, y = unit(rng) * 680;
    s.lines.insert(s.lines.end(), {x, y, x + unit(rng) * 40, y + unit(rng) * 40});
  }
  return s;
}

// Mean milliseconds per frame of the runner drawing the scene.
double RunnerFrameMs(const Scene& s) {
  Draw_InitCircleTables();
  Draw_SetAlpha(1);
  const double frameMs = love_peer::TimedFrames(kWarmup, kFrames, [&] {
    Draw_SetColour(0x4080FF);
    for (size_t i = 0; i < s.circles.size(); i += 2) Draw_Circle(s.circles[i], s.circles[i + 1], 8, false);
    Draw_SetColour(0x80FF40);
    for (size_t i = 0; i < s.lines.size(); i += 4)
      Draw_Line(s.lines[i], s.lines[i + 1], s.lines[i + 2], s.lines[i + 3]);
  });
  return frameMs;
}

// Mean milliseconds per frame of LOVE on its kit, -1 when it cannot run.
double LoveFrameMs(int32_t circles, int32_t lines) {
  return love_peer::KitFrameMs(love_peer::KitDir("BW_LOVE_SHAPES", "shapes"),
                               "CIRCLES=" + std::to_string(circles) + " LINES=" + std::to_string(lines) +
                                   " FRAMES=" + std::to_string(kFrames),
                               "love shapes: %d shapes, %lf ms/frame");
}

void BM_CirclesAndLinesVersusLove(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  if (!love_peer::OpenDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  const Scene scene = MakeScene(n, n);
  double ours = 0, love = 0;
  for (auto _ : state)
    love_peer::BestOfRounds(2, [&] { return LoveFrameMs(n, n); },
                            [&] { return RunnerFrameMs(scene); }, &ours, &love);
  love_peer::ReportVersusPeer(state, 2.0 * n, "shapes", ours, love);
}
BENCHMARK(BM_CirclesAndLinesVersusLove)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
