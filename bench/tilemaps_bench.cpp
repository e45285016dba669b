// A 1024 x 1024 tilemap written and read cell by cell through tilemap_set and tilemap_get,
// against the same loop on a plain std::vector<uint32_t>, in the same run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runner/room/backgrounds.h"
#include "runner/room/layer_builtins.h"
#include "runner/room/layers.h"
#include "runner/room/room.h"
#include "runner/value/entry_points.h"
#include "runner/value/function_registry.h"
#include "runner/value/rvalue_copy.h"

namespace bw::tilemaps_bench_detail {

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
    Tileset_PutForTests(0, ts);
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

void Real(RValue* v, double x) {
  v->flags = 0;
  RValue_InitReal(v, x);
}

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

}  // namespace bw::tilemaps_bench_detail

namespace {
using namespace bw::tilemaps_bench_detail;

void BM_TilemapSetGetThroughBuiltins(benchmark::State& state) {
  MapWorld world;
  RValue args[4], result;
  result.flags = 0;
  bw::InitUndefined(&result);
  uint64_t sum = 0;
  for (auto _ : state) {
    Real(&args[0], world.map);
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[3], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], (x ^ y) & 0xFF);
        Real(&args[2], x);
        bw::F_tilemap_set(result, nullptr, nullptr, 4, args);
      }
    }
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[2], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], x);
        bw::F_tilemap_get(result, nullptr, nullptr, 3, args);
        sum += static_cast<uint64_t>(result.real);
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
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

void BM_EmptyBuiltinSameArgs(benchmark::State& state) {
  RValue args[4], result;
  result.flags = 0;
  bw::InitUndefined(&result);
  BuiltinRoutine volatile routineHolder = EmptyBuiltin;
  BuiltinRoutine routine = routineHolder;
  for (auto _ : state) {
    Real(&args[0], 1);
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[3], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], (x ^ y) & 0xFF);
        Real(&args[2], x);
        routine(result, nullptr, nullptr, 4, args);
      }
    }
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[2], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], x);
        routine(result, nullptr, nullptr, 3, args);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_EmptyBuiltinSameArgs)->Unit(benchmark::kMillisecond);

void BM_EmptyBuiltinByIdSameArgs(benchmark::State& state) {
  const int id = IdOf("tilemaps_bench_empty", EmptyBuiltin, -1);
  RValue args[4], result;
  RValue* pointers[4] = {&args[0], &args[1], &args[2], &args[3]};
  result.flags = 0;
  bw::InitUndefined(&result);
  for (auto _ : state) {
    Real(&args[0], 1);
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[3], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], (x ^ y) & 0xFF);
        Real(&args[2], x);
        Builtin_Call(nullptr, nullptr, result, 4, id, pointers);
      }
    }
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[2], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], x);
        Builtin_Call(nullptr, nullptr, result, 3, id, pointers);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_EmptyBuiltinByIdSameArgs)->Unit(benchmark::kMillisecond);

void BM_TilemapSetGetByIdThroughBuiltins(benchmark::State& state) {
  MapWorld world;
  const int setId = IdOf("tilemap_set", bw::F_tilemap_set, 4);
  const int getId = IdOf("tilemap_get", bw::F_tilemap_get, 3);
  RValue args[4], result;
  RValue* pointers[4] = {&args[0], &args[1], &args[2], &args[3]};
  result.flags = 0;
  bw::InitUndefined(&result);
  uint64_t sum = 0;
  for (auto _ : state) {
    Real(&args[0], world.map);
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[3], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], (x ^ y) & 0xFF);
        Real(&args[2], x);
        Builtin_Call(nullptr, nullptr, result, 4, setId, pointers);
      }
    }
    for (int32_t y = 0; y < kSide; ++y) {
      Real(&args[2], y);
      for (int32_t x = 0; x < kSide; ++x) {
        Real(&args[1], x);
        Builtin_Call(nullptr, nullptr, result, 3, getId, pointers);
        sum += static_cast<uint64_t>(result.real);
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_TilemapSetGetByIdThroughBuiltins)->Unit(benchmark::kMillisecond);

}  // namespace
