// `oCrystalEnd`, the scene that opens the final boss's gate: once the hero walks up to it he is
// held facing up and the music fades; the three crystals appear above him, drift apart sparkling,
// and fly into the gate one after another, each hit shaking the view and flashing it white. At the
// peak of the third flash the curse is lifted; when it has faded the gate bursts, the hero is free
// and the scene removes itself. It runs on while the game is paused.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::crystal_ending {

BW_VAR(Cx);
BW_VAR(Cy);
BW_VAR(Cz);
BW_VAR(CVx);
BW_VAR(CVy);
BW_VAR(CDir);
BW_VAR(CAngle);
BW_VAR(CSpeed);
BW_VAR(CVisible);
BW_VAR(GateX);
BW_VAR(GateY);
BW_VAR(Attack);
BW_VAR(AttackTurn);
BW_VAR(AttackV);
BW_VAR(AttackA);
BW_VAR(AttackScreenFade);
BW_VAR(AttackScreenFadeV);
BW_VAR(AttackScreenFadeDir);
BW_VAR(Setup);
BW_VAR(Spawn);
BW_VAR(Start);
BW_VAR(Facing);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(W_2);
BW_VAR(ShakeAmount);
BW_VAR(ShowCrystals);
BW_VAR(Destroyed);
BW_VAR(LayerID_ObjsHighest);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(array_create);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(point_direction);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Curse_Done);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(Music_Stop);

namespace {
constexpr int oFinalBossGate = 136;
constexpr int sprCrystalShadow = 648, sprCrystal = 432;
constexpr int sndCrystalsAppear = 11, sndCrystalHit = 84;
constexpr int kCrystals = 3;
constexpr double kGateApproachY = 1156;  // an absolute room coordinate before the gate
constexpr int kHeroIdle = 0, kHeroStanding = 1;
constexpr int kWhite = 0xFFFFFF;

void HeroToState(RoutineFrame& f, int state) {
  for (With w(f, asset::oTavin); w.Next();) f.Call(UpdateState, state, Value());
}

// The hero has arrived: hold him facing up, put the crystals above him and fade the music.
void BeginScene(RoutineFrame& f) {
  f.Member(asset::oTavin, Facing) = 1;
  const Value mid = f.Member(asset::oCamera, X) + f.Member(asset::oCamera, W_2);
  f.Self(Cx)[0] = mid - 4;
  f.Self(Cx)[1] = mid + 4;
  f.Self(Cx)[2] = mid;
  const Value above = f.Member(asset::oTavin, y) - 16;
  for (int i = 0; i < kCrystals; ++i) {
    f.Self(Cy)[i] = above;
    f.Self(Cz)[i] = 8;
  }
  HeroToState(f, kHeroIdle);
  f.Self(alarm)[4] = 60;
  f.Call(Music_Fade, 0, 60, Value());
  f.Self(Setup) = true;
}

// The crystal whose turn it is speeds towards the gate, sinking as it goes; at the gate it hits.
void FlyCrystal(RoutineFrame& f) {
  f.Self(AttackV) = f.Self(AttackV) + f.Self(AttackA);
  for (int i = 0; i < kCrystals; ++i) {
    f.Self(CVx)[i] = f.Call(lengthdir_x, f.Self(AttackV).Get(), f.Self(CDir)[i].Get());
    f.Self(CVy)[i] = f.Call(lengthdir_y, f.Self(AttackV).Get(), f.Self(CDir)[i].Get());
  }
  const int t = f.Self(AttackTurn).Int();
  f.Self(Cx)[t] = f.Self(Cx)[t] + f.Self(CVx)[t];
  f.Self(Cy)[t] = f.Self(Cy)[t] + f.Self(CVy)[t];
  f.Self(Cz)[t] = f.Self(Cz)[t] - Value(0.48) * f.Self(AttackV);
  if (f.Self(Cy)[t] <= f.Self(GateY) + 12) {
    f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndCrystalHit), 1, false);
    f.Member(asset::oCamera, alarm)[0] = 30;
    f.Member(asset::oCamera, ShakeAmount) = 2;
    f.Self(AttackScreenFadeDir) = 1;
    f.Self(CVisible)[t] = false;
    f.Self(AttackV) = 0;
    f.Self(AttackTurn) = f.Self(AttackTurn) + 1;
    f.Self(Attack) = false;
    if (f.Self(AttackTurn) < kCrystals) f.Self(alarm)[5] = 60;
  }
}
}  // namespace

BW_OBJECT_EVENT(oCrystalEnd, Create, 0) {
  Self(Cx) = Call(array_create, kCrystals, Self(x) + 128);
  Self(Cy) = Call(array_create, kCrystals, Self(y) + 114);
  Self(Cz) = Call(array_create, kCrystals, 8);
  Self(CVx) = Call(array_create, kCrystals);
  Self(CVy) = Call(array_create, kCrystals);
  Self(CDir) = Call(array_create, kCrystals);
  Self(CAngle)[0] = 150;
  Self(CAngle)[1] = 30;
  Self(CAngle)[2] = 90;
  Self(CSpeed)[0] = 0.1;
  Self(CSpeed)[1] = 0.1;
  Self(CSpeed)[2] = 0.03;
  for (int i = 0; i < kCrystals; ++i) Self(CVisible)[i] = true;
  Self(GateX) = Member(oFinalBossGate, x) + 34;
  Self(GateY) = Member(oFinalBossGate, y) - 10;
  Self(Attack) = false;
  Self(AttackTurn) = 0;
  Self(AttackV) = 0;
  Self(AttackA) = 0.075;
  Self(AttackScreenFade) = 0;
  Self(AttackScreenFadeV) = 0.05;
  Self(AttackScreenFadeDir) = 0;
  Self(Setup) = false;
  Self(Spawn) = false;
  Self(Start) = false;
}

