// The final boss's timers: the end of a wait, the palette toggle of its balls, the bomb rain, the
// final explosions that hand over to the ending, the messages and music of the introduction and
// the defeat, the end of the gravity ball, and the item taking with its bag and explosions. Its
// Destroy event frees the body light.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::final_boss_alarms {

BW_VAR(ScriptNext);
BW_VAR(EnergyBall_PalIndex);
BW_VAR(EnergyBall_PalDelay);
BW_VAR(BombIndex);
BW_VAR(BombsTotal);
BW_VAR(BombDelay);
BW_VAR(BombPosIndex);
BW_VAR(MovePosX);
BW_VAR(MovePosY);
BW_VAR(SorvaneHandPos);
BW_VAR(Dir);
BW_VAR(FinalExplosions);
BW_VAR(FinalExplosionsInit);
BW_VAR(BossDestroyed);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LightIndex_Body);
BW_VAR(IntroMsg1);
BW_VAR(IntroMsg1Str);
BW_VAR(IntroMsg2);
BW_VAR(IntroMsg2Str);
BW_VAR(GravityBallInst);
BW_VAR(GravityBall);
BW_VAR(TakeItems_ShowBag);
BW_VAR(TakeItems_ShowShield);
BW_VAR(TakeItems_BagPosX);
BW_VAR(TakeItems_BagPosY);
BW_VAR(TakeItems_Explosions);
BW_VAR(TakeItems_ExplosionDelay);
BW_VAR(ItemHolding);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom_range);
BW_FUNCTION(EffectLayer);
BW_FUNCTION(MsgBox);
BW_FUNCTION(Music_Play);
BW_FUNCTION(Inventory_ClearAll);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(Sorvane_DropBomb);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_DestroyLight);

namespace {
constexpr int oExplosion_Large = 132;
constexpr int oHandBurst = 295;
constexpr int kBossSong = 21;
constexpr const char* kDefeatMessage = "ARRRGH! HOW COULD THIS BE!? I'LL GET YOU NEXT TIME TAVIN...NEXT TIME!";

Value ExplosionInit(RoutineFrame& f) {
  Value init = RoutineFrame::NewStruct();
  f.Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  return init;
}

// An explosion at a random offset of up to `spread` pixels each way around (x, y); the two random
// numbers are drawn x first.
void ExplosionAround(RoutineFrame& f, const Value& cx, const Value& cy, int spread, const Value& layer) {
  const Value rx = f.Call(irandom_range, -spread, spread);
  const Value ry = f.Call(irandom_range, -spread, spread);
  f.Call(instance_create_layer, cx + rx, cy + ry, layer, oExplosion_Large, ExplosionInit(f));
}
}  // namespace

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 0) { Self(ScriptNext) = true; }

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 1) {
  Self(EnergyBall_PalIndex) = Self(EnergyBall_PalIndex).Truthy() ? 0.0 : 1.0;
  Self(alarm)[1] = Self(EnergyBall_PalDelay).Get();
}

