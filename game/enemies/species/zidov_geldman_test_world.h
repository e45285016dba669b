#pragma once
// Test support for the species from the Zidov to the Geldman: the enemy test world with those
// objects bound to their own events, a dungeon level whose number a test sets, a camera whose view
// a test opens or closes, and the events run as the runner dispatches them (a child's inherited
// call climbs to the parent). The fakes for the camera's view test and for showing or hiding a
// light live in zidov_test.cpp.

#include <string>
#include <vector>

#include "game/enemies/enemy_test_world.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::test {

inline bool& SpeciesACameraSeesAll() {
  static bool inView = true;
  return inView;
}

class SpeciesAWorld : public EnemyWorld {
 protected:
  static constexpr int32_t kZidov = 69, kBari = 70, kCannon = 71, kBeamos = 72, kBubble = 73, kBuzz = 74,
                           kBuzzBlob = 75, kChicken = 77, kCrab = 78, kDelavant = 79, kEyegore = 81, kGeldman = 85;
  static constexpr int kLights = 48;
  static constexpr const char* kShow = "Lighting_UpdateLight_Visible";

  std::vector<SpeciesObject> SpeciesObjects() const override {
    // The mound and the wall with all their events, so that what a species creates starts as in
    // the game (the enemy world binds the parent's events too).
    return {{60, "oDelavantDirt", -1, kBox},
            {337, "oWall", -1, kTile},
            {kZidov, "oEnemy_Zidov", 130, kBox},       {kBari, "oEnemy_Bari", 130, kBox},
            {kCannon, "oEnemy_Cannon", 130, kBox},     {kBeamos, "oEnemy_Beamos", 130, kBox},
            {kBubble, "oEnemy_Bubble", 130, kBox},     {kBuzz, "oEnemy_Buzz", 130, kBox},
            {kBuzzBlob, "oEnemy_BuzzBlob", 130, kBox}, {kChicken, "oEnemy_Chicken", 130, kBox},
            {kCrab, "oEnemy_Crab", 130, kBox},         {kDelavant, "oEnemy_Delavant", 130, kBox},
            {kEyegore, "oEnemy_Eyegore", 130, kBox},   {kGeldman, "oEnemy_Geldman", 130, kBox}};
  }

  void SetUp() override {
    EnemyWorld::SetUp();
    SpeciesACameraSeesAll() = true;
    Var(camera_, InView) = RoutineFrame::FunctionValue(SpeciesATest_InView);
    Glob(Challenges) = Zeros(8);
    Glob(LayerID_ObjsHigher_Upper) = CallScript("layer_get_id", {"ObjsHigher_Upper"});
    Glob(LayerID_ObjsHigher_Lower) = CallScript("layer_get_id", {"ObjsHigher_Lower"});
    // The upper floor everywhere.
    const Value upper = CallScript("layer_create", {100, "Tiles_Floor_Upper"});
    Glob(TMID_Floor_Upper) = CallScript("layer_tilemap_create", {upper, 0, 0, 0, 40, 30});
    for (int cx = 0; cx < 40; ++cx)
      for (int cy = 0; cy < 30; ++cy) CallScript("tilemap_set", {Glob(TMID_Floor_Upper).Get(), 1, cx, cy});
    // No water on either floor.
    DryWaterMaps(40, 30, 100);
    SetLevel(1);
    // The sprites the state machine gives these species, boxes like their objects' own, with four
    // frames for the animations a species watches.
    for (int32_t sprite : {131, 134, 135, 141, 142, 143, 144, 146, 147, 154, 155, 158, 159, 160, 161, 162, 167, 168,
                           169, 170})
      Sprite_PutTestBox(stateSprites_, sprite, 16, 16, 8, 8, 4);
  }

