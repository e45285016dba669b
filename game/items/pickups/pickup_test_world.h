/*
 * Builds a small game world for each test and logs what the code under test asks of other
 * subsystems. Fakes register themselves during static initialisation; SetUp then resets the log
 * and the answers, puts the fakes in place, loads the object table and adds sprites, layers and
 * the globals the pickups read. A test makes instances with Pickup or Make, drives them with
 * Event, Step or EndStep, and checks their variables or the logged text. The log, the answers and
 * the replacements are shared by the whole process, so they must be reset between tests.
 */
#pragma once
// Test support for the pickups and the item rules: the game's routines with the item objects at
// the game's indices and their events bound (so inherited events climb to oItem), the hero, the
// arrow and the wall, the dungeon room's object layers, and recording fakes for the routines
// of subsystems built elsewhere (item catalogue, hero, floors). A fake takes the game's
// routine's place when the game has one and joins the table when it has none.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/compiled_code.h"
#include "runner/value/array_results.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::pickup_test {

// The fakes' calls, as "Name(arg, arg)".
inline std::vector<std::string>& Calls() {
  // A static local of an inline function is one object for the whole program, so fakes and tests
  // compiled in different files share this list.
  static std::vector<std::string> calls;
  return calls;
}
inline std::string Text(const Value& v) {
  // Strings are returned as they are, without quotes, so the text "5" and the number 5 look the
  // same in the log.
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_ARRAY) {
    std::string text = "[";
    const int32_t n = ArrayValue_Length(v.Raw());
    // Arrays recurse, so nested ones print as nested brackets: {1, 0.8, 0.2} becomes "[1, 0.8,
    // 0.2]" and an empty array "[]".
    for (int32_t i = 0; i < n; ++i) text += (i ? ", " : "") + Text(v[i]);
    return text + "]";
  }
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros: 1.0 prints as "1" and 0.1 + 0.2 as
  // "0.3". Values that differ only beyond the sixth digit therefore compare equal in the log.
  std::snprintf(buf, sizeof buf, "%g", v.Real());
  return buf;
}
inline void Record(const char* name, ScriptFrame& f) {
  std::string text = std::string(name) + "(";
  // Only the arguments actually passed are written, separated by a comma and a space; a call
  // without arguments is logged as "Name()".
  for (int i = 0; i < f.ArgCount(); ++i) text += (i ? ", " : "") + Text(f.Arg(i));
  Calls().push_back(text + ")");
}
// Counts by name whatever the arguments. The added "(" keeps Lighting_UpdateLight from counting
// Lighting_UpdateLight_Pos.
inline int CallsOf(const std::string& name) {
  int n = 0;
  for (const std::string& c : Calls())
    if (c.rfind(name + "(", 0) == 0) ++n;
  return n;
}
// The whole text must match, spacing and number format included, so write 1 and not 1.0 in an
// expected call.
inline bool Called(const std::string& call) {
  for (const std::string& c : Calls())
    if (c == call) return true;
  return false;
}

// What the fakes answer; SetUp puts back these defaults.
struct Answers {
  bool overHole = false;     // Item_OverHole
  bool pond = false;         // Item_CheckPondWater
  bool treasure = true;      // FromAnyTreasure
  bool treasureChest = true; // FromAnyTreasureChest
  bool itemGet = true;       // Item_Get
  bool pendant = false;      // Pendant_Check
  bool priceCurse = false;   // Curse_Check(7)
  double availableIndex = -1;  // Item_PickAvailableIndex
  double rupeeAmount = 7;      // Rupee_PickAmount
  double lightIndex = 5;       // Lighting_CreateLight
  bool pieceOwned = true;      // Inventory_ItemExists
};
inline Answers& Answer() {
  // Shared with the fakes, which read it at the moment they are called; a test can change an
  // answer between two steps. Set it before Pickup if the Create event depends on it.
  static Answers answers;
  return answers;
}

