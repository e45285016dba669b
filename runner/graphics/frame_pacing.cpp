/*
 * Paces frames against the display. Wait times noted one by one go into a ring, and too many long
 * ones switch the shared state to the fallback; separately, the frame wait compares the time since
 * its last call with the target period, hands spare time to deferred work before sleeping, and
 * carries the timing error into the next call.
 */
#include "runner/graphics/frame_pacing.h"

#include <algorithm>

#include "platform/monotonic_clock.h"
#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/io/platform_support.h"
#include "runner/base/frame_timing.h"
#include "runner/base/deferred_work.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

FramePacing& Graphics_FramePacing() {
  static FramePacing pacing;
  return pacing;
}

// Zeroed indices make the old waits unreachable, so the array needs no wiping; the refresh rate,
// last frame time and drift are kept.
void Graphics_FramePacingReset() {
  FramePacing& p = Graphics_FramePacing();
  p.fallback = false;
  p.head = p.tail = p.count = 0;
  p.overLong = 0;
  Base_FrameTiming().vsyncReverted = false;
}

void Graphics_FramePacingFallback(const char* message) {
  FramePacing& p = Graphics_FramePacing();
  Value_MainConsolePrintf("%s", message);
  p.fallback = true;
  p.head = p.tail = p.count = 0;
  p.overLong = 0;
  Base_FrameTiming().vsyncReverted = true;
}

void Graphics_FramePacingNoteWait(int64_t micros) {
  FramePacing& p = Graphics_FramePacing();
  // At a refresh rate of 60 the limit is about 18333 microseconds.
  const double limit = 1.1 * (1000000.0 / std::max(p.refreshRate, 1.0f));
  const int32_t next = (p.head + 1) % 60;
  // One slot stays empty so that head == tail means an empty ring: it holds 59 waits at most, and
  // the oldest leaves overLong before it is overwritten.
  if (next == p.tail) {
    if (static_cast<double>(p.waits[p.tail]) > limit) --p.overLong;
    p.tail = (p.tail + 1) % 60;
    --p.count;
  }
  p.waits[p.head] = micros;
  if (static_cast<double>(micros) > limit) ++p.overLong;
  p.head = next;
  ++p.count;
  if (p.overLong >= 10) Graphics_FramePacingFallback("Vsync wait times out of bounds - reverting to sleep based timing\n");
}

}  // namespace bw

namespace bw::Graphics {

bool WaitForVsync() {
  bw::FramePacing& p = bw::Graphics_FramePacing();
  const bw::FrameTiming& t = bw::Base_FrameTiming();
  if (t.timingMethod == 2) return true;
  // Taken before -1 is replaced, since the tests below still need to know this is the first frame.
  const int64_t previous = p.lastFrameTime;
  const int64_t now = Platform_TimeMicroseconds();
  const int64_t framePeriod = static_cast<int64_t>(1000000.0f / static_cast<float>(std::max(t.targetFps, 1)));
  const float refreshPeriod = 1000000.0f / std::max(p.refreshRate, 1.0f);
  if (p.lastFrameTime == -1) p.lastFrameTime = now;
  bool answer = false;
  if (t.resizeCountdown != 1) {
    const int64_t elapsed = now - p.lastFrameTime;
    // The first paced frame has no frame before it to keep time with: it is shown at once.
    if (t.swapInterval < 1 || previous == -1 || elapsed - p.drift >= framePeriod) {
      answer = true;
    } else {
      // With a period of 16666, 5000 elapsed and no drift, this gives 10166; under 1500 left gives
      // 0.
      const int64_t sleep = std::clamp<int64_t>(framePeriod - 1500 - elapsed + p.drift, 0, 1000000);
      const int64_t left = bw::DeferredWork_Run(sleep);
      if (left > 0) bw::Io_PlatformFrameWait(left);
      // The blank itself is waited for by the present (swap interval 1), which times the wait.
      if (bw::Window_DisplayIndex() < 0) {
        bw::Graphics_FramePacingFallback(
            "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
      }
    }
  }
  const int64_t now2 = Platform_TimeMicroseconds();
  p.lastFrameTime = now2;
  if (previous != -1) {
    const int64_t bound = static_cast<int64_t>(refreshPeriod);
    // A frame 17000 after the last, with period 16666, leaves -334, so the next is due after
    // 16332.
    p.drift = std::clamp<int64_t>(previous + p.drift + framePeriod - now2, -bound, bound);
  }
  return answer;
}

}  // namespace bw::Graphics
