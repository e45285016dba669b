// What the hero meets in doorways and on stairs: locked doors opened with a key, stairs doors that
// start the descent, the passage strip of the door being passed, house doors, key blocks and the
// castle entrance; and the walk along stairs between the floor levels with the lamp brightening or
// dimming on the way. Runs with the hero as self.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hero_doors_stairs {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(alarm);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(ItemHolding);
BW_VAR(InDoor_BlockItem);
BW_VAR(WalkSpeed);
BW_VAR(StairSpeed);
BW_VAR(LampDimMin);
BW_VAR(LampDim);
BW_VAR(StairsAutoMove);
BW_VAR(StairsFloorLevelDir);
BW_VAR(MoveAssist);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveFrames);
BW_VAR(LastDoorID);
BW_VAR(DoorPassage);
BW_VAR(InDoorPassage);
BW_VAR(PassageOrientation);
BW_VAR(DescendingLocation);
BW_VAR(House_DoorInst);
BW_VAR(House_RoomIndex);
BW_VAR(House_OldRoomIndex);
BW_VAR(House_X);
BW_VAR(House_Y);
BW_VAR(House_Entering);
BW_VAR(Castle_Entering);
BW_VAR(RoomTransition);
BW_VAR(DungeonGridX);
BW_VAR(DungeonGridY);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(PassageArea);
BW_VAR(Unlock);
BW_VAR(Unlocked);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomSongIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(SongPlaying_Index);
BW_VAR(FadeOut);
BW_VAR(Swordless);
BW_VAR(StairPause);
BW_VAR(Paused);
BW_VAR(TMID_Floor_Upper);

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(rectangle_in_rectangle);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(sign);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(array_create);
BW_FUNCTION(OnStairs);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Item_Consume);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(MsgBox);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(Sword_ResetCharge);
BW_FUNCTION(UnlockDoor);

constexpr int32_t oCastleWallDoor = 48;
constexpr int32_t oHouseDoor = 149;

Value Sound(int32_t index) { return Value::Asset(ASSET_SOUND, index); }

// Gives a reference to one field of an item class's record in the global Inventory and leaves the
// reading to the caller: Owns is an array and needs [0], while Amount is a plain number read with
// Get().
VariableRef ItemRecord(RoutineFrame& f, int32_t itemClass, VariableName& field) {
  return f.Member(f.Member(f.Global(Inventory), ItemData)[itemClass].Get(), field);
}

// Takes the passage strip of the door, house door or castle door being passed and where the
// hero's box lies against it.
void TakePassage(RoutineFrame& f, const Value& door) {
  const Value area = f.Member(door, PassageArea);
  // The strip goes into a fresh array of four, so a later change to the door's own PassageArea
  // does not reach the hero's copy.
  Value copy = f.Call(array_create, 4, 0);
  for (int32_t i = 0; i < 4; ++i) copy.Set(i, area[i]);
  f.Self(DoorPassage) = copy;
  // The result is 0 when the box lies outside the strip, 1 when it is wholly inside and 2 when the
  // two only overlap; the strip is ordered left, top, right, bottom.
  f.Self(InDoorPassage) = f.Call(rectangle_in_rectangle, f.Self(bbox_left), f.Self(bbox_top), f.Self(bbox_right),
                                 f.Self(bbox_bottom), copy[0], copy[1], copy[2], copy[3]);
}

