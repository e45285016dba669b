// Motion and bounding-box update of many instances: the per-step work of a busy room.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_types.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/launch.h"

namespace {

// The sprite and object tables are handed pointers to members of this struct, so the room must
// outlive their use. The destructor body deletes the instances and empties both tables while
// sprite and object still exist, since members are destroyed only after it has run.
struct InstanceBenchRoom {
  CSprite sprite;
  ObjectAsset object;
  std::vector<CInstance*> instances;

  explicit InstanceBenchRoom(int count) {
    // Instances take their object types through the hooks the runner fills at start-up.
    bw::Main_RunnerFillRuntimeHooks();
    sprite.width = sprite.height = 16;
    sprite.bbox[2] = sprite.bbox[3] = 15;
    sprite.xOrigin = sprite.yOrigin = 8;
    bw::Sprite_TablePut(900, &sprite);
    object.index = 900;
    object.flags = bw::OBJECT_SOLID;
    object.spriteIndex = 900;
    bw::Instance_ObjectTablePut(&object);
    for (int i = 0; i < count; ++i) {
      // Integer division puts 640 instances on a row, one pixel apart, with rows 16 apart: i = 650
      // lands at x = 10, y = 16. With a 16-pixel sprite, neighbours on a row overlap heavily.
      auto* inst = new CInstance(static_cast<float>(i % 640), static_cast<float>(i / 640 * 16),
                                 100000 + i, 900, false);
      bw::Instance_SetDirection(inst, static_cast<float>(i * 7 % 360));
      bw::Instance_SetSpeed(inst, 2);
      inst->friction = 0.01f;
      inst->gravity = 0.05f;
      // One instance in four gets an angle, an even one from 0 to 88 degrees (i = 92 gives 2), so
      // rotated and unrotated instances are mixed.
      if (i % 4 == 0) bw::Instance_SetImageAngle(inst, static_cast<float>(i % 90));
      instances.push_back(inst);
    }
  }
  ~InstanceBenchRoom() {
    for (CInstance* inst : instances) delete inst;
    bw::Instance_ObjectTableClear();
    bw::Sprite_TableClear();
  }
};

void BM_InstanceMotionAndBBox(benchmark::State& state) {
  InstanceBenchRoom room(static_cast<int>(state.range(0)));
  int64_t stamp = 0;
  for (auto _ : state) {
    for (CInstance* inst : room.instances) {
      // Nothing resets the room between passes, so motion carries on from where the last pass left
      // it. One stamp serves a whole pass, and the next pass gets a new one.
      bw::Instance_StepMotion(inst, stamp);
      bw::Instance_RefreshBoundingBox(inst, true);
    }
    ++stamp;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstanceMotionAndBBox)->Arg(1000)->Arg(10000);

void BM_InstanceBoxAgainstBox(benchmark::State& state) {
  InstanceBenchRoom room(static_cast<int>(state.range(0)));
  for (CInstance* inst : room.instances) bw::Instance_ComputeBoundingBox(inst, false);
  // The probe is also in the list, so one of the counted tests is the instance against itself.
  CInstance* probe = room.instances.front();
  for (auto _ : state) {
    int hits = 0;
    for (CInstance* inst : room.instances)
      hits += bw::Instance_CollidesWithInstance(probe, inst, false);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InstanceBoxAgainstBox)->Arg(10000);

}  // namespace
