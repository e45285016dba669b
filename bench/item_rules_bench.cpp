// The item generation rules per call, as chests, shops, pots and drops ask them: Item_Allowed over
// a mix of classes and sources, and Probs_RandomItemClass (a shuffled copy of a source's list
// walked until an allowed class) for every source, each beside a plain C++ peer that walks the
// same tables (records in structs, the list in a vector, the same shuffle): the ratio is the cost
// of the script form. Both stay far below the 5 microseconds a call may take.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/input/input_state.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/base/launch.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/support/game_data_variant.h"

namespace bw::game::item_rules_bench {

// These names are how the C++ code reaches the scripts: functions go through RoutineFrame::Call,
// variables through Global or Member. An ItemsWorld must exist before either side is used, because
// it binds the routines, runs Items_InitData and fills the globals. The script benchmarks then
// call the rules directly, while the plain ones first copy the catalogue and lists into a
// PlainWorld.
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(Items_InitData);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(random_set_seed);
BW_FUNCTION(array_length);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(Index_Max);
BW_VAR(Amount);
BW_VAR(Type);
BW_VAR(LimitCount);
BW_VAR(Level);
BW_VAR(RoomsVistedPercent);
BW_VAR(ShopBagSlotsCreated);
BW_VAR(ShopHeartPiecesCreated);
BW_VAR(ShopKeysCreated);
BW_VAR(ShopArrowsCreated);
BW_VAR(Challenges);
BW_VAR(ChallengeOptions);
BW_VAR(Swordless);
BW_VAR(NonDuplicatableItemsThatExist);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeMaxArray_Defense);
BW_VAR(PossibleItemLists);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);

// What the hero's and the inventory's parts answer, fixed for the measurement: nothing too strong,
// one locked slot.
struct Unlisted {
  // Takes the name and routine and drops them, so defining a fake registers nothing;
  // ItemsWorld::Stand installs it later.
  Unlisted(const char*, CompiledRoutine) {}
};
#define BENCH_FAKE(Name) BW_GAME_SCRIPT_ROUTINE_(bench_##Name, "bws_Script_" #Name, Unlisted)
BENCH_FAKE(AttackOrDefenseTooHigh) { Return(Arg(0) >= Value(5)); }
// PlainWorld::Allowed has these fixed answers written into its comparisons (2 < 5, 1 < 8), so a
// change here must be made there too.
BENCH_FAKE(MaxAttackPointsThatExist) { Return(2); }
BENCH_FAKE(MaxDefensePointsThatExist) { Return(1); }
BENCH_FAKE(Inventory_FindLockedSlot) { Return(3); }

// Variants per class, indexed by class number. For types 1 and 4 it is the length of the owned
// flags, for type 2 the highest level plus one: class 44 has 6, so its Index_Max is 5. Both sides
// build their records from it.
constexpr int kVariants[51] = {1, 0, 0, 1, 1, 0, 1, 2, 1, 1, 1, 1, 0, 0, 0, 1, 3, 0, 0, 1, 0, 1, 1, 0, 2, 1,
                               0, 0, 1, 1, 1, 1, 1, 0, 8, 0, 0, 1, 4, 6, 0, 4, 0, 0, 6, 0, 4, 0, 0, 1, 1};

// The questions asked: every class from a small chest, a large chest, a shop and no source.
struct Ask {
  int cls, source;
};
// 4 sources times 51 classes make 204 questions, which the benchmarks cycle through in this order.
std::vector<Ask> Asks() {
  std::vector<Ask> asks;
  for (int s : {2, 3, 4, 23})
    for (int k = 0; k < 51; ++k) asks.push_back({k, s});
  return asks;
}

