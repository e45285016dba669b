#include "runner/base/frame_clock.h"

#include <atomic>

#include "platform/monotonic_clock.h"
#include "runner/value/memory/collector_view.h"

namespace bw::frame_clock_detail {
std::atomic<double> g_fps{0.0};
std::atomic<int64_t> g_lastTick{0};
std::atomic<int64_t> g_lastFrameTime{0};

// The collector paces its thread on the rate; it reads what the clock last wrote.
void ShowCollector() {
  Value_CollectorView().gameSpeedFPS.store(FrameClock::GetFPS(), std::memory_order_release);
}

void Restart(double fps) {
  g_lastTick.exchange(fps > 0 ? Platform_TimeMicroseconds() : 0);
  g_lastFrameTime.exchange(0);
  ShowCollector();
}
}  // namespace bw::frame_clock_detail

using namespace bw::frame_clock_detail;

double FrameClock::GetFPS() {
  const double fps = g_fps.load();
  if (fps > 0) return fps;
  const int64_t frame = g_lastFrameTime.load();
  return frame > 0 ? 1000000.0 / static_cast<double>(frame) : 30.0;
}

double FrameClock::Speed() { return g_fps.load(); }

void FrameClock::SetFPS(double fps) {
  g_fps.exchange(fps);
  Restart(fps);
}

void FrameClock::Reset() { Restart(g_fps.load()); }

void FrameClock::Tick() { Tick(Platform_TimeMicroseconds()); }

void FrameClock::Tick(int64_t runnerNow) {
  const double fps = g_fps.load();
  const int64_t last = g_lastTick.load();
  const int64_t now = fps > 0 ? last + static_cast<int64_t>(1000000.0 / fps) : runnerNow;
  g_lastFrameTime.exchange(now - last);
  g_lastTick.exchange(now);
  ShowCollector();
}

int64_t FrameClock::LastTick() { return g_lastTick.load(); }
int64_t FrameClock::LastFrameTime() { return g_lastFrameTime.load(); }
