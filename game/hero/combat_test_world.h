#pragma once
// Test support for the hero's damage, pickups, carrying, weapons and the collision tests: the
// game's routines with the objects they name at the game's indices (the enemy, weapon, projectile,
// item and liftable families with children), box sprites for their masks, the dungeon room's
// object layers, and fakes for the routines of subsystems built elsewhere. A fake takes
// the game's routine's place when the game has one and joins the table when it has none, so the
// tests run the same before and after those subsystems arrive; each records its calls.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/compiled_code.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::test {

// The calls the fakes saw, as "Name(arg, arg)".
inline std::vector<std::string>& FakeCalls() {
  static std::vector<std::string> calls;
  return calls;
}
inline std::string FakeText(const Value& v) {
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_ARRAY) return "array";
  if (v.Kind() == KIND_OBJECT) return "object";
  const double d = v.Real();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}
inline void RecordFake(const char* name, ScriptFrame& f) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < f.ArgCount(); ++i) text += (i ? ", " : "") + FakeText(f.Arg(i));
  FakeCalls().push_back(text + ")");
}
inline bool CalledWith(const std::string& call) {
  for (const std::string& c : FakeCalls())
    if (c == call) return true;
  return false;
}
inline int FakeCallsOf(const std::string& name) {
  int n = 0;
  for (const std::string& c : FakeCalls())
    if (c.rfind(name + "(", 0) == 0) ++n;
  return n;
}

// What the fakes answer (each test sets what it needs; SetUp puts back these defaults).
struct FakeAnswers {
  bool pendant = false;       // Pendant_Check
  bool itemGet = true;        // Item_Get
  bool dialogueClass = true;  // Item_GetDialogueClass
  bool weaponHit = true;      // Enemy_TavinWeaponHit
  bool magicPays = true;      // MagicUse: the cost, or nothing
  bool spikeTile = false;     // OnSpikeTile
  bool onStairs = false;      // OnStairs
  bool allowed = true;        // Item_Allowed
  double itemFromObj = -4;    // ItemFromObj
  std::set<int> owned;        // Inventory_ItemExists: the classes owned
};
inline FakeAnswers& Answers() {
  static FakeAnswers answers;
  return answers;
}

struct FakeEntry {
  const char* tableName;
  CompiledRoutine routine;
};
inline std::vector<FakeEntry>& FakeList() {
  static std::vector<FakeEntry> list;
  return list;
}
struct FakeRegistration {
  FakeRegistration(const char* tableName, CompiledRoutine routine) { FakeList().push_back({tableName, routine}); }
};

// A routine of the real name for the tests: `COMBAT_FAKE(MsgBox) { RecordFake("MsgBox", *this); }`.
#define COMBAT_FAKE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(combat_fake_##Name, "bws_Script_" #Name, ::bw::game::test::FakeRegistration)

class CombatWorld : public ControllerWorld {
 protected:
  static constexpr int32_t kBox = 900;   // 16 x 16
  static constexpr int32_t kTile = 901;  // 8 x 8: walls are scaled from it
  static constexpr int32_t kHero = 902;  // 16 x 16 with its origin at the bottom middle, as the hero's

