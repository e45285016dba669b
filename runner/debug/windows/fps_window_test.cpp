/*
 * Feeds made-up marker records to DrawFrame inside ImGui frames and checks the sampled histories,
 * the plotted line names and the y axis. Tests after the first set `skip` to 0, so their first
 * Draw is already sampled.
 */
#include "runner/debug/windows/fps_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/debug/overlay/frame_markers.h"
#include "tests/fixtures/runner/debug/overlay/overlay_gui_test_support.h"

namespace bw::fps_window_test {

// A frame of markers: "Total" over `total` microseconds, then inner markers of the given lengths.
std::vector<FrameMarker> Frame(int64_t total, std::vector<int64_t> inner) {
  // Inner markers lie end to end from 0 and take the last three names in turn, so a fourth would
  // be "Update" again.
  static const char* const kNames[] = {"Total", "Update", "Draw", "Wait"};
  std::vector<FrameMarker> markers{{0, total, 0xff000080u, kNames[0]}};
  int64_t at = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    markers.push_back({at, at + inner[i], 0xff00ff00u, kNames[1 + i % 3]});
    at += inner[i];
  }
  return markers;
}

std::vector<std::string> Names(const OverlayPlot& plot) {
  return std::vector<std::string>(plot.LineNames().begin(), plot.LineNames().end());
}

struct FpsWindow : testing::Test {
  overlay_test::GuiContext gui;
  BwFPSWindow window;
  FrameFigures figures;

  void Draw(const std::vector<FrameMarker>& markers) {
    gui.Frame([&] { window.DrawFrame(markers.data(), int32_t(markers.size()), figures); });
  }
};

TEST_F(FpsWindow, SkipsItsFirstFiveFramesThenSamplesEachFrame) {
  const auto frame = Frame(16000, {4000});
  for (int i = 0; i < 5; ++i) Draw(frame);
  EXPECT_TRUE(window.history.empty());
  EXPECT_EQ(window.skip, 0);
  Draw(frame);
  Draw(frame);
  // Seven draws less the five skipped leave two points in each history: one for the total, one for
  // the single inner marker.
  ASSERT_EQ(window.history.size(), 2u);
  EXPECT_EQ(window.history[0].points.size(), 2u);
  EXPECT_FLOAT_EQ(window.history[0].points[1].y, 0.016f);
  EXPECT_FLOAT_EQ(window.history[1].points[1].y, 0.004f);
}

TEST_F(FpsWindow, PlotsOneFrameTimeLineUnlessStacked) {
  window.skip = 0;
  const auto frame = Frame(16000, {3000, 5000});
  Draw(frame);
  EXPECT_EQ(Names(window.plot), (std::vector<std::string>{"FrameTime"}));
  window.stacked = true;
  Draw(frame);
  EXPECT_EQ(Names(window.plot), (std::vector<std::string>{"Update", "Draw", "FrameTime"}));
  // Stacked series are running sums.
  EXPECT_FLOAT_EQ(window.history[2].points.back().y, 0.008f);
}

TEST_F(FpsWindow, AxisGrowsToTheNextPowerOfTenForFastFramesOnly) {
  struct Case {
    std::vector<int64_t> inner;
    double yMax;
  };
  // The cases share one window and their order matters: 3 ms alone would give 0.01, but yMax
  // already stands at 0.1.
  const Case cases[] = {
      {{4000}, 0.01},        // 4 ms -> 0.01
      {{20000}, 0.1},        // 20 ms -> 0.1
      {{20000, 20000}, 0.1},  // 40 ms is slower than 1/30 s: left alone
      {{3000}, 0.1},         // never shrinks
  };
  window.skip = 0;
  for (const Case& c : cases) {
    // The total of 50 ms is above the 1/30 s limit, so the axis can only move because the inner
    // sum scales it.
    Draw(Frame(50000, c.inner));
    EXPECT_DOUBLE_EQ(window.yMax, c.yMax);
  }
}

TEST_F(FpsWindow, AFrameWithOnlyTotalStillScalesTheAxis) {
  window.skip = 0;
  Draw(Frame(16000, {}));
  EXPECT_EQ(Names(window.plot), (std::vector<std::string>{"FrameTime"}));
  // With no inner markers the total of 0.016 s is used, which rounds up to 0.1.
  EXPECT_DOUBLE_EQ(window.yMax, 0.1);
}

TEST_F(FpsWindow, HistoryIsRemadeWhenTheMarkerCountChangesAndWrapsAtCapacity) {
  window.skip = 0;
  Draw(Frame(16000, {1000}));
  Draw(Frame(16000, {1000, 1000}));
  EXPECT_EQ(window.history.size(), 3u);
  // One point, not two: going from two markers to three also emptied the whole frame's history.
  EXPECT_EQ(window.history[0].points.size(), 1u);

  ScrollingBuffer buffer;
  for (int i = 0; i < buffer.capacity + 3; ++i) buffer.Add(float(i), 0);
  EXPECT_EQ(int32_t(buffer.points.size()), buffer.capacity);
  // The three adds past capacity overwrote 0, 1 and 2, leaving 3 as the oldest.
  EXPECT_EQ(buffer.At(0).x, 3.0f);
  EXPECT_EQ(buffer.At(buffer.capacity - 1).x, float(buffer.capacity + 2));
}

}  // namespace bw::fps_window_test