// Pairs a routine with its name in the game's routine table, such as "bws_Script_Item_Get"; SetUp
// matches on that name.
struct Fake {
  const char* tableName;
  CompiledRoutine routine;
};
inline std::vector<Fake>& Fakes() {
  // Registrations run before main, in an order that is not fixed between source files. The static
  // local is built on first use, so the list exists for whichever registration comes first.
  static std::vector<Fake> list;
  return list;
}
struct FakeRegistration {
  // Constructing the object is the whole registration; it holds nothing itself. The name pointer
  // is kept as given, so it must stay valid for the whole run, as a string literal does.
  FakeRegistration(const char* tableName, CompiledRoutine routine) { Fakes().push_back({tableName, routine}); }
};
#define PICKUP_FAKE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(pickup_fake_##Name, "bws_Script_" #Name, ::bw::game::pickup_test::FakeRegistration)
// An object event of another subsystem, for the tests: `PICKUP_EVENT_FAKE(oArrow, Create, 0)`.
#define PICKUP_EVENT_FAKE(Obj, Event, N)                                      \
  BW_GAME_SCRIPT_ROUTINE_(pickup_fake_##Obj##_##Event##_##N,                  \
                          "bws_Object_" #Obj "_" #Event "_" #N,                  \
                          ::bw::game::pickup_test::FakeRegistration)

class PickupWorld : public test::ControllerWorld {
 protected:
  static constexpr int32_t kBox = 900;  // 16 x 16, origin top left
  static constexpr int32_t kFrames = 903;  // 16 x 16 with 4 frames, for the kinds that show levels
  static constexpr int32_t kStar = 904;    // 16 x 16 with 8 frames

