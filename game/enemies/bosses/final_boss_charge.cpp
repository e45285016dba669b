// The final boss's charge and its bombs. During a charge the one or two energy balls sit on the
// boss's hand points and, for a two-hand charge, slide together to the middle; they grow as the
// charge fills and stand before or behind the boss by its facing. A dropped bomb falls red from
// above onto its floor point with a puff of smoke.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::final_boss_charge {

BW_VAR(SorvaneHandPos);
BW_VAR(Dir);
BW_VAR(Charge_PosIndex);
BW_VAR(Charge_Lerp);
BW_VAR(Charge_ImageIndex);
BW_VAR(Charge_InstL);
BW_VAR(Charge_InstR);
BW_VAR(z);
BW_VAR(vz);
BW_VAR(State);
BW_VAR(Red);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(clamp);
BW_FUNCTION(lerp);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(EffectLayer);

namespace {
constexpr int oPoof = 251;
constexpr int sndBombDrop = 166, sndBombFall = 97;
constexpr int kBombHeight = 48;
constexpr int kPickupAirborne = 4;

// How far before (negative) or behind (positive) the boss each charge ball stands, by facing.
double FirstBallDepth(int dir) {
  switch (dir) {
    case 3: return -5;
    case 1:
    case 4: return 5;
    case 9: return -3;
    default: return -5;
  }
}
double SecondBallDepth(int dir) {
  switch (dir) {
    case 3:
    case 1: return 5;
    case 8: return -3;
    default: return -5;
  }
}

// Places one charge ball (noone and a destroyed ball select nothing) between `from` and `to`.
void PlaceBall(RoutineFrame& f, const Value& ball, double depthOffset, double fromX, double fromY, double toX,
               double toY, double t) {
  const Value bossDepth = f.Self(depth).Get(), bossX = f.Self(x).Get(), bossY = f.Self(y).Get();
  const Value frame = f.Self(Charge_ImageIndex).Get();
  for (With w(f, ball); w.Next();) {
    f.Self(depth) = bossDepth + depthOffset;
    f.Self(x) = bossX + f.Call(lerp, fromX, toX, t);
    f.Self(y) = bossY + f.Call(lerp, fromY, toY, t);
    f.Self(image_index) = frame;
  }
}
}  // namespace

BW_SCRIPT(Sorvane_UpdateCharge) {
  const Value progress = Self(Charge_PosIndex).Get();
  const double t = Call(clamp, progress - 0.25, 0, Self(Charge_Lerp).Get()).Real();
  Self(Charge_ImageIndex) = progress < 0.5 ? 2 : progress < 0.75 ? 1 : 0;
  const int dir = Self(Dir).Int();
  const Value hand = Global(SorvaneHandPos)[dir];
  const double x0 = hand[0].Real(), y0 = hand[1].Real(), x1 = hand[2].Real(), y1 = hand[3].Real();
  PlaceBall(*this, Self(Charge_InstL).Get(), FirstBallDepth(dir), x0, y0, x1, y1, t);
  PlaceBall(*this, Self(Charge_InstR).Get(), SecondBallDepth(dir), x1, y1, x0, y0, t);
}

// (x, y): the floor point the bomb lands on.
BW_SCRIPT(Sorvane_DropBomb) {
  const Value bx = Arg(0), by = Arg(1);
  const Value bomb = Call(instance_create_layer, bx, by, "Objs_Upper", asset::oBomb);
  for (With w(*this, bomb); w.Next();) {
    Self(z) = kBombHeight;
    Self(vz) = -0.5;
    Self(State) = kPickupAirborne;
    Self(Red) = true;
    Call(ObjSetY, Self(y).Get());
    Self(alarm)[0] = 55;
  }
  Call(instance_create_layer, bx, by - 32, Call(EffectLayer, 1), oPoof);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndBombDrop), 1, false);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndBombFall), 1, false);
}

}  // namespace bw::game::final_boss_charge
