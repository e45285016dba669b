// How the Octorok, Zarav, Helmasaur, Leever, Hoarder and chicken pick where to go next: the
// four-way turns refresh the sprite and the velocity, the angle kinds aim at the hero (unless he
// wears the cape) or wander, and a chicken picks any angle and faces the way it runs.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::direction_scripts {

BW_VAR(Dir);
BW_VAR(Speed);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(ChargeAngle);
BW_VAR(Cape);
BW_VAR(Angle);
BW_VAR(NormalSpeed);
BW_VAR(ChangeDirDelayMin);
BW_VAR(ChangeDirDelayMax);
BW_VAR(Scared);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_UpdateV);
BW_FUNCTION(Chicken_GetDir);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(point_direction);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(AngleCheck);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(audio_play_sound);

namespace {
constexpr int sndCluck = 77;
constexpr double kHoarderFleeDistance = 56;

Value TowardHero(RoutineFrame& f) {
  return f.Call(point_direction, f.Self(x).Get(), f.Self(y).Get(), f.Member(asset::oTavin, x).Get(),
                f.Member(asset::oTavin, y).Get());
}
}  // namespace

BW_SCRIPT(Zarav_UpdateDir) {
  Self(Dir) = Arg(0);
  Self(Speed) = Arg(1);
  Call(Enemy_UpdateSprite, Self(State).Get());
  Call(Enemy_UpdateV, Self(Speed).Get());
  Self(alarm)[0] = Call(irandom_range, 40, 100);
}

BW_SCRIPT(Octorok_UpdateDir) {
  Self(Dir) = Arg(0);
  Call(Enemy_UpdateSprite, Self(State).Get());
  Call(Enemy_UpdateV, Self(Speed).Get());
}

BW_SCRIPT(Helmasaur_UpdateDir) { Self(ChargeAngle) = TowardHero(*this); }

BW_SCRIPT(Leever_UpdateDir) {
  Self(Dir) = Member(asset::oTavin, Cape).Truthy() ? Call(irandom, 359) : TowardHero(*this);
}

BW_SCRIPT(Hoarder_UpdateDir) {
  if (Call(distance_to_object, asset::oTavin) <= kHoarderFleeDistance && !Member(asset::oTavin, Cape).Truthy()) {
    Self(ChargeAngle) = TowardHero(*this);
  } else {
    Self(ChargeAngle) = Call(irandom_range, Self(Angle) - 90, Self(Angle) + 90);
    Self(Speed) = Self(NormalSpeed).Get();
  }
  Self(ChargeAngle) = Call(AngleCheck, Self(ChargeAngle).Get());
  Self(alarm)[0] = Call(irandom_range, Self(ChangeDirDelayMin).Int(), Self(ChangeDirDelayMax).Int());
}

BW_SCRIPT(Chicken_PickNewDir) {
  const Value d = Call(irandom, 359);
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), d);
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), d);
  Self(Dir) = Call(Chicken_GetDir);
}

BW_SCRIPT(Chicken_GetDir) { Return(Self(vx) >= 0 ? 1 : -1); }

BW_SCRIPT(Chicken_SetScared) {
  Self(Scared) = true;
  Call(ObjSetImageSpeed, 1);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndCluck), 1, false);
}

}  // namespace bw::game::direction_scripts
