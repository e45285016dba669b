// `oEnemy_Octorok`: it walks one of the four ways, turning back at walls, stops, stands, then
// fires a volley of rocks: one straight ahead, or several with a quarter turn clockwise between
// them. A mouth overlay runs through its frames before the first rock. Octoroks past level 7 are
// the stronger type with their own sprites. When a knock-back or stun ends it turns to the hero and
// fires at once.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_octorok {

using species_frame::kAttacking;
using species_frame::kStanding;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Sprite_Left);
BW_VAR(Sprite_Right);
BW_VAR(Sprite_Up);
BW_VAR(Sprite_Down);
BW_VAR(Sprite_Mouth_Left);
BW_VAR(Sprite_Mouth_Right);
BW_VAR(Sprite_Mouth_Down);
BW_VAR(Speed);
BW_VAR(ShotDelay);
BW_VAR(Attack);
BW_VAR(WallCollide_Bounce);
BW_VAR(ShotCount);
BW_VAR(MouthFrame);
BW_VAR(MouthFrameDelay);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Octorok_UpdateDir);
BW_FUNCTION(Octorok_Shoot);

namespace {

// The two types' sprites (left, right, up, down; mouths left, right, down), speeds, rock delays,
// attacks and energy indices.
struct Kind {
  int body[4];
  int mouth[3];
  double speed, shotDelay, attack, energyIndex;
};
constexpr Kind kKinds[] = {
    {{236, 240, 241, 235}, {238, 239, 237}, 1.5, 20, 1.5, 4},
    {{279, 283, 284, 278}, {281, 282, 280}, 1.75, 12, 2, 5},
};

Value Sprite(int index) { return Value::Asset(ASSET_SPRITE, index); }

// The next direction clockwise: left, up, right, down.
int Clockwise(const Value& dir) {
  if (dir == 3) return 1;
  if (dir == 1) return 4;
  if (dir == 4) return 2;
  return 3;
}

}  // namespace

BW_OBJECT_EVENT(oEnemy_Octorok, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Type) = Member(Global(Level).Get(), Index) > 7 ? 1 : 0;
  const Kind& k = kKinds[Self(Type).Int()];
  Self(Sprite_Left) = Sprite(k.body[0]);
  Self(Sprite_Right) = Sprite(k.body[1]);
  Self(Sprite_Up) = Sprite(k.body[2]);
  Self(Sprite_Down) = Sprite(k.body[3]);
  Self(Sprite_Mouth_Left) = Sprite(k.mouth[0]);
  Self(Sprite_Mouth_Right) = Sprite(k.mouth[1]);
  Self(Sprite_Mouth_Down) = Sprite(k.mouth[2]);
  Self(Speed) = k.speed;
  Self(ShotDelay) = k.shotDelay;
  Self(Attack) = k.attack;
  Call(Enemy_SetEnergy, k.energyIndex);
  Self(WallCollide_Bounce) = true;
  Self(ShotCount) = 0;
  Self(MouthFrame) = 0;
  Self(MouthFrameDelay) = 8;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Octorok, Alarm, 0) { Call(Enemy_UpdateState, kStanding); }

BW_OBJECT_EVENT(oEnemy_Octorok, Alarm, 1) { Call(Enemy_UpdateState, kAttacking); }

// The mouth opens frame by frame; past its last frame the first rock flies.
BW_OBJECT_EVENT(oEnemy_Octorok, Alarm, 2) {
  Self(MouthFrame) = Self(MouthFrame) + 1;
  if (Self(MouthFrame) >= 3) {
    Call(Octorok_Shoot);
    Self(alarm)[4] = Self(ShotDelay) / 2;
    Self(MouthFrame) = 0;
  } else {
    Self(alarm)[2] = Self(MouthFrameDelay).Get();
  }
}

// After each rock: the next one, or back to walking once the volley is spent.
BW_OBJECT_EVENT(oEnemy_Octorok, Alarm, 3) {
  if (Self(ShotCount) <= 0) Call(Enemy_UpdateState, kWalking);
  else Call(Octorok_Shoot);
}

// Halfway between rocks it turns a quarter clockwise, facing only: it stands while it fires.
BW_OBJECT_EVENT(oEnemy_Octorok, Alarm, 4) {
  if (Self(ShotCount) <= 0) {
    Self(ShotCount) = 0;
    return;
  }
  Self(Dir) = Clockwise(Self(Dir).Get());
  Call(Enemy_UpdateSprite, Self(State).Get());
  Self(alarm)[4] = Self(ShotDelay).Get();
}

BW_OBJECT_EVENT(oEnemy_Octorok, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    Self(Dir) = Call(DirFaceTavin);
    Call(Enemy_UpdateState, kAttacking);
  }
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  if (Self(WallCollide_X).Truthy()) Call(Octorok_UpdateDir, Self(Dir) == 3 ? 4 : 3);
  if (Self(WallCollide_Y).Truthy()) Call(Octorok_UpdateDir, Self(Dir) == 1 ? 2 : 1);
}

BW_OBJECT_EVENT(oEnemy_Octorok, Draw, 0) {
  Call(Enemy_DrawShadow, Value(), Value());
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
  Call(draw_self);
  const Value dir = Self(Dir);
  const Value frame = Self(MouthFrame);
  if (dir == 3) Call(draw_sprite, Self(Sprite_Mouth_Left).Get(), frame, Self(x) - 9, Self(y) - 7);
  else if (dir == 4) Call(draw_sprite, Self(Sprite_Mouth_Right).Get(), frame, Self(x).Get(), Self(y) - 7);
  else if (dir == 2) Call(draw_sprite, Self(Sprite_Mouth_Down).Get(), frame, Self(x) - 4, Self(y) - 4);
  Call(shader_reset);
}

}  // namespace bw::game::species_octorok
