// A value-heavy loop written as a compiled routine over the value runtime (struct members by
// variable id, array reads and writes, mixed arithmetic, a string build), against the same loop
// in Lua 5.4 and LuaJIT with its compiler off, run as child processes in the same benchmark run.
// The counters give nanoseconds per loop iteration and the ratio of each interpreter's time to
// the routine's (above 1: the routine is faster).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "runner/instance/target_variable_access.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/memory/stack_trace.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/value_compare.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

// What the interpreter benchmark (bench/interp_bench.cpp) runs beside its own loop: this loop as
// a compiled routine, its timer, the Lua peer, and the total the routine left last.
namespace bw::bench {
double InterpreterNs(const std::string& interpreter, int64_t n);
double RoutineNs(CompiledRoutine routine, int64_t n);
RValue& ValueLoop(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args);
double g_lastAcc = 0;
}  // namespace bw::bench

namespace bw {
namespace {

// The loop as a script, for the interpreters. It prints its own time per iteration (CPU time).
constexpr const char* kLuaSource = R"LUA(
local N = tonumber(arg and arg[1]) or 2000000
local t0 = os.clock()
local s = { x = 0, y = 0, hsp = 1.5, vsp = -0.5, hp = 100 }
local arr = {}
for i = 1, 1024 do arr[i] = 0 end
local acc = 0
for i = 1, N do
  s.x = s.x + s.hsp
  s.y = s.y + s.vsp
  if s.x > 1000 then s.x = s.x - 1000 end
  if s.y < 0 then s.y = s.y + 1000 end
  local k = (i % 1024) + 1
  arr[k] = arr[k] + s.x * 0.5
  acc = acc + arr[k] - s.y
end
local str = ""
for i = 1, math.floor(N / 100) do str = str .. "a"; if #str > 64 then str = "" end end
local dt = os.clock() - t0
print(string.format("%.3f ns/iteration acc %.3f len %d", dt * 1e9 / N, acc % 1000, #str))
)LUA";

struct Ids {
  int32_t x = -1, y, hsp, vsp, hp;
  int32_t floorFn, lengthFn;
};
Ids g_ids;
RValue g_litA;
RValue g_litEmpty;
int32_t g_lastLength = 0;

// The two built-ins the loop calls, with the results the real ones give.
void FloorBuiltin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  RValue_InitReal(&result, std::floor(RValue_ToReal(&args[0])));
}
void LengthBuiltin(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* t = Value_StringText(&args[0]);
  int32_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(t ? t : ""); *p; ++p)
    n += (*p & 0xC0) != 0x80;
  RValue_InitReal(&result, n);
}

void Setup() {
  if (g_ids.x >= 0) return;
  g_ids.x = Variable_GetOrAddId("x");
  g_ids.y = Variable_GetOrAddId("y");
  g_ids.hsp = Variable_GetOrAddId("hsp");
  g_ids.vsp = Variable_GetOrAddId("vsp");
  g_ids.hp = Variable_GetOrAddId("hp");
  Function_Add("value_loop_floor", FloorBuiltin, 1);
  Function_Add("value_loop_string_length", LengthBuiltin, 1);
  Function_Find("value_loop_floor", &g_ids.floorFn);
  Function_Find("value_loop_string_length", &g_ids.lengthFn);
  g_litA.flags = g_litEmpty.flags = 0;
  RValue_InitConstString(&g_litA, "a");
  RValue_InitConstString(&g_litEmpty, "");
}

inline RValue Real(double d) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, d);
  return v;
}
inline RValue Undefined() {
  RValue v;
  v.flags = 0;
  Value_InitUndefined(&v);
  return v;
}

// Member access of a struct value, as compiled code writes it: each access keeps a member site of
// its own, which only ever meets the access's id, and its read and write are inline in the routine
// as Value_MemberForReadAtSite and Value_MemberAssignAtSite are (these two only name them for the statements
// below). The statements of one member share its site here: one struct, one id, so what a site
// of each access would hold is the same.
struct Sites {
  MemberSite x, y, hsp, vsp, hp;
};
[[gnu::always_inline]] inline const RValue* Read(const RValue& s, int32_t id, MemberSite& site) {
  return Value_MemberForReadAtSite(s.obj, id, site);
}
[[gnu::always_inline]] inline void Write(const RValue& s, int32_t id, const RValue* value, MemberSite& site) {
  Value_MemberAssignAtSite(s.obj, id, value, site);
}

