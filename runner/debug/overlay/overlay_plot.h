#pragma once
// The overlay's plots, drawn with the GUI's draw lists: a framed plot area with fixed x and y
// limits, polylines mapped into it, and a legend of the lines at its top right. One plot is open
// at a time, between Begin and End; the line names of the last plot are kept for inspection.

#include <cstdint>
#include <vector>

struct ImVec2;

namespace bw {

struct OverlayPlotLimits {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
};

class OverlayPlot {
 public:
  // Lays out a plot of the given size (a width of 0 or less fills the available width) with its
  // frame and plot-area backgrounds (the GUI's packed colours). False when it is clipped away;
  // End is called either way.
  bool Begin(const char* id, float width, float height, const OverlayPlotLimits& limits, uint32_t frameColour,
             uint32_t plotColour);
  // A polyline of `count` points answered by `point(user, i)`, in the plot's coordinates.
  void Line(const char* name, int32_t count, ImVec2 (*point)(const void* user, int32_t i), const void* user,
            uint32_t colour);
  void End();

  // The names of the lines of the last plot, in drawing order (borrowed texts).
  const std::vector<const char*>& LineNames() const { return names_; }

 private:
  std::vector<const char*> names_;
  std::vector<uint32_t> colours_;
  OverlayPlotLimits limits_;
  float x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
  bool open_ = false;
};

}  // namespace bw
