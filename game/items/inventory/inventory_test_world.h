#pragma once
// Test support for the inventory: the game's routines over a catalogue of the 51 item classes with
// their start-up types, item objects whose sprites have six frames (six item indexes per class),
// the hero, the screen objects and the objects item use creates, and recording fakes for the
// item scripts and the hero controller built elsewhere. A fake takes the game's routine's
// place when the game has one and joins the table when it has none, so the tests run the same
// before and after those subsystems arrive.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "runner/instance/with_iteration.h"
#include "runner/sprite/sprite.h"
#include "runner/value/array_access.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::test {

// The calls the fakes saw, as "Name(arg, arg)".
inline std::vector<std::string>& InventoryCalls() {
  static std::vector<std::string> calls;
  return calls;
}
inline std::string InventoryCallText(const Value& v) {
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_ARRAY) {
    std::string text = "[";
    for (int i = 0; RValue_ArrayElementOrNull(const_cast<RValue*>(v.Raw()), i) != nullptr; ++i)
      text += (i ? ", " : "") + InventoryCallText(v[i]);
    return text + "]";
  }
  if (v.Kind() == KIND_OBJECT) return "object";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v.Real());
  return buf;
}
inline void RecordInventoryCall(const char* name, ScriptFrame& f) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < f.ArgCount(); ++i) text += (i ? ", " : "") + InventoryCallText(f.Arg(i));
  InventoryCalls().push_back(text + ")");
}
inline int InventoryCallsOf(const std::string& name) {
  int n = 0;
  for (const std::string& c : InventoryCalls()) n += c.rfind(name + "(", 0) == 0;
  return n;
}

// What the fakes answer; SetUp puts back these defaults.
struct InventoryAnswers {
  bool canUse = true;       // Item_CanUse
  bool canConsume = false;  // Item_CanConsume
  bool consume = true;      // Item_Consume
  double healthAdded = 1;   // HealthAdd
  std::set<std::string> pressed;  // input_check_pressed
  std::set<std::string> held;     // input_check
};
inline InventoryAnswers& InvAnswers() {
  static InventoryAnswers answers;
  return answers;
}

struct InventoryFake {
  const char* tableName;
  CompiledRoutine routine;
};
inline std::vector<InventoryFake>& InventoryFakes() {
  static std::vector<InventoryFake> list;
  return list;
}
struct InventoryFakeRegistration {
  InventoryFakeRegistration(const char* tableName, CompiledRoutine routine) {
    InventoryFakes().push_back({tableName, routine});
  }
};
#define INVENTORY_FAKE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(inventory_fake_##Name, "bws_Script_" #Name, ::bw::game::test::InventoryFakeRegistration)

class InventoryWorld : public ControllerWorld {
 protected:
  static constexpr int32_t kItemObjects = 500;  // item class c is object 500 + c
  static constexpr int32_t kItemSprites = 700;  // with sprite 700 + c, six frames
  static constexpr int kIndexes = 6;

  // The catalogue types the classes have at start-up.
  static int StartType(int cls) {
    static const std::set<int> t0 = {2, 12, 17, 18, 20, 26, 40, 42, 43};
    static const std::set<int> t2 = {7, 16, 24, 41, 44, 46};
    static const std::set<int> t3 = {1, 5, 13, 14, 23, 27, 33, 35, 47, 48};
    if (t0.count(cls)) return 0;
    if (t2.count(cls)) return 2;
    if (t3.count(cls)) return 3;
    if (cls == 8 || cls == 39) return 4;
    if (cls == 36 || cls == 45) return 5;
    return 1;
  }

