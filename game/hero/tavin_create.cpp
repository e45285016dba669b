// `oTavin`, the player's hero: the Create event gives the one hero instance every variable his
// events and the hero controller work with, makes his contact box, loads the chosen character, the
// shield tables and the starting inventory, and starts him Standing. The depth-sorted drawing
// object runs his Draw event in order of y, so the runner's own draw pass skips him.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::tavin_create {

using asset::oTavin_HitBox;
using asset::sTavin_Bow;

BW_VAR(keyUp);
BW_VAR(keyDown);
BW_VAR(keyLeft);
BW_VAR(keyRight);
BW_VAR(Action);
BW_VAR(DescendingPhase);
BW_VAR(DescendingLocation);
BW_VAR(MoveAssist);
BW_VAR(MoveAssistDir);
BW_VAR(MoveAssistWallInst);
BW_VAR(InitNewDungeon);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Facing);
BW_VAR(FacingLock);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(CarryingSpeed);
BW_VAR(MoveAssistSpeed);
BW_VAR(StairSpeed);
BW_VAR(StairsAutoMove);
BW_VAR(StairsFloorLevelDir);
BW_VAR(RoomIndex);
BW_VAR(AutoMoveFrames);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(PushingWall);
BW_VAR(PushingDirX);
BW_VAR(PushingDirY);
BW_VAR(SwordCharge);
BW_VAR(SwordChargeSpeed);
BW_VAR(SwordChargePlaySound);
BW_VAR(SwordChargeAllowed);
BW_VAR(CollidedObjList);
BW_VAR(CollidedWallList);
BW_VAR(CollidedShopItemList);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(House_Entering);
BW_VAR(House_Inside);
BW_VAR(House_Leaving);
BW_VAR(House_RoomIndex);
BW_VAR(House_OldRoomIndex);
BW_VAR(House_X);
BW_VAR(House_Y);
BW_VAR(House_OldX);
BW_VAR(House_OldY);
BW_VAR(House_DoorInst);
BW_VAR(Castle_Entering);
BW_VAR(Castle_EntranceWallInst);
BW_VAR(AllowCastleEntranceWallCollide);
BW_VAR(Warp_Engage);
BW_VAR(Warp_RoomIndex_From);
BW_VAR(Warp_RoomIndex_To);
BW_VAR(HitBox);
BW_VAR(Invincible);
BW_VAR(HitFlashingStatus);
BW_VAR(HitFlashingDelay);
BW_VAR(HitFlashingLength);
BW_VAR(HitSoundDelay);
BW_VAR(StarActive);
BW_VAR(UncurseAfterStar);
BW_VAR(ShockEnemyX);
BW_VAR(ShockEnemyY);
BW_VAR(ShockEnemyAttack);
BW_VAR(ShockDrawSword);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(ShieldDir);
BW_VAR(BowSprite);
BW_VAR(BowArrow);
BW_VAR(Lighting);
BW_VAR(LampLightMaxR);
BW_VAR(LampLightMaxG);
BW_VAR(LampLightMaxB);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(LampStrength);
BW_VAR(LampFlickerDist);
BW_VAR(LampFlickerDir);
BW_VAR(LampFlickerMaxLen);
BW_VAR(LampMaxFlickerLen);
BW_VAR(LampDim);
BW_VAR(LampDimMin);
BW_VAR(ShopItemLook);
BW_VAR(AllowFairy);
BW_VAR(ItemHolding);
BW_VAR(HoldBossCrystal);
BW_VAR(Cape);
BW_VAR(SorvaneTakingItems);
BW_VAR(InventoryFullInst);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(LowHealthSound);
BW_VAR(LastDoorID);
BW_VAR(GoingThruClosedDoor);
BW_VAR(GoingThruClosedDoorID);
BW_VAR(DoorPassage);
BW_VAR(InDoorPassage);
BW_VAR(PassageOrientation);
BW_VAR(InDoor);
BW_VAR(InDoor_Full);
BW_VAR(InDoor_Facing);
BW_VAR(InDoor_BlockItem);
BW_VAR(InDoor_Aligned);
BW_VAR(InDoor_House);
BW_VAR(InWater);
BW_VAR(StarColors);
BW_VAR(StarColorIndex);
BW_VAR(StarColorDelay);
BW_VAR(StarSparkleDist);
BW_VAR(StarLightColors);
BW_VAR(StarLightIndex);
BW_VAR(StarTimer);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(FallSpawnFacing);
BW_VAR(BounceBack);
// Unlike the other names here, this one is written as a global, not as a variable of the hero.
BW_VAR(Cursed);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(Tavin_LoadCharacterIndex);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(Shield_InitData);
BW_FUNCTION(array_create);
BW_FUNCTION(random_range);
BW_FUNCTION(Tavin_SetStartingItems);
BW_FUNCTION(UpdateState);

