#pragma once
// Test support for the final boss, its balls, the crystal scene and the gate: the enemy test world
// with these objects at their indices and their events bound, a five-frame sprite for the gravity
// ball, the final level's record with the boss room at (256, 512), recording fakes for the
// front end (messages, music, the inventory, the hero's state and look, the curse), and a frame
// helper that runs an instance's alarms and then its Step as the runner's step does.

#include <string>

#include "game/enemies/enemy_test_world.h"
#include "runner/base/event_context.h"
#include "runner/instance/event_dispatch.h"

namespace bw::game::test {

class FinalBossWorld : public EnemyWorld {
 protected:
  static constexpr int32_t kEnding = 1, kTrail = 2, kEnergyBall = 3, kGravityBall = 4, kMorphBall = 5, kBlueBall = 6;
  static constexpr int32_t kFinalBoss = 24, kCrystalEnd = 54, kDialogueBox = 64, kExplosion = 132, kGate = 136;
  static constexpr int32_t kHud = 150, kShotEnd = 295, kBombObj = 19, kDeathEffect = 80, kPoofObj = 251;
  static constexpr int32_t kFiveFrames = 905;
  static constexpr double kRoomX = 256, kRoomY = 512;

  std::vector<SpeciesObject> SpeciesObjects() const override {
    return {{kEnding, "oEndingStub", -1, -1},
            {kTrail, "oSorvane_EnergyBall_Trail", 68, kBox},
            {kEnergyBall, "oSorvane_EnergyBall", 260, kBox},
            {kGravityBall, "oSorvane_GravityBall", 260, kFiveFrames},
            {kMorphBall, "oSorvane_MorphBall", -1, kBox},
            {kBlueBall, "oSorvane_NewBlueBall", 260, kBox},
            {kFinalBoss, "oBoss_Sorvane", 130, kBox},
            {kCrystalEnd, "oCrystalEnd", -1, -1},
            {kDialogueBox, "oDialogueBoxStub", -1, -1},
            {kExplosion, "oExplosionStub", -1, kBox},
            {kGate, "oFinalBossGate", -1, -1},
            {kHud, "oHudStub", -1, -1},
            {kShotEnd, "oShotEndStub", -1, kBox}};
  }
  std::vector<std::string> GlobalScripts() const override { return {"__Boss_Sorvane"}; }
  // The final boss tests' own fakes (ENEMY_FAKE_FOR(FinalBossWorld, ...)): the curse's end
  // is recorded here, while the other enemy tests run the game's own, whose lowering of the
  // enemies' energy they check.
  const char* FakeScope() const override { return "FinalBossWorld"; }

  void SetUp() override {
    EnemyWorld::SetUp();
    Sprite_PutTestBox(ownSprites_, kFiveFrames, 16, 16, 8, 8, 5);
    Value level = Struct();
    Value room = Struct();
    Field(room, x) = kRoomX;
    Field(room, y) = kRoomY;
    Field(level, Rooms) = Array({room});
    Field(level, Index) = 13;
    Glob(Level) = level;
    Value current = Struct();
    Field(current, x) = kRoomX;
    Field(current, y) = kRoomY;
    Field(current, width) = 256;
    Field(current, height) = 256;
    Glob(CurrentRoom) = current;
    Glob(GameBeaten) = false;
    Var(hero_, LowHealthSound) = -1;
    Var(hero_, ItemHolding) = -4;
    // The camera's view, for the balls' end effect.
    Var(camera_, X) = kRoomX;
    Var(camera_, Y) = kRoomY;
    Var(camera_, X2) = kRoomX + 256;
    Var(camera_, Y2) = kRoomY + 224;
    Var(camera_, W_2) = 128;
  }

  // Runs the object's event as the runner dispatches it (a missing event climbs to the parent);
  // the text of a reported error, or "".
  static std::string Perform(CInstance* inst, int32_t type, int32_t number) {
    try {
      PerformEvent(inst, inst, inst->objectIndex, type, number);
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  // One step of the instance as the runner's phases run it: each running alarm counts down (one
  // that reaches 0 runs its event; an alarm an earlier one armed counts in the same step), then
  // its Step and End Step; a destroyed instance stops there.
  static std::string Frame(CInstance* inst) {
    for (int32_t a = 0; a < 12 && Alive(inst); ++a) {
      const int32_t left = inst->GetAlarm(a);
      if (left < 0) continue;
      inst->SetAlarm(a, left - 1);
      if (inst->GetAlarm(a) != 0) continue;
      const std::string error = Perform(inst, kAlarmEvent, a);
      if (!error.empty()) return error;
    }
    for (int32_t number : {0, 2}) {
      if (!Alive(inst)) break;
      const std::string error = Perform(inst, kStepEvent, number);
      if (!error.empty()) return error;
    }
    return "";
  }
  static std::string Frames(CInstance* inst, int n) {
    for (int i = 0; i < n; ++i) {
      const std::string error = Frame(inst);
      if (!error.empty()) return error;
    }
    return "";
  }

  // The boss as the level builder makes it, in room 0 at the room's corner plus (128, 74).
  CInstance* MakeBoss() {
    Value init = Struct();
    Field(init, FloorLevel) = 1;
    Field(init, ItemHolding) = -1;
    Field(init, SectionID) = 0;
    Field(init, RoomIndex) = 0;
    return Create(kRoomX + 128, kRoomY + 74, "ObjsHigher_Upper", kFinalBoss, init);
  }
  CInstance* Create(double px, double py, const char* layer, int32_t object, const Value& init = Value()) {
    const Value id = init.IsUndefined() ? CallScript("instance_create_layer", {px, py, layer, object})
                                        : CallScript("instance_create_layer", {px, py, layer, object, init});
    return InstanceIdMap_Find(id.Int());
  }
  static CInstance* Only(int32_t object, int k = 0) {
    return InstanceIdMap_Find(CallScript("instance_find", {object, k}).Int());
  }

  static constexpr int32_t kAlarmEvent = 2, kStepEvent = 3, kDrawEvent = 8;

  inline static BW_VAR(Level);
  inline static BW_VAR(Rooms);
  inline static BW_VAR(CurrentRoom);
  inline static BW_VAR(width);
  inline static BW_VAR(height);
  inline static BW_VAR(Index);
  inline static BW_VAR(GameBeaten);
  inline static BW_VAR(LowHealthSound);
  inline static BW_VAR(X);
  inline static BW_VAR(Y);
  inline static BW_VAR(X2);
  inline static BW_VAR(Y2);
  inline static BW_VAR(W_2);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  inline static BW_BUILTIN_VAR(alarm);

 private:
  std::vector<std::unique_ptr<CSprite>> ownSprites_;
};

}  // namespace bw::game::test
