// The hero's state machine: every change of the hero's state goes through UpdateState, which
// restarts the animation, applies the sword-charge rule, removes the rod and the hookshot and runs
// the new state's entry actions. The star power (entered as a state) makes every request wait
// until StopStar switches it off. Runs with the hero as self.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hero_state_machine {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(State);
BW_VAR(StarActive);
BW_VAR(SwordCharge);
BW_VAR(RoomTransition);
BW_VAR(ItemHolding);
BW_VAR(AutoMoveFrames);
BW_VAR(BounceBack);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(UncurseAfterStar);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(Invincible);
BW_VAR(HitFlashingStatus);
BW_VAR(StarColorDelay);
BW_VAR(StarTimer);
BW_VAR(HitSoundDelay);
BW_VAR(DescendingPhase);
BW_VAR(SwordSound);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Level);
BW_VAR(Music_LevelSongIndex);
BW_VAR(SongPlaying_Index);
BW_VAR(RainSound);
BW_VAR(PickedUp);
BW_VAR(Egg);
BW_VAR(GoldenEgg);
BW_VAR(From);
BW_VAR(Red);
BW_VAR(DrawShadow);

BW_FUNCTION(UpdateSprites);
BW_FUNCTION(Sword_ResetCharge);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(Rod_Shoot);
BW_FUNCTION(TavinThrow);
BW_FUNCTION(TavinEnableFlashing);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(floor);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(Item_Consume);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Inventory_FindItem);
BW_FUNCTION(Bow_Set);
BW_FUNCTION(ItemDrop);
BW_FUNCTION(ObjFromItem);
BW_FUNCTION(Chicken_SetScared);
BW_FUNCTION(Music_Play);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(MsgBox);
BW_FUNCTION(Curse_Done);
BW_FUNCTION(StopStar);
// The global variable is also called StopStar, so it gets another name here to keep it apart from
// the function declared above.
BW_VAR_AS(StopStar_global, "StopStar");

// Hero states.
constexpr int32_t kIdle = 0, kStanding = 1, kWalking = 2, kHit = 3, kDead = 4, kAutoMove = 5, kPickUp = 6,
                  kPutDown = 7, kThrowing = 10, kSword = 12, kSwordSpin = 13, kSwordPoke = 14, kBow = 15,
                  kBoomerang = 16, kHookshot = 17, kRod = 18, kPowder = 19, kShocked = 20, kStar = 21,
                  kFalling = 22, kFallingOverEdge = 23, kDescending = 24, kInventory = 26;

// Objects made or removed on a state change.
constexpr int32_t oBoomerang = 23, oMagicEffect = 47, oChicken = 77, oHookshot = 148, oDeath = 219,
                  oPowder = 257, oRod = 270, oSword = 292, oSwordBeam = 294;
// Items lying in the room that are not carried themselves: lifting one makes a separate liftable
// object from it.
constexpr int32_t oItemBombs = 163, oItemGem = 176, oItemOrb = 196, oItemWishingStone = 211;

constexpr int32_t kStarSong = 16;

Value Sound(int32_t index) { return Value::Asset(ASSET_SOUND, index); }

// Stores the routine as a function value in a global, so it can also be reached through that
// variable.
BW_GLOBAL_SCRIPT(__Star) { Global(StopStar_global) = FunctionValue(StopStar); }

