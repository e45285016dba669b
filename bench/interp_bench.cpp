// The value-heavy loop of the value-loop benchmark (struct members, array elements, mixed
// arithmetic, a string build) as interpreter bytecode, against the same loop in Lua 5.4 run as a
// child process in the same benchmark run. The counters give nanoseconds per loop iteration and
// the ratio of Lua's time to the interpreter's (above 1: the interpreter is faster).

#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_exec.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"
#include "tools/datawin/bytecode_assembler.h"

// The value-loop benchmark's Lua peer and compiled routine (bench/value_loop_bench.cpp).
namespace bw::bench {
double InterpreterNs(const std::string& interpreter, int64_t n);
// Called here for the sum it leaves in g_lastAcc, which checks the bytecode's result; the time it
// returns is dropped.
double RoutineNs(CompiledRoutine routine, int64_t n);
RValue& ValueLoop(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args);
extern double g_lastAcc;
}  // namespace bw::bench

namespace bw {
namespace {

constexpr const char* kProgram = R"ASM(
  call interp_bench_struct 0
  pop.v.v local.s
  push.d 0
  pushloc s
  pop.v.d stack.x
  push.d 0
  pushloc s
  pop.v.d stack.y
  push.d 1.5
  pushloc s
  pop.v.d stack.hsp
  push.d -0.5
  pushloc s
  pop.v.d stack.vsp
  push.d 100
  pushloc s
  pop.v.d stack.hp
  push.d 1
  pop.v.d local.i
init:
  pushloc i
  push.d 1024
  set.d.v le
  bf initdone
  push.d 0
  pushloc i
  conv.v.i
  pop.v.d local.arr[]
  pushloc i
  push.d 1
  add.d.v
  pop.v.v local.i
  b init
initdone:
  push.d 0
  pop.v.d local.acc
  push.d 1
  pop.v.d local.i
loop:
  pushloc i
  pushglb n
  set.v.v le
  bf loopdone
  pushloc s
  push.v stack.x
  pushloc s
  push.v stack.hsp
  add.v.v
  pushloc s
  pop.v.v stack.x
  pushloc s
  push.v stack.y
  pushloc s
  push.v stack.vsp
  add.v.v
  pushloc s
  pop.v.v stack.y
  pushloc s
  push.v stack.x
  push.d 1000
  set.d.v gt
  bf l1
  pushloc s
  push.v stack.x
  push.d 1000
  sub.d.v
  pushloc s
  pop.v.v stack.x
l1:
  pushloc s
  push.v stack.y
  push.d 0
  set.d.v lt
  bf l2
  pushloc s
  push.v stack.y
  push.d 1000
  add.d.v
  pushloc s
  pop.v.v stack.y
l2:
  pushloc i
  push.d 1024
  mod.d.v
  push.d 1
  add.d.v
  pop.v.v local.k
  pushloc k
  conv.v.i
  push.v local.arr[]
  pushloc s
  push.v stack.x
  push.d 0.5
  mul.d.v
  add.v.v
  pushloc k
  conv.v.i
  pop.v.v local.arr[]
  pushloc acc
  pushloc k
  conv.v.i
  push.v local.arr[]
  add.v.v
  pushloc s
  push.v stack.y
  sub.v.v
  pop.v.v local.acc
  pushloc i
  push.d 1
  add.d.v
  pop.v.v local.i
  b loop
loopdone:
  push.s 0
  pop.v.s local.str
  pushglb n
  push.d 100
  div.d.v
  call interp_bench_floor 1
  pop.v.v local.limit
  push.d 1
  pop.v.d local.j
sl:
  pushloc j
  pushloc limit
  set.v.v le
  bf sdone
  pushloc str
  push.s 1
  add.s.v
  pop.v.v local.str
  pushloc str
  call interp_bench_length 1
  push.d 64
  set.d.v gt
  bf s2
  push.s 0
  pop.v.s local.str
s2:
  pushloc j
  push.d 1
  add.d.v
  pop.v.v local.j
  b sl
sdone:
  pushloc acc
  ret.v
)ASM";

// The operands of push.s in the program are indexes into this array, so its order must match them.
const char* const kStrings[] = {"", "a"};

void StructBuiltin(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitNewStruct(&result); }
void InterpFloorBuiltin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  RValue_InitReal(&result, std::floor(RValue_ToReal(&args[0])));
}
void InterpLengthBuiltin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* t = Value_StringText(&args[0]);
  RValue_InitReal(&result, t != nullptr ? double(std::strlen(t)) : 0.0);
}

std::unique_ptr<CCode> g_unit;
int32_t g_n = -1;

