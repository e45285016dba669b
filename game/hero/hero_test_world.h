#pragma once
// Test support for the hero controller: the dungeon room world (tile layers, doors, walls, the
// hero object) with the further objects the controller makes, finds or reads, a hero made at a
// known place by his own Create event (run from the routine table) with a 16 x 16 collision box
// from his origin, the camera and music controllers as plain instances, and recorders standing in
// for the routines of other subsystems the controller calls, so a test sees which calls were made
// and chooses what they answer. The recorders stand in whether or not the game has those routines.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/asset_ids.h"
#include "runner/main/asset_ids.h"
#include "game/hero/hero_test_values.h"
#include "game/world/dungeon_room_test_world.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::test {

namespace hero_world {
inline BW_BUILTIN_VAR(mask_index);
inline BW_VAR(RoomTransition);
inline BW_VAR(OpenTransition);
inline BW_VAR(DungeonGridX);
inline BW_VAR(DungeonGridY);
inline BW_VAR(SongPlaying_Index);
inline BW_VAR(SetCurrentRoom);
inline BW_VAR(Cam_UpdatePos);
inline BW_VAR(Cam_InitTransitionRoom);
inline BW_VAR(FadeOut);
inline BW_VAR(X);
inline BW_VAR(Y);
inline BW_VAR(Level);
inline BW_VAR(Index);
inline BW_VAR(Inventory);
inline BW_VAR(ItemData);
inline BW_VAR(Amount);
inline BW_VAR(Owns);
inline BW_VAR(Music_LevelSongIndex);
inline BW_VAR(RainSound);
inline BW_VAR(SwordSound);
inline BW_VAR(Paused);
inline BW_VAR(StairPause);
inline BW_VAR(Swordless);
inline BW_FUNCTION(HeroTest_CameraMethod);
inline BW_FUNCTION(array_length);
inline BW_FUNCTION(HeroTest_RenderMethod);
}  // namespace hero_world

// The calls the recorders saw, as "Name(arg, arg)", in order.
inline std::vector<std::string>& RecordedCalls() {
  static std::vector<std::string> calls;
  return calls;
}
// What a recorder answers, by routine name (undefined when not set).
inline std::map<std::string, Value>& RecorderResults() {
  static std::map<std::string, Value> results;
  return results;
}
inline std::string ArgText(const Value& v) {
  if (v.Text() != nullptr) return std::string("\"") + v.Text() + "\"";
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_ARRAY) {
    std::string text = "[";
    RoutineFrame frame(nullptr, nullptr, "recorder");
    const int32_t n = frame.Call(hero_world::array_length, v).Int();
    for (int32_t i = 0; i < n; ++i) text += (i > 0 ? ", " : "") + ArgText(v[i]);
    return text + "]";
  }
  if (v.Kind() == KIND_OBJECT) return "[method]";
  const double d = v.Real();
  if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  return std::to_string(d);
}
inline void Record(const char* name, int argc, RValue** args, RValue& result) {
  std::string call = std::string(name) + "(";
  for (int i = 0; i < argc; ++i) call += (i > 0 ? ", " : "") + ArgText(Value(*args[i]));
  RecordedCalls().push_back(call + ")");
  auto it = RecorderResults().find(name);
  if (it != RecorderResults().end()) RValue_Assign(&result, it->second.Raw());
}
// The calls that begin with `prefix` ("Sword_ResetCharge" gives every call of that routine).
inline std::vector<std::string> CallsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : RecordedCalls())
    if (c.compare(0, prefix.size() + 1, prefix + "(") == 0) out.push_back(c);
  return out;
}

#define BW_HERO_RECORDER(Name)                                                                          \
  inline RValue& HeroRecorder_##Name(CInstance*, CInstance*, RValue& result, int argc, RValue** args) { \
    Record(#Name, argc, args, result);                                                                  \
    return result;                                                                                      \
  }
