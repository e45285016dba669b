#pragma once
// The overlay's "FPS" window: the frame's markers as a bar in the title and a scrolling plot of
// frame times, either the whole frame alone or the markers stacked.

#include <cstdint>
#include <vector>

#include <imgui.h>

#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/overlay/overlay_plot.h"

struct FrameMarker;
namespace bw {
struct FrameFigures;
}

// A fixed-capacity history of (x, y) points: appends until full, then overwrites the oldest.
struct ScrollingBuffer {
  int32_t capacity = 2000;
  int32_t offset = 0;
  std::vector<ImVec2> points;

  ScrollingBuffer() { points.reserve(size_t(capacity)); }
  void Add(float x, float y);
  // Point i in age order, oldest first.
  ImVec2 At(int32_t i) const { return points[size_t((offset + i) % int32_t(points.size()))]; }
};

class BwFPSWindow : public BwDebugWindowBase {
 public:
  BwFPSWindow() : BwDebugWindowBase("FPS", bw::kDebugWindowFps) {}
  void Draw() override;
  // Draw over a given frame record (Draw passes this frame's).
  void DrawFrame(const FrameMarker* markers, int32_t count, const bw::FrameFigures& figures);

  std::vector<ScrollingBuffer> history;
  double yMax = 0;
  float clock = 0;
  float historySeconds = 10;
  bool stacked = false;
  int32_t skip = 5;
  int32_t markerCount = 0;
  // The marker colours the stacked series take, made with the first history.
  std::vector<uint32_t> colormap;
  bw::OverlayPlot plot;

 private:
  void Sample(const FrameMarker* markers, int32_t count);
  void DrawMarkerBar(const FrameMarker* markers, int32_t count, const bw::FrameFigures& figures, const char* title);
  void DrawPlot(const FrameMarker* markers, int32_t count);
  char title_[128] = {};
};
