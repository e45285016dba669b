// Value arithmetic, comparison and array access: the hottest paths of compiled script code.
#include <benchmark/benchmark.h>

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/value_compare.h"

namespace arith_bench {

RValue Real(double d) {
  RValue v{};
  bw::RValue_InitReal(&v, d);
  return v;
}
RValue I32(int32_t i) {
  RValue v{};
  bw::Value_InitInt32(&v, i);
  return v;
}

void BM_AddAssignRealReal(benchmark::State& state) {
  RValue sum = Real(0);
  const RValue step = Real(0.5);
  for (auto _ : state) {
    bw::RValue_AddAssign(&sum, &step);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AddAssignRealReal);

void BM_AddAssignInt32Int32(benchmark::State& state) {
  RValue sum = I32(0);
  const RValue step = I32(3);
  for (auto _ : state) {
    bw::RValue_AddAssign(&sum, &step);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_AddAssignInt32Int32);

void BM_MulAssignInt32Real(benchmark::State& state) {
  const RValue factor = Real(1.0000001);
  for (auto _ : state) {
    RValue v = I32(7);
    bw::RValue_MulAssign(&v, &factor);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_MulAssignInt32Real);

void BM_TwoValueSubRealReal(benchmark::State& state) {
  const RValue a = Real(10);
  const RValue b = Real(4);
  for (auto _ : state) {
    RValue dest;
    bw::RValue_Sub(&dest, &a, &b);
    benchmark::DoNotOptimize(dest);
  }
}
BENCHMARK(BM_TwoValueSubRealReal);

void BM_EqualsRealReal(benchmark::State& state) {
  const RValue a = Real(0.1 + 0.2);
  const RValue b = Real(0.3);
  for (auto _ : state) benchmark::DoNotOptimize(bw::RValue_Equals(&a, &b));
}
BENCHMARK(BM_EqualsRealReal);

void BM_LessInt32Real(benchmark::State& state) {
  const RValue a = I32(5);
  const RValue b = Real(6);
  for (auto _ : state) benchmark::DoNotOptimize(bw::RValue_Less(&a, &b));
}
BENCHMARK(BM_LessInt32Real);

// The constant forms compiled loops use for `d + v`, `v++` and `v <= d`, beside the plain form
// they reduce to (BM_TwoValueSubRealReal, BM_LessInt32Real).
void BM_RealAddReal(benchmark::State& state) {
  const RValue b = Real(4);
  for (auto _ : state) {
    RValue dest;
    bw::RValue_RealAdd(&dest, 10.0, &b);
    benchmark::DoNotOptimize(dest);
  }
}
BENCHMARK(BM_RealAddReal);

void BM_PostIncrementReal(benchmark::State& state) {
  RValue counter = Real(0);
  for (auto _ : state) {
    RValue old;
    bw::RValue_PostIncrement(&counter, &old);
    benchmark::DoNotOptimize(old);
  }
}
BENCHMARK(BM_PostIncrementReal);

void BM_LessEqualRealConstant(benchmark::State& state) {
  const RValue a = Real(5);
  for (auto _ : state) benchmark::DoNotOptimize(bw::RValue_LessEqualReal(&a, 6.0));
}
BENCHMARK(BM_LessEqualRealConstant);

void BM_EqualsStringString(benchmark::State& state) {
  RValue a{};
  RValue b{};
  bw::RValue_InitString(&a, "player_state_idle");
  bw::RValue_InitString(&b, "player_state_walk");
  for (auto _ : state) benchmark::DoNotOptimize(bw::RValue_Equals(&a, &b));
  bw::RValue_Release(&a);
  bw::RValue_Release(&b);
}
BENCHMARK(BM_EqualsStringString);

// An array of n reals held by one value.
RValue MakeArray(int32_t n) {
  RValue a{};
  bw::Value_InitUndefined(&a);
  for (int32_t i = n - 1; i >= 0; --i) {
    const RValue v = Real(i);
    bw::RValue_SetIndexed(&a, &v, nullptr, i);
  }
  return a;
}

void BM_ArrayGetIndexed(benchmark::State& state) {
  RValue a = MakeArray(256);
  RValue dest = Real(0);
  int32_t i = 0;
  for (auto _ : state) {
    bw::RValue_GetIndexed(&dest, &a, nullptr, i);
    i = (i + 1) & 255;
    benchmark::DoNotOptimize(dest);
  }
  bw::RValue_Release(&a);
  bw::GC_CollectAll();
}
BENCHMARK(BM_ArrayGetIndexed);

void BM_ArraySetIndexedInPlace(benchmark::State& state) {
  RValue a = MakeArray(256);
  const RValue v = Real(1.5);
  int32_t i = 0;
  for (auto _ : state) {
    bw::RValue_SetIndexed(&a, &v, nullptr, i);
    i = (i + 1) & 255;
  }
  benchmark::DoNotOptimize(a.arr->elements);
  bw::RValue_Release(&a);
  bw::GC_CollectAll();
}
BENCHMARK(BM_ArraySetIndexedInPlace);

// A write through one of two values sharing an array from another owner scope: the whole array is
// copied (argument: its length). The copies are garbage; a collection now and then frees them, and
// since nothing roots the original either, it is made afresh after each collection.
void BM_ArrayCopyOnWrite(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  RValue original = MakeArray(n);
  const RValue v = Real(2);
  int64_t iterations = 0;
  for (auto _ : state) {
    ArrayOwnerStamp = 1;
    RValue copy;
    bw::RValue_CopyInit(&copy, &original);
    ArrayOwnerStamp = 2;
    bw::RValue_SetIndexed(&copy, &v, nullptr, 0);
    benchmark::DoNotOptimize(copy.arr);
    bw::RValue_Release(&copy);
    if ((++iterations & 127) == 0) {
      ArrayOwnerStamp = 0;
      bw::GC_CollectAll();
      original = MakeArray(n);
    }
  }
  ArrayOwnerStamp = 0;
  bw::GC_CollectAll();
  state.SetItemsProcessed(iterations * n);
}
BENCHMARK(BM_ArrayCopyOnWrite)->Arg(16)->Arg(256);

}  // namespace arith_bench
