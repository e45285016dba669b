// The whole runner process loading the large game data file (bench/data_bench.cpp writes it)
// against `cat` of the same file, in the same run and interleaved. The runner's start-up without
// the load is measured on the sample game in the same rounds, so the load is the difference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace bw::data_bench_detail {
const std::string& LargeFile();
}  // namespace bw::data_bench_detail

namespace bw::data_load_process_bench {

// The folder of this program: the runner programs are built beside it.
std::string BuildFolder() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string p(self, n > 0 ? static_cast<size_t>(n) : 0);
  const size_t cut = p.rfind('/');
  return cut == std::string::npos ? std::string(".") : p.substr(0, cut);
}

// Wall time of a shell command in milliseconds, or a negative number when it failed.
double RunMillis(const std::string& command) {
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (status != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace bw::data_load_process_bench

static void BM_LoadWholeProcessAgainstCat(benchmark::State& state) {
  namespace d = bw::data_load_process_bench;
  const std::string& file = bw::data_bench_detail::LargeFile();
  const std::string dir = d::BuildFolder();
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
  const std::string cat = "cat " + file;
  const std::string big = env + dir + "/brasswick -game " + file + " -headless";
  const std::string sample =
      env + dir + "/brasswick_sample -game " + dir + "/sample/data.win -headless";
  d::RunMillis(cat);  // every contender reads cached bytes
  std::vector<double> cats, loads, ratios;
  for (auto _ : state) {
    const double c = d::RunMillis(cat);
    const double b = d::RunMillis(big);
    const double s = d::RunMillis(sample);
    if (c < 0 || b < 0 || s < 0) {
      state.SkipWithError("cat, brasswick or brasswick_sample did not run");
      return;
    }
    cats.push_back(c);
    loads.push_back(b - s);
    ratios.push_back((b - s) / c);
  }
  state.counters["cat_ms"] = d::Median(cats);
  state.counters["load_ms"] = d::Median(loads);
  state.counters["load_over_cat"] = d::Median(ratios);
}
BENCHMARK(BM_LoadWholeProcessAgainstCat)->Iterations(9)->Unit(benchmark::kSecond);