// The bomb rain: frames 2 and 3 alternate, each bomb leaves from the matching hand, aimed within
// 16 pixels of a bottom-row position.
BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 2) {
  if (Self(BombIndex) >= Self(BombsTotal)) {
    Self(ScriptNext) = true;
    return;
  }
  const int frame = Self(BombIndex).Int() % 2 + 2;
  Self(image_index) = frame;
  const Value hand = Global(SorvaneHandPos)[Self(Dir).Int()];
  const Value hx = Self(x) + (frame == 2 ? hand[0] : hand[2]);
  const Value hy = Self(y) + (frame == 2 ? hand[1] : hand[3]);
  Call(instance_create_layer, hx, hy, Call(EffectLayer, 1), oHandBurst);
  const int p = Self(BombPosIndex)[Self(BombIndex).Int()].Int();
  const Value tx = Self(MovePosX)[p % 3].Get(), ty = Self(MovePosY)[p / 3].Get();
  const Value dx = Call(irandom_range, -16, 16);
  const Value dy = Call(irandom_range, -16, 16);
  Call(Sorvane_DropBomb, tx + dx, ty + dy);
  Self(BombIndex) = Self(BombIndex) + 1;
  Self(alarm)[2] = Self(BombDelay).Get();
}

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 3) {
  if (!(Self(FinalExplosions) > 0)) return;
  ExplosionAround(*this, Self(x).Get(), Self(y) - 11, 12, "ObjsHighest");
  Self(FinalExplosions) = Self(FinalExplosions) - 1;
  if (Self(FinalExplosions) == 0) {
    for (With w(*this, asset::oTavin); w.Next();) {
      Self(Facing) = 2;
      Call(UpdateSprites);
    }
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "System", asset::oSorvane_End);
    const Value room = Self(RoomIndex).Get(), light = Self(LightIndex_Body).Get();
    Call(Lighting_UpdateLight_Visible, room, light, true);
    Call(Lighting_UpdateLight_Radius, room, light, 0.65);
    Call(Lighting_UpdateLight_Pos, room, light, Self(x).Get(), Self(y) - 7);
    return;
  }
  if (Self(FinalExplosions) <= 2) Self(BossDestroyed) = true;
  Self(alarm)[3] = 8;
}

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 4) {
  Call(MsgBox, kDefeatMessage);
  Self(FinalExplosionsInit) = true;
}

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 5) {
  Call(Music_Play, kBossSong, Value());
  Call(MsgBox, Self(IntroMsg1Str).Get());
  Self(IntroMsg1) = true;
}

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 6) {
  Call(instance_destroy, Self(GravityBallInst).Get());
  Self(GravityBall) = false;
  Self(ScriptNext) = true;
}

// The bag appears over the hero and takes whatever he carries.
BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 7) {
  Self(TakeItems_ShowBag) = true;
  Self(image_index) = 1;
  Self(TakeItems_BagPosX) = Member(asset::oTavin, x).Get();
  Self(TakeItems_BagPosY) = Member(asset::oTavin, y) - 16;
  for (With w(*this, asset::oTavin); w.Next();) {
    if (Call(instance_exists, Self(ItemHolding).Get()).Truthy()) {
      Call(instance_destroy, Self(ItemHolding).Get());
      Self(ItemHolding) = -4;
      Self(image_index) = 1;
    }
  }
}

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 8) {
  Call(instance_create_layer, Self(x).Get(), Self(y) + 4, Call(EffectLayer, 1), oExplosion_Large, ExplosionInit(*this));
  Self(alarm)[9] = Self(TakeItems_ExplosionDelay).Get();
}

// With the last explosion the bag, the shield and the light go, and so does every item the hero had.
BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 9) {
  ExplosionAround(*this, Self(x).Get(), Self(y) + 4, 8, Call(EffectLayer, 1));
  Self(TakeItems_Explosions) = Self(TakeItems_Explosions) - 1;
  if (Self(TakeItems_Explosions) <= 0) {
    Self(image_index) = 0;
    Self(TakeItems_ShowShield) = false;
    Self(TakeItems_ShowBag) = false;
    Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Self(LightIndex).Get(), false);
    Call(Inventory_ClearAll);
    Self(alarm)[10] = 30;
  } else {
    Self(alarm)[9] = Self(TakeItems_ExplosionDelay).Get();
  }
}

BW_OBJECT_EVENT(oBoss_Sorvane, Alarm, 10) {
  Call(MsgBox, Self(IntroMsg2Str).Get());
  Self(IntroMsg2) = true;
}

// The flickering light has been hidden since the item taking ended; only the body light is freed.
BW_OBJECT_EVENT(oBoss_Sorvane, Destroy, 0) {
  Call(event_inherited);
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex_Body).Get());
}

}  // namespace bw::game::final_boss_alarms
