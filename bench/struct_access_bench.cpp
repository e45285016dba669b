// Reading a struct member: struct_get_from_hash through the built-in table as compiled code
// calls it, beside the member read by variable id that compiled code does inline; and
// variable_struct_get and variable_struct_exists by a literal name, as routines call them, on a
// member of each kind a data file's struct holds (and one it lacks).
#include <benchmark/benchmark.h>

#include <string>

#include "runner/builtins/misc_group_register.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"

namespace struct_access_bench {

// A struct of 16 members; the member read is the tenth.
struct Fixture {
  RValue s;
  int32_t id = -1;
  Fixture() {
    if (VariableNameMap == nullptr) bw::Variable_InitNameTables(0, 0);
    s.flags = 0;
    bw::Value_InitUndefined(&s);
    bw::RValue_InitNewObject(&s);
    for (int i = 0; i < 16; ++i) {
      const std::string name = "bench_member_" + std::to_string(i);
      s.obj->SetReal(name.c_str(), i, 7);
    }
    id = bw::Variable_FindId("bench_member_9");
  }
  ~Fixture() { bw::RValue_ReleaseIfRef(&s); }
};

void BM_StructGetFromHash(benchmark::State& state) {
  Fixture f;
  bw::Function_Clear();
  bw::MiscFunctions_Register();
  int function = -1;
  bw::Function_Find("struct_get_from_hash", &function);
  RValue hash;
  bw::RValue_InitReal(&hash, f.id);
  RValue* args[2] = {&f.s, &hash};
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  for (auto _ : state) {
    bw::Builtin_Call(nullptr, nullptr, result, 2, function, args);
    benchmark::DoNotOptimize(result.real);
  }
  bw::Function_Clear();
}
BENCHMARK(BM_StructGetFromHash);

// The literal names of the by-name benchmarks' members, by the benchmark's argument.
constexpr const char* kKindMembers[] = {"bench_number", "bench_text", "bench_list", "bench_absent"};

void ByLiteralName(benchmark::State& state, const char* builtin) {
  Fixture f;
  f.s.obj->SetReal("bench_number", 4, 0);
  f.s.obj->SetString("bench_text", "a name", 0);
  RValue list;
  list.flags = 0;
  list.kind = KIND_ARRAY;
  list.arr = bw::ScriptArray_Create();
  VxObjectBase::SetValueById(f.s.obj, bw::Variable_GetOrAddId("bench_list"), &list, 0);
  bw::RValue_ReleaseIfRef(&list);
  bw::Function_Clear();
  bw::MiscFunctions_Register();
  int function = -1;
  bw::Function_Find(builtin, &function);
  RValue name;
  name.flags = 0;
  bw::RValue_InitConstString(&name, kKindMembers[state.range(0)]);
  RValue* args[2] = {&f.s, &name};
  for (auto _ : state) {
    RValue result;
    result.flags = 0;
    bw::Value_InitUndefined(&result);
    bw::Builtin_Call(nullptr, nullptr, result, 2, function, args);
    benchmark::DoNotOptimize(result.i64);
    bw::RValue_ReleaseIfRef(&result);
  }
  bw::RValue_ReleaseIfRef(&name);
  bw::Function_Clear();
  state.SetLabel(kKindMembers[state.range(0)]);
}

void BM_StructGetByLiteralName(benchmark::State& state) { ByLiteralName(state, "variable_struct_get"); }
BENCHMARK(BM_StructGetByLiteralName)->DenseRange(0, 3);

void BM_StructExistsByLiteralName(benchmark::State& state) { ByLiteralName(state, "variable_struct_exists"); }
BENCHMARK(BM_StructExistsByLiteralName)->DenseRange(0, 3);

void BM_MemberReadById(benchmark::State& state) {
  Fixture f;
  bw::MemberSite site;
  for (auto _ : state) {
    RValue* slot = bw::Value_MemberForRead(f.s.obj, f.id, site);
    benchmark::DoNotOptimize(slot->real);
  }
}
BENCHMARK(BM_MemberReadById);

}  // namespace struct_access_bench
