// The cloud of magic powder the hero sprinkles. It stays put for one run of its animation and acts
// at most once: on a tree villager it starts the transformation (not while paused, but the cloud is
// spent all the same); from frame 6 on, an enemy under it that takes the powder's hit vanishes in
// a puff and comes back as a fairy (the fairy-turning kind), as a burst of items (the transform
// target itself) or as the transform target holding what it held. Bosses and Wallmasters are left
// alone, and the cloud goes on trying.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::magic_powder {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(Paused);
BW_VAR(Transform);
BW_VAR(Transformed);
BW_VAR(TransformInit);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(From);
BW_VAR(y_base);

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Enemy_IsBoss);
BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(ItemExplosion);

namespace {

constexpr int32_t kPowderClass = 10;
constexpr int32_t kNoone = -4;

Value FairyStruct(RoutineFrame& f, const Value& from) {
  const Value s = f.NewStruct();
  f.Member(s, From) = from;
  return s;
}

Value TransformStruct(RoutineFrame& f, const Value& floorLevel, const Value& holding, const Value& section,
                      const Value& room) {
  const Value s = f.NewStruct();
  f.Member(s, FloorLevel) = floorLevel;
  f.Member(s, ItemHolding) = holding;
  f.Member(s, SectionID) = section;
  f.Member(s, RoomIndex) = room;
  return s;
}

}  // namespace

BW_OBJECT_EVENT(oPowder, Create, 0) { Self(Transformed) = false; }

BW_OBJECT_EVENT(oPowder, Step, 0) {
  if (Self(Transformed).Truthy()) return;
  const Value tree = Call(instance_place, Self(x).Get(), Self(y).Get(), asset::oVillager_Treeman);
  if (tree != kNoone) {
    if (!Global(Paused).Truthy() && !Member(tree, Transform).Truthy() && !Member(tree, Transformed).Truthy())
      Member(tree, TransformInit) = true;
    Self(Transformed) = true;
    return;
  }
  if (!(Self(image_index).Get() >= 6)) return;
  const Value e = Call(instance_place, Self(x).Get(), Self(y).Get(), asset::oEnemy);
  if (e == kNoone) return;
  const Value kind = Member(e, object_index);
  if (Call(Enemy_IsBoss, kind).Truthy() || kind == asset::oEnemy_Wallmaster) return;
  if (Call(Enemy_TavinWeaponHit, kPowderClass, 0, e, Member(e, x).Get(), Member(e, y).Get(), 0).Truthy()) {
    const Value floorLevel = Member(e, FloorLevel), ex = Member(e, x), base = Member(e, y_base);
    const Value holding = Member(e, ItemHolding), section = Member(e, SectionID), room = Member(e, RoomIndex);
    Value cx, cy;
    for (With w(*this, e); w.Next();) {
      cx = Call(ObjCenterX);
      cy = Call(ObjCenterY);
    }
    Call(instance_create_layer, cx, cy, Value("ObjsHigher_") + Call(GetFloorLevelString, floorLevel),
         asset::oPoofLarge);
    Call(instance_destroy, e);
    const Value layerName = Value("Objs_") + Call(GetFloorLevelString, floorLevel);
    if (kind == asset::oEnemy_PowderFairy) {
      Call(instance_create_layer, ex, base, layerName, asset::oItem_Fairy, FairyStruct(*this, 0));
    } else if (kind == asset::oEnemy_PowderTarget) {
      Call(ItemExplosion, ex, base, floorLevel, 15, Value(), 1, Value(), holding, Value());
    } else {
      const Value f = Call(GetFloorLevelID, ex, base - Value(4));
      const Value n =
          Call(instance_create_layer, ex, base - Value(4), layerName, asset::oEnemy_PowderTarget,
               TransformStruct(*this, f, holding, section, room));
      for (With w(*this, n); w.Next();) Call(Enemy_UpdateState, 2);
    }
  }
  Self(Transformed) = true;
}

BW_OBJECT_EVENT(oPowder, Other, 7) { Call(instance_destroy); }

}  // namespace bw::game::magic_powder
