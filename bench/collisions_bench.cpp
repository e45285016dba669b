// Collision queries against 10,000 moving boxes: the instance collision tree against a brute-force
// scan and against Box2D's b2DynamicTree, on the same boxes in the same run; and the per-step
// tree update of 10,000 moving instances.

#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <random>
#include <vector>

#include "runner/instance/collision_queries.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/rtree.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/launch.h"

namespace {

constexpr int kBoxes = 10000;
constexpr float kWorld = 2048;
constexpr float kSize = 16;
constexpr int kQueries = 1000;
constexpr float kQuerySize = 48;

// The moving boxes: positions and velocities, bouncing inside the world.
struct Boxes {
  std::vector<float> x, y, vx, vy;
  std::vector<bw::RTreeRect> queries;
  explicit Boxes(uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(0, kWorld - kSize), vel(-2, 2);
    for (int i = 0; i < kBoxes; ++i) {
      x.push_back(pos(rng));
      y.push_back(pos(rng));
      vx.push_back(vel(rng));
      vy.push_back(vel(rng));
    }
    std::uniform_real_distribution<float> q(0, kWorld - kQuerySize);
    for (int i = 0; i < kQueries; ++i) {
      const float qx = q(rng), qy = q(rng);
      queries.push_back({qx, qy, qx + kQuerySize, qy + kQuerySize});
    }
  }
  bw::RTreeRect Rect(int i) const { return {x[i], y[i], x[i] + kSize, y[i] + kSize}; }
  void Step() {
    for (int i = 0; i < kBoxes; ++i) {
      x[i] += vx[i];
      y[i] += vy[i];
      if (x[i] < 0 || x[i] > kWorld - kSize) vx[i] = -vx[i];
      if (y[i] < 0 || y[i] > kWorld - kSize) vy[i] = -vy[i];
    }
  }
};

CInstance* Entry(int i) { return reinterpret_cast<CInstance*>(static_cast<uintptr_t>(i + 1) * 16); }

b2AABB ToB2(const bw::RTreeRect& r) {
  b2AABB a;
  a.lowerBound.Set(r.minX, r.minY);
  a.upperBound.Set(r.maxX, r.maxY);
  return a;
}

// Both trees over the same boxes after 30 steps of motion, so that neither is freshly built.
struct Worlds {
  Boxes boxes{11};
  bw::InstanceRTree tree;
  b2DynamicTree b2tree;
  std::vector<int32_t> proxies;
  Worlds() {
    for (int i = 0; i < kBoxes; ++i) {
      tree.Insert(boxes.Rect(i), Entry(i));
      proxies.push_back(b2tree.CreateProxy(ToB2(boxes.Rect(i)), nullptr));
    }
    for (int s = 0; s < 30; ++s) Step();
  }
  void Step() {
    std::vector<bw::RTreeRect> old(kBoxes);
    for (int i = 0; i < kBoxes; ++i) old[i] = boxes.Rect(i);
    boxes.Step();
    for (int i = 0; i < kBoxes; ++i) {
      tree.Remove(old[i], Entry(i));
      tree.Insert(boxes.Rect(i), Entry(i));
      b2tree.MoveProxy(proxies[i], ToB2(boxes.Rect(i)), b2Vec2(boxes.vx[i], boxes.vy[i]));
    }
  }
};

Worlds& SharedWorlds() {
  static Worlds w;
  return w;
}

struct B2Counter {
  const b2DynamicTree* tree;
  b2AABB box;
  int64_t hits = 0;
  // The fat boxes are candidates; the exact boxes decide, as the collision tree's do.
  bool QueryCallback(int32_t) {
    ++hits;
    return true;
  }
};

void BM_QueryCollisionTree(benchmark::State& state) {
  Worlds& w = SharedWorlds();
  int64_t hits = 0;
  for (auto _ : state)
    for (const bw::RTreeRect& q : w.boxes.queries)
      hits += w.tree.SearchWith(q, [](CInstance*) { return true; });
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_QueryCollisionTree);

void BM_QueryBox2DDynamicTree(benchmark::State& state) {
  Worlds& w = SharedWorlds();
  int64_t hits = 0;
  for (auto _ : state)
    for (const bw::RTreeRect& q : w.boxes.queries) {
      B2Counter c{&w.b2tree, ToB2(q)};
      w.b2tree.Query(&c, c.box);
      hits += c.hits;
    }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_QueryBox2DDynamicTree);

void BM_QueryBruteForce(benchmark::State& state) {
  Worlds& w = SharedWorlds();
  int64_t hits = 0;
  for (auto _ : state)
    for (const bw::RTreeRect& q : w.boxes.queries)
      for (int i = 0; i < kBoxes; ++i) hits += bw::Instance_RTreeRectMeet(q, w.boxes.Rect(i));
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_QueryBruteForce);

// One step of motion for every box, each tree entry moved (removed under its old box and
// inserted under its new one), against Box2D's proxy moves.
void BM_StepCollisionTree(benchmark::State& state) {
  Boxes boxes(12);
  bw::InstanceRTree tree;
  for (int i = 0; i < kBoxes; ++i) tree.Insert(boxes.Rect(i), Entry(i));
  std::vector<bw::RTreeRect> old(kBoxes);
  for (auto _ : state) {
    for (int i = 0; i < kBoxes; ++i) old[i] = boxes.Rect(i);
    boxes.Step();
    for (int i = 0; i < kBoxes; ++i) {
      tree.Remove(old[i], Entry(i));
      tree.Insert(boxes.Rect(i), Entry(i));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_StepCollisionTree)->Unit(benchmark::kMicrosecond);


void BM_StepBox2DDynamicTree(benchmark::State& state) {
  Boxes boxes(12);
  b2DynamicTree tree;
  std::vector<int32_t> proxies;
  for (int i = 0; i < kBoxes; ++i) proxies.push_back(tree.CreateProxy(ToB2(boxes.Rect(i)), nullptr));
  for (auto _ : state) {
    boxes.Step();
    for (int i = 0; i < kBoxes; ++i)
      tree.MoveProxy(proxies[i], ToB2(boxes.Rect(i)), b2Vec2(boxes.vx[i], boxes.vy[i]));
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_StepBox2DDynamicTree)->Unit(benchmark::kMicrosecond);

// The runner's own step: 10,000 colliding instances moved with Instance_SetPosition, then the
// refresh queue drained (boxes recomputed, tree entries moved), as before a collision pass.
void BM_StepInstances(benchmark::State& state) {
  CSprite sprite;
  sprite.width = sprite.height = 16;
  sprite.bbox[2] = sprite.bbox[3] = 15;
  bw::Sprite_TablePut(901, &sprite);
  ObjectAsset object;
  object.index = 901;
  object.flags = uint32_t{bw::OBJECT_MAY_ENTER_TREES} | bw::OBJECT_COLLIDES;
  object.spriteIndex = 901;
  bw::Instance_ObjectTablePut(&object);
  // Instances take their object types through the hooks the runner fills at start-up.
  bw::Main_RunnerFillRuntimeHooks();
  CRoom room;
  bw::g_currentRoom = &room;
  Boxes boxes(13);
  std::vector<CInstance*> instances;
  CInstance** tail = &room.firstActive;
  for (int i = 0; i < kBoxes; ++i) {
    auto* inst = new CInstance(boxes.x[i], boxes.y[i], 200000 + i, 901, false);
    *tail = inst;
    tail = &inst->roomNext;
    instances.push_back(inst);
  }
  bw::CollisionTrees_Rebuild(true);
  for (auto _ : state) {
    boxes.Step();
    for (int i = 0; i < kBoxes; ++i) bw::Instance_SetPosition(instances[i], boxes.x[i], boxes.y[i]);
    bw::CollisionTrees_RefreshQueued();
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
  room.firstActive = nullptr;
  for (CInstance* inst : instances) delete inst;
  bw::CollisionTrees_Reset();
  bw::g_currentRoom = nullptr;
  bw::Instance_ObjectTableClear();
  bw::Sprite_TableClear();
}
BENCHMARK(BM_StepInstances)->Unit(benchmark::kMicrosecond);

// Rectangle queries through the engine against the same 10,000 instances.
void BM_QueryInstances(benchmark::State& state) {
  CSprite sprite;
  sprite.width = sprite.height = 16;
  sprite.bbox[2] = sprite.bbox[3] = 15;
  bw::Sprite_TablePut(902, &sprite);
  ObjectAsset object;
  object.index = 902;
  object.flags = uint32_t{bw::OBJECT_MAY_ENTER_TREES} | bw::OBJECT_COLLIDES;
  object.spriteIndex = 902;
  bw::Instance_ObjectTablePut(&object);
  // Instances take their object types through the hooks the runner fills at start-up.
  bw::Main_RunnerFillRuntimeHooks();
  CRoom room;
  bw::g_currentRoom = &room;
  Boxes boxes(14);
  std::vector<CInstance*> instances;
  CInstance** tail = &room.firstActive;
  for (int i = 0; i < kBoxes; ++i) {
    auto* inst = new CInstance(boxes.x[i], boxes.y[i], 300000 + i, 902, true);
    *tail = inst;
    tail = &inst->roomNext;
    instances.push_back(inst);
  }
  bw::CollisionTrees_Rebuild(true);
  bw::CollisionTrees_RefreshQueued();
  int64_t hits = 0;
  for (auto _ : state)
    for (const bw::RTreeRect& q : boxes.queries)
      hits += bw::Collision_RectangleQuery(nullptr, q.minX, q.minY, q.maxX, q.maxY, 0, 902, false,
                                               false, nullptr) != nullptr;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kQueries);
  room.firstActive = nullptr;
  for (CInstance* inst : instances) delete inst;
  bw::CollisionTrees_Reset();
  bw::g_currentRoom = nullptr;
  bw::Instance_ObjectTableClear();
  bw::Sprite_TableClear();
}
BENCHMARK(BM_QueryInstances);

}  // namespace