  // One row of the object table. A parent of -1 means none; a parent of 212 is oItem, where
  // event_inherited and events missing from the row are looked for.
  struct Obj {
    int32_t index;
    const char* name;
    int32_t parent;
    int32_t sprite;
    std::vector<std::pair<int32_t, int32_t>> events;  // (type, subtype)
  };
  static const std::vector<Obj>& Objects() {
    // Each event listed needs a routine called bws_Object_<name>_<event>_<subtype>, or loading
    // records a test failure. For example {3, 2} under oItem_Rupee asks for
    // bws_Object_oItem_Rupee_Step_2. Listing an event that the object lacks, or leaving out one it
    // has, changes what event_inherited reaches.
    static const std::vector<Obj> objects = {
        {15, "oArrow", -1, kBox, {{0, 0}}},
        {64, "oDialogueBox", -1, -1, {}},
        {160, "oItem_Arrows", 212, kBox, {{0, 0}, {3, 2}}},
        {163, "oItem_Bombs", 212, kBox, {{0, 0}, {3, 2}}},
        {166, "oItem_Bow", 212, kFrames, {{0, 0}}},
        {167, "oItem_Cane", 212, kBox, {{0, 0}}},
        {171, "oItem_Coupon", 212, kBox, {{0, 0}}},
        {172, "oItem_Crystal", 212, kBox, {{0, 0}, {3, 0}, {12, 0}}},
        {173, "oItem_Fairy", 212, kBox, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {8, 0}}},
        {174, "oItem_Food", 212, kBox, {{0, 0}, {3, 1}}},
        {176, "oItem_Gem", 212, kBox, {{0, 0}}},
        {184, "oItem_Key", 212, kBox, {{0, 0}}},
        {185, "oItem_Vuderedo_Main", -1, kBox, {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {3, 0}, {8, 0}, {12, 0}}},
        {186, "oItem_Vuderedo", 212, kBox, {{0, 0}}},
        {196, "oItem_Orb", 212, kBox, {{0, 0}}},
        {200, "oItem_Potion", 212, kBox, {{0, 0}}},
        {203, "oItem_Rod", 212, kBox, {{0, 0}}},
        {199, "oItem_Pop", 212, kBox, {{0, 0}}},
        {204, "oItem_Rupee", 212, kBox, {{0, 0}, {3, 2}}},
        {205, "oItem_Shield", 212, kFrames, {{0, 0}}},
        {206, "oItem_Star", 212, kStar, {{0, 0}, {1, 0}, {3, 0}}},
        {208, "oItem_Sword", 212, kFrames, {{0, 0}}},
        {209, "oItem_Treasure", 212, kBox, {{0, 0}, {8, 0}}},
        {212, "oItem", -1, kBox, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {8, 0}}},
        {218, "oTavin", -1, kBox, {}},
        {252, "oPuff", -1, kBox, {}},
        {285, "oSparkle", -1, kBox, {}},
        {337, "oWall", -1, kBox, {}},
    };
    return objects;
  }

  // Names the global scripts to load; being virtual, it lets a derived fixture load a different
  // set.
  virtual std::vector<std::string> GlobalScripts() const { return {"__Coupons", "__Gems", "__Bombs", "__Arrows", "__Bow"}; }

  void SetUp() override {
    ControllerWorld::SetUp();
    Calls().clear();
    // A fresh Answers undoes whatever the previous test changed.
    Answer() = Answers();
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    // Outlives the single test because the added routines do too: SetUp runs once per test, and
    // without this set the same fake would join the routine table again each time.
    static std::set<std::string> added;
    test::TestReplacements().clear();
    for (const Fake& s : Fakes()) {
      bool inGame = false;
      // Compared with the game's own routines alone, since info was filled before any fake was
      // added in this call.
      for (int32_t i = 0; i < info.routineCount; ++i)
        if (std::strcmp(info.routines[i].name, s.tableName) == 0) inGame = true;
      if (!inGame && added.insert(s.tableName).second) new test::TestRoutineRegistration(s.tableName, s.routine);
      // Each fake is listed as a replacement, whether the game has the routine or not. The list
      // was cleared just before the loop, so no entry is doubled.
      test::TestReplacements().push_back({s.tableName, s.routine, nullptr});
    }
    // Has to follow the loop above: WriteObjects looks up event routines by name, and the arrow's
    // Create event may exist only as a fake.
    ASSERT_TRUE(Load(GlobalScripts(), [](datawin::Writer& w) { WriteObjects(w); }));
    Sprite(kBox, 1);
    Sprite(kFrames, 4);
    Sprite(kStar, 8);
    // The pointers are kept by name so that Pickup and Make can place instances and LayerOf can
    // name the layer of one.
    for (const char* name : {"Instances", "Objs_Upper", "Objs_Lower", "ObjsHigher_Upper", "ObjsHigher_Lower",
                             "ObjsHighest", "System"})
      layers_[name] = AddLayer(name);
    // Script comparisons treat numbers closer than this as equal, which matters to code that steps
    // by fractions such as 0.1.
    CallScript("math_set_epsilon", {0.000001});
    Glob(Paused) = false;
    Value room = Struct();
    Field(room, x) = 512;
    Field(room, y) = 256;
    Glob(CurrentRoom) = room;
    Glob(Inventory) = InventoryRecord();
  }
  void TearDown() override {
    test::TestReplacements().clear();
    // The table is emptied before the sprites owned by sprites_ are freed, so it is not left
    // referring to freed ones.
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  // A pickup of the object at (x, y) as the spawner makes it: From and FloorLevel before its
  // Create event, the spawn type after it.
  CInstance* Pickup(int32_t object, double px, double py, double from = 23, int64_t spawnType = 0,
                    const char* layer = "ObjsHigher_Upper") {
    // Spawn runs no Create event, which leaves room to set variables first. The layer must be one
    // that SetUp added: operator[] would insert a null entry for any other name.
    CInstance* inst = Spawn(object, float(px), float(py), layers_[layer]);
    Var(inst, From) = from;
    Var(inst, FloorLevel) = 1;
    Event(inst, 0, 0);
    Var(inst, SpawnType) = spawnType;
    // For type 0 the two flags stay as the Create event left them; any other type starts the
    // pickup in its spawn animation.
    if (spawnType != 0) {
      Var(inst, Spawning) = true;
      Var(inst, SpawnAnimationInit) = true;
    }
    return inst;
  }
  // A plain instance (no Create event run) at (x, y).
  CInstance* Make(int32_t object, double px = 0, double py = 0, const char* layer = "Instances") {
    return Spawn(object, float(px), float(py), layers_[layer]);
  }
  static void Event(CInstance* inst, int32_t type, int32_t subtype) {
    // The instance is both self and other, and the search starts at its own object, so an event it
    // does not define is taken from its parent.
    PerformEvent(inst, inst, inst->objectIndex, type, subtype);
  }
  static void Step(CInstance* inst) { Event(inst, 3, 0); }
  // Subtype 2 of the step event is End Step, where the coin draws its value.
  static void EndStep(CInstance* inst) { Event(inst, 3, 2); }
  static bool Alive(CInstance* inst) {
    // Both checks are needed because an instance can be marked destroyed while its id is still in
    // the map.
    return InstanceIdMap_Find(inst->id) != nullptr && (inst->instanceFlags & INSTANCE_DESTROYED) == 0;
  }
  static double Num(CInstance* inst, VariableName& v) { return Var(inst, v).Real(); }
  std::string LayerOf(CInstance* inst) const {
    for (const auto& [name, l] : layers_)
      if (Var(inst, layer).Real() == CallScript("layer_get_id", {name.c_str()}).Real()) return name;
    return "?";
  }

  // The player's record: 51 item states (Index -1, Amount 0), six bags of slots, nothing equipped.
  static Value InventoryRecord() {
    Value states = Array({});
    // The position in the array is the item class, so classes 0 to 50 have a state.
    for (int c = 0; c < 51; ++c) {
      Value s = Struct();
      Field(s, Amount) = 0;
      Field(s, Index) = -1;
      states.Set(c, s);
    }
    Value bags = Array({});
    for (int b = 0; b < 6; ++b) {
      Value slots = Array({});
      for (int i = 0; i < 8; ++i) {
        Value slot = Struct();
        // Each of the eight slots starts with class -1, the same -1 that SlotEquiped uses for
        // nothing equipped.
        Field(slot, ItemClass) = -1;
        Field(slot, ItemIndex) = 0;
        slots.Set(i, slot);
      }
      Value bag = Struct();
      Field(bag, Slots) = slots;
      bags.Set(b, bag);
    }
    Value inv = Struct();
    Field(inv, ItemData) = states;
    Field(inv, Bags) = bags;
    Field(inv, SlotEquiped) = Array({-1, -1});
    return inv;
  }
  // Puts an item of that class and index in bag 1, slot 2 and equips it.
  static void Equip(int cls, int index) {
    // Structs are held by reference, so writing through this const copy changes the slot inside
    // the global inventory.
    const Value slot = Field(Field(Glob(Inventory), Bags)[1].Get(), Slots)[2].Get();
    Field(slot, ItemClass) = cls;
    Field(slot, ItemIndex) = index;
    // The pair is bag first and slot second, matching the slot filled above.
    Field(Glob(Inventory), SlotEquiped) = Array({1, 2});
  }
  static VariableRef ItemState(int cls, VariableName& field) {
    // Returns a reference and not a value, so a test can assign to the state as well as read it.
    return Field(Field(Glob(Inventory), ItemData)[cls].Get(), field);
  }

  inline static BW_VAR(Paused);
  inline static BW_VAR(CurrentRoom);
  inline static BW_VAR(Inventory);
  inline static BW_VAR(ItemData);
  inline static BW_VAR(Bags);
  inline static BW_VAR(Slots);
  inline static BW_VAR(ItemClass);
  inline static BW_VAR(ItemIndex);
  inline static BW_VAR(SlotEquiped);
  inline static BW_VAR(Amount);
  inline static BW_VAR(Index);
  inline static BW_VAR(From);
  inline static BW_VAR(FloorLevel);
  inline static BW_VAR(SpawnType);
  inline static BW_VAR(Spawning);
  inline static BW_VAR(SpawnAnimationInit);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  inline static BW_BUILTIN_VAR(layer);

  std::map<std::string, RoomLayer*> layers_;

 private:
  void Sprite(int32_t index, int32_t frames) {
    // The origin is 0, 0, so an instance at (100, 60) covers 16 pixels right and down from there
    // and has its centre at (108, 68).
    Sprite_PutTestBox(sprites_, index, 16, 16, 0, 0, frames);
  }
  static std::optional<int32_t> Code(const std::string& name) {
    CompiledCodeInfo info;
    test::FillWithTestRoutines(&info);
    // The position in the table is the code number that the object record stores. The table is
    // filled anew for each lookup, so it includes the fakes registered so far.
    for (int32_t i = 0; i < info.routineCount; ++i)
      if (name == info.routines[i].name) return i;
    ADD_FAILURE() << "no routine " << name;
    return std::nullopt;
  }
  static void WriteObjects(datawin::Writer& w) {
    // Indexed by event type: 0 is Create, 3 is Step, 8 is Draw, 12 is CleanUp. Types with an empty
    // word have no name here, so an object using one needs its word filled in first.
    const char* const words[] = {"Create", "Destroy", "Alarm", "Step", "", "", "", "", "Draw", "", "", "", "CleanUp"};
    // Records are placed by object index, so each index in Objects() must be below 341; raise the
    // size before adding a higher one.
    std::vector<datawin::ObjectRecord> records(341);
    // Starts with each index marked as a gap; the loop clears the mark for the objects that exist,
    // which keeps the others at the game's own numbers.
    std::vector<bool> empty(records.size(), true);
    for (const Obj& o : Objects()) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.sprite = o.sprite;
      r.parent = o.parent;
      r.visible = false;
      for (auto [type, subtype] : o.events)
        r.events.push_back({type, subtype,
                            Code(std::string("bws_Object_") + o.name + "_" + words[type] + "_" + std::to_string(subtype))});
      empty[size_t(o.index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::pickup_test
