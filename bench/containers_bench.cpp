// The data-structure containers at 1,000,000 entries, each beside its peer in the same run:
// map insert and lookup against std::unordered_map of the same keys and a Lua 5.4 table; list
// append and sort against std::vector and std::sort of the same values; grid region sums against
// the same sums over a plain array. Argument 0 of the map benchmarks: 0 number keys, 1 text keys;
// lookups visit the keys in the order they were added.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace containers_bench {

// Every contender draws its data from the same generators, KeyText and KeyNumber for the maps and
// Values for the lists, so a benchmark and its peer hold equal contents. Inputs are built before
// the timed loop. Inside it, fills, lookups, sorts and sums run against the clock, while deleting
// the filled maps and the appended lists falls in paused stretches. Results that nothing else
// reads go to DoNotOptimize, which keeps the compiler from dropping the work.
constexpr int kEntries = 1000000;

// Distinct keys in no particular order (sequential number keys would favour a table whose hash of
// a number keeps neighbours together).
uint64_t Mix(uint64_t x) {
  // Unsigned arithmetic wraps by definition, and each of the steps can be undone (an addition, a
  // multiplication by an odd number, an xor with a right shift), so two different inputs never
  // give the same 64-bit result.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
// The remainder is at most 1000000006, so a text key is "key" and one to ten digits.
std::string KeyText(int i) { return "key" + std::to_string(Mix(static_cast<uint64_t>(i)) % 1000000007u); }
// The shift leaves 40 bits, which a double holds exactly, and halving loses nothing. An odd number
// gives a fractional key: 7 becomes 3.5.
double KeyNumber(int i) { return static_cast<double>(Mix(static_cast<uint64_t>(i)) >> 24) * 0.5; }

// The keys as script values, made once.
const std::vector<RValue>& Keys(bool text) {
  static std::vector<RValue> keys[2];
  std::vector<RValue>& k = keys[text ? 1 : 0];
  // An empty vector marks a key set not made yet. The benchmarks ask for their keys before the
  // timed loop, so the first call's cost is not measured.
  if (k.empty()) {
    k.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      k[i].flags = 0;
      if (text) bw::RValue_InitString(&k[i], KeyText(i).c_str());
      else bw::RValue_InitReal(&k[i], KeyNumber(i));
    }
  }
  return k;
}

// Entry i gets the value i, as in the std and Lua fills. One RValue is rewritten for every entry,
// so the fill relies on Add taking the number during the call.
void FillDs(CDS_Dictionary& map, const std::vector<RValue>& keys) {
  RValue v;
  v.flags = 0;
  for (int i = 0; i < kEntries; ++i) {
    bw::RValue_InitReal(&v, i);
    map.Add(&keys[i], &v);
  }
}

void BM_MapInsert_Ds(benchmark::State& state) {
  const auto& keys = Keys(state.range(0) != 0);
  for (auto _ : state) {
    // Held by pointer so that the delete can stand inside the paused stretch. Starting from a new
    // map each time puts its growth in the measured time.
    auto* map = new CDS_Dictionary;
    FillDs(*map, keys);
    state.PauseTiming();
    delete map;
    state.ResumeTiming();
  }
}

void BM_MapLookup_Ds(benchmark::State& state) {
  const auto& keys = Keys(state.range(0) != 0);
  CDS_Dictionary map;
  FillDs(map, keys);
  for (auto _ : state) {
    double sum = 0;
    // The result of Find is used without a test, which holds because FillDs added every key
    // visited here.
    for (int i = 0; i < kEntries; ++i) sum += map.Find(&keys[i])->value.real;
    benchmark::DoNotOptimize(sum);
  }
}

// Declared without a body: only the two specializations below exist, so another key type fails to
// link. The type alone picks the keys and both ignore the bool, which is why callers pass false
// for text too.
template <class K>
std::vector<K> StdKeys(bool text);
template <>
std::vector<double> StdKeys<double>(bool) {
  std::vector<double> k(kEntries);
  for (int i = 0; i < kEntries; ++i) k[i] = KeyNumber(i);
  return k;
}
template <>
std::vector<std::string> StdKeys<std::string>(bool) {
  std::vector<std::string> k(kEntries);
  for (int i = 0; i < kEntries; ++i) k[i] = KeyText(i);
  return k;
}

