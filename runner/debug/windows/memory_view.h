#pragma once
// The overlay's "Memory" window: heap figures and the collector's statistics, each with a graph
// of the last frames it was shown.

#include <cstdint>
#include <vector>

#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/overlay/overlay_plot.h"

class BwMemoryView : public BwDebugWindowBase {
 public:
  static constexpr int32_t kHistoryCapacity = 1000;

  BwMemoryView();
  void Draw() override;
  // Takes this frame's figures into the histories (Draw does it first).
  void Sample();

  std::vector<double> allocatedMB, freeMB;
  std::vector<int32_t> touched, collected;
  int32_t framesDrawn = 0;
  bw::OverlayPlot memoryPlot, gcPlot;

 private:
  int64_t usedBytes_ = 0, poolBytes_ = 0;
};