// Routines of other subsystems (and the camera's and render object's methods) the controller calls.
#define BW_HERO_RECORDED_ROUTINES(X)                                                                       \
  X(TavinThrow) X(TavinEnableFlashing) X(Sword_ResetCharge) X(SwordLevel) X(Rod_Shoot) X(MsgBox) X(Curse_Done) \
  X(Curse_Check) X(Item_Consume) X(Item_Get) X(Inventory_Add) X(Inventory_FindItem) X(Inventory_ItemExists)    \
  X(Inventory_Update) X(Bow_Set) X(Chicken_SetScared) X(ItemDrop) X(ObjFromItem) X(Tavin_SetAutoMove)           \
  X(Music_Play) X(Music_Fade) X(HUD_DungeonTavinY) X(TavinSprites_Construct) X(Map_UpdateExploredRooms)       \
  X(Dungeon_RoomActivate) X(Dungeon_RoomDeActivate) X(Lighting_UpdateTavinLight) X(CheckPickupItem)           \
  X(OnStairs) X(PixelRender) X(Treasure_Open) X(TreasureLarge_Open) X(FromAnyStore) X(HeroTest_CameraMethod) X(HeroTest_RenderMethod)
BW_HERO_RECORDED_ROUTINES(BW_HERO_RECORDER)
#undef BW_HERO_RECORDER

class HeroWorld : public DungeonRoomWorld {
 protected:
  // Objects the controller makes, finds or reads, beyond the dungeon room world's.
  static constexpr int32_t kGravityBall = 4, kBoomerang = 23, kCastleWallDoor = 48, kMagicEffect = 47,
                           kUpperFloorKeeper = 66, kChicken = 77, kHookshot = 148, kHouseDoor = 149, kDust = 215,
                           kDeath = 219, kMovingFloor = 231, kPowder = 257, kRod = 270, kSword = 292,
                           kSwordBeam = 294, kLiftable = 241;
  static constexpr int32_t kHeroBox = 866;  // the world's 16 x 16 sprite, origin at its top left
  static constexpr int32_t kFeetBox = 880;  // 16 x 16 with the origin at the bottom centre, as the hero's
  static constexpr int32_t kWideBox = 881;  // 64 x 16, origin at its top left

