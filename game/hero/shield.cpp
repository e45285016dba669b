// The hero's shield, levels 0 to 3: its drawing tables (filled once on the hero), its drawing on
// his body in the poses where he holds it, and whether it blocks an attack: only while he stands,
// walks or walks by himself with free hands, against attackers his shield is good enough for,
// from the side it points to.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::shield {

// Keeps the shield's level, picture and protection in line with the hero's state. Shield_InitData
// fills the sprite and offset arrays on the hero and must run before Shield_Draw, which indexes
// them by State, facing and animation frame. Shield_Hit uses no tables: it compares the angle of
// the attack with the side the shield covers. Both take the level from the inventory, and both use
// TurnedAside for a charged sword, so the side drawn and the side protected agree. Facing is 1 up,
// 2 down, 3 left, 4 right.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(ShieldNames);
BW_VAR(ShieldSprite);
BW_VAR(ShieldOffsetX);
BW_VAR(ShieldOffsetY);
BW_VAR(ShieldOffsetX_SwordCharge_Stand);
BW_VAR(ShieldOffsetY_SwordCharge_Stand);
BW_VAR(ShieldOffsetX_SwordCharge_Walk);
BW_VAR(ShieldOffsetY_SwordCharge_Walk);
BW_VAR(ShieldDir);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(SwordCharge);
BW_VAR(Cape);
BW_VAR(ItemHolding);
BW_VAR(Invincible);
BW_VAR(SorvaneTakingItems);
BW_VAR(RoomTransition);
BW_VAR(OpenTransition);

BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(instance_exists);
BW_FUNCTION(floor);
BW_FUNCTION(point_direction);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(Shield_InitData);
BW_FUNCTION(Shield_Draw);
BW_FUNCTION(Shield_Hit);
BW_VAR_AS(Shield_InitData_global, "Shield_InitData");
BW_VAR_AS(Shield_Draw_global, "Shield_Draw");
BW_VAR_AS(Shield_Hit_global, "Shield_Hit");

BW_GLOBAL_SCRIPT(__Shield) {
  Global(ShieldNames) = Array({"Wooden", "Aurelith", "Mirror", "Golden"});
  Global(Shield_InitData_global) = FunctionValue(Shield_InitData);
  Global(Shield_Draw_global) = FunctionValue(Shield_Draw);
  Global(Shield_Hit_global) = FunctionValue(Shield_Hit);
}

// One pose row by facing (up, down, left, right): the frames' x and y offsets.
struct FacingOffsets {
  // An initializer_list doesn't own its numbers. They live on here because the tables are static
  // and initialised in place; a FacingOffsets copied out of a local one would dangle.
  std::initializer_list<int> x, y;
};
struct PoseRow {
  // The hero's State that uses this row. Row 1 also serves States 0, 8, 26 and 27, and row 2
  // serves State 5.
  int row;
  FacingOffsets facing[4];
};

// The x and y lists of a facing must be equally long: Shield_Draw checks the frame against the x
// list only and then reads both.
static const PoseRow kPoseRows[] = {
    {1, {{{5, 5}, {-7, -7}}, {{-5, -5}, {-4, -4}}, {{-6, -6}, {-8, -8}}, {{6, 6}, {-8, -8}}}},
    {2,
     {{{5, 5, 5, 5, 5, 5, 5, 5}, {-6, -7, -8, -6, -6, -7, -8, -6}},
      {{-5, -5, -5, -5, -5, -5, -5, -5}, {-3, -4, -5, -3, -3, -4, -5, -3}},
      {{-6, -6, -6, -6, -6, -6, -6, -6}, {-8, -9, -9, -8, -8, -9, -9, -8}},
      {{6, 6, 6, 6, 6, 6, 6, 6}, {-8, -9, -9, -8, -8, -9, -9, -8}}}},
    {12,
     {{{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, {-5, -5, -7, -7, -8, -11, -11, -11, -11, -8, -7, -7, -7, -7}},
      {{-8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8, -8}, {-9, -9, -7, -7, -6, -4, -4, -4, -4, -6, -6, -6, -6, -6}},
      {{-2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2}, {-9, -9, -7, -7, -6, -4, -4, -4, -4, -6, -6, -6, -6, -6}},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {-9, -9, -7, -7, -6, -4, -4, -4, -4, -6, -6, -6, -6, -6}}}},
    {14, {{{7, 7, 7}, {-8, -9, -8}}, {{-7, -7, -7}, {-7, -6, -7}}, {{-3, -4, -3}, {-7, -6, -7}}, {{3, 4, 3}, {-7, -6, -7}}}},
    {16, {{{5, 7, 7}, {-7, -7, -7}}, {{-5, -8, -8}, {-4, -7, -7}}, {{0, 0, 0}, {-6, -6, -6}}, {{0, 0, 0}, {-6, -6, -6}}}},
    {17, {{{7}, {-8}}, {{-6}, {-8}}, {{0}, {-6}}, {{0}, {-6}}}},
};
static const FacingOffsets kChargeStand[4] = {{{7}, {-8}}, {{-7}, {-7}}, {{-2}, {-7}}, {{1}, {-7}}};
// Facing up or down has six frames, facing left or right three.
static const FacingOffsets kChargeWalk[4] = {{{7, 7, 7, 7, 7, 7}, {-7, -6, -8, -7, -6, -8}},
                                             {{-7, -7, -7, -7, -7, -7}, {-6, -5, -7, -6, -5, -7}},
                                             {{-2, -2, -2}, {-6, -5, -7}},
                                             {{1, 1, 1}, {-6, -5, -7}}};