  void SetUp() override {
    try {
      Prepare();
    } catch (const VxBWSException& e) {
      FAIL() << testing_io::ThrownMessage(e.Value());
    }
  }
  void Prepare() {
    ControllerWorld::SetUp();
    InventoryCalls().clear();
    InvAnswers() = InventoryAnswers();
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    static std::set<std::string> joined;
    TestReplacements().clear();
    for (const InventoryFake& s : InventoryFakes()) {
      // Another test world may have joined a routine of the name already: the replacement wins.
      bool present = false;
      for (int32_t i = 0; i < info.routineCount; ++i) present = present || std::strcmp(info.routines[i].name, s.tableName) == 0;
      for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
        present = present || std::strcmp(r->Entry().name, s.tableName) == 0;
      if (!present && joined.insert(s.tableName).second) new TestRoutineRegistration(s.tableName, s.routine);
      TestReplacements().push_back({s.tableName, s.routine, nullptr});
    }
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Inventory"}));
    for (int c = 0; c < 51; ++c) {
      AddObject(kItemObjects + c, ("oTestItem" + std::to_string(c)).c_str())->spriteIndex = kItemSprites + c;
      Sprite(kItemSprites + c, 16, 16, kIndexes);
    }
    for (auto [index, name] : {std::pair{asset::oCamera, "oCamera"}, {asset::oHUD, "oHUD"}, {asset::oInventory, "oInventory"},
                               {158, "oInventoryFull"}, {asset::oTavin, "oTavin"}, {19, "oBomb"}, {23, "oBoomerang"},
                               {47, "oMagicCape"}, {144, "oGemstone"}, {148, "oHookshot"}, {212, "oItem"},
                               {222, "oMedallion"}, {239, "oOrb"}, {273, "oRodCharger"}, {344, "oWishingStone"},
                               {asset::oDialogueBox, "oDialogueBox"}})
      AddObject(index, name);
    for (const char* name : {"Instances", "Objs_Upper", "ObjsHigher_Upper", "ObjsHigher_Lower", "System"}) AddLayer(name);
    camera_ = Spawn(asset::oCamera);
    Var(camera_, X) = 1000;
    Var(camera_, Y) = 2000;
    hero_ = Spawn(asset::oTavin, 100, 100, g_currentRoom->firstLayer->next);
    Var(hero_, State) = 1;
    Var(hero_, Facing) = 2;
    Var(hero_, FloorLevel) = 1;
    Var(hero_, StarActive) = false;
    Var(hero_, ItemHolding) = -4;
    Var(hero_, InDoor_BlockItem) = false;
    Var(hero_, InDoor_House) = false;
    Var(hero_, InDoor_Aligned) = true;
    Var(hero_, InDoor_Facing) = false;

    Value catalogue = Array({});
    for (int c = 0; c < 51; ++c) {
      Value entry = Struct();
      Field(entry, Type) = int64_t(StartType(c));
      Field(entry, CanEquip) = true;
      Field(entry, CanUse) = true;
      Field(entry, CanDrop) = true;
      catalogue.Set(c, entry);
    }
    Glob(ItemData) = catalogue;
    Glob(MaxRodCharge) = Array({20, 16, 16, 16, 12, 12});
    Glob(Paused) = false;
    ASSERT_EQ(CallReporting("Inventory_InitData"), "");
  }
  void TearDown() override {
    TestReplacements().clear();
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  // The records of the global inventory.
  static Value Inv() { return Glob(InventoryName); }
  static Value Bag(int bag) { return Field(Inv(), Bags)[bag]; }
  static Value SlotOf(int bag, int slot) { return Field(Bag(bag), Slots)[slot]; }
  static VariableRef ItemState(int cls, VariableName& field) { return Field(Field(Inv(), ItemData)[cls].Get(), field); }
  static VariableRef CatalogueType(int cls) { return Field(Glob(ItemData)[cls].Get(), Type); }
  // Puts an item into a slot directly, as a saved game would hold it.
  static void Put(int bag, int slot, int cls, int index, double amount = 0) {
    const Value s = SlotOf(bag, slot);
    Field(s, ItemClass) = cls;
    Field(s, ItemIndex) = index;
    Field(s, Amount) = amount;
  }
  // What a slot holds, as "class:index:amount" ("-" when empty).
  static std::string Holds(int bag, int slot) {
    const Value s = SlotOf(bag, slot);
    if (Field(s, ItemClass).Get() == -1) return "-";
    return std::to_string(Field(s, ItemClass).Int()) + ":" + std::to_string(Field(s, ItemIndex).Int()) + ":" +
           std::to_string(Field(s, Amount).Int());
  }
  // The general slots of bag 5 from slot 5, `n` of them unlocked.
  static void Unlock(int n) {
    for (int s = 5; s < 5 + n; ++s) Field(SlotOf(5, s), Locked) = false;
  }
  static std::string Address(const Value& a) { return InventoryCallText(a); }
  static bool Alive(CInstance* inst) {
    return inst != nullptr && InstanceIdMap_Find(inst->id) != nullptr && (inst->instanceFlags & INSTANCE_DESTROYED) == 0;
  }
  static int Count(int object) {
    int n = 0;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      n += i->objectIndex == object && Instance_CountsForWith(i);
    return n;
  }
  static CInstance* First(int object) {
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Instance_CountsForWith(i)) return i;
    return nullptr;
  }

  inline static BW_VAR_AS(InventoryName, "Inventory");
  inline static BW_VAR(ItemData);
  inline static BW_VAR(Type);
  inline static BW_VAR(CanEquip);
  inline static BW_VAR(CanUse);
  inline static BW_VAR(CanDrop);
  inline static BW_VAR(MaxRodCharge);
  inline static BW_VAR(Paused);
  inline static BW_VAR(Bags);
  inline static BW_VAR(Slots);
  inline static BW_VAR(SlotCount);
  inline static BW_VAR(ItemClass);
  inline static BW_VAR(ItemIndex);
  inline static BW_VAR(Amount);
  inline static BW_VAR(Owns);
  inline static BW_VAR(Index);
  inline static BW_VAR(Locked);
  inline static BW_VAR(Ignore);
  inline static BW_VAR(Enabled);
  inline static BW_VAR(Status);
  inline static BW_VAR(Position);
  inline static BW_VAR(SlotSelected);
  inline static BW_VAR(SlotEquiped);
  inline static BW_VAR(X);
  inline static BW_VAR(Y);
  inline static BW_VAR(State);
  inline static BW_VAR(Facing);
  inline static BW_VAR(FloorLevel);
  inline static BW_VAR(StarActive);
  inline static BW_VAR(ItemHolding);
  inline static BW_VAR(InDoor_BlockItem);
  inline static BW_VAR(InDoor_House);
  inline static BW_VAR(InDoor_Aligned);
  inline static BW_VAR(InDoor_Facing);

  CInstance* camera_ = nullptr;
  CInstance* hero_ = nullptr;

 private:
  void Sprite(int32_t index, int32_t w, int32_t h, int32_t frames) {
    auto s = std::make_unique<CSprite>();
    s->width = w;
    s->height = h;
    s->frameCount = frames;
    SpriteTable_Put(index, s.get());
    sprites_.push_back(std::move(s));
  }
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::test
