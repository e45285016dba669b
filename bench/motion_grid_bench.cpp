// A motion-planning route across a 256 x 256 grid with obstacles (serpentine walls and scattered
// blocks), corner to corner, with and without diagonal steps: our grid search writing its route
// into a path, beside a plain A* on std containers (priority queue, per-search score and parent
// vectors) over the same cells with the same step rules, in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <vector>

#include "runner/instance/motion_grid.h"
#include "runner/base/path_asset.h"

namespace motion_grid_bench {

constexpr int32_t kSize = 256;
constexpr int32_t kCell = 8;

// Walls every 16 columns with a gap alternately at the bottom and the top, and about 15% of the
// other cells blocked by a fixed random sequence; the start and goal corners stay free.
std::vector<uint8_t> Obstacles() {
  std::vector<uint8_t> blocked(size_t{kSize} * kSize, 0);
  auto at = [&](int32_t h, int32_t v) -> uint8_t& { return blocked[size_t(v) + size_t(h) * kSize]; };
  uint32_t seed = 12345;
  for (int32_t h = 0; h < kSize; ++h)
    for (int32_t v = 0; v < kSize; ++v) {
      seed = seed * 1664525u + 1013904223u;
      if ((seed >> 24) < 38) at(h, v) = 1;
    }
  for (int32_t h = 8, k = 0; h < kSize; h += 16, ++k) {
    for (int32_t v = 0; v < kSize; ++v) at(h, v) = 1;
    const int32_t gap = k % 2 == 0 ? kSize - 3 : 0;
    for (int32_t v = gap; v < gap + 3; ++v)
      for (int32_t dh = -1; dh <= 1; ++dh) at(h + dh, v) = 0;
  }
  at(0, 0) = 0;
  at(kSize - 1, kSize - 1) = 0;
  return blocked;
}

// The peer: A* with the Chebyshev (diagonal) or Manhattan distance as its estimate, every step
// costing 1, no corner cutting. Returns the number of cells on the route, 0 when none.
int32_t PlainAStar(const std::vector<uint8_t>& blocked, int32_t start, int32_t goal, bool diagonal) {
  const int32_t n = kSize * kSize;
  std::vector<int32_t> score(static_cast<size_t>(n), INT32_MAX);
  std::vector<int32_t> parent(static_cast<size_t>(n), -1);
  std::vector<uint8_t> closed(static_cast<size_t>(n), 0);
  using Entry = std::pair<int32_t, int32_t>;  // estimate, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int32_t gh = goal / kSize, gv = goal % kSize;
  auto estimate = [&](int32_t cell) {
    const int32_t dh = std::abs(cell / kSize - gh), dv = std::abs(cell % kSize - gv);
    return diagonal ? std::max(dh, dv) : dh + dv;
  };
  auto free = [&](int32_t h, int32_t v) {
    return h >= 0 && v >= 0 && h < kSize && v < kSize && !blocked[size_t(v) + size_t(h) * kSize];
  };
  score[size_t(start)] = 0;
  open.push({estimate(start), start});
  while (!open.empty()) {
    const int32_t k = open.top().second;
    open.pop();
    if (closed[size_t(k)]) continue;
    closed[size_t(k)] = 1;
    if (k == goal) {
      int32_t cells = 0;
      for (int32_t c = goal; c != -1; c = parent[size_t(c)]) ++cells;
      return cells;
    }
    const int32_t h = k / kSize, v = k % kSize;
    const bool l = free(h - 1, v), r = free(h + 1, v), u = free(h, v - 1), d = free(h, v + 1);
    auto relax = [&](int32_t nh, int32_t nv) {
      const int32_t c = nv + nh * kSize;
      if (closed[size_t(c)] || score[size_t(k)] + 1 >= score[size_t(c)]) return;
      score[size_t(c)] = score[size_t(k)] + 1;
      parent[size_t(c)] = k;
      open.push({score[size_t(c)] + estimate(c), c});
    };
    if (l) relax(h - 1, v);
    if (r) relax(h + 1, v);
    if (u) relax(h, v - 1);
    if (d) relax(h, v + 1);
    if (diagonal) {
      if (l && d && free(h - 1, v + 1)) relax(h - 1, v + 1);
      if (l && u && free(h - 1, v - 1)) relax(h - 1, v - 1);
      if (r && d && free(h + 1, v + 1)) relax(h + 1, v + 1);
      if (r && u && free(h + 1, v - 1)) relax(h + 1, v - 1);
    }
  }
  return 0;
}

constexpr int32_t kFar = kSize * kCell - kCell / 2;

void BM_MotionGridPath(benchmark::State& state) {
  const bool diagonal = state.range(0) != 0;
  const std::vector<uint8_t> blocked = Obstacles();
  bw::MotionGrid_FreeAll();
  CGrid* grid = bw::Instance_MotionGridGet(bw::Instance_MotionGridCreate(0, 0, kSize, kSize, kCell, kCell));
  for (int32_t i = 0; i < grid->cellCount; ++i) grid->cells[i] = blocked[size_t(i)] ? -1 : 0;
  PathAsset path;
  if (!grid->FindPath(&path, 4, 4, kFar, kFar, diagonal)) {
    state.SkipWithError("no route");
    return;
  }
  for (auto _ : state) {
    const bool found = grid->FindPath(&path, 4, 4, kFar, kFar, diagonal);
    benchmark::DoNotOptimize(found);
  }
  state.counters["route_points"] = static_cast<double>(path.GetPointCount());
  bw::MotionGrid_FreeAll();
}
BENCHMARK(BM_MotionGridPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainAStarPeer(benchmark::State& state) {
  const bool diagonal = state.range(0) != 0;
  const std::vector<uint8_t> blocked = Obstacles();
  const int32_t goal = (kSize - 1) + (kSize - 1) * kSize;
  int32_t cells = 0;
  for (auto _ : state) {
    cells = PlainAStar(blocked, 0, goal, diagonal);
    benchmark::DoNotOptimize(cells);
  }
  if (cells == 0) state.SkipWithError("no route");
  state.counters["route_cells"] = cells;
}
BENCHMARK(BM_PlainAStarPeer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace motion_grid_bench
