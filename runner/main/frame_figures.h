#pragma once
// Frame figures for long runs ("-framefigures FILE"): the soak and the walk read how much work
// each frame took and what the collector and the memory did, without a debugger attached.
//
// Once a second of wall time one tab-separated line is written and flushed:
//   second frames work_median_us work_p99_us work_max_us max_step max_room
//   gc_frame gc_collection_us gc_touched gc_live rss_kb cpu_max_us
// (the frames of that second; a frame's work runs from the end of its wait to the end of the
// frame: update, collector, drawing submitted and presented; the step and room of the second's
// worst frame; the collector's last collection and its live objects; resident memory; the most
// processor time the main thread spent on one frame of the second, which leaves out what the
// frame waited for: other threads' work and a busy machine's other processes). The first line
// names the columns. Each frame whose work passes kLongFrameMicros also gets a line of its own
// as it ends, "# long STEP ROOM WORK_US CPU_US END_US" (END_US its end on CLOCK_MONOTONIC, the
// clock a profiler such as `perf record -k CLOCK_MONOTONIC` stamps its samples with, so that the
// samples of that frame can be picked out). When the run ends, a "#" line sums it up: frames,
// median, p99 and worst frame of the whole run with its step and room, and the peak resident
// memory. With BW_FRAME_EACH=1 in the environment as the file is opened, every frame
// gets a line as it ends, "# frame STEP ROOM WORK_US CPU_US", for a benchmark that takes quantiles
// over frames of its own choosing.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// Frames of more work than this (two periods at 60 frames a second) are listed one by one.
constexpr int64_t kLongFrameMicros = 33000;

// A frame's work, in microseconds, at step `step` in room `room`, ending at `now` (microseconds of
// wall time), of which `cpuMicros` the main thread's own processor time; the first frame ending a
// second or more after the last second began writes that second's line and begins the next.
void Main_FrameFiguresFrameDone(int64_t workMicros, int64_t step, int32_t room, int64_t now, int64_t cpuMicros = 0);

// The calling thread's processor time so far, in microseconds.
int64_t Main_FrameFiguresThreadCpuMicros();
// Writes the run's summary line and closes the file; called when the game ends.
void Main_FrameFiguresFinish();

// The median (q 0.5), the 99th percentile (q 0.99) or any quantile of microsecond figures kept
// as a histogram of 10-microsecond bins, with everything at or past `kMaxMicros` in the last bin.
class WorkHistogram {
 public:
  static constexpr int64_t kBinMicros = 10;
  static constexpr int64_t kMaxMicros = 1000000;
  void Add(int64_t micros);
  void Clear();
  int64_t Count() const { return count_; }
  // The upper edge of the bin that holds the q-th share of the figures; 0 when empty.
  int64_t Quantile(double q) const;

 private:
  std::vector<int64_t> bins_ = std::vector<int64_t>(kMaxMicros / kBinMicros + 1, 0);
  int64_t count_ = 0;
};

}  // namespace bw
