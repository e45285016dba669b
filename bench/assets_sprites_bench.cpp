// Sprite and sequence asset built-ins on their per-call paths: a getter and the existence tests
// scripts run every step, and decoding a frame image.

#include <benchmark/benchmark.h>

#include <vector>

#include "runner/value/memory/handle_type.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/sequence/sequence_builtins.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/sprite.h"

namespace {

// Keeps 32 sprites made from one strip in the sprite table for as long as it lives; the destructor
// clears the whole table, so the next benchmark does not add to them.
struct SpriteBenchTable {
  SpriteBenchTable() {
    CBitmap32 strip(64, 16, 0xFF336699);
    for (int i = 0; i < 32; ++i) {
      const int32_t index = bw::Sprite_AddNew();
      bw::Sprite_Get(index)->LoadFromPixels(strip.pixels.data(), strip.width, strip.height, 4, true,
                                        false, false, 0, 0, true);
      bw::Sprite_TableRegisterName(index);
    }
  }
  ~SpriteBenchTable() { bw::Sprite_TableClear(); }
};

// Wraps the index as a typed sprite reference, while BM_SpriteExistsMissing passes a plain real.
RValue SpriteRef(int32_t index) {
  RValue v;
  v.flags = 0;
  bw::Value_InitRef(&v, bw::kHandleSprite, index);
  return v;
}

void BM_SpriteGetWidth(benchmark::State& state) {
  // Not mentioned again, yet it must stay a named local: a temporary would clear the table before
  // the loop ran.
  SpriteBenchTable table;
  RValue args[1] = {SpriteRef(17)};
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  for (auto _ : state) {
    bw::F_sprite_get_width(result, nullptr, nullptr, 1, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_SpriteGetWidth);

void BM_SpriteExistsMissing(benchmark::State& state) {
  SpriteBenchTable table;
  RValue args[1];
  args[0].flags = 0;
  // Far beyond the 32 sprites of the table, so the loop times a lookup that fails.
  bw::RValue_InitReal(&args[0], 500);
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  for (auto _ : state) {
    bw::F_sprite_exists(result, nullptr, nullptr, 1, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_SpriteExistsMissing);

void BM_SequenceExistsByIndex(benchmark::State& state) {
  // Without the reset, sequences left by earlier code in the process could decide what index 3
  // finds.
  bw::Sequence_TableReset();
  RValue args[1];
  args[0].flags = 0;
  bw::RValue_InitReal(&args[0], 3);
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  for (auto _ : state) {
    bw::F_sequence_exists(result, nullptr, nullptr, 1, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_SequenceExistsByIndex);

void BM_DecodePng256(benchmark::State& state) {
  CBitmap32 image(256, 256);
  // Scatters the colour bits so that the image is not a flat, easily packed one, and forces the
  // top byte to FF; pixel 1 becomes 0xFF9E3779.
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  std::vector<uint8_t> png;
  bw::Graphics_ImageEncodePng(image, &png);
  for (auto _ : state) {
    // A fresh bitmap for each pass keeps one decode from reusing the last one's storage.
    CBitmap32 out;
    benchmark::DoNotOptimize(bw::Graphics_ImageDecode(png.data(), png.size(), &out));
  }
}
BENCHMARK(BM_DecodePng256);

}  // namespace