template <class K>
void MapInsertStd(benchmark::State& state) {
  const std::vector<K> keys = StdKeys<K>(false);
  for (auto _ : state) {
    auto* map = new std::unordered_map<K, double>;
    // The key is copied into the map, so with text keys the time includes copying a string for
    // each new entry.
    for (int i = 0; i < kEntries; ++i) map->emplace(keys[i], i);
    state.PauseTiming();
    delete map;
    state.ResumeTiming();
  }
}

template <class K>
void MapLookupStd(benchmark::State& state) {
  const std::vector<K> keys = StdKeys<K>(false);
  std::unordered_map<K, double> map;
  for (int i = 0; i < kEntries; ++i) map.emplace(keys[i], i);
  for (auto _ : state) {
    double sum = 0;
    // No test against end(): the keys looked up are the very ones the map was filled from.
    for (int i = 0; i < kEntries; ++i) sum += map.find(keys[i])->second;
    benchmark::DoNotOptimize(sum);
  }
}

void BM_MapInsert_Std(benchmark::State& state) {
  if (state.range(0) != 0) MapInsertStd<std::string>(state); else MapInsertStd<double>(state);
}
void BM_MapLookup_Std(benchmark::State& state) {
  if (state.range(0) != 0) MapLookupStd<std::string>(state); else MapLookupStd<double>(state);
}

// Lua: the keys live in a Lua array (index 1 of the stack) so pushing one is a raw index read.
lua_State* LuaWithKeys(bool text) {
  lua_State* L = luaL_newstate();
  // Room for all the keys is reserved at once. The state goes to the caller with this table alone
  // on its stack, and the caller must close it.
  lua_createtable(L, kEntries, 0);
  for (int i = 0; i < kEntries; ++i) {
    if (text) lua_pushstring(L, KeyText(i).c_str()); else lua_pushnumber(L, KeyNumber(i));
    // Lua arrays count from 1, so key 0 goes to slot 1. The call pops the key, leaving the array
    // on top for the next round.
    lua_rawseti(L, 1, i + 1);
  }
  return L;
}

void LuaFill(lua_State* L) {
  // Index 2 is right only when the key array is alone on the stack. The new table stays there for
  // the caller, who must pop it before filling again.
  lua_newtable(L);  // index 2
  for (int i = 0; i < kEntries; ++i) {
    lua_rawgeti(L, 1, i + 1);
    lua_pushnumber(L, i);
    // Takes the key and the value off the stack and stores them without looking at metamethods.
    lua_rawset(L, 2);
  }
}

void BM_MapInsert_Lua(benchmark::State& state) {
  lua_State* L = LuaWithKeys(state.range(0) != 0);
  for (auto _ : state) {
    LuaFill(L);
    state.PauseTiming();
    lua_pop(L, 1);
    // The pop left the table unreachable; a full collection here frees it off the clock, so the
    // next fill does not pay for it.
    lua_gc(L, LUA_GCCOLLECT);
    state.ResumeTiming();
  }
  lua_close(L);
}

void BM_MapLookup_Lua(benchmark::State& state) {
  lua_State* L = LuaWithKeys(state.range(0) != 0);
  LuaFill(L);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kEntries; ++i) {
      lua_rawgeti(L, 1, i + 1);
      // Replaces the key on top with its value, so the single pop below brings the stack back to
      // two entries.
      lua_rawget(L, 2);
      sum += lua_tonumber(L, -1);
      lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(sum);
  }
  lua_close(L);
}

BENCHMARK(BM_MapInsert_Ds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapInsert_Std)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapInsert_Lua)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLookup_Ds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLookup_Std)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLookup_Lua)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<double> Values() {
  std::vector<double> v(kEntries);
  // The fixed seed makes every call return the same sequence, so each list benchmark and its peer
  // work on equal values.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  for (double& x : v) x = d(rng);
  return v;
}

void BM_ListAppend_Ds(benchmark::State& state) {
  const std::vector<double> values = Values();
  for (auto _ : state) {
    auto* list = new CDS_List;
    RValue v;
    v.flags = 0;
    for (double x : values) {
      bw::RValue_InitReal(&v, x);
      list->Add(&v);
    }
    state.PauseTiming();
    delete list;
    state.ResumeTiming();
  }
}

