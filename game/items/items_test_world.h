/*
 * Builds a fresh item world for each test and lets the test steer and watch its fakes. SetUp
 * enters the fakes, has DungeonRoomWorld build its world, then fills the globals, runs
 * Items_InitData and last makes the inventory from that catalogue. A test sets a global such as
 * TestMaxAttack before calling a routine, and the matching fake returns it. Several fakes also log
 * into TestCalls or TestMessages, which Calls() and Messages() read back as strings.
 */
#pragma once
// Test support for the item routines: the dungeon room's world (tilemaps, walls, the hero) with
// the item objects under the item parent, the ponds, splashes and responders, the catalogue built
// by Items_InitData, a small inventory record per class, and simple fakes for what other
// subsystems answer (curses, the hero's attack and defence, the inventory's queries, message
// boxes, enemy states). A fake replaces the game's routine of that name when there is one, so
// the suites do not change with what other branches build.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/world/dungeon_room_test_world.h"

namespace bw::game::test {

namespace items_world {

inline BW_VAR(Class);
inline BW_VAR(Index);
inline BW_VAR(Amount);
inline BW_VAR(Setup);
inline BW_VAR(From);
inline BW_VAR(FloorLevel);
inline BW_VAR(FloorLevelStr);
inline BW_VAR(z);
inline BW_VAR(y_base);
inline BW_VAR(InWater);
inline BW_VAR(State);
inline BW_VAR(Cursed);
inline BW_VAR(CurseEffect);
// From here to TestSpawnIndex the globals hold answers a test chooses; TestMessages and TestCalls
// are arrays the fakes append to. SetUp resets them all, so a value set in one test does not carry
// over.
inline BW_VAR(TestMaxAttack);
inline BW_VAR(TestMaxDefense);
inline BW_VAR(TestLockedSlot);
inline BW_VAR(TestFoodHearts);
inline BW_VAR(TestSpawnIndex);
inline BW_VAR(TestMessages);
inline BW_VAR(TestCalls);
inline BW_VAR(Inventory);
inline BW_VAR(ItemData);
inline BW_VAR(Owns);
inline BW_VAR(Index_Max);
inline BW_VAR(Type);
inline BW_VAR(Spawning);
inline BW_VAR(SpawnAnimationInit);
inline BW_VAR(Alpha);
inline BW_VAR(ChallengeOptions);
inline BW_VAR(Challenges);
inline BW_VAR(Swordless);
inline BW_VAR(Level);
inline BW_VAR(RoomsVistedPercent);
inline BW_VAR(ShopBagSlotsCreated);
inline BW_VAR(ShopHeartPiecesCreated);
inline BW_VAR(ShopKeysCreated);
inline BW_VAR(ShopArrowsCreated);
inline BW_VAR(GemsInWater);
inline BW_BUILTIN_VAR(object_index);
inline BW_FUNCTION(ItemClassFromObjIndex);
inline BW_FUNCTION(array_push);
inline BW_FUNCTION(string);
inline BW_FUNCTION(array_length);

// A routine of a test that is not entered in any table by itself: Stand() enters it.
struct UnlistedRoutine {
  UnlistedRoutine(const char*, CompiledRoutine) {}
};

// Notes a call as text in the global TestCalls ("Name(a,b)").
inline void Note(RoutineFrame& f, const char* name, const ScriptFrame& s) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < s.ArgCount(); ++i) {
    if (i > 0) text += ",";
    // The runner's string function makes the text, so a test that expects an instance in the log
    // must build its part with string too. Arguments 44 and 3 are logged as "(44,3)" after the
    // name.
    const Value v = f.Call(string, s.Arg(i));
    text += v.Text() != nullptr ? v.Text() : "";
  }
  text += ")";
  f.Call(array_push, RoutineFrame::Global(TestCalls).Get(), text.c_str());
}

}  // namespace items_world

// Defines items_fake_Name under the script name bws_Script_Name. The definition alone has no
// effect: a new fake also needs its Stand line in SetUp.
#define BW_ITEMS_FAKE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(items_fake_##Name, "bws_Script_" #Name, ::bw::game::test::items_world::UnlistedRoutine)

using namespace items_world;