// The first argument is the new state; the second is read for kPickUp alone and is the instance to
// lift. Old objects are cleared away before the entry actions, which may create new ones of the
// same kind.
BW_SCRIPT(UpdateState) {
  // A request made during the star power is dropped and nothing is remembered, so the caller has
  // to ask again after StopStar.
  if (Self(StarActive).Truthy()) return;
  const Value state = Arg(0);
  Self(State) = state;
  Self(image_index) = 0;
  Call(UpdateSprites);
  // Setting an alarm to -1 stops it, so one started in the former state can't fire in the new one.
  Self(alarm)[1] = -1;

  // The sword charge survives only the changes that keep the hero ready to spin.
  if (state == kSwordSpin || state == kSwordPoke) {
    Call(Sword_ResetCharge, false);
  } else if (state == kStanding || state == kWalking || state == kAutoMove || state == kInventory) {
    // A charge above 0 is kept: walking with a charge of 10 leaves the sword alone, while a charge
    // of 0 with a sword still out resets it.
    if (!(Self(SwordCharge).Get() > 0) && Call(instance_exists, oSword).Truthy()) Call(Sword_ResetCharge);
  } else if (state == kIdle) {
    // Standing idle keeps the charge during a room scroll only. With a charge of 10 and
    // RoomTransition 0 it is reset.
    const bool keep = Self(SwordCharge).Get() > 0 && Member(Value(asset::oCamera), RoomTransition).Get() != 0;
    if (!keep && Call(instance_exists, oSword).Truthy()) Call(Sword_ResetCharge);
  } else if (Call(instance_exists, oSword).Truthy()) {
    // Any other state gives up the charge, whatever its size. This must run before the entry
    // actions, or it would act on the sword that kSword and kStar are about to create.
    Call(Sword_ResetCharge);
  }

  if (Call(instance_exists, oRod).Truthy()) Call(instance_destroy, oRod);
  // Comes before the kHookshot branch, which would otherwise lose the hookshot it has just made.
  if (Call(instance_exists, oHookshot).Truthy()) Call(instance_destroy, oHookshot);

  // The layers are named by floor: a text of "Upper" gives "Objs_Upper" and "ObjsHigher_Upper".
  const Value floorText = Call(GetFloorLevelString, Self(FloorLevel));
  const Value objs = Value("Objs_") + floorText;
  const Value higher = Value("ObjsHigher_") + floorText;
  const Value hx = Self(x), hy = Self(y);

  if (state == kStanding) {
    Self(AutoMoveFrames) = 0;
    Self(BounceBack) = false;
    Self(vx) = 0;
    Self(vy) = 0;
    const Value holding = Self(ItemHolding);
    // Frame 1 is used while he holds something. The instance may be gone although ItemHolding
    // still names it, so -4 alone is not enough to test.
    Self(image_index) = holding != -4 && Call(instance_exists, holding).Truthy() ? 1 : 0;
    if (Self(UncurseAfterStar).Truthy()) {
      // Cleared before the message opens, so the message comes once. Curse_Done is handed over as
      // a function value and not called here.
      Self(UncurseAfterStar) = false;
      Call(MsgBox, "Task completed!\\You are now uncursed.", Value(), Value(), FunctionValue(Curse_Done), Value(),
           Value());
    }
  } else if (state == kSword) {
    const Value sword = Call(instance_create_layer, hx, hy, objs, oSword);
    Member(sword, FloorLevel) = Self(FloorLevel).Get();
    // Without a sword of his own there is no swing sound to play (the table starts at index 0).
    const Value swordIndex = Member(Member(Global(Inventory), ItemData)[44], Index);
    if (swordIndex >= 0) Call(audio_play_sound, Global(SwordSound)[swordIndex.Int()], 1, false);
    const bool fullHealth = Member(Member(Global(Inventory), ItemData)[17], Amount).Get() ==
                            Member(Member(Global(Inventory), ItemData)[18], Amount).Get();
    // The beam needs full health, the Amount of class 17 equal to that of class 18: 6 of 6 fires,
    // 5 of 6 does not. A beam still in flight prevents a second one.
    if (Call(SwordLevel, 5).Truthy() && fullHealth && !Call(instance_exists, oSwordBeam).Truthy()) {
      Value init = NewStruct();
      // Passed with the creation so that the beam's Create event can already read its floor; the
      // sword above gets its floor only afterwards.
      Member(init, FloorLevel) = Self(FloorLevel).Get();
      Call(instance_create_layer, hx, hy, higher, oSwordBeam, init);
    }
  } else if (state == kSwordSpin) {
    Self(Invincible) = true;
    Self(HitFlashingStatus) = false;
    // Alarms 4 and 5 are stopped here, so a countdown from an earlier state can't run out during
    // the spin.
    Self(alarm)[4] = -1;
    Self(alarm)[5] = -1;
  } else if (state == kBow) {
    Call(ObjSetImageSpeed, 1);
    // Owning entry 0 of class 0 decides whether class 1 is charged through Item_Consume or through
    // Inventory_Add on the entry that Inventory_FindItem returns.
    if (Member(Member(Global(Inventory), ItemData)[0], Owns)[0].Truthy())
      Call(Item_Consume, 1, 0, -1);
    else
      Call(Inventory_Add, 1, 0, -1, Call(Inventory_FindItem, 1, Value(), Value()));
    Call(Bow_Set);
  } else if (state == kBoomerang) {
    Call(instance_create_layer, hx, hy, higher, oBoomerang);
  } else if (state == kHookshot) {
    Call(instance_create_layer, hx, hy.Real() - 5, higher, oHookshot);
  } else if (state == kRod) {
    Call(Rod_Shoot);
    Call(audio_play_sound, Sound(140), 1, false);
  } else if (state == kPowder) {
    struct Cloud {
      int32_t facing;
      double dx, dy;
      int32_t sprite;
    };
    // One row for each facing: 3 left, 4 right, 1 up, 2 down. A hero at (100, 100) facing 3 puts
    // the cloud at (88, 94) with sprite 585. A facing outside the table makes no cloud, but the
    // sounds still play.
    constexpr Cloud kClouds[] = {{3, -12, -6, 585}, {4, 12, -6, 586}, {1, 0, -29, 587}, {2, 0, 2, 584}};
    const Value facing = Self(Facing);
    for (const Cloud& c : kClouds) {
      if (facing != c.facing) continue;
      const Value cloud = Call(instance_create_layer, hx.Real() + c.dx, hy.Real() + c.dy, higher, oPowder);
      Member(cloud, sprite_index) = Value::Asset(ASSET_SPRITE, c.sprite);
      break;
    }
    Call(audio_play_sound, Sound(135), 1, false);
    Call(audio_play_sound, Sound(96), 1, false);
  } else if (state == kStar) {
    const Value sword = Call(instance_create_layer, hx, hy, objs, oSword);
    Member(sword, FloorLevel) = Self(FloorLevel).Get();
    if (Self(ItemHolding) != -4) Call(TavinThrow);
    Call(instance_destroy, oMagicEffect);
    Self(Invincible) = true;
    Self(HitFlashingStatus) = false;
    // From here on UpdateState returns at its first line, so the state stays kStar until StopStar
    // clears the flag.
    Self(StarActive) = true;
    Self(alarm)[4] = -1;
    Self(alarm)[5] = -1;
    Self(alarm)[7] = Self(StarColorDelay).Get();
    Self(alarm)[8] = Self(StarTimer).Get();
    Call(Music_Play, kStarSong);
  } else if (state == kPickUp) {
    Self(ItemHolding) = Arg(1);
    const Value lifted = Self(ItemHolding);
    const Value kind = Member(lifted, object_index);
    if (kind == oChicken) {
      // Inside the loop Self is the chicken, so the speeds, the egg and the position are the
      // chicken's and the hero's own stay as they are.
      for (With chicken(*this, lifted); chicken.Next();) {
        Self(PickedUp) = true;
        Self(vx) = 0;
        Self(vy) = 0;
        Call(Chicken_SetScared);
        if (Self(Egg).Truthy()) {
          Call(ItemDrop, Self(x).Get(), Self(y).Get(), 13, Self(GoldenEgg).Truthy() ? 51 : 18, 1, 0);
          // Both flags are cleared after the drop, so lifting the same chicken again drops nothing
          // unless they are set anew.
          Self(Egg) = false;
          Self(GoldenEgg) = false;
        }
      }
      // Leaves before the common part below, so the chicken's State, DrawShadow and Amount are not
      // touched.
      return;
    }
    if (kind == oItemOrb || kind == oItemGem || kind == oItemBombs || kind == oItemWishingStone) {
      const Value item = lifted;
      const Value liftable = Call(instance_create_layer, Member(item, x).Get(), Member(item, y).Get(),
                                  Member(item, layer).Get(), Call(ObjFromItem, kind));
      // Everything the liftable needs is copied before the item below can be destroyed.
      Member(liftable, Index) = Member(item, Index).Get();
      Member(liftable, FloorLevel) = Member(item, FloorLevel).Get();
      Member(liftable, From) = Member(item, From).Get();
      if (kind == oItemBombs && Member(item, Red).Truthy()) Member(liftable, Red) = true;
      // One piece is taken from the pile: an Amount of 3 leaves 2 lying there, and an Amount of 1
      // removes the item.
      Member(item, Amount) -= 1;
      if (Member(item, Amount).Get() <= 0) Call(instance_destroy, item);
      // The hero now holds the new object. Without this, the steps below would work on the item
      // left in the room or already destroyed.
      Self(ItemHolding) = liftable;
    }
    const Value held = Self(ItemHolding);
    Member(held, State) = 1;
    Member(held, DrawShadow) = false;
    // Not every liftable has an Amount, and reading a variable that was never set is a runtime
    // error, so its existence is asked first.
    if (Call(variable_instance_exists, held, "Amount").Truthy()) {
      if (Member(held, Amount).Get() > 1)
        Member(held, Amount) -= 1;
      else
        Call(instance_destroy, held);
    }
  } else if (state == kPutDown) {
    Call(audio_play_sound, Sound(171), 1, false);
  } else if (state == kThrowing) {
    Call(TavinThrow);
  } else if (state == kHit) {
    Call(TavinEnableFlashing);
    Self(alarm)[6] = Self(HitSoundDelay).Get();
  } else if (state == kDead) {
    // A second request for this state does not add another death object.
    if (!Call(instance_exists, oDeath).Truthy()) Call(instance_create_layer, 0, 0, "System", oDeath);
  } else if (state == kDescending) {
    Self(DescendingPhase) = 1;
    // Drops the fraction of the position: 100.7 becomes 100.
    Self(x) = Call(floor, Self(x));
    Self(y) = Call(floor, Self(y));
    // The fade belongs to this voice alone: later descents start at full gain.
    const Value voice = Call(audio_play_sound, Sound(158), 1, false);
    Call(audio_sound_gain, voice, 0, 2000);
    // The song of the next level down: on level 3 entry 4 is read, so the table must reach one
    // past the current level. The music goes on when both levels share a song.
    const Value nextSong = Global(Music_LevelSongIndex)[Member(Global(Level), Index).Int() + 1];
    if (Member(Value(asset::oMusic), SongPlaying_Index).Get() != nextSong) Call(Music_Fade, 0, 80, 0);
    if (Call(audio_is_playing, Global(RainSound)).Truthy()) Call(audio_sound_gain, Global(RainSound), 0, 1000);
    Call(instance_destroy, oMagicEffect);
  } else if (state == kShocked) {
    // Counts 30 steps. The two falling states stop this alarm, so a shock cut short by a fall
    // can't run out during it.
    Self(alarm)[2] = 30;
    Self(Invincible) = false;
    Call(audio_play_sound, Sound(105), 1, false);
    Call(audio_play_sound, Sound(148), 1, false);
  } else if (state == kFallingOverEdge) {
    Self(alarm)[2] = -1;
  } else if (state == kFalling) {
    Self(alarm)[2] = -1;
    Call(audio_play_sound, Sound(117), 1, false);
  }
}

// Ends the star power but leaves State as it is. With StarActive false the next UpdateState is
// carried out again, and that call moves the hero out of kStar.
BW_SCRIPT(StopStar) {
  Self(Invincible) = false;
  Self(StarActive) = false;
  // Alarms 7 and 8 and the star's sword are dealt with in kStar alone; in another state a sword
  // that is out stays.
  if (Self(State) == kStar) {
    Self(alarm)[7] = -1;
    Self(alarm)[8] = -1;
    Call(instance_destroy, oSword);
  }
}

}  // namespace bw::game::hero_state_machine
