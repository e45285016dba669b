#pragma once
// Test support for the enemy framework: the game's enemy routines with the objects they name at
// the game's indices (the enemy parent with a few children, the effects, walls and the hero), box
// sprites for their masks, the dungeon room's layers, the balance tables, and recording fakes
// for what other subsystems do with a drop, a curse task, a shock or the hero's attack points.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "game/enemies/enemy_objects_test_support.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/base/event_context.h"
#include "runner/instance/object_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/compiled_code.h"
#include "tools/datawin/routine_binding.h"

namespace bw::game::test {

// The calls the enemy fakes saw, as "Name(arg, arg)", and what they answer.
struct EnemyFakes {
  std::vector<std::string> calls;
  double attack = 2;           // ATTACK
  double potItem = 5;          // Probs_RandomItemClass_Pot
  bool curse12 = false;        // Curse_Check(12)
  bool prob = false;           // Prob
};
inline EnemyFakes& EnemyAnswers() {
  static EnemyFakes answers;
  return answers;
}
inline std::string EnemyArgText(const Value& v) {
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v.Real());
  return buf;
}
inline void RecordEnemyCall(const char* name, ScriptFrame& f) {
  std::string text = std::string(name) + "(";
  for (int i = 0; i < f.ArgCount(); ++i) text += (i ? ", " : "") + EnemyArgText(f.Arg(i));
  EnemyAnswers().calls.push_back(text + ")");
}
inline int EnemyCallsOf(const std::string& name) {
  int n = 0;
  for (const std::string& c : EnemyAnswers().calls)
    if (c.rfind(name + "(", 0) == 0) ++n;
  return n;
}
inline std::string LastEnemyCallOf(const std::string& name) {
  for (auto it = EnemyAnswers().calls.rbegin(); it != EnemyAnswers().calls.rend(); ++it)
    if (it->rfind(name + "(", 0) == 0) return *it;
  return "";
}

