#pragma once
// Test support for the villagers, the quest characters and the Razi: the game's routines over the
// real inventory (a catalogue of the 51 item classes with their start-up types, item class c made
// as object 500 + c), the hero, the dialogue box as a plain object, and recording fakes for
// what the hero, the item spawner, the lights, the music and the message box do. The NPC parent's
// part of a talk is played by the test (its flags set directly), so that each character's own
// events are tested on their own.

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
#include "runner/base/event_context.h"
#include "runner/instance/with_iteration.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/array_access.h"

namespace bw::game::test {

// The calls the fakes saw, as "Name(arg, arg)", and what they answer.
struct VillagerFakeState {
  std::vector<std::string> calls;
  double maxDefence = 0;  // MaxDefensePointsThatExist
};
inline VillagerFakeState& VillagerAnswers() {
  static VillagerFakeState state;
  return state;
}
inline std::string VillagerArgText(const Value& v) {
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_ARRAY) {
    std::string text = "[";
    for (int i = 0; RValue_ArrayElementOrNull(const_cast<RValue*>(v.Raw()), i) != nullptr; ++i)
      text += (i ? ", " : "") + VillagerArgText(v[i]);
    return text + "]";
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v.Real());
  return buf;
}
inline void RecordVillagerCall(const char* name, ScriptFrame& f) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < f.ArgCount(); ++i) text += (i ? ", " : "") + VillagerArgText(f.Arg(i));
  VillagerAnswers().calls.push_back(text + ")");
}
inline int VillagerCallsOf(const std::string& name) {
  int n = 0;
  for (const std::string& c : VillagerAnswers().calls) n += c.rfind(name + "(", 0) == 0;
  return n;
}
inline std::string LastVillagerCallOf(const std::string& name) {
  for (auto it = VillagerAnswers().calls.rbegin(); it != VillagerAnswers().calls.rend(); ++it)
    if (it->rfind(name + "(", 0) == 0) return *it;
  return "";
}

struct VillagerFakeEntry {
  const char* tableName;
  CompiledRoutine routine;
};
inline std::vector<VillagerFakeEntry>& VillagerFakeList() {
  static std::vector<VillagerFakeEntry> list;
  return list;
}
struct VillagerFakeRegistration {
  VillagerFakeRegistration(const char* tableName, CompiledRoutine routine) {
    VillagerFakeList().push_back({tableName, routine});
  }
};
#define VILLAGER_FAKE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(villager_fake_##Name, "bws_Script_" #Name, ::bw::game::test::VillagerFakeRegistration)

