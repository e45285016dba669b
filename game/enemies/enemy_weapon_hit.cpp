// A hero weapon touching an enemy: the effect this hit will have is chosen from the enemy kind's
// weapon-effect column and the situation, and written into the enemy as its hit record. Nothing
// is done to the enemy yet: its own step resolves the record.

#include "game/core/asset_ids.h"
#include <initializer_list>

#include "game/core/routine.h"

namespace bw::game::enemy_weapon_hit {

BW_VAR(EnemyData);
BW_VAR(TavinWeaponEffects);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Type);
BW_VAR(Dir);
BW_VAR(Pushback);
BW_VAR(CanShock);
BW_VAR(Cape);
BW_VAR(Facing);
BW_VAR(LastZidov_Inst);
BW_VAR(PlaySound);
BW_VAR(Hit);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_TavinWeaponIndex);
BW_VAR(Hit_PosX);
BW_VAR(Hit_PosY);
BW_VAR(Hit_DirX);
BW_VAR(Hit_DirY);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(OppositeDir);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

namespace {

constexpr int kHeroStar = 21;
constexpr int oBoss_Zidov_C = 25;  // the knight fight's controller keeps the last knight standing

bool In(const Value& v, std::initializer_list<int> values) {
  for (int i : values)
    if (v == i) return true;
  return false;
}

// Which element of a pair this kind takes: 0 the first, 1 the second, -1 none (no effect).
int PairChoice(RoutineFrame& f, const Value& cls) {
  const Value obj = f.Self(object_index);
  const Value state = f.Self(State);
  auto sword = [&](int n) { return f.Call(SwordLevel, n).Truthy(); };
  const bool cape = f.Member(asset::oTavin, Cape).Truthy();
  if (In(obj, {73, 76, 103, 105})) return sword(4) ? 0 : 1;
  if (obj == 27) {
    if (f.Member(oBoss_Zidov_C, LastZidov_Inst).Get() == f.Self(id).Get()) return cls == 2 ? 1 : 0;
    return In(state, {5, 7}) ? 0 : 1;
  }
  if (obj == 70) return f.Self(CanShock).Truthy() && !sword(3) && !cape ? 1 : 0;
  if (obj == 75) return !sword(3) && !cape ? 1 : 0;
  if (In(obj, {81, 69, 85, 101})) return state == 3 ? 0 : 1;
  if (obj == 129) return In(state, {0, 1}) ? 1 : 0;
  if (obj == 89) {
    const Value type = f.Self(Type);
    if (type == 0) return cls == 7 ? 0 : 1;
    if (type == 1) return cls == 6 ? 0 : 1;
    return -1;
  }
  if (obj == 91) {
    const Value facing = f.Call(OppositeDir, f.Member(asset::oTavin, Facing).Get());
    if (f.Self(Dir) == facing && !sword(5)) {
      Value init = RoutineFrame::NewStruct();
      RoutineFrame::Member(init, PlaySound) = true;
      f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y).Get(), "ObjsHigher_Upper", asset::oWallHit, init);
      return 1;
    }
    return 0;
  }
  if (obj == 118) return f.Self(Pushback).Truthy() ? 1 : 0;
  if (obj == 124) return state == 7 ? 0 : 1;
  if (obj == 24) return In(state, {2, 7}) ? 0 : 1;
  return 0;
}

}  // namespace

BW_SCRIPT(Enemy_TavinWeaponHit) {
  const Value cls = Arg(0), index = Arg(1), px = Arg(3), py = Arg(4), direction = Arg(5);
  for (With w(*this, Arg(2)); w.Next();) {
    const Value record = Global(EnemyData)[Self(object_index).Int()];
    if (!Call(is_struct, record).Truthy()) {
      Return(false);
      return;
    }
    Value effect = Member(record, TavinWeaponEffects)[cls.Int()];
    const Value state = Self(State);
    const bool pair = Call(is_array, effect).Truthy();
    if (state == 15) {
      if (cls == 10) effect = -9;
      else if (cls == 7) effect = 0;
      else effect = 100;
    } else if ((state == 13 || state == 17) && pair) {
      effect = effect[0];
    }
    if (state == 17 && cls == 9) effect = 0;
    if (cls == 0 && Member(asset::oTavin, State).Get() == kHeroStar) {
      Self(Energy) = 1;
      effect = 100;
    } else if (Call(is_array, effect).Truthy()) {
      const int choice = PairChoice(*this, cls);
      effect = choice < 0 ? Value(0) : effect[choice];
    }
    if (effect == 0) {
      Return(false);
      return;
    }
    Self(Hit) = true;
    Self(Hit_TavinWeaponEffect) = effect;
    Self(Hit_TavinWeaponClass) = cls;
    Self(Hit_TavinWeaponIndex) = index;
    Self(Hit_PosX) = px;
    Self(Hit_PosY) = py;
    // A unit vector in single precision, as the runner's direction helpers give it.
    Self(Hit_DirX) = double(float(Call(lengthdir_x, 1, direction).Real()));
    Self(Hit_DirY) = double(float(Call(lengthdir_y, 1, direction).Real()));
  }
  Return(true);
}

}  // namespace bw::game::enemy_weapon_hit
