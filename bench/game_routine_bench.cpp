// A representative game routine, an enemy's step event, written with the game's routine façade
// (instance variables by bound id, value arithmetic, built-in calls by id, a `with` loop) against
// the same logic in plain C++ on plain records: the ratio is the façade's cost per routine.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_process.h"
#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "runner/base/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/objects_chunk.h"
#include "runner/instance/event_lists.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/base/launch.h"
#include "runner/base/room.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/code_unit.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"

namespace bw::game::routine_bench {

BW_VAR(hp);
BW_VAR(walkSpeed);
BW_VAR(dist);
BW_VAR(alert);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(point_distance);
BW_FUNCTION(abs);

constexpr int32_t kEnemy = 0;
constexpr int32_t kHero = 1;

// The step event: move by speed, lose a point of health (back to full at zero), measure the
// distance to the origin and, when close, alert the hero.
void EnemyStep(CInstance* self, CInstance* other) {
  RoutineFrame f(self, other, "bws_Object_oBenchEnemy_Step_0");
  const double spd = f.Self(walkSpeed).Real();
  f.Self(x) = f.Self(x).Real() + spd;
  f.Self(hp) -= 1;
  if (f.Self(hp).Get() <= Value(0)) f.Self(hp) = 100;
  const Value d = f.Call(point_distance, f.Self(x), f.Self(y), 0, 0);
  f.Self(dist) = d;
  if (f.Call(abs, d).Real() < 50) {
    for (With w(f, Value(kHero)); w.Next();) f.Self(alert) += 1;
  }
}

// The same step on plain records, doing the same work: x is kept in single precision as an
// instance's position is (the sum in double, as the routine's), and the distance is the one
// point_distance gives (single precision, sqrt of the sum of squares).
struct PlainEnemy {
  float x, y;
  double hp, speed, dist;
};
struct PlainHero {
  double alert;
};

void PlainStep(PlainEnemy& e, std::vector<PlainHero>& heroes) {
  e.x = float(double(e.x) + e.speed);
  e.hp -= 1;
  if (e.hp <= 0) e.hp = 100;
  const float dx = 0.0f - e.x, dy = 0.0f - e.y;
  e.dist = std::sqrt(dy * dy + dx * dx);
  if (std::fabs(e.dist) < 50) {
    for (PlainHero& h : heroes) h.alert += 1;
  }
}

// The records the plain step starts from: the world's enemies as World makes them.
std::vector<PlainEnemy> PlainEnemies(int32_t enemies) {
  std::vector<PlainEnemy> out;
  for (int32_t n = 1; n <= enemies; ++n) out.push_back({float(n % 100), float(n % 7), 3, 0.5, 0});
  return out;
}

// The game's names bound by a load of a minimal data file, one room of enemies and one hero.
class World {
 public:
  explicit World(int32_t enemies) {
    static const bool hooked = [] {
      Main_RunnerFillRuntimeHooks();
      return true;
    }();
    (void)hooked;
    datawin::Writer w;
    datawin::GameHeader h;
    h.gameName = "RoutineBench";
    datawin::WriteHeaderChunk(w, h);
    file_ = w.Finish();
    GameData_Free();
    Value_CodeTableClear();
    Main_RunnerRegisterVariables();
    Main_SetCompiledCodeFiller(&Game_FillCompiledCode);
    Main_CompiledBindingCreate();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));

    Instance_ObjectTableClear();
    for (int32_t i = 0; i < 2; ++i) {
      objects_.push_back(std::make_unique<ObjectAsset>(i));
      Instance_ObjectTablePut(objects_.back().get());
    }
    Instance_ObjectTableSetSlotCount(2);
    Instance_ObjectsConnectAndComplete(nullptr);
    EventLists_Build();
    g_currentRoom = &room_;
    CInstance* prev = nullptr;
    for (int32_t n = 0; n <= enemies; ++n) {
      auto* inst = new CInstance(float(n % 100), float(n % 7), 100001 + n, n == 0 ? kHero : kEnemy, true);
      inst->instanceFlags |= INSTANCE_CREATED;
      inst->roomPrev = prev;
      (prev ? prev->roomNext : room_.firstActive) = inst;
      prev = inst;
      RoutineFrame f(inst, inst, "setup");
      if (n == 0) {
        f.Self(alert) = 0;
      } else {
        f.Self(hp) = 3;
        f.Self(walkSpeed) = 0.5;
        f.Self(dist) = 0;
        enemies_.push_back(inst);
      }
      instances_.push_back(inst);
    }
  }
  ~World() {
    room_.firstActive = nullptr;
    g_currentRoom = nullptr;
    for (CInstance* inst : instances_) delete inst;
    EventLists_Free();
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
    Value_CodeTableClear();
    GameData_Free();
    Main_CompiledBindingFree();
  }
  const std::vector<CInstance*>& Enemies() const { return enemies_; }
  CInstance* Hero() const { return instances_.front(); }

 private:
  std::vector<uint8_t> file_;
  CRoom room_;
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<CInstance*> instances_;
  std::vector<CInstance*> enemies_;
};

}  // namespace bw::game::routine_bench

