// `oFinalBossGate`, the barrier before the final boss: two poles with a flickering beam between
// them, a bat at its middle and a flickering light over the bat. Once told it is destroyed it
// bursts, and 40 steps later beam, bat and light are gone for good, leaving the poles. It runs on
// while the game is paused.

#include <cmath>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::final_boss_gate {

BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(Frame);
BW_VAR(BeamX);
BW_VAR(BeamY);
BW_VAR(Beam2X);
BW_VAR(PoleDist);
BW_VAR(BatX);
BW_VAR(DestroyedInit);
BW_VAR(Destroyed);
BW_VAR(ShowBeam);
BW_VAR(LightRadius);
BW_VAR(LightIndex);
BW_VAR(F);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(irandom);
BW_FUNCTION(floor);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(PixelRender);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oEnemy_Destroy = 80;
constexpr int sprBat = 338, sprBeam = 339, sprPole = 340;
constexpr int sndBurst = 93;
constexpr int kWhite = 0xFFFFFF;

void Lit(RoutineFrame& f) { f.Call(PixelRender, true, true, false, -4, 0, false, RoutineFrame::Array({})); }

void Poles(RoutineFrame& f, int frame) {
  f.Call(draw_sprite, sprPole, frame, f.Self(x).Get(), f.Self(y).Get());
  f.Call(draw_sprite, sprPole, frame, f.Self(x) + f.Self(PoleDist), f.Self(y).Get());
}

// Four pieces: two plain from the left pole, two mirrored towards the right one.
void Beam(RoutineFrame& f, int frame) {
  const Value by = f.Self(BeamY).Get();
  f.Call(draw_sprite, sprBeam, frame, f.Self(BeamX).Get(), by);
  f.Call(draw_sprite, sprBeam, frame, f.Self(BeamX) + 16, by);
  f.Call(draw_sprite_ext, sprBeam, frame, f.Self(Beam2X).Get(), by, -1, 1, 0, kWhite, 1);
  f.Call(draw_sprite_ext, sprBeam, frame, f.Self(Beam2X) + 16, by, -1, 1, 0, kWhite, 1);
}
}  // namespace

BW_OBJECT_EVENT(oFinalBossGate, Create, 0) {
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y).Get());
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(Frame) = 0;
  Self(BeamX) = Self(x) + 4;
  Self(BeamY) = Self(y) - 16;
  Self(Beam2X) = Self(x) + 50;
  Self(PoleDist) = 69;
  Self(BatX) = Self(x) + Self(PoleDist) / Value(2);
  Self(DestroyedInit) = false;
  Self(Destroyed) = false;
  Self(ShowBeam) = true;
  const double radii[] = {1, 1.05, 1.1, 1.15, 1.2, 1.25};
  for (int i = 0; i < 6; ++i) Self(LightRadius)[i] = radii[i];
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(BatX).Get(), Self(y) - 9,
                          Self(LightRadius)[0].Get(), RoutineFrame::Array({1.2, 1.2, 0.8}));
}

BW_OBJECT_EVENT(oFinalBossGate, Step, 0) {
  if (Self(Destroyed).Truthy() && !Self(DestroyedInit).Truthy()) {
    Call(instance_create_layer, Self(BatX).Get(), Self(BeamY) + 8, "ObjsHighest", oEnemy_Destroy);
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndBurst), 1, false);
    Self(DestroyedInit) = true;
    Self(alarm)[0] = 40;
  }
  if (Self(ShowBeam).Truthy()) {
    Self(Frame) = std::fmod(Self(Frame).Real() + 0.5, 4.0);
    Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
         Self(LightRadius)[Call(irandom, 5).Int()].Get());
  }
}

BW_OBJECT_EVENT(oFinalBossGate, Alarm, 0) {
  Self(ShowBeam) = false;
  Self(LightIndex) = Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

// The beam shows on frames 1 and 3 of the cycle only, so it flickers half of the time; it is drawn
// before the lighting, the bat after it.
BW_OBJECT_EVENT(oFinalBossGate, Draw, 0) {
  if (!Self(ShowBeam).Truthy()) {
    Lit(*this);
    Poles(*this, 0);
    Call(shader_reset);
    return;
  }
  Self(F) = Call(floor, Self(Frame).Get());
  const int f = Self(F).Int();
  if (f == 1) Beam(*this, 0);
  if (f == 3) Beam(*this, 1);
  Lit(*this);
  Poles(*this, f / 2);
  Call(shader_reset);
  Call(draw_sprite, sprBat, f / 2, Self(BatX).Get(), Self(y) - 2);
}

BW_OBJECT_EVENT(oFinalBossGate, Destroy, 0) {
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

}  // namespace bw::game::final_boss_gate