// Sets up the process-wide runner state, so only one may live at a time. The destructor undoes the
// tables, data and replacements, but not the runtime hooks or added registrations.
class ItemsWorld {
 public:
  ItemsWorld() {
    // A function-local static, so the hooks are filled once per process however many worlds are
    // built.
    static const bool hooked = [] {
      Main_RunnerFillRuntimeHooks();
      return true;
    }();
    (void)hooked;
    // The fakes go in before the table file is made and the compiled code is bound below.
    test::TestReplacements().clear();
    Stand("AttackOrDefenseTooHigh", &bench_AttackOrDefenseTooHigh);
    Stand("MaxAttackPointsThatExist", &bench_MaxAttackPointsThatExist);
    Stand("MaxDefensePointsThatExist", &bench_MaxDefensePointsThatExist);
    Stand("Inventory_FindLockedSlot", &bench_Inventory_FindLockedSlot);
    std::vector<std::string> constructors;
    std::string error;
    ::bw::test::ReadGameConstructors(&constructors, &error);
    file_ = test::RoutineTableFile({"__Challenges", "__Chance", "__DS"}, nullptr, constructors, &error);
    if (!error.empty()) std::fprintf(stderr, "item bench binding: %s\n", error.c_str());
    GameData_Free();
    Value_CodeTableClear();
    Main_RunnerRegisterVariables();
    Main_SetCompiledCodeFiller(&test::FillWithTestRoutines);
    Main_CompiledBindingCreate();
    Input_Init();
    // The file bytes are a member because they must outlast the loaded data: the destructor body
    // calls GameData_Free before file_ is destroyed.
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
    Main_PrepareScripts();

    RoutineFrame f(nullptr, nullptr, "bench");
    f.Call(random_set_seed, 1);
    f.Global(ChallengeOptions) = f.Array({0, 0, 0, 0, 0, 0, 0, 0, 0});
    f.Global(Challenges) = f.Array({false, false, false});
    f.Global(Swordless) = false;
    const Value level = RoutineFrame::NewStruct();
    // Level index 4 and 0.3 visited are repeated as defaults in PlainWorld; the two sides answer
    // alike only while they agree.
    RoutineFrame::Member(level, Index) = 4;
    RoutineFrame::Member(level, RoomsVistedPercent) = 0.3;
    for (VariableName* c : {&ShopBagSlotsCreated, &ShopHeartPiecesCreated, &ShopKeysCreated, &ShopArrowsCreated})
      RoutineFrame::Member(level, *c) = 0;
    f.Global(Level) = level;
    f.Call(Items_InitData);
    f.Global(NonDuplicatableItemsThatExist) = f.Call(ds_grid_create, 2, 0);
    Value records;
    // Counts down so that the first Set reaches index 50 and the later ones fill slots below it.
    for (int k = 50; k >= 0; --k) {
      const Value r = RoutineFrame::NewStruct();
      const Value type = RoutineFrame::Member(f.Global(ItemData)[k].Get(), Type);
      if (type == Value(1) || type == Value(4)) {
        Value owns = f.Array({});
        // Only variant 0 is owned: a class with one variant is used up, one with three still has
        // two to give.
        for (int v = 0; v < kVariants[k]; ++v) owns.Set(v, v == 0);
        RoutineFrame::Member(r, Owns) = owns;
      }
      if (type == Value(2)) {
        RoutineFrame::Member(r, Index) = -1;
        RoutineFrame::Member(r, Index_Max) = kVariants[k] - 1;
      }
      RoutineFrame::Member(r, Amount) = 2;
      records.Set(k, r);
    }
    const Value inventory = RoutineFrame::NewStruct();
    RoutineFrame::Member(inventory, ItemData) = records;
    f.Global(Inventory) = inventory;
  }
  ~ItemsWorld() {
    Value_CodeTableClear();
    GameData_Free();
    Main_CompiledBindingFree();
    test::TestReplacements().clear();
  }

