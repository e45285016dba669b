// A page of text (40 lines of 120 characters) drawn with draw_text's path at 1280 x 720 and
// presented every frame, beside LOVE 11 drawing the same page with a 16-pixel font (kit
// bench/love/text) in the same run. Reports glyphs per millisecond of both and their ratio: the
// medians of rounds that alternate between the two (BW_BENCH_ROUNDS, 5 by default), the ratio
// that of each round.
//
// Both draw DejaVu Sans rendered at run time into a glyph texture. A font either side cannot
// open fails the benchmark. So does a page that does not show: each side reads back one frame
// of its page, white on black, and counts the pixels whose red is above half; none on either
// side, or counts far apart (not the same page, size or font), fail it. Both counts are reported.
//
// The page is the same every frame, so the runner draws its lines from their pictures on the line
// atlas; BW_BENCH_GLYPH_QUADS=1 draws them glyph by glyph instead (the figure before the cache).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/love_peer.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/base/draw_state.h"
#include "runner/draw/font_freetype.h"
#include "runner/draw/fonts.h"
#include "runner/draw/font_glyph_lookup.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_line_cache.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/io/file_sandbox.h"
#include "runner/main/main_loop.h"

namespace bw {
namespace {

constexpr int32_t kTextWidth = 1280, kHeight = 720, kWarmup = 10, kLines = 40, kColumns = 120;
constexpr int32_t kGlyphs = 94;
const int32_t kTextFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;
const int32_t kRounds = std::getenv("BW_BENCH_ROUNDS") ? std::max(1, std::atoi(std::getenv("BW_BENCH_ROUNDS"))) : 5;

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

// The runner's font: DejaVu Sans from the system font folder, rasterised at run time; 12 points
// at 96 dpi is the peer's 16 pixels. No game is loaded, so there are no game or save folders to
// look in first: the file sandbox is off while the font is found, or each lookup there would be
// refused (and reported) before the system folder is searched. -1, with the reason in *error,
// unless the font opened from the file and has a glyph of its own for every character of the
// page.
int32_t MakeFont(std::string* error) {
  if (!Font_SystemFileExists("DejaVuSans.ttf")) {
    *error = "DejaVuSans.ttf is not in the system font folder (package fonts-dejavu-core)";
    return -1;
  }
  const bool sandbox = Io_FileSandboxEnabled();
  Io_FileSandboxSetEnabled(false);
  const int32_t font = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
  Io_FileSandboxSetEnabled(sandbox);
  const CFontBw* f = Font_Get(font);
  if (f == nullptr || !f->HasGlyphCache()) {
    *error = "DejaVuSans.ttf did not open as a run-time font";
    if (f != nullptr) Font_Delete(font);
    return -1;
  }
  for (int32_t c = 33; c < 33 + kGlyphs; ++c) {
    const FontGlyph* g = Draw_FontFindGlyph(f, uint32_t(c));
    if (g == nullptr || g->shift <= 0) {
      *error = "DejaVuSans.ttf has no glyph for character " + std::to_string(c);
      Font_Delete(font);
      return -1;
    }
  }
  return font;
}

// One frame of the page, white on black, read back before it is presented: the pixels whose red
// is above half, or -1 when the frame cannot be read.
int64_t InkPixels(const std::string& page) {
  GR_BeginFrame();
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Text_Draw(0, 0, page.c_str(), -1, -1);
  Graphics::FlushBatch();
  uint32_t* pixels = nullptr;
  int32_t format = 0;
  int64_t lit = -1;
  if (Graphics_DeviceReadBackBuffer(0, 0, kTextWidth, kHeight, &pixels, &format) && format == 6) {
    lit = 0;
    for (int64_t i = 0; i < int64_t(kTextWidth) * kHeight; ++i) lit += (pixels[i] & 0xffu) > 0x80u ? 1 : 0;
  }
  std::free(pixels);
  GR_EndFrame(true);
  return lit;
}

double ThreadCpuMs() { return bench_process::ThreadCpuNs() * 1e-6; }

// The frame time, or -1 (the reason in *error) when the font cannot be used; *ink is the read-back
// frame's count of InkPixels and *cpuMs the drawing thread's processor time a frame (the
// rasteriser's threads not counted), which a loaded machine disturbs far less than the wall.
double TextRunnerFrameMs(const std::string& page, int64_t* ink, double* cpuMs, std::string* error) {
  const int32_t font = MakeFont(error);
  if (font < 0) return -1;
  Text_SetFont(font);
  // White, as the peer draws: no game has set a default colour, so drawing starts in black.
  Draw_SetColour(0xFFFFFFu);
  Draw_SetAlpha(1.0f);
  // The peer samples its glyphs bilinearly; so does the runner here.
  const bool interpolating = GR_IsTextureInterpolating();
  GR_SetTextureInterpolation(true);
  Draw_TextLineCacheAllowed() = std::getenv("BW_BENCH_GLYPH_QUADS") == nullptr;
  const double cpu0 = ThreadCpuMs();
  const double frameMs = love_peer::TimedFrames(kWarmup, kTextFrames, [&] {
    Text_Draw(0, 0, page.c_str(), -1, -1);
  });
  *cpuMs = (ThreadCpuMs() - cpu0) / (kWarmup + kTextFrames);
  *ink = InkPixels(page);
  GR_SetTextureInterpolation(interpolating);
  Draw_TextLineCacheAllowed() = true;
  Text_ResetState();
  Font_Delete(font);
  return frameMs;
}

// The peer's frame time; -1 when LOVE is not there, and -1 with the kit's report in *error when
// the kit failed (its font did not open, say). *ink is the count the kit printed of its first
// frame, -1 when it printed none.
double TextLoveFrameMs(int64_t* ink, std::string* error) {
  std::string output;
  const double ms = love_peer::KitFrameMs(love_peer::KitDir("BW_LOVE_TEXT", "text"),
                                          "LINES=" + std::to_string(kLines) + " COLUMNS=" + std::to_string(kColumns) +
                                              " FRAMES=" + std::to_string(kTextFrames),
                                          "love text: %d glyphs, %lf ms/frame", error, &output);
  *ink = -1;
  const size_t at = output.find("love text: ");
  for (size_t p = at; p != std::string::npos; p = output.find("love text: ", p + 1)) {
    long long lit = 0;
    if (std::sscanf(output.c_str() + p, "love text: %lld ink pixels", &lit) == 1) {
      *ink = lit;
      break;
    }
  }
  return ms;
}

void BM_TextPageVersusLove(benchmark::State& state) {
  if (!love_peer::OpenDevice(kTextWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  const std::string page = Page();
  const double glyphs = kLines * kColumns;
  std::vector<double> ours, love, ratios, cpu;
  int64_t ourInk = -1, loveInk = -1;
  std::string error, peerError;
  for (auto _ : state) {
    for (int32_t round = 0; round < kRounds; ++round) {
      int64_t peerInk = -1, runnerInk = -1;
      double cpuMs = 0;
      const double l = TextLoveFrameMs(&peerInk, &peerError);
      if (l > 0) love.push_back(l), loveInk = peerInk;
      const double o = TextRunnerFrameMs(page, &runnerInk, &cpuMs, &error);
      if (o > 0) ours.push_back(o), cpu.push_back(cpuMs), ourInk = runnerInk;
      if (l > 0 && o > 0) ratios.push_back(l / o);
    }
  }
  if (ours.empty()) {
    state.SkipWithError(error.empty() ? "the runner's frames failed" : error.c_str());
    return;
  }
  // A peer that ran but could not draw its page is a failed comparison, not a missing peer.
  if (!peerError.empty()) {
    state.SkipWithError(peerError.c_str());
    return;
  }
  if (ourInk <= 0) {
    state.SkipWithError("the runner's page showed no glyphs");
    return;
  }
  state.counters["runner_ink_pixels"] = double(ourInk);
  if (!love.empty()) {
    if (loveInk <= 0) {
      state.SkipWithError("the peer's page showed no glyphs (or it printed no count)");
      return;
    }
    // Hinting and coverage differ a little between the two; a different page, size or font
    // differs by far more.
    const double inkRatio = double(ourInk) / double(loveInk);
    if (inkRatio < 0.8 || inkRatio > 1.25) {
      state.SkipWithError(("the two pages differ: " + std::to_string(ourInk) + " ink pixels against the peer's " +
                           std::to_string(loveInk)).c_str());
      return;
    }
    state.counters["love_ink_pixels"] = double(loveInk);
  }
  const double oursMs = bw::bench_process::Median(ours);
  love_peer::ReportVersusPeer(state, glyphs, "glyphs", oursMs, love.empty() ? -1 : bw::bench_process::Median(love));
  if (!ratios.empty()) state.counters["ratio"] = bw::bench_process::Median(ratios);
  state.counters["runner_thread_cpu_ms_per_frame"] = bw::bench_process::Median(cpu);
  state.counters["rounds"] = double(ours.size());
}
BENCHMARK(BM_TextPageVersusLove)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
