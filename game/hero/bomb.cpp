// The bomb the hero lifts, carries and throws. Lifting, carrying and flight are the liftable
// parent's; the bomb adds its fuse (lit from outside by its first alarm, then burning sixty steps),
// carrying putting out an ordinary bomb's fuse, the red bomb that burns on in the hero's hands, and
// the blast at its centre.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::bomb {

BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(id);
BW_VAR(DestroyedByExitRoom);
BW_VAR(Red);
BW_VAR(BlowUp);
BW_VAR(State);
BW_VAR(Index);
BW_VAR(CheckWallCollide);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_VAR(ItemHolding);
BW_VAR(MaxDamage);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjPause);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(UpdateState);
BW_FUNCTION(floor);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);

constexpr int32_t kBombExplosion = 20;
constexpr double kCarried = 2, kBreaking = 5;

BW_OBJECT_EVENT(oBomb, Create, 0) {
  Call(event_inherited);
  Self(visible) = false;
  Call(ObjSetImageSpeed, 0);
  Self(DestroyedByExitRoom) = true;
  Self(Red) = false;
  Self(BlowUp) = false;
}

// The fuse is lit.
BW_OBJECT_EVENT(oBomb, Alarm, 0) {
  Call(ObjSetImageSpeed, 1);
  Self(alarm)[1] = 60;
}

// The fuse has burnt down: the End Step of this step blows the bomb up.
BW_OBJECT_EVENT(oBomb, Alarm, 1) {
  Self(State) = kBreaking;
  Self(BlowUp) = true;
}

BW_OBJECT_EVENT(oBomb, Alarm, 2) { Self(CheckWallCollide) = true; }

BW_OBJECT_EVENT(oBomb, Step, 0) {
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  Self(Index) = Call(floor, Self(image_index).Get());
  Call(event_inherited);
  if (Self(Red).Truthy() && Self(image_index).Get() < 1) Self(image_index) = 1;
}

BW_OBJECT_EVENT(oBomb, Step, 2) {
  if (Self(State).Get() == kCarried && !Self(Red).Truthy()) {
    Self(alarm)[0] = -1;
    Self(alarm)[1] = -1;
    Call(ObjSetImageSpeed, 0);
    Self(image_index) = 0;
  }
  if (!Self(BlowUp).Truthy()) return;
  const Value init = NewStruct();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  const Value blast = Call(instance_create_layer, Call(ObjCenterX), Call(ObjCenterY),
                           Value("ObjsHigher_") + Self(FloorLevelStr).Get(), kBombExplosion, init);
  if (Self(Red).Truthy()) Member(blast, MaxDamage) = 4;
  const Value hero(asset::oTavin);
  if (Member(hero, ItemHolding).Get() == Self(id).Get()) {
    for (With w(*this, hero); w.Next();) {
      Self(ItemHolding) = -4;
      Call(UpdateState, 1, Value());
    }
  }
  Call(instance_destroy);
}

}  // namespace bw::game::bomb
