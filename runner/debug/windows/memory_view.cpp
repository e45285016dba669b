/*
 * Records heap and garbage collector figures once per drawn frame and shows them as tables and two
 * graphs. Draw calls Sample first, which adds one value to each of the four histories, and then
 * passes them in pairs to Graph. The histories are capped, and framesDrawn tells Graph where on
 * the x axis their oldest value belongs.
 */
#include "runner/debug/windows/memory_view.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include <imgui.h>

#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"

namespace bw {
namespace {

// Drops the oldest value once 999 are held, so the size settles at one below the capacity and
// index 0 is always the oldest.
template <typename T>
void Push(std::vector<T>& history, T value) {
  if (int32_t(history.size()) >= BwMemoryView::kHistoryCapacity - 1) history.erase(history.begin());
  history.push_back(value);
}

// A view of a history's values without their type, so that one point function serves both int32_t
// and double. It points into the vector and holds only while that stays unchanged.
struct Series {
  const void* values;
  bool integers;
  int32_t first;
};

ImVec2 SeriesPoint(const void* user, int32_t i) {
  const Series& s = *static_cast<const Series*>(user);
  const double y = s.integers ? double(static_cast<const int32_t*>(s.values)[i]) : static_cast<const double*>(s.values)[i];
  return ImVec2(float(s.first + i), float(y));
}

template <typename T>
void Graph(bw::OverlayPlot& plot, const char* id, int32_t framesDrawn, const std::vector<T>& a, const char* aName,
           const std::vector<T>& b, const char* bName) {
  // After 1500 frames the axis runs from 500 to 1500, and the 999 values sit at 500 to 1498. Until
  // frame 1000 it starts at 0.
  const int32_t first = std::max(0, framesDrawn - BwMemoryView::kHistoryCapacity);
  double top = 0;
  for (T v : a) top = std::max(top, double(v));
  for (T v : b) top = std::max(top, double(v));
  OverlayPlotLimits limits;
  limits.xMin = first;
  limits.xMax = first + BwMemoryView::kHistoryCapacity;
  // Leaves a tenth of headroom above the highest value, so a peak of 200 gives 220. With no data
  // or only zeros the top is 1, which keeps the range from being empty.
  limits.yMax = top > 0 ? top * 1.1 : 1;
  const uint32_t frame = ImGui::GetColorU32(ImGuiCol_FrameBg);
  const uint32_t area = ImGui::GetColorU32(ImGuiCol_WindowBg);
  plot.Begin(id, -1, 200, limits, frame, area);
  // The element size stands for the type, so a 4-byte type other than int32_t, such as float,
  // would be misread in SeriesPoint.
  constexpr bool kIntegers = sizeof(T) == sizeof(int32_t);
  const Series sa{a.data(), kIntegers, first}, sb{b.data(), kIntegers, first};
  plot.Line(aName, int32_t(a.size()), &SeriesPoint, &sa, IM_COL32(80, 160, 255, 255));
  plot.Line(bName, int32_t(b.size()), &SeriesPoint, &sb, IM_COL32(255, 160, 60, 255));
  plot.End();
}

// The format attribute lets the compiler check the arguments against the format, which is
// parameter 2. It sits on a separate declaration because GCC rejects it in this place on a
// definition.
void MemoryViewRow(const char* label, const char* format, ...) IM_FMTARGS(2);
void MemoryViewRow(const char* label, const char* format, ...) {
  ImGui::TextUnformatted(label);
  ImGui::NextColumn();
  va_list args;
  va_start(args, format);
  ImGui::TextV(format, args);
  va_end(args);
  ImGui::NextColumn();
}

// For example, 3145728 prints as "3145728 (0x00300000) bytes 3.00MB".
void BytesRow(const char* label, int64_t bytes) {
  MemoryViewRow(label, "%lld (0x%08llx) bytes %.2fMB", static_cast<long long>(bytes), static_cast<unsigned long long>(bytes),
      double(bytes) / 1048576.0);
}

}  // namespace
}  // namespace bw

