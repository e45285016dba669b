// `oCamera`, the dungeon room's camera controller. A level is one big game room whose rooms lie
// on a grid of 256 x 256 cells; the player sees 256 x 224 pixels through view 1's camera. The
// controller follows the hero inside the current room, scrolls to the neighbouring room when the
// hero crosses an edge (pausing the game, activating the target room on the first step and making
// it current on the last), shakes the view while its alarm 0 runs, and offers six methods that
// other code calls on it as `oCamera`. Directions: 1 up, 2 down, 3 left, 4 right.
//
// The methods are script routines named for the object and bound to the instance in Create.

#include "game/core/asset_ids.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"

namespace bw::game::o_camera {

using asset::oEnemy_Poe;
using asset::oHUD;
using asset::oTavin;
using asset::oMusic;
using asset::oPendantAlert;

// Played on entering a room whose Secret is 2.
constexpr int kSecretSound = 146;
constexpr int kViewW = 256;
constexpr int kViewH = 224;
// The bottom rows of every room that the view never shows.
constexpr int kHiddenRows = 16;

BW_VAR(RoomTransition);
BW_VAR(RoomTransitionInit);
BW_VAR(OpenTransition);
BW_VAR(TransitionEndX);
BW_VAR(TransitionEndY);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(W_2);
BW_VAR(H_2);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(DungeonGridX);
BW_VAR(DungeonGridY);
BW_VAR(MoveSpeed);
BW_VAR(ShakeAmount);
BW_VAR(Override);
BW_VAR(ResetEnemies);
BW_VAR(SetToRoomIndex);
BW_VAR(SetCurrentRoom);
BW_VAR(InView);
BW_VAR(Cam_UpdatePos);
BW_VAR(Cam_InitTransitionRoom);
BW_VAR(Cam_SetPos);
BW_VAR(CurrentRoom);
BW_VAR(CurrentRoomIndex);
BW_VAR(CurrentRoomX);
BW_VAR(CurrentRoomY);
BW_VAR(CurrentRoomW);
BW_VAR(CurrentRoomH);
BW_VAR(TransitionRoom);
BW_VAR(TransitionRoomIndex);
BW_VAR(Paused);
BW_VAR(InWaterSprite);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Map_RoomIndex);
BW_VAR(Secret);
BW_VAR(Visited);
BW_VAR(RoomSongIndex);
BW_VAR(SongPlaying_Index);
BW_VAR(CheckPendentSecret);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveFrames);
BW_VAR(WalkSpeed);
BW_VAR(GoingThruClosedDoor);
BW_VAR(FloorLevel);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFacing);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(RoomIndex);
BW_VAR(Reset_StartX);
BW_VAR(Reset_StartY);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(view_camera);
BW_VAR(CollidedWallList);

BW_FUNCTION(method);
BW_FUNCTION(round);
BW_FUNCTION(sign);
BW_FUNCTION(random_range);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(camera_set_view_pos);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_deactivate_object);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(Dungeon_RoomActivate);
BW_FUNCTION(Dungeon_RoomDeActivate);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Dungeon_DestroyUnimportantObjs);
BW_FUNCTION(Enemy_Reset);
BW_FUNCTION(Map_UpdateExploredRooms);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(StopStar);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(Tavin_GetInWaterSprite);
BW_FUNCTION(UpdateState);
BW_FUNCTION(oCamera_SetToRoomIndex);
BW_FUNCTION(oCamera_SetCurrentRoom);
BW_FUNCTION(oCamera_InView);
BW_FUNCTION(oCamera_Cam_UpdatePos);
BW_FUNCTION(oCamera_Cam_InitTransitionRoom);
BW_FUNCTION(oCamera_Cam_SetPos);
BW_FUNCTION(WallCollision);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(array_length);