 private:
  static bool InGameTable(const char* name) {
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    for (int32_t i = 0; i < info.routineCount; ++i)
      if (std::strcmp(info.routines[i].name, name) == 0) return true;
    return false;
  }
  // A script in the game's own table is overridden through the replacements, which each world
  // clears. Any other is added as a registration, which stays for the whole process.
  static void Stand(const char* script, CompiledRoutine routine) {
    const std::string name = std::string("bws_Script_") + script;
    if (InGameTable(name.c_str())) {
      test::TestReplacements().push_back({strdup(name.c_str()), routine, nullptr});
      return;
    }
    // A later world finds the registration left by an earlier one and must not add it twice.
    for (test::TestRoutineRegistration* r = test::TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
      if (name == r->Entry().name) return;
    new test::TestRoutineRegistration(strdup(name.c_str()), routine);
  }
  std::vector<uint8_t> file_;
};

// The same rules on plain records: catalogue Type and limit, owned variants, gear levels, amounts.
struct PlainClass {
  int type;
  double limitCount;
  std::vector<bool> owns;
  double index, indexMax, amount;
};
struct PlainWorld {
  std::vector<PlainClass> classes;
  std::vector<std::vector<int>> lists;
  double levelIndex = 4, visited = 0.3;
  bool mapHidden = false, noFood = false;
  std::mt19937 random{1};

  static bool Small(int s) { return s == 2 || s == 5 || s == 6 || s == 7; }
  static bool Large(int s) { return s == 3 || s == 8; }
  static bool Vuderedo(int s) { return s >= 5 && s <= 8; }
  static bool Store(int s) { return s == 4 || (s >= 9 && s <= 12); }

  // Asks whether source s may give class k. Variant i is one particular variant, or -1 for any of
  // them.
  bool Allowed(int k, int i, int s) const {
    const PlainClass& c = classes[size_t(k)];
    // Small covers 2, 5, 6 and 7, and Vuderedo takes out 5 to 8, so this refuses limited classes
    // for source 2 alone.
    if (Small(s) && c.limitCount > 0 && !Vuderedo(s)) return false;
    if (c.type == 1 || c.type == 4) {
      if (k == 49 && noFood) return false;
      if ((k == 28 || k == 10) && (visited > 0.6 || classes[34].owns[4] || mapHidden || levelIndex == 6 || levelIndex == 10))
        return false;
      // With i at -1 the scan covers all variants and stops at the first unowned one: {true,
      // false, false} succeeds at v = 1. With i given, first and last are equal and only that flag
      // is read.
      const int first = i == -1 ? 0 : i, last = i == -1 ? int(c.owns.size()) - 1 : i;
      for (int v = first; v <= last; ++v) {
        // Skipped variants count as unavailable even when unowned. At level index 4, variant 5 is
        // skipped for every source.
        if (k == 34 && ((v == 4 && mapHidden) || (v == 5 && !(Store(s) && levelIndex >= 6)))) continue;
        if (!c.owns[size_t(v)]) return true;
      }
      return false;
    }
    if (c.type == 2) {
      // Already at the top level. A class with 0 variants has indexMax -1, equal to the starting
      // index, and is refused here as well.
      if (c.index == c.indexMax) return false;
      if (k == 44) return 2 < 5;
      if (k == 41 || k == 46) return 1 < 8;
      if (k == 7) return !(c.index >= 0 && (Small(s) || Large(s)));
      return true;
    }
    if (c.type == 3) return !((k == 13 || k == 35) && noFood);
    if (k == 18) return c.amount < 16;
    if (k == 20) return c.amount < 9;
    return true;
  }
  // Works on a copy, so the source's list keeps its contents for the next call. An empty list
  // makes no swaps and gives 13.
  int RandomClass(int s) {
    std::vector<int> copy = lists[size_t(s)];
    std::uniform_int_distribution<size_t> pick(0, copy.size() - 1);
    for (size_t n = 0; n < 8 * copy.size(); ++n) std::swap(copy[pick(random)], copy[pick(random)]);
    while (!copy.empty()) {
      const int k = copy.front();
      if (Allowed(k, -1, s)) return k;
      // Removes every copy of the refused class, not just the front one: {5, 7, 5} becomes {7}.
      // Repeats therefore raise a class's chance without having it asked twice.
      std::erase(copy, k);
    }
    // The fallback when nothing is allowed; it is returned without asking Allowed.
    return 13;
  }
};

PlainWorld MakePlainOrReport();
// Prints the message of a script exception, then rethrows it, so the benchmark still stops.
PlainWorld MakePlain() {
  try {
    return MakePlainOrReport();
  } catch (const VxBWSException& e) {
    std::fprintf(stderr, "item bench: %s\n", testing_io::ThrownMessage(e.Value()).c_str());
    throw;
  }
}
PlainWorld MakePlainOrReport() {
  PlainWorld w;
  RoutineFrame f(nullptr, nullptr, "bench");
  for (int k = 0; k < 51; ++k) {
    const Value record = f.Global(ItemData)[k].Get();
    PlainClass c;
    c.type = RoutineFrame::Member(record, Type).Int();
    c.limitCount = RoutineFrame::Member(record, LimitCount).Real();
    for (int v = 0; v < kVariants[k]; ++v) c.owns.push_back(v == 0);
    // Keeps the flags from being empty: a type 1 or 4 class with 0 variants then has one unowned
    // entry and is allowed.
    if (c.owns.empty()) c.owns.push_back(false);
    c.index = -1;
    c.indexMax = kVariants[k] - 1;
    c.amount = 2;
    w.classes.push_back(c);
  }
  // Sources 0 to 13, the same 14 that the random class benchmarks step through.
  for (int s = 0; s < 14; ++s) {
    const Value list = f.Global(PossibleItemLists)[s].Get();
    std::vector<int> classes;
    for (int i = 0; i < f.Call(ds_list_size, list).Int(); ++i) classes.push_back(f.Call(ds_list_find_value, list, i).Int());
    w.lists.push_back(classes);
  }
  return w;
}

}  // namespace bw::game::item_rules_bench