namespace grb = bw::game::routine_bench;

static void BM_EnemyStepWithFacade(benchmark::State& state) {
  grb::World world(static_cast<int32_t>(state.range(0)));
  for (auto _ : state)
    for (CInstance* e : world.Enemies()) grb::EnemyStep(e, e);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnemyStepWithFacade)->Arg(1000);

static void BM_EnemyStepPlainCpp(benchmark::State& state) {
  std::vector<grb::PlainEnemy> enemies = grb::PlainEnemies(static_cast<int32_t>(state.range(0)));
  std::vector<grb::PlainHero> heroes(1, {0});
  for (auto _ : state) {
    for (grb::PlainEnemy& e : enemies) grb::PlainStep(e, heroes);
    benchmark::DoNotOptimize(enemies.data());
    benchmark::DoNotOptimize(heroes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnemyStepPlainCpp)->Arg(1000);

namespace bw::game::routine_bench {
// Whether the world's enemies and hero hold what the plain records hold: both sides did the
// same work, and the plain side's results were really computed.
bool SameState(const World& world, const std::vector<PlainEnemy>& enemies, const std::vector<PlainHero>& heroes,
               CInstance* hero) {
  for (size_t k = 0; k < enemies.size(); ++k) {
    CInstance* inst = world.Enemies()[k];
    RoutineFrame f(inst, inst, "check");
    const PlainEnemy& e = enemies[k];
    if (float(f.Self(x).Real()) != e.x || f.Self(hp).Real() != e.hp || f.Self(dist).Real() != e.dist) return false;
  }
  RoutineFrame f(hero, hero, "check");
  return f.Self(alert).Real() == heroes[0].alert;
}
}  // namespace bw::game::routine_bench

// The two steps above in one process, in turn: each round steps the thousand enemies through the
// façade and as plain records the same number of times, the side that goes first alternating,
// timed by this thread's processor time. The counters are the medians over the rounds of each
// side's time per thousand enemies and the ratio of those medians ("facade_ratio"; the goal is 5
// or less). The run fails when the two sides' enemies and hero disagree after a round.
static void BM_EnemyStepFacadeAgainstPlainCpp(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  constexpr int kPasses = 20;
  grb::World world(count);
  std::vector<grb::PlainEnemy> enemies = grb::PlainEnemies(count);
  std::vector<grb::PlainHero> heroes(1, {0});
  CInstance* hero = world.Hero();
  std::vector<double> facadeUs, plainUs;
  int round = 0;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) {
      const bool facade = (side == 0) == (round % 2 == 0);
      const double t0 = bw::bench_process::ThreadCpuNs();
      for (int p = 0; p < kPasses; ++p) {
        if (facade) {
          for (CInstance* e : world.Enemies()) grb::EnemyStep(e, e);
        } else {
          for (grb::PlainEnemy& e : enemies) grb::PlainStep(e, heroes);
          benchmark::DoNotOptimize(enemies.data());
          benchmark::DoNotOptimize(heroes.data());
          benchmark::ClobberMemory();
        }
      }
      const double us = (bw::bench_process::ThreadCpuNs() - t0) / 1e3 / kPasses * (1000.0 / count);
      (facade ? facadeUs : plainUs).push_back(us);
    }
    ++round;
    if (!grb::SameState(world, enemies, heroes, hero)) {
      state.SkipWithError("the façade's enemies and the plain records disagree");
      return;
    }
  }
  const double facade = bw::bench_process::Median(facadeUs), plain = bw::bench_process::Median(plainUs);
  state.counters["facade_us_per_1000"] = facade;
  state.counters["plain_us_per_1000"] = plain;
  state.counters["facade_ratio"] = facade / plain;
  state.SetItemsProcessed(int64_t(state.iterations()) * kPasses * 2 * count);
}
BENCHMARK(BM_EnemyStepFacadeAgainstPlainCpp)->Arg(1000)->Iterations(41)->Unit(benchmark::kMillisecond);