BwMemoryView::BwMemoryView() : BwDebugWindowBase("Memory", bw::kDebugWindowMemory) {
  allocatedMB.reserve(kHistoryCapacity);
  freeMB.reserve(kHistoryCapacity);
  touched.reserve(kHistoryCapacity);
  collected.reserve(kHistoryCapacity);
}

void BwMemoryView::Sample() {
  MemoryUsage usage{};
  bw::Memory_GetUsage(&usage);
  usedBytes_ = usage.used;
  poolBytes_ = usage.free;
  bw::Push(allocatedMB, double(usedBytes_) / 1048576.0);
  bw::Push(freeMB, double(poolBytes_) / 1048576.0);
  const bw::GCStats stats = bw::Value_GCGetStats();
  // Figures outside generations 0 to 4 count as no collection. Zeros are still pushed, so all four
  // histories keep the same length and line up on the frame axis.
  const bool valid = stats.valid && stats.generationCollected >= 0 && stats.generationCollected <= 4;
  bw::Push(touched, valid ? stats.objectsTouched : 0);
  bw::Push(collected, valid ? stats.objectsCollected : 0);
}

void BwMemoryView::Draw() {
  // Must come before the tables, which call back() on the histories and need at least one value
  // there.
  Sample();
  ImGui::SetNextWindowSize(ImVec2(500, 400), ImGuiCond_Once);
  if (ImGui::Begin("Memory", &visible)) {
    ImGui::Columns(1);
    if (ImGui::CollapsingHeader("Memory##header", ImGuiTreeNodeFlags_DefaultOpen)) {
      ImGui::Columns(2);
      bw::BytesRow("Allocated memory", usedBytes_);
      bw::BytesRow("Free memory", poolBytes_);
      // Back to a single column, so the graph gets the full width and not half of it.
      ImGui::Columns(1);
      bw::Graph(memoryPlot, "Memory Graph", framesDrawn, allocatedMB, "alloc", freeMB, "free");
    }
    if (ImGui::CollapsingHeader("Garbage Collector##header", ImGuiTreeNodeFlags_DefaultOpen)) {
      if (ImGui::Button("Force Collection")) bw::Value_GCRequestCollection();
      ImGui::SameLine();
      if (ImGui::Button("Toggle GC")) bw::Value_GCSetEnabled(!bw::Value_GCIsEnabled());
      const bw::GCStats stats = bw::Value_GCGetStats();
      ImGui::Columns(2);
      bw::MemoryViewRow("GC Enabled", "%s", bw::Value_GCIsEnabled() ? "true" : "false");
      bw::MemoryViewRow("Objects Touched", "%d", touched.back());
      bw::MemoryViewRow("Objects Collected", "%d", collected.back());
      bw::MemoryViewRow("Traversal Time", "%lld", static_cast<long long>(stats.valid ? stats.traversalTime : 0));
      bw::MemoryViewRow("Collection Time", "%lld", static_cast<long long>(stats.collectionTime));
      bw::MemoryViewRow("GC Frame", "%d", stats.gcFrame);
      bw::MemoryViewRow("Generation Collected", "%d", stats.generationCollected);
      for (int32_t g = 0; g < GC_GENERATION_COUNT; ++g) {
        char label[32];
        std::snprintf(label, sizeof label, "Generation %d", g);
        bw::MemoryViewRow(label, "%d", stats.objectsInGeneration[g]);
      }
      ImGui::Columns(1);
      bw::Graph(gcPlot, "GC graph", framesDrawn, touched, "touched", collected, "collected");
    }
  }
  RecordCollapsed();
  // ImGui requires End even when Begin returned false for a collapsed window.
  ImGui::End();
  // Counts collapsed frames too, because Sample has already added their values; otherwise the axis
  // would fall behind the histories.
  ++framesDrawn;
}
