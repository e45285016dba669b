#pragma once
// Test support for the boss fights: the enemy test world with the boss objects at their indices
// (their events bound by routine name, as the data build binds them), a level whose room 0 is the
// boss room, whole game steps run in the runner's order, and recording fakes for what the item
// code does with a reward.

#include <set>
#include <string>
#include <vector>

#include "game/enemies/enemy_test_world.h"
#include "runner/main/event_phases.h"
#include "runner/base/frame_hooks.h"
#include "runner/room/room_frame_phases.h"

namespace bw::game::test {

// What the item spawner was asked for (a heart container request makes a heart container item),
// and the tint of the latest lit-shader set-up.
struct BossRewardLog {
  std::vector<std::string> spawns;
  bool heartAllowed = true;
  bool tintOn = false;  // the latest lit-shader set-up's tint
  Value tint;
};
inline BossRewardLog& BossRewards() {
  static BossRewardLog log;
  return log;
}

class BossWorld : public EnemyWorld {
 protected:
  static constexpr int kRoomX = 256, kRoomY = 224;
  static constexpr int kHeartContainerItem = 180;
  static constexpr int32_t kFlashBox = 902;  // 16 x 16 with two frames, the normal look and the flash

  // The boss tests' own fakes (ENEMY_FAKE_FOR(BossWorld, ...)) replace the game's routines
  // in these suites alone.
  const char* FakeScope() const override { return "BossWorld"; }

  std::vector<SpeciesObject> SpeciesObjects() const override {
    return {
        {25, "oBoss_Zidov_C", -1, -1},          {26, "oBoss_Zidov_Explosion", -1, kBox},
        {27, "oBoss_Zidov", 130, kFlashBox},         {28, "oBoss_Rovozaz_Body", 130, kFlashBox},
        {29, "oBoss_Rovozaz_C", -1, -1},        {30, "oBoss_Rovozaz_Dirt1", -1, kBox},
        {31, "oBoss_Rovozaz_Dirt2", -1, kBox},  {32, "oBoss_Rovozaz_DirtSplash", -1, kBox},
        {33, "oBoss_Rovozaz_Rock", 260, kBox},  {34, "oBoss_Rovozaz_Tail", 130, kFlashBox},
        {35, "oBoss_Rovozaz", 130, kFlashBox},       {36, "oBoss_Dozazid_BodyL", 130, kBox},
        {37, "oBoss_Dozazid_BodyS", 130, kBox}, {38, "oBoss_Dozazid_Tail", 130, kBox},
        {39, "oBoss_Dozazid", 130, kBox},       {40, "oBossHeartCrystal", -1, -1},
        {47, "oBossFightClutter", -1, kBox},                {132, "oExplosion_Large", -1, kBox},
        {kHeartContainerItem, "oItem_HeartPiece", -1, kBox},
    };
  }

  void SetUp() override {
    EnemyWorld::SetUp();
    EventLists_Build();
    Sprite_PutTestBox(bossSprites_, kFlashBox, 16, 16, 8, 8, 2);
    BossRewards() = BossRewardLog();
    AddLayer("ObjsFloor_Upper");
    Value room = Struct();
    Field(room, x) = kRoomX;
    Field(room, y) = kRoomY;
    Field(room, width) = 256;
    Field(room, height) = 256;
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Field(level, Index) = 3;
    Glob(Level) = level;
    Glob(CurrentRoom) = room;
    Glob(CurrentRoomX) = kRoomX;
    Glob(CurrentRoomY) = kRoomY;
    Glob(CurrentRoomW) = 256;
    Glob(CurrentRoomH) = 256;
    Var(hero_, x) = kRoomX + 200;
    Var(hero_, y) = kRoomY + 40;
  }

  // One game step in the runner's order: animation, begin step, alarms, step, end step, each
  // phase but the first ending at the safe point where destroyed instances leave; "" or the error.
  static std::string GameStep() {
    try {
      Room_PreStep(g_currentRoom);
      EventPhase_Step(1);
      Room_ProcessPendingLists();
      EventPhase_Alarms();
      Room_ProcessPendingLists();
      EventPhase_Step(0);
      Room_ProcessPendingLists();
      EventPhase_Step(2);
      Room_ProcessPendingLists();
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  // `n` steps; stops at the first error, which it returns.
  static std::string GameSteps(int n) {
    for (int i = 0; i < n; ++i) {
      std::string error = GameStep();
      if (!error.empty()) return "step " + std::to_string(i) + ": " + error;
    }
    return "";
  }
  static CInstance* Inst(const Value& id) { return InstanceIdMap_Find(id.Int()); }
  static CInstance* Find(int object, int k = 0) { return Inst(CallScript("instance_find", {object, k})); }
  // An instance made as a creator makes it, Create event and creation values included.
  static CInstance* Create(int object, double px, double py, const char* layer, const Value& vars = Value()) {
    return Inst(vars.IsUndefined() ? CallScript("instance_create_layer", {px, py, layer, object})
                                   : CallScript("instance_create_layer", {px, py, layer, object, vars}));
  }
  static Value BossVars(int roomIndex = 0) {
    Value vars = Struct();
    Field(vars, FloorLevel) = 1;
    Field(vars, ItemHolding) = -1;
    Field(vars, SectionID) = 0;
    Field(vars, RoomIndex) = roomIndex;
    return vars;
  }
  // A sword stroke on the instance, as the hero's weapon reports it.
  static bool SwordHit(CInstance* target) {
    return CallScript("Enemy_TavinWeaponHit", {0, 0, double(target->id), Var(target, x).Get(), Var(target, y).Get(), 90})
        .Truthy();
  }

  std::vector<std::unique_ptr<CSprite>> bossSprites_;

  inline static BW_VAR(Level);
  inline static BW_VAR(Rooms);
  inline static BW_VAR(Index);
  inline static BW_VAR(CurrentRoom);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  inline static BW_VAR(width);
  inline static BW_VAR(height);
};

}  // namespace bw::game::test

