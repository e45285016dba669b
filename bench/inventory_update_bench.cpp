// The inventory's tidying after an add, written as game routines: every bag owned and every slot
// full, an arrow added to (and taken from) the stack in the central bag, each add ending in
// Inventory_Update (transfer into the special bags, compaction, the stack recount); beside it the
// same walk in plain C++ over plain records in the same run. The ratio is what the routine style
// and the script records cost over bare structs.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/launch.h"
#include "runner/base/instance_id_map.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::inventory_update_bench {

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(MaxRodCharge);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(Owns);
BW_VAR(Locked);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_FUNCTION(Inventory_InitData);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Inventory_Update);

constexpr int kClasses = 51, kIndexes = 6;
constexpr int32_t kFirstItemObject = 160, kItemSprite = 900;

int StartType(int c) {
  static const std::set<int> t0 = {2, 12, 17, 18, 20, 26, 40, 42, 43}, t2 = {7, 16, 24, 41, 44, 46},
                             t3 = {1, 5, 13, 14, 23, 27, 33, 35, 47, 48};
  if (t0.count(c)) return 0;
  if (t2.count(c)) return 2;
  if (t3.count(c)) return 3;
  if (c == 8 || c == 39) return 4;
  if (c == 36 || c == 45) return 5;
  return 1;
}

// The catalogue's and the hero's routines this walk calls, for the bench's own world: item class
// c stands for object 160 + c; the rest keep nothing.
RValue& ObjIndexFromItemClass(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const double c = argc > 0 ? Value(*args[0]).Real() : -1;
  RValue_InitReal(&result, c >= 0 && c < kClasses ? kFirstItemObject + c : -1);
  return result;
}
RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

// (bag, slot, class, index, amount) of the full inventory; bags 1-4 owned through their items.
struct Held {
  int bag, slot, cls, index, amount;
};
constexpr Held kHeld[] = {
    {5, 1, 49, 0, 0}, {5, 2, 4, 0, 0},  {5, 3, 50, 0, 0}, {5, 4, 15, 0, 0},  {0, 0, 16, 1, 0}, {0, 1, 24, 0, 0},
    {0, 2, 41, 1, 0}, {0, 3, 44, 2, 0}, {0, 4, 46, 1, 0}, {0, 5, 0, 0, 0},   {1, 0, 13, 0, 5}, {1, 1, 13, 1, 3},
    {1, 2, 35, 0, 2}, {2, 0, 5, 0, 9},  {3, 0, 34, 0, 0}, {3, 1, 34, 1, 0},  {3, 2, 34, 2, 0}, {4, 0, 14, 0, 4},
    {4, 1, 14, 1, 2}, {4, 2, 14, 2, 1}, {4, 3, 23, 0, 3}, {4, 4, 47, 0, 1},  {4, 5, 14, 3, 6}, {5, 5, 27, 0, 10},
    {5, 6, 6, 0, 0},  {5, 7, 9, 0, 0},  {5, 8, 19, 0, 0}, {5, 9, 29, 0, 0},  {5, 10, 37, 0, 0}, {5, 11, 38, 0, 0},
    {5, 12, 39, 0, 7}, {5, 13, 36, 0, 1}, {5, 14, 36, 1, 1},
};