// Each test file has its own copies: the fakes are entered by address, never by symbol.
namespace {

// True only while Cursed is set and CurseEffect equals the number asked for, so a test must set
// both globals.
BW_ITEMS_FAKE(Curse_Check) { Return(Global(Cursed).Truthy() && Global(CurseEffect).Get() == Arg(0)); }
BW_ITEMS_FAKE(Curse_CheckTask) { Note(*this, "Curse_CheckTask", *this); }
BW_ITEMS_FAKE(Curse_Done) {}
// Looks at the first argument alone, with a fixed limit: 4 gives false, 5 gives true.
BW_ITEMS_FAKE(AttackOrDefenseTooHigh) { Return(Arg(0) >= Value(5)); }
BW_ITEMS_FAKE(MaxAttackPointsThatExist) { Return(Global(TestMaxAttack).Get()); }
BW_ITEMS_FAKE(MaxDefensePointsThatExist) { Return(Global(TestMaxDefense).Get()); }
BW_ITEMS_FAKE(Inventory_FindLockedSlot) { Return(Global(TestLockedSlot).Get()); }
// The caps of classes 1 and 5 depend on the first Owns flag of records 0 and 4: 80 instead of 40,
// and 16 instead of 8. Those two records therefore need an Owns array; every other class gets 99.
BW_ITEMS_FAKE(Inventory_MaxAmount) {
  const Value records = Member(Global(Inventory), ItemData);
  if (Arg(0) == Value(1)) return Return(Member(records[0], Owns)[0].Truthy() ? 80 : 40);
  if (Arg(0) == Value(5)) return Return(Member(records[4], Owns)[0].Truthy() ? 16 : 8);
  Return(99);
}
// Reports success whatever is added and leaves the inventory records as they were, so a test
// checks the logged call and not the amounts.
BW_ITEMS_FAKE(Inventory_Add) {
  Note(*this, "Inventory_Add", *this);
  Return(true);
}
BW_ITEMS_FAKE(Inventory_DeleteItemClass) { Note(*this, "Inventory_DeleteItemClass", *this); }
BW_ITEMS_FAKE(FoodHearts) { Return(Global(TestFoodHearts).Get()); }
// Logs the call and also sets State on the calling instance, so both can be checked.
// Enemy_UpdateState below sets State without a log entry.
BW_ITEMS_FAKE(UpdateState) {
  Note(*this, "UpdateState", *this);
  Self(State) = Arg(0);
}
BW_ITEMS_FAKE(TavinBounceBack) { Note(*this, "TavinBounceBack", *this); }
BW_ITEMS_FAKE(Enemy_UpdateState) { Self(State) = Arg(0); }
BW_ITEMS_FAKE(Beamos_DestroyLaserLights) { Note(*this, "Beamos_DestroyLaserLights", *this); }
BW_ITEMS_FAKE(MsgBox) { Call(array_push, Global(TestMessages).Get(), Arg(0)); }
// Adds up slots 0 to 9, so the pond passed in needs a GemsInWater array of ten. One gem of kind 3
// and one of kind 7 give 2.
BW_ITEMS_FAKE(GemsInPond) {
  Value total = 0;
  for (int k = 0; k < 10; ++k) total += Member(Arg(0), GemsInWater)[k].Get();
  Return(total);
}
// The combination is the same pair of zeros for any pond; the logged argument shows which pond was
// asked about.
BW_ITEMS_FAKE(GetGemCombo) {
  Note(*this, "GetGemCombo", *this);
  Return(Array({0, 0}));
}

// The item parent's creation as far as these suites need it: the class from the object, the
// variant the test chose, one of each, nothing set up, on the ground and visible.
struct ItemCreateForTests_Frame : RoutineFrame {
  using RoutineFrame::RoutineFrame;
  // FloorLevel is not written here, so a value the spawner gave the instance before this event
  // survives it. FloorLevelStr does get a fixed "Upper", whatever that floor is.
  void Body() {
    Self(Class) = Call(ItemClassFromObjIndex, Self(object_index).Get());
    // Read at creation, so a test must set TestSpawnIndex before it spawns; later changes do not
    // reach items that already exist.
    Self(Index) = Global(TestSpawnIndex).Get();
    Self(Amount) = 1;
    Self(Setup) = false;
    Self(z) = 0;
    Self(y_base) = 0;
    Self(InWater) = false;
    Self(FloorLevelStr) = "Upper";
    Self(Spawning) = false;
    Self(SpawnAnimationInit) = false;
    Self(Alpha) = 1;
  }
};
inline void ItemCreateForTests(CInstance* self, CInstance* other) {
  ItemCreateForTests_Frame frame(self, other, "bws_Object_oItem_Create_0");
  frame.Body();
}

}  // namespace

