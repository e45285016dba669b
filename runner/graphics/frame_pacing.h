#pragma once
// Frame pacing on the vertical blank: the frame sleeps until shortly before its end, then the
// present waits for the blank. Waits that keep running long (ten of the last sixty above 1.1
// refresh periods), or a window on no display, fall back to sleep-based timing until the window
// changes display or the display mode is applied again.

#include <cstdint>

namespace bw {

struct FramePacing {
  int64_t lastFrameTime = -1;   // microseconds; -1 before the first paced frame
  int64_t previousTime = -1;
  int64_t drift = 0;            // within plus or minus one refresh period
  bool fallback = false;        // sleep-based timing
  int64_t waits[60] = {};       // the last vertical-blank waits, microseconds
  int32_t head = 0, tail = 0, count = 0;
  int32_t overLong = 0;         // waits in the ring above 1.1 refresh periods
  int32_t display = -1;         // the display last presented on
  int64_t framesPresented = 0;
  int64_t vsyncWaitMicros = 0;  // in the current present
  int64_t presentMicros = 0;    // the last present, its vsync wait left out
  float refreshRate = 60.0f;
  int32_t lastInterval = -1;    // the swap interval of the last present
};
FramePacing& Graphics_FramePacing();

// Records one vertical-blank wait of `micros` in the ring (refresh period from the refresh rate);
// ten over-long waits switch to sleep-based timing with its message.
void Graphics_FramePacingNoteWait(int64_t micros);
// Empties the ring and leaves sleep-based timing.
void Graphics_FramePacingReset();
// Switches to sleep-based timing (the frame loop follows) and empties the ring.
void Graphics_FramePacingFallback(const char* message);

}  // namespace bw

namespace bw::Graphics {
// Paces the frame for timing method 1: false when the present should wait for the blank itself.
bool WaitForVsync();
}  // namespace bw::Graphics