// The rod pose holds one offset through its five frames.
static const int kRodPose[4][2] = {{7, -7}, {-7, -7}, {0, -7}, {0, -7}};

BW_SCRIPT(Shield_InitData) {
  for (int32_t level = 0; level < 4; ++level) {
    // The sprites of a level lie together as down, left, right, up, four to a level. Level 2
    // facing up is 655 + 8 = 663.
    Self(ShieldSprite)[level][1] = Value::Asset(ASSET_SPRITE, 655 + 4 * level);  // up
    Self(ShieldSprite)[level][2] = Value::Asset(ASSET_SPRITE, 652 + 4 * level);  // down
    Self(ShieldSprite)[level][3] = Value::Asset(ASSET_SPRITE, 653 + 4 * level);  // left
    Self(ShieldSprite)[level][4] = Value::Asset(ASSET_SPRITE, 654 + 4 * level);  // right
  }
  for (const PoseRow& r : kPoseRows) {
    for (int32_t f = 0; f < 4; ++f) {
      int32_t frame = 0;
      // Writing past the end grows the array, so its length becomes the pose's frame count, which
      // Shield_Draw relies on. The + 1 turns the table's 0 to 3 into facings 1 to 4.
      for (int v : r.facing[f].x) Self(ShieldOffsetX)[r.row][f + 1][frame++] = v;
      frame = 0;
      for (int v : r.facing[f].y) Self(ShieldOffsetY)[r.row][f + 1][frame++] = v;
    }
  }
  for (int32_t f = 0; f < 4; ++f) {
    // Row 18 is filled apart from the others because its offset is the same in each of the five
    // frames.
    Self(ShieldOffsetX)[18][f + 1] = Call(array_create, 5, kRodPose[f][0]);
    Self(ShieldOffsetY)[18][f + 1] = Call(array_create, 5, kRodPose[f][1]);
  }
  for (int32_t f = 0; f < 4; ++f) {
    int32_t frame = 0;
    for (int v : kChargeStand[f].x) Self(ShieldOffsetX_SwordCharge_Stand)[f + 1][frame++] = v;
    frame = 0;
    for (int v : kChargeStand[f].y) Self(ShieldOffsetY_SwordCharge_Stand)[f + 1][frame++] = v;
    frame = 0;
    for (int v : kChargeWalk[f].x) Self(ShieldOffsetX_SwordCharge_Walk)[f + 1][frame++] = v;
    frame = 0;
    for (int v : kChargeWalk[f].y) Self(ShieldOffsetY_SwordCharge_Walk)[f + 1][frame++] = v;
  }
}

static Value ShieldLevel() {
  // Item 41 is the shield, and its Index is the level. A negative level means he has none.
  return RoutineFrame::Member(RoutineFrame::Member(RoutineFrame::Global(Inventory), ItemData)[41].Get(), Index);
}

// While the sword is held charged (and in the thrusting poses) the shield turns aside: up gives
// right, down gives left, the sides give up. A facing outside 1-4 gives 0.
static int32_t TurnedAside(const Value& facing) {
  if (facing == 1) return 4;
  if (facing == 2) return 3;
  if (facing == 3 || facing == 4) return 1;
  return 0;
}

static bool StateIn(const Value& state, std::initializer_list<int> states) {
  for (int s : states)
    if (state == s) return true;
  return false;
}