namespace irb = bw::game::item_rules_bench;

static void BM_ItemAllowedScript(benchmark::State& state) {
  // Declared before the frame, so it is destroyed after it and the frame never outlives the bound
  // tables.
  irb::ItemsWorld world;
  bw::game::RoutineFrame f(nullptr, nullptr, "bench");
  const std::vector<irb::Ask> asks = irb::Asks();
  size_t n = 0;
  for (auto _ : state) {
    const irb::Ask& a = asks[n++ % asks.size()];
    benchmark::DoNotOptimize(f.Call(irb::Item_Allowed, a.cls, -1, a.source).Truthy());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ItemAllowedScript);

static void BM_ItemAllowedPlainCpp(benchmark::State& state) {
  // Needed although the timed loop runs no script: MakePlain reads the globals this world sets up.
  irb::ItemsWorld world;
  const irb::PlainWorld plain = irb::MakePlain();
  const std::vector<irb::Ask> asks = irb::Asks();
  size_t n = 0;
  for (auto _ : state) {
    const irb::Ask& a = asks[n++ % asks.size()];
    benchmark::DoNotOptimize(plain.Allowed(a.cls, -1, a.source));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ItemAllowedPlainCpp);

static void BM_ProbsRandomItemClassScript(benchmark::State& state) {
  irb::ItemsWorld world;
  bw::game::RoutineFrame f(nullptr, nullptr, "bench");
  int s = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.Call(irb::Probs_RandomItemClass, s).Int());
    s = (s + 1) % 14;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProbsRandomItemClassScript);

static void BM_ProbsRandomItemClassPlainCpp(benchmark::State& state) {
  irb::ItemsWorld world;
  // Not const, unlike in the Allowed benchmark, because each RandomClass call advances the
  // generator.
  irb::PlainWorld plain = irb::MakePlain();
  int s = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain.RandomClass(s));
    s = (s + 1) % 14;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProbsRandomItemClassPlainCpp);
