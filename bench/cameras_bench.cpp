// The camera registry: a camera for every view of every room at load, the per-frame lookups of
// the view cameras, and a room's clones made and dropped on a room change.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/room/camera_view_area.h"
#include "runner/base/room.h"

namespace bw {
namespace {

// 20,000 rooms of 8 views each.
void BM_CameraCreateFromViewPerLoad(benchmark::State& state) {
  TestViewRecord view;
  view.h = 360;
  for (auto _ : state) {
    CameraRegistry_Init();
    Camera_CreateDefault();
    for (int32_t i = 0; i < 20000 * 8; ++i) 
      benchmark::DoNotOptimize(CameraRegistry::CreateCameraFromView(view.Bytes()));
  }
  state.SetItemsProcessed(state.iterations() * 20000 * 8);
  CameraRegistry_Init();
}
BENCHMARK(BM_CameraCreateFromViewPerLoad)->Unit(benchmark::kMillisecond);

void BM_CameraGetAmongMany(benchmark::State& state) {
  CameraRegistry_Init();
  Camera_CreateDefault();
  const TestViewRecord view;
  for (int32_t i = 0; i < 20000 * 8; ++i) CameraRegistry::CreateCameraFromView(view.Bytes());
  int32_t id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CameraRegistry::GetCamera(id));
    id = (id + 7919) % (20000 * 8);
  }
  CameraRegistry_Init();
}
BENCHMARK(BM_CameraGetAmongMany);

// A room's 8 view cameras cloned on entry and dropped on leaving.
void BM_CameraRoomCloneAndDrop(benchmark::State& state) {
  CameraRegistry_Init();
  Camera_CreateDefault();
  const TestViewRecord view;
  for (int32_t i = 0; i < 20000 * 8; ++i) CameraRegistry::CreateCameraFromView(view.Bytes());
  CameraRegistry::SetStartIndexToLastFound();
  for (auto _ : state) {
    for (int32_t v = 1; v <= 8; ++v) benchmark::DoNotOptimize(CameraRegistry::CloneCamera(v)->id);
    CameraRegistry::RoomEnd();
  }
  CameraRegistry_Init();
}
BENCHMARK(BM_CameraRoomCloneAndDrop);

void BM_CameraUpdate(benchmark::State& state) {
  ViewCamera* c = CameraRegistry::GetCamera(TestCamera_Make(100, 50, 640, 360, 15));
  for (auto _ : state) {
    c->dirty = true;
    c->RebuildFromRect();
    benchmark::DoNotOptimize(c->viewProjection);
  }
  CameraRegistry_Init();
}
BENCHMARK(BM_CameraUpdate);

}  // namespace
}  // namespace bw
