// The hero's alarms, one-shot timers of things that follow something else by a fixed number of
// steps: 0 hands over the item he holds up, 1 starts pushing (and a push block moving), 2 ends a
// knock-back or turns a shock into a hit, 3 drains health under the curse, 4 ends the hit
// invincibility, 5 toggles its flashing, 6 plays the delayed hurt sound, 7 cycles the star
// colours, 8 ends the star power, 9 plays the stairs sound of a descent, 10 ends the boss-crystal
// hold. Only alarm 1 minds the pause.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::tavin_alarms {

using asset::oDialogueBox;
using asset::oTavin;
using asset::oWall;

constexpr int oPushBlock = 261;
using asset::oSparkle;  // the one-shot sparkle effect
constexpr int sndHurt = 105;
constexpr int sndStairs = 158;

BW_VAR(ItemHolding);
BW_VAR(From);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Get_ShowDialogue);
BW_VAR(ShopItem);
BW_VAR(Paused);
BW_VAR(State);
BW_VAR(CollidedWallList);
BW_VAR(Facing);
BW_VAR(AllowedDir);
BW_VAR(Moved);
BW_VAR(Move_Start);
BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(TMID);
BW_VAR(PushingDirX);
BW_VAR(PushingDirY);
BW_VAR(ShockEnemyX);
BW_VAR(ShockEnemyY);
BW_VAR(ShockEnemyAttack);
BW_VAR(BounceBack);
BW_VAR(IsStairs);
BW_VAR(BlockTavin);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(CurseHealthDrainDelay);
BW_VAR(Invincible);
BW_VAR(HitFlashingStatus);
BW_VAR(HitFlashingDelay);
BW_VAR(StarColorIndex);
BW_VAR(StarColors);
BW_VAR(StarLightIndex);
BW_VAR(StarLightColors);
BW_VAR(StarSparkleDist);
BW_VAR(StarColorDelay);
BW_VAR(FloorLevel);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(CurrentRoomIndex);
BW_VAR(RoomSongIndex);
BW_VAR(UncurseAfterStar);
BW_VAR(HoldBossCrystal);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);

BW_FUNCTION(FromAnyStore);
BW_FUNCTION(Item_GetDialogueClass);
BW_FUNCTION(Item_GetDialogue);
BW_FUNCTION(Item_Get);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Curse_GetItemUncurseMsg);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Curse_Done);
BW_FUNCTION(Item_DropPos);
BW_FUNCTION(ItemDrop);
BW_FUNCTION(TreasureLimiter_Update);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(UpdateState);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(TavinHit);
BW_FUNCTION(point_direction);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(irandom_range);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(StopStar);
BW_FUNCTION(MsgBox);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(array_length);

Value Health(RoutineFrame& f) { return f.Member(Value(f.Member(f.Global(Inventory), ItemData))[17], Amount); }

// With a dialogue open the box ends the pause and returns him to Standing when it closes.
void EndHold(RoutineFrame& f) {
  if (!f.Call(instance_exists, oDialogueBox).Truthy()) {
    f.Call(UpdateState, 1);
    f.Global(Paused) = false;
  }
  f.Call(UpdateSprites);
}

// Hand-over of the item held up.
BW_OBJECT_EVENT(oTavin, Alarm, 0) {
  const Value held = Self(ItemHolding);
  // An item taken away meanwhile (the level cleared, a boss taking it) has nothing to hand over.
  if (held == noone || !Call(instance_exists, held).Truthy()) {
    Self(ItemHolding) = noone;
    EndHold(*this);
    return;
  }
  const Value from = Member(held, From), itemClass = Member(held, Class), index = Member(held, Index),
              amount = Member(held, Amount);
  const bool store = Call(FromAnyStore, from).Truthy();
  if (Call(Item_GetDialogueClass, itemClass).Truthy() && !Call(FromAnyStore, from).Truthy())
    Call(Item_GetDialogue, itemClass, index, amount);
  const bool got = itemClass == 45 ? true : Call(Item_Get, itemClass, index, amount).Truthy();
  if (store) Call(Curse_CheckTask, 2, Value(), Value());
  if (got) {
    Call(Curse_GetItemUncurseMsg, itemClass, index);
  } else if (itemClass != 40) {
    // What cannot be taken is dropped beside him; rupees are lost.
    const Value pos = Call(Item_DropPos);
    const Value inst = Call(ItemDrop, pos[0], pos[1], itemClass, index, amount, from);
    Member(inst, Get_ShowDialogue) = false;
    if (store) Member(inst, ShopItem) = false;
  }
  if (store || from == 13) Call(TreasureLimiter_Update, itemClass, false);
  Call(instance_destroy, held);
  Self(ItemHolding) = noone;
  EndHold(*this);
}

// Start of pushing, and of the push block in front of him.
BW_OBJECT_EVENT(oTavin, Alarm, 1) {
  if (Global(Paused).Truthy() || Self(State) == 21) return;
  Call(UpdateState, 11);
  const Value walls = Self(CollidedWallList);
  const int32_t n = Call(ds_list_size, walls).Int();
  Value block;
  if (n > 1) {
    // Several walls: only one push block in a 4-pixel strip along the side he faces will do.
    const Value found = Call(ds_list_create);
    const Value facing = Self(Facing);
    const Value l = Self(bbox_left), t = Self(bbox_top), r = Self(bbox_right), b = Self(bbox_bottom);
    Value x1, y1, x2, y2;
    if (facing == 3) {
      x1 = l - 4, y1 = t + 10, x2 = l, y2 = b - 10;
    } else if (facing == 4) {
      x1 = r, y1 = t + 10, x2 = r + 4, y2 = b - 10;
    } else if (facing == 1) {
      x1 = l + 10, y1 = t - 4, x2 = r - 10, y2 = t;
    } else {
      x1 = l + 10, y1 = b, x2 = r - 10, y2 = b + 4;
    }
    Call(collision_rectangle_list, x1, y1, x2, y2, oPushBlock, false, true, found, false);
    if (Call(ds_list_size, found) != 1) {
      Call(ds_list_destroy, found);
      return;
    }
    block = Call(ds_list_find_value, found, 0);
    Call(ds_list_destroy, found);
  } else {
    block = Call(ds_list_find_value, walls, 0);
  }
  if (block.IsUndefined() || !Call(instance_exists, block).Truthy()) return;
  if (Member(block, object_index) != oPushBlock) return;
  const Value allowed = Member(block, AllowedDir);
  if (!(allowed == Self(Facing) || allowed == 5)) return;
  if (Value(Member(block, Moved)).Truthy() || Value(Member(block, Move_Start)).Truthy()) return;
  const Value dx = Self(PushingDirX) * 16, dy = Self(PushingDirY) * 16;
  const Value bx = Member(block, x), by = Member(block, y);
  // The block's cell one cell further on must be free of walls.
  if (Call(collision_rectangle, bx + dx, by + dy, bx + 15 + dx, by + 15 + dy, oWall, false, true) != noone) return;
  Member(block, Move_Start) = true;
  Member(block, MoveX) = Self(PushingDirX) * 0.75;
  Member(block, MoveY) = Self(PushingDirY) * 0.75;
  Call(ClearTileBlock, Member(block, TMID), bx, by, 2, 2);
}

// End of a knock-back, or the shock turning into a hit.
BW_OBJECT_EVENT(oTavin, Alarm, 2) {
  const Value state = Self(State);
  if (state == 23 || state == 22 || state == 4 || state == 26 || state == 21) return;
  if (state == 20) {
    Call(TavinHit, Call(point_direction, Self(ShockEnemyX), Self(ShockEnemyY), Self(x), Self(y)), 1.25, 12,
         Self(ShockEnemyAttack), Value());
    return;
  }
  Self(BounceBack) = false;
  for (With w(*this, oWall); w.Next();)
    if (Self(IsStairs).Truthy()) Self(BlockTavin) = false;
  Call(UpdateState, 1);
}

// One tick of the curse's health drain, down to 2 hearts.
BW_OBJECT_EVENT(oTavin, Alarm, 3) {
  if (!Call(Curse_Check, 5).Truthy()) return;
  if (Health(*this) > 2) {
    Call(HealthAdd, -0.25);
    if (Health(*this) < 2) Member(Value(Member(Global(Inventory), ItemData))[17], Amount) = 2;
  }
  Self(alarm)[3] = Global(CurseHealthDrainDelay);
}

BW_OBJECT_EVENT(oTavin, Alarm, 4) {
  Self(Invincible) = false;
  Self(HitFlashingStatus) = false;
  Self(alarm)[5] = -1;
}

BW_OBJECT_EVENT(oTavin, Alarm, 5) {
  Self(HitFlashingStatus) = !Self(HitFlashingStatus).Truthy();
  Self(alarm)[5] = Self(HitFlashingDelay);
}

BW_OBJECT_EVENT(oTavin, Alarm, 6) { Call(audio_play_sound, sndHurt, 1, false); }

// One tick of the star's colour cycle; the star music fades out over its last 90 steps.
BW_OBJECT_EVENT(oTavin, Alarm, 7) {
  if (Member(oTavin, State) == 21) {
    Self(StarColorIndex) = (Self(StarColorIndex) + 1) % Call(array_length, Self(StarColors));
    Self(StarLightIndex) = (Self(StarLightIndex) + 0.5) % Call(array_length, Self(StarLightColors));
    const Value d = Self(StarSparkleDist);
    const Value layer = Value("Objs_") + Call(GetFloorLevelString, Self(FloorLevel));
    const Value least = Value(0) - d;
    for (int i = 0; i < 4; ++i)
      Call(instance_create_layer, Self(x) + Call(irandom_range, least, d), Self(y) + Call(irandom_range, least, d),
           layer, oSparkle);
    Self(alarm)[7] = Self(StarColorDelay);
  }
  if (Value(Self(alarm)[8]) <= 90) {
    const Value room = Value(Member(Global(Level), Rooms))[Global(CurrentRoomIndex).Int()];
    Call(Music_Fade, 0, 90, Member(room, RoomSongIndex));
  }
}

// End of the star power; an uncurse earned meanwhile is told now.
BW_OBJECT_EVENT(oTavin, Alarm, 8) {
  Call(StopStar);
  for (With w(*this, oTavin); w.Next();) Call(UpdateState, 1);
  if (Self(UncurseAfterStar).Truthy()) {
    Self(UncurseAfterStar) = false;
    Call(MsgBox, "Task completed!\\You are now uncursed.", Value(), Value(), FunctionValue(Curse_Done));
  }
}

BW_OBJECT_EVENT(oTavin, Alarm, 9) {
  const Value voice = Call(audio_play_sound, sndStairs, 1, false);
  Call(audio_sound_gain, voice, 1, 1000);
}

BW_OBJECT_EVENT(oTavin, Alarm, 10) { Self(HoldBossCrystal) = false; }

}  // namespace bw::game::tavin_alarms
