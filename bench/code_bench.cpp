// Calls by id: a built-in through Builtin_Call and a compiled method value through Method_Call.

#include <benchmark/benchmark.h>

#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

// Times three ways of reaching the same trivial addition, so the figures are mostly the cost of
// the call itself. Each benchmark makes sure the object container exists, prepares its callee and
// two real arguments once, and repeats only the call. The adders read the real field without
// checking kinds, so arguments must be reals.
void AddTwo(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  RValue_InitReal(&result, args[0].real + args[1].real);
}

// Takes an array of pointers to values, the form the benchmarks pass, where AddTwo takes a
// contiguous array of values.
RValue& AddTwoCompiled(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitReal(&result, args[0]->real + args[1]->real);
  return result;
}

// Creates the container only if there is none, so the benchmarks can run in any order and share
// it.
void EnsureRuntime() {
  if (g_globalObjectContainer == nullptr) g_globalObjectContainer = new GCObjectContainer();
}

}  // namespace
}  // namespace bw

static void BM_BuiltinCallById(benchmark::State& state) {
  using bw::AddTwo;
  using bw::EnsureRuntime;
  EnsureRuntime();
  // Emptying the registry first makes add_two its first entry, which is why the call below can use
  // id 0.
  bw::Function_Clear();
  bw::Function_Add("add_two", AddTwo, 2);
  RValue a, b, result;
  bw::RValue_InitReal(&a, 1);
  bw::RValue_InitReal(&b, 2);
  bw::RValue_InitReal(&result, 0);
  RValue* args[] = {&a, &b};
  for (auto _ : state) {
    bw::Builtin_Call(nullptr, nullptr, result, 2, 0, args);
    benchmark::DoNotOptimize(result.real);
  }
  bw::Function_Clear();
}
BENCHMARK(BM_BuiltinCallById);

static void BM_MethodCallCompiled(benchmark::State& state) {
  using bw::AddTwoCompiled;
  using bw::EnsureRuntime;
  EnsureRuntime();
  RValue method;
  bw::Method_CreateFromRoutine(&method, AddTwoCompiled, nullptr);
  RValue a, b, result;
  bw::RValue_InitReal(&a, 1);
  bw::RValue_InitReal(&b, 2);
  bw::RValue_InitReal(&result, 0);
  RValue* args[] = {&a, &b};
  for (auto _ : state) {
    bw::Method_Call(nullptr, nullptr, result, 2, method, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_MethodCallCompiled);

static void BM_MethodCallNative(benchmark::State& state) {
  using bw::AddTwo;
  using bw::EnsureRuntime;
  EnsureRuntime();
  RValue method;
  // The method value is assembled by hand around a native function object, so obj, flags and kind
  // must all be set before the call.
  method.obj = bw::FunctionObject_CreateNative(AddTwo, 2, false);
  method.flags = 0;
  method.kind = KIND_OBJECT;
  RValue a, b, result;
  bw::RValue_InitReal(&a, 1);
  bw::RValue_InitReal(&b, 2);
  bw::RValue_InitReal(&result, 0);
  RValue* args[] = {&a, &b};
  for (auto _ : state) {
    bw::Method_Call(nullptr, nullptr, result, 2, method, args);
    benchmark::DoNotOptimize(result.real);
  }
}
BENCHMARK(BM_MethodCallNative);