// Builds the code unit on the first call and keeps it for the rest of the process; later calls
// return at once, so the functions are registered and the program assembled a single time.
void InterpSetup() {
  if (g_unit != nullptr) return;
  // A data file loaded earlier in the same run (the data benches) leaves a global object made for
  // its own globals, with no room for this loop's: the loop gets one of its own.
  if (Value_GlobalObject() == nullptr || Value_GlobalObject()->slotCount == 0) {
    Variable_Global_Init();
    g_globalObject = new VxObjectBase(3, KIND_UNSET);
  }
  // These names must be registered before the program is assembled, because the assembler's
  // function lookup below goes through Function_Find and yields -1 for a name it does not find.
  Function_Add("interp_bench_struct", &StructBuiltin, 0);
  Function_Add("interp_bench_floor", &InterpFloorBuiltin, 1);
  Function_Add("interp_bench_length", &InterpLengthBuiltin, 1);
  Interp_VMSetGameStrings(kStrings, 2);
  g_n = Variable_GetOrAddId("interp_bench_n");
  datawin::BytecodeNames names;
  // The program's n is renamed so that it resolves to the same id as g_n, the global that
  // BytecodeNs sets before each run. Other variable names pass through unchanged.
  names.variable = [](const std::string& n) { return Variable_GetOrAddId(n == "n" ? "interp_bench_n" : n.c_str()); };
  names.function = [](const std::string& n) {
    int id = -1;
    return Function_Find(n.c_str(), &id) ? id : -1;
  };
  const datawin::AssembledCode code = datawin::AssembleBytecode(kProgram, names);
  if (!code.error.empty()) std::fprintf(stderr, "interp bench: %s\n", code.error.c_str());
  g_unit = std::make_unique<CCode>(-1, 0);
  auto* buffer = new VMBuffer();
  buffer->size = int32_t(code.words.size() * 4);
  // Four bytes more than the code are allocated; size and the copy cover the code alone, so 10
  // words give a size of 40 in a block of 44.
  buffer->bytecode = static_cast<uint8_t*>(MemoryManager::Alloc(size_t(buffer->size) + 4, __FILE__, __LINE__, false));
  std::memcpy(buffer->bytecode, code.words.data(), size_t(buffer->size));
  buffer->ownsBytecode = true;
  g_unit->bytecode = buffer;
  // Covers the eight locals the program names: s, i, arr, acc, k, str, limit and j. Adding locals
  // to the program may mean raising it.
  g_unit->localsCount = 10;
  g_unit->name = "interp_bench_loop";
}

// Processor time of this process rather than wall time, so spells in which other processes hold
// the processor are not counted.
double InterpCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double g_interpLastAcc = 0;

// Runs the loop once for n iterations and returns nanoseconds per iteration; n must not be zero,
// as it is the divisor. Only VM_RunCode lies between the two clock readings, which leaves
// first-call setup and garbage collection out of the figure. The string build is inside, so its
// cost is spread over the n iterations too.
double BytecodeNs(int64_t n) {
  InterpSetup();
  RValue nValue;
  nValue.flags = 0;
  RValue_InitReal(&nValue, double(n));
  // The program takes no arguments and reads its count from this global, so it has to be set
  // before the run.
  GlobalVariable_Set(g_n, int32_t(0x80000000u), &nValue);
  RValue result;
  result.flags = 0;
  RValue_InitReal(&result, 0);
  const double t0 = InterpCpuSeconds();
  VM_RunCode(g_unit.get(), nullptr, nullptr, &result, nullptr, 0, nullptr);
  const double dt = InterpCpuSeconds() - t0;
  // The sum is read out before the result is released, for the caller to compare with the compiled
  // routine's.
  g_interpLastAcc = RValue_ToReal(&result);
  RValue_ReleaseIfRef(&result);
  // What one run leaves behind is collected here, after the clock has stopped, rather than piling
  // up for the next measured run.
  GC_CollectAll();
  return dt * 1e9 / double(n);
}

}  // namespace
}  // namespace bw

static void BM_InterpreterLoopAgainstLua(benchmark::State& state) {
  namespace v = bw::bench;
  const int64_t n = state.range(0);
  // The starting values are far above any real timing, so the first round replaces them and the
  // minimum of the rounds remains.
  double bytecode = 1e300, lua54 = 1e300;
  for (auto _ : state) {
    bytecode = std::min(bytecode, bw::BytecodeNs(n));
    v::RoutineNs(v::ValueLoop, n);
    // The tolerance is relative because the sum grows with n: a sum of 2000000 may differ by up to
    // 2. A mismatch ends the benchmark, since timing two loops that compute different things would
    // make the ratio meaningless.
    if (std::fabs(v::g_lastAcc - bw::g_interpLastAcc) > 1e-6 * std::fabs(v::g_lastAcc)) {
      state.SkipWithError("the bytecode and the compiled routine disagree");
      return;
    }
    const double a = v::InterpreterNs("lua5.4", n);
    // A negative time stands for a Lua run that failed, so it must be caught before the minimum
    // below takes it as the best round.
    if (a < 0) {
      state.SkipWithError("lua5.4 is needed (apt-get install lua5.4)");
      return;
    }
    lua54 = std::min(lua54, a);
  }
  state.counters["bytecode_ns"] = bytecode;
  state.counters["lua54_ns"] = lua54;
  state.counters["lua54_over_bytecode"] = lua54 / bytecode;
}
// The best of nine rounds for each: on a shared machine single rounds vary by half.
BENCHMARK(BM_InterpreterLoopAgainstLua)->Arg(300000)->Iterations(9)->Unit(benchmark::kMillisecond);

// The bytecode alone, for measuring the interpreter step by step.
static void BM_InterpreterLoop(benchmark::State& state) {
  double ns = 0;
  // Each round overwrites ns, so the counter shows the last round and not the best. The
  // benchmark's own millisecond figure also includes the collection after each run, and the setup
  // if this is the first use.
  for (auto _ : state) ns = bw::BytecodeNs(state.range(0));
  state.counters["bytecode_ns"] = ns;
}
BENCHMARK(BM_InterpreterLoop)->Arg(300000)->Unit(benchmark::kMillisecond);
