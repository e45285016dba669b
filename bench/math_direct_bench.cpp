// The typed entry points of the busiest math built-ins against the plain standard-library
// formula they wrap, and against the same built-in called through the built-in table.
#include <benchmark/benchmark.h>

#include <cmath>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_direct.h"
#include "runner/builtins/math_group_register.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"

namespace math_direct_bench {

// Points spread around a circle, so the direction takes every branch.
struct Points {
  // The 64 entries are a power of two, so the loops can wrap a running index with & 63 instead of
  // a division.
  float x[64], y[64];
  Points() {
    for (int i = 0; i < 64; ++i) {
      // Over 64 entries x goes through about one turn (up to 6.3 radians) and y through about
      // three, so the pairs mix both signs of each coordinate.
      x[i] = 100.0f * std::cos(i * 0.1f);
      y[i] = 100.0f * std::sin(i * 0.3f);
    }
  }
};
const Points kPoints;

void BM_PointDirectionStd(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    const float dx = kPoints.x[i & 63], dy = kPoints.y[(i + 7) & 63];
    const float a = std::atan2(dy, dx) * 180.0f / 3.1415927f;
    // Turns the atan2 angle, in (-180, 180], into a direction from 0 up to 360 that runs the other
    // way: -90 becomes 90, and 90 becomes 270.
    benchmark::DoNotOptimize(a <= 0.0f ? -a : 360.0f - a);
    ++i;
  }
}
BENCHMARK(BM_PointDirectionStd);

void BM_PointDirectionDirect(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bw::Direct_point_direction(0, 0, kPoints.x[i & 63], kPoints.y[(i + 7) & 63]));
    ++i;
  }
}
BENCHMARK(BM_PointDirectionDirect);

void BM_PointDirectionBuiltinCall(benchmark::State& state) {
  int id = -1;
  // Registers the math group only when the name is not found yet, then looks it up again, since
  // the loop needs a valid id.
  if (!bw::Function_Find("point_direction", &id)) {
    bw::Builtins_MathGroupRegister();
    bw::Function_Find("point_direction", &id);
  }
  RValue args[4];
  RValue* pointers[4] = {&args[0], &args[1], &args[2], &args[3]};
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  int i = 0;
  for (auto _ : state) {
    // The arguments are rebuilt inside the timed loop, so the figure includes storing four reals
    // as well as the call through the table.
    bw::RValue_InitReal(&args[0], 0);
    bw::RValue_InitReal(&args[1], 0);
    bw::RValue_InitReal(&args[2], kPoints.x[i & 63]);
    bw::RValue_InitReal(&args[3], kPoints.y[(i + 7) & 63]);
    bw::Builtin_Call(nullptr, nullptr, result, 4, id, pointers);
    benchmark::DoNotOptimize(result.real);
    ++i;
  }
}
BENCHMARK(BM_PointDirectionBuiltinCall);

void BM_LengthDirXStd(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    // The x coordinates serve as angles in degrees here, from -100 to 100: an angle of 100 gives
    // about -1.74.
    benchmark::DoNotOptimize(10.0f * std::cos(kPoints.x[i & 63] * 3.1415927f / 180.0f));
    ++i;
  }
}
BENCHMARK(BM_LengthDirXStd);

void BM_LengthDirXDirect(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bw::Direct_lengthdir_x(10.0f, kPoints.x[i & 63]));
    ++i;
  }
}
BENCHMARK(BM_LengthDirXDirect);

}  // namespace math_direct_bench