// The item object of each class 0-50, as the game's data file numbers them.
inline constexpr int32_t kItemObjects[] = {159, 160, 161, 164, 162, 163, 165, 166, 167, 168, 169, 172, 173,
                                           174, 176, 177, 178, 179, 180, 181, 184, 182, 183, 186, 187, 188,
                                           190, 189, 191, 192, 193, 194, 195, 196, 197, 199, 200, 201, 202,
                                           203, 204, 205, 206, 207, 208, 209, 210, 211, 171, 175, 198};

class ItemsWorld : public DungeonRoomWorld {
 protected:
  static constexpr int32_t kShop = 278;

  void SetUp() override {
    // The list is shared by all tests in the program, and each Stand may append to it, so it is
    // emptied before the fakes are entered again.
    TestReplacements().clear();
    Stand("Curse_Check", &items_fake_Curse_Check);
    Stand("Curse_CheckTask", &items_fake_Curse_CheckTask);
    Stand("Curse_Done", &items_fake_Curse_Done);
    Stand("AttackOrDefenseTooHigh", &items_fake_AttackOrDefenseTooHigh);
    Stand("MaxAttackPointsThatExist", &items_fake_MaxAttackPointsThatExist);
    Stand("MaxDefensePointsThatExist", &items_fake_MaxDefensePointsThatExist);
    Stand("Inventory_FindLockedSlot", &items_fake_Inventory_FindLockedSlot);
    Stand("Inventory_MaxAmount", &items_fake_Inventory_MaxAmount);
    Stand("Inventory_Add", &items_fake_Inventory_Add);
    Stand("Inventory_DeleteItemClass", &items_fake_Inventory_DeleteItemClass);
    Stand("FoodHearts", &items_fake_FoodHearts);
    Stand("UpdateState", &items_fake_UpdateState);
    Stand("TavinBounceBack", &items_fake_TavinBounceBack);
    Stand("Enemy_UpdateState", &items_fake_Enemy_UpdateState);
    Stand("Beamos_DestroyLaserLights", &items_fake_Beamos_DestroyLaserLights);
    Stand("MsgBox", &items_fake_MsgBox);
    Stand("GemsInPond", &items_fake_GemsInPond);
    Stand("GetGemCombo", &items_fake_GetGemCombo);
    StandEvent("bws_Object_oItem_Create_0", &ItemCreateForTests);
    // The fakes are entered above this call so that they are already in place while the base
    // builds its world. The script calls below need that world.
    DungeonRoomWorld::SetUp();
    // Appended at the end, so the positions of layers already in layers_ do not shift.
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower", "ObjsHighest", "System"}) layers_.push_back(AddLayer(name));
    // Values closer together than this count as equal in script comparisons.
    CallScript("math_set_epsilon", {0.000001});
    // A fixed seed makes the random draws of each test repeatable.
    CallScript("random_set_seed", {1});
    Glob(TestCalls) = Array({});
    Glob(TestMessages) = Array({});
    Glob(TestSpawnIndex) = 0;
    Glob(TestLockedSlot) = -1;
    Glob(TestMaxAttack) = 1;
    Glob(TestMaxDefense) = 0;
    Glob(TestFoodHearts) = 2;
    Glob(Cursed) = false;
    Glob(CurseEffect) = -1;
    Glob(ChallengeOptions) = Zeros(9);
    Glob(Challenges) = Array({false, false, false});
    Glob(Swordless) = false;
    const Value level = Struct();
    Field(level, Index) = 2;
    Field(level, RoomsVistedPercent) = 0;
    for (VariableName* counter : {&ShopBagSlotsCreated, &ShopHeartPiecesCreated, &ShopKeysCreated, &ShopArrowsCreated})
      Field(level, *counter) = 0;
    Glob(Level) = level;
    CallScript("Items_InitData");
    // What the item asset's own code makes when the game starts (its font needs the game's sprite).
    SetGlobal("NonDuplicatableItemsThatExist", CallScript("ds_grid_create", {2, 0}));
    // Offsets from the hero, tried in this order, so reordering them changes the expected drop
    // spots. With the hero at (200, 200) the first is (180, 200); if that is blocked, (220, 200),
    // then (200, 180).
    SetGlobal("ItemDropPosTable", Array({Array({-20, 0}), Array({20, 0}), Array({0, -20}), Array({-20, 20}),
                                         Array({20, 20}), Array({-20, -20}), Array({20, -20}), Array({0, 20})}));
    // All six starts share one number, and the water test lays tile word 86 to match it.
    for (const char* start : {"WaterTileStart1", "WaterTileStart2", "WaterTileStart3", "WaterTileStart4",
                              "WaterTileStart5", "WaterTileStart6"})
      SetGlobal(start, 86);
    // Has to follow Items_InitData, because the Type of each catalogue entry decides which fields
    // a record gets.
    MakeInventory();
  }
  void TearDown() override {
    // The base tears its world down while the replacements are still listed; they are dropped only
    // afterwards.
    DungeonRoomWorld::TearDown();
    TestReplacements().clear();
  }