// Fakes for the game's routines "bws_Script_<Name>" in the enemy tests, by scope: one of
// ENEMY_FAKE(Name) stands in for every enemy suite, one of ENEMY_FAKE_FOR(Scope, Name) only in
// the fixtures whose FakeScope() is "Scope" (and there it wins over an every-suite one).
struct EnemyFakeEntry {
  const char* scope;  // nullptr: every enemy suite
  const char* tableName;
  CompiledRoutine routine;
};
inline std::vector<EnemyFakeEntry>& EnemyFakeList() {
  static std::vector<EnemyFakeEntry> list;
  return list;
}
struct EnemyFakeRegistration {
  EnemyFakeRegistration(const char* tableName, CompiledRoutine routine) {
    EnemyFakeList().push_back({nullptr, tableName, routine});
  }
};
template <class Scope>
struct ScopedEnemyFakeRegistration {
  ScopedEnemyFakeRegistration(const char* tableName, CompiledRoutine routine) {
    EnemyFakeList().push_back({Scope::kName, tableName, routine});
  }
};
#define ENEMY_FAKE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(enemy_fake_##Name, "bws_Script_" #Name, ::bw::game::test::EnemyFakeRegistration)
#define ENEMY_FAKE_FOR(Scope, Name)                                                                     \
  struct enemy_fake_scope_##Scope##_##Name {                                                            \
    static constexpr const char* kName = #Scope;                                                           \
  };                                                                                                       \
  BW_GAME_SCRIPT_ROUTINE_(enemy_fake_##Scope##_##Name, "bws_Script_" #Name,                             \
                          ::bw::game::test::ScopedEnemyFakeRegistration<enemy_fake_scope_##Scope##_##Name>)

class EnemyWorld : public ControllerWorld {
 protected:
  static constexpr int32_t kBox = 900;  // 16 x 16, origin at its centre
  static constexpr int32_t kTile = 901;  // 8 x 8: walls are scaled from it
  static constexpr int32_t kWalker = 106, kGuru = 89, kRoller = 113, kShocker = 70, kBoss = 39;

  // The script assets whose global code a test needs run at load.
  virtual std::vector<std::string> GlobalScripts() const { return {}; }

  // The fixture's fakes' scope (ENEMY_FAKE_FOR): none but the every-suite ones unless told.
  virtual const char* FakeScope() const { return nullptr; }

  // A species test's own objects, at their indices (one already in the table below is replaced):
  // every routine "bws_Object_<name>_<Event>_<n>" of the routine table is bound to it, as the data
  // file build binds an object's events, and so are its parents' (the enemy parent's Step, Draw
  // and Destroy, the projectile's, ...), so that an inherited call reaches them as in the game.
  using SpeciesObject = TestObject;
  virtual std::vector<SpeciesObject> SpeciesObjects() const { return {}; }

  void SetUp() override {
    ControllerWorld::SetUp();
    EnemyAnswers() = EnemyFakes();
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    TestReplacements().clear();
    for (const EnemyFakeEntry& s : EnemyFakeList()) {
      if (s.scope != nullptr) continue;
      bool present = false;
      for (int32_t i = 0; i < info.routineCount; ++i)
        if (std::strcmp(info.routines[i].name, s.tableName) == 0) present = true;
      for (TestRoutineRegistration* r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
        if (std::strcmp(r->Entry().name, s.tableName) == 0) present = true;
      if (!present) new TestRoutineRegistration(s.tableName, s.routine);
      TestReplacements().push_back({s.tableName, s.routine, nullptr});
    }
    // The fixture's own come after, so that they win; they join this fixture's routine table only
    // (a name the game lacks is added to it as a replacement, not registered for every test).
    if (const char* scope = FakeScope(); scope != nullptr)
      for (const EnemyFakeEntry& s : EnemyFakeList())
        if (s.scope != nullptr && std::strcmp(s.scope, scope) == 0)
          TestReplacements().push_back({s.tableName, s.routine, nullptr});
    const std::vector<SpeciesObject> species = SpeciesObjects();
    ASSERT_TRUE(Load(GlobalScripts(), [&species](datawin::Writer& w) { WriteObjects(w, species); }));
    MakeSprite(kBox, 16, 16, 8, 8);
    MakeSprite(kTile, 8, 8, 0, 0);
    for (const char* name : {"Instances", "Objs_Upper", "Objs_Lower", "ObjsHigher_Upper", "ObjsHigher_Lower",
                             "ObjsHighest", "System"})
      layers_[name] = AddLayer(name);
    Glob(Paused) = false;
    Glob(LayerID_Objs_Upper) = CallScript("layer_get_id", {"Objs_Upper"});
    Glob(LayerID_Objs_Lower) = CallScript("layer_get_id", {"Objs_Lower"});
    Glob(LayerID_ObjsHighest) = CallScript("layer_get_id", {"ObjsHighest"});
    Glob(CurrentRoomX) = 0;
    Glob(CurrentRoomY) = 0;
    Glob(CurrentRoomW) = 256;
    Glob(CurrentRoomH) = 176;
    Value stats = Zeros(8);
    Glob(StatsToAdd) = stats;
    CallScript("Enemies_InitData");
    camera_ = Make(43, 0, 0, "System");
    Var(camera_, RoomTransition) = 0;
    hero_ = Make(asset::oTavin, 200, 150, "Objs_Upper");
    Var(hero_, State) = 0;
    Var(hero_, Cape) = false;
    Var(hero_, Facing) = 2;
    Var(hero_, DefensePoints) = 0;
    Var(hero_, StarActive) = false;
  }
  void TearDown() override {
    TestReplacements().clear();
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  CInstance* Make(int32_t object, double x, double y, const char* layer = "Instances") {
    return Spawn(object, float(x), float(y), layers_[layer]);
  }
  // An instance of `object` at (x, y) with the fields its creator gives an enemy (the upper floor,
  // no item held, room 0, section 0), before any Create event.
  CInstance* Placed(int32_t object, double x, double y, const char* layer = "Objs_Upper") {
    CInstance* e = Make(object, x, y, layer);
    Var(e, FloorLevel) = 1;
    Var(e, ItemHolding) = -1;
    Var(e, RoomIndex) = 0;
    Var(e, SectionID) = 0;
    return e;
  }
  // An enemy of `object` at (x, y) on the upper floor after the parent's Create event.
  CInstance* Enemy(int32_t object, double x, double y) {
    CInstance* e = Placed(object, x, y);
    EXPECT_EQ(RunEvent("bws_Object_oEnemy_Create_0", e), "");
    return e;
  }
  // The instance's own event `word` `number` ("Step", 0; "Alarm", 2; ...), as the dispatch runs it;
  // the error text, or "" when none.
  static std::string OwnEvent(CInstance* e, const std::string& word, int number) {
    return RunChildEvent(OwnEventName(e, word, number).c_str(), e, datawin::EventTypeOfWord(word), number);
  }
  // Whether the instance's object has that event of its own.
  static bool HasOwnEvent(CInstance* e, const std::string& word, int number) {
    return HasRoutine(OwnEventName(e, word, number));
  }
  static std::string OwnEventName(CInstance* e, const std::string& word, int number) {
    return std::string("bws_Object_") + ObjectTable_GetName(e->objectIndex) + "_" + word + "_" + std::to_string(number);
  }
  // The current level's record: its number, and its rooms when given.
  static void SetLevel(double index, const Value& rooms = Value()) {
    Value level = Struct();
    Field(level, Index) = index;
    if (!rooms.IsUndefined()) Field(level, Rooms) = rooms;
    Glob(Level) = level;
  }
  std::string Step(CInstance* e) { return RunEvent("bws_Object_oEnemy_Step_0", e); }
  // A child's own event, run as the dispatch runs it (its inherited call climbs to the parent).
  static std::string RunChildEvent(const char* name, CInstance* self, int32_t type, int32_t number) {
    EventContextScope scope;
    EventContext_Set({type, number, self->objectIndex});
    return RunEvent(name, self);
  }
  static std::string CallAs(CInstance* self, const char* name, std::vector<Value> args = {}) {
    try {
      CallScriptAs(self, name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  static bool Alive(CInstance* inst) {
    return InstanceIdMap_Find(inst->id) != nullptr && (inst->instanceFlags & INSTANCE_DESTROYED) == 0;
  }
  int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
  // A wall blocker of w x h pixels at (x, y) that blocks enemies on both floors.
  CInstance* Wall(double x, double y, double w, double h) {
    CInstance* wall = Make(asset::oWall, x, y);
    Var(wall, image_xscale) = w / 8;
    Var(wall, image_yscale) = h / 8;
    Var(wall, FloorLevel) = 2;
    for (VariableName* f : {&BlockTavin, &BlockTavinCarry, &BlockEnemies, &BlockProjectiles, &BlockItems})
      Var(wall, *f) = true;
    for (VariableName* f : {&IsHiddenObj, &IsHole, &Move_Start, &Moved, &IsStairs}) Var(wall, *f) = false;
    Var(wall, GID) = 0;
    return wall;
  }

  // Water tilemaps on both floors, `columns` x `rows` cells of 8 pixels holding no water: every kind
  // of water starts at tile `firstWaterTile`, so the empty tile 0 is dry (a test may lay some).
  static void DryWaterMaps(int columns, int rows, double firstWaterTile) {
    Glob(TMID_Water_Upper) =
        CallScript("layer_tilemap_create", {CallScript("layer_create", {90, "Tiles_Water_Upper"}), 0, 0, 0, columns, rows});
    Glob(TMID_Water_Lower) =
        CallScript("layer_tilemap_create", {CallScript("layer_create", {91, "Tiles_Water_Lower"}), 0, 0, 0, columns, rows});
    for (VariableName* start : {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3, &WaterTileStart4,
                                &WaterTileStart5, &WaterTileStart6})
      Glob(*start) = firstWaterTile;
  }
  // Whether the routine table has a routine of that name (an object's event the game has written).
  static bool HasRoutine(const std::string& name) {
    int32_t count = 0;
    const CompiledRoutineEntry* table = CompiledRoutineTable(&count);
    for (int32_t i = 0; i < count; ++i)
      if (name == table[i].name) return true;
    return false;
  }

  inline static BW_VAR(TMID_Water_Upper);
  inline static BW_VAR(TMID_Water_Lower);
  inline static BW_VAR(WaterTileStart1);
  inline static BW_VAR(WaterTileStart2);
  inline static BW_VAR(WaterTileStart3);
  inline static BW_VAR(WaterTileStart4);
  inline static BW_VAR(WaterTileStart5);
  inline static BW_VAR(WaterTileStart6);
  inline static BW_VAR(Level);
  inline static BW_VAR(Index);
  inline static BW_VAR(Rooms);
  inline static BW_VAR(Paused);
  inline static BW_VAR(LayerID_Objs_Upper);
  inline static BW_VAR(LayerID_Objs_Lower);
  inline static BW_VAR(LayerID_ObjsHighest);
  inline static BW_VAR(CurrentRoomX);
  inline static BW_VAR(CurrentRoomY);
  inline static BW_VAR(CurrentRoomW);
  inline static BW_VAR(CurrentRoomH);
  inline static BW_VAR(StatsToAdd);
  inline static BW_VAR(RoomTransition);
  inline static BW_VAR(State);
  inline static BW_VAR(Cape);
  inline static BW_VAR(Facing);
  inline static BW_VAR(DefensePoints);
  inline static BW_VAR(StarActive);
  inline static BW_VAR(FloorLevel);
  inline static BW_VAR(ItemHolding);
  inline static BW_VAR(RoomIndex);
  inline static BW_VAR(SectionID);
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
  inline static BW_VAR(GID);
  inline static BW_BUILTIN_VAR(image_xscale);
  inline static BW_BUILTIN_VAR(image_yscale);

  std::map<std::string, RoomLayer*> layers_;
  CInstance* camera_ = nullptr;
  CInstance* hero_ = nullptr;

 private:
  void MakeSprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    Sprite_PutTestBox(sprites_, index, w, h, ox, oy);
  }
  static void WriteObjects(datawin::Writer& w, const std::vector<SpeciesObject>& species) {
    static const TestObject objects[] = {
        {39, "oBossBody", 130, kBox},     {43, "oCamera", -1, -1},         {70, "oShocker", 130, kBox},
        {77, "oChicken", 130, kBox},      {80, "oDeathEffect", -1, kBox},  {88, "oGuruBar", 130, kBox},
        {89, "oGuru", 130, kBox},         {91, "oFacing", 130, kBox},      {106, "oWalker", 130, kBox},
        {113, "oRoller", 130, kBox},      {130, "oEnemy", -1, kBox},       {137, "oFireEffect", -1, kBox},
        {152, "oShard", -1, kBox},        {206, "oItemStar", -1, kBox},    {207, "oItemWatch", -1, kBox},
        {218, "oTavin", -1, kBox},        {251, "oPuffSmall", -1, kBox},   {252, "oPuffLarge", -1, kBox},
        {260, "oProjectile", -1, kBox},   {285, "oSparkle", -1, kBox},     {337, "oWall", -1, kTile},
        {338, "oWallHit", -1, kBox},      {25, "oKnightFight", -1, -1},   {15, "oArrow", 260, kBox},
        {21, "oBone", 260, kBox},         {265, "oRedBall", 260, kBox},   {266, "oRedBallTail", -1, kBox},
        {268, "oRockBreak", -1, kBox},    {269, "oRock", 260, kBox},      {92, "oFreeWalker", 130, kBox},
        {95, "oFlyer", 130, kBox},        {128, "oDasher", 130, kBox},    {129, "oDropper", 130, kBox},
        // The species, shots and effects of the per-species scripts.
        {17, "oBeam", 260, kBox},                  {18, "oEnemy_Beamos_LaserHit", -1, kBox},
        {19, "oBomb", -1, kBox},                   {60, "oDelavantDirt", -1, kBox},
        {65, "oDoor", -1, kBox},                   {68, "oEffects", -1, -1},
        {72, "oEnemy_Beamos", 130, kBox},          {82, "oEnemy_Fireball", 260, kBox},
        {83, "oEnemy_Fireball2", 260, kBox},       {87, "oEnemy_Goriya", 130, kBox},
        {96, "oEnemy_Kodongo", 130, kBox},         {110, "oEnemy_Poe", 130, kBox},
        {115, "oEnemy_Rope", 130, kBox},           {116, "oEnemy_Skeleton", 130, kBox},
        {117, "oEnemy_SnapDragon", 130, kBox},     {118, "oEnemy_Soldier_Advanced", 130, kBox},
        {120, "oEnemy_Soldier_Simple", 130, kBox}, {124, "oEnemy_Wizzrobe", 130, kBox},
        {125, "oEnemy_Zazak", 130, kBox},
        {126, "oEnemy_Vezud_Bomb", 68, kBox},      {127, "oEnemy_Vezud_BombExplosion", 68, kBox},
        {131, "oEnemyTrap", -1, -1},               {133, "oExplosionLight", 68, -1},
        {256, "oPotExplosion", 68, kBox},          {284, "oSoldierWeapon", -1, kBox},
        {359, "oRazi_SplashLarge", -1, kBox},      {361, "oRaziSplash", -1, kBox},
    };
    TestObjectRecords records(365);
    for (const TestObject& o : objects) records.Put(o);
    // The parents' events, so that a child's inherited call reaches them.
    struct Bound {
      int32_t object, type, number;
      const char* routine;
    } bound[] = {{260, 0, 0, "bws_Object_oProjectile_Create_0"}, {260, 3, 0, "bws_Object_oProjectile_Step_0"},
                 {260, 2, 10, "bws_Object_oProjectile_Alarm_10"}, {130, 0, 0, "bws_Object_oEnemy_Create_0"},
                 // What the per-species scripts create runs its own Create (a shooter reads the
                 // shot's speed right after creating it).
                 {68, 0, 0, "bws_Object_oEffects_Create_0"},      {82, 0, 0, "bws_Object_oEnemy_Fireball_Create_0"},
                 {83, 0, 0, "bws_Object_oEnemy_Fireball2_Create_0"}, {17, 0, 0, "bws_Object_oBeam_Create_0"},
                 {269, 0, 0, "bws_Object_oRock_Create_0"},        {126, 0, 0, "bws_Object_oEnemy_Vezud_Bomb_Create_0"},
                 {127, 0, 0, "bws_Object_oEnemy_Vezud_BombExplosion_Create_0"},
                 {131, 0, 0, "bws_Object_oEnemyTrap_Create_0"},   {131, 12, 0, "bws_Object_oEnemyTrap_CleanUp_0"}};
    for (const Bound& b : bound) records.Bind(b.object, b.type, b.number, b.routine);
    for (const SpeciesObject& o : species) records.PutBound({o.index, o.name, o.parent, o.sprite});
    // A species' parents run all their events, up the chain, as in the game.
    for (const SpeciesObject& o : species)
      for (int32_t p = o.parent; p >= 0 && !records.Empty(p); p = records.At(p).parent) records.BindAll(p);
    records.Write(w);
    WriteDungeonTileset(w);
  }

  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::test