BW_OBJECT_EVENT(oCamera, Create, 0) {
  Self(RoomTransition) = 0;
  Self(RoomTransitionInit) = false;
  Self(OpenTransition) = false;
  Self(TransitionEndX) = 0;
  Self(TransitionEndY) = 0;
  Self(X) = 0;
  Self(Y) = 0;
  Self(W_2) = kViewW / 2;
  Self(H_2) = kViewH / 2;
  Self(X2) = 0;
  Self(Y2) = 0;
  Self(DungeonGridX) = -1;
  Self(DungeonGridY) = -1;
  Self(MoveSpeed) = 8;
  Self(ShakeAmount) = 0;
  Self(Override) = false;
  Self(ResetEnemies) = false;
  Self(SetToRoomIndex) = Call(method, Self(id), FunctionValue(oCamera_SetToRoomIndex));
  Self(SetCurrentRoom) = Call(method, Self(id), FunctionValue(oCamera_SetCurrentRoom));
  Self(InView) = Call(method, Self(id), FunctionValue(oCamera_InView));
  Self(Cam_UpdatePos) = Call(method, Self(id), FunctionValue(oCamera_Cam_UpdatePos));
  Self(Cam_InitTransitionRoom) = Call(method, Self(id), FunctionValue(oCamera_Cam_InitTransitionRoom));
  Self(Cam_SetPos) = Call(method, Self(id), FunctionValue(oCamera_Cam_SetPos));
  Global(CurrentRoomIndex) = -1;
  Global(TransitionRoomIndex) = -1;
}

Value LevelRoom(RoutineFrame& f, const Value& index) { return Value(f.Member(f.Global(Level), Rooms))[index.Int()]; }
Value TemplateRoom(RoutineFrame& f, const Value& index) {
  return Value(f.Member(Value(f.Member(f.Global(Level), DungeonTemplate)), Rooms))[index.Int()];
}

// (room index, activate = false, reset enemies = true, [x, y])
BW_SCRIPT(oCamera_SetToRoomIndex) {
  const Value room = Arg(0);
  const bool activate = Arg(1, false).Truthy();
  const bool resetEnemies = Arg(2, true).Truthy();
  if (activate) Call(Dungeon_RoomActivate, room);
  if (ArgCount() == 5) {
    Self(X) = Arg(3);
    Self(Y) = Arg(4);
  }
  if (resetEnemies) Call(Enemy_Reset, room);
  if (Member(Global(Level), Index) != 0) Call(Dungeon_RoomDeActivate, Global(CurrentRoomIndex));
  CallMethod(Self(SetCurrentRoom), room);
}

BW_SCRIPT(oCamera_SetCurrentRoom) {
  const Value room = Arg(0);
  const Value r = TemplateRoom(*this, room);
  Global(CurrentRoom) = r;
  Global(CurrentRoomIndex) = room;
  Global(CurrentRoomX) = Member(r, x);
  Global(CurrentRoomY) = Member(r, y);
  Global(CurrentRoomW) = Member(r, width);
  Global(CurrentRoomH) = Member(r, height);
}

BW_SCRIPT(oCamera_InView) {
  Return(Call(point_in_rectangle, Arg(0), Arg(1), Self(X), Self(Y), Self(X2), Self(Y2)));
}

BW_SCRIPT(oCamera_Cam_SetPos) {
  Self(X) = Arg(0);
  Self(Y) = Arg(1);
  Self(X2) = Self(X) + kViewW - 1;
  Self(Y2) = Self(Y) + kViewH - 1;
}

BW_SCRIPT(oCamera_Cam_UpdatePos) {
  // The hero centred horizontally, 22 pixels below the centre line.
  CallMethod(Self(Cam_SetPos), Member(oTavin, x) - Self(W_2), Member(oTavin, y) - Self(H_2) - 22);
  const Value room = Global(CurrentRoom);
  if (Self(X) < Member(room, x)) Self(X) = Member(room, x);
  if (Self(Y) < Member(room, y)) Self(Y) = Member(room, y);
  if (Self(X) + kViewW > Member(room, x) + Member(room, width)) Self(X) = Member(room, x) + Member(room, width) - kViewW;
  if (Self(Y) + kViewH > Member(room, y) + Member(room, height) - kHiddenRows)
    Self(Y) = Member(room, y) + Member(room, height) - kViewH - kHiddenRows;
  Self(DungeonGridX) = Call(round, Self(X) / 256);
  Self(DungeonGridY) = Call(round, Self(Y) / 256);
}

// Whether a wall that stops the hero (self) on his floor overlaps him where he stands.
bool HeroInWall(RoutineFrame& f) {
  const Value list = f.Self(CollidedWallList);
  f.Call(WallCollision, list, 0, 0, asset::oWall);
  return f.Call(ds_list_size, list) > 0;
}

