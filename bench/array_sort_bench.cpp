// array_sort of 1,000,000 reals (ascending, through the built-in's routine) beside std::sort of
// the same doubles, in the same run. Both start every iteration from the same unsorted values.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace array_sort_bench {

constexpr int kCount = 1000000;

// Scrambles an index with shifts and wrapping unsigned multiplies, so neighbouring indices give
// unrelated bits, yet the same index gives the same value in every run.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Filled on the first call and returned by reference after that, so both benchmarks sort the same
// numbers.
const std::vector<double>& Values() {
  static std::vector<double> values;
  if (values.empty()) {
    values.resize(kCount);
    // The shift keeps 53 bits, which a double holds exactly; 2^-53 brings them into 0 to just
    // under 1, and the last factor spreads them below 1,000,000.
    for (int i = 0; i < kCount; ++i) values[i] = double(Mix(uint64_t(i)) >> 11) * 0x1p-53 * 1.0e6;
  }
  return values;
}

void BM_ArraySort_Builtin(benchmark::State& state) {
  const std::vector<double>& values = Values();
  RValue array;
  array.flags = 0;
  bw::Value_InitUndefined(&array);
  ScriptArray* record = bw::Builtins_NewArrayValue(array);
  bw::Value_ScriptArrayResize(record, kCount);
  RValue args[2];
  // Copied only once array holds the new array, so the sort works on the same elements that record
  // refills and reads.
  args[0] = array;
  args[1].flags = 0;
  bw::RValue_InitBool(&args[1], true);
  for (auto _ : state) {
    state.PauseTiming();
    // The previous pass left the elements sorted, so they are refilled while the clock is paused.
    for (int i = 0; i < kCount; ++i) bw::RValue_InitReal(&record->elements[i], values[i]);
    state.ResumeTiming();
    RValue result;
    result.flags = 0;
    bw::Value_InitUndefined(&result);
    array_sort(result, nullptr, nullptr, 2, args);
    benchmark::DoNotOptimize(record->elements[kCount / 2].real);
  }
  bw::RValue_ReleaseIfRef(&array);
}

void BM_ArraySort_StdSort(benchmark::State& state) {
  const std::vector<double>& values = Values();
  std::vector<double> work(kCount);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), values.data(), sizeof(double) * kCount);
    state.ResumeTiming();
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work[kCount / 2]);
  }
}

BENCHMARK(BM_ArraySort_Builtin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArraySort_StdSort)->Unit(benchmark::kMillisecond);

}  // namespace array_sort_bench
