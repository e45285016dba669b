// The final boss's energy ball and the fading trail a flying one leaves. Held in the boss's hand
// during a charge the ball stands still and glows dimmer; fired, it flies at the hero, drops a
// trail piece every few steps and bursts where it ends, unless the gravity ball is up. Ball,
// trail and their lights switch their colours with the boss's palette row.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/bosses/final_boss_shot.h"

namespace bw::game::final_boss_energy_ball {

BW_VAR(TrailDelay);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(Paused);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(EnergyBall_PalIndex);
BW_VAR(GravityBall);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(PixelRender);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oSorvane_EnergyBall_Trail = 2;
constexpr int oBoss_Sorvane = 24;
constexpr int oShotEnd = 295;
constexpr int sprBallPalette = 545;

struct Rgb {
  double r, g, b;
};
// The light of a ball by the boss's palette row: moving, then still.
constexpr Rgb kMovingLight[2] = {{1.3, 0.9, 0.5}, {0.5, 1.1, 1.6}};
constexpr Rgb kStillLight[2] = {{1.0, 0.6, 0.3}, {0.4, 0.7, 1.2}};

Value Colour(const Rgb& c) { return RoutineFrame::Array({c.r, c.g, c.b}); }

// The boss's palette row, 0 or 1; -1 for any other value, which changes no colour.
int PaletteRow(RoutineFrame& f) {
  const Value row = f.Member(oBoss_Sorvane, EnergyBall_PalIndex).Get();
  if (row == 0) return 0;
  if (row == 1) return 1;
  return -1;
}

bool AnyBossHoldsGravityBall(RoutineFrame& f) {
  bool held = false;
  for (With w(f, oBoss_Sorvane); w.Next();)
    if (f.Self(GravityBall).Truthy()) held = true;
  return held;
}

// The palette look that ball and trail share: unlit, the balls' palette sprite, the boss's row.
void BallPalette(RoutineFrame& f) {
  f.Call(PixelRender, false, false, true, sprBallPalette, f.Member(oBoss_Sorvane, EnergyBall_PalIndex).Get(), false,
         0);
}
}  // namespace

BW_OBJECT_EVENT(oSorvane_EnergyBall, Create, 0) {
  Call(event_inherited);
  final_boss_shot::SetEnemyShot(*this, 1.5, 4, 16);
  Self(TrailDelay) = 2;
  Call(ObjSetImageSpeed, 0);
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.65, Colour(kStillLight[0]), Value());
}

BW_OBJECT_EVENT(oSorvane_EnergyBall, Alarm, 0) {
  const Value trail = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oSorvane_EnergyBall_Trail);
  Member(trail, image_index) = 1;
  Member(trail, depth) = Self(depth) + 5;
  Self(alarm)[0] = Self(TrailDelay).Get();
}

BW_OBJECT_EVENT(oSorvane_EnergyBall, Step, 0) {
  if (!final_boss_shot::Fly(*this)) return;
  const int row = PaletteRow(*this);
  if (row >= 0) {
    const bool moving = Self(vx) != 0 || Self(vy) != 0;
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
         Colour(moving ? kMovingLight[row] : kStillLight[row]));
  }
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oSorvane_EnergyBall, Step, 2) {
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y).Get());
}

BW_OBJECT_EVENT(oSorvane_EnergyBall, Draw, 0) {
  BallPalette(*this);
  Call(draw_self);
  Call(shader_reset);
}

// A ball that ends in view bursts there, except while the gravity ball is up: then the charge
// balls the boss drops vanish quietly.
BW_OBJECT_EVENT(oSorvane_EnergyBall, Destroy, 0) {
  Call(event_inherited);
  if (AnyBossHoldsGravityBall(*this)) return;
  if (Call(point_in_rectangle, Self(x).Get(), Self(y).Get(), Member(asset::oCamera, X).Get(),
           Member(asset::oCamera, Y).Get(), Member(asset::oCamera, X2).Get(), Member(asset::oCamera, Y2).Get())
          .Truthy())
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(),
         Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), oShotEnd);
}

BW_OBJECT_EVENT(oSorvane_EnergyBall_Trail, Create, 0) {
  Call(event_inherited);
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.6,
                          RoutineFrame::Array({0.7, 0.4, 0.1}), Value());
}

// The trail fades with its frame: every colour part and the radius drop by a tenth a frame.
BW_OBJECT_EVENT(oSorvane_EnergyBall_Trail, Step, 0) {
  Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get();
  const double fade = Self(image_index).Real() * 0.1;
  const int row = PaletteRow(*this);
  if (row >= 0) {
    const Rgb& c = kMovingLight[row];
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
         RoutineFrame::Array({c.r - fade, c.g - fade, c.b - fade}));
  }
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), 0.6 - fade);
}

BW_OBJECT_EVENT(oSorvane_EnergyBall_Trail, Step, 2) {
  Call(Lighting_UpdateLight_Pos, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(x).Get(), Self(y).Get());
}

BW_OBJECT_EVENT(oSorvane_EnergyBall_Trail, Draw, 0) {
  BallPalette(*this);
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::final_boss_energy_ball
