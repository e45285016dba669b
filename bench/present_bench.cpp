// The application surface reaching a 1600 x 900 window, frame after frame, where the window's back
// buffer cannot keep its picture from swap to swap (the frame is drawn into a target of its own),
// beside the path before it in the same run: the frame drawn there whole and copied over the
// window at the present ("copied"), and the frame moved onto the back buffer when the surface
// covers it, the surface drawn straight into its place there ("straight"). Each frame fills the
// surface, then lays it over the window in one of the ways a game does: drawn automatically,
// kept in shape (arg 1: a 16:9 surface the window's size; 2: a 400 x 225 one scaled up; 3: a
// 5:4 one with bars beside it), or drawn by the game itself after the room's clear of the back
// buffer (arg 4, as the game's own Draw GUI does). SDL_VIDEODRIVER=x11 times a real window's
// swap too.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/love_peer.h"
#include "runner/draw/surface_drawing.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/room/room_drawing.h"

namespace bw {
namespace {

constexpr int32_t kPresentWidth = 1600, kHeight = 900, kWarmup = 10, kFrames = 120;

struct Layout {
  int32_t surfaceWidth, surfaceHeight;
  bool automatic;
};
Layout LayoutOf(int64_t arg) {
  switch (arg) {
    case 2: return {400, 225, true};
    case 3: return {1280, 1024, true};
    case 4: return {kPresentWidth, kHeight, false};
    default: return {kPresentWidth, kHeight, true};
  }
}

void PresentRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  auto* v = static_cast<Graphics::ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
  v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour};
  v[3] = {x1, y0, 0, colour}, v[4] = {x1, y1, 0, colour}, v[5] = {x0, y1, 0, colour};
}

// Mean milliseconds a frame with the frame moved onto the window allowed or not.
double FrameMs(const Layout& layout, int32_t surface, bool straight) {
  Graphics_FrameMoveAllowed() = straight;
  Graphics::RecreateFrameTarget();
  const float w = static_cast<float>(layout.surfaceWidth), h = static_cast<float>(layout.surfaceHeight);
  int32_t frame = 0;
  return love_peer::TimedFrames(kWarmup, kFrames, [&] {
    Surface_PushTarget(0, surface, -1);
    Graphics::Clear(0xff302010u, 1.0f, 0, 7);
    const float x = static_cast<float>(frame++ % 64) * w / 128;
    PresentRect(x, h / 4, x + w / 4, h / 2, 0xff40c0ffu);
    Surface_PopTarget();
    GR_SetViewport(0, 0, kPresentWidth, kHeight);
    GR_SetViewArea(0, 0, kPresentWidth, kHeight, 0);
    if (layout.automatic) {
      AppSurface_DrawLetterboxed(surface, 0, 0, kPresentWidth, kHeight, true, true);
    } else {
      bw::Graphics_MoveFrameBeforeClear();
      Graphics::Clear(0xff000000u, 1.0f, 0, 7);
      Surface_DrawStretched(surface, 0, 0, kPresentWidth, kHeight, 0xFFFFFF, 1);
    }
    PresentRect(20, 20, 300, 60, 0x80ffffffu);  // the GUI over it
  });
}

void BM_PresentApplicationSurface(benchmark::State& state) {
  const Layout layout = LayoutOf(state.range(0));
  if (!love_peer::OpenDevice(kPresentWidth, kHeight)) {
    state.SkipWithError("no device");
    return;
  }
  Graphics_FrameOnWindowAllowed() = false;
  const int32_t surface = Surface_Create(layout.surfaceWidth, layout.surfaceHeight, -1, 6);
  double copied = 1e30, straight = 1e30;
  const int32_t movesBefore = Graphics_FrameMoveCount();
  for (auto _ : state) {
    for (int32_t round = 0; round < 3; ++round) {
      copied = std::min(copied, FrameMs(layout, surface, false));
      straight = std::min(straight, FrameMs(layout, surface, true));
    }
  }
  state.counters["copied_ms_per_frame"] = copied;
  state.counters["straight_ms_per_frame"] = straight;
  state.counters["saved_ms_per_frame"] = copied - straight;
  state.counters["moved_frames"] = Graphics_FrameMoveCount() - movesBefore;
  Surface_Free(surface, true);
  Graphics_FrameOnWindowAllowed() = true;
  Graphics_FrameMoveAllowed() = true;
  Graphics::RecreateFrameTarget();
}
BENCHMARK(BM_PresentApplicationSurface)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