// Mostly plain defaults, but some lines read values set just before them (FacingLock, the lamp
// colours, the flicker length), so they cannot be moved up freely. A variable that another of his
// events reads needs its start value here.
BW_OBJECT_EVENT(oTavin, Create, 0) {
  Self(visible) = false;
  Call(Tavin_LoadCharacterIndex);

  // Input and movement.
  Self(keyUp) = false;
  Self(keyDown) = false;
  Self(keyLeft) = false;
  Self(keyRight) = false;
  // Element 6 (running) is first written by the Step event, before its first use.
  Value action;
  for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9}) action.Set(i, false);
  Self(Action) = action;
  Self(DescendingPhase) = 0;
  Self(DescendingLocation) = 0;
  Self(MoveAssist) = false;
  Self(MoveAssistDir) = 0;
  Self(MoveAssistWallInst) = noone;
  Self(InitNewDungeon) = false;
  Self(vx) = 0;
  Self(vy) = 0;
  // 1 is up. The push alarm probes above his box for 1, to its left for 3, to its right for 4 and
  // below it otherwise.
  Self(Facing) = 1;
  Self(FacingLock) = Self(Facing);
  Self(WalkSpeed) = 1.5;
  Self(RunSpeed) = 2;
  Self(CarryingSpeed) = 1.25;
  Self(MoveAssistSpeed) = 1;
  Self(StairSpeed) = 0.5;
  Self(StairsAutoMove) = false;
  Self(StairsFloorLevelDir) = 0;
  Self(RoomIndex) = 0;
  Self(AutoMoveFrames) = 0;
  Self(AutoMoveSpeed) = 0;
  Self(AutoMoveDirX) = 0;
  Self(AutoMoveDirY) = 0;
  Self(PushingWall) = false;
  // A direction per axis, not a distance: the push alarm multiplies it by 16 to look one cell
  // ahead and by 0.75 for the block's movement.
  Self(PushingDirX) = 0;
  Self(PushingDirY) = 0;

  // Sword charge.
  Self(SwordCharge) = 0;
  // Added once when a swing ends with the sword verb still held, so the charge goes from 0 to 0.02
  // at that moment.
  Self(SwordChargeSpeed) = 0.02;
  Self(SwordChargePlaySound) = true;
  // While this is false, a swing that ends with the verb held starts neither the charge nor the
  // sword object.
  Self(SwordChargeAllowed) = true;

  // These lists belong to the hero and are not freed by the runner when he goes. His Clean Up
  // event destroys each of them, so a list added here needs its own line there.
  Self(CollidedObjList) = Call(ds_list_create);
  Self(CollidedWallList) = Call(ds_list_create);
  Self(CollidedShopItemList) = Call(ds_list_create);

  // Floor, rooms, houses, castle and warps.
  Self(FloorLevel) = 1;
  Self(FloorLevelStr) = "Upper";
  Self(House_Entering) = false;
  Self(House_Inside) = false;
  Self(House_Leaving) = false;
  Self(House_RoomIndex) = 0;
  Self(House_OldRoomIndex) = 0;
  Self(House_X) = 0;
  Self(House_Y) = 0;
  Self(House_OldX) = 0;
  Self(House_OldY) = 0;
  // Instance references start as noone (-4) and not 0, so that code can test for "no instance" by
  // comparing with it.
  Self(House_DoorInst) = noone;
  Self(Castle_Entering) = false;
  Self(Castle_EntranceWallInst) = noone;
  Self(AllowCastleEntranceWallCollide) = true;
  Self(Warp_Engage) = false;
  Self(Warp_RoomIndex_From) = 0;
  Self(Warp_RoomIndex_To) = 0;

  // Created at his position on an upper layer, in line with floor 1 above; that layer must already
  // exist in the room. The hero owns the box and destroys it in Clean Up.
  Self(HitBox) = Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", oTavin_HitBox);

  // Hit, star flag, shock, attack and defence.
  Self(Invincible) = false;
  Self(HitFlashingStatus) = false;
  // Alarm 5 reloads itself with this, so the flashing flag flips every 3 steps: 3 on, 3 off.
  Self(HitFlashingDelay) = 3;
  Self(HitFlashingLength) = 80;
  Self(HitSoundDelay) = 3;
  Self(StarActive) = false;
  // Set when the uncurse is earned during the star. Alarm 8 clears it and shows the message once
  // the star has ended.
  Self(UncurseAfterStar) = false;
  // Read by alarm 2 when a shock turns into a hit: the position gives the direction of the
  // knock-back and the attack value is handed on to TavinHit.
  Self(ShockEnemyX) = 0;
  Self(ShockEnemyY) = 0;
  Self(ShockEnemyAttack) = 0;
  Self(ShockDrawSword) = false;
  Self(AttackPoints) = 1;
  Self(DefensePoints) = 0;
  Self(ShieldDir) = 2;
  Call(Shield_InitData);
  Self(BowSprite) = sTavin_Bow;
  Self(BowArrow) = 0;

  // Lamp light.
  Self(Lighting) = false;
  Self(LampLightMaxR) = 0.6;
  Self(LampLightMaxG) = 0.6;
  Self(LampLightMaxB) = 0.6;
  // The current colour starts at full, so the three maximums have to be set first.
  Self(LampLightR) = Self(LampLightMaxR);
  Self(LampLightG) = Self(LampLightMaxG);
  Self(LampLightB) = Self(LampLightMaxB);
  Self(LampStrength) = Array({0, 1.4, 2.2, 3});
  Self(LampFlickerDist) = 0;
  Self(LampFlickerDir) = 1;
  Self(LampFlickerMaxLen) = 0.18;
  // Two names that are easily mixed up: LampFlickerMaxLen is the fixed upper bound of 0.18, while
  // LampMaxFlickerLen is a length drawn at random between 0.01 and that bound, which must
  // therefore be set before it.
  Self(LampMaxFlickerLen) = Call(random_range, 0.01, Self(LampFlickerMaxLen));
  // Matches the starting FloorLevel of 1; after a fall it is likewise set from the floor he
  // returns to.
  Self(LampDim) = 1;
  Self(LampDimMin) = 0;

  // Items, shops and doors.
  Self(ShopItemLook) = noone;
  Self(AllowFairy) = true;
  // Alarm 0 takes noone to mean that nothing is held and then just ends the hold. It puts noone
  // back after every hand-over.
  Self(ItemHolding) = noone;
  Self(HoldBossCrystal) = false;
  Self(Cape) = false;
  Self(SorvaneTakingItems) = false;
  Self(InventoryFullInst) = noone;
  Self(StandingOnMap) = false;
  Self(StandingOnCompass) = false;
  Self(LowHealthSound) = noone;
  Self(LastDoorID) = noone;
  Self(GoingThruClosedDoor) = false;
  Self(GoingThruClosedDoorID) = noone;
  // Four entries, all 0.
  Self(DoorPassage) = Call(array_create, 4, 0);
  Self(InDoorPassage) = 0;
  Self(PassageOrientation) = 0;
  Self(InDoor) = false;
  Self(InDoor_Full) = false;
  Self(InDoor_Facing) = false;
  Self(InDoor_BlockItem) = false;
  Self(InDoor_Aligned) = true;
  Self(InDoor_House) = false;
  Self(InWater) = false;

  // Star colours and timers, the fall spawn point, knock-back.
  Self(StarColors) = Array({Array({1, 0, 0}), Array({-3, -3, -3}), Array({0, 1, 0}), Array({-1, -1, -1}),
                            Array({0, 0, 1}), Array({-3, -3, -3}), Array({-2, -2, -2}), Array({-1, -1, -1})});
  Self(StarColorIndex) = 0;
  Self(StarColorDelay) = 6;
  // Each star tick places four sparkles at random offsets from -16 to 16 on both axes around him.
  Self(StarSparkleDist) = 16;
  // The index into these six moves by 0.5 per tick and so takes values such as 2.5. A round lasts
  // 12 ticks, or 72 steps, and drifts against the 48 of the tints above.
  Self(StarLightColors) =
      Array({Array({1.25, 0.65, 0.65}), Array({1.25, 1.25, 0.65}), Array({0.65, 1.25, 0.65}),
             Array({1.25, 1.25, 0.65}), Array({0.65, 0.65, 1.25}), Array({1.25, 1.25, 0.65})});
  Self(StarLightIndex) = 0;
  Self(StarTimer) = 500;
  // A fall copies these four into his position, floor and facing in one go, so whatever moves the
  // spawn point has to update them as a set.
  Self(FallSpawnX) = 0;
  Self(FallSpawnY) = 0;
  Self(FallSpawnFloorLevel) = 1;
  Self(FallSpawnFacing) = 1;
  Self(BounceBack) = false;

  // A new hero starts uncursed; a continued game restores the curse after this event.
  Global(Cursed) = false;
  Call(Tavin_SetStartingItems);
  // Comes last so that every variable above already has its value when the state changes.
  Call(UpdateState, 1);
}

}  // namespace bw::game::tavin_create