void BM_ListAppend_Vector(benchmark::State& state) {
  const std::vector<double> values = Values();
  for (auto _ : state) {
    auto* list = new std::vector<double>;
    for (double x : values) list->push_back(x);
    benchmark::DoNotOptimize(list->data());
    state.PauseTiming();
    delete list;
    state.ResumeTiming();
  }
}

void BM_ListSort_Ds(benchmark::State& state) {
  const std::vector<double> values = Values();
  for (auto _ : state) {
    // Sorting happens in place, so each iteration needs a newly filled, unsorted list; filling it
    // is not timed.
    state.PauseTiming();
    CDS_List list;
    RValue v;
    v.flags = 0;
    for (double x : values) {
      bw::RValue_InitReal(&v, x);
      list.Add(&v);
    }
    state.ResumeTiming();
    list.Sort(true);
    state.PauseTiming();
    // Emptied while the clock is stopped, since the list's destructor runs after timing resumes.
    list.Clear();
    state.ResumeTiming();
  }
}

void BM_ListSort_StdSort(benchmark::State& state) {
  const std::vector<double> values = Values();
  for (auto _ : state) {
    state.PauseTiming();
    // A new unsorted copy for each iteration, as the sort would otherwise meet its own sorted
    // output.
    std::vector<double> copy = values;
    state.ResumeTiming();
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}

// Appends into a list emptied by Clear (which keeps its capacity, as std::vector::clear does;
// Clear itself is not timed): the appends alone, without the allocator's part.
void BM_ListRefill_Ds(benchmark::State& state) {
  const std::vector<double> values = Values();
  // Lives across iterations so that its capacity carries over; only the first iteration grows it
  // from nothing.
  CDS_List list;
  for (auto _ : state) {
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
    RValue v;
    v.flags = 0;
    for (double x : values) {
      bw::RValue_InitReal(&v, x);
      list.Add(&v);
    }
    benchmark::DoNotOptimize(list.GetItem(0));
  }
}

void BM_ListRefill_Vector(benchmark::State& state) {
  const std::vector<double> values = Values();
  std::vector<double> list;
  for (auto _ : state) {
    list.clear();
    for (double x : values) list.push_back(x);
    benchmark::DoNotOptimize(list.data());
  }
}

BENCHMARK(BM_ListAppend_Ds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAppend_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRefill_Ds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRefill_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSort_Ds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSort_StdSort)->Unit(benchmark::kMillisecond);

// A 1000 x 1000 grid; every iteration sums the 100 regions of 100 x 100 cells.
void BM_GridRegionSums_Ds(benchmark::State& state) {
  CDS_Array2D grid(1000, 1000);
  for (int x = 0; x < 1000; ++x)
    for (int y = 0; y < 1000; ++y) {
      RValue v;
      v.flags = 0;
      // Whole numbers from 0 to 96: cell (3, 10) holds (93 + 10) % 97 = 6. Sums of them are exact
      // in a double, so the order of adding cannot make the two grid benchmarks differ.
      bw::RValue_InitReal(&v, (x * 31 + y) % 97);
      grid.StoreAt(x, y, &v);
    }
  RValue result;
  result.flags = 0;
  bw::RValue_InitReal(&result, 0);
  for (auto _ : state) {
    double total = 0;
    for (int rx = 0; rx < 1000; rx += 100)
      for (int ry = 0; ry < 1000; ry += 100) {
        // The far corner is inclusive: the last region runs from 900 to 999 on both axes, and the
        // hundred regions cover each cell once.
        grid.RegionSum(&result, rx, ry, rx + 99, ry + 99);
        total += result.real;
      }
    benchmark::DoNotOptimize(total);
  }
}

void BM_GridRegionSums_Array(benchmark::State& state) {
  std::vector<double> cells(1000000);
  // Cell (x, y) lies at x + 1000 * y, so (3, 10) is element 10003.
  for (int x = 0; x < 1000; ++x)
    for (int y = 0; y < 1000; ++y) cells[x + 1000 * y] = (x * 31 + y) % 97;
  for (auto _ : state) {
    double total = 0;
    for (int rx = 0; rx < 1000; rx += 100)
      for (int ry = 0; ry < 1000; ry += 100) {
        double sum = 0;
        for (int x = rx; x < rx + 100; ++x)
          for (int y = ry; y < ry + 100; ++y) sum += cells[x + 1000 * y];
        total += sum;
      }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_GridRegionSums_Ds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRegionSums_Array)->Unit(benchmark::kMillisecond);

}  // namespace containers_bench
