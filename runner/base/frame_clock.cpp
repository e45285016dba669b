/*
 * Keeps the speed setting, the last tick and the last frame's length, and derives the frame rate
 * from them. Setting the speed or resetting restarts the timing, and each tick moves it on; both
 * then publish the resulting rate for the collector.
 */
#include "runner/base/frame_clock.h"

#include <atomic>

#include "platform/monotonic_clock.h"
#include "runner/value/memory/collector_view.h"

namespace bw {
namespace {
std::atomic<double> g_fps{0.0};
std::atomic<int64_t> g_lastTick{0};
std::atomic<int64_t> g_lastFrameTime{0};

// The collector paces its thread on the rate; it reads what the clock last wrote.
void ShowCollector() {
  Value_CollectorView().gameSpeedFPS.store(FrameClock::GetFPS(), std::memory_order_release);
}

void Restart(double fps) {
  g_lastTick.exchange(fps > 0 ? Platform_TimeMicroseconds() : 0);
  // With no speed set, a zero length makes GetFPS answer 30 until a tick has measured a frame.
  g_lastFrameTime.exchange(0);
  ShowCollector();
}
}  // namespace
}  // namespace bw

double FrameClock::GetFPS() {
  const double fps = bw::g_fps.load();
  if (fps > 0) return fps;
  const int64_t frame = bw::g_lastFrameTime.load();
  return frame > 0 ? 1000000.0 / static_cast<double>(frame) : 30.0;
}

double FrameClock::Speed() { return bw::g_fps.load(); }

void FrameClock::SetFPS(double fps) {
  // Stored before the restart, which publishes the rate through GetFPS.
  bw::g_fps.exchange(fps);
  bw::Restart(fps);
}

void FrameClock::Reset() { bw::Restart(bw::g_fps.load()); }

void FrameClock::Tick() { Tick(Platform_TimeMicroseconds()); }

void FrameClock::Tick(int64_t runnerNow) {
  const double fps = bw::g_fps.load();
  const int64_t last = bw::g_lastTick.load();
  // At 60 frames per second each tick adds 16666 microseconds, the fraction cut off, whatever
  // runnerNow says.
  const int64_t now = fps > 0 ? last + static_cast<int64_t>(1000000.0 / fps) : runnerNow;
  bw::g_lastFrameTime.exchange(now - last);
  bw::g_lastTick.exchange(now);
  bw::ShowCollector();
}

int64_t FrameClock::LastTick() { return bw::g_lastTick.load(); }
int64_t FrameClock::LastFrameTime() { return bw::g_lastFrameTime.load(); }
