// The dungeon's palette-and-lighting program (game/data/shaders/pixel_render.*) on a 256 x 224
// target, the room view at its own pixel size: ten quads over the whole target a frame, as the
// tile layers and the figures over them lay their pixels, half of each quad's texels clear, with the room lit by eight of its 48
// lights and the hero's (arg 1), or unlit (arg 0). Beside it in the same run, the same quads drawn
// by the device's own textured program: the floor that no lighting can go under.
// BW_PIXEL_RENDER_FSH names another pixel program text to time in its place.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/love_peer.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/vertex_batch.h"

namespace bw::pixel_render_shader_bench {

constexpr int32_t kWidth = 256, kHeight = 224, kLayers = 10;

std::string Text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ShaderPath(const char* name) {
  std::string here = __FILE__;
  std::string dir = here.substr(0, here.find_last_of('/') + 1);
  if (dir.empty() || dir[0] != '/') dir = bench_process::ProgramFolder() + "/" + dir;
  return dir + "../game/data/shaders/" + name;
}

struct Program {
  std::string vertex, pixel;
  ShaderAsset* asset = nullptr;
};

Program& TheProgram() {
  static Program p;
  if (p.asset != nullptr) return p;
  p.vertex = Text(ShaderPath("pixel_render.vsh"));
  const char* other = std::getenv("BW_PIXEL_RENDER_FSH");
  p.pixel = Text(other != nullptr ? other : ShaderPath("pixel_render.fsh"));
  auto a = std::make_unique<ShaderAsset>();
  a->index = static_cast<int32_t>(Draw_ShaderAssets().size());
  a->name = "shPixelRender";
  a->vertexText = p.vertex.c_str();
  a->pixelText = p.pixel.c_str();
  if (Shader_InitBuiltinUniforms(a.get())) p.asset = a.get();
  Draw_ShaderAssets().push_back(std::move(a));
  return p;
}

void SetF(const char* name, std::vector<double> v) {
  Graphics::Shader_SetUniformF(Graphics::Shader_GetUniformIndex(TheProgram().asset, name), int32_t(v.size()), v.data());
}
void SetI(const char* name, std::vector<double> v) {
  Graphics::Shader_SetUniformI(Graphics::Shader_GetUniformIndex(TheProgram().asset, name), int32_t(v.size()), v.data());
}

// The uniforms a lit (or unlit) room's tile layer sets: eight lights spread over the room.
void SetRoom(bool lit) {
  SetI("Lighting_Status", {1, 1});
  SetI("Lighting_RoomStatus", {lit ? 1.0 : 0.0, 0});
  SetF("Lighting_RoomBoundary0", {0, 0, kWidth - 1, kHeight - 1});
  SetF("Lighting_RoomRGB0", {0, 0, 0, 1});
  std::vector<float> pos(144, 0), rgb(144, 0);
  for (int i = 0; i < 8; ++i) {
    pos[size_t(3 * i)] = float(32 + 64 * (i % 4)), pos[size_t(3 * i + 1)] = float(56 + 112 * (i / 4)), pos[size_t(3 * i + 2)] = 1.8f;
    rgb[size_t(3 * i)] = 0.9f, rgb[size_t(3 * i + 1)] = 0.7f, rgb[size_t(3 * i + 2)] = 0.4f;
  }
  for (const char* name : {"Lighting_LightArray_Pos0", "Lighting_LightArray_Pos1"})
    Graphics::Shader_SetUniformFArray(Graphics::Shader_GetUniformIndex(TheProgram().asset, name), 144, pos.data());
  for (const char* name : {"Lighting_LightArray_RGB0", "Lighting_LightArray_RGB1"})
    Graphics::Shader_SetUniformFArray(Graphics::Shader_GetUniformIndex(TheProgram().asset, name), 144, rgb.data());
  SetF("Lighting_Tavin_Pos", {128, 112, 2});
  SetF("Lighting_Tavin_RGB", {1, 1, 0.8});
  SetF("Alpha", {1});
  SetI("PaletteStatus", {0});
  SetI("Color_Status", {0});
}

void Layers(GPUTexture* texture) {
  using Graphics::TexturedVertex;
  const float w = kWidth, h = kHeight;
  for (int i = 0; i < kLayers; ++i) {
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
    const uint32_t c = 0xffffffffu;
    v[0] = {0, 0, c, 0, 0, 0}, v[1] = {1, 0, c, w, 0, 0}, v[2] = {0, 1, c, 0, h, 0};
    v[3] = {1, 0, c, w, 0, 0}, v[4] = {1, 1, c, w, h, 0}, v[5] = {0, 1, c, 0, h, 0};
  }
}

}  // namespace bw::pixel_render_shader_bench

static void BM_PixelRenderAtViewSize(benchmark::State& state) {
  namespace p = bw::pixel_render_shader_bench;
  if (!bw::love_peer::OpenDevice(p::kWidth, p::kHeight)) return state.SkipWithError("no device");
  if (p::TheProgram().asset == nullptr) return state.SkipWithError("the program does not compile");
  // Tiles are partly clear: blocks of 8 x 8 texels, every other one clear.
  std::vector<uint32_t> texels(64 * 64);
  for (int32_t i = 0; i < 64 * 64; ++i) texels[size_t(i)] = ((i % 64 / 8 + i / 64 / 8) % 2) != 0 ? 0u : 0xff808080u;
  static GPUTexture* texture = bw::Graphics::CreateTextureFromPixels(texels.data(), int32_t(texels.size() * 4), 64, 64, nullptr, 6);
  const bool lit = state.range(0) != 0;
  double shaded = 0, plain = 0;
  for (auto _ : state) {
    shaded = bw::love_peer::TimedFrames(5, 60, [&] {
      bw::Shader_SetPending(p::TheProgram().asset);
      bw::Shader_Commit();
      p::SetRoom(lit);
      p::Layers(texture);
      bw::Graphics::FlushBatch();
      bw::Shader_SetPending(nullptr);
      bw::Shader_Commit();
    });
    plain = bw::love_peer::TimedFrames(5, 60, [&] { p::Layers(texture); });
  }
  state.counters["shaded_ms_per_frame"] = shaded;
  state.counters["plain_ms_per_frame"] = plain;
  state.counters["ns_per_shaded_pixel"] = shaded * 1e6 / (double(p::kWidth) * p::kHeight * p::kLayers);
}
BENCHMARK(BM_PixelRenderAtViewSize)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
