/*
 * Draws a framed line plot through the current GUI window's draw list. Begin reserves the space,
 * fixes the plot rectangle and pushes an ID and a clip rectangle; Line maps its points through
 * that rectangle and the stored limits; End pops both and draws the legend from the names and
 * colours that Line collected.
 */
#include "runner/debug/overlay/overlay_plot.h"

#include <imgui.h>

namespace bw {

bool OverlayPlot::Begin(const char* id, float width, float height, const OverlayPlotLimits& limits,
                        uint32_t frameColour, uint32_t plotColour) {
  names_.clear();
  colours_.clear();
  limits_ = limits;
  if (width <= 0) width = ImGui::GetContentRegionAvail().x;
  ImGui::PushID(id);
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  // The invisible button claims the layout space and gives IsItemVisible an item to test. Its size
  // is kept at 1 or more because the GUI library rejects a zero size.
  ImGui::InvisibleButton("##plot", ImVec2(width > 1 ? width : 1, height > 1 ? height : 1));
  open_ = ImGui::IsItemVisible();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + height), frameColour);
  // The plot area leaves a margin for the frame.
  constexpr float kMargin = 6.0f;
  x0_ = origin.x + kMargin;
  y0_ = origin.y + kMargin;
  x1_ = origin.x + width - kMargin;
  y1_ = origin.y + height - kMargin;
  draw->AddRectFilled(ImVec2(x0_, y0_), ImVec2(x1_, y1_), plotColour);
  draw->PushClipRect(ImVec2(x0_, y0_), ImVec2(x1_, y1_), true);
  return open_;
}

void OverlayPlot::Line(const char* name, int32_t count, ImVec2 (*point)(const void* user, int32_t i),
                       const void* user, uint32_t colour) {
  // Recorded before the early returns, so a clipped plot or a line with fewer than two points
  // still appears in LineNames. Both vectors grow together, since End indexes them in step.
  names_.push_back(name);
  colours_.push_back(colour);
  if (!open_ || count < 2) return;
  const double xSpan = limits_.xMax - limits_.xMin;
  const double ySpan = limits_.yMax - limits_.yMin;
  if (xSpan <= 0 || ySpan <= 0) return;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Screen y grows downwards, so y is taken up from the bottom edge: with limits 0 to 10 and an
  // area from 6 to 106, the value 2.5 lands at 106 - 0.25 * 100 = 81.
  auto map = [&](ImVec2 p) {
    return ImVec2(x0_ + float((p.x - limits_.xMin) / xSpan) * (x1_ - x0_),
                  y1_ - float((p.y - limits_.yMin) / ySpan) * (y1_ - y0_));
  };
  ImVec2 previous = map(point(user, 0));
  for (int32_t i = 1; i < count; ++i) {
    const ImVec2 next = map(point(user, i));
    draw->AddLine(previous, next, colour);
    previous = next;
  }
}

void OverlayPlot::End() {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Popped before the legend is drawn, so the legend is not cut to the plot area.
  draw->PopClipRect();
  if (open_ && !names_.empty()) {
    // The legend: one swatch and name per line, laid out horizontally at the top right.
    const float swatch = ImGui::GetTextLineHeight() * 0.6f;
    float width = 0;
    for (const char* name : names_) width += swatch + 4 + ImGui::CalcTextSize(name).x + 8;
    float x = x1_ - width - 4;
    const float y = y0_ + 4;
    const float line = ImGui::GetTextLineHeight();
    draw->AddRectFilled(ImVec2(x - 4, y - 2), ImVec2(x1_ - 2, y + line + 2), IM_COL32(0, 0, 0, 128));
    for (size_t i = 0; i < names_.size(); ++i) {
      const float top = y + (line - swatch) * 0.5f;
      draw->AddRectFilled(ImVec2(x, top), ImVec2(x + swatch, top + swatch), colours_[i]);
      x += swatch + 4;
      draw->AddText(ImVec2(x, y), IM_COL32_WHITE, names_[i]);
      x += ImGui::CalcTextSize(names_[i]).x + 8;
    }
  }
  ImGui::PopID();
  open_ = false;
}

}  // namespace bw
