// The final boss's own script asset: the table of its two hand points by facing, its turn towards
// the hero (six facings, with no up-left or up-right), the sprite of each facing, and the hero's
// question whether the boss is taking his items right now (the bag is up during the introduction).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::final_boss_scripts {

BW_VAR(SorvaneHandPos);
BW_VAR(Dir);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Intro);
BW_VAR(TakeItems);
BW_VAR(TakeItems_ShowBag);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(point_direction);
BW_FUNCTION(Sorvane_FacingTavinDir);
BW_FUNCTION(Sorvane_SetSprite);
BW_FUNCTION(Sorvane_UpdateCharge);
BW_FUNCTION(Sorvane_DropBomb);
BW_FUNCTION(Sorvane_TakingItems);
BW_VAR_AS(Sorvane_FacingTavinDir_global, "Sorvane_FacingTavinDir");
BW_VAR_AS(Sorvane_SetSprite_global, "Sorvane_SetSprite");
BW_VAR_AS(Sorvane_UpdateCharge_global, "Sorvane_UpdateCharge");
BW_VAR_AS(Sorvane_DropBomb_global, "Sorvane_DropBomb");
BW_VAR_AS(Sorvane_TakingItems_global, "Sorvane_TakingItems");

namespace {
constexpr int oBoss_Sorvane = 24;
constexpr int kFinalLevel = 13;

// The first and the second hand point (x0, y0, x1, y1) from the boss's position, by facing.
struct HandPoints {
  int dir;
  double x0, y0, x1, y1;
};
constexpr HandPoints kHands[] = {
    {1, -9, -28, 9, -28}, {2, 11, -22, -11, -22}, {3, -8, -17, -8, -23},
    {4, 8, -23, 8, -17},  {8, -3, -14, -11, -22}, {9, 11, -22, 3, -14},
};

struct FacingSprite {
  int dir, sprite;
};
constexpr FacingSprite kFacingSprites[] = {{1, 66}, {2, 60}, {3, 63}, {4, 65}, {8, 61}, {9, 62}};
}  // namespace

BW_GLOBAL_SCRIPT(__Boss_Sorvane) {
  for (const HandPoints& h : kHands) Global(SorvaneHandPos)[h.dir] = Array({h.x0, h.y0, h.x1, h.y1});
  Global(Sorvane_FacingTavinDir_global) = FunctionValue(Sorvane_FacingTavinDir);
  Global(Sorvane_SetSprite_global) = FunctionValue(Sorvane_SetSprite);
  Global(Sorvane_UpdateCharge_global) = FunctionValue(Sorvane_UpdateCharge);
  Global(Sorvane_DropBomb_global) = FunctionValue(Sorvane_DropBomb);
  Global(Sorvane_TakingItems_global) = FunctionValue(Sorvane_TakingItems);
}

// The sectors are unequal on purpose: up takes 90 degrees, the sides 75 each, down 70 and the two
// lower diagonals 25 each.
BW_SCRIPT(Sorvane_FacingTavinDir) {
  const double a =
      Call(point_direction, Self(x).Get(), Self(y).Get(), Member(asset::oTavin, x).Get(), Member(asset::oTavin, y).Get())
          .Real();
  if (a >= 45 && a < 135) return Return(1);
  if ((a >= 0 && a < 45) || (a >= 330 && a <= 360)) return Return(4);
  if (a >= 135 && a < 210) return Return(3);
  if (a >= 210 && a < 235) return Return(8);
  if (a >= 235 && a < 305) return Return(2);
  if (a >= 305 && a < 330) return Return(9);
  Return(Value());
}

BW_SCRIPT(Sorvane_SetSprite) {
  const Value dir = Self(Dir).Get();
  for (const FacingSprite& s : kFacingSprites)
    if (dir == s.dir) {
      Self(sprite_index) = s.sprite;
      return;
    }
}

BW_SCRIPT(Sorvane_TakingItems) {
  if (Member(Global(Level).Get(), Index) != kFinalLevel) return Return(false);
  for (With w(*this, oBoss_Sorvane); w.Next();)
    if (Self(Intro).Truthy() && Self(TakeItems).Truthy() && Self(TakeItems_ShowBag).Truthy()) return Return(true);
  Return(false);
}

}  // namespace bw::game::final_boss_scripts
