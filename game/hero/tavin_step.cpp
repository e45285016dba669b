// The hero's Step event, his frame: the states in which the player has no control (descending
// the stairs, warping, sliding over a hole's edge, the boss crystal and the frozen states) and the
// curse-timer freeze; then the player's verbs into actions, speed and velocity, the sword, the
// item, putting down and interacting, Standing and Walking, the castle entrance and the sword
// charge; then the work of the current state; then doors, layer, water, floor hazards, the move
// against the walls, the room, switch blocks, the push timer and the closing controller checks.
//
// The controller is called in its fixed order: `Interact` on the action button; `Facing_Check`
// and `UpdateSprites` while walking; `CheckDoors`, then `CheckRoomTransition` unless the doors
// started a descent; outside the Hit state and off level 0 `CheckHoles` (a fall ends the step),
// `CheckGravityBall` on level 13, `CheckEnemies`, `CheckMovingFloor`, `CheckSpikes`; at the end
// `CheckMoveAssist`, `CheckStairs`, `CheckItems`, `CheckSpecialItems`, `UpdateCarryItem`.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::tavin_step {

using asset::oCamera;
using asset::oDoor;
using asset::oHUD;
using asset::oRender;
using asset::oWall;

constexpr int oBomb = 19;
constexpr int oCastleWallDoor = 48;
constexpr int oRollingSpike = 113;  // the obstacle enemy turned with the hero after a closing door
constexpr int oGem = 144;
constexpr int oHouseDoor = 149;
constexpr int oIntro = 156;
constexpr int oItem_Crystal = 172;  // the boss crystal
constexpr int oOrb = 239;
constexpr int oRodBeam = 270;
constexpr int oSwitchBlock = 291;
constexpr int oSword = 292;
constexpr int oWaterfall = 342;
constexpr int oWishStone = 344;
constexpr int sCarryMask = 131;
constexpr int sndCrystalFanfare = 0;
constexpr int sndSwitchBlock = 66;
constexpr int sndSwitch = 88;
constexpr int sndSwordCharged = 167;
constexpr int sndWading = 173;

BW_VAR(State);
BW_VAR(DescendingPhase);
BW_VAR(InitNewDungeon);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Doors);
BW_VAR(WalkSpeed);
BW_VAR(AutoMoveFrames);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFacing);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(GoingThruClosedDoor);
BW_VAR(CheckPendentSecret);
BW_VAR(Warp_Engage);
BW_VAR(Warp_RoomIndex_To);
BW_VAR(Warp_RoomIndex_From);
BW_VAR(Mosaic_SizeDir);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_VAR(HitBox);
BW_VAR(LampDim);
BW_VAR(SetToRoomIndex);
BW_VAR(Visited);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(FallOverEdgeDelay);
BW_VAR(ItemHolding);
BW_VAR(HoldBossCrystal);
BW_VAR(BossesDefeated);
BW_VAR(RoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(Location);
BW_VAR(Open);
BW_VAR(Exit);
BW_VAR(RoomTransition);
BW_VAR(BounceBack);
BW_VAR(keyUp);
BW_VAR(keyDown);
BW_VAR(keyLeft);
BW_VAR(keyRight);
BW_VAR(Action);
BW_VAR(MoveAssistDir);
BW_VAR(ArcadeVP_Show);
BW_VAR(SwordCharge);
BW_VAR(FacingLock);
BW_VAR(Facing);
BW_VAR(MoveAssistSpeed);
BW_VAR(RunSpeed);
BW_VAR(CarryingSpeed);
BW_VAR(InDoorPassage);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(InDoor_Full);
BW_VAR(SlotEquiped);
BW_VAR(Red);
BW_VAR(InDoor_Facing);
BW_VAR(Castle_Entering);
BW_VAR(DB_Inst);
BW_VAR(FadeOut);
BW_VAR(FadeIn);
BW_VAR(GlobalLighting);
BW_VAR(SwordChargeSpeed);
BW_VAR(SwordChargePlaySound);
BW_VAR(InWater);
BW_VAR(RoomFadeBlackOut);
BW_VAR(House_Entering);
BW_VAR(House_Leaving);
BW_VAR(House_Inside);
BW_VAR(House_OldX);
BW_VAR(House_OldY);
BW_VAR(House_RoomIndex);
BW_VAR(House_OldRoomIndex);
BW_VAR(House_X);
BW_VAR(House_Y);
BW_VAR(House_DoorInst);
BW_VAR(DoorPassage);
BW_VAR(PassageArea);
BW_VAR(TavinLeavingHouse);
BW_VAR(LastDoorID);
BW_VAR(Close);
BW_VAR(Paused);
BW_VAR(CurrentRoom);
BW_VAR(width);
BW_VAR(height);
BW_VAR(PushingWall);
BW_VAR(PushingDirX);
BW_VAR(PushingDirY);
BW_VAR(InDoor);
BW_VAR(InDoor_BlockItem);
BW_VAR(InDoor_Aligned);
BW_VAR(InDoor_House);
BW_VAR(WallInst);
BW_VAR(BlockItems);
BW_VAR(BlockTavinCarry);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(CollidedWallList);
BW_VAR(MoveAssist);
BW_VAR(Owns);
BW_VAR(IsSwitchBlock);
BW_VAR(SwitchBlockInst);
BW_VAR(Raised);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Color);
BW_VAR(Toggle);
BW_VAR(From);
BW_VAR(Amount);
BW_VAR(Setup);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);

