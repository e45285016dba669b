// `oEnemy_Pikit`: a small hopping thief. It stands, hops in a random direction and stands again;
// when the hero comes within 32 pixels of it while it stands, it shoots its tongue at him along one
// of eight directions. What the tongue brings back it keeps as its swallowed item, which survives
// the room's enemy reset and comes out when it dies. A knock-back (or freeze, fire, stone) makes
// the tongue let go of what it holds.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_pikit {

using species_frame::kAttacking;
using species_frame::kBurning;
using species_frame::kFrozen;
using species_frame::kJumping;
using species_frame::kKnockBack;
using species_frame::kStanding;
using species_frame::kStoned;

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(Speed1);
BW_VAR(Speed2);
BW_VAR(Speed3);
BW_VAR(JumpSpeed);
BW_VAR(StandPause);
BW_VAR(Shoot);
BW_VAR(CanShoot);
BW_VAR(CanShootPause);
BW_VAR(TongueInst);
BW_VAR(SwallowedItem_Class);
BW_VAR(SwallowedItem_Index);
BW_VAR(SwallowedItem_Amount);
BW_VAR(SaveVariables);
BW_VAR(WallCollide_Bounce);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(Cape);
BW_VAR(Destroyed);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(Angle);
BW_VAR(ParentInst);
BW_VAR(OffsetX);
BW_VAR(OffsetY);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(Dist);
BW_VAR(Hit);
BW_VAR(ItemGrabbed);
BW_VAR(ItemInst);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(From);
BW_VAR(Setup);
BW_VAR(Get_ShowDialogue);
BW_VAR(ShowAmount);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(floor);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);

namespace {

constexpr int oTongue = 107;
constexpr int sprShooting = 242;
constexpr int kCoins = 40;
constexpr int kItemFromPikit = 15, kSpawnPopOut = 1;
constexpr int kHeroFalling = 22;
constexpr double kAttackRange = 32, kMouthHeight = 5, kHeroAimHeight = 6, kMouthOffset = 4;

// The item the Pikit lets out, as a pickup that pops out at (ix, iy) and keeps the amount given.
void DropItem(RoutineFrame& f, const Value& cls, const Value& index, const Value& amount, const Value& ix,
              const Value& iy, const Value& from, const Value* onLayer) {
  const Value item = f.Call(ItemSpawn, cls, ix, iy, from, kSpawnPopOut, f.Self(FloorLevel).Get(), false);
  const Value pikitLayer = f.Self(layer).Get();
  for (With w(f, item); w.Next();) {
    f.Self(Setup) = false;
    f.Self(Get_ShowDialogue) = false;
    if (onLayer != nullptr) f.Self(layer) = pikitLayer;
    f.Self(Amount) = amount;
    if (f.Self(Class) == kCoins) f.Self(ShowAmount) = f.Self(Amount) > 5;
    f.Call(Item_SetIndex, index);
  }
}

void ShootTongue(RoutineFrame& f) {
  f.Call(ObjSetImageSpeed, 0);
  f.Self(image_index) = 1;  // the mouth stays open while the tongue is out
  const Value tongue = f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y) - kMouthHeight,
                              Value("Objs_") + f.Call(GetFloorLevelString, f.Self(x).Get(), f.Self(y).Get()), oTongue);
  f.Self(TongueInst) = tongue;
  f.Member(tongue, depth) = f.Self(depth) - 5;
  // The nearest of the eight directions to a point just above the hero.
  const Value d = f.Call(point_direction, f.Member(tongue, x).Get(), f.Member(tongue, y).Get(),
                         f.Member(asset::oTavin, x).Get(), f.Member(asset::oTavin, y) - kHeroAimHeight);
  const int angle = (f.Call(floor, d / 45 + 0.5).Int() * 45) % 360;
  f.Member(tongue, Angle) = angle;
  f.Member(tongue, ParentInst) = f.Self(id).Get();
  f.Member(tongue, FloorLevel) = f.Self(FloorLevel).Get();
  // The tongue's root at the edge of the mouth facing its way.
  const int dx = (angle == 0 || angle == 45 || angle == 315) ? 1 : (angle >= 135 && angle <= 225) ? -1 : 0;
  const int dy = (angle >= 45 && angle <= 135) ? -1 : (angle >= 225 && angle <= 315) ? 1 : 0;
  if (dx != 0) f.Member(tongue, OffsetX) = dx * kMouthOffset;
  if (dy != 0) f.Member(tongue, OffsetY) = dy * kMouthOffset;
  f.Self(Shoot) = true;
}

}  // namespace

BW_OBJECT_EVENT(oEnemy_Pikit, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Gravity) = -0.1;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 2;
  Self(Speed1) = 0.75;
  Self(Speed2) = 1.0;
  Self(Speed3) = 1.25;
  Self(JumpSpeed) = 1.5;
  Self(StandPause) = 30;
  Self(Shoot) = false;
  Self(CanShoot) = true;
  Self(CanShootPause) = 45;
  Self(TongueInst) = -4;
  Self(SwallowedItem_Class) = -1;
  Self(SwallowedItem_Index) = -1;
  Self(SwallowedItem_Amount) = 0;
  // A swallowed item survives the room's enemy reset.
  Self(SaveVariables) = RoutineFrame::Array({"SwallowedItem_Class", "SwallowedItem_Index", "SwallowedItem_Amount"});
  Self(WallCollide_Bounce) = true;
  Call(Enemy_UpdateState, Call(choose, kStanding, kJumping));
}

