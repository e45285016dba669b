// Variable access by id: the calls compiled scripts make for almost every member access.

#include <benchmark/benchmark.h>

#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/globals.h"
#include "runner/base/instance.h"
#include "runner/value/memory/name_map.h"
#include "runner/value/heap/script_array.h"
#include "runner/instance/target_variable_access.h"
#include "runner/value/objects/variable_access.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/launch.h"

namespace {

// One world serves the benchmarks that call World(), so state carries over: the x that one
// benchmark writes stays on the instance for whichever runs next. The object is a member because
// the object table is given its address, which has to stay valid as long as instances look it up.
struct RegistriesBenchWorld {
  RegistriesBenchWorld() {
    // Instances take their object types through the hooks the runner fills at start-up.
    bw::Main_RunnerFillRuntimeHooks();
    bw::Main_RunnerRegisterVariables();
    bw::Variable_Global_Init();
    // Must equal the object index passed to the CInstance constructor below, and the table entry
    // goes in before that instance is made.
    object.index = 2;
    object.name = "oBench";
    bw::Instance_ObjectTablePut(&object);
    inst = new CInstance(0, 0, 100500, 2, true);
    // The by-id benchmarks name their target only as 100500, so the map needs this entry under the
    // same number.
    bw::Base_InstanceIdMapAdd(100500, inst);
    global = new VxObjectBase(4, KIND_UNSET);
    bw::g_globalObject = global;
    // Looked up once here, so the loops time the access by id without the name search.
    xId = bw::BuiltinVariable_Find("x");
  }
  ObjectAsset object;
  CInstance* inst = nullptr;
  VxObjectBase* global = nullptr;
  int32_t xId = 0;
};

RegistriesBenchWorld& World() {
  // Built on the first call. Benchmarks call this ahead of their loop, which keeps the set-up out
  // of the timing.
  static RegistriesBenchWorld world;
  return world;
}

RValue BenchReal(double v) {
  RValue r;
  r.real = v;
  r.flags = 0;
  r.kind = KIND_REAL;
  return r;
}

void BM_ReadBuiltinOfInstanceById(benchmark::State& state) {
  RegistriesBenchWorld& w = World();
  RValue out;
  for (auto _ : state) {
    bw::Variable_GetFromTargetIdChecked(100500, w.xId, ARRAY_INDEX_NONE, &out, false, false);
    benchmark::DoNotOptimize(out.real);
  }
}
BENCHMARK(BM_ReadBuiltinOfInstanceById);

void BM_WriteBuiltinOfInstanceObject(benchmark::State& state) {
  RegistriesBenchWorld& w = World();
  RValue v = BenchReal(3);
  for (auto _ : state) {
    bw::Variable_SetOnObject(w.inst, w.xId, ARRAY_INDEX_NONE, &v);
    // Each pass stores a new value: 3, then 4, then 5.
    v.real += 1;
  }
}
BENCHMARK(BM_WriteBuiltinOfInstanceObject);

void BM_ReadUserVariableOfInstanceValue(benchmark::State& state) {
  RegistriesBenchWorld& w = World();
  RValue v = BenchReal(7);
  // Written once before the loop, so the timed reads find an existing variable holding 7.
  bw::Variable_SetOnObject(w.inst, 100010, ARRAY_INDEX_NONE, &v);
  RValue target;
  // The target carries the instance pointer itself instead of the id 100500.
  target.obj = w.inst;
  target.flags = 0;
  target.kind = KIND_OBJECT;
  RValue out;
  for (auto _ : state) {
    bw::Variable_GetFromTargetChecked(target, 100010, ARRAY_INDEX_NONE, &out, false, false);
    benchmark::DoNotOptimize(out.real);
  }
}
BENCHMARK(BM_ReadUserVariableOfInstanceValue);

void BM_WriteUserVariableOfInstanceById(benchmark::State& state) {
  RValue v = BenchReal(1);
  for (auto _ : state) {
    bw::Variable_SetOnTargetId(100500, 100011, ARRAY_INDEX_NONE, &v);
    v.real += 1;
  }
}
BENCHMARK(BM_WriteUserVariableOfInstanceById);

void BM_GlobalReadAndWrite(benchmark::State& state) {
  // Called only for its effect: it puts the global object in place.
  World();
  RValue v = BenchReal(2);
  RValue out;
  for (auto _ : state) {
    // The set precedes the get, so each read returns the 2 just stored, and the reported time
    // covers the pair.
    bw::GlobalVariable_Set(100001, ARRAY_INDEX_NONE, &v);
    bw::GlobalVariable_Get(100001, ARRAY_INDEX_NONE, &out, false, false);
    benchmark::DoNotOptimize(out.real);
  }
}
BENCHMARK(BM_GlobalReadAndWrite);

void BM_BuiltinNameLookup(benchmark::State& state) {
  World();
  for (auto _ : state) benchmark::DoNotOptimize(bw::BuiltinVariable_Find("image_xscale"));
}
BENCHMARK(BM_BuiltinNameLookup);

}  // namespace