  std::vector<std::string> GlobalScripts() const override {
    return {"__Tiles", "__Objects", "__WallObjs", "__Challenges", "__Chance", "__Pendants", "__Orbs",
            "__Potions", "__Rings", "__DS", "__Misc"};
  }
  std::vector<TestObject> ExtraObjects() const override {
    // Of these objects only oItem lists an event, the Create event that StandEvent supplies. The
    // class objects added below have oItem as their parent and no events of their own, so they
    // inherit it.
    std::vector<TestObject> objects = {
        {asset::oItem, "oItem", -1, -1, {{0, 0}}},
        {asset::oHUD, "oHUD", -1, -1, {}},
        {asset::oEnemy, "oEnemy", -1, -1, {}},
        {asset::oEnemy_Beamos, "oEnemy_Beamos", -1, asset::oEnemy, {}},
        {asset::oEnemy_Guru_Bar, "oEnemy_Guru_Bar", -1, -1, {}},
        {asset::oEnemy_Wallmaster, "oEnemy_Wallmaster", -1, asset::oEnemy, {}},
        {asset::oEnemy_Poe, "oEnemy_Poe", -1, asset::oEnemy, {}},
        {asset::oGemPondWater, "oGemPondWater", kWallSprite, -1, {}},
        {asset::oGem, "oGem", kWallSprite, -1, {}},
        {asset::oWishStone, "oWishStone", kWallSprite, -1, {}},
        {asset::oWaterSplash, "oWaterSplash", -1, -1, {}},
        {asset::oRazi, "oRazi", -1, -1, {}},
        {asset::oFairy_Queen, "oFairy_Queen", -1, -1, {}},
        {asset::oSparkle, "oSparkle", -1, -1, {}},
        {asset::oCursed, "oCursed", -1, -1, {}},
        {asset::oTreasureLarge, "oTreasureLarge", kWallSprite, -1, {}},
        {kShop, "oShop", -1, -1, {}},
    };
    for (int32_t cls = 0; cls < 51; ++cls) {
      // Static, because the list keeps only the c_str pointers and these must stay valid after the
      // function returns. The size and the loop bound must both match kItemObjects.
      static std::string names[51];
      names[cls] = "oItemForTests" + std::to_string(cls);
      objects.push_back({kItemObjects[cls], names[cls].c_str(), kWallSprite, asset::oItem, {}});
    }
    return objects;
  }