// Member access as compiled code writes it, in its two forms: through a member site of the
// access's own (a game routine's name holds one), or by the variable id alone, through the object's
// slot routines for compiled code, where the runtime keeps the site for the id.
struct OwnSites {
  [[gnu::always_inline]] static const RValue* Read(const RValue& s, int32_t id, MemberSite& site) {
    return bw::Read(s, id, site);
  }
  [[gnu::always_inline]] static void Write(const RValue& s, int32_t id, const RValue* value, MemberSite& site) {
    bw::Write(s, id, value, site);
  }
};
struct ByIdAlone {
  [[gnu::always_inline]] static const RValue* Read(const RValue& s, int32_t id, MemberSite&) {
    return VxObjectBase_CallGetVarSlotForRead(s.obj, id);
  }
  [[gnu::always_inline]] static void Write(const RValue& s, int32_t id, const RValue* value, MemberSite&) {
    RValue* slot = VxObjectBase_CallGetVarSlotForWrite(s.obj, id);
    if (Value_KindsCopyPlain(slot->kind, value->kind)) {
      Value_CopyPlain(slot, value);
      return;
    }
    Value_MemberAssignSlow(s.obj, id, slot, *value);
  }
};

// Members through the checked variable routines, the path compiled code takes for a target whose
// kind it does not know: each read into a scratch value of its own (no statement holds more than
// two reads at once).
struct CheckedTarget {
  static const RValue* Read(const RValue& s, int32_t id, MemberSite&) {
    static RValue scratch[2];
    static int next = 0;
    RValue* out = &scratch[next ^= 1];
    RValue_ReleaseIfRef(out);
    Value_InitUndefined(out);
    Variable_GetFromTargetChecked(s, id, ARRAY_INDEX_NONE, out, false, false);
    return out;
  }
  static void Write(const RValue& s, int32_t id, const RValue* value, MemberSite&) {
    Variable_SetOnTarget(s, id, ARRAY_INDEX_NONE, const_cast<RValue*>(value));
  }
};