BW_OBJECT_EVENT(oCrystalEnd, Step, 0) {
  if (!Self(Setup).Truthy()) {
    if (Member(asset::oTavin, y) <= kGateApproachY) BeginScene(*this);
    return;
  }
  if (Self(Spawn).Truthy()) {
    for (int i = 0; i < kCrystals; ++i) {
      Self(Cx)[i] = Self(Cx)[i] + Call(lengthdir_x, Self(CSpeed)[i].Get(), Self(CAngle)[i].Get());
      Self(Cy)[i] = Self(Cy)[i] + Call(lengthdir_y, Self(CSpeed)[i].Get(), Self(CAngle)[i].Get());
      Self(Cz)[i] = Self(Cz)[i] + 0.075;
    }
  }
  if (Self(Attack).Truthy()) FlyCrystal(*this);
  Self(AttackScreenFade) = Self(AttackScreenFade) + Self(AttackScreenFadeDir) * Self(AttackScreenFadeV);
  if (Self(AttackScreenFade) >= 1) {
    Self(AttackScreenFadeDir) = -1;
    if (Self(AttackTurn) == kCrystals) Call(Curse_Done);
  }
  if (Self(AttackScreenFade) <= 0) {
    Self(AttackScreenFade) = 0;
    Self(AttackScreenFadeDir) = 0;
    if (Self(AttackTurn) == kCrystals) {
      Member(oFinalBossGate, Destroyed) = true;
      HeroToState(*this, kHeroStanding);
      Call(instance_destroy, Self(id).Get());
    }
  }
}

// The drift ends and the scene moves above the other objects.
BW_OBJECT_EVENT(oCrystalEnd, Alarm, 0) {
  Self(Spawn) = false;
  Self(layer) = Global(LayerID_ObjsHighest).Get();
}

namespace {
// A sparkle about crystal k while it is shown, again 12 to 20 steps later; the first crystal's
// sparkles stand in front of it.
void Sparkle(RoutineFrame& f, int k) {
  if (!f.Self(CVisible)[k].Truthy()) return;
  const int spread = k == 0 ? 5 : 8, rise = k == 0 ? 14 : 16;
  const Value a = f.Call(irandom_range, -spread, spread);
  const Value b = f.Call(irandom, rise);
  const Value sparkle = f.Call(instance_create_layer, f.Self(Cx)[k] + a, f.Self(Cy)[k] - f.Self(Cz)[k] - b,
                               k == 0 ? "ObjsHighest" : "ObjsHigher_Upper", asset::oSparkle);
  if (k == 0) f.Member(sparkle, depth) = f.Member(sparkle, depth) - 10;
  f.Self(alarm)[k + 1] = f.Call(irandom_range, 12, 20);
}
}  // namespace

BW_OBJECT_EVENT(oCrystalEnd, Alarm, 1) { Sparkle(*this, 0); }
BW_OBJECT_EVENT(oCrystalEnd, Alarm, 2) { Sparkle(*this, 1); }
BW_OBJECT_EVENT(oCrystalEnd, Alarm, 3) { Sparkle(*this, 2); }

BW_OBJECT_EVENT(oCrystalEnd, Alarm, 4) {
  Call(Music_Stop);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndCrystalsAppear), 1, false);
  Member(asset::oHUD, ShowCrystals) = false;
  Self(Spawn) = true;
  Self(Start) = true;
  Self(alarm)[0] = 250;
  Self(alarm)[1] = 8;
  Self(alarm)[2] = 8;
  Self(alarm)[3] = 8;
  Self(alarm)[5] = 580;
}

// Every crystal takes its direction afresh from where it floats now; the one whose turn it is flies.
BW_OBJECT_EVENT(oCrystalEnd, Alarm, 5) {
  Self(Attack) = true;
  for (int i = 0; i < kCrystals; ++i)
    Self(CDir)[i] = Call(point_direction, Self(Cx)[i].Get(), Self(Cy)[i] - 3, Self(GateX).Get(), Self(GateY) + 6);
}

BW_OBJECT_EVENT(oCrystalEnd, Draw, 0) {
  if (!Self(Start).Truthy()) return;
  for (int i = 0; i < kCrystals; ++i) {
    if (!Self(CVisible)[i].Truthy()) continue;
    Call(draw_sprite, sprCrystalShadow, 0, Self(Cx)[i].Get(), Self(Cy)[i].Get());
    Call(draw_sprite, sprCrystal, 0, Self(Cx)[i].Get(), Self(Cy)[i] - Self(Cz)[i]);
  }
  if (Self(AttackScreenFadeDir) != 0) {
    Call(draw_set_colour, kWhite);
    Call(draw_set_alpha, Self(AttackScreenFade).Get());
    const Value cx = Member(asset::oCamera, X).Get(), cy = Member(asset::oCamera, Y).Get();
    Call(draw_rectangle, cx - 2, cy - 2, cx + 256 + 3, cy + 224 + 3, false);
    Call(draw_set_alpha, 1);
  }
}

}  // namespace bw::game::crystal_ending
