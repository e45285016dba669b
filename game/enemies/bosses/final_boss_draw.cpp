// The final boss's drawing, in place of the enemy parent's: its shadow, the hand orbs of the
// gravity ball, the body by state (fading to and from black, hidden in the morph ball, flashing
// once defeated, else with the framework's hit tints), the bag and the stolen shield of the
// introduction, and at the very end only the destroyed body.

#include "game/core/routine.h"

namespace bw::game::final_boss_draw {

BW_VAR(BossDestroyed);
BW_VAR(GravityBall);
BW_VAR(EnergyBall_PalIndex);
BW_VAR(State);
BW_VAR(BlackballMorph);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColors);
BW_VAR(TakeItems_ShowBag);
BW_VAR(TakeItems_ShowShield);
BW_VAR(TakeItems_BagPosX);
BW_VAR(TakeItems_BagPosY);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(PixelRender);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_self);
BW_FUNCTION(make_colour_rgb);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sprDestroyed = 59, sprShadow = 648, sprOrb = 334, sprBallPalette = 545, sprBag = 64, sprShield = 1;
constexpr int kOrbFrame = 2;

void Plain(RoutineFrame& f) { f.Call(PixelRender, true, true, false, -4, 0, false, RoutineFrame::Array({})); }
void BallPalette(RoutineFrame& f, bool lit) {
  f.Call(PixelRender, lit, lit, true, sprBallPalette, f.Self(EnergyBall_PalIndex).Get(), false, 0);
}

// The two orbs 12 pixels to each side, `above` pixels over the boss's position.
void Orbs(RoutineFrame& f, double above) {
  f.Call(draw_sprite, sprOrb, kOrbFrame, f.Self(x) - 12, f.Self(y) - above);
  f.Call(draw_sprite, sprOrb, kOrbFrame, f.Self(x) + 12, f.Self(y) - above);
}

void DrawBody(RoutineFrame& f) {
  switch (f.Self(State).Int()) {
    case 8:
    case 1: {
      Plain(f);
      const Value shade = f.Self(BlackballMorph).Get();
      f.Call(draw_sprite_ext, f.Self(sprite_index).Get(), f.Self(image_index).Get(), f.Self(x).Get(), f.Self(y).Get(), 1, 1,
             0, f.Call(make_colour_rgb, shade, shade, shade), 1);
      f.Call(shader_reset);
      break;
    }
    case 0:
      break;  // the morph ball is drawn instead
    case 19:
      f.Call(PixelRender, false, false, false, -4, 0, true, f.Global(KnockBackColors)[f.Self(KnockBackColorFrame).Int()]);
      f.Call(draw_self);
      f.Call(shader_reset);
      break;
    default:
      f.Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
      f.Call(draw_self);
      f.Call(shader_reset);
      break;
  }
}

// The shield shows its first frame for 4 steps after the bag arrived, its second for 4 more, then
// flickers with the balls' palette.
int ShieldFrame(RoutineFrame& f) {
  const double left = f.Self(alarm)[8].Real();
  if (left >= 96) return 0;
  if (left >= 92) return 1;
  return 2 + f.Self(EnergyBall_PalIndex).Int();
}
}  // namespace

BW_OBJECT_EVENT(oBoss_Sorvane, Draw, 0) {
  if (Self(BossDestroyed).Truthy()) {
    Plain(*this);
    Call(draw_sprite, sprDestroyed, 0, Self(x).Get(), Self(y).Get());
    Call(shader_reset);
    return;
  }
  Plain(*this);
  Call(draw_sprite, sprShadow, 0, Self(x).Get(), Self(y).Get());
  Call(shader_reset);
  if (Self(GravityBall).Truthy()) {
    BallPalette(*this, true);
    Orbs(*this, 28);
    Call(shader_reset);
  }
  DrawBody(*this);
  if (Self(TakeItems_ShowBag).Truthy()) {
    Plain(*this);
    Call(draw_sprite, sprBag, 0, Self(TakeItems_BagPosX).Get(), Self(TakeItems_BagPosY).Get());
    Call(shader_reset);
    if (Self(TakeItems_ShowShield).Truthy()) {
      Call(draw_sprite_ext, sprShield, ShieldFrame(*this), Self(x).Get(), Self(y) + 4, 1, -1, 0, -1, 1);
      BallPalette(*this, false);
      Orbs(*this, 24);
      Call(shader_reset);
    }
  }
}

}  // namespace bw::game::final_boss_draw
