// Capture and restore of a room's rollback state, per frame: the managed instances of a room
// with a few variables each written into a state and read back into the same instances. Beside
// it, a plain copy of the same number of bytes, so the ratio shows what the format costs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/io/buffer.h"
#include "runner/rollback/rollback_state.h"
#include "runner/base/room.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/variable_names.h"
#include "runner/base/launch.h"

namespace rollback_state_bench {

struct ManagedRoom {
  ObjectAsset object;
  std::unique_ptr<CRoom> room = std::make_unique<CRoom>();
  std::vector<CInstance*> instances;

  explicit ManagedRoom(int count) {
    // Instances take their object types through the hooks the runner fills at start-up.
    bw::Main_RunnerFillRuntimeHooks();
    bw::Main_RunnerRegisterVariables();
    bw::Variable_Global_Init();
    bw::Variable_InitNameTables(0, 0);
    object.index = 0;
    object.name = "oUnit";
    object.flags = bw::OBJECT_MANAGED;
    bw::Instance_ObjectTablePut(&object);
    bw::g_currentRoom = room.get();
    CInstance* previous = nullptr;
    for (int i = 0; i < count; ++i) {
      auto* inst = new CInstance(static_cast<float>(i % 640), static_cast<float>(i / 640), 100001 + i, 0, false);
      inst->SetReal("hp", 100 - i % 7, 0);
      inst->SetReal("ammo", i % 13, 0);
      inst->SetReal("cooldown", 0.5, 0);
      inst->SetString("state", "idle", 0);
      bw::Base_InstanceIdMapAdd(inst->id, inst);
      inst->roomPrev = previous;
      if (previous != nullptr)
        previous->roomNext = inst;
      else
        room->firstActive = inst;
      previous = inst;
      room->lastActive = inst;
      ++room->instanceCount;
      instances.push_back(inst);
    }
  }
  ~ManagedRoom() {
    room->firstActive = room->lastActive = nullptr;
    room->instanceCount = 0;
    for (CInstance* inst : instances) delete inst;
    bw::Base_InstanceIdMapTakeAll();
    bw::Instance_ObjectTableClear();
    bw::g_currentRoom = nullptr;
  }
};

void BM_RollbackCaptureAndRestore(benchmark::State& state) {
  ManagedRoom world(static_cast<int>(state.range(0)));
  IBuffer buffer(1 << 16, buffer_grow, 1);
  int64_t bytes = 0;
  for (auto _ : state) {
    buffer.Seek(buffer_seek_start, 0);
    RollbackIdList* ids = nullptr;
    int32_t idBytes = 0, count = 0;
    bw::RollbackState_Save(&buffer, &ids, &idBytes, &count);
    const int32_t size = buffer.m_Position;
    buffer.Seek(buffer_seek_start, 0);
    IBuffer view(buffer.m_pData, size, buffer_fixed, 1, false);
    bw::RollbackState_Load(&view, ids, idBytes);
    std::free(ids);
    bytes = size;
  }
  state.counters["state_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RollbackCaptureAndRestore)->Arg(1000);

// The same byte count as the state of the run above, copied out and back.
void BM_RollbackPlainCopyPeer(benchmark::State& state) {
  int64_t size = 0;
  {
    ManagedRoom world(static_cast<int>(state.range(0)));
    IBuffer buffer(1 << 16, buffer_grow, 1);
    RollbackIdList* ids = nullptr;
    int32_t idBytes = 0, count = 0;
    bw::RollbackState_Save(&buffer, &ids, &idBytes, &count);
    size = buffer.m_Position;
    std::free(ids);
  }
  std::vector<uint8_t> live(static_cast<size_t>(size), 1), saved(static_cast<size_t>(size));
  for (auto _ : state) {
    std::memcpy(saved.data(), live.data(), saved.size());
    benchmark::ClobberMemory();
    std::memcpy(live.data(), saved.data(), live.size());
    benchmark::ClobberMemory();
  }
  state.counters["state_bytes"] = static_cast<double>(size);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RollbackPlainCopyPeer)->Arg(1000);

}  // namespace rollback_state_bench