// var s = {...}; var arr = []; ... the script above, statement by statement.
template <typename A>
RValue& ValueLoopWith(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  StackTraceScope trace("value_loop", 1);
  VxObjectBase* selfObject = Value_AsObject(self);
  RValue n = Real(0);
  if (argc > 0) RValue_Assign(&n, args[0]);
  Sites sites;
  RValue s;
  s.flags = 0;
  RValue_InitNewStruct(&s);
  {
    const RValue zero = Real(0), hsp = Real(1.5), vsp = Real(-0.5), hp = Real(100);
    A::Write(s, g_ids.x, &zero, sites.x);
    A::Write(s, g_ids.y, &zero, sites.y);
    A::Write(s, g_ids.hsp, &hsp, sites.hsp);
    A::Write(s, g_ids.vsp, &vsp, sites.vsp);
    A::Write(s, g_ids.hp, &hp, sites.hp);
  }
  RValue arr = Undefined();
  {
    const RValue zero = Real(0), limit = Real(1024);
    RValue i = Real(1);
    while (RValue_GreaterEqual(&limit, &i)) {
      RValue_SetIndexed(&arr, &zero, selfObject, RValue_ToInt32(&i));
      RValue_AddAssignInt(&i, 1);
    }
  }
  RValue acc = Real(0);
  const RValue zero = Real(0);
  RValue i = Real(1);
  while (RValue_GreaterEqual(&n, &i)) {
    trace.SetLine(11);
    {  // s.x = s.x + s.hsp;
      RValue t;
      RValue_Add(&t, A::Read(s, g_ids.x, sites.x), A::Read(s, g_ids.hsp, sites.hsp));
      A::Write(s, g_ids.x, &t, sites.x);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(12);
    {  // s.y = s.y + s.vsp;
      RValue t;
      RValue_Add(&t, A::Read(s, g_ids.y, sites.y), A::Read(s, g_ids.vsp, sites.vsp));
      A::Write(s, g_ids.y, &t, sites.y);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(13);
    if (RValue_GreaterInt(A::Read(s, g_ids.x, sites.x), 1000)) {  // if (s.x > 1000) s.x = s.x - 1000;
      RValue t;
      RValue_SubInt(&t, A::Read(s, g_ids.x, sites.x), 1000);
      A::Write(s, g_ids.x, &t, sites.x);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(14);
    if (RValue_Less(A::Read(s, g_ids.y, sites.y), &zero)) {  // if (s.y < 0) s.y = s.y + 1000;
      RValue t;
      RValue_AddInt(&t, A::Read(s, g_ids.y, sites.y), 1000);
      A::Write(s, g_ids.y, &t, sites.y);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(15);
    RValue k;  // var k = (i % 1024) + 1;
    {
      RValue m;
      RValue_ModInt(&m, &i, 1024);
      RValue_AddInt(&k, &m, 1);
      RValue_ReleaseIfRef(&m);
    }
    trace.SetLine(16);
    {  // arr[k] = arr[k] + s.x * 0.5;
      const int32_t index = RValue_ToInt32(&k);
      RValue e = Undefined(), p, sum;
      if (!RValue_GetIndexed(&e, &arr, selfObject, index)) Value_ClearArrayIndexError();
      RValue_MulReal(&p, A::Read(s, g_ids.x, sites.x), 0.5);
      RValue_Add(&sum, &e, &p);
      RValue_SetIndexed(&arr, &sum, selfObject, index);
      RValue_ReleaseIfRef(&sum);
      RValue_ReleaseIfRef(&p);
      RValue_ReleaseIfRef(&e);
    }
    trace.SetLine(17);
    {  // acc = acc + arr[k] - s.y;
      const int32_t index = RValue_ToInt32(&k);
      RValue e = Undefined(), t1, t2;
      if (!RValue_GetIndexed(&e, &arr, selfObject, index)) Value_ClearArrayIndexError();
      RValue_Add(&t1, &acc, &e);
      RValue_Sub(&t2, &t1, A::Read(s, g_ids.y, sites.y));
      RValue_Assign(&acc, &t2);
      RValue_ReleaseIfRef(&t2);
      RValue_ReleaseIfRef(&t1);
      RValue_ReleaseIfRef(&e);
    }
    RValue_ReleaseIfRef(&k);
    RValue_AddAssignInt(&i, 1);
  }
  trace.SetLine(19);
  RValue str = Undefined();
  RValue_Assign(&str, &g_litEmpty);
  {  // for (var j = 1; j <= floor(n / 100); j++) { str = str + "a"; if (...) str = ""; }
    RValue q, limit = Undefined();
    RValue_DivReal(&q, &n, 100);
    RValue* floorArgs[] = {&q};
    Builtin_Call(self, other, limit, 1, g_ids.floorFn, floorArgs);
    RValue_ReleaseIfRef(&q);
    RValue j = Real(1);
    while (RValue_GreaterEqual(&limit, &j)) {
      trace.SetLine(20);
      RValue t;
      RValue_Add(&t, &str, &g_litA);
      RValue_Assign(&str, &t);
      RValue_ReleaseIfRef(&t);
      trace.SetLine(21);
      RValue length = Undefined();
      RValue* lengthArgs[] = {&str};
      Builtin_Call(self, other, length, 1, g_ids.lengthFn, lengthArgs);
      if (RValue_GreaterInt(&length, 64)) RValue_Assign(&str, &g_litEmpty);
      RValue_ReleaseIfRef(&length);
      RValue_AddAssignInt(&j, 1);
    }
    RValue_ReleaseIfRef(&limit);
  }
  g_lastLength = static_cast<int32_t>(Value_StringLength(str.str));
  RValue_Assign(&result, &acc);
  RValue_ReleaseIfRef(&str);
  RValue_ReleaseIfRef(&arr);
  RValue_ReleaseIfRef(&s);
  return result;
}

}  // namespace

RValue& bench::ValueLoop(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  return ValueLoopWith<OwnSites>(self, other, result, argc, args);
}

namespace {

RValue& ValueLoopById(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  return ValueLoopWith<ByIdAlone>(self, other, result, argc, args);
}
RValue& ValueLoopChecked(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  return ValueLoopWith<CheckedTarget>(self, other, result, argc, args);
}

// The same routine with the loop's own numbers kept in C++ locals, as the compiled-code
// conventions allow: acc only ever holds reals (a double), the counters and k only ever hold
// whole numbers far inside 2^53 (integers, so i % 1024 needs no real remainder).
RValue& ValueLoopNumberLocals(CInstance* self, CInstance* other, RValue& result, int argc,
                              RValue** args) {
  StackTraceScope trace("value_loop", 1);
  VxObjectBase* selfObject = Value_AsObject(self);
  const double n = argc > 0 ? RValue_AsReal(args[0]) : 0.0;
  Sites sites;
  RValue s;
  s.flags = 0;
  RValue_InitNewStruct(&s);
  {
    const RValue zero = Real(0), hsp = Real(1.5), vsp = Real(-0.5), hp = Real(100);
    Write(s, g_ids.x, &zero, sites.x);
    Write(s, g_ids.y, &zero, sites.y);
    Write(s, g_ids.hsp, &hsp, sites.hsp);
    Write(s, g_ids.vsp, &vsp, sites.vsp);
    Write(s, g_ids.hp, &hp, sites.hp);
  }
  RValue arr = Undefined();
  {
    const RValue zero = Real(0);
    for (double i = 1; Value_CompareReals(1024, i, MathEpsilon) >= 0; ++i)
      RValue_SetIndexed(&arr, &zero, selfObject, static_cast<int32_t>(i));
  }
  double acc = 0;
  const RValue zero = Real(0);
  for (int64_t i = 1; Value_CompareReals(n, double(i), MathEpsilon) >= 0; ++i) {
    trace.SetLine(11);
    {  // s.x = s.x + s.hsp;
      RValue t;
      RValue_Add(&t, Read(s, g_ids.x, sites.x), Read(s, g_ids.hsp, sites.hsp));
      Write(s, g_ids.x, &t, sites.x);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(12);
    {  // s.y = s.y + s.vsp;
      RValue t;
      RValue_Add(&t, Read(s, g_ids.y, sites.y), Read(s, g_ids.vsp, sites.vsp));
      Write(s, g_ids.y, &t, sites.y);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(13);
    if (RValue_GreaterInt(Read(s, g_ids.x, sites.x), 1000)) {  // if (s.x > 1000) s.x = s.x - 1000;
      RValue t;
      RValue_SubInt(&t, Read(s, g_ids.x, sites.x), 1000);
      Write(s, g_ids.x, &t, sites.x);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(14);
    if (RValue_Less(Read(s, g_ids.y, sites.y), &zero)) {  // if (s.y < 0) s.y = s.y + 1000;
      RValue t;
      RValue_AddInt(&t, Read(s, g_ids.y, sites.y), 1000);
      Write(s, g_ids.y, &t, sites.y);
      RValue_ReleaseIfRef(&t);
    }
    trace.SetLine(15);
    const int32_t index = static_cast<int32_t>(i % 1024 + 1);  // var k = (i % 1024) + 1;
    trace.SetLine(16);
    {  // arr[k] = arr[k] + s.x * 0.5;
      RValue e = Undefined(), p, sum;
      if (!RValue_GetIndexed(&e, &arr, selfObject, index)) Value_ClearArrayIndexError();
      RValue_MulReal(&p, Read(s, g_ids.x, sites.x), 0.5);
      RValue_Add(&sum, &e, &p);
      RValue_SetIndexed(&arr, &sum, selfObject, index);
      RValue_ReleaseIfRef(&sum);
      RValue_ReleaseIfRef(&p);
      RValue_ReleaseIfRef(&e);
    }
    trace.SetLine(17);
    {  // acc = acc + arr[k] - s.y;
      RValue e = Undefined();
      if (!RValue_GetIndexed(&e, &arr, selfObject, index)) Value_ClearArrayIndexError();
      acc = Value_RealMinus(Value_RealPlus(acc, &e), Read(s, g_ids.y, sites.y));
      RValue_ReleaseIfRef(&e);
    }
  }
  trace.SetLine(19);
  RValue str = Undefined();
  RValue_Assign(&str, &g_litEmpty);
  {  // for (var j = 1; j <= floor(n / 100); j++) { str = str + "a"; if (...) str = ""; }
    RValue q = Real(n / 100), limit = Undefined();
    RValue* floorArgs[] = {&q};
    Builtin_Call(self, other, limit, 1, g_ids.floorFn, floorArgs);
    const double last = RValue_AsReal(&limit);
    for (int64_t j = 1; Value_CompareReals(last, double(j), MathEpsilon) >= 0; ++j) {
      trace.SetLine(20);
      RValue t;
      RValue_Add(&t, &str, &g_litA);
      RValue_Assign(&str, &t);
      RValue_ReleaseIfRef(&t);
      trace.SetLine(21);
      RValue length = Undefined();
      RValue* lengthArgs[] = {&str};
      Builtin_Call(self, other, length, 1, g_ids.lengthFn, lengthArgs);
      if (RValue_GreaterInt(&length, 64)) RValue_Assign(&str, &g_litEmpty);
      RValue_ReleaseIfRef(&length);
    }
    RValue_ReleaseIfRef(&limit);
  }
  g_lastLength = static_cast<int32_t>(Value_StringLength(str.str));
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, acc);
  result.flags = 0;
  RValue_ReleaseIfRef(&str);
  RValue_ReleaseIfRef(&arr);
  RValue_ReleaseIfRef(&s);
  return result;
}

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace

// Nanoseconds per iteration of the routine over n iterations (CPU time, as os.clock()).
double bench::RoutineNs(CompiledRoutine routine, int64_t n) {
  Setup();
  RValue nArg = Real(double(n));
  RValue* args[] = {&nArg};
  RValue result = Undefined();
  const double t0 = CpuSeconds();
  routine(nullptr, nullptr, result, 1, args);
  const double dt = CpuSeconds() - t0;
  g_lastAcc = RValue_AsReal(&result);
  GC_CollectAll();
  return dt * 1e9 / double(n);
}

namespace {

const std::string& ScriptPath() {
  static const std::string path = [] {
    const std::string p = "/tmp/bw_value_loop_bench.lua";
    if (std::FILE* f = std::fopen(p.c_str(), "w")) {
      std::fputs(kLuaSource, f);
      std::fclose(f);
    }
    return p;
  }();
  return path;
}

// Runs an interpreter on the script; its reported ns per iteration, or a negative number when it
// cannot be run.
}  // namespace

double bench::InterpreterNs(const std::string& interpreter, int64_t n) {
  const std::string command =
      interpreter + " " + ScriptPath() + " " + std::to_string(n) + " 2>/dev/null";
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  const int status = pclose(p);
  double ns = -1;
  if (!got || status != 0 || std::sscanf(line, "%lf ns/iteration", &ns) != 1) return -1;
  return ns;
}

}  // namespace bw

// Each routine alone: 0 all values, 1 the loop's numbers in C++ locals, 2 all values with members
// named by id alone, 3 all values with members through the checked target routines.
static void BM_ValueLoopRoutine(benchmark::State& state) {
  namespace d = bw;
  const CompiledRoutine routine = state.range(0) == 0   ? bw::bench::ValueLoop
                                 : state.range(0) == 1 ? d::ValueLoopNumberLocals
                                 : state.range(0) == 2 ? d::ValueLoopById
                                                       : d::ValueLoopChecked;
  double ns = 0;
  for (auto _ : state) ns = bw::bench::RoutineNs(routine, state.range(1));
  state.counters["ns_per_iteration"] = ns;
}
BENCHMARK(BM_ValueLoopRoutine)
    ->Args({0, 200000})
    ->Args({1, 200000})
    ->Args({2, 200000})
    ->Args({3, 200000})
    ->Unit(benchmark::kMillisecond);

// The four routines, Lua 5.4 and LuaJIT -joff in turn, each round, the one that goes first rotating
// from round to round; the counters are the best of the rounds for each and the ratios of those,
// and the medians over the rounds ("_median") with the median of each round's ratio of
// interpreter to routine ("_median_ratio").
static void BM_ValueLoopAgainstLua(benchmark::State& state) {
  namespace d = bw;
  const int64_t n = state.range(0);
  constexpr int kValues = 0, kLocals = 1, kIds = 2, kLua = 3, kLuajitOff = 4, kChecked = 5, kContenders = 6;
  std::vector<double> times[kContenders];
  std::vector<double> luaOverValues, luaOverLocals, idsOverLua, valuesOverLua, checkedOverLua;
  int round = 0;
  for (auto _ : state) {
    double ns[kContenders] = {};
    double valuesAcc = 0, localsAcc = 0, idsAcc = 0, checkedAcc = 0;
    for (int k = 0; k < kContenders; ++k) {
      switch ((k + round) % kContenders) {
        case kValues:
          ns[kValues] = bw::bench::RoutineNs(bw::bench::ValueLoop, n);
          valuesAcc = bw::bench::g_lastAcc;
          break;
        case kIds:
          ns[kIds] = bw::bench::RoutineNs(d::ValueLoopById, n);
          idsAcc = bw::bench::g_lastAcc;
          break;
        case kLocals:
          ns[kLocals] = bw::bench::RoutineNs(d::ValueLoopNumberLocals, n);
          localsAcc = bw::bench::g_lastAcc;
          break;
        case kChecked:
          ns[kChecked] = bw::bench::RoutineNs(d::ValueLoopChecked, n);
          checkedAcc = bw::bench::g_lastAcc;
          break;
        case kLua:
          ns[kLua] = bw::bench::InterpreterNs("lua5.4", n);
          break;
        default:
          ns[kLuajitOff] = bw::bench::InterpreterNs("luajit -joff", n);
          break;
      }
    }
    ++round;
    if (localsAcc != valuesAcc || idsAcc != valuesAcc || checkedAcc != valuesAcc) {
      state.SkipWithError("the routines disagree");
      return;
    }
    if (ns[kLua] < 0 || ns[kLuajitOff] < 0) {
      state.SkipWithError("lua5.4 and luajit are needed (apt-get install lua5.4 luajit)");
      return;
    }
    for (int k = 0; k < kContenders; ++k) times[k].push_back(ns[k]);
    luaOverValues.push_back(ns[kLua] / ns[kValues]);
    luaOverLocals.push_back(ns[kLua] / ns[kLocals]);
    idsOverLua.push_back(ns[kIds] / ns[kLua]);
    valuesOverLua.push_back(ns[kValues] / ns[kLua]);
    checkedOverLua.push_back(ns[kChecked] / ns[kLua]);
  }
  auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  const double values = best(times[kValues]), locals = best(times[kLocals]);
  const double lua54 = best(times[kLua]), luajitOff = best(times[kLuajitOff]);
  state.counters["values_ns"] = values;
  state.counters["locals_ns"] = locals;
  state.counters["lua54_ns"] = lua54;
  state.counters["luajit_joff_ns"] = luajitOff;
  state.counters["lua54_over_values"] = lua54 / values;
  state.counters["lua54_over_locals"] = lua54 / locals;
  state.counters["luajit_joff_over_values"] = luajitOff / values;
  state.counters["luajit_joff_over_locals"] = luajitOff / locals;
  using bw::bench_process::Median;
  state.counters["values_ns_median"] = Median(times[kValues]);
  state.counters["locals_ns_median"] = Median(times[kLocals]);
  state.counters["lua54_ns_median"] = Median(times[kLua]);
  state.counters["lua54_over_values_median_ratio"] = Median(luaOverValues);
  state.counters["lua54_over_locals_median_ratio"] = Median(luaOverLocals);
  // The routine's time over Lua 5.4's (below 1: the routine is faster), members through sites of
  // their own, and by id alone, as the compiled-code slot routines reach them.
  state.counters["values_over_lua54"] = values / lua54;
  state.counters["values_over_lua54_median_ratio"] = Median(valuesOverLua);
  const double ids = best(times[kIds]);
  state.counters["ids_ns"] = ids;
  state.counters["ids_ns_median"] = Median(times[kIds]);
  state.counters["ids_over_lua54"] = ids / lua54;
  state.counters["ids_over_lua54_median_ratio"] = Median(idsOverLua);
  // Members through the checked routines of a target whose kind the compiler does not know.
  const double checked = best(times[kChecked]);
  state.counters["checked_ns"] = checked;
  state.counters["checked_ns_median"] = Median(times[kChecked]);
  state.counters["checked_over_lua54"] = checked / lua54;
  state.counters["checked_over_lua54_median_ratio"] = Median(checkedOverLua);
}
BENCHMARK(BM_ValueLoopAgainstLua)->Arg(2000000)->Iterations(9)->Unit(benchmark::kSecond);