  // Objects at the game's indices: (index, name, parent, sprite).
  struct Obj {
    int32_t index;
    const char* name;
    int32_t parent;
    int32_t sprite;
  };
  static const std::vector<Obj>& Objects() {
    static const std::vector<Obj> objects = {
        {17, "oWizzrobeShot", 260, kBox},   {19, "oBomb", 241, kBox},          {21, "oSkeletonBone", 260, kBox},
        {24, "oFinalBoss", 130, kBox},      {29, "oThreePartBoss", -1, kBox}, {39, "oDozazid", 130, kBox},
        {43, "oCamera", -1, -1},            {44, "oCaneShot", -1, kBox},       {47, "oMagicEffect", -1, -1},
        {55, "oCrystalSwitch", -1, kBox},   {57, "oCurtain", -1, kBox},        {70, "oShocker", 130, kBox},
        {72, "oBeamos", 130, kBox},         {73, "oDrainer", 130, kBox},       {77, "oChicken", 130, kBox},
        {89, "oTyped", 130, kBox},          {100, "oPlainEnemy", 130, kBox},   {105, "oCharger", 130, kBox},
        {113, "oMover", 130, kBox},         {130, "oEnemy", -1, kBox},         {134, "oFairy", -1, kBox},
        {141, "oFloorSwitch", -1, kBox},    {157, "oInventory", -1, -1},       {158, "oInventoryFull", -1, -1},
        {160, "oItem_Arrows", 212, kBox},   {172, "oItem_Crystal", 212, kBox}, {184, "oItem_Key", 212, kBox},
        {204, "oItem_Rupee", 212, kBox},    {212, "oItem", -1, kBox},          {217, "oTavinHitBox", -1, kBox},
        {218, "oTavin", -1, kHero},          {241, "oPickupObj", -1, kBox},     {255, "oPot", 241, kBox},
        {260, "oProjectile", -1, kBox},     {269, "oRock", 260, kBox},         {270, "oRod", -1, kBox},
        {271, "oRodShot", -1, kBox},        {283, "oSpinWeapon", 284, kBox},   {284, "oSoldierWeapon", -1, kBox},
        {287, "oSpikes", -1, kBox},         {292, "oSword", -1, kBox},         {294, "oSwordBeam", -1, kBox},
        {302, "oTorch", -1, kBox},          {337, "oWall", -1, kTile},         {338, "oWallHit", -1, -1},
        {340, "oWarp", -1, kBox},           {15, "oArrow", -1, kBox},          {209, "oItem_Treasure", 212, kBox},
        // What the weapons' blasts and arrows reach.
        {16, "oArrowSwitch", -1, kBox},     {20, "oBombExplosion", 68, kBox},  {42, "oBush", 241, kBox},
        {48, "oCastleWallDoor", -1, kBox},  {65, "oDoor", -1, kBox},           {68, "oEffects", -1, -1},
        {133, "oExplosionLight", 68, -1},   {339, "oWallLight", -1, kBox},     {285, "oSparkle", -1, -1},
        {286, "oSparkle_Large", -1, -1},    {296, "oSwordSpinFlash", -1, -1},  {295, "oSwordBeamHit", -1, -1},
        {293, "oSwordBeam_Effect", -1, -1}, {23, "oBoomerang", -1, kBox},     {272, "oRodBeamTail", -1, -1},
        {274, "oRodFireEffect", -1, -1},
        // The hero's other tools, what they make and what they single out.
        {148, "oHookshot", -1, kBox},       {45, "oCaneBeamHit", -1, -1},      {46, "oCaneBeamTail", -1, -1},
        {140, "oFireTower", -1, kBox},      {153, "oIceTower", -1, kBox},      {152, "oIceShard", -1, -1},
        {138, "oFireIceTower", -1, -1},     {139, "oFireTower_MultiExplosion", -1, -1},
        {232, "oMultiExplosion_Large", -1, -1}, {222, "oMedallion", -1, -1},  {132, "oExplosion_Large", -1, -1},
        {257, "oPowder", -1, kBox},         {251, "oPoof", -1, -1},            {252, "oPoofLarge", -1, -1},
        {333, "oVillager_Treeman", -1, kBox}, {123, "oEnemy_Wallmaster", 130, kBox}, {75, "oEnemy_BuzzBlob", 130, kBox},
        {173, "oItem_Fairy", 212, kBox},
    };
    return objects;
  }

  virtual std::vector<std::string> GlobalScripts() const { return {}; }

