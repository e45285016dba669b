// Precise collision tests between two rotated 64 x 64 sprites with pixel masks (30 and 45
// degrees), beside the bounding-box test of the same pair, in the same run. Each pair is two
// instances asked whether they collide, as the collision queries ask; the precise pair uses
// sprites whose collision kind is the pixel kind, the box pair the same sprites with the
// bounding-box kind. "Hit" places the pair so that their discs overlap; "Miss" so that their
// boxes overlap but their discs do not (every sample of the overlap is looked at). Both rule
// sets are measured.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runner/base/instance.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_mask_test_support.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/launch.h"
#include "runner/instance/instance_ties.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"

namespace {

constexpr int32_t kSize = 64;

// A 64 x 64 sprite, origin at its centre, whose mask is a disc filling the image.
CSprite* DiscSprite(int32_t index, int32_t collisionKind) {
  auto* s = new CSprite();
  s->width = s->height = kSize;
  s->xOrigin = s->yOrigin = kSize / 2;
  s->frameCount = 1;
  s->bbox[0] = s->bbox[1] = 0;
  s->bbox[2] = s->bbox[3] = kSize - 1;
  s->collisionKind = collisionKind;
  std::vector<uint8_t> disc(kSize * kSize);
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      const float dx = x + 0.5f - kSize / 2, dy = y + 0.5f - kSize / 2;
      disc[y * kSize + x] = dx * dx + dy * dy <= (kSize / 2) * (kSize / 2);
    }
  bw::Sprite_SetTestMask(s, disc);
  bw::Sprite_TablePut(index, s);
  return s;
}

struct Pair {
  CInstance* a;
  CInstance* b;
  Pair(int32_t sprite, float bx, float by, int32_t id) {
    // Instances take their object types through the hooks the runner fills at start-up.
    bw::Main_RunnerFillRuntimeHooks();
    a = new CInstance(100, 100, id, -1, false);
    b = new CInstance(bx, by, id + 1, -1, false);
    bw::Instance_SetSpriteIndex(a, sprite);
    bw::Instance_SetSpriteIndex(b, sprite);
    bw::Instance_SetImageAngle(a, 30);
    bw::Instance_SetImageAngle(b, 45);
    bw::Instance_ComputeBoundingBox(a, false);
    bw::Instance_ComputeBoundingBox(b, false);
  }
};

struct Scene {
  Pair preciseHit, preciseMiss, boxHit, boxMiss;
  Scene()
      : preciseHit((DiscSprite(0, 1), 0), 140, 110, 100001),
        preciseMiss(0, 150, 150, 100003),
        boxHit((DiscSprite(1, 0), 1), 140, 110, 100005),
        boxMiss(1, 150, 150, 100007) {}
};

// The pairs' boxes follow the rule set (the edge-inclusive rules round them).
Scene& TheScene(bool edgeRules) {
  static Scene* scene = new Scene();
  bw::g_integerCollisionMode = edgeRules;
  for (Pair* p : {&scene->preciseHit, &scene->preciseMiss, &scene->boxHit, &scene->boxMiss}) {
    bw::Instance_ComputeBoundingBox(p->a, false);
    bw::Instance_ComputeBoundingBox(p->b, false);
  }
  return *scene;
}

void Run(benchmark::State& state, bool edgeRules, Pair Scene::*pair, bool expect) {
  Pair& p = TheScene(edgeRules).*pair;
  int64_t hits = 0;
  for (auto _ : state) hits += bw::Instance_CollidesWithInstance(p.a, p.b, false);
  benchmark::DoNotOptimize(hits);
  if ((hits > 0) != expect) state.SkipWithError("unexpected result");
  state.SetItemsProcessed(state.iterations());
}

void BM_PreciseHit_EdgeRules(benchmark::State& s) { Run(s, true, &Scene::preciseHit, true); }
void BM_BoxHit_EdgeRules(benchmark::State& s) { Run(s, true, &Scene::boxHit, true); }
void BM_PreciseMiss_EdgeRules(benchmark::State& s) { Run(s, true, &Scene::preciseMiss, false); }
void BM_BoxMiss_EdgeRules(benchmark::State& s) { Run(s, true, &Scene::boxMiss, true); }
void BM_PreciseHit_CentreRules(benchmark::State& s) { Run(s, false, &Scene::preciseHit, true); }
void BM_BoxHit_CentreRules(benchmark::State& s) { Run(s, false, &Scene::boxHit, true); }
void BM_PreciseMiss_CentreRules(benchmark::State& s) { Run(s, false, &Scene::preciseMiss, false); }
void BM_BoxMiss_CentreRules(benchmark::State& s) { Run(s, false, &Scene::boxMiss, true); }
BENCHMARK(BM_PreciseHit_EdgeRules);
BENCHMARK(BM_BoxHit_EdgeRules);
BENCHMARK(BM_PreciseMiss_EdgeRules);
BENCHMARK(BM_BoxMiss_EdgeRules);
BENCHMARK(BM_PreciseHit_CentreRules);
BENCHMARK(BM_BoxHit_CentreRules);
BENCHMARK(BM_PreciseMiss_CentreRules);
BENCHMARK(BM_BoxMiss_CentreRules);

}  // namespace
