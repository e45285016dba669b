/*
 * Turns each frame's markers into a coloured bar in the title and into points of a scrolling plot.
 * DrawFrame runs Sample before drawing, since DrawPlot indexes `history` and `colormap` by marker
 * and relies on Sample having sized them. history[0] holds the whole frame's time from marker 0,
 * and history[i] the running sum of markers 1 to i. `clock`, the sum of ImGui's frame deltas, is
 * the x axis.
 */
#include "runner/debug/windows/fps_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runner/debug/overlay/overlay_host.h"
#include "runner/debug/overlay/frame_markers.h"

// `offset` stays 0 until the buffer is full and then names the oldest point, the next to be
// replaced. With a capacity of 2000, the 2001st point goes into slot 0 and offset becomes 1, so
// At(0) reads slot 1.
void ScrollingBuffer::Add(float x, float y) {
  if (int32_t(points.size()) < capacity) {
    points.emplace_back(x, y);
  } else {
    points[size_t(offset)] = ImVec2(x, y);
    offset = (offset + 1) % capacity;
  }
}

namespace bw {
namespace {

// Marker times are in microseconds: 16000 gives 0.016.
float Seconds(const FrameMarker& m) { return float(m.end - m.start) / 1e6f; }

ImVec2 HistoryPoint(const void* user, int32_t i) { return static_cast<const ScrollingBuffer*>(user)->At(i); }

}  // namespace
}  // namespace bw

void BwFPSWindow::Draw() { DrawFrame(bw::Debug_FrameMarkersGet(), bw::Debug_FrameMarkersCount(), bw::Debug_FrameFiguresGet()); }

void BwFPSWindow::Sample(const FrameMarker* markers, int32_t count) {
  // A new marker count drops all the histories, since an index may no longer stand for the same
  // marker.
  if (history.empty() || count != markerCount) {
    history.assign(size_t(count), ScrollingBuffer());
    markerCount = count;
    if (colormap.empty() && count > 0) {
      colormap.push_back(IM_COL32_WHITE);
      for (int32_t i = 1; i <= count - 2; ++i) colormap.push_back(markers[i].colour);
      colormap.push_back(IM_COL32_WHITE);
    }
  }
  if (count == 0) return;
  clock += ImGui::GetIO().DeltaTime;
  history[0].Add(clock, bw::Seconds(markers[0]));
  float sum = 0;
  for (int32_t i = 1; i < count; ++i) {
    sum += bw::Seconds(markers[i]);
    history[size_t(i)].Add(clock, sum);
  }
  // A frame with no inner markers scales the axis by the whole frame, or the plotted line would
  // have no height at all.
  const float scaled = count > 1 ? sum : bw::Seconds(markers[0]);
  // Rounds up to a power of ten: 0.004 s has a log10 of about -2.4, which rounds up to -2 and
  // gives 0.01. The check for zero keeps log10 within its domain.
  if (scaled < 1.0f / 30.0f && scaled > 0) yMax = std::max(yMax, std::pow(10.0, std::ceil(std::log10(double(scaled)))));
}

void BwFPSWindow::DrawFrame(const FrameMarker* markers, int32_t count, const bw::FrameFigures& figures) {
  if (skip > 0) {
    --skip;
    return;
  }
  Sample(markers, count);
  ImGui::SetNextWindowSize(ImVec2(0.8f * ImGui::GetIO().DisplaySize.x, 0), ImGuiCond_FirstUseEver);
  // ImGui takes the window's identity from the part after "###", so the changing figures do not
  // make a new window each frame.
  std::snprintf(title_, sizeof title_, "FPS - tswaps=%d, vbatches=%d, %dfps###%s", int(figures.textureSwaps),
                int(figures.vertexBatches), int(figures.fpsReal), name.c_str());
  const bool open = ImGui::Begin(title_, &visible);
  // Drawn outside the check below because the bar sits in the title, which a collapsed window
  // still shows.
  DrawMarkerBar(markers, count, figures, title_);
  if (open && !ImGui::IsWindowCollapsed()) {
    ImGui::BeginGroup();
    ImGui::Checkbox("Stacked", &stacked);
    ImGui::SameLine();
    ImGui::TextUnformatted("       ");
    ImGui::SameLine();
    ImGui::SliderFloat("History", &historySeconds, 1, 30, "%.1f s");
    ImGui::EndGroup();
    DrawPlot(markers, count);
  }
  RecordCollapsed();
  ImGui::End();
}

void BwFPSWindow::DrawMarkerBar(const FrameMarker* markers, int32_t count, const bw::FrameFigures& figures,
                                const char* title) {
  const ImVec2 pos = ImGui::GetWindowPos();
  const ImVec2 size = ImGui::GetWindowSize();
  const ImVec2 text = ImGui::CalcTextSize(title, nullptr, true);
  // Rounds up to a multiple of 75 beyond the text, so the bar does not shift with each digit: a
  // width of 149 gives 150, and 150 gives 225.
  const int32_t offset = (int32_t(text.x) + 75) / 75 * 75;
  const float left = pos.x + float(offset);
  const int32_t width = int32_t(size.x) - 75 - offset;
  const float top = pos.y + ImGui::GetStyle().FramePadding.y;
  const float height = float(int32_t(text.y));
  const float span = bw::kFrameMarkerBarSpan;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Passing false replaces the current clip rectangle instead of intersecting with it; the
  // window's content clip would cut off the title bar.
  draw->PushClipRect(pos, ImVec2(pos.x + size.x, pos.y + size.y), false);
  for (int32_t i = 1; i < count; ++i) {
    const float x0 = left + float(markers[i].start - figures.frameStart) / span * float(width);
    const float x1 = left + float(markers[i].end - figures.frameStart) / span * float(width);
    draw->AddRectFilled(ImVec2(x0, top), ImVec2(x1, top + height), markers[i].colour);
  }
  for (int32_t k = 0; k <= 4; ++k) {
    const float x = left + float(k * (width / 4));
    draw->AddLine(ImVec2(x, top), ImVec2(x, top + height), IM_COL32_WHITE, 1.0f);
  }
  draw->PopClipRect();
}

void BwFPSWindow::DrawPlot(const FrameMarker* markers, int32_t count) {
  const float alpha = bw::Debug_OverlayState().alpha;
  const uint32_t background = ImGui::GetColorU32(ImVec4(0.2f, 0.2f, 0.2f, alpha));
  bw::OverlayPlotLimits limits;
  limits.xMin = double(clock - historySeconds);
  limits.xMax = double(clock);
  limits.yMin = 0;
  limits.yMax = yMax;
  plot.Begin("##Scrolling", -1, 200, limits, background, background);
  if (stacked) {
    for (int32_t i = 1; i < count; ++i) {
      // The colours are made once, so the modulo keeps the index in range when later frames carry
      // more markers.
      plot.Line(markers[i].name != nullptr ? markers[i].name : "", int32_t(history[size_t(i)].points.size()),
                &bw::HistoryPoint, &history[size_t(i)], colormap[size_t(i - 1) % colormap.size()]);
    }
  }
  if (count > 0) {
    plot.Line("FrameTime", int32_t(history[0].points.size()), &bw::HistoryPoint, &history[0], IM_COL32_WHITE);
  }
  plot.End();
}
