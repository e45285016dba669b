#pragma once
// Helpers of the benchmarks that run whole programs: where the benchmark program lives (the
// runner programs and the peers' kits are found from there, not from wherever it is run) and
// the median and other quantiles of a run's samples, this thread's processor time and the
// process's resident memory.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace bw::bench_process {

// The folder of this program, without a trailing '/'; "." when it cannot be read.
inline std::string ProgramFolder() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string p(self, n > 0 ? static_cast<size_t>(n) : 0);
  const size_t cut = p.rfind('/');
  return cut == std::string::npos ? std::string(".") : p.substr(0, cut);
}

// The sample a fraction q (0 to 1) of the way up the sorted samples; 0 for none.
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
}

inline double Median(std::vector<double> v) { return Quantile(std::move(v), 0.5); }

// Processor time of the calling thread, in nanoseconds.
inline double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// Processor time of the whole process (every thread), in nanoseconds.
inline double ProcessCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// A kilobyte figure of this process's memory from /proc/self/smaps_rollup ("Rss",
// "AnonHugePages", ...); -1 when it cannot be read.
inline double MemoryKb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
  if (f == nullptr) return -1;
  char line[256];
  double kb = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      kb = std::atof(line + n + 1);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

}  // namespace bw::bench_process
