// `oEnemy_Goriya`, the walker of two kinds: kind 0 drifts away from the hero as it walks, kind 1
// drifts towards him and, when he stands in the narrow strip ahead of it, stops, opens its mouth
// and shoots. Its kind is drawn at random and kept by the room reset.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::goriya {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Speed);
BW_VAR(VX_Extra);
BW_VAR(VY_Extra);
BW_VAR(OpenMouth);
BW_VAR(CanShoot);
BW_VAR(SightDist);
BW_VAR(SightOffset);
BW_VAR(SaveVariables);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_UpdateV);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Enemy_TavinInSight);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Goriya_UpdateDir);
BW_FUNCTION(Goriya_Shoot);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(OppositeDir);
BW_FUNCTION(RandomDir);
BW_FUNCTION(FlipCoin_Bin);
BW_FUNCTION(choose);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

constexpr int oHero = 218;
constexpr int kHeroFalling = 22;
constexpr int sprMouth = 178, sprPalette = 179;
constexpr double kDrift = 0.25;

BW_OBJECT_EVENT(oEnemy_Goriya, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Type) = Call(FlipCoin_Bin);
  Self(Speed) = 1;
  Call(Enemy_UpdateState, Call(choose, kStanding, kWalking, kWalking));
  Self(VX_Extra) = 0;
  Self(VY_Extra) = 0;
  Self(OpenMouth) = false;
  Self(CanShoot) = true;
  Self(SightDist) = 196;
  Self(SightOffset) = 2;
  Self(SaveVariables) = Array({"Type"});
}

BW_OBJECT_EVENT(oEnemy_Goriya, Alarm, 0) { Self(OpenMouth) = false; }

BW_OBJECT_EVENT(oEnemy_Goriya, Alarm, 1) { Call(Goriya_Shoot); }

// The cool-down after a shot is over: it walks again.
BW_OBJECT_EVENT(oEnemy_Goriya, Alarm, 2) {
  Self(CanShoot) = true;
  Call(Enemy_UpdateState, kWalking);
}

// The walk timer: a new direction, then a stand or a walk (from a stand always a walk).
BW_OBJECT_EVENT(oEnemy_Goriya, Alarm, 3) {
  Call(Goriya_UpdateDir, Call(RandomDir));
  if (Self(State) == kStanding) Call(Enemy_UpdateState, kWalking);
  else Call(Enemy_UpdateState, Call(choose, kStanding, kWalking, kWalking));
}

BW_OBJECT_EVENT(oEnemy_Goriya, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    const Value d = Call(DirFaceTavin);
    if (Self(Type) == 0) {
      Call(Enemy_UpdateState, kWalking);
      Call(Goriya_UpdateDir, Call(OppositeDir, d));
    } else {
      // Kind 1 turns to the hero and shoots soon, its mouth open until it walks again.
      Call(Enemy_UpdateState, kStanding);
      Self(Dir) = d;
      Call(Enemy_UpdateSprite, Self(State).Get());
      Self(OpenMouth) = true;
      Self(alarm)[0] = -1;
      Self(alarm)[1] = 10;
      Self(alarm)[3] = -1;
    }
  }
  if (HoldStep(*this)) return;
  const bool visible = !Member(oHero, Cape).Truthy() && Member(oHero, State) != kHeroFalling;
  if (Self(State) == kWalking) {
    Self(VX_Extra) = 0;
    Self(VY_Extra) = 0;
    Call(Enemy_UpdateV, Self(Speed).Get());
    if (visible) {
      const Value hx = Member(oHero, x), hy = Member(oHero, y);
      const Value a = Self(Type) == 0 ? Call(point_direction, hx, hy, Self(x).Get(), Self(y).Get())
                                      : Call(point_direction, Self(x).Get(), Self(y).Get(), hx, hy);
      Self(VX_Extra) = Call(lengthdir_x, kDrift, a);
      Self(VY_Extra) = Call(lengthdir_y, kDrift, a);
      Self(vx) = Self(vx) + Self(VX_Extra);
      Self(vy) = Self(vy) + Self(VY_Extra);
    }
    const Value dir = Self(Dir);
    if (Self(WallCollide_X).Truthy() && (dir == 3 || dir == 4))
      Call(Goriya_UpdateDir, Call(choose, Call(OppositeDir, dir), Call(Enemy_WallCollisionNewDir, 1)));
    if (Self(WallCollide_Y).Truthy() && (Self(Dir) == 1 || Self(Dir) == 2))
      Call(Goriya_UpdateDir, Call(choose, Call(OppositeDir, Self(Dir).Get()), Call(Enemy_WallCollisionNewDir, 2)));
  }
  if (Self(Type) == 1 && visible) {
    const Value seen = Call(Enemy_TavinInSight, Self(Dir).Get(), Self(SightOffset).Get(), Self(SightDist).Get());
    if (!Self(OpenMouth).Truthy() && Self(CanShoot).Truthy() && seen.Truthy()) {
      Call(Enemy_UpdateState, kStanding);
      Self(OpenMouth) = true;
      Self(alarm)[0] = 30;
      Self(alarm)[1] = 20;
      Self(alarm)[3] = -1;
    }
  }
}

BW_OBJECT_EVENT(oEnemy_Goriya, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, sprPalette, Self(Type).Get());
  Call(draw_self);
  if (Self(Type) == 1 && Self(OpenMouth).Truthy()) {
    const Value dir = Self(Dir);
    const double ex = Self(x).Real(), ey = Self(y).Real();
    if (dir == 3) Call(draw_sprite, sprMouth, 0, ex - 6, ey - 14);
    else if (dir == 4) Call(draw_sprite, sprMouth, 1, ex + 6, ey - 14);
    else if (dir == 2) Call(draw_sprite, sprMouth, 2, ex, ey - 15);
  }
  Call(shader_reset);
}

}  // namespace bw::game::goriya