BW_SCRIPT(Shield_Draw) {
  const Value level = ShieldLevel();
  if (level < 0) return;
  if (Self(SorvaneTakingItems).Truthy()) return Return(false);
  if (Self(Cape).Truthy()) return;
  const Value state = Self(State);
  if (!StateIn(state, {0, 1, 2, 5, 8, 12, 14, 16, 17, 18, 26, 27})) return;
  const Value held = Self(ItemHolding);
  // -4 is noone. An id whose instance is gone doesn't hide the shield.
  if (held != -4 && Call(instance_exists, held).Truthy()) return;
  const Value camera(asset::oCamera);
  // During a room transition the shield is drawn only if OpenTransition is set.
  if (Member(camera, RoomTransition).Get() != 0 && !Member(camera, OpenTransition).Truthy()) return;

  const Value frame = Call(floor, Self(image_index).Get());
  const Value facing = Self(Facing);
  const bool charging = Self(SwordCharge).Get() != 0;
  if (state == 16) {
    // State 16 starts with the shield in front and turns it aside from frame 1 on, so facing up
    // goes from 1 to 4.
    if (facing == 1) Self(ShieldDir) = frame == 0 ? 1 : 4;
    else if (facing == 2) Self(ShieldDir) = frame == 0 ? 2 : 3;
    else if (facing == 3 || facing == 4) Self(ShieldDir) = 1;
  } else if (StateIn(state, {1, 2, 5}) && !charging) {
    Self(ShieldDir) = facing;
  } else if (StateIn(state, {1, 2, 5, 12, 14, 17, 18})) {
    // Reached by States 1, 2 and 5 with a charged sword, and by 12, 14, 17 and 18 with or without
    // one.
    if (const int32_t d = TurnedAside(facing); d != 0) Self(ShieldDir) = d;
  } else {
    Self(ShieldDir) = facing;
  }
  const Value row = StateIn(state, {0, 8, 26, 27}) ? Value(1) : state == 5 ? Value(2) : state;

  // The tables hold nothing for a facing outside 1-4 or a frame past a pose's last: no shield then.
  if (TurnedAside(facing) == 0 || frame < 0) return;
  const int32_t f = facing.Int(), i = frame.Int();
  Value offsetX, offsetY;
  if (Self(SwordCharge).Get() > 0) {
    // With a charge, the row chosen above isn't used: State 1 takes the standing offsets and any
    // other State the walking ones.
    const bool standing = state == 1;
    const Value xs = (standing ? Self(ShieldOffsetX_SwordCharge_Stand) : Self(ShieldOffsetX_SwordCharge_Walk))[f].Get();
    if (i >= Call(array_length, xs).Int()) return;
    offsetX = xs[i];
    offsetY = (standing ? Self(ShieldOffsetY_SwordCharge_Stand) : Self(ShieldOffsetY_SwordCharge_Walk))[f][i].Get();
  } else {
    const Value xs = Self(ShieldOffsetX)[row.Int()][f].Get();
    if (i >= Call(array_length, xs).Int()) return;
    offsetX = xs[i];
    offsetY = Self(ShieldOffsetY)[row.Int()][f][i].Get();
  }
  // Uncharged in State 2, facing left on frame 1 at (200, 200), the offsets are -6 and -9, so a
  // level 0 shield is sprite 653 at (194, 191).
  Call(draw_sprite, Self(ShieldSprite)[level.Int()][Self(ShieldDir).Int()].Get(), 0, Self(x).Get() + offsetX,
       Self(y).Get() + offsetY);
}

// (attacker, x, y): whether the shield blocks this attack.
BW_SCRIPT(Shield_Hit) {
  // The lowest level that stops each attacker. Object 17 needs level 2, so level 1 lets it
  // through. An attacker not listed is stopped by any level.
  static constexpr struct {
    int32_t object, level;
  } kMinimum[] = {{21, 0}, {269, 0}, {265, 0}, {82, 1}, {17, 2}, {83, 2}, {72, 3}};
  const Value level = ShieldLevel();
  if (level == -1) return Return(false);
  const Value state = Self(State);
  if (state == 3 || Self(Invincible).Truthy() || Self(Cape).Truthy() || Self(ItemHolding).Get() != -4)
    return Return(false);
  if (!StateIn(state, {1, 2, 5})) return Return(false);
  const Value attacker = Member(Arg(0), object_index);
  for (const auto& m : kMinimum)
    if (attacker == m.object && level < m.level) return Return(false);
  // Measured from 6 pixels above the hero's origin. point_direction gives degrees with 0 to the
  // right and 90 up, from 0 to below 360.
  const Value angle = Call(point_direction, Self(x).Get(), Self(y).Get() - Value(6), Arg(1), Arg(2));
  const Value facing = Self(Facing);
  int32_t dir = 0;
  for (int32_t d = 1; d <= 4; ++d)
    if (facing == d) dir = d;
  // A charged sword moves the protection along with the shield: facing up, he then blocks attacks
  // from the right.
  if (Self(SwordCharge).Get() > 0) dir = TurnedAside(facing);
  // Each side covers 140 degrees around its direction, so neighbours overlap. With the hero at
  // (200, 200), an attack from (180, 180) comes at about 145 degrees and is blocked facing up or
  // left.
  switch (dir) {
    case 1: return Return(angle >= 20 && angle <= 160);
    case 2: return Return(angle >= 200 && angle <= 340);
    case 3: return Return(angle >= 110 && angle <= 250);
    // The right side is split in two because its arc crosses 0 degrees.
    case 4: return Return((angle >= 0 && angle <= 70) || (angle >= 290 && angle < 360));
    default: return Return(false);
  }
}

}  // namespace bw::game::shield