// Returns 1 only when a stairs door starts the descent. House doors, key blocks and the castle are
// looked at after the door, so that early return leaves them out for the step.
BW_SCRIPT(CheckDoors) {
  const Value camera = Value(asset::oCamera);
  // The probe is made where the velocity is about to take him, so a door counts before he is on
  // it; -4 means no instance was found.
  const Value door = Call(instance_place, Self(x) + Self(vx), Self(y) + Self(vy), asset::oDoor);
  // Cleared only while no scroll runs, so during a scroll the last result stands even when he
  // touches no door.
  if (Member(camera, RoomTransition) == 0) Self(InDoorPassage) = 0;
  if (door != -4) {
    Self(LastDoorID) = door;
    if (Member(door, Status) == 2) {
      const bool treasureRoom = Member(Global(Level), Index) == 6 && Member(camera, DungeonGridX) == 3 &&
                                Member(camera, DungeonGridY) == 2;
      if (treasureRoom) {
        // Only the treasure room key opens the treasure room.
        if (Call(Inventory_ItemExists, 22).Truthy()) Call(UnlockDoor, door, 22);
      } else if (ItemRecord(*this, 21, Owns)[0].Truthy()) {
        // Item 21 is tried before item 20, so the spares stay unspent while it is owned.
        Call(UnlockDoor, door, 21);
      } else if (ItemRecord(*this, 20, Amount).Get() > 0) {
        Call(UnlockDoor, door);
      }
    }
    if (Member(door, Status) == 4) {
      const Value location = Member(door, Location);
      // Both thresholds are strict and use the current y, not the probed one. With the door at y
      // 300, a Top door starts at 323.5 but not at 324, and a Bottom door at 304.5 but not at 304.
      if (location == "Top" && Self(y) < Member(door, y) + Value(24)) {
        Self(DescendingLocation) = 1;
        Call(UpdateState, 24);
        return Return(1);
      }
      if (location == "Bottom" && Self(y) > Member(door, y) + Value(4)) {
        Self(DescendingLocation) = 2;
        Call(UpdateState, 24);
        return Return(1);
      }
    }
    TakePassage(*this, door);
    const Value location = Member(door, Location);
    if (location == "Top" || location == "Bottom")
      Self(PassageOrientation) = 0;
    else if (location == "Left" || location == "Right")
      Self(PassageOrientation) = 1;
  }

  // The box is tested 6 pixels lower than it stands, so coming from below he must be that much
  // deeper into the doorway than a first touch.
  const Value house = Call(instance_place, Self(x), Self(y) + Value(6), oHouseDoor);
  const Value holding = Self(ItemHolding);
  // ItemHolding can name an instance that no longer exists, and that counts as empty hands.
  const bool carrying = holding != -4 && Call(instance_exists, holding).Truthy();
  if (house != -4 && Self(State) != 5 && Self(vy) < 0 && !Self(InDoor_BlockItem).Truthy() && !carrying) {
    Self(House_DoorInst) = house;
    TakePassage(*this, house);
    // Testing the frame first plays the sound only on the change to frame 2, not when the door
    // already shows it.
    if (Member(house, image_index) != 2) {
      Member(house, image_index) = 2;
      Call(audio_play_sound, Sound(89), 1, false);
    }
    Call(Sword_ResetCharge);
    Call(Tavin_SetAutoMove, 0, -1, 0.4);
    Self(House_RoomIndex) = Member(house, House_RoomIndex).Get();
    Self(House_OldRoomIndex) = Global(CurrentRoomIndex).Get();
    Self(House_X) = Member(house, House_X).Get();
    Self(House_Y) = Member(house, House_Y).Get();
    Self(House_Entering) = true;
    const Value song = Member(Member(Global(Level), Rooms)[Self(House_RoomIndex).Int()].Get(), RoomSongIndex);
    // A different song is passed along with a first argument of 0; when the room has the song
    // already playing, the call gives 0.25 and names no song.
    if (Member(Value(asset::oMusic), SongPlaying_Index).Get() != song)
      Call(Music_Fade, 0, 70, song);
    else
      Call(Music_Fade, 0.25, 70);
    CallMethod(Member(Value(asset::oRender), FadeOut));
  }

  const Value block = Call(instance_place, Self(x) + Self(vx), Self(y) + Self(vy), asset::oKeyBlock);
  if (block != -4) {
    const bool masterKey = ItemRecord(*this, 21, Owns)[0].Truthy();
    if ((ItemRecord(*this, 20, Amount).Get() > 0 || masterKey) && !Member(block, Unlocked).Truthy()) {
      if (!masterKey) Call(Item_Consume, 20, 0, -1);
      Member(block, alarm)[0] = 6;
      Call(audio_play_sound, Sound(90), 1, false);
      // The flag stops later steps from spending another key or setting the alarm back to 6 while
      // he still pushes against the block.
      Member(block, Unlocked) = true;
    }
  }

  if (!Self(Castle_Entering).Truthy()) {
    const Value castle = Call(instance_place, Self(x), Self(y) + Value(6), oCastleWallDoor);
    if (castle != -4) {
      // The strip is taken before the height test, so it is known while he is still too low to
      // enter: below a castle door at y 300 it is copied at 305, and the entry begins at 304.
      TakePassage(*this, castle);
      if (Self(y) <= Member(castle, y) + Value(4)) {
        Self(Castle_Entering) = true;
        if (!Global(Swordless).Truthy() && !Call(Inventory_ItemExists, 44).Truthy()) {
          Call(MsgBox, "Swordless quest enabled! No swords will be generated during the game. Good Luck!");
          Global(Swordless) = true;
        }
      }
    }
  }
}

