// Entering and leaving a room: the live room is copied from its asset, its stored instances are
// created with their events, and everything is handed back when it ends (the collection that
// reclaims the instances is not timed).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runner/main/game_data.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/gc.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/launch.h"
#include "runner/base/room.h"
#include "runner/room/room_record.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw {
namespace {

// A loaded file with one room of n stored instances of object 1.
struct RoomsRoomWorld {
  std::vector<uint8_t> file;
  ObjectAsset object;
  explicit RoomsRoomWorld(int n) {
    // Instances take their object types through the hooks the runner fills at start-up.
    Main_RunnerFillRuntimeHooks();
    namespace dw = bw::datawin;
    dw::Writer w;
    dw::GameHeader h;
    h.roomOrder = {0};
    dw::WriteHeaderChunk(w, h);
    dw::RoomRecord room;
    room.name = "rBench";
    room.views.resize(8);
    room.instances.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      room.instances[i].object = 1;
      room.instances[i].id = 100001 + i;
      room.instances[i].x = i;
    }
    dw::WriteRoomChunk(w, {room});
    file = w.Finish();
    GameData_Free();
    Value_CodeTableClear();
    GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
    GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size()));
    object.index = 1;
    object.name = "oBench";
    Instance_ObjectTablePut(&object);
  }
  ~RoomsRoomWorld() {
    Rooms_Free();
    Instance_ObjectTableClear();
    GameData_Free();
  }
};

}  // namespace
}  // namespace bw

static void BM_RoomStartAndEnd(benchmark::State& state) {
  bw::RoomsRoomWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bw::Room_Start(0, false);
    bw::Room_End(false);
    // The instances of the room that ended go to the collector, as a frame's step would.
    state.PauseTiming();
    bw::GC_CollectAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoomStartAndEnd)->Arg(16)->Arg(1024);

static void BM_RoomDuplicate(benchmark::State& state) {
  bw::RoomsRoomWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CRoom copy;
    copy.ownsRecord = true;
    bw::Room_CopyFrom(&copy, bw::Room_Get(0), false, false);
    benchmark::DoNotOptimize(copy.storedInstances.data());
  }
}
BENCHMARK(BM_RoomDuplicate)->Arg(1024);
