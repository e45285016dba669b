// The fire and ice columns the orbs' patterns and the medallion's spirals are built from. Each
// stands where it was made for one run of its animation with a light whose radius and colour follow
// the frame, flickering while the column is strong; during its first ten frames it hits every enemy
// it overlaps with its element (never a boss or a Wallmaster) and breaks the liftables within 16
// pixels, and the fire column also lights a torch it stands on. A column outside every room goes at
// once. Neither honours the pause.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::elemental_towers {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(CollisionList);
BW_VAR(FloorLevel);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(Lighting);
BW_VAR_AS(LightS, "S");
BW_VAR_AS(LightR, "R");
BW_VAR_AS(LightG, "G");
BW_VAR_AS(LightB, "B");

BW_FUNCTION(event_inherited);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(floor);
BW_FUNCTION(random_range);
BW_FUNCTION(instance_place_list);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Enemy_IsBoss);
BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(PickupObj_CheckExplosions);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(PixelRender_Dim);

namespace {

constexpr int kTowerFrames = 14;
constexpr int32_t kFireClass = 6, kIceClass = 7;

// Light radius and colour for each frame of a column's animation.
struct TowerLight {
  double s[kTowerFrames], r[kTowerFrames], g[kTowerFrames], b[kTowerFrames];
};
constexpr TowerLight kFireLight = {
    {0.3, 0.4, 0.5, 0.6, 0.7, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1},
    {1, 1.25, 1.5, 1.75, 2, 1.75, 1.5, 1.25, 1, 0.8, 0.6, 0.4, 0.4, 0.4},
    {0.8, 1, 1, 1, 1, 0.8, 0.6, 0.5, 0.4, 0.4, 0.2, 0.1, 0, 0},
    {0.8, 0.8, 0.7, 0.6, 0.4, 0.2, 0.1, 0.05, 0.025, 0.025, 0.025, 0.025, 0.025, 0.025}};
constexpr TowerLight kIceLight = {
    {0.3, 0.4, 0.5, 0.6, 0.7, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1},
    {0.8, 0.8, 0.7, 0.6, 0.4, 0.2, 0.1, 0.05, 0.025, 0.025, 0.025, 0.025, 0.025, 0.025},
    {0.8, 1, 1, 1, 1, 0.8, 0.6, 0.5, 0.4, 0.4, 0.2, 0.1, 0, 0},
    {1, 1.25, 1.5, 1.75, 2, 1.75, 1.5, 1.25, 1, 0.8, 0.6, 0.4, 0.4, 0.4}};

Value TableArray(RoutineFrame& f, const double (&column)[kTowerFrames]) {
  Value a = f.Array({});
  for (int i = 0; i < kTowerFrames; ++i) a.Set(i, Value(column[i]));
  return a;
}

void TowerCreate(RoutineFrame& f, const TowerLight& light) {
  f.Call(event_inherited);
  f.Self(CollisionList) = f.Call(ds_list_create);
  if (f.Self(RoomIndex) == -1) {
    f.Call(instance_destroy);
    return;
  }
  f.Self(FloorLevel) = f.Call(GetFloorLevelID, f.Self(x).Get(), f.Self(y).Get());
  f.Self(LightS) = TableArray(f, light.s);
  f.Self(LightR) = TableArray(f, light.r);
  f.Self(LightG) = TableArray(f, light.g);
  f.Self(LightB) = TableArray(f, light.b);
  f.Self(LightIndex) = f.Call(Lighting_CreateLight, f.Self(RoomIndex).Get(), f.Self(x).Get(), f.Self(y).Get(),
                              light.s[0], f.Array({light.r[0], light.g[0], light.b[0]}), Value());
}

// The light of the frame, then the element's hits and the liftables while the column is strong.
void TowerStep(RoutineFrame& f, int32_t weaponClass) {
  const Value frame = f.Call(floor, f.Self(image_index).Get());
  const int32_t k = frame.Int();
  const Value room = f.Self(RoomIndex), light = f.Self(LightIndex), tx = f.Self(x), ty = f.Self(y);
  f.Call(Lighting_UpdateLight_Pos, room, light, tx, ty);
  Value radius = f.Self(LightS)[k].Get();
  if (frame.Real() <= 8) radius = radius + f.Call(random_range, -0.1, 0.1);
  f.Call(Lighting_UpdateLight_Radius, room, light, radius);
  f.Call(Lighting_UpdateLight_RGB, room, light,
         f.Array({f.Self(LightR)[k].Get(), f.Self(LightG)[k].Get(), f.Self(LightB)[k].Get()}));
  if (!(f.Self(image_index).Get() < 10)) return;

  const Value list = f.Self(CollisionList);
  f.Call(ds_list_clear, list);
  const int32_t n = f.Call(instance_place_list, tx, ty, asset::oEnemy, list, false).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value e = f.Call(ds_list_find_value, list, i);
    const Value kind = f.Member(e, object_index);
    if (kind == asset::oEnemy_Wallmaster || f.Call(Enemy_IsBoss, kind).Truthy()) continue;
    f.Call(Enemy_TavinWeaponHit, weaponClass, 0, e, tx, ty, 0);
  }
  if (weaponClass == kFireClass) {
    const Value torch = f.Call(ObjCollision, tx, ty, asset::oTorch, f.Self(FloorLevel).Get());
    if (torch != -4) f.Member(torch, Lighting) = true;
  }
  f.Call(PickupObj_CheckExplosions, tx, ty, f.Self(FloorLevel).Get(), 16, list);
}

void TowerCleanUp(RoutineFrame& f) {
  f.Call(event_inherited);
  f.Call(ds_list_destroy, f.Self(CollisionList).Get());
}

}  // namespace

BW_OBJECT_EVENT(oFireTower, Create, 0) { TowerCreate(*this, kFireLight); }
BW_OBJECT_EVENT(oFireTower, Step, 0) { TowerStep(*this, kFireClass); }
BW_OBJECT_EVENT(oFireTower, Draw, 0) { Call(draw_self); }
BW_OBJECT_EVENT(oFireTower, CleanUp, 0) { TowerCleanUp(*this); }

BW_OBJECT_EVENT(oIceTower, Create, 0) { TowerCreate(*this, kIceLight); }
BW_OBJECT_EVENT(oIceTower, Step, 0) { TowerStep(*this, kIceClass); }
BW_OBJECT_EVENT(oIceTower, Draw, 0) {
  Call(PixelRender_Dim, false, false, false, -4, 0, true, Array({0, 0.25, 1}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}
BW_OBJECT_EVENT(oIceTower, CleanUp, 0) { TowerCleanUp(*this); }

}  // namespace bw::game::elemental_towers