  // Per class: owned variants for the kept classes, the level for gear, amounts for the counted.
  void MakeInventory() {
    // Number of variants by class, 0 to 50; class 34, the pendants, has 8. It is used only for
    // Types 1, 2 and 4.
    static const int variants[51] = {1, 0, 0, 1, 1, 0, 1, 2, 1, 1, 1, 1, 0, 0, 0, 1, 3, 0, 0, 1, 0, 1, 1, 0, 2, 1,
                                     0, 0, 1, 1, 1, 1, 1, 0, 8, 0, 0, 1, 4, 6, 0, 4, 0, 0, 6, 0, 4, 0, 0, 1, 1};
    Value records;
    // Runs from the top down, so the first write already brings the array to its full length of
    // 51.
    for (int k = 50; k >= 0; --k) {
      const Value record = Struct();
      const Value type = Field(Global("ItemData")[k], Type);
      if (type == Value(1) || type == Value(4)) {
        Value owns;
        for (int v = variants[k] - 1; v >= 0; --v) owns.Set(v, false);
        // With no variants the loop above never runs and owns would stay undefined; an empty array
        // keeps the field an array.
        if (variants[k] == 0) owns = Array({});
        Field(record, Owns) = owns;
      }
      if (type == Value(2)) {
        // Index starts at -1, below the first variant, and Index_Max is the last valid one: four
        // variants give 3.
        Field(record, Index) = -1;
        Field(record, Index_Max) = variants[k] - 1;
      }
      // Classes 1 and 5 keep their amount in a one-slot array, the others as a plain number, so a
      // test reads slot 0 for those two.
      Field(record, Amount) = (k == 1 || k == 5) ? Array({0}) : Value(0);
      records.Set(k, record);
    }
    const Value inventory = Struct();
    Field(inventory, ItemData) = records;
    Glob(Inventory) = inventory;
  }
  // The hero's per-class state's field.
  static VariableRef Held(int cls, VariableName& field) { return Field(InventoryRecord(cls), field); }
  // The result refers to the struct itself, so a write through Held changes the record the game's
  // routines read.
  static Value InventoryRecord(int cls) { return Field(Glob(Inventory).Get(), ItemData)[cls].Get(); }
  static Value Catalogue(int cls) { return Global("ItemData")[cls]; }

  static void SetGlobal(const char* name, const Value& v) {
    const int32_t id = Variable_FindId(name);
    // A failed assertion leaves only this function: the test is marked as failed, but its caller
    // carries on.
    ASSERT_GE(id, 0) << name;
    Value copy = v;
    GlobalVariable_Set(id, ARRAY_INDEX_NONE, copy.Raw());
  }
  static std::vector<std::string> Texts(const Value& array) {
    std::vector<std::string> out;
    const int n = CallScript("array_length", {array}).Int();
    // An entry without text becomes "?", so the later entries keep their positions.
    for (int i = 0; i < n; ++i) out.emplace_back(array[i].Text() != nullptr ? array[i].Text() : "?");
    return out;
  }
  static std::vector<std::string> Calls() { return Texts(Global("TestCalls")); }
  static std::vector<std::string> Messages() { return Texts(Global("TestMessages")); }

 private:
  static bool InGameTable(const char* name) {
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    // Compares full routine names, so callers must pass the bws_ prefix as well.
    for (int32_t i = 0; i < info.routineCount; ++i)
      if (std::strcmp(info.routines[i].name, name) == 0) return true;
    return false;
  }
  static void Stand(const char* script, CompiledRoutine routine) {
    const std::string name = std::string("bws_Script_") + script;
    // A routine the game has is overridden through the replacement list; otherwise the fake is
    // provided as the routine itself. The name is copied because the entry keeps the pointer after
    // the local string is gone.
    if (InGameTable(name.c_str())) TestReplacements().push_back({strdup(name.c_str()), routine, nullptr});
    else ProvideIfMissing(script, routine);
  }
  static void StandEvent(const char* name, void (*routine)(CInstance*, CInstance*)) {
    const CompiledRoutine r = reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(routine));
    if (InGameTable(name)) {
      TestReplacements().push_back({name, r, nullptr});
      return;
    }
    // SetUp runs for every test, but a registration stays for good, so one already made under this
    // name is not made twice.
    for (TestRoutineRegistration* t = TestRoutineRegistration::Head(); t != nullptr; t = t->Next())
      if (std::strcmp(t->Entry().name, name) == 0) return;
    new TestRoutineRegistration(name, r);  // lives as long as the program
  }
};

}  // namespace bw::game::test