// A door scroll of 4 pixels a step starts the hero (self) on even coordinates: on each axis the
// nearer even pixel, or the even pixel on his other side when the nearer one would put him into a
// wall that does not overlap him where he stands. Walking up against the top or bottom edge of a
// side doorway leaves him half a pixel from the nearer even pixel beyond it; put there he would
// overlap the wall's corner, the wall would throw him back out of the doorway as he walks on, and
// the scroll would end with him still in the room it puts to sleep.
void HeroToEvenPixels(RoutineFrame& f) {
  const bool inWall = HeroInWall(f);
  for (VariableName* axis : {&x, &y}) {
    const Value at = f.Self(*axis);
    const Value nearer = f.Call(round, at / 2) * 2;
    f.Self(*axis) = nearer;
    if (inWall || nearer == at || !HeroInWall(f)) continue;
    f.Self(*axis) = nearer + (at > nearer ? 2 : -2);
    if (HeroInWall(f)) f.Self(*axis) = nearer;
  }
}

// (direction, open = false)
BW_SCRIPT(oCamera_Cam_InitTransitionRoom) {
  const Value direction = Arg(0);
  const bool open = Arg(1, false).Truthy();
  if (open) {
    Self(MoveSpeed) = 8;
    Self(OpenTransition) = true;
  } else {
    for (With w(*this, oTavin); w.Next();) HeroToEvenPixels(*this);
    Self(MoveSpeed) = 4;
  }
  CallMethod(Self(Cam_UpdatePos));
  int stepX = 0, stepY = 0;
  if (direction == 3) stepX = -1;
  else if (direction == 4) stepX = 1;
  else if (direction == 1) stepY = -1;
  else if (direction == 2) stepY = 1;
  // A vertical scroll also passes the 16 hidden rows.
  Self(TransitionEndX) = Self(X) + stepX * 256;
  Self(TransitionEndY) = Self(Y) + stepY * 240;
  Self(DungeonGridX) += stepX;
  Self(DungeonGridY) += stepY;
  Member(oTavin, AutoMoveDirX) = stepX;
  Member(oTavin, AutoMoveDirY) = stepY;
  Self(RoomTransition) = direction;
  // A cell past the level's grid holds no room, as an empty cell of it does: a scroll over the
  // grid's edge (out of a house on its last row, say) starts nothing.
  const Value grid = Member(Global(Level), Map_RoomIndex);
  const int gx = Self(DungeonGridX).Int(), gy = Self(DungeonGridY).Int();
  const bool onGrid = gy >= 0 && gy < Call(array_length, grid).Int() && gx >= 0 && gx < Call(array_length, grid[gy]).Int();
  Global(TransitionRoomIndex) = onGrid ? Value(grid[gy][gx]) : Value(-1);
  if (Global(TransitionRoomIndex) == -1) {
    Self(RoomTransition) = 0;
    return;
  }
  Global(TransitionRoom) = TemplateRoom(*this, Global(TransitionRoomIndex));
  for (With w(*this, oTavin); w.Next();) {
    Call(StopStar);
    Call(Tavin_SetAutoMove, stepX, stepY, Self(AutoMoveSpeed));
  }
  const Value song = Member(LevelRoom(*this, Global(TransitionRoomIndex)), RoomSongIndex);
  if (Member(oMusic, SongPlaying_Index) != song) Call(Music_Fade, 0, 70, song);
}

BW_OBJECT_EVENT(oCamera, Alarm, 0) { Self(ShakeAmount) = 0; }

