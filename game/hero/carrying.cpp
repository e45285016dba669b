// Lifting and carrying: the lift looks for a liftable object just in front of the hero (the probes
// are not symmetric: up and down reach past his box, left and right test at its edge), the lifted
// object rises from in front of him to over his head as the lift animation runs, and while carried
// it bobs with his walk on the high-objects layer of his floor (the upper one on stairs).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::carrying {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(State);
BW_VAR(ItemHolding);
BW_VAR(ShopItem);
BW_VAR(LayerID_ObjsHigher_Upper);
BW_VAR(LayerID_ObjsHigher_Lower);

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(floor);
BW_FUNCTION(UpdateState);
BW_FUNCTION(OnStairs);

constexpr double kWalking = 2, kAutoMove = 5, kPickUp = 6, kPutDown = 7, kHoldingItem = 9;

// (object to look for, a given instance to lift = noone): the instance found or given, or noone.
// One that is found but not lifted (on sale, or on the other floor) is still answered.
BW_SCRIPT(CheckPickupItem) {
  Value target = Arg(1, -4);
  if (target == -4) {
    const Value facing = Self(Facing);
    if (facing == 3) target = Call(instance_place, Self(bbox_left).Get(), Self(y).Get(), Arg(0));
    else if (facing == 4) target = Call(instance_place, Self(bbox_right).Get(), Self(y).Get(), Arg(0));
    else if (facing == 1) target = Call(instance_place, Self(x).Get(), Self(bbox_top).Get() + Value(9), Arg(0));
    else if (facing == 2) target = Call(instance_place, Self(x).Get(), Self(bbox_bottom).Get() + Value(2), Arg(0));
  }
  if (target != -4 && !Member(target, ShopItem).Truthy() && Member(target, FloorLevel).Get() == Self(FloorLevel).Get())
    Call(UpdateState, kPickUp, target);
  Return(target);
}

// (frame): the lifted object's place at this frame of the lift.
BW_SCRIPT(Tavin_PickupObjPos) {
  static constexpr struct {
    double dx, dy;
  } kPlace[4][3] = {
      {{0, -15}, {0, -16}, {0, -17}},     // up
      {{0, -2}, {0, -12}, {0, -16}},      // down
      {{-13, -10}, {-10, -13}, {-5, -16}},  // left
      {{13, -10}, {10, -13}, {5, -16}},   // right
  };
  const Value frame = Arg(0);
  const Value facing = Self(Facing);
  int32_t side = -1;
  for (int32_t f = 1; f <= 4; ++f)
    if (facing == f) side = f - 1;
  if (side < 0) return;
  const Value held = Self(ItemHolding);
  auto place = [&](int32_t column) {
    Member(held, x) = Self(x).Get() + Value(kPlace[side][column].dx);
    Member(held, y) = Self(y).Get() + Value(kPlace[side][column].dy);
  };
  if (frame >= 0 && frame <= 2) place(0);
  if (frame == 3) place(1);
  if (frame >= 4) place(2);
}

BW_SCRIPT(UpdateCarryItem) {
  const Value held = Self(ItemHolding);
  if (!Call(instance_exists, held).Truthy() || held == -4) return;
  const Value state = Self(State);
  if (state == kPickUp || state == kPutDown || state == kHoldingItem) return;
  Member(held, x) = Self(x).Get();
  const Value bob = state == kWalking || state == kAutoMove ? Call(floor, Self(image_index).Get() % Value(3)) : Value(0);
  const Value height = Self(y).Get() - Value(18) + bob;
  Member(held, FloorLevel) = Self(FloorLevel).Get();
  const bool upper =
      Self(FloorLevel).Get() == 1 || Call(OnStairs, Member(held, x).Get(), Member(held, y).Get()).Truthy();
  Member(held, layer) = upper ? Global(LayerID_ObjsHigher_Upper).Get() : Global(LayerID_ObjsHigher_Lower).Get();
  Member(held, y) = height;
}

// (x, y): whether the point lies on the side the hero faces; level with him counts.
BW_SCRIPT(InFrontOfTavin) {
  const Value hero(asset::oTavin);
  const Value facing = Member(hero, Facing);
  if (facing == 1) return Return(Arg(1) <= Member(hero, y).Get());
  if (facing == 2) return Return(Arg(1) >= Member(hero, y).Get());
  if (facing == 3) return Return(Arg(0) <= Member(hero, x).Get());
  if (facing == 4) return Return(Arg(0) >= Member(hero, x).Get());
  Return(false);
}

}  // namespace bw::game::carrying
