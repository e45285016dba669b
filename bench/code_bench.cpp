// Calls by id: a built-in through Value_BuiltinCall and a compiled method value through Value_MethodCall.

#include <benchmark/benchmark.h>

#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

void AddTwo(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_InitReal(&result, args[0].real + args[1].real);
}

RValue& AddTwoCompiled(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  Value_InitReal(&result, args[0]->real + args[1]->real);
  return result;
}

void EnsureRuntime() {
  if (g_globalObjectContainer == nullptr) g_globalObjectContainer = new GCObjectContainer();
}

}  // namespace
}  // namespace bw

static void BM_BuiltinCallById(benchmark::State& state) {
  using bw::AddTwo;
  using bw::EnsureRuntime;
  EnsureRuntime();
  bw::Value_FunctionClear();
  bw::Value_FunctionAdd("add_two", AddTwo, 2);
  RValue a, b, result;
  bw::Value_InitReal(&a, 1);
  bw::Value_InitReal(&b, 2);
  bw::Value_InitReal(&result, 0);
  RValue* args[] = {&a, &b};
  for (auto _ : state) {
    bw::Value_BuiltinCall(nullptr, nullptr, result, 2, 0, args);
    benchmark::DoNotOptimize(result.real);
  }
  bw::Value_FunctionClear();
}
BENCHMARK(BM_BuiltinCallById);

static void BM_MethodCallCompiled(benchmark::State& state) {
  using bw::AddTwoCompiled;
  using bw::EnsureRuntime;
  EnsureRuntime();
  RValue method;
  bw::Value_MethodCreateFromRoutine(&method, AddTwoCompiled, nullptr);
  RValue a, b, result;
  bw::Value_InitReal(&a, 1);
  bw::Value_InitReal(&b, 2);
  bw::Value_InitReal(&result, 0);
  RValue* args[] = {&a, &b};
  for (auto _ : state) {
    bw::Value_MethodCall(nullptr, nullptr, result, 2, method, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_MethodCallCompiled);

static void BM_MethodCallNative(benchmark::State& state) {
  using bw::AddTwo;
  using bw::EnsureRuntime;
  EnsureRuntime();
  RValue method;
  method.obj = bw::Value_FunctionObjectCreateNative(AddTwo, 2, false);
  method.flags = 0;
  method.kind = KIND_OBJECT;
  RValue a, b, result;
  bw::Value_InitReal(&a, 1);
  bw::Value_InitReal(&b, 2);
  bw::Value_InitReal(&result, 0);
  RValue* args[] = {&a, &b};
  for (auto _ : state) {
    bw::Value_MethodCall(nullptr, nullptr, result, 2, method, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_MethodCallNative);