  void SetUp() override {
    RecordedCalls().clear();
    RecorderResults().clear();
    std::vector<CompiledRoutineEntry>& replacements = TestReplacements();
    replacements.clear();
#define BW_HERO_FAKE(Name)                                            \
  ProvideIfMissing(#Name, &HeroRecorder_##Name);                          \
  replacements.push_back({"bws_Script_" #Name, &HeroRecorder_##Name, nullptr});
    BW_HERO_RECORDED_ROUTINES(BW_HERO_FAKE)
#undef BW_HERO_FAKE
    DungeonRoomWorld::SetUp();
    for (auto [index, w, ox, oy] : {std::tuple{kFeetBox, 16, 8, 16}, {kWideBox, 64, 0, 0}}) {
      auto sprite = std::make_unique<CSprite>();
      sprite->width = w;
      sprite->height = 16;
      sprite->frameCount = 1;
      sprite->xOrigin = ox;
      sprite->yOrigin = oy;
      sprite->bbox[2] = float(w - 1);
      sprite->bbox[3] = 15;
      SpriteTable_Put(index, sprite.get());
      sprites_.push_back(std::move(sprite));
    }
    for (auto [index, name] :
         {std::pair{kGravityBall, "oGravityBall"}, {kBoomerang, "oBoomerang"}, {asset::oCamera, "oCamera"},
          {kMagicEffect, "oMagicEffect"}, {kCastleWallDoor, "oCastleWallDoor"}, {kUpperFloorKeeper, "oUpperFloor"},
          {kChicken, "oChicken"}, {kHookshot, "oHookshot"}, {kHouseDoor, "oHouseDoor"}, {asset::oHUD, "oHUD"},
          {kDust, "oDust"}, {asset::oTavin_HitBox, "oTavin_HitBox"}, {kDeath, "oTavinDeath"},
          {kMovingFloor, "oMovingFloor"}, {asset::oMusic, "oMusic"}, {kLiftable, "oPickupObj"}, {kPowder, "oPowder"}, {asset::oRender, "oRender"}, {kRod, "oRod"},
          {kSword, "oSword"}, {kSwordBeam, "oSwordBeam"}})
      AddObject(index, name);
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower", "System"}) layers_.push_back(AddLayer(name));
    using namespace hero_world;
    SetHeroSpriteGlobals();
    SetInventory({});
    GiveWhatHeroCreateReads();
    hero_ = Spawn(asset::oTavin, 200, 200, layers_[0]);
    CreateHero();
    camera_ = Spawn(asset::oCamera, 0, 0, layers_[6]);
    Var(camera_, RoomTransition) = 0;
    Var(camera_, OpenTransition) = false;
    Var(camera_, DungeonGridX) = 0;
    Var(camera_, DungeonGridY) = 0;
    Var(camera_, X) = 0;
    Var(camera_, Y) = 0;
    for (VariableName* method : {&SetCurrentRoom, &Cam_UpdatePos, &Cam_InitTransitionRoom})
      Var(camera_, *method) = RoutineFrame::FunctionValue(HeroTest_CameraMethod);
    Var(Spawn(asset::oMusic, 0, 0, layers_[6]), SongPlaying_Index) = 0;
    Var(Spawn(asset::oRender, 0, 0, layers_[6]), FadeOut) = RoutineFrame::FunctionValue(HeroTest_RenderMethod);
    Value level = Struct();
    Field(level, Index) = 1;
    Glob(Level) = level;
    Glob(Music_LevelSongIndex) = Zeros(15);
    Glob(RainSound) = -1;
    Glob(Paused) = false;
    Glob(StairPause) = false;
    Glob(Swordless) = false;
    Glob(SwordSound) = Zeros(6);
    SetInventory({});
  }
  void TearDown() override {
    TestReplacements().clear();
    DungeonRoomWorld::TearDown();
    sprites_.clear();
  }

  struct Gear {
    int itemClass;
    int index;
    double amount;
  };
  // An inventory record of 50 classes with nothing owned (Index -1, Amount 0, Owns all false),
  // then the given gear.
  static void SetInventory(std::initializer_list<Gear> gear) {
    using namespace hero_world;
    Value data;
    for (int c = 49; c >= 0; --c) {
      Value record = Struct();
      Field(record, Index) = -1;
      Field(record, Amount) = 0;
      Value owns;
      for (int i = 9; i >= 0; --i) owns.Set(i, false);
      Field(record, Owns) = owns;
      data.Set(c, record);
    }
    for (const Gear& g : gear) {
      Field(data[g.itemClass], Index) = g.index;
      Field(data[g.itemClass], Amount) = g.amount;
      Value owns = Field(data[g.itemClass], Owns);
      if (g.index >= 0) owns.Set(g.index, true);
      Field(data[g.itemClass], Owns) = owns;
    }
    Value inventory = Struct();
    Field(inventory, ItemData) = data;
    Glob(Inventory) = inventory;
  }

  // The hero as his own Create event makes him (run from the routine table, his box and the calls
  // it made left as the fixture had them). Suites call it again for a hero as new.
  void CreateHero() {
    using namespace hero_world;
    const Value mask = Var(hero_, mask_index);
    const size_t calls = RecordedCalls().size();
    EXPECT_EQ(RunEvent("bws_Object_oTavin_Create_0", hero_), "");
    Var(hero_, mask_index) = mask.IsUndefined() || mask == -1 ? Value::Asset(ASSET_SPRITE, kHeroBox) : mask;
    RecordedCalls().resize(calls);
  }

  // The instances of an object that are alive.
  static int Count(int32_t object) { return int(CallScript("instance_number", {object}).Real()); }
  // A script run with the hero as self; its result.
  Value Hero(const char* name, std::vector<Value> args = {}) { return CallScriptAs(hero_, name, std::move(args)); }
  // The same, the text of a reported error, or "" when none.
  std::string HeroReporting(const char* name, std::vector<Value> args = {}) {
    return CallAsReporting(hero_, name, std::move(args));
  }
  double Num(VariableName& v) { return Var(hero_, v).Real(); }
  static double Num(CInstance* i, VariableName& v) { return Var(i, v).Real(); }
  // The tile of an upper or lower floor tilemap under a pixel.
  static void SetTile(const char* tilemapGlobal, double x, double y, int64_t tile) {
    CallScript("tilemap_set_at_pixel", {Global(tilemapGlobal), tile, x, y});
  }

  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::test