// The hero's automatic walk into the room a scroll has reached; runs with the hero as self and
// the camera as other.
void WalkHeroIn(RoutineFrame& f) {
  f.Call(UpdateState, 5);
  f.Self(AutoMoveDirX) = 0;
  f.Self(AutoMoveDirY) = 0;
  f.Self(AutoMoveSpeed) = f.Self(WalkSpeed);
  f.Self(AutoMoveFrames) = 12 + f.Self(GoingThruClosedDoor) * 11;
  const Value direction = f.Other(RoomTransition);
  if (direction == 3) {
    f.Self(AutoMoveDirX) = -1;
  } else if (direction == 4) {
    f.Self(AutoMoveDirX) = 1;
  } else if (direction == 1) {
    f.Self(AutoMoveDirY) = -1;
    f.Self(AutoMoveFrames) = 11 + f.Self(GoingThruClosedDoor) * 15;
  } else if (direction == 2) {
    f.Self(AutoMoveDirY) = 1;
  }
  // Where the walk ends is where a fall puts him back.
  f.Self(FallSpawnX) = f.Self(x) + f.Self(AutoMoveFrames) * f.Self(WalkSpeed) * f.Self(AutoMoveDirX);
  f.Self(FallSpawnY) = f.Self(y) + f.Self(AutoMoveFrames) * f.Self(WalkSpeed) * f.Self(AutoMoveDirY);
  f.Self(FallSpawnFacing) = f.Other(RoomTransition);
  f.Self(FallSpawnFloorLevel) = f.Self(FloorLevel);
}

BW_OBJECT_EVENT(oCamera, Step, 2) {
  if (!Call(instance_exists, oTavin).Truthy()) return;
  if (Self(RoomTransition) == 0) {
    if (!Self(Override).Truthy()) CallMethod(Self(Cam_UpdatePos));
  } else if (!Self(RoomTransitionInit).Truthy()) {
    const Value target = Global(TransitionRoomIndex);
    Call(Dungeon_RoomActivate, target);
    if (Member(Global(Level), Index) != 0) {
      if (Member(LevelRoom(*this, target), Secret) == 2) Call(audio_play_sound_stopall, kSecretSound);
      if (Call(instance_exists, oPendantAlert).Truthy()) Call(instance_destroy, oPendantAlert);
      Self(ResetEnemies) = true;
    }
    // A flying enemy that strayed from its home room is sent home and frozen.
    for (With w(*this, oEnemy_Poe); w.Next();) {
      if (Call(Dungeon_GetRoomIndex, Self(x), Self(y)) != Self(RoomIndex)) {
        Self(x) = Self(Reset_StartX);
        Self(y) = Self(Reset_StartY);
        Call(instance_deactivate_object, Self(id));
      }
    }
    Member(LevelRoom(*this, target), Visited) = true;
    Call(Map_UpdateExploredRooms);
    Global(Paused) = true;
    Self(RoomTransitionInit) = true;
  } else {
    if (Self(ResetEnemies).Truthy()) {
      Call(Enemy_Reset, Global(TransitionRoomIndex));
      Self(ResetEnemies) = false;
    }
    const Value oldX = Self(X), oldY = Self(Y);
    CallMethod(Self(Cam_SetPos), oldX + Call(sign, Self(TransitionEndX) - oldX) * Self(MoveSpeed),
               oldY + Call(sign, Self(TransitionEndY) - oldY) * Self(MoveSpeed));
    if (Self(X) == Self(TransitionEndX) && Self(Y) == Self(TransitionEndY)) {
      Call(Dungeon_DestroyUnimportantObjs);
      for (With w(*this, oTavin); w.Next();) WalkHeroIn(*this);
      if (Member(LevelRoom(*this, Global(CurrentRoomIndex)), Secret) == -1) Member(oHUD, CheckPendentSecret) = true;
      CallMethod(Self(SetToRoomIndex), Global(TransitionRoomIndex), false, false);
      Global(InWaterSprite) = Call(Tavin_GetInWaterSprite);
      Global(TransitionRoom) = -1;
      Global(TransitionRoomIndex) = -1;
      Self(RoomTransition) = 0;
      Self(RoomTransitionInit) = false;
      Self(OpenTransition) = false;
    }
  }
  CallMethod(Self(Cam_SetPos), Self(X), Self(Y));
  const Value camera = BuiltinGlobal(*this, view_camera, 1);
  if (Self(alarm)[0] >= 0) {
    // The view shakes; X and Y stay where they are.
    const Value shake = Self(ShakeAmount);
    const Value least = Value(0) - shake;
    Call(camera_set_view_pos, camera, Self(X) + Call(random_range, least, shake),
         Self(Y) + Call(random_range, least, shake));
  } else {
    Call(camera_set_view_pos, camera, Self(X), Self(Y));
  }
}

}  // namespace bw::game::o_camera