BW_FUNCTION(instance_activate_all);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(rectangle_in_rectangle);
BW_FUNCTION(collision_circle_list);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(frac);
BW_FUNCTION(round);
BW_FUNCTION(sign);
BW_FUNCTION(floor);
BW_FUNCTION(clamp);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(Dungeon_StartDir);
BW_FUNCTION(Dungeon_InitLevel);
BW_FUNCTION(Dungeon_DestroyUnimportantObjs);
BW_FUNCTION(Dungeon_RoomDeActivate);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(UpdateCarryItem);
BW_FUNCTION(Enemy_Reset);
BW_FUNCTION(Lighting_UpdateTavinLight);
BW_FUNCTION(Map_UpdateExploredRooms);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Inventory_UseItem);
BW_FUNCTION(Interact);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(Sword_ResetCharge);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(Facing_Check);
BW_FUNCTION(CheckDoors);
BW_FUNCTION(CheckRoomTransition);
BW_FUNCTION(Tavin_PickupObjPos);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Item_OverHole);
BW_FUNCTION(Item_FallInHole);
BW_FUNCTION(ItemFromObj);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Door_LocationToDir);
BW_FUNCTION(Door_LocationToOppositeDir);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(CheckHoles);
BW_FUNCTION(CheckGravityBall);
BW_FUNCTION(CheckEnemies);
BW_FUNCTION(CheckMovingFloor);
BW_FUNCTION(CheckSpikes);
BW_FUNCTION(WallCollision);
BW_FUNCTION(CheckMoveAssist);
BW_FUNCTION(CheckStairs);
BW_FUNCTION(CheckItems);
BW_FUNCTION(CheckSpecialItems);

// The verb names the step checks, made once for the run rather than as new texts every step.
struct VerbNames {
  Value up{"up"}, down{"down"}, left{"left"}, right{"right"}, sword{"sword"}, action{"action"}, item{"item"},
      strafe{"strafe"};
};
// The names are built on the first call and never freed, so the returned reference stays valid for
// any later caller, even while the program shuts down.
const VerbNames& Verbs() {
  static const VerbNames* names = new VerbNames;  // kept for the whole run
  return *names;
}

// The event's phases as one frame's members, so each reads as its section of the event.
struct Step : RoutineFrame {
  using RoutineFrame::RoutineFrame;

