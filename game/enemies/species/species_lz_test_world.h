#pragma once
// Test support for the enemy species from the rolling spike to the Zol: the enemy test world with
// these species at their indices, their events bound by name, a level record, and short ways to
// create one as a spawner does and to run its events as the dispatch runs them.

#include <map>
#include <string>
#include <vector>

#include "game/enemies/enemy_test_world.h"
#include "runner/main/asset_ids.h"

namespace bw::game::test {

class SpeciesLzWorld : public EnemyWorld {
 protected:
  static constexpr int32_t kRollingSpike = 113, kRopa = 114, kRope = 115, kSkeleton = 116, kSnapDragon = 117,
                           kTektite = 122, kWallmaster = 123, kWizzrobe = 124, kZazak = 125, kVezud = 128,
                           kZol = 129, kSwordSwing = 292;
  static constexpr int kCreate = 0, kDestroy = 1, kAlarm = 2, kStepEvent = 3, kDraw = 8;

  std::vector<SpeciesObject> SpeciesObjects() const override {
    // (The enemy world binds the parent's events too.)
    std::vector<SpeciesObject> list;
    for (const auto& [index, name] : Names()) list.push_back({index, name, 130, kBox});
    list.push_back({kSwordSwing, "oSwordSwingTest", -1, kBox});
    return list;
  }
  static const std::map<int32_t, const char*>& Names() {
    static const std::map<int32_t, const char*> names = {
        {kRollingSpike, "oEnemy_RollingSpike"}, {kRopa, "oEnemy_Ropa"},         {kRope, "oEnemy_Rope"},
        {kSkeleton, "oEnemy_Skeleton"},         {kSnapDragon, "oEnemy_SnapDragon"}, {kTektite, "oEnemy_Tektite"},
        {kWallmaster, "oEnemy_Wallmaster"},     {kWizzrobe, "oEnemy_Wizzrobe"}, {kZazak, "oEnemy_Zazak"},
        {kVezud, "oEnemy_Vezud"},               {kZol, "oEnemy_Zol"}};
    return names;
  }

  void SetUp() override {
    EnemyWorld::SetUp();
    SetLevelIndex(1);
    // Dry floors: the water tilemaps exist and hold no tile.
    DryWaterMaps(32, 32, 1000);
    // An upper floor over the left half of the room only (x below 128), for what is placed by the
    // tile under a position.
    const Value upper = CallScript("layer_create", {100, "Tiles_Floor_Upper"});
    Glob(TMID_Floor_Upper) = CallScript("layer_tilemap_create", {upper, 0, 0, 0, 32, 32});
    for (int cx = 0; cx < 16; ++cx)
      for (int cy = 0; cy < 32; ++cy) CallScript("tilemap_set", {Glob(TMID_Floor_Upper).Get(), 1, cx, cy});
    for (const char* name : {"ObjsDoors_Upper", "ObjsDoors_Lower"}) layers_[name] = AddLayer(name);
    Var(hero_, Action) = Zeros(8);
    Var(hero_, InDoor) = false;
    Var(hero_, InDoor_Full) = false;
    Var(hero_, RoomIndex) = 0;
    Var(hero_, FloorLevel) = 1;
  }
  // The current level's number (and, for the species that read them, its rooms).
  static void SetLevelIndex(double index, Value rooms = Value()) { SetLevel(index, rooms.IsUndefined() ? Array({}) : rooms); }

  // An instance of the species at (x, y) on the upper floor, created as a spawner creates it: the
  // creator's fields first, then its Create event.
  CInstance* Species(int32_t object, double x, double y) {
    CInstance* e = Placed(object, x, y);
    // The species' sprites by number are not in the test world: the box stays its mask.
    Var(e, mask_index_) = Value::Asset(ASSET_SPRITE, kBox);
    EXPECT_EQ(Run(e, "Create_0", kCreate, 0), "");
    return e;
  }
  // One of the instance's own events ("Step_0", "Alarm_2" ...), climbing to the parent where it
  // inherits.
  static std::string Run(CInstance* e, const std::string& event, int type, int number) {
    return RunChildEvent(RoutineName(e, event).c_str(), e, type, number);
  }
  static std::string RoutineName(CInstance* e, const std::string& event) {
    return std::string("bws_Object_") + Names().at(e->objectIndex) + "_" + event;
  }
  static bool HasEvent(CInstance* e, const std::string& event) { return HasRoutine(RoutineName(e, event)); }
  static std::string StepOf(CInstance* e) { return Run(e, "Step_0", kStepEvent, 0); }
  static std::string BeginStepOf(CInstance* e) { return Run(e, "Step_1", kStepEvent, 1); }
  static std::string AlarmOf(CInstance* e, int n) { return Run(e, "Alarm_" + std::to_string(n), kAlarm, n); }
  // One game step as the runner orders it for these objects: Begin Step (when the species has one),
  // the alarms counting down (an alarm reaching 0 stops and runs its event, when it has one), then
  // Step.
  static std::string Frame(CInstance* e) {
    if (HasEvent(e, "Step_1")) {
      const std::string error = BeginStepOf(e);
      if (!error.empty()) return error;
    }
    for (int n = 0; n < 12 && Alive(e); ++n) {
      const double a = Var(e, alarm_)[n].Real();
      if (a <= 0) continue;
      Var(e, alarm_)[n] = a - 1;
      if (a - 1 <= 0) {
        Var(e, alarm_)[n] = -1;
        const std::string error = HasEvent(e, "Alarm_" + std::to_string(n)) ? AlarmOf(e, n) : "";
        if (!error.empty()) return error;
      }
    }
    return Alive(e) ? StepOf(e) : "";
  }

  // A knock-back (or a stun) in its last step: the next step ends it with energy left, and the
  // species sees `KnockBackDone` (`StunDone`) after the parent's part of that step.
  static void EndingKnockBack(CInstance* e) {
    Var(e, State) = 10;
    Var(e, KnockBackTime) = 1;
  }
  static void EndingStun(CInstance* e) {
    Var(e, State) = 13;
    Var(e, StunCounter) = 1;
  }
  static double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }

  inline static BW_VAR(TMID_Floor_Upper);
  inline static BW_VAR(Action);
  inline static BW_VAR(InDoor);
  inline static BW_VAR(InDoor_Full);
  inline static BW_VAR(KnockBackTime);
  inline static BW_VAR(StunCounter);
  inline static ::bw::game::VariableName alarm_{"alarm", true};
  inline static ::bw::game::VariableName mask_index_{"mask_index", true};
};

}  // namespace bw::game::test