BW_OBJECT_EVENT(oEnemy_Pikit, Alarm, 0) { Call(Enemy_UpdateState, kJumping); }

BW_OBJECT_EVENT(oEnemy_Pikit, Alarm, 1) { Self(CanShoot) = true; }

BW_OBJECT_EVENT(oEnemy_Pikit, Step, 0) {
  Call(event_inherited);
  bool drop = false;
  if (Self(Destroyed).Truthy()) {
    // Killed: the swallowed item comes out where it died.
    if (Self(SwallowedItem_Class) != -1)
      DropItem(*this, Self(SwallowedItem_Class).Get(), Self(SwallowedItem_Index).Get(), Self(SwallowedItem_Amount).Get(),
               Self(x).Get(), Self(y).Get(), kItemFromPikit, nullptr);
    drop = true;
  }
  const Value state = Self(State);
  if (state == kKnockBack || state == kFrozen || state == kBurning || state == kStoned) drop = true;
  if (drop) {
    const Value tongue = Self(TongueInst);
    if (Call(instance_exists, tongue).Truthy()) {
      // What the tongue holds falls where it is.
      const Value held = Member(tongue, ItemInst);
      if (Member(tongue, ItemGrabbed).Truthy() && Call(instance_exists, held).Truthy()) {
        const Value onLayer = Self(layer).Get();
        DropItem(*this, Member(held, Class).Get(), Member(held, Index).Get(), Member(held, Amount).Get(),
                 Member(held, x).Get(), Member(held, y).Get(), Member(held, From).Get(), &onLayer);
        Call(instance_destroy, held);
      }
      Call(instance_destroy, tongue);
    }
  }
  if (Self(Destroyed).Truthy()) return;
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    if (Call(instance_exists, Self(TongueInst).Get()).Truthy()) {
      // A stun leaves the tongue out: the attack goes on with it.
      Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprShooting);
      Self(State) = kAttacking;
      Self(Shoot) = true;
    } else {
      Call(Enemy_UpdateState, kAttacking);
    }
  }
  if (species_frame::HoldStep(*this)) return;
  const Value now = Self(State);
  if (now == kStanding) {
    const Value hero = Value(asset::oTavin);
    if (Self(CanShoot).Truthy() && Call(distance_to_object, asset::oTavin) <= kAttackRange &&
        Self(FloorLevel) == Member(hero, FloorLevel) && !Member(hero, Cape).Truthy() &&
        Member(hero, State) != kHeroFalling)
      Call(Enemy_UpdateState, kAttacking);
  } else if (now == kJumping) {
    if (Self(JumpLanded).Truthy()) Call(Enemy_UpdateState, kStanding);
  } else if (now == kAttacking) {
    if (!Self(Shoot).Truthy() && Self(image_index) >= 1.5) {
      ShootTongue(*this);
    } else if (Self(Shoot).Truthy() && !Call(instance_exists, Self(TongueInst).Get()).Truthy()) {
      // The tongue is back: the mouth closes, and then it stands again.
      Call(ObjSetImageSpeed, 1);
      if (Self(image_index) >= 2.75) {
        Call(Enemy_UpdateState, kStanding);
        Self(Shoot) = false;
        Self(CanShoot) = false;
        Self(alarm)[1] = Self(CanShootPause).Get();
      }
    }
  }
}

// The tongue's root at the mouth and its tip out along its direction; it stands still while the
// Pikit is knocked back.
BW_OBJECT_EVENT(oEnemy_Pikit, Step, 2) {
  const Value tongue = Self(TongueInst);
  if (!Call(instance_exists, tongue).Truthy()) return;
  for (With w(*this, tongue); w.Next();) {
    Self(StartX) = Other(x) + Self(OffsetX);
    Self(StartY) = Other(y) - kMouthHeight + Self(OffsetY);
    Self(x) = Self(StartX) + Call(lengthdir_x, Self(Dist).Get(), Self(Angle).Get());
    Self(y) = Self(StartY) + Call(lengthdir_y, Self(Dist).Get(), Self(Angle).Get());
    Self(Hit) = Other(State) == kKnockBack;
  }
}

BW_OBJECT_EVENT(oEnemy_Pikit, Destroy, 0) {
  Call(event_inherited);
  const Value tongue = Self(TongueInst);
  if (!Call(instance_exists, tongue).Truthy()) return;
  // What its tongue holds, it swallows.
  const Value held = Member(tongue, ItemInst);
  if (Member(tongue, ItemGrabbed).Truthy() && Call(instance_exists, held).Truthy()) {
    Self(SwallowedItem_Class) = Member(held, Class).Get();
    Self(SwallowedItem_Index) = Member(held, Index).Get();
    Self(SwallowedItem_Amount) = Member(held, Amount).Get();
    Call(instance_destroy, held);
  }
}

BW_OBJECT_EVENT(oEnemy_Pikit, Draw, 0) {
  Call(Enemy_DrawShadow, Value(), Value());
  Call(event_inherited);
}

}  // namespace bw::game::species_pikit