  Value LevelIndex() { return Member(Global(Level), Index); }
  // The noone test comes first, so an empty hand is answered without calling instance_exists.
  bool Exists(const Value& inst) { return inst != noone && Call(instance_exists, inst).Truthy(); }
  bool Act(int i) { return Value(Self(Action)[i]).Truthy(); }
  void PlayOnce(int sound) { Call(audio_play_sound, sound, 1, false); }
  // The floor level of where the hero now stands, with its name and the lamp's dimming.
  void TakeFloorLevelHere() {
    // Reads the hero's own x and y, so a caller must move him first. The level is stored before
    // the other two lines because both the name and the lamp value are taken from it.
    Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
    Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel));
    Self(LampDim) = Self(FloorLevel);
  }

  // Phase 1: true when the state leaves the player no control this step.
  bool SpecialState() {
    // The state is read once. A handler may change it, as BossCrystal does when it goes to 1, but
    // the step still counts as frozen and the new state gets its first turn on the next frame.
    const Value state = Self(State);
    if (state == 24) {
      Descend();
    } else if (state == 25) {
      WarpArrive();
    } else if (state == 23) {
      SlideOverEdge();
    } else if (state == 9) {
      BossCrystal();
    } else if (!(state == 22 || state == 20 || state == 26 || state == 27 || state == 28 || state == 0 ||
                 state == 4)) {
      // The states listed just above have no work here, yet they fall through to the true below,
      // so the player phases, the movement and the wall checks are all skipped for them.
      return false;
    }
    return true;
  }

  // image_index can hold fractions. With 8 frames the limit is 7, so 7.25 counts as played out
  // while exactly 7 does not; the last frame is therefore seen before the caller moves on.
  bool AnimationPlayedOut() { return Value(Self(image_index)) > Value(Self(image_number)) - 1; }

  // A two-stage sequence driven by DescendingPhase: each stage waits for the current animation to
  // run out, and phase 0 marks the end. In any other phase this does nothing and the hero just
  // stays frozen.
  void Descend() {
    const Value phase = Self(DescendingPhase);
    if (phase == 1) {
      if (!AnimationPlayedOut()) return;
      Call(instance_activate_all);
      Self(InitNewDungeon) = true;  // the End Step of this frame builds the next level
      Self(DescendingPhase) = 2;
    } else if (phase == 2) {
      if (!AnimationPlayedOut()) return;
      const Value dir = Call(Dungeon_StartDir, LevelIndex());
      // Start direction 1 walks him up for 12 frames; every other direction walks him down for 10.
      if (dir == 1) Call(Tavin_SetAutoMove, 0, -1, Self(WalkSpeed), 12);
      else Call(Tavin_SetAutoMove, 0, 1, Self(WalkSpeed), 10);
      // The respawn point is where the walk will end, not where it begins, so it is worked out
      // after the walk has been set. From y 200, 12 frames up at speed 1 give 200 + 12 * 1 * -1 =
      // 188.
      Self(FallSpawnX) = Self(x) + Self(AutoMoveFrames) * Self(WalkSpeed) * Self(AutoMoveDirX);
      Self(FallSpawnY) = Self(y) + Self(AutoMoveFrames) * Self(WalkSpeed) * Self(AutoMoveDirY);
      Self(FallSpawnFacing) = dir;
      Self(FallSpawnFloorLevel) = Self(FloorLevel);
      // This flag makes AutoMove shut the door behind him when the walk runs out. On level 0 it is
      // not set here, so the walk can end in plain Standing.
      if (LevelIndex() != 0) Self(GoingThruClosedDoor) = true;
      Member(oHUD, CheckPendentSecret) = true;
      Self(DescendingPhase) = 0;
    }
  }

  void WarpArrive() {
    // Both conditions must let go: Warp_Engage makes the arrival happen once, and a Mosaic_SizeDir
    // other than -1 keeps him waiting. Either way the caller still treats the step as frozen.
    if (Self(Warp_Engage).Truthy() || Member(oRender, Mosaic_SizeDir) != -1) return;
    Self(Warp_Engage) = true;
    const Value target = Self(Warp_RoomIndex_To);
    const Value room = Value(Member(Global(Level), Rooms))[target.Int()];
    Self(x) = Member(room, WarpDest_X);
    Self(y) = Member(room, WarpDest_Y);
    Self(FallSpawnX) = Self(x);
    Self(FallSpawnY) = Self(y);
    // The hit box is an instance of its own, so it is moved by hand in the same frame; otherwise
    // it would still lie at the old spot when the calls below run.
    const Value box = Self(HitBox);
    Member(box, x) = Self(x);
    Member(box, y) = Self(y);
    // Must follow the new x and y, and must come before the respawn floor level, which copies its
    // result.
    TakeFloorLevelHere();
    Self(FallSpawnFloorLevel) = Self(FloorLevel);
    Call(UpdateCarryItem);
    Call(Dungeon_DestroyUnimportantObjs, Value());
    // The last two arguments lie 128 pixels left of and above the hero: an arrival at (700, 420)
    // passes 572 and 292.
    CallMethod(Member(oCamera, SetToRoomIndex), target, true, true, Self(x) - 128, Self(y) - 128);
    Member(room, Visited) = true;
    Call(Enemy_Reset, target);
    Call(Lighting_UpdateTavinLight, Array({Self(x), Self(y) - 6}), Value(), Value());
    Call(Map_UpdateExploredRooms);
    // The room he left is deactivated last, after the camera, the enemies and the map have been
    // switched to the target room.
    Call(Dungeon_RoomDeActivate, Self(Warp_RoomIndex_From));
  }

  void SlideOverEdge() {
    // The slide ignores walls.
    Self(x) += Self(vx);
    Self(y) += Self(vy);
    // The delay is tested for exactly 0 after the subtraction, so it has to start as a whole
    // number of at least 1. A delay of 3 gives three sliding steps, and the third one also enters
    // state 22 and removes the sword and the beam.
    Self(FallOverEdgeDelay) -= 1;
    if (Self(FallOverEdgeDelay) == 0) {
      Call(UpdateState, 22);
      Call(instance_destroy, oSword);
      Call(instance_destroy, oRodBeam);
    }
  }

  void BossCrystal() {
    const Value held = Self(ItemHolding);
    // A held instance that is gone is not the crystal: the hold stays until other code ends it.
    if (!Exists(held) || Member(held, object_index) != oItem_Crystal || Self(HoldBossCrystal).Truthy()) return;
    Call(audio_stop_sound, sndCrystalFanfare);
    // The crystal is destroyed through the local copy, then the hand is emptied, so ItemHolding
    // does not go on naming an instance that is gone.
    Call(instance_destroy, held);
    Self(ItemHolding) = noone;
    Member(oHUD, BossesDefeated) += 1;
    Call(UpdateState, 1);
    // Inside the loop Self means the door, so RoomIndex here is the door's room and not the
    // hero's. The break means one top door of the current room is opened at most.
    for (With w(*this, oDoor); w.Next();) {
      if (Self(RoomIndex) == Global(CurrentRoomIndex) && Self(Location) == "Top") {
        Self(Open) = true;
        Self(Exit) = true;
        break;
      }
    }
  }

  // Phase 2: alarm 3 (the curse drain) stands still while the hero cannot act, walks by himself
  // or the screen scrolls.
  void FreezeCurseTimer(bool frozen) {
    if (frozen || Self(State) == 5 || Member(oCamera, RoomTransition) != 0) {
      // A running alarm loses 1 per frame, so adding 1 cancels that: 100 drops to 99 and is put
      // back to 100. A stopped alarm sits at -1 and is skipped, since adding 1 would bring it to 0
      // and wake it.
      if (Value(Self(alarm)[3]) >= 0) Self(alarm)[3] += 1;
    }
  }

  bool Held(const Value& verb) { return Call(input_check, verb, Value(), Value()).Truthy(); }
  bool Pressed(const Value& verb) { return Call(input_check_pressed, verb, Value(), Value()).Truthy(); }

  // Phases 4a to 4f.
  void ReadPlayer() {
    // State 3 and a bounce keep the velocity they were given, so the knock carries on over several
    // steps. In every other case movement starts from zero and has to be set again this step.
    if (Self(State) != 3 && !Self(BounceBack).Truthy()) {
      Self(vx) = 0;
      Self(vy) = 0;
    }
    const Value state = Self(State);
    // In other states the Action entries are not refreshed and keep what was last read.
    // StandOrWalk and the pushing test still look at them.
    if (!(state == 1 || state == 2 || state == 11 || state == 21) || Self(BounceBack).Truthy()) return;

    Self(keyUp) = Held(Verbs().up);
    Self(keyDown) = Held(Verbs().down);
    Self(keyLeft) = Held(Verbs().left);
    Self(keyRight) = Held(Verbs().right);
    const Value assist = Self(MoveAssistDir);
    // Directions are numbered 1 up, 2 down, 3 left, 4 right, as in Facing, while the Action
    // entries 0 to 3 are one lower. The corner assist thus acts like a held key.
    Self(Action)[0] = Self(keyUp).Truthy() || assist == 1;
    Self(Action)[1] = Self(keyDown).Truthy() || assist == 2;
    Self(Action)[2] = Self(keyLeft).Truthy() || assist == 3;
    Self(Action)[3] = Self(keyRight).Truthy() || assist == 4;
    // With an arcade screen up, or during the star power, the presses keep their last values.
    if (!Global(ArcadeVP_Show).Truthy() && state != 21) {
      Self(Action)[4] = Pressed(Verbs().sword);
      Self(Action)[5] = Pressed(Verbs().action);
      Self(Action)[7] = Pressed(Verbs().item);
    }
    // The action button is stored twice: entry 5 is the fresh press that interacts, entry 6 is the
    // button being held, which makes him run.
    Self(Action)[6] = Held(Verbs().action);
    Self(Action)[9] = Held(Verbs().strafe) || Value(Self(SwordCharge)) > 0;
    // Opposite directions cancel each other, even when one comes from the corner assist. He then
    // has no speed on that axis, and StandOrWalk does not take him for moving.
    if (Act(0) && Act(1)) {
      Self(Action)[0] = false;
      Self(Action)[1] = false;
    }
    if (Act(2) && Act(3)) {
      Self(Action)[2] = false;
      Self(Action)[3] = false;
    }
    // While strafing or charging, the lock is rewritten every step with the current facing.
    if (Act(9)) Self(FacingLock) = Self(Facing);

    // Speed.
    Value speed;
    if (assist != 0) {
      // The corner assist moves on even pixels.
      if (Call(frac, Self(x)) != 0) Self(x) = Value(2) * Call(round, Self(x) / 2);
      // Only a fractional coordinate is snapped, to an even pixel: 101.6 / 2 is 50.8, which rounds
      // to 51 and gives 102. A whole coordinate stays as it is.
      if (Call(frac, Self(y)) != 0) Self(y) = Value(2) * Call(round, Self(y) / 2);
      speed = Self(MoveAssistSpeed);
    } else if (Self(ItemHolding) == noone && Self(SwordCharge) == 0) {
      // Running needs the held action button, empty hands, no sword charge and a place outside a
      // door passage.
      speed = Act(6) && !Self(InDoorPassage).Truthy() ? Self(RunSpeed) : Self(WalkSpeed);
    } else {
      // Reached when he carries something and also while the sword is charging, so a charge slows
      // him to the same speed as a load.
      speed = Self(CarryingSpeed);
    }
    // Diagonals are not normalised.
    Self(vx) = Value((Act(3) ? 1 : 0) - (Act(2) ? 1 : 0)) * speed;
    // y grows downwards, so up is negative. Right and up together at speed 1.5 give vx 1.5 and vy
    // -1.5.
    Self(vy) = Value((Act(1) ? 1 : 0) - (Act(0) ? 1 : 0)) * speed;

    // Sword and item.
    if (Self(ItemHolding) == noone) {
      const Value sword = Member(Value(Member(Global(Inventory), ItemData))[44], Index);
      // The sword wins when both buttons are pressed in one step. An Index of -1 blocks the swing
      // and leaves the press to the item branch.
      if (Act(4) && sword != -1) {
        Call(UpdateState, 12);
      } else if (Act(7) && !Self(InDoor_Full).Truthy()) {
        const Value slot = Member(Global(Inventory), SlotEquiped);
        Call(Inventory_UseItem, Array({slot[0], slot[1]}), false);
      }
    }

    // Putting down and interacting.
    bool canPutDown = false;
    const Value held = Self(ItemHolding);
    if (Exists(held)) {
      const Value object = Member(held, object_index);
      const bool itemObject = object == oOrb || object == oGem || object == oWishStone;
      // Bombs count only while they are not Red; the three item objects have no such condition.
      // InDoor_Facing is still the value from an earlier step here, because DoorFlags runs later
      // in the frame.
      if ((object == oBomb && !Value(Member(held, Red)).Truthy()) || itemObject) {
        if (!Self(InDoor_Facing).Truthy()) canPutDown = true;
      }
    }
    // The sword button puts things down when his hands are full. This does not clash with the
    // swing above, which needs empty hands. The return keeps the same step from interacting as
    // well.
    if (canPutDown && Act(4)) {
      Call(UpdateState, 7);
      return;
    }
    if (Act(5)) Call(Interact);
  }

  // Phase 5, on the remembered actions when the player was not read.
  void StandOrWalk() {
    const bool moving = Act(0) || Act(1) || Act(2) || Act(3);
    // Read again here, so a swing or put-down begun by ReadPlayer is left alone: only 1 and 2 are
    // switched. Using one copy also keeps a change to Walking from being undone by the second
    // test.
    const Value state = Self(State);
    if (state == 1 && moving) Call(UpdateState, 2);
    else if (state == 2 && !moving) Call(UpdateState, 1);
  }

  // Phase 6.
  void CastleEntrance() {
    // The state 5 test keeps this from starting over on each step of the walk, as Castle_Entering
    // stays set until AutoMove sees the black screen.
    if (!Self(Castle_Entering).Truthy() || Self(State) == 5 || Global(DB_Inst) != noone) return;
    Call(Tavin_SetAutoMove, 0, -1, 0.4, Value());
    Call(Music_Fade, 0, 70, 2);
    CallMethod(Member(oRender, FadeOut));
    // An alarm set to -1 is stopped, so the intro object's alarms 1 and 2 cannot go off during the
    // fade.
    Member(oIntro, alarm)[1] = -1;
    Member(oIntro, alarm)[2] = -1;
    Global(GlobalLighting) = true;
  }

  // Phase 7: true when a released full charge starts the spin (the step ends).
  bool SwordChargeStep() {
    if (!(Value(Self(SwordCharge)) > 0)) return false;
    if (Held(Verbs().sword)) {
      Self(SwordCharge) += Self(SwordChargeSpeed);
      if (Call(SwordLevel, 2).Truthy()) {
        if (Value(Self(SwordCharge)) > 1) Self(SwordCharge) = 1;
        // The sound flag is cleared with the first play; without it the sound would start again on
        // every step the full charge is held.
        if (Value(Self(SwordCharge)) >= 0.95 && Self(SwordChargePlaySound).Truthy()) {
          PlayOnce(sndSwordCharged);
          Self(SwordChargePlaySound) = false;
        }
      } else if (Value(Self(SwordCharge)) > 0.1) {
        // A level 1 sword never charges fully.
        Self(SwordCharge) = 0.1;
      }
      return false;
    }
    const Value state = Self(State);
    // Released at 0.95 or more while standing or walking, the charge becomes the spin, and the
    // true result skips doors, movement and walls for this step. A release at 0.6, or in another
    // state, falls to the reset below and the step goes on.
    if (Value(Self(SwordCharge)) >= 0.95 && (state == 1 || state == 2)) {
      Call(UpdateState, 13);
      return true;
    }
    Call(Sword_ResetCharge, Value());
    Call(UpdateSprites);
    return false;
  }

  // Phase 8: false when the step ends here.
  bool StateHandler() {
    // The state is read after the earlier phases, so a walk that StandOrWalk has just begun is
    // handled in this same frame.
    const Value state = Self(State);
    if (state == 2) {
      Call(Facing_Check);
      Call(UpdateSprites);
      return DoorsAndEdges();
    }
    // State 21 passes doors and room edges like walking, but without the facing and sprite update.
    if (state == 21) return DoorsAndEdges();
    if (state == 5) {
      AutoMove();
    } else if (state == 11) {
      // PushingWall was set by MoveAgainstWalls in an earlier step, since the walls are tested
      // after this handler. Pushing thus ends one step after contact is lost.
      if (!Self(PushingWall).Truthy()) Call(UpdateState, 1);
    } else if (state == 6) {
      PickUp();
    } else if (state == 7) {
      PutDown();
    } else if (state == 10) {
      if (Value(Self(image_index)) >= Value(Self(image_number)) - 1) Call(UpdateState, 1);
    }
    return true;
  }

  bool DoorsAndEdges() {
    // The false result ends the whole step, so once a descent has begun nothing in Surroundings
    // moves him or hurts him this frame.
    if (Call(CheckDoors) == 1) return false;  // a stairs descent has started
    Call(CheckRoomTransition);
    // The sound is started again only when it has stopped, which repeats it in water without
    // copies piling up.
    if (Self(InWater).Truthy() && !Call(audio_is_playing, sndWading).Truthy()) PlayOnce(sndWading);
    return true;
  }

  // Each walk that crosses a fade waits here for the black screen before it moves the hero, so the
  // jump is not seen. After that the walk is counted down, turned into velocity for
  // MoveAgainstWalls, and checked for its end.
  void AutoMove() {
    const bool black = Global(RoomFadeBlackOut).Truthy();
    if (Self(Castle_Entering).Truthy() && black) {
      Self(Castle_Entering) = false;
      Call(instance_destroy, oIntro);
      Call(Dungeon_InitLevel, 1);
      // Leaves this handler only; the level has just been built anew, and Surroundings still runs
      // for this step.
      return;
    }
    if (Self(House_Entering).Truthy() && black) {
      // The outside position has to be saved before x and y are overwritten, because House_Leaving
      // puts him back there.
      Self(House_OldX) = Self(x);
      Self(House_OldY) = Self(y);
      const Value house = Value(Member(Value(Member(Global(Level), DungeonTemplate)), Rooms))[Self(House_RoomIndex).Int()];
      const Value door = Value(Member(house, Doors))[0];
      // Door positions are relative to the room: a house at x 512 with its door at 96 puts him at
      // 512 + 96 + 16 = 624. The first entry of Doors is used, so the house needs at least one.
      Self(x) = Member(house, x) + Member(door, x) + 16;
      Self(y) = Member(house, y) + Member(door, y) + 32;
      TakeFloorLevelHere();
      Call(UpdateState, 1);
      Self(House_Inside) = true;
      CallMethod(Member(oCamera, SetToRoomIndex), Self(House_RoomIndex), true, true, Self(House_X), Self(House_Y));
      CallMethod(Member(oRender, FadeIn));
      Call(Tavin_SetAutoMove, 0, -1, 0.5, 35);
      // Cleared so that the next step, with the screen perhaps still black, does not carry him in
      // again. There is no return, so the new walk already sets his velocity below.
      Self(House_Entering) = false;
    }
    if (Self(House_Leaving).Truthy() && black) {
      Self(x) = Self(House_OldX);
      Self(y) = Self(House_OldY);
      TakeFloorLevelHere();
      CallMethod(Member(oCamera, SetToRoomIndex), Self(House_OldRoomIndex), true, true, Self(x) - 128, Self(y) - 128);
      CallMethod(Member(oRender, FadeIn));
      Self(DoorPassage) = Member(Self(House_DoorInst), PassageArea);
      Call(Tavin_SetAutoMove, 0, 1, 0.5, 40);
      Self(House_Inside) = false;
      for (With w(*this, oWaterfall); w.Next();) Self(TavinLeavingHouse) = true;
      Self(House_Leaving) = false;
    }
    // -1 marks an open-ended walk: it is never counted down and so never reaches the 0 that ends a
    // walk. A walk with 1 frame left reaches 0 in this step.
    if (Self(AutoMoveFrames) != -1) Self(AutoMoveFrames) -= 1;
    Self(vx) = Self(AutoMoveDirX) * Self(AutoMoveSpeed);
    Self(vy) = Self(AutoMoveDirY) * Self(AutoMoveSpeed);
    if (Self(AutoMoveFrames) == 0) {
      if (Self(GoingThruClosedDoor).Truthy()) {
        Member(Self(LastDoorID), Close) = true;
        Self(GoingThruClosedDoor) = false;
        Call(UpdateState, 0);  // the door returns him to Standing once it has closed
        // Copied before the loop, because inside it Self means the spike. Only a spike moving
        // against his facing is turned: facing left (3), a vx of 1 becomes -1, while -1 stays.
        const Value facing = Self(Facing);
        for (With w(*this, oRollingSpike); w.Next();) {
          if (facing == 1 && Value(Self(vy)) > 0) Self(vy) = Value(0) - Self(vy);
          else if (facing == 2 && Value(Self(vy)) < 0) Self(vy) = Value(0) - Self(vy);
          else if (facing == 3 && Value(Self(vx)) > 0) Self(vx) = Value(0) - Self(vx);
          else if (facing == 4 && Value(Self(vx)) < 0) Self(vx) = Value(0) - Self(vx);
        }
      } else {
        Global(Paused) = false;
        Call(UpdateState, 1);
      }
    }
    // The result is not used here, unlike in DoorsAndEdges, so the step goes on whatever the doors
    // report.
    Call(CheckDoors);
    // The walk into the next room ends where the scroll leaves him; on the upper floor 24 pixels
    // earlier than on the lower.
    const Value room = Global(CurrentRoom);
    // The lift pulls every limit back towards the room. For a room at x 256 and 256 wide, a scroll
    // to the left ends at 256 - 40 = 216 on floor 0 and at 240 on floor 1; a scroll to the right
    // ends at 552 and 528. Without a scroll, none of the tests applies.
    const Value lift = Self(FloorLevel) * 24;
    const Value scroll = Member(oCamera, RoomTransition);
    bool arrived = false;
    if (scroll == 3) arrived = Value(Self(x)) <= Member(room, x) - 40 + lift;
    else if (scroll == 4) arrived = Value(Self(x)) >= Member(room, x) + Member(room, width) + 40 - lift;
    else if (scroll == 1) arrived = Value(Self(y)) <= Member(room, y) - 28 + lift;
    else if (scroll == 2) arrived = Value(Self(y)) >= Member(room, y) + Member(room, height) + 45 - lift;
    if (arrived) Call(UpdateState, 0);
  }

  void PickUp() {
    const Value held = Self(ItemHolding);
    // The object can vanish while it is being lifted. He then goes back to Standing with his hand
    // emptied, instead of touching an instance that is gone.
    if (!Exists(held)) {
      Call(UpdateState, 1);
      Self(ItemHolding) = noone;
      return;
    }
    const Value frame = Call(floor, Self(image_index));
    Call(Tavin_PickupObjPos, frame);
    // The whole frame number is compared, so with 8 frames the lift ends as soon as frame 7 shows.
    // The carry mask is given only then, not during the lift.
    if (frame >= Value(Self(image_number)) - 1) {
      Call(UpdateState, 1);
      Member(held, mask_index) = sCarryMask;
    }
  }

  void PutDown() {
    // The put-down animation runs backwards, to frame 0.
    const Value held = Self(ItemHolding);
    if (!Exists(held)) {
      Call(UpdateState, 1);
      Self(ItemHolding) = noone;
      return;
    }
    const Value frame = Call(floor, Self(image_index));
    Call(Tavin_PickupObjPos, frame);
    // The index is rounded down first, so 0.4 already counts as frame 0 and the animation need not
    // land on 0 exactly.
    if (!(frame <= 0)) return;
    const Value object = Member(held, object_index);
    if (object == oOrb || object == oGem || object == oBomb || object == oWishStone) {
      // The object is first set on the hero's own position and then moved 16 pixels the way he
      // faces: at (300, 300) facing down it lands at (300, 316). Where it was held does not
      // matter.
      Member(held, x) = Self(x);
      Member(held, y) = Self(y);
      const Value facing = Self(Facing);
      if (facing == 1) Member(held, y) -= 16;
      else if (facing == 2) Member(held, y) += 16;
      else if (facing == 3) Member(held, x) -= 16;
      else if (facing == 4) Member(held, x) += 16;
      bool fell = false;
      // Inside the loop Self is the held object, so both its height and the hole test use the spot
      // it was just put on.
      for (With w(*this, held); w.Next();) {
        Call(ObjSetY, Self(y));
        if (Call(Item_OverHole).Truthy()) {
          Call(Item_FallInHole);
          fell = true;
        }
      }
      if (!fell) {
        // Values in this struct are on the new instance before its Create event runs, while Amount
        // and Setup below are written after it.
        Value values = NewStruct();
        Member(values, From) = 20;
        Member(values, FloorLevel) = Member(held, FloorLevel);
        const Value item = Call(instance_create_layer, Member(held, x), Member(held, y), Self(layer),
                                Call(ItemFromObj, object), values);
        for (With w(*this, item); w.Next();) {
          // Inside this loop Other is the hero, and the index is read from the object still in his
          // hand. That object must therefore live until the destroy call below.
          Call(Item_SetIndex, Member(Other(ItemHolding), Index));
          Self(Amount) = 1;
          Self(Setup) = false;
        }
      }
    }
    // Runs for any held object: one that became an item, one that fell, and one of another kind,
    // which simply disappears.
    Call(instance_destroy, Self(ItemHolding));
    Self(ItemHolding) = noone;
    Call(UpdateState, 1);
  }

  // Phase 9: false when the step ends here (a fall).
  bool Surroundings() {
    DoorFlags();
    Self(layer) = Self(FloorLevel) == 1 ? Global(LayerID_Objs_Upper) : Global(LayerID_Objs_Lower);
    Self(InWater) = Call(OnWaterTile, Self(FloorLevel) == 1 ? Global(TMID_Water_Upper) : Global(TMID_Water_Lower),
                         Self(x), Self(y));
    Self(StandingOnMap) = false;
    Self(StandingOnCompass) = false;

    bool gravity = false;
    // Level 0 and the Hit state skip all of these hazards. A fall returns at once, before the hero
    // is moved and before the push timer is touched.
    if (Self(State) != 3 && LevelIndex() != 0) {
      if (Call(CheckHoles).Truthy()) return false;
      if (LevelIndex() == 13) gravity = Call(CheckGravityBall).Truthy();
      Call(CheckEnemies);
      Call(CheckMovingFloor);
      Call(CheckSpikes);
    }
    if (Self(BounceBack).Truthy() && Self(InDoor).Truthy()) {
      Self(vx) = 0;
      Self(vy) = 0;
    }
    // He moves first, so the switch blocks are searched around his new position. SwitchBlocks also
    // refills the list that the wall test used, so the two cannot change places without care.
    MoveAgainstWalls();
    SwitchBlocks();

    if (Self(State) != 3 && !Self(BounceBack).Truthy()) {
      if (!Self(PushingWall).Truthy()) {
        // One step without a push stops the timer, so the pushing time has to be unbroken.
        Self(alarm)[1] = -1;
      } else if (Self(State) != 11 && Value(Self(alarm)[1]) == -1 && Self(MoveAssistDir) == 0 && !gravity) {
        // Set only while the alarm is stopped; setting it on each pushing step would keep it from
        // ever running out. The corner assist and the gravity ball also hold it back.
        Self(alarm)[1] = 24;  // Alarm 1 enters Pushing
      }
      Call(CheckMoveAssist);
      Call(CheckStairs);
      Call(CheckItems);
      Call(CheckSpecialItems);
      Call(UpdateCarryItem);
    }
    return true;
  }

  void DoorFlags() {
    const Value door = Call(instance_place, Self(x), Self(y), oDoor);
    // The flags start from the values for no door and are refined below, so the early return
    // leaves a complete set. InDoor_Aligned starts true, which means that outside a door he is not
    // treated as misaligned.
    Self(InDoor) = door != noone;
    Self(InDoor_Full) = false;
    Self(InDoor_Facing) = false;
    Self(InDoor_BlockItem) = false;
    Self(InDoor_Aligned) = true;
    Self(InDoor_House) = Call(instance_place, Self(x), Self(y), oHouseDoor) != noone ||
                         Call(instance_place, Self(x), Self(y), oCastleWallDoor) != noone;
    if (door == noone) return;
    // A result of 1 means his box lies wholly inside the door's box; a mere overlap gives 2 and
    // does not count. A door passage counts as full regardless of the boxes.
    Self(InDoor_Full) = Call(rectangle_in_rectangle, Self(bbox_left), Self(bbox_top), Self(bbox_right),
                             Self(bbox_bottom), Member(door, bbox_left), Member(door, bbox_top),
                             Member(door, bbox_right), Member(door, bbox_bottom)) == 1 ||
                        Self(InDoorPassage).Truthy();
    const Value location = Member(door, Location);
    Self(InDoor_Facing) = Self(Facing) == Call(Door_LocationToDir, location);
    const Value wall = Member(door, WallInst);
    Member(wall, BlockItems) = Self(InDoor_Facing);
    Self(InDoor_BlockItem) = Value(Member(wall, BlockTavinCarry)).Truthy() || Self(InDoor_House).Truthy();
    if (Self(InDoor_Full).Truthy())
      Self(InDoor_Aligned) = Self(InDoor_Facing).Truthy() || Self(Facing) == Call(Door_LocationToOppositeDir, location);
  }

  // The axes are handled one after the other, so a wall met on x stops only x and he can slide
  // along it on y.
  void MoveAgainstWalls() {
    Self(PushingWall) = false;
    Self(PushingDirX) = 0;
    Self(PushingDirY) = 0;
    const Value list = Self(CollidedWallList);
    const bool emptyHands = Self(ItemHolding) == noone;
    if (Self(vx) != 0) {
      // The probe reaches one pixel past the move: vx 1.5 tests 2.5 and vx -1 tests -2. A hit
      // cancels the whole move on this axis rather than shortening it.
      Call(WallCollision, list, Self(vx) + Call(sign, Self(vx)), 0, oWall);
      const bool blocked = Call(ds_list_size, list) > 0;
      if (blocked && (Act(2) || Act(3)) && !(Act(0) || Act(1)) && emptyHands) {
        Self(PushingDirX) = Call(sign, Self(vx));
        const Value dir = Self(PushingDirX);
        // Key, facing and direction of movement must all agree, so strafing into a wall while
        // facing elsewhere is not a push. Diagonal input and full hands were ruled out just above.
        Self(PushingWall) = (Act(2) && Self(Facing) == 3 && dir < 0) || (Act(3) && Self(Facing) == 4 && dir > 0);
      }
      if (blocked) {
        Self(vx) = 0;
        Self(MoveAssist) = true;
      }
      Self(x) += Self(vx);
    }
    if (Self(vy) != 0) {
      Call(WallCollision, list, 0, Self(vy) + Call(sign, Self(vy)), oWall);
      const bool blocked = Call(ds_list_size, list) > 0;
      if (blocked && (Act(0) || Act(1)) && !(Act(2) || Act(3)) && emptyHands) {
        Self(PushingDirY) = Call(sign, Self(vy));
        const Value dir = Self(PushingDirY);
        Self(PushingWall) = (Act(0) && Self(Facing) == 1 && dir < 0) || (Act(1) && Self(Facing) == 2 && dir > 0);
      }
      if (blocked) {
        Self(vy) = 0;
        Self(MoveAssist) = true;
      }
      Self(y) += Self(vy);
    }
    // Keeps him within 0 to 2047 on both axes before the room is looked up from the final
    // position.
    Self(x) = Call(clamp, Self(x), 0, 2047);
    Self(y) = Call(clamp, Self(y), 0, 2047);
    Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x), Self(y));
  }

  void SwitchBlocks() {
    const Value owns = Member(Value(Member(Global(Inventory), ItemData))[31], Owns);
    if (!owns[0].Truthy()) return;
    const Value list = Self(CollidedWallList);
    // collision_circle_list adds to the list it is given, so walls left over from the movement
    // test would otherwise be searched too.
    Call(ds_list_clear, list);
    // The last argument leaves the list unsorted, so the block picked below is the first in list
    // order and not necessarily the nearest.
    Call(collision_circle_list, Self(x), Self(y), 32, oWall, false, true, list, false);
    bool soundPlayed = false;
    const int32_t n = Call(ds_list_size, list).Int();
    for (int32_t i = 0; i < n; ++i) {
      const Value wall = Call(ds_list_find_value, list, i);
      if (!Value(Member(wall, IsSwitchBlock)).Truthy()) continue;
      const Value block = Member(wall, SwitchBlockInst);
      if (!Value(Member(block, Raised)).Truthy()) continue;
      Member(Global(Level), SwitchBlock_ActiveColor) = Member(block, Color);
      for (With w(*this, oSwitchBlock); w.Next();) {
        // A block already marked is passed over and makes no sound, so while every block still has
        // Toggle set, standing beside one does not repeat the noise. The two sounds play once for
        // the whole group.
        if (Self(Toggle).Truthy()) continue;
        Self(Toggle) = true;
        if (!soundPlayed) {
          PlayOnce(sndSwitch);
          Call(audio_play_sound, sndSwitchBlock, 1, false, 1);
          soundPlayed = true;
        }
      }
      break;  // only the first raised switch block found counts
    }
  }
};

BW_OBJECT_EVENT(oTavin, Step, 0) {
  Step step(self, other, "bws_Object_oTavin_Step_0");
  const bool frozen = step.SpecialState();
  // Comes before the early return, so the curse timer is held in the frozen states too.
  step.FreezeCurseTimer(frozen);
  if (frozen) return;
  step.ReadPlayer();
  step.StandOrWalk();
  step.CastleEntrance();
  // This and the next early return leave out Surroundings, so the position, the door flags and the
  // water flag keep their values from before.
  if (step.SwordChargeStep()) return;
  if (!step.StateHandler()) return;
  step.Surroundings();
}

}  // namespace bw::game::tavin_step
