// A 1024 x 1024 tilemap written and read cell by cell through tilemap_set and tilemap_get,
// against the same loop on a plain std::vector<uint32_t>, in the same run.
//
// The built-ins are called the way a compiled routine calls them: by function id through
// Builtin_Call, with argument pointers to values written by the value runtime's writers (a loop
// counter kept as a number is stored into a value just before the call), the map held as the
// reference layer_tilemap_get_id gives, and the result read back as a real.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runner/tiles/backgrounds.h"
#include "runner/room/layer_builtins.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/value_arith.h"

namespace bw {
namespace {

constexpr int32_t kSide = 1024;

// A current room with one layer holding a 1024 x 1024 map over a tileset of 256 tiles.
struct MapWorld {
  CRoom room;
  CRoom* previous;
  int32_t map;
  MapWorld() : previous(g_currentRoom) {
    g_currentRoom = &room;
    TilesetAsset ts;
    ts.tileWidth = ts.tileHeight = 16;
    ts.tileCount = 256;
    Tiles_TilesetPutForTests(0, std::move(ts));
    RoomLayer* layer = RoomLayers_CreateLayer(&room, 0, "Tiles");
    TilemapElement* t = ElementPool_TakeTilemap();
    t->tileset = 0;
    t->width = t->height = kSide;
    t->cells = new uint32_t[size_t{kSide} * kSide]();
    map = RoomLayers_AddElement(&room, layer, t, false);
  }
  ~MapWorld() {
    RoomLayers_DestroyAll(&room);
    Backgrounds_Init();
    g_currentRoom = previous;
  }
};

// A number stored into a value as the value operators store their results.
void Store(RValue* v, double x) { Value_StoreRealResult(v, x, 0); }

// A built-in that does nothing, taking the cell built-ins' arguments: the cost of the call alone.
void EmptyBuiltin(RValue&, CInstance*, CInstance*, int, RValue*) {}

// The function id of a built-in, registered under that name on first use.
int IdOf(const char* name, BuiltinRoutine routine, int argc) {
  int id = -1;
  if (!Function_Find(name, &id)) {
    Function_Add(name, routine, argc);
    Function_Find(name, &id);
  }
  return id;
}

// The function id of a layer built-in, registered as the runner registers it.
int RegisteredId(const char* name) {
  int id = -1;
  if (!Function_Find(name, &id)) {
    RoomLayers_RegisterBuiltins();
    Function_Find(name, &id);
  }
  return id;
}

// Every cell written with (x ^ y) & 0xFF, then every cell read and summed, through the two
// function ids: the loop a compiled routine runs over a map it holds.
void RunCompiledLoop(benchmark::State& state, int setId, int getId, int32_t mapId) {
  RValue map, word, x, y, result;
  map.flags = 0;
  Value_InitRef(&map, kHandleTilemap, mapId);
  Store(&word, 0);
  Store(&x, 0);
  Store(&y, 0);
  result.flags = 0;
  Value_InitUndefined(&result);
  RValue* setArgs[4] = {&map, &word, &x, &y};
  RValue* getArgs[3] = {&map, &x, &y};
  uint64_t sum = 0;
  for (auto _ : state) {
    for (int32_t row = 0; row < kSide; ++row) {
      Store(&y, row);
      for (int32_t column = 0; column < kSide; ++column) {
        Store(&x, column);
        Store(&word, (column ^ row) & 0xFF);
        Builtin_Call(nullptr, nullptr, result, 4, setId, setArgs);
      }
    }
    for (int32_t row = 0; row < kSide; ++row) {
      Store(&y, row);
      for (int32_t column = 0; column < kSide; ++column) {
        Store(&x, column);
        Builtin_Call(nullptr, nullptr, result, 3, getId, getArgs);
        sum += static_cast<uint64_t>(static_cast<int64_t>(result.real));
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}

// A function that does nothing, called through a pointer the compiler cannot see through.
[[gnu::noinline]] bool BareCallee(RValue&, const RValue*, const RValue*, const RValue*, const RValue*) {
  __asm__ volatile("");
  return true;
}
bool (*volatile g_bareCallee)(RValue&, const RValue*, const RValue*, const RValue*, const RValue*) = &BareCallee;

// RunCompiledLoop's values and stores, with a bare call per cell in place of the call by id: no
// table, no gate, nothing answered. What one call and return per cell costs on this machine,
// the floor under any call by id.
void RunBareCallLoop(benchmark::State& state) {
  RValue map, word, x, y, result;
  map.flags = 0;
  Value_InitRef(&map, kHandleTilemap, 1);
  Store(&word, 0);
  Store(&x, 0);
  Store(&y, 0);
  result.flags = 0;
  Value_InitUndefined(&result);
  const auto call = g_bareCallee;
  for (auto _ : state) {
    for (int32_t row = 0; row < kSide; ++row) {
      Store(&y, row);
      for (int32_t column = 0; column < kSide; ++column) {
        Store(&x, column);
        Store(&word, (column ^ row) & 0xFF);
        call(result, &map, &word, &x, &y);
      }
    }
    for (int32_t row = 0; row < kSide; ++row) {
      Store(&y, row);
      for (int32_t column = 0; column < kSide; ++column) {
        Store(&x, column);
        call(result, &map, &x, &y, nullptr);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}

}  // namespace
}  // namespace bw

namespace {
using namespace bw;

void BM_TilemapSetGetThroughBuiltins(benchmark::State& state) {
  MapWorld world;
  RunCompiledLoop(state, RegisteredId("tilemap_set"), RegisteredId("tilemap_get"), world.map);
}
BENCHMARK(BM_TilemapSetGetThroughBuiltins)->Unit(benchmark::kMillisecond);

// The peer: the same cells in a plain vector, with the same bounds tests per cell.
void BM_TilemapSetGetPlainVector(benchmark::State& state) {
  std::vector<uint32_t> cells(size_t{kSide} * kSide);
  uint64_t sum = 0;
  for (auto _ : state) {
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        benchmark::DoNotOptimize(x);
        if (x >= 0 && y >= 0 && x < kSide && y < kSide)
          cells[static_cast<size_t>(x) + static_cast<size_t>(y) * kSide] = static_cast<uint32_t>((x ^ y) & 0xFF);
      }
    }
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        benchmark::DoNotOptimize(x);
        if (x >= 0 && y >= 0 && x < kSide && y < kSide)
          sum += cells[static_cast<size_t>(x) + static_cast<size_t>(y) * kSide];
      }
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_TilemapSetGetPlainVector)->Unit(benchmark::kMillisecond);

// The same loop calling a built-in that does nothing: what the call alone costs, through the
// routine (argument copy, reset result, current built-in) and answered by a direct form.
bool EmptyDirectForm(RValue&, const RValue*, const RValue*, const RValue*, const RValue*) { return true; }
void BM_EmptyBuiltinSameCalls(benchmark::State& state) {
  const bool direct = state.range(0) != 0;
  const char* name = direct ? "tilemaps_bench_empty_direct" : "tilemaps_bench_empty";
  const int id = IdOf(name, EmptyBuiltin, -1);
  if (direct) {
    bw::Value_FunctionSetDirectForm(name, 3, &EmptyDirectForm);
    bw::Value_FunctionSetDirectForm(name, 4, &EmptyDirectForm);
  }
  RunCompiledLoop(state, id, id, 1);
}
BENCHMARK(BM_EmptyBuiltinSameCalls)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor under both: a bare call per cell (see RunBareCallLoop).
void BM_BareCallSameLoop(benchmark::State& state) { RunBareCallLoop(state); }
BENCHMARK(BM_BareCallSameLoop)->Unit(benchmark::kMillisecond);

}  // namespace