// Raises the door's Unlock flag and leaves its Status alone. Without a second argument the key is
// item 20, which is how CheckDoors spends a spare.
BW_SCRIPT(UnlockDoor) {
  const Value key = Arg(1, 20);
  Member(Arg(0), Unlock) = true;
  Call(Item_Consume, key, 0, -1);
  Call(audio_play_sound, Sound(90), 1, false);
}

BW_SCRIPT(CheckStairs) {
  Value onStairs = 0;
  // Without vertical motion the tile is not looked at and he counts as off the stairs, which also
  // ends a stairs walk already under way.
  if (Self(vy) != 0) onStairs = Call(OnStairs, Self(x), Self(y));
  if (Self(StairsAutoMove).Truthy()) {
    // The whole range from LampDimMin to 1 takes 55 steps: with a minimum of 0.2 each step is 0.8
    // / 55, about 0.0145.
    const Value step = (Value(1) - Self(LampDimMin)) / Value(55);
    if (Self(StairsFloorLevelDir) == 1) {
      Self(LampDim) += step;
      if (Self(LampDim).Get() > 1) Self(LampDim) = 1;
    } else if (Self(StairsFloorLevelDir) == 0) {
      Self(LampDim) -= step;
      if (Self(LampDim).Get() < Self(LampDimMin).Get()) Self(LampDim) = Self(LampDimMin).Get();
    }
    if (onStairs == 0) {
      Self(StairsAutoMove) = false;
      Self(AutoMoveDirX) = 0;
      Self(AutoMoveDirY) = Call(sign, Self(vy));
      Self(AutoMoveSpeed) = Self(WalkSpeed).Get();
      const Value my = Self(vy);
      // The walk-off lasts 9 frames going down, 2 going up and 6 when the vertical motion has
      // stopped.
      Self(AutoMoveFrames) = my > 0 ? 9 : my < 0 ? 2 : 6;
      Call(UpdateState, 5);
      // Stepping on raised the floor to 1, so it falls back to 0 here unless the upper floor has a
      // tile under him. The string is made afterwards to match the settled floor.
      if (Self(FloorLevel) == 1 && Call(tilemap_get_at_pixel, Global(TMID_Floor_Upper), Self(x), Self(y)) == 0)
        Self(FloorLevel) = 0;
      Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel));
      Call(audio_stop_sound, Sound(157));
      Call(audio_stop_sound, Sound(158));
      Call(audio_stop_sound, Sound(159));
      if (Global(StairPause).Truthy()) Global(Paused) = false;
    }
  } else if (onStairs != 0) {
    // This branch is reached only with vertical motion, so the sign is -1 or 1 and the walk has a
    // direction.
    Call(Tavin_SetAutoMove, 0, Call(sign, Self(vy)), Self(StairSpeed));
    Self(StairsAutoMove) = true;
    Self(MoveAssist) = false;
    if (Self(FloorLevel) == 0) Self(FloorLevel) = 1;
    const Value facing = Self(Facing);
    // The two kinds of stairs run opposite ways: facing 1 leads to direction 1 on kind 1 but to 0
    // on kind 2. With another facing the walk still starts, but the direction keeps its old value
    // and no sound plays.
    if ((onStairs == 1 && facing == 1) || (onStairs == 2 && facing == 2)) {
      Self(StairsFloorLevelDir) = 1;
      Call(audio_play_sound, Sound(159), 1, false);
    } else if ((onStairs == 1 && facing == 2) || (onStairs == 2 && facing == 1)) {
      Self(StairsFloorLevelDir) = 0;
      Call(audio_play_sound, Sound(157), 1, false);
    }
    if (Global(StairPause).Truthy()) Global(Paused) = true;
  }
}

}  // namespace bw::game::hero_doors_stairs
