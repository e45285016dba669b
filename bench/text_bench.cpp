// A page of text (40 lines of 120 characters) drawn with draw_text's path at 1280 x 720 and
// presented every frame, beside LOVE 11 drawing the same page with a 16-pixel font (kit
// bench/love/text) in the same run. Reports glyphs per millisecond of both and their ratio.
//
// The runner draws with a sprite font whose glyphs are 9 x 16 frames of one texture page: the
// glyph path of every font kind ends in one textured quad per glyph in the vertex batch. Both
// sides are bound by the software rasteriser's fill, not by laying out or batching glyphs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/draw/fonts.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/main/main_loop.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::text_bench_detail {

constexpr int32_t kWidth = 1280, kHeight = 720, kWarmup = 10, kLines = 40, kColumns = 120;
constexpr int32_t kGlyphW = 9, kGlyphH = 16, kGlyphs = 94;
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;

bool OpenDevice() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!Window_Exists()) {
    PlatformWindowSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.hidden = true;
    if (!PlatformWindow_Open(spec, nullptr)) return false;
  } else {
    PlatformWindow_SetClientSize(kWidth, kHeight);
  }
  if (!Device_Exists()) GR_D3D_Init(kWidth, kHeight, 0);
  Frame_Timing().frameLimiting = false;
  Device_SetTarget(0, 0, 0);
  Device_SetViewport(0, 0, kWidth, kHeight, 0, 1);
  Device_SetScissorRect(0, 0, kWidth, kHeight);
  GR_SetViewArea(0, 0, kWidth, kHeight, 0);
  return Device_Exists();
}

// The page both sides draw: printable characters in turn, a space every eighth column.
std::string Page() {
  std::string page;
  int k = 0;
  for (int line = 0; line < kLines; ++line) {
    if (line > 0) page += '\n';
    for (int c = 1; c <= kColumns; ++c) page += c % 8 == 0 ? ' ' : char(33 + k++ % kGlyphs);
  }
  return page;
}

// A sprite of 94 frames, each a glyph-sized block in a cell of a 256 x 128 page (a glyph atlas
// has power-of-two sides), and the font of characters "!" to "~" on it; returns the font index.
int32_t MakeFont() {
  constexpr int32_t kPageW = 256, kPageH = 128, kCell = 16;
  std::vector<uint32_t> page(static_cast<size_t>(kPageW * kPageH), 0xffffffffu);
  const int32_t texture = GR_Texture_CreateFromData(
      kPageW, kPageH, reinterpret_cast<const uint8_t*>(page.data()),
      static_cast<uint32_t>(page.size() * 4), 6);
  CSprite* s = Sprite_Get(Sprite_AddNew());
  s->kind = SpriteKind::Bitmap;
  s->width = kGlyphW;
  s->height = kGlyphH;
  s->cullRadius = 20;
  s->frameCount = kGlyphs;
  auto** frames = new const TexturePageEntry*[kGlyphs];
  for (int16_t i = 0; i < kGlyphs; ++i) {
    const auto x = static_cast<int16_t>(i % (kPageW / kCell) * kCell);
    const auto y = static_cast<int16_t>(i / (kPageW / kCell) * kCell);
    frames[i] = new TexturePageEntry{x, y, kGlyphW, kGlyphH, 0, 0, kGlyphW, kGlyphH, kGlyphW,
                                     kGlyphH, static_cast<int16_t>(texture)};
  }
  s->frames = frames;
  s->frameEntryCount = kGlyphs;
  s->ownsFrames = true;
  std::string characters;
  for (int c = 33; c < 33 + kGlyphs; ++c) characters += char(c);
  return Font_AddSpriteExt(s->index, characters.c_str(), false, 0);
}

double RunnerFrameMs(const std::string& page) {
  const int32_t font = MakeFont();
  Text_SetFont(font);
  // The peer samples its glyphs bilinearly; so does the runner here.
  const bool interpolating = GR_IsTextureInterpolating();
  GR_SetTextureInterpolation(true);
  std::chrono::steady_clock::time_point t0;
  for (int frame = 0; frame < kWarmup + kFrames; ++frame) {
    if (frame == kWarmup) {
      GlDevice_Finish();
      t0 = std::chrono::steady_clock::now();
    }
    GR_BeginFrame();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Text_Draw(0, 0, page.c_str(), -1, -1);
    GR_EndFrame(true);
  }
  GlDevice_Finish();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  GR_SetTextureInterpolation(interpolating);
  Text_ResetState();
  Font_Delete(font);
  return ms / kFrames;
}

double LoveFrameMs() {
  if (const char* peer = std::getenv("BW_BENCH_PEER"); peer != nullptr && std::string(peer) == "none") return -1;
  const char* kit = std::getenv("BW_LOVE_TEXT");
  // The kit sits beside this file.
  std::string here = __FILE__;
  here = here.substr(0, here.find_last_of('/'));
  const std::string dir = kit != nullptr ? kit : here + "/love/text";
  const std::string command = "SDL_VIDEODRIVER=offscreen LINES=" + std::to_string(kLines) +
                              " COLUMNS=" + std::to_string(kColumns) +
                              " FRAMES=" + std::to_string(kFrames) + " love " + dir + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char line[256];
  double ms = -1;
  while (std::fgets(line, sizeof line, p) != nullptr) {
    int glyphs = 0;
    double frameMs = 0;
    if (std::sscanf(line, "love text: %d glyphs, %lf ms/frame", &glyphs, &frameMs) == 2) ms = frameMs;
  }
  pclose(p);
  return ms;
}

void BM_TextPageVersusLove(benchmark::State& state) {
  if (!OpenDevice()) {
    state.SkipWithError("no device");
    return;
  }
  const std::string page = Page();
  const double glyphs = kLines * kColumns;
  double ours = 1e30, love = 1e30;
  for (auto _ : state) {
    for (int round = 0; round < 2; ++round) {
      const double l = LoveFrameMs();
      if (l > 0 && l < love) love = l;
      const double o = RunnerFrameMs(page);
      if (o < ours) ours = o;
    }
  }
  state.counters["runner_ms_per_frame"] = ours;
  state.counters["runner_glyphs_per_ms"] = glyphs / ours;
  if (love < 1e30) {
    state.counters["love_ms_per_frame"] = love;
    state.counters["love_glyphs_per_ms"] = glyphs / love;
    state.counters["ratio"] = love / ours;
  } else {
    state.counters["love_glyphs_per_ms"] = -1;  // LOVE not installed or its run failed
  }
}
BENCHMARK(BM_TextPageVersusLove)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace bw::text_bench_detail
