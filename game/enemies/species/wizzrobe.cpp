// `oEnemy_Wizzrobe`: a magician that stands where it was placed, unseen most of the time. It
// flickers into view facing the hero, casts one beam that way, and flickers out again; it does not
// appear while the hero wears the cape. Its timers drive the whole cycle; on level 12 it is the
// stronger kind.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::wizzrobe {

using species_frame::kAttacking;
using species_frame::kDormant;
using species_frame::kHiding;
using species_frame::kWaking;

BW_VAR(Size);
BW_VAR(Visible);
BW_VAR(SpawnDelay);
BW_VAR(SleepDelay);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Cape);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(FloorLevel);
BW_VAR(Hit_AllowedTimer);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(Speed);
BW_VAR(Damage);
BW_VAR(InView);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);

namespace {
constexpr int oBeam = 17, oCamera = 43;
constexpr int sndShot = 122;

struct Cast {
  int dir;
  double dx, dy, vx, vy;
  int sprite;
};
// Where the beam starts and which way it flies, by the magician's facing.
constexpr Cast kCasts[] = {
    {3, -8, -7, -1, 0, 50},
    {4, 8, -7, 1, 0, 51},
    {1, 0, -14, 0, -1, 52},
    {2, 0, 6, 0, 1, 49},
};

void CastBeam(RoutineFrame& f) {
  const Value dir = f.Self(Dir);
  Value beam = -4;
  for (const Cast& c : kCasts) {
    if (!(dir == c.dir)) continue;
    Value init = RoutineFrame::NewStruct();
    RoutineFrame::Member(init, Type) = f.Self(Type).Get();
    beam = f.Call(instance_create_layer, f.Self(x) + c.dx, f.Self(y) + c.dy,
                  Value("ObjsHigher_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get()), oBeam, init);
    const Value speed = f.Member(beam, Speed);
    if (c.vx != 0) f.Member(beam, vx) = speed * Value(c.vx);
    if (c.vy != 0) f.Member(beam, vy) = speed * Value(c.vy);
    f.Member(beam, sprite_index) = Value::Asset(ASSET_SPRITE, c.sprite);
    // Cast upwards, the beam starts inside the magician: it cannot hurt itself.
    if (c.dir == 1) f.Self(Hit_AllowedTimer) = 3;
  }
  if (beam != -4) {
    f.Member(beam, image_index) = f.Self(Type).Get();
    f.Member(beam, Damage) = f.Self(Attack).Get();
    const Value sound = Value::Asset(ASSET_SOUND, sndShot);
    if (f.CallMethod(f.Member(oCamera, InView).Get(), f.Member(beam, x).Get(), f.Member(beam, y).Get()).Truthy() &&
        !f.Call(audio_is_playing, sound).Truthy())
      f.Call(audio_play_sound, sound, 1, false);
  }
  f.Call(Enemy_UpdateState, kHiding);
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Wizzrobe, Create, 0) {
  Call(event_inherited);
  Self(Size) = 2;
  Self(Visible) = false;
  Self(SpawnDelay) = 40;
  Self(SleepDelay) = 60;
  Self(CheckForWater) = true;
  Self(InWaterSprYOffset) = -2;
  if (Member(Global(Level).Get(), Index) == 12) {
    Self(Type) = 0;
    Call(Enemy_SetEnergy, 5);
    Self(Attack) = 3;
  } else {
    Self(Type) = 1;
    Call(Enemy_SetEnergy, 4);
    Self(Attack) = 2.5;
  }
  Call(Enemy_UpdateState, kDormant);
}

// The end of the hidden time: it stays hidden while the hero wears the cape.
BW_OBJECT_EVENT(oEnemy_Wizzrobe, Alarm, 0) {
  Call(Enemy_UpdateState, Member(asset::oTavin, Cape).Truthy() ? kDormant : kWaking);
}

// The end of a flicker: in view it casts, out of view it sleeps.
BW_OBJECT_EVENT(oEnemy_Wizzrobe, Alarm, 1) {
  Call(Enemy_UpdateState, Self(State) == kWaking ? kAttacking : kDormant);
}

BW_OBJECT_EVENT(oEnemy_Wizzrobe, Alarm, 2) {
  Self(image_index) = 1;
  Self(alarm)[3] = 25;
}

BW_OBJECT_EVENT(oEnemy_Wizzrobe, Alarm, 3) { CastBeam(*this); }

BW_OBJECT_EVENT(oEnemy_Wizzrobe, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kHiding);
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) == kWaking || Self(State) == kHiding) Self(Visible) = !Self(Visible).Truthy();
}

BW_OBJECT_EVENT(oEnemy_Wizzrobe, Draw, 0) {
  if (!Self(Visible).Truthy()) return;
  Call(event_inherited);
  Call(Obj_DrawInWater, Value());
}

}  // namespace bw::game::wizzrobe
