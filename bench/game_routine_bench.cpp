// A representative game routine, an enemy's step event, written with the game's routine façade
// (instance variables by bound id, value arithmetic, built-in calls by id, a `with` loop) against
// the same logic in plain C++ on plain records: the ratio is the façade's cost per routine.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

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
#include "runner/value/builtin_variables.h"
#include "runner/value/code_unit.h"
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

struct PlainEnemy {
  double x, y, hp, speed, dist;
};
struct PlainHero {
  double alert;
};

void PlainStep(PlainEnemy& e, std::vector<PlainHero>& heroes) {
  e.x += e.speed;
  e.hp -= 1;
  if (e.hp <= 0) e.hp = 100;
  e.dist = std::hypot(e.x, e.y);
  if (std::fabs(e.dist) < 50) {
    for (PlainHero& h : heroes) h.alert += 1;
  }
}

// The game's names bound by a load of a minimal data file, one room of enemies and one hero.
class World {
 public:
  explicit World(int32_t enemies) {
    static const bool hooked = [] {
      Runner_FillRuntimeHooks();
      return true;
    }();
    (void)hooked;
    datawin::Writer w;
    datawin::GameHeader h;
    h.gameName = "RoutineBench";
    datawin::WriteHeaderChunk(w, h);
    file_ = w.Finish();
    GameData_Free();
    CodeTable_Clear();
    VariableTable_Init();
    SetCompiledCodeFiller(&Game_FillCompiledCode);
    CompiledBinding_Create();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));

    ObjectTable_Clear();
    for (int32_t i = 0; i < 2; ++i) {
      objects_.push_back(std::make_unique<ObjectAsset>(i));
      ObjectTable_Put(objects_.back().get());
    }
    ObjectTable_SetSlotCount(2);
    Objects_ConnectAndComplete(nullptr);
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
    ObjectTable_Clear();
    ObjectTable_SetSlotCount(0);
    CodeTable_Clear();
    GameData_Free();
    CompiledBinding_Free();
  }
  const std::vector<CInstance*>& Enemies() const { return enemies_; }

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
  std::vector<grb::PlainEnemy> enemies;
  for (int32_t n = 1; n <= state.range(0); ++n) enemies.push_back({double(n % 100), double(n % 7), 3, 0.5, 0});
  std::vector<grb::PlainHero> heroes(1, {0});
  for (auto _ : state) {
    for (grb::PlainEnemy& e : enemies) grb::PlainStep(e, heroes);
    benchmark::DoNotOptimize(heroes.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnemyStepPlainCpp)->Arg(1000);
