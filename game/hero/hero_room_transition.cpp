// The hero's side of the scroll from one room of a level to the next: walking far enough through
// a door or over an open room edge starts the camera's scroll (a house door is walked out of
// instead), and a scroll through a door whose partner on the far side is shut opens the partner
// for the passage. The camera runs and ends the scroll itself. Runs with the hero as self.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::hero_room_transition {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(FloorLevel);
BW_VAR(House_Inside);
BW_VAR(House_OldRoomIndex);
BW_VAR(House_Leaving);
BW_VAR(LastDoorID);
BW_VAR(AutoMoveSpeed);
BW_VAR(GoingThruClosedDoor);
BW_VAR(GoingThruClosedDoorID);
BW_VAR(CurrentRoom);
BW_VAR(width);
BW_VAR(height);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomSongIndex);
BW_VAR(RoomTransition);
BW_VAR(OpenTransition);
BW_VAR(Cam_InitTransitionRoom);
BW_VAR(SongPlaying_Index);
BW_VAR(FadeOut);
BW_VAR(LinkedDoor);
BW_VAR(Status);
BW_VAR(UpdateStatus);
BW_VAR(WallInst);
BW_VAR(BlockTavin);
BW_VAR(BlockProjectiles);
BW_VAR(CurtainInst);
BW_VAR(Revealed);

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(Sword_ResetCharge);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(Music_Fade);

struct Edge {
  int32_t direction;
  bool horizontal;  // the test is on x and vx, else on y and vy
  bool far;         // the right or bottom edge: moving towards growing x or y
};
constexpr Edge kEdges[] = {{3, true, false}, {4, true, true}, {1, false, false}, {2, false, true}};

BW_SCRIPT(CheckRoomTransition) {
  const Value camera = Value(asset::oCamera);
  if (Member(camera, RoomTransition) == 0) {
    const Value room = Global(CurrentRoom);
    const double rx = Member(room, x).Real(), ry = Member(room, y).Real();
    const double rw = Member(room, width).Real(), rh = Member(room, height).Real();
    const double fl = Self(FloorLevel).Real();
    const Value hx = Self(x), hy = Self(y), mx = Self(vx), my = Self(vy);
    const Value door = Call(instance_place, hx, hy, asset::oDoor);
    if (door != -4 && Self(House_Inside).Truthy()) {
      // Inside a house the door is only walked out of, downwards.
      if (my > 0 && hy > Value(ry + rh - 30 + 24 * fl)) {
        Call(Sword_ResetCharge);
        Call(Tavin_SetAutoMove, 0, 1, 0.4);
        const Value song = Member(Member(Global(Level), Rooms)[Self(House_OldRoomIndex).Int()].Get(), RoomSongIndex);
        if (Member(Value(asset::oMusic), SongPlaying_Index).Get() != song)
          Call(Music_Fade, 0, 70, song);
        else
          Call(Music_Fade, 1, 70);
        Self(House_Leaving) = true;
        CallMethod(Member(Value(asset::oRender), FadeOut));
      }
    } else if (door != -4) {
      Self(AutoMoveSpeed) = Self(FloorLevel) == 1 ? 0.5 : 1.25;
      // On the upper floor every threshold lies 24 pixels further out.
      const double limits[] = {rx + 40 - 24 * fl, rx + rw - 40 + 24 * fl, ry + 52 - 24 * fl, ry + rh - 30 + 24 * fl};
      for (int32_t i = 0; i < 4; ++i) {
        const Edge& e = kEdges[i];
        const Value& pos = e.horizontal ? hx : hy;
        const Value& speed = e.horizontal ? mx : my;
        const bool crossing = e.far ? speed > 0 && pos > Value(limits[i]) : speed < 0 && pos < Value(limits[i]);
        if (!crossing) continue;
        if (e.direction == 1) Self(AutoMoveSpeed) = Self(FloorLevel) == 1 ? 0.55 : 1.32;
        CallMethod(Member(camera, Cam_InitTransitionRoom), e.direction);
        break;
      }
    } else {
      const double limits[] = {rx + 16, rx + rw - 16, ry + 28, ry + rh - 28};
      const double speeds[] = {0.8, 0.8, 1.4, 1.4};
      for (int32_t i = 0; i < 4; ++i) {
        const Edge& e = kEdges[i];
        const Value& pos = e.horizontal ? hx : hy;
        const Value& speed = e.horizontal ? mx : my;
        const bool crossing = e.far ? speed > 0 && pos > Value(limits[i]) : speed < 0 && pos < Value(limits[i]);
        if (!crossing) continue;
        Self(AutoMoveSpeed) = speeds[i];
        CallMethod(Member(camera, Cam_InitTransitionRoom), e.direction, true);
        break;
      }
    }
  }

  if (Member(camera, RoomTransition) == 0) return;
  // The door touched last may belong to a level built over since; then there is no partner.
  const Value last = Self(LastDoorID);
  if (last == -4 || !Call(instance_exists, last).Truthy()) return;
  const Value partner = Member(last, LinkedDoor);
  if (partner == -4 || Member(camera, OpenTransition).Truthy()) return;
  if (Member(partner, Status) == 1) {
    Self(GoingThruClosedDoor) = true;
    Self(GoingThruClosedDoorID) = partner;
    Member(partner, Status) = 0;
    Member(partner, UpdateStatus) = true;
    const Value wall = Member(partner, WallInst);
    if (wall != -4) {
      Member(wall, BlockTavin) = true;
      Member(wall, BlockProjectiles) = true;
    }
  }
  const Value curtain = Member(partner, CurtainInst);
  if (curtain != -4) Member(curtain, Revealed) = true;
}

}  // namespace bw::game::hero_room_transition
