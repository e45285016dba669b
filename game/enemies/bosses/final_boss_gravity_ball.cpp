// The gravity ball the final boss holds over its head: it grows in, pulses through its three full
// frames while the boss's gravity phase runs and collapses in the phase's last steps. It hums while
// it lives (paused with the game), hurts the hero who touches it without breaking, and its three
// lights (its centre and the boss's raised hands) follow the boss's palette row.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::final_boss_gravity_ball {

BW_VAR(FloorLevel);
BW_VAR(Enemy);
BW_VAR(TavinTouchDestroy);
BW_VAR(Damage);
BW_VAR(HitV);
BW_VAR(HitTime);
BW_VAR(Init);
BW_VAR(Sound);
BW_VAR(SoundPaused);
BW_VAR(RoomIndex);
BW_VAR(LightIndex1);
BW_VAR(LightIndex2);
BW_VAR(LightIndex3);
BW_VAR(EnergyBall_PalIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(ObjPauseSound);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(PixelRender);
BW_FUNCTION(clamp);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oBoss_Sorvane = 24;
constexpr int sndHum = 52;
constexpr int sprHalo = 334, sprBallPalette = 545;

struct Rgb {
  double r, g, b;
};
// By the boss's palette row: the centre light, then the two hand lights.
constexpr Rgb kCentreLight[2] = {{1.3, 0.9, 0.5}, {0.5, 1.1, 1.6}};
constexpr Rgb kHandLight[2] = {{1.0, 0.6, 0.3}, {0.4, 0.7, 1.2}};

Value Colour(const Rgb& c) { return RoutineFrame::Array({c.r, c.g, c.b}); }

// The steps left of the boss's gravity phase (its alarm 6).
double PhaseLeft(RoutineFrame& f) { return f.Member(oBoss_Sorvane, alarm)[6].Real(); }
}  // namespace

BW_OBJECT_EVENT(oSorvane_GravityBall, Create, 0) {
  Call(event_inherited);
  Self(FloorLevel) = 1;
  Self(Enemy) = true;
  Self(TavinTouchDestroy) = false;
  Self(Damage) = 3;
  Self(HitV) = 3;
  Self(HitTime) = 12;
  Self(Init) = false;
  Self(Sound) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndHum), 1, true);
  Self(SoundPaused) = false;
  const Value room = Self(RoomIndex).Get(), bx = Self(x).Get(), by = Self(y).Get();
  Self(LightIndex1) = Call(Lighting_CreateLight, room, bx, by, 1.2, Colour(kCentreLight[0]), Value());
  Self(LightIndex2) = Call(Lighting_CreateLight, room, bx - 10, by + 26, 0.6, Colour(kHandLight[0]), Value());
  Self(LightIndex3) = Call(Lighting_CreateLight, room, bx + 10, by + 26, 0.6, Colour(kHandLight[0]), Value());
}

// Runs on while the game is paused: only the parent's step and the hum stop.
BW_OBJECT_EVENT(oSorvane_GravityBall, Step, 0) {
  Call(event_inherited);
  Self(SoundPaused) = Call(ObjPauseSound, Self(Sound).Get(), Self(SoundPaused).Get());
  if (!Self(Init).Truthy() && Self(image_index) >= 2) Self(Init) = true;
  if (Self(Init).Truthy()) {
    const double left = PhaseLeft(*this);
    if (left == 5 || left == 4 || left == 3) Self(image_index) = 1;
    else if (left == 2 || left == 1 || left == 0) Self(image_index) = 0;
    else Self(image_index) = Call(clamp, Self(image_index).Get(), 2, 4);
  }
  const Value row = Member(oBoss_Sorvane, EnergyBall_PalIndex).Get();
  if (row == 0 || row == 1) {
    const int r = row.Int();
    const Value room = Self(RoomIndex).Get();
    Call(Lighting_UpdateLight_RGB, room, Self(LightIndex1).Get(), Colour(kCentreLight[r]));
    Call(Lighting_UpdateLight_RGB, room, Self(LightIndex2).Get(), Colour(kHandLight[r]));
    Call(Lighting_UpdateLight_RGB, room, Self(LightIndex3).Get(), Colour(kHandLight[r]));
  }
}

// The halo shows once the ball is full and goes in the phase's last seven steps.
BW_OBJECT_EVENT(oSorvane_GravityBall, Draw, 0) {
  if (Self(Init).Truthy() && PhaseLeft(*this) > 7) {
    Call(PixelRender, false, false, true, sprBallPalette, Member(oBoss_Sorvane, EnergyBall_PalIndex).Get(), false, 0);
    Call(draw_sprite, sprHalo, 0, Self(x).Get(), Self(y).Get());
    Call(shader_reset);
  }
  Call(draw_self);
}

BW_OBJECT_EVENT(oSorvane_GravityBall, CleanUp, 0) {
  Call(audio_stop_sound, Self(Sound).Get());
  const Value room = Self(RoomIndex).Get();
  Call(Lighting_DestroyLight, room, Self(LightIndex1).Get());
  Call(Lighting_DestroyLight, room, Self(LightIndex2).Get());
  Call(Lighting_DestroyLight, room, Self(LightIndex3).Get());
}

}  // namespace bw::game::final_boss_gravity_ball
