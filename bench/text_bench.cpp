// A page of text (40 lines of 120 characters) drawn with draw_text's path at 1280 x 720 and
// presented every frame, beside LOVE 11 drawing the same page with a 16-pixel font (kit
// bench/love/text) in the same run. Reports glyphs per millisecond of both and their ratio.
//
// Both draw DejaVu Sans rendered at run time into a glyph texture. Both sides are bound by the
// software rasteriser's fill, not by laying out or batching glyphs. A font either side cannot
// open fails the benchmark.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/love_peer.h"
#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/draw/font_freetype.h"
#include "runner/draw/fonts.h"
#include "runner/draw/glyph_run.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/io/file_sandbox.h"
#include "runner/main/main_loop.h"

namespace bw::text_bench_detail {

constexpr int32_t kWidth = 1280, kHeight = 720, kWarmup = 10, kLines = 40, kColumns = 120;
constexpr int32_t kGlyphs = 94;
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;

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
  const bool sandbox = FileSandbox_Enabled();
  FileSandbox_SetEnabled(false);
  const int32_t font = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
  FileSandbox_SetEnabled(sandbox);
  const CFontBw* f = Font_Get(font);
  if (f == nullptr || !f->HasGlyphCache()) {
    *error = "DejaVuSans.ttf did not open as a run-time font";
    if (f != nullptr) Font_Delete(font);
    return -1;
  }
  for (int32_t c = 33; c < 33 + kGlyphs; ++c) {
    const FontGlyph* g = Font_FindGlyph(f, uint32_t(c));
    if (g == nullptr || g->shift <= 0) {
      *error = "DejaVuSans.ttf has no glyph for character " + std::to_string(c);
      Font_Delete(font);
      return -1;
    }
  }
  return font;
}

// The frame time, or -1 (the reason in *error) when the font cannot be used.
double RunnerFrameMs(const std::string& page, std::string* error) {
  const int32_t font = MakeFont(error);
  if (font < 0) return -1;
  Text_SetFont(font);
  // The peer samples its glyphs bilinearly; so does the runner here.
  const bool interpolating = GR_IsTextureInterpolating();
  GR_SetTextureInterpolation(true);
  const double frameMs = love_peer::TimedFrames(kWarmup, kFrames, [&] {
    Text_Draw(0, 0, page.c_str(), -1, -1);
  });
  GR_SetTextureInterpolation(interpolating);
  Text_ResetState();
  Font_Delete(font);
  return frameMs;
}

// The peer's frame time; -1 when LOVE is not there, and -1 with the kit's report in *error when
// the kit failed (its font did not open, say).
double LoveFrameMs(std::string* error) {
  return love_peer::KitFrameMs(love_peer::KitDir("BW_LOVE_TEXT", "text"),
                               "LINES=" + std::to_string(kLines) + " COLUMNS=" + std::to_string(kColumns) +
                                   " FRAMES=" + std::to_string(kFrames),
                               "love text: %d glyphs, %lf ms/frame", error);
}

void BM_TextPageVersusLove(benchmark::State& state) {
  if (!love_peer::OpenDevice(kWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  const std::string page = Page();
  const double glyphs = kLines * kColumns;
  double ours = 0, love = 0;
  std::string error, peerError;
  for (auto _ : state)
    love_peer::BestOfRounds(2, [&] { return LoveFrameMs(&peerError); },
                            [&] { return RunnerFrameMs(page, &error); }, &ours, &love);
  if (ours == 1e30) {
    state.SkipWithError(error.empty() ? "the runner's frames failed" : error.c_str());
    return;
  }
  // A peer that ran but could not draw its page is a failed comparison, not a missing peer.
  if (!peerError.empty()) {
    state.SkipWithError(peerError.c_str());
    return;
  }
  love_peer::ReportVersusPeer(state, glyphs, "glyphs", ours, love);
}
BENCHMARK(BM_TextPageVersusLove)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace bw::text_bench_detail
