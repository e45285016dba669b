// `oEnemy_Bari`, the floating jelly: it drifts along circles eight pixels above the floor and now
// and then stops to charge itself. Charged, it shows its charged body and lights the room around
// it, and a hero who touches it is shocked (the hero's contact check reads `CanShock`).

#include <cmath>

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_bari {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(CircleA);
BW_VAR(CircleDir);
BW_VAR(CircleV);
BW_VAR(CanShock);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(ShockDone);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Bari_UpdateDir);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(random_range);
BW_FUNCTION(choose);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sprPalette = 133, sprCharged = 134;
constexpr double kHeight = 8;

// The floating remainder: a circle turning clockwise runs through negative angles.
double Wrap360(double a) { return std::fmod(a, 360.0); }
}  // namespace

BW_OBJECT_EVENT(oEnemy_Bari, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Type) = Member(Global(Level).Get(), Index) == 12 ? 1 : 0;
  if (Self(Type) == 0) {
    Call(Enemy_SetEnergy, 3);
    Self(Attack) = 1.25;
    Self(Speed) = 0.25;
  } else {
    Call(Enemy_SetEnergy, 5);
    Self(Attack) = 2.25;
    Self(Speed) = 0.65;
  }
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.8, Array({0.8, 0.8, 0.8}), false);
  Self(z) = kHeight;
  Call(ObjSetY, Self(y_base).Get());
  Call(Bari_UpdateDir, Call(irandom, 360), Call(choose, -1, 1));
  Call(Enemy_UpdateState, kWalking);
}

// The charge toggles: charged, it stands still with its charged body.
BW_OBJECT_EVENT(oEnemy_Bari, Alarm, 0) {
  Self(CanShock) = !Self(CanShock).Truthy();
  if (Self(CanShock).Truthy()) {
    Self(vx) = 0;
    Self(vy) = 0;
    Call(Enemy_UpdateSprite, kShocking);
  } else {
    Call(Enemy_UpdateSprite, kWalking);
  }
  Self(alarm)[0] = Call(irandom_range, 120, 200);
}

// A new circle, turning the other way; while charged it waits for the next flight.
BW_OBJECT_EVENT(oEnemy_Bari, Alarm, 1) {
  const double a = Wrap360((Self(CircleA) + Call(irandom_range, -90, 90)).Real());
  Call(Bari_UpdateDir, a, -Self(CircleDir).Real());
}

BW_OBJECT_EVENT(oEnemy_Bari, Step, 0) {
  Call(event_inherited);
  const bool knockOrStun = Self(KnockBackDone).Truthy() || Self(StunDone).Truthy();
  if (knockOrStun || Self(ShockDone).Truthy()) {
    Self(CanShock) = false;
    Call(Enemy_UpdateState, kWalking);
    if (knockOrStun) Self(alarm)[0] = 25;
  }
  if (HoldStep(*this)) return;
  if (Self(CanShock).Truthy()) return;
  Self(CircleA) = Wrap360((Self(CircleA) + Self(CircleDir) * Self(CircleV)).Real());
  const double heading = Wrap360(Self(CircleA).Real() + 90);
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), heading);
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), heading);
}

// The light follows the charged body, also while the game is paused.
BW_OBJECT_EVENT(oEnemy_Bari, Step, 2) {
  const Value room = Self(RoomIndex), light = Self(LightIndex);
  Call(Lighting_UpdateLight_Visible, room, light, Self(sprite_index) == Value::Asset(ASSET_SPRITE, sprCharged));
  Call(Lighting_UpdateLight_Radius, room, light, Call(random_range, -0.1, 0.1) + 0.7);
  Call(Lighting_UpdateLight_Pos, room, light, Self(x).Get(), Self(y).Get());
}

BW_OBJECT_EVENT(oEnemy_Bari, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, sprPalette), Self(Type).Get());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::species_bari
