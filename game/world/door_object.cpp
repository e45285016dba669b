// `oDoor`: the live door of a doorway, a small state machine driven by request flags others set
// (Open, Close, Unlock, UpdateStatus). It redraws its tiles, steers the wall blocker in its
// opening and shows or hides its lights whenever its state changes.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::door_object {

BW_BUILTIN_VAR(id);
BW_VAR(Status);
BW_VAR(RoomIndex);
BW_VAR(Location);
BW_VAR(Position);
BW_VAR(FloorLevel);
BW_VAR(LinkedDoor);
BW_VAR(CurtainInst);
BW_VAR(Entrance);
BW_VAR(Exit);
BW_VAR(ConnectedRoomIndex);
BW_VAR(SecretType);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(Unlock);
BW_VAR(AddTracks);
BW_VAR(DoorChangeAniFrame);
BW_VAR(LightingFrame);
BW_VAR(FloorLight);
BW_VAR(EntranceLight);
BW_VAR(PassageArea);
BW_VAR(WallInst);
BW_VAR(UpdateStatus);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(House_Inside);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Paused);

BW_FUNCTION(instance_exists);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Door_DrawTiles);
BW_FUNCTION(Door_UpdateLights);

constexpr int32_t kCloseSound = 88;
constexpr int32_t kOpenSound = 89;
// The count rises before it is compared, so a request set before a Step finishes in the eighth
// Step, counting the one that starts it.
constexpr int32_t kAnimationSteps = 8;

BW_OBJECT_EVENT(oDoor, Create, 0) {
  Self(Status) = 0;
  Self(RoomIndex) = 0;
  Self(Location) = "";
  Self(Position) = -1;
  Self(FloorLevel) = 1;
  Self(LinkedDoor) = -4;
  Self(CurtainInst) = -4;
  Self(Entrance) = false;
  Self(Exit) = false;
  Self(ConnectedRoomIndex) = 0;
  Self(SecretType) = -1;
  Self(Open) = false;
  Self(Close) = false;
  Self(Unlock) = false;
  Self(AddTracks) = false;
  Self(DoorChangeAniFrame) = 0;
  Self(LightingFrame) = 0;
  Self(FloorLight) = -1;
  Self(EntranceLight) = -1;
  Self(PassageArea) = Array({0, 0, 0, 0});
  Self(WallInst) = -4;
  // Makes the first Step draw the tiles and set up the wall and lights without waiting for a
  // request.
  Self(UpdateStatus) = true;
}

BW_OBJECT_EVENT(oDoor, Step, 1) {
  // Runs in Begin Step, ahead of the Step event, and blocks items again each time whatever the
  // door's status, as long as the wall exists.
  if (Call(instance_exists, Self(WallInst)).Truthy()) Member(Self(WallInst).Get(), BlockItems) = true;
}

// Plays a door sound unless it is already playing.
void PlayOnce(RoutineFrame& f, int32_t sound) {
  const Value s = Value::Asset(ASSET_SOUND, sound);
  if (!f.Call(audio_is_playing, s).Truthy()) f.Call(audio_play_sound, s, 1, false);
}

BW_OBJECT_EVENT(oDoor, Step, 0) {
  if (Self(Open).Truthy()) {
    // Only the first step of an opening can see status 1, because the status becomes 6 just below.
    if (Self(Status) == 1) PlayOnce(*this, kOpenSound);
    // Asks for a redraw on entering the moving state; the next request comes when the door comes
    // to rest, not on the steps between.
    if (Self(Status) != 6) Self(UpdateStatus) = true;
    Self(Status) = 6;
    Self(DoorChangeAniFrame) += 1;
    if (Self(DoorChangeAniFrame).Get() >= kAnimationSteps) {
      Self(Open) = false;
      // An exit door rests in status 4, which lets the hero through but still blocks carrying;
      // other doors rest in 0.
      Self(Status) = Self(Exit).Truthy() ? 4 : 0;
      Self(DoorChangeAniFrame) = 0;
      Self(UpdateStatus) = true;
    }
  }
  // Opening, closing and unlocking share one frame counter, so the eight-step count holds only
  // while a single request is set.
  if (Self(Close).Truthy()) {
    if (Self(Status) == 0 || Self(Status) == 3) PlayOnce(*this, kCloseSound);
    if (Self(Status) != 6) Self(UpdateStatus) = true;
    Self(Status) = 6;
    Self(DoorChangeAniFrame) += 1;
    if (Self(DoorChangeAniFrame).Get() >= kAnimationSteps) {
      Self(Close) = false;
      Self(Status) = 1;
      Self(DoorChangeAniFrame) = 0;
      Self(UpdateStatus) = true;
      // In the final boss room of the last floor the hero's state is left to the fight.
      const bool finalBoss = Member(Global(Level), Index) == 13 &&
                             Call(TemplateCheck, Self(RoomIndex), 9, 2, "FinalBoss").Truthy();
      if (!finalBoss)
        for (With hero(*this, Value(asset::oTavin)); hero.Next();) Call(UpdateState, 1);
      // Closing also ends the pause, in the final boss room as well; opening and unlocking leave
      // it alone.
      Global(Paused) = false;
    }
  }
  if (Self(Unlock).Truthy()) {
    if (Self(Status) != 7) Self(UpdateStatus) = true;
    Self(Status) = 7;
    Self(DoorChangeAniFrame) += 1;
    if (Self(DoorChangeAniFrame).Get() >= kAnimationSteps) {
      Self(Unlock) = false;
      // An unlocked door comes to rest open in status 0, whatever `Exit` says.
      Self(Status) = 0;
      Self(DoorChangeAniFrame) = 0;
      Self(UpdateStatus) = true;
    }
  }
  // Placed after the three requests so that a change made in this step takes effect at once, and
  // several changes cost one refresh.
  if (Self(UpdateStatus).Truthy()) {
    Call(Door_DrawTiles, Self(id).Get());
    const Value wall = Self(WallInst);
    if (wall != -4) {
      // Statuses outside both lists, such as 6 and 7 while the door moves, leave the blocking
      // flags as they were: a closing door stays passable until its eighth step sets status 1.
      const Value status = Self(Status);
      if (status == 0 || status == 4 || status == 9) {
        Member(wall, BlockTavin) = false;
        Member(wall, BlockTavinCarry) = status == 4;
        Member(wall, BlockProjectiles) = false;
      } else if (status == 1 || status == 2 || status == 8 || status == 10) {
        Member(wall, BlockTavin) = true;
        Member(wall, BlockTavinCarry) = true;
        Member(wall, BlockProjectiles) = true;
      }
      // Inside the loop `Self` is the hero, so it is his `House_Inside` that counts. This must
      // follow the status rules, since it overrides the false that status 0 has just set.
      for (With hero(*this, Value(asset::oTavin)); hero.Next();)
        if (Self(House_Inside).Truthy()) Member(wall, BlockTavinCarry) = true;
    }
    Call(Door_UpdateLights);
    Self(UpdateStatus) = false;
  }
}

}  // namespace bw::game::door_object
