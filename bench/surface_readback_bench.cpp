// A sprite made from a whole 256 x 256 surface, as each floor build makes its map pictures:
// sprite_create_from_surface, whose read goes straight into the sprite's frame, beside the peer
// of the path it replaced (the rectangle read into a block of its own, copied into a zeroed block,
// that copied into a bitmap of the whole surface, the bitmap cropped to itself, written into a
// TBitmap and read back from it as the frame). Each iteration first writes the surface, so each
// read has pending device work to wait for, as after drawing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl_texture.h"
#include "platform/sdl_window.h"
#include "runner/sprite/sprite_builtins_files.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw::surface_readback_bench {

constexpr int32_t kSide = 256, kSurface = 1;

// The surface, made once, and the pixels written into it before every read.
bool OpenSurface(benchmark::State& state, std::vector<uint32_t>* pixels) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!Window_Exists() && !Window_Create(64, 64, "surface readback bench", &error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return false;
  }
  if (!Surface_Exists(kSurface) && Surface_Create(kSide, kSide, kSurface, 6) != kSurface) {
    state.SkipWithError("no surface");
    return false;
  }
  pixels->resize(size_t(kSide) * kSide);
  for (size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  return true;
}

void Write(const std::vector<uint32_t>& pixels) {
  Graphics_SurfaceWritePixels(kSurface, false, reinterpret_cast<const uint8_t*>(pixels.data()),
                      int32_t(pixels.size() * 4));
}

void BM_SpriteFromWholeSurface(benchmark::State& state) {
  std::vector<uint32_t> pixels;
  if (!OpenSurface(state, &pixels)) return;
  RValue args[9];
  for (RValue& a : args) {
    a.flags = 0;
    RValue_InitReal(&a, 0.0);
  }
  Value_InitRef(&args[0], 0x8000004, kSurface);
  RValue_InitReal(&args[3], kSide);
  RValue_InitReal(&args[4], kSide);
  for (auto _ : state) {
    Write(pixels);
    RValue result;
    result.flags = 0;
    Value_InitUndefined(&result);
    F_sprite_create_from_surface(result, nullptr, nullptr, 9, args);
    benchmark::DoNotOptimize(Sprite_Get(int32_t(result.i64))->bitmapCount);
    Sprite_Delete(int32_t(result.i64));
  }
}
BENCHMARK(BM_SpriteFromWholeSurface)->Unit(benchmark::kMicrosecond);

// The peer: the read and the sprite set-up as they were.
void BM_SpriteFromWholeSurface_CopyingReadPeer(benchmark::State& state) {
  std::vector<uint32_t> pixels;
  if (!OpenSurface(state, &pixels)) return;
  GPUTexture* t = Graphics_SurfaceDeviceTexture(kSurface);
  const size_t bytes = size_t(kSide) * kSide * 4;
  for (auto _ : state) {
    Write(pixels);
    const int32_t index = Sprite_AddNew();
    Graphics::FlushBatch();
    std::vector<uint8_t> inside(bytes);
    if (t == nullptr || !GlTexture_Read(t->resources->texture, t->format, 0, 0, kSide, kSide, inside.data())) {
      state.SkipWithError("the surface cannot be read");
      break;
    }
    std::vector<uint8_t> block(bytes, 0);
    for (int32_t row = 0; row < kSide; ++row)
      std::memcpy(block.data() + size_t(row) * kSide * 4, inside.data() + size_t(row) * kSide * 4, size_t(kSide) * 4);
    CBitmap32 whole(kSide, kSide);
    std::memcpy(whole.pixels.data(), block.data(), bytes);
    const CBitmap32 region = whole.Crop(0, 0, kSide, kSide);
    std::unique_ptr<TBitmap> bitmap(region.ToTBitmap());
    Sprite_Get(index)->CreateFromBitmap(bitmap.get(), true, false, false, false, 0, 0, true);
    benchmark::DoNotOptimize(Sprite_Get(index)->bitmapCount);
    Sprite_Delete(index);
  }
}
BENCHMARK(BM_SpriteFromWholeSurface_CopyingReadPeer)->Unit(benchmark::kMicrosecond);

}  // namespace bw::surface_readback_bench