  // Level `number`, with room 0 and an empty light table in it. (The enemy test world's fakes
  // answer every new light with -1, "none free", and record what is done to lights: a species
  // must work without its light.)
  void SetLevel(int number) {
    Value room = Struct();
    Field(room, Lights_Pos) = Zeros(3 * kLights);
    Field(room, Lights_RGB) = Zeros(3 * kLights);
    Field(room, Lights_RGBOld) = Zeros(3 * kLights);
    Field(room, Lights_UnusedIndexes) = Array({});
    Field(room, Lights_LastIndex) = -1;
    EnemyWorld::SetLevel(number, Array({room}));
  }
  // A species instance at (x, y) on the upper floor after its own Create event.
  CInstance* Species(int32_t object, double px, double py) {
    CInstance* e = Placed(object, px, py);
    EXPECT_EQ(Event(e, "Create", 0), "");
    return e;
  }
  // The instance's own event `word` `number` ("Create", "Step", "Alarm", "Draw", ...).
  static std::string Event(CInstance* e, const char* word, int number) { return OwnEvent(e, word, number); }
  static std::string StepOf(CInstance* e) { return Event(e, "Step", 0); }
  static std::string AlarmOf(CInstance* e, int n) { return Event(e, "Alarm", n); }
  // One frame as the runner runs it for the instance: its alarms count down (firing at 0), then
  // its Begin Step, Step and End Step where it has them.
  std::string Frame(CInstance* e) {
    for (int n = 0; n < 12; ++n) {
      const double a = Var(e, alarm)[n].Real();
      if (a <= 0) continue;
      Var(e, alarm)[n] = a - 1;
      if (a - 1 <= 0 && HasEvent(e, "Alarm", n)) {
        const std::string err = AlarmOf(e, n);
        if (!err.empty()) return err;
      }
    }
    for (int n : {1, 0, 2}) {
      if (!HasEvent(e, "Step", n)) continue;
      const std::string err = Event(e, "Step", n);
      if (!err.empty()) return err;
    }
    return "";
  }
  static bool HasEvent(CInstance* e, const char* word, int number) { return HasOwnEvent(e, word, number); }
  // Moves the hero straight to the right of `e` so that their boxes are `gap` pixels apart.
  void HeroAtGap(CInstance* e, double gap) {
    Var(hero_, x) = Var(e, x).Real() + 100;
    Var(hero_, y) = Var(e, y).Real();
    const double d = CallScriptAs(e, "distance_to_object", {asset::oTavin}).Real();
    Var(hero_, x) = Var(hero_, x).Real() + gap - d;
  }
  // Puts `e` into a knock-back (10), stun (13) or shock (14) that ends in its next step.
  static void EndsNextStep(CInstance* e, int state) {
    Var(e, State) = state;
    if (state == 10) Var(e, KnockBackTime) = 1;
    if (state == 13) Var(e, StunCounter) = 1;
    if (state == 14) Var(e, ShockCounter) = 1;
  }
  // A hit that the next step resolves with `effect` (0: it only begins; Hit_Started is raised).
  static void HitResolvesNextStep(CInstance* e, double effect = 0) {
    Var(e, Hit) = true;
    Var(e, Hit_Allowed) = true;
    Var(e, Hit_TavinWeaponClass) = 1;
    Var(e, Hit_TavinWeaponEffect) = effect;
  }
  static Value Sprite(int index) { return Value::Asset(ASSET_SPRITE, index); }

  std::vector<std::unique_ptr<CSprite>> stateSprites_;

  inline static BW_VAR(Lights_Pos);
  inline static BW_VAR(Lights_RGB);
  inline static BW_VAR(Lights_RGBOld);
  inline static BW_VAR(Lights_UnusedIndexes);
  inline static BW_VAR(Lights_LastIndex);
  inline static BW_VAR(Challenges);
  inline static BW_VAR(TMID_Floor_Upper);
  inline static BW_VAR(LayerID_ObjsHigher_Upper);
  inline static BW_VAR(LayerID_ObjsHigher_Lower);
  inline static BW_VAR(KnockBackTime);
  inline static BW_VAR(Hit);
  inline static BW_VAR(Hit_Allowed);
  inline static BW_VAR(Hit_TavinWeaponClass);
  inline static BW_VAR(Hit_TavinWeaponEffect);
  inline static BW_VAR(StunCounter);
  inline static BW_VAR(ShockCounter);
  inline static BW_VAR(InView);
  // The camera's view test: a fake in the species tests that answers SpeciesACameraSeesAll().
  inline static BW_FUNCTION(SpeciesATest_InView);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  inline static BW_BUILTIN_VAR(alarm);
};

}  // namespace bw::game::test
