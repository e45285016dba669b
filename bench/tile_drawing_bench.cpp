// A tilemap of 32 x 32 tiles filling a 1280 x 720 frame, drawn and presented every frame: the
// map the size of the screen, and a map ten times as wide and high culled to the screen. Reports
// the tiles drawn per millisecond.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/love_peer.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/tiles/backgrounds.h"
#include "runner/base/layers.h"
#include "runner/room/tile_drawing.h"

namespace bw {
namespace {

constexpr int32_t kWidth = 1280, kHeight = 720, kTile = 32, kWarmup = 10;
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 120;

// Tileset 0: 8 x 4 tiles of 32 x 32 with a one-pixel border, each its own shade; no animation.
void MakeTileset(std::vector<uint32_t>* frames) {
  const int32_t columns = 8, rows = 4, cell = kTile + 2;
  auto image = std::make_unique<CBitmap32>(columns * cell, rows * cell);
  for (int32_t y = 0; y < image->height; ++y)
    for (int32_t x = 0; x < image->width; ++x)
      image->Row(y)[x] = 0xff000000u | uint32_t(x * 255 / image->width) | uint32_t(y * 255 / image->height) << 8;
  frames->resize(columns * rows);
  for (int32_t i = 0; i < columns * rows; ++i) (*frames)[size_t(i)] = uint32_t(i);
  TilesetAsset ts;
  ts.image = std::move(image);
  ts.preload = true;
  ts.tileWidth = ts.tileHeight = kTile;
  ts.separatorX = ts.separatorY = 1;
  ts.columns = columns;
  ts.tileCount = columns * rows;
  ts.framesPerTile = 1;
  ts.frames = frames->data();
  Backgrounds_Init();
  Tiles_TilesetPutForTests(0, std::move(ts));
  Tileset_InitTextures();
}

void BM_FullScreenTilemap(benchmark::State& state) {
  if (!love_peer::OpenDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<uint32_t> frames;
  MakeTileset(&frames);
  // Map size in screens across and down; every cell a tile, some mirrored, flipped or turned.
  const int32_t screens = static_cast<int32_t>(state.range(0));
  const int32_t w = (kWidth / kTile) * screens, h = (kHeight / kTile + 1) * screens;
  std::vector<uint32_t> cells(size_t(w) * size_t(h));
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = uint32_t(1 + i % 31) | uint32_t(i % 8) << 28;
  TilemapElement map;
  map.tileset = 0;
  map.width = w;
  map.height = h;
  map.cells = cells.data();
  ViewCullOff = false;
  GR_SetViewArea(0, 0, kWidth, kHeight, 0);
  GR_SetViewCullRect(ViewCullRectangle{0, 0, float(kWidth), float(kHeight)});
  const int64_t tilesPerFrame = int64_t(kWidth / kTile) * (kHeight / kTile + 1);
  double best = 1e30;
  for (auto _ : state) {
    const double ms = love_peer::TimedFrames(
        kWarmup, kFrames, [&] { Layer_DrawTilemap(nullptr, &map, 0, 0, 0); });
    if (ms < best) best = ms;
  }
  map.cells = nullptr;
  Backgrounds_Init();
  state.counters["ms_per_frame"] = best;
  state.counters["tiles_per_ms"] = double(tilesPerFrame) / best;
}
BENCHMARK(BM_FullScreenTilemap)->ArgName("screens")->Arg(1)->Arg(10)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
