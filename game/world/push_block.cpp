// `oPushBlock`: a wall the hero can shove exactly one 16-pixel cell, once. The hero starts the
// push; the block carries it out in its Begin Step and, on arriving, performs the room's switch
// action.

#include <cmath>

#include "game/core/routine.h"

namespace bw::game::push_block {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(RoomIndex);
BW_VAR(Action);
BW_VAR(HiddenObjInst);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(TMID);
BW_VAR(Moved);
BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(Move_Start);
BW_VAR(Move_Dist);

BW_FUNCTION(event_inherited);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(PixelRender);
BW_FUNCTION(Switch_Activate);

namespace {
constexpr double kCell = 16;

// One axis of the push; the block ends exactly a cell from where it started.
void PushAlong(RoutineFrame& f, VariableName& speed, VariableName& pos) {
  const double v = f.Self(speed).Get().Real();
  if (v == 0 || !f.Self(Move_Start).Truthy() || f.Self(Moved).Truthy()) return;
  f.Self(pos) += v;
  f.Self(Move_Dist) += std::abs(v);
  const double dist = f.Self(Move_Dist).Get().Real();
  if (dist >= kCell) {
    f.Self(pos) += (v > 0 ? -1.0 : 1.0) * (dist - kCell);
    f.Self(Moved) = true;
  }
}
}  // namespace

BW_OBJECT_EVENT(oPushBlock, Create, 0) {
  Call(event_inherited);
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x).Get(), Self(y).Get());
  Self(Action) = int64_t(0);
  Self(HiddenObjInst) = -4;
  Self(BlockProjectiles) = false;
  Self(BlockItems) = false;
  Self(TMID) = -1;
}

// Begin Step
BW_OBJECT_EVENT(oPushBlock, Step, 1) {
  if (Self(Moved).Truthy()) return;
  PushAlong(*this, MoveX, x);
  PushAlong(*this, MoveY, y);
  if (Self(Moved).Truthy()) Call(Switch_Activate, Self(Action).Get(), Self(HiddenObjInst).Get());
}

BW_OBJECT_EVENT(oPushBlock, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::push_block
