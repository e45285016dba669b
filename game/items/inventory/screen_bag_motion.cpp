// The inventory screen's bag motion, once per step after the input: the bag whose icon is under
// the cursor opens, the others close when the cursor moves on in the central bag, holding "strafe"
// opens every owned bag and spreads the upper bags apart, every bag slides a tenth of the way per
// step, and the screen ends once the central bag has closed.

#include "game/core/routine.h"

namespace bw::game::screen_bag_motion {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(SlotSelected);
BW_VAR(Columns);
BW_VAR(Owns);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(OpenSpeed);
BW_VAR(Fan);
BW_VAR(FanPosition);
BW_VAR(FanXOffset);
BW_VAR(_FanShiftX);

BW_FUNCTION(input_check);
BW_FUNCTION(clamp);
BW_FUNCTION(lerp);
BW_FUNCTION(instance_destroy);

BW_OBJECT_EVENT(oInventory, Step, 2) {
  const Value inv = Global(Inventory);
  const Value bags = Member(inv, Bags);
  const Value selected = Member(inv, SlotSelected);
  const Value sb = selected[0], ss = selected[1];
  const bool strafe = Call(input_check, "strafe").Truthy();

  if (strafe) {
    Self(Fan) = int64_t{1};
    Self(FanPosition) += Self(OpenSpeed).Get();
  } else {
    if (Self(Fan).Get() == 1) Self(Fan) = int64_t{2};
    Self(FanPosition) -= Self(OpenSpeed).Get();
  }
  Self(FanPosition) = Call(clamp, Self(FanPosition).Get(), 0, 1);
  if (Self(FanPosition).Get() == 0) Self(Fan) = int64_t{0};

  for (int i = 0; i < 6; ++i) {
    const Value bag = bags[i];
    if (i == 5 || sb == i || !Member(bag, Owns).Truthy()) continue;
    if (strafe) Member(bag, Status) = int64_t{1};
    else if (Self(Fan).Get() == 2) Member(bag, Status) = int64_t{3};
  }
  if (sb == 5 && ss < Member(bags[5], Columns).Get()) {
    const Value icon = bags[ss.Int()];
    if (Member(icon, Status).Get() != 2) Member(icon, Status) = int64_t{1};
  }

  const bool fanned = Member(bags[2], Owns).Truthy() || (Member(bags[1], Owns).Truthy() && Member(bags[3], Owns).Truthy());
  for (int i = 0; i < 6; ++i) {
    const Value bag = bags[i];
    int dir = 0;
    Self(_FanShiftX) = 0;
    const Value status = Member(bag, Status);
    if (status == 2) {
      // Open: it closes when the cursor is in bag 5 but not on its icon.
      if (i != 5 && sb == 5 && ss != i) {
        Member(bag, Status) = int64_t{3};
        dir = -1;
      }
    } else if (status == 1) {
      dir = 1;
    } else if (status == 3) {
      dir = -1;
    }
    Member(bag, Position) += Self(OpenSpeed).Get() * Value(dir);
    Member(bag, Position) = Call(clamp, Member(bag, Position).Get(), 0, 1);
    if (Member(bag, Position).Get() == 0) Member(bag, Status) = int64_t{0};
    else if (Member(bag, Position).Get() == 1) Member(bag, Status) = int64_t{2};
    if (fanned && (i == 1 || i == 3))
      Self(_FanShiftX) = Self(FanPosition).Get() * Self(FanXOffset).Get() * Value(i == 1 ? -1 : 1);
    const Value shift = Self(_FanShiftX), position = Member(bag, Position);
    Member(bag, X) = Call(lerp, Member(bag, X1).Get() + shift, Member(bag, X2).Get() + shift, position);
    Member(bag, Y) = Call(lerp, Member(bag, Y1).Get(), Member(bag, Y2).Get(), position);
  }

  if (Member(bags[5], Status).Get() == 0) Call(instance_destroy);
}

}  // namespace bw::game::screen_bag_motion