  void SetUp() override {
    ControllerWorld::SetUp();
    FakeCalls().clear();
    Answers() = FakeAnswers();
    // Each fake replaces the game's routine of its name, or joins the table when there is none.
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    static std::set<std::string> added;
    TestReplacements().clear();
    for (const FakeEntry& s : FakeList()) {
      // Another test world may have joined a routine of the name already: the replacement wins.
      bool present = false;
      for (int32_t i = 0; i < info.routineCount; ++i)
        if (std::strcmp(info.routines[i].name, s.tableName) == 0) present = true;
      for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
        if (std::strcmp(r->Entry().name, s.tableName) == 0) present = true;
      if (!present && added.insert(s.tableName).second) new TestRoutineRegistration(s.tableName, s.routine);
      TestReplacements().push_back({s.tableName, s.routine, nullptr});
    }
    ASSERT_TRUE(Load(GlobalScripts(), [](datawin::Writer& w) { WriteObjects(w); }));
    Sprite(kBox, 16, 16);
    Sprite(kTile, 8, 8);
    Sprite(kHero, 16, 16, 8, 16);
    for (const char* name : {"Instances", "Objs_Upper", "Objs_Lower", "ObjsHigher_Upper", "ObjsHigher_Lower",
                             "ObjsDoors_Upper", "ObjsDoors_Lower", "ObjsFloor_Upper", "ObjsFloor_Lower",
                             "ObjsHighest", "System"})
      layers_[name] = AddLayer(name);
    Glob(Paused) = false;
    Glob(LayerID_ObjsHigher_Upper) = CallScript("layer_get_id", {"ObjsHigher_Upper"});
    Glob(LayerID_ObjsHigher_Lower) = CallScript("layer_get_id", {"ObjsHigher_Lower"});
    Glob(LayerID_ObjsHighest) = CallScript("layer_get_id", {"ObjsHighest"});
  }
  void TearDown() override {
    TestReplacements().clear();
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  // An instance at (x, y) on the named layer (its object's box sprite as its mask).
  CInstance* Make(int32_t object, double x, double y, const char* layer = "Instances") {
    return Spawn(object, float(x), float(y), layers_[layer]);
  }
  // A script run with `self` as self; the text of a reported error, or "" when none.
  static std::string CallAsReporting(CInstance* self, const char* name, std::vector<Value> args = {}) {
    try {
      CallScriptAs(self, name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  static Value Id(CInstance* inst) { return inst == nullptr ? Value(-4) : Value(inst->id); }
  static CInstance* Inst(const Value& id) { return InstanceIdMap_Find(id.Int()); }
  static bool Alive(CInstance* inst) {
    return InstanceIdMap_Find(inst->id) != nullptr && (inst->instanceFlags & INSTANCE_DESTROYED) == 0;
  }
  // A wall blocker of w x h pixels at (x, y) with its flags.
  CInstance* Wall(double x, double y, double w, double h, double floorLevel = 1) {
    CInstance* wall = Make(asset::oWall, x, y);
    Var(wall, image_xscale) = w / 8;
    Var(wall, image_yscale) = h / 8;
    Var(wall, FloorLevel) = floorLevel;
    for (VariableName* f : {&BlockTavin, &BlockTavinCarry, &BlockEnemies, &BlockProjectiles, &BlockItems})
      Var(wall, *f) = true;
    for (VariableName* f : {&IsHiddenObj, &IsHole, &Move_Start, &Moved, &IsStairs}) Var(wall, *f) = false;
    return wall;
  }
  // The player's inventory record with `classes` item states (Amount 0, Index -1).
  static Value Inventory(int classes = 51) {
    Value states = Array({});
    for (int c = 0; c < classes; ++c) {
      Value s = Struct();
      Field(s, Amount) = 0;
      Field(s, Index) = -1;
      states.Set(c, s);
    }
    Value inv = Struct();
    Field(inv, ItemData) = states;
    return inv;
  }
  static VariableRef ItemState(int cls, VariableName& field) {
    return Field(Field(Glob(InventoryName), ItemData)[cls].Get(), field);
  }

  inline static BW_VAR(Paused);
  inline static BW_VAR(LayerID_ObjsHigher_Upper);
  inline static BW_VAR(LayerID_ObjsHigher_Lower);
  inline static BW_VAR(LayerID_ObjsHighest);
  inline static BW_VAR(FloorLevel);
  inline static BW_VAR(BlockTavin);
  inline static BW_VAR(BlockTavinCarry);
  inline static BW_VAR(BlockEnemies);
  inline static BW_VAR(BlockProjectiles);
  inline static BW_VAR(BlockItems);
  inline static BW_VAR(IsHiddenObj);
  inline static BW_VAR(IsHole);
  inline static BW_VAR(Move_Start);
  inline static BW_VAR(Moved);
  inline static BW_VAR(IsStairs);
  inline static BW_VAR(ItemData);
  inline static BW_VAR(Amount);
  inline static BW_VAR(Index);
  inline static BW_VAR_AS(InventoryName, "Inventory");
  inline static BW_BUILTIN_VAR(image_xscale);
  inline static BW_BUILTIN_VAR(image_yscale);

  std::map<std::string, RoomLayer*> layers_;
  RoutineFrame frame_{nullptr, nullptr, "test"};

 private:
  void Sprite(int32_t index, int32_t w, int32_t h, int32_t ox = 0, int32_t oy = 0) {
    Sprite_PutTestBox(sprites_, index, w, h, ox, oy);
  }
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(341);
    std::vector<bool> empty(records.size(), true);
    for (const Obj& o : Objects()) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.sprite = o.sprite;
      r.parent = o.parent;
      r.visible = false;
      empty[size_t(o.index)] = false;
    }
    // The rod shots' Create events are the tests' own (combat_fakes_test.cpp).
    CompiledCodeInfo info;
    FillWithTestRoutines(&info);
    for (auto [index, routine] : {std::pair{271, "bws_Object_oRodShot_Create_0"}, {44, "bws_Object_oCaneShot_Create_0"}})
      for (int32_t i = 0; i < info.routineCount; ++i)
        if (std::strcmp(info.routines[i].name, routine) == 0) records[size_t(index)].events.push_back({0, 0, i});
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::test
