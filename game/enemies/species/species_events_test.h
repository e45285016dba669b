#pragma once
// Test support for the species objects: the enemy test world with the species' own objects bound
// at their indices (and the enemy parent's events, so an inherited call reaches them), a species
// made as the dungeon makes it (its creation values, then its Create), its events run by name,
// and a hit state that ends in the next parent Step, so that a species' reaction can be seen.

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/enemies/enemy_test_world.h"
#include "runner/sprite/box_sprite_test_support.h"

namespace bw::game::test {

class SpeciesGkWorld : public EnemyWorld {
 protected:
  // The species' objects (the enemy world binds their parents' events too).
  virtual std::vector<SpeciesObject> Species() const = 0;
  std::vector<SpeciesObject> SpeciesObjects() const override { return Species(); }
  void SetUp() override {
    EnemyWorld::SetUp();
    SetLevel(1);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, vx) = 0;
    Var(hero_, vy) = 0;
    // The upper floor everywhere, no lower floor.
    Glob(TMID_Floor_Upper) = CallScript("layer_tilemap_create", {CallScript("layer_create", {92, "Tiles_Floor_Upper"}), 0, 0, 0, 32, 32});
    Glob(TMID_Floor_Lower) = CallScript("layer_tilemap_create", {CallScript("layer_create", {93, "Tiles_Floor_Lower"}), 0, 0, 0, 32, 32});
    for (int cx = 0; cx < 32; ++cx)
      for (int cy = 0; cy < 32; ++cy) CallScript("tilemap_set", {Glob(TMID_Floor_Upper).Get(), 1, cx, cy});
    // Empty water maps for both floors; tile 1 is water.
    DryWaterMaps(32, 32, 1);
  }
  // Water on the floor's map over the 8-pixel cells [cx0, cx1) x [cy0, cy1).
  static void Water(int floor, int cx0, int cy0, int cx1, int cy1) {
    const Value map = Glob(floor == 1 ? TMID_Water_Upper : TMID_Water_Lower);
    for (int cx = cx0; cx < cx1; ++cx)
      for (int cy = cy0; cy < cy1; ++cy) CallScript("tilemap_set", {map, 1, cx, cy});
  }
  // Box sprites, 16 x 16 with the origin at their centre unless told, for the looks a species
  // takes (its mask follows its sprite).
  void BoxSprites(std::initializer_list<int32_t> indices, int32_t w = 16, int32_t h = 16, int32_t ox = 8,
                  int32_t oy = 8, int32_t frames = 1) {
    for (int32_t i : indices) Sprite_PutTestBox(boxes_, i, w, h, ox, oy, frames);
  }
  // The instance of `object` as the room builder creates it on the upper floor.
  CInstance* Create(int32_t object, double px, double py, const char* layer = "Objs_Upper", int floor = 1) {
    Value init = Struct();
    Field(init, FloorLevel) = floor;
    Field(init, ItemHolding) = -1;
    Field(init, RoomIndex) = 0;
    Field(init, SectionID) = 0;
    const Value id = CallScript("instance_create_layer", {px, py, layer, object, init});
    return InstanceIdMap_Find(id.Int());
  }
  // The object's own event `Event_n`, as the runner dispatches it.
  static std::string Ev(CInstance* self, const char* event, int n = 0) { return OwnEvent(self, event, n); }
  std::string StepOf(CInstance* self) { return Ev(self, "Step"); }

  // A hit state that the parent's next Step ends, raising its one-step flag.
  enum class Ending { KnockBack, Stun, PushBack, Shock };
  static void EndsNextStep(CInstance* e, Ending ending) {
    switch (ending) {
      case Ending::KnockBack:
        Var(e, State) = 10;
        Var(e, KnockBackTime) = 1;
        Var(e, Hit_Stun) = false;
        break;
      case Ending::Stun:
        Var(e, State) = 13;
        Var(e, StunCounter) = 1;
        break;
      case Ending::PushBack:
        Var(e, State) = 11;
        Var(e, PushbackTime) = 1;
        break;
      case Ending::Shock:
        Var(e, State) = 14;
        Var(e, ShockCounter) = 1;
        break;
    }
  }
  // The alarms, as the runner would leave them: 12 counters.
  static double AlarmOf(CInstance* e, int n) { return Var(e, alarm)[n].Real(); }

  std::vector<std::unique_ptr<CSprite>> boxes_;

  inline static BW_VAR(vx);
  inline static BW_VAR(vy);
  inline static BW_VAR(TMID_Floor_Upper);
  inline static BW_VAR(TMID_Floor_Lower);
  inline static BW_VAR(KnockBackTime);
  inline static BW_VAR(Hit_Stun);
  inline static BW_VAR(StunCounter);
  inline static BW_VAR(PushbackTime);
  inline static BW_VAR(ShockCounter);
  inline static BW_BUILTIN_VAR(alarm);
};

}  // namespace bw::game::test