class World {
 public:
  World() {
    Main_RunnerFillRuntimeHooks();
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
    Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    Base_InstanceIdMapTakeAll();
    // The catalogue's routines take the game's place when it has them and join the table when not.
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    static std::set<std::string> joined;
    test::TestReplacements().clear();
    for (auto [name, routine] : {std::pair{"bws_Script_ObjIndexFromItemClass", &ObjIndexFromItemClass},
                                 {"bws_Script_Item_NonDuplicatableList_Remove", &Nothing},
                                 {"bws_Script_Tavin_UpdateAttackDefence", &Nothing}}) {
      bool inGame = false;
      for (int32_t i = 0; i < info.routineCount; ++i) inGame = inGame || std::strcmp(info.routines[i].name, name) == 0;
      if (inGame) test::TestReplacements().push_back({name, routine, nullptr});
      else if (joined.insert(name).second) new test::TestRoutineRegistration(name, routine);
    }
    std::string error;
    file_ = test::RoutineTableFile({"__Inventory"}, [](datawin::Writer& w) { WriteObjects(w); },
                                   {"Inventory_Init", "Inventory_InitBag", "Inventory_InitBagSlot"}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    for (int c = 0; c < kClasses; ++c) {
      auto s = std::make_unique<CSprite>();
      s->width = 16;
      s->height = 16;
      s->frameCount = kIndexes;
      Sprite_TablePut(kItemSprite + c, s.get());
      sprites_.push_back(std::move(s));
    }
    RoutineFrame f(nullptr, nullptr, "bench");
    Value catalogue = RoutineFrame::Array({});
    for (int c = 0; c < kClasses; ++c) {
      const Value entry = RoutineFrame::NewStruct();
      f.Member(entry, Type) = int64_t(StartType(c));
      catalogue.Set(c, entry);
    }
    f.Global(ItemData) = catalogue;
    f.Global(MaxRodCharge) = RoutineFrame::Array({20, 16, 16, 16, 12, 12});
    f.Call(Inventory_InitData);
    const Value bags = f.Member(f.Global(Inventory), Bags);
    for (int b = 0; b < 6; ++b) f.Member(bags[b], Owns) = true;
    for (int s = 5; s < 15; ++s) f.Member(f.Member(bags[5], Slots)[s].Get(), Locked) = false;
    for (const Held& h : kHeld) {
      const Value slot = f.Member(bags[h.bag], Slots)[h.slot];
      f.Member(slot, ItemClass) = h.cls;
      f.Member(slot, ItemIndex) = h.index;
      f.Member(slot, Amount) = h.amount;
      if (StartType(h.cls) == 1 || StartType(h.cls) == 4)
        f.Member(f.Member(f.Global(Inventory), ItemData)[h.cls].Get(), Owns)[h.index] = true;
    }
    f.Call(Inventory_Update);
  }
  ~World() {
    test::TestReplacements().clear();
    Sprite_TableClear();
  }

 private:
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(kFirstItemObject + kClasses);
    std::vector<bool> empty(records.size(), true);
    for (int c = 0; c < kClasses; ++c) {
      datawin::ObjectRecord& r = records[size_t(kFirstItemObject + c)];
      r.name = "oBenchItem" + std::to_string(c);
      r.sprite = kItemSprite + c;
      r.visible = false;
      empty[size_t(kFirstItemObject + c)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }
  std::vector<uint8_t> file_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

// One stack in bag 5 grows and shrinks by one each pass; every add tidies the full inventory.
void BM_InventoryAddAndUpdateRoutine(benchmark::State& state) {
  World world;
  RoutineFrame f(nullptr, nullptr, "bench");
  const Value at = RoutineFrame::Array({int64_t{5}, 5});
  int64_t added = 0, n = 0;
  for (auto _ : state) added += f.Call(Inventory_Add, 27, 0, (n++ & 1) ? -1 : 1, at).Truthy();
  if (added != state.iterations()) state.SkipWithError("an add was refused");
}
BENCHMARK(BM_InventoryAddAndUpdateRoutine)->Unit(benchmark::kMicrosecond);

// The same records and the same walk in plain C++: the add onto the stack, the transfer of bag
// 5's items (each one's preferred bag looked up, then its bag searched), the compaction of every
// owned bag and the recount of the stacked classes.
struct Slot {
  int cls = -1, index = -1, amount = 0;
  bool locked = false, ignore = false;
};
struct Bag {
  std::vector<Slot> slots;
  bool owns = true;
};
struct Plain {
  std::array<Bag, 6> bags;
  int type[kClasses];
  int totals[kClasses][kIndexes] = {};
  int equippedBag = -1, equippedSlot = -1;

  Plain() {
    const int sizes[6] = {6, 3, 1, 3, 6, 15};
    for (int b = 0; b < 6; ++b) bags[b].slots.resize(size_t(sizes[b]));
    for (int s = 0; s < 5; ++s) bags[5].slots[size_t(s)].ignore = true;
    for (int c = 0; c < kClasses; ++c) type[c] = StartType(c);
    for (const Held& h : kHeld) bags[h.bag].slots[size_t(h.slot)] = {h.cls, h.index, h.amount, false, h.bag == 5 && h.slot < 5};
  }
  int Preferred(int cls, int index) const {
    switch (cls) {
      case 0: case 16: case 24: case 41: case 44: case 46: return 0;
      case 13: case 35: return 1;
      case 36: return index == 4 ? 1 : 5;
      case 5: return 2;
      case 34: return 3;
      case 14: case 23: case 47: return 4;
      default: return 5;
    }
  }
  int Find(int b, int cls, int index) const {
    for (size_t s = 0; s < bags[b].slots.size(); ++s)
      if (bags[b].slots[s].cls == cls && (index == -1 || bags[b].slots[s].index == index)) return int(s);
    return -1;
  }
  int Empty(int b) const {
    for (size_t s = 0; s < bags[b].slots.size(); ++s) {
      const Slot& sl = bags[b].slots[s];
      if (!sl.locked && !sl.ignore && sl.cls == -1) return int(s);
    }
    return -1;
  }
  void Move(int fb, int fs, int tb, int ts) {
    if (equippedBag == fb && equippedSlot == fs) equippedBag = tb, equippedSlot = ts;
    Slot& from = bags[fb].slots[size_t(fs)];
    Slot& to = bags[tb].slots[size_t(ts)];
    to.cls = from.cls, to.index = from.index, to.amount = from.amount;
    from.cls = -1, from.index = -1, from.amount = 0;
  }
  void Update() {
    for (size_t i = 0; i < bags[5].slots.size(); ++i) {
      const Slot& s = bags[5].slots[i];
      if (s.cls == -1 || (s.cls == 49 || s.cls == 4 || s.cls == 50 || s.cls == 15)) continue;
      const int b = Preferred(s.cls, s.index);
      const int key = type[s.cls] == 2 ? -1 : s.index;
      if (b == 5) continue;
      int to = Find(b, s.cls, key);
      if (to < 0) to = Empty(b);
      if (to >= 0) Move(5, int(i), b, to);
    }
    for (int b = 0; b < 6; ++b) {
      std::vector<Slot>& slots = bags[b].slots;
      for (size_t j = 0; j + 1 < slots.size(); ++j) {
        if (slots[j].ignore || slots[j].locked || slots[j].cls != -1) continue;
        for (size_t k = j + 1; k < slots.size(); ++k) {
          if (slots[k].ignore || slots[k].locked || slots[k].cls == -1) continue;
          Move(b, int(k), b, int(j));
          break;
        }
      }
    }
    std::memset(totals, 0, sizeof totals);
    for (const Bag& bag : bags)
      for (const Slot& s : bag.slots)
        if (s.cls != -1 && type[s.cls] == 3) totals[s.cls][s.index] = std::min(totals[s.cls][s.index] + s.amount, 99);
  }
};

void BM_InventoryAddAndUpdatePlain(benchmark::State& state) {
  Plain inv;
  int64_t n = 0;
  for (auto _ : state) {
    Slot& s = inv.bags[5].slots[5];
    s.amount = std::min(std::max(s.amount + ((n++ & 1) ? -1 : 1), 0), 99);
    inv.Update();
    benchmark::DoNotOptimize(inv.totals);
  }
}
BENCHMARK(BM_InventoryAddAndUpdatePlain)->Unit(benchmark::kMicrosecond);

}  // namespace bw::game::inventory_update_bench