class VillagerWorld : public ControllerWorld {
 protected:
  static constexpr int32_t kItemObjects = 500;  // item class c is object 500 + c
  static constexpr int32_t kItemSprites = 700;  // with sprite 700 + c, eight frames
  static constexpr int32_t kBox = 900;          // 16 x 16
  static constexpr int32_t kLetterObject = 188, kRupeeObject = 204, kRaziSplash = 361, kRaziSplashLarge = 359;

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
    VillagerAnswers() = VillagerFakeState();
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    static std::set<std::string> joined;
    TestReplacements().clear();
    for (const VillagerFakeEntry& s : VillagerFakeList()) {
      bool present = false;
      for (int32_t i = 0; i < info.routineCount; ++i) present = present || std::strcmp(info.routines[i].name, s.tableName) == 0;
      for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
        present = present || std::strcmp(r->Entry().name, s.tableName) == 0;
      if (!present && joined.insert(s.tableName).second) new TestRoutineRegistration(s.tableName, s.routine);
      TestReplacements().push_back({s.tableName, s.routine, nullptr});
    }
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Inventory", "__Prisoners"}));
    for (int c = 0; c < 51; ++c) {
      AddObject(kItemObjects + c, ("oTestItem" + std::to_string(c)).c_str())->spriteIndex = kItemSprites + c;
      Sprite(kItemSprites + c, 16, 16, 8);
    }
    for (auto [index, name] :
         {std::pair{asset::oCamera, "oCamera"}, {asset::oTavin, "oTavin"}, {asset::oInventory, "oInventory"},
          {asset::oDialogueBox, "oDialogueBox"}, {asset::oDoor, "oDoor"}, {asset::oSign, "oSign"},
          {asset::oMedallion, "oMedallion"}, {49, "oChessBoard"}, {kLetterObject, "oItem_Letter"},
          {kRupeeObject, "oItem_Rupee"}, {kRaziSplash, "oRaziSplash"}, {kRaziSplashLarge, "oRazi_SplashLarge"},
          {asset::oPrisoner, "oPrisoner"}, {asset::oNPC_OldLady, "oNPC_OldLady"}, {asset::oRazi, "oRazi"},
          {asset::oVillager_Treeman, "oVillager_Treeman"}, {asset::oVillager_King, "oVillager_King"},
          {asset::oVillager_ChessPlayer, "oVillager_ChessPlayer"}, {asset::oVillager_Elder, "oVillager_Elder"},
          {asset::oVillager_TreasureBoy, "oVillager_TreasureBoy"}, {asset::oVillager_Librarian, "oVillager_Librarian"},
          {asset::oVillager_MirrorLady, "oVillager_MirrorLady"},
          {asset::oVillager_ShopKeeper_Potions, "oVillager_ShopKeeper_Potions"},
          {asset::oVillager_Orvessa, "oVillager_Orvessa"}})
      AddObject(index, name);
    // Doors and signs are found by their boxes.
    Sprite_PutTestBox(sprites_, kBox, 16, 16);
    ObjectTable_Find(asset::oDoor)->spriteIndex = kBox;
    ObjectTable_Find(asset::oSign)->spriteIndex = kBox;
    for (const char* name : {"Instances", "Objs_Upper", "Objs_Lower", "ObjsHigher_Upper", "ObjsHighest", "System"})
      AddLayer(name);
    camera_ = Spawn(asset::oCamera);
    hero_ = Spawn(asset::oTavin, 100, 100, g_currentRoom->firstLayer->next);
    Var(hero_, State) = 1;
    Var(hero_, Facing) = 2;
    Var(hero_, FloorLevel) = 1;
    Var(hero_, ItemHolding) = -4;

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
    Glob(DB_Inst) = -4;
    Glob(DB_ExitCode) = 0;
    ASSERT_EQ(CallReporting("Inventory_InitData"), "");
  }
  void TearDown() override {
    TestReplacements().clear();
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  // An event of `object` run as the dispatch runs it, so that its inherited call has a place to
  // climb from (the objects here have no parent: the NPC parent's part is the test's).
  static std::string Event(CInstance* self, const char* event, int number = 0) {
    static const struct {
      const char* name;
      int32_t type;
    } kTypes[] = {{"Create", 0}, {"Destroy", 1}, {"Alarm", 2}, {"Step", 3}, {"Draw", 8}, {"CleanUp", 12}};
    int32_t type = -1;
    for (const auto& t : kTypes)
      if (std::strcmp(t.name, event) == 0) type = t.type;
    EventContextScope scope;
    EventContext_Set({type, number, self->objectIndex});
    const std::string name = "bws_Object_" + std::string(ObjectTable_GetName(self->objectIndex)) + "_" + event +
                             "_" + std::to_string(number);
    return RunEvent(name.c_str(), self);
  }

  // A character as the NPC parent's Create leaves it, then its own Create.
  CInstance* Npc(int32_t object, double x = 300, double y = 200) {
    CInstance* npc = Spawn(object, float(x), float(y), g_currentRoom->firstLayer->next);
    for (VariableName* flag : {&DB_Init, &DB_Init_Child, &DB_Init_GrandChild, &DB_InitDone, &DB_Started,
                               &DB_Started_Child, &DB_Started_GrandChild, &DB_Delay, &DialogueIgnore})
      Var(npc, *flag) = false;
    Var(npc, DB_Delay_Len) = 8;
    Var(npc, DialogueIndex) = 0;
    Var(npc, ResponseIndex) = -1;
    Var(npc, ItemHolding) = -4;
    EXPECT_EQ(Event(npc, "Create"), "");
    return npc;
  }

  // One talk with a character that steers its talk: the parent's signal before the box opens,
  // the box open for a step, then closed with `exitCode`; the character's Step runs at each point.
  // The line the box showed is the Response index chosen at the start (-1 for the ordinary lines).
  int Talk(CInstance* npc, double exitCode) {
    Var(npc, DB_Init_GrandChild) = true;
    EXPECT_EQ(Event(npc, "Step"), "");
    const int shown = Var(npc, ResponseIndex).Int();
    OpenBox();
    EXPECT_EQ(Event(npc, "Step"), "");
    CloseBox(exitCode);
    EXPECT_EQ(Event(npc, "Step"), "");
    return shown;
  }
  CInstance* OpenBox() {
    CInstance* box = Spawn(asset::oDialogueBox, 0, 0);
    Glob(DB_Inst) = box->id;
    return box;
  }
  void CloseBox(double exitCode) {
    Glob(DB_ExitCode) = exitCode;
    CallScript("instance_destroy", {Glob(DB_Inst).Get()});
    room_->PurgeDestroyedInstances(true);
  }

  // The records of the global inventory.
  static Value Inv() { return Glob(InventoryName); }
  // The item in the bag as the end of a hold-up leaves it: in a general slot, and owned.
  static void Carry(int cls, int index = 0) {
    const Value general = Field(Field(Inv(), Bags)[5].Get(), Slots);
    for (int s = 0;; ++s) {
      const Value slot = general[s];
      if (Field(slot, ItemClass).Get() != -1) continue;
      Field(slot, ItemClass) = cls;
      Field(slot, ItemIndex) = index;
      Field(slot, Amount) = 1;
      break;
    }
    const Value state = Field(Inv(), ItemData)[cls].Get();
    if (StartType(cls) == 1) Field(state, Owns)[index] = true;
  }
  static bool Carries(int cls) { return CallScript("Inventory_ItemExists", {cls}).Truthy(); }
  // The object the hero holds up, or -1.
  int HeldObject() {
    const Value held = Var(hero_, ItemHolding);
    CInstance* item = held.Real() >= 0 ? InstanceIdMap_Find(held.Int()) : nullptr;
    return item != nullptr ? item->objectIndex : -1;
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
  inline static BW_VAR(ItemClass);
  inline static BW_VAR(ItemIndex);
  inline static BW_VAR(Amount);
  inline static BW_VAR(Owns);
  inline static BW_VAR(State);
  inline static BW_VAR(Facing);
  inline static BW_VAR(FloorLevel);
  inline static BW_VAR(ItemHolding);
  inline static BW_VAR(DB_Inst);
  inline static BW_VAR(DB_ExitCode);
  inline static BW_VAR(DB_Init);
  inline static BW_VAR(DB_Init_Child);
  inline static BW_VAR(DB_Init_GrandChild);
  inline static BW_VAR(DB_InitDone);
  inline static BW_VAR(DB_Started);
  inline static BW_VAR(DB_Started_Child);
  inline static BW_VAR(DB_Started_GrandChild);
  inline static BW_VAR(DB_Delay);
  inline static BW_VAR(DB_Delay_Len);
  inline static BW_VAR(DialogueIgnore);
  inline static BW_VAR(DialogueIndex);
  inline static BW_VAR(ResponseIndex);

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
