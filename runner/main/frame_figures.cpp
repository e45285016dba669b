/*
 * Gathers per-frame work times into a one-second histogram and a whole-run histogram, and writes
 * them as text while the game runs. Each finished frame comes in through
 * Main_FrameFiguresFrameDone, which opens the output on first use, writes out the past second when
 * it is over, and only then counts the new frame. All state sits in one Figures object reached
 * through F(), without a lock. Main_FrameFiguresFinish writes the summary from the whole-run
 * figures and closes the file.
 */
#include "runner/main/frame_figures.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/monotonic_clock.h"
#include "runner/base/command_line.h"
#include "runner/value/heap/gc.h"

namespace bw {

void WorkHistogram::Add(int64_t micros) {
  // Clamping keeps the index inside bins_: -3 lands in bin 0 and 2000000 in bin 100000, the last
  // of 100001.
  const int64_t bin = std::clamp<int64_t>(micros, 0, kMaxMicros) / kBinMicros;
  ++bins_[static_cast<size_t>(bin)];
  ++count_;
}

void WorkHistogram::Clear() {
  std::fill(bins_.begin(), bins_.end(), 0);
  count_ = 0;
}

int64_t WorkHistogram::Quantile(double q) const {
  if (count_ == 0) return 0;
  // The smallest bin at which at least q of the figures are counted.
  const auto wanted = std::max<int64_t>(1, static_cast<int64_t>(q * static_cast<double>(count_) + 0.999999));
  // The rank wanted is q times the count, rounded up and at least 1: for 100, 200, 300 and q 0.5,
  // 1.5 becomes 2, the second figure is in bin 20, and its upper edge 210 is returned.
  int64_t seen = 0;
  for (size_t i = 0; i < bins_.size(); ++i) {
    seen += bins_[i];
    if (seen >= wanted) return static_cast<int64_t>(i + 1) * kBinMicros;
  }
  return kMaxMicros;
}

namespace {

struct Worst {
  int64_t micros = -1;
  int64_t step = 0;
  int32_t room = -1;
  void Take(int64_t m, int64_t s, int32_t r) {
    // Strictly greater, so the earliest of equal frames is kept; starting from -1 lets a frame of
    // 0 work be taken.
    if (m > micros) *this = Worst{m, s, r};
  }
};

struct Figures {
  FILE* file = nullptr;
  bool failed = false;
  int64_t secondStart = -1;  // -1 until the first frame
  int64_t seconds = 0;
  WorkHistogram second, run;
  Worst secondWorst, runWorst;
  int64_t secondCpuMost = 0;
  bool eachFrame = false;  // BW_FRAME_EACH=1: every frame gets a line of its own
};

// Built before Open registers the exit handler, so at exit the handler runs before this object is
// destroyed.
Figures& F() {
  static Figures f;
  return f;
}

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  // statm counts pages: with 4096-byte pages, 2500 resident pages give 10000. A failed read gives
  // 0.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool Open(Figures& f) {
  if (f.file != nullptr) return true;
  // A failed open is remembered, so later frames neither retry nor repeat the message.
  if (f.failed) return false;
  const std::string& path = Base_Switches().frameFigures;
  f.file = std::fopen(path.c_str(), "w");
  if (f.file == nullptr) {
    // Said once; the run goes on without figures.
    std::fprintf(stderr, "frame figures: cannot write %s\n", path.c_str());
    f.failed = true;
    return false;
  }
  const char* each = std::getenv("BW_FRAME_EACH");
  f.eachFrame = each != nullptr && std::strcmp(each, "1") == 0;
  // The summary is written however the process ends.
  std::atexit(Main_FrameFiguresFinish);
  std::fprintf(f.file,
               "second\tframes\twork_median_us\twork_p99_us\twork_max_us\tmax_step\tmax_room\tgc_frame\t"
               "gc_collection_us\tgc_touched\tgc_live\trss_kb\tcpu_max_us\n");
  std::fflush(f.file);
  return true;
}

void WriteSecond(Figures& f) {
  const GCStats gc = Value_GCGetStats();
  // Numbers the lines written, not elapsed time: a gap of several seconds still yields one line.
  ++f.seconds;
  std::fprintf(f.file, "%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%d\t%d\t%lld\t%d\t%d\t%ld\t%lld\n",
               static_cast<long long>(f.seconds), static_cast<long long>(f.second.Count()),
               static_cast<long long>(f.second.Quantile(0.5)), static_cast<long long>(f.second.Quantile(0.99)),
               static_cast<long long>(f.secondWorst.micros), static_cast<long long>(f.secondWorst.step),
               f.secondWorst.room, gc.valid ? gc.gcFrame : -1,
               static_cast<long long>(gc.valid ? gc.collectionTime : 0), gc.valid ? gc.objectsTouched : 0,
               Value_GCLiveObjectCount(), ResidentKilobytes(), static_cast<long long>(f.secondCpuMost));
  std::fflush(f.file);
  f.second.Clear();
  f.secondWorst = Worst{};
  f.secondCpuMost = 0;
}

}  // namespace

void Main_FrameFiguresFrameDone(int64_t workMicros, int64_t step, int32_t room, int64_t now, int64_t cpuMicros) {
  if (Base_Switches().frameFigures.empty()) return;
  Figures& f = F();
  if (!Open(f)) return;
  if (f.secondStart < 0) f.secondStart = now;
  // A frame that ends a second or more after the second began starts the next one.
  if (now - f.secondStart >= 1000000) {
    // Must precede the Add and Take calls below, so that this frame counts in the second it
    // begins.
    WriteSecond(f);
    f.secondStart = now;
  }
  if (workMicros > kLongFrameMicros) {
    // The clock's raw reading at `now`: the runner's clock counts from its start.
    const int64_t endMono = Platform_StartCounter() / 1000 + now;
    // Not flushed here; it stands in the file ahead of the line for its own second.
    std::fprintf(f.file, "# long\t%lld\t%d\t%lld\t%lld\t%lld\n", static_cast<long long>(step), room,
                 static_cast<long long>(workMicros), static_cast<long long>(cpuMicros), static_cast<long long>(endMono));
  }
  if (f.eachFrame) {
    std::fprintf(f.file, "# frame\t%lld\t%d\t%lld\t%lld\n", static_cast<long long>(step), room,
                 static_cast<long long>(workMicros), static_cast<long long>(cpuMicros));
  }
  f.second.Add(workMicros);
  f.run.Add(workMicros);
  f.secondWorst.Take(workMicros, step, room);
  f.runWorst.Take(workMicros, step, room);
  f.secondCpuMost = std::max(f.secondCpuMost, cpuMicros);
}

int64_t Main_FrameFiguresThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void Main_FrameFiguresFinish() {
  Figures& f = F();
  // Also makes the exit handler harmless after an explicit finish. Frames of an unfinished second
  // appear only in the summary.
  if (f.file == nullptr) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(f.file, "# frames %lld median_us %lld p99_us %lld worst_us %lld worst_step %lld worst_room %d peak_rss_kb %ld\n",
               static_cast<long long>(f.run.Count()), static_cast<long long>(f.run.Quantile(0.5)),
               static_cast<long long>(f.run.Quantile(0.99)), static_cast<long long>(f.runWorst.micros),
               static_cast<long long>(f.runWorst.step), f.runWorst.room, usage.ru_maxrss);
  std::fclose(f.file);
  f.file = nullptr;
}

}  // namespace bw
