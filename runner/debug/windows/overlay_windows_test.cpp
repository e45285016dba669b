// The memory, texture and audio windows' figures.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "runner/debug/windows/audio_window.h"
#include "runner/debug/windows/debug_windows.h"
#include "runner/debug/windows/memory_view.h"
#include "tests/fixtures/runner/debug/overlay/overlay_gui_test_support.h"
#include "runner/debug/windows/texture_view.h"

namespace bw::overlay_windows_test {

// Takes 1005 samples, so the oldest must have been dropped. Draw then adds one more by itself, and
// the size must stay at 999 while framesDrawn counts only the drawn frame.
TEST(MemoryView, KeepsTheLast999SamplesOfEachHistory) {
  BwMemoryView view;
  for (int i = 0; i < BwMemoryView::kHistoryCapacity + 5; ++i) view.Sample();
  for (size_t size : {view.allocatedMB.size(), view.freeMB.size(), view.touched.size(), view.collected.size()}) {
    EXPECT_EQ(size, size_t(BwMemoryView::kHistoryCapacity - 1));
  }
  overlay_test::GuiContext gui;
  gui.Frame([&] { view.Draw(); });
  EXPECT_EQ(view.framesDrawn, 1);
  EXPECT_EQ(view.allocatedMB.size(), size_t(BwMemoryView::kHistoryCapacity - 1));
  std::vector<std::string> lines(view.memoryPlot.LineNames().begin(), view.memoryPlot.LineNames().end());
  EXPECT_EQ(lines, (std::vector<std::string>{"alloc", "free"}));
}

// The widths sit around the steps: 512 is itself a power of two and gives 256, 513 rounds up to
// 1024 and gives 512, and 1 gives 0. For the zooms, side over source is the magnification: 2 at
// zoom 1, 8 at zoom 2 and 64 at zoom 5, where the side has reached its cap of 256.
TEST(TextureView, ShowsTexturesAtHalfTheNextPowerOfTwo) {
  const struct {
    int32_t available, shown;
  } widths[] = {{512, 256}, {257, 256}, {513, 512}, {1024, 512}, {300, 256}, {1, 0}};
  for (const auto& w : widths) EXPECT_EQ(Debug_TextureViewShownWidth(w.available), w.shown) << w.available;

  const struct {
    int32_t zoom;
    float source, side;
  } zooms[] = {{1, 64, 128}, {2, 32, 256}, {5, 4, 256}};
  for (const auto& z : zooms) {
    EXPECT_EQ(Debug_TextureViewZoomSource(z.zoom), z.source) << z.zoom;
    EXPECT_EQ(Debug_TextureViewZoomSide(z.zoom), z.side) << z.zoom;
  }
}

TEST(TextureView, ShowsNothingForAMissingTexture) {
  overlay_test::GuiContext gui;
  BwTextureView view;
  view.textureIndex = 1 << 20;
  gui.Frame([&] { view.Draw(); });
  EXPECT_EQ(view.shownWidth, 0);
  EXPECT_EQ(view.tooltipSide, 0);
}

// Samples are interleaved, so channel 1 of frame 1 is value 1 * 2 + 1 = 3, and 8192 / 32768 gives
// 0.25. Frame 2 would start at value 4, past the four stored, and reads as 0. The range is static
// and only widens, which is why the later 0.75 replaces the maximum of 0.5.
TEST(AudioWindow, ReadsSamplesBySizeAndWidensItsRange) {
  MixerCaptureBuffer b;
  b.channels = 2;
  b.bytesPerSample = 2;
  const int16_t pcm[] = {16384, -32768, 0, 8192};
  b.samples.resize(sizeof pcm);
  std::memcpy(b.samples.data(), pcm, sizeof pcm);
  b.sampleCount = 4;
  EXPECT_EQ(BwAudioWindow::SampleAt(b, 0, 0), 0.5f);
  EXPECT_EQ(BwAudioWindow::SampleAt(b, 1, 0), -1.0f);
  EXPECT_EQ(BwAudioWindow::SampleAt(b, 1, 1), 0.25f);
  EXPECT_EQ(BwAudioWindow::SampleAt(b, 0, 2), 0.0f);  // past the data
  EXPECT_EQ(BwAudioWindow::minimum, -1.0f);
  EXPECT_EQ(BwAudioWindow::maximum, 0.5f);

  const float floats[] = {0.75f, -0.5f};
  b.bytesPerSample = 4;
  b.samples.resize(sizeof floats);
  std::memcpy(b.samples.data(), floats, sizeof floats);
  EXPECT_EQ(BwAudioWindow::SampleAt(b, 0, 0), 0.75f);
  // An unsupported sample size reads as silence.
  b.bytesPerSample = 3;
  EXPECT_EQ(BwAudioWindow::SampleAt(b, 0, 0), 0.0f);
  EXPECT_EQ(BwAudioWindow::maximum, 0.75f);
}

TEST(AudioWindow, PlotsEachChannelOfTheMixersLastBlock) {
  overlay_test::GuiContext gui;
  BwAudioWindow window;
  // This frame has to come before the block is recorded, since drawing is what switches the
  // capture on.
  gui.Frame([&] { window.Draw(); });  // asks the mixer to keep its blocks
  const int16_t block[] = {100, -100, 200, -200, 300, -300};
  Audio_MixerCaptureRecord(0, block, 3, 2, 2);
  gui.Frame([&] { window.Draw(); });
  ASSERT_EQ(window.plots.size(), 1u);
  std::vector<std::string> lines(window.plots[0].LineNames().begin(), window.plots[0].LineNames().end());
  EXPECT_EQ(lines, (std::vector<std::string>{"ch0", "ch1"}));
  // The capture setting belongs to the mixer and not to the window, so it is switched off for the
  // tests that follow.
  Audio_MixerCaptureEnable(false);
}

// Follows the next pointers and expects null after the seventh window, so a new window needs its
// row here. The order is not that of the bits: DebugView has 0x100 but comes last.
TEST(DebugWindows, AreMadeInMenuOrderWithTheirBits) {
  const struct {
    const char* name;
    uint32_t bit;
  } expected[] = {{"FPS", 0x2}, {"Log", 0x4}, {"Audio", 0x10}, {"Memory", 0x200}, {"Texture", 0x400},
                  {"FlexPanel", 0x1000}, {"DebugView", 0x100}};
  BwDebugWindowBase* w = Debug_WindowsCreate();
  for (const auto& e : expected) {
    ASSERT_NE(w, nullptr) << e.name;
    EXPECT_EQ(w->name, e.name);
    EXPECT_EQ(w->windowBit, e.bit);
    EXPECT_FALSE(w->visible);
    w = w->next;
  }
  EXPECT_EQ(w, nullptr);
}

}  // namespace bw::overlay_windows_test
