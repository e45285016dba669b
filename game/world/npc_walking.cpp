// The scripts the NPC objects call on themselves (`__NPC`): standing or walking to the next node
// of their route, moving on along the route, facing the way they move, and answering with one of
// their response lines after a short delay while the game waits.

#include "game/core/routine.h"

namespace bw::game::npc_walking {

BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(alarm);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Dir);
BW_VAR(SprUp);
BW_VAR(SprDown);
BW_VAR(SprLeft);
BW_VAR(SprRight);
BW_VAR(Path);
BW_VAR(PathX);
BW_VAR(PathY);
BW_VAR(PathNodes);
BW_VAR(PathIndex_From);
BW_VAR(PathIndex_To);
BW_VAR(PathSpeed);
BW_VAR(ResponseIndex);
BW_VAR(DB_Init);
BW_VAR(DB_Delay);
BW_VAR(DB_Delay_Len);
BW_VAR(Paused);

BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(sign);
BW_FUNCTION(UpdateState);
BW_FUNCTION(NPC_UpdateState);
BW_FUNCTION(NPC_SetNextPathIndex);
BW_FUNCTION(NPC_UpdateDir);
BW_FUNCTION(NPC_SetResponse);
BW_VAR_AS(NPC_UpdateState_global, "NPC_UpdateState");
BW_VAR_AS(NPC_SetNextPathIndex_global, "NPC_SetNextPathIndex");
BW_VAR_AS(NPC_UpdateDir_global, "NPC_UpdateDir");
BW_VAR_AS(NPC_SetResponse_global, "NPC_SetResponse");

namespace {
constexpr int32_t kHero = 218;
}  // namespace

BW_GLOBAL_SCRIPT(__NPC) {
  Global(NPC_UpdateState_global) = FunctionValue(NPC_UpdateState);
  Global(NPC_SetNextPathIndex_global) = FunctionValue(NPC_SetNextPathIndex);
  Global(NPC_UpdateDir_global) = FunctionValue(NPC_UpdateDir);
  Global(NPC_SetResponse_global) = FunctionValue(NPC_SetResponse);
}

// (state): 0 standing, 1 walking to the next node
BW_SCRIPT(NPC_UpdateState) {
  const Value state = Arg(0);
  Self(State) = state;
  if (state == Value(0)) {
    Self(image_index) = 0;
    Call(ObjSetImageSpeed, 0);
    Self(vx) = 0;
    Self(vy) = 0;
    Self(alarm)[0] = -1;
  } else if (state == Value(1)) {
    Call(ObjSetImageSpeed, 1);
    // The first walking frame differs from the standing one, so the step shows at once.
    Self(image_index) = Self(image_index).Get().Truthy() ? 0 : 1;
    const int32_t from = Self(Path)[Self(PathIndex_From).Get().Int()].Get().Int();
    const int32_t to = Self(Path)[Self(PathIndex_To).Get().Int()].Get().Int();
    Self(vx) = Call(sign, Self(PathX)[to].Get() - Self(PathX)[from].Get()) * Self(PathSpeed).Get();
    Self(vy) = Call(sign, Self(PathY)[to].Get() - Self(PathY)[from].Get()) * Self(PathSpeed).Get();
    Call(NPC_UpdateDir);
  }
}

BW_SCRIPT(NPC_SetNextPathIndex) {
  Self(PathIndex_From) = Self(PathIndex_To).Get();
  Self(PathIndex_To) = (Self(PathIndex_To).Get() + Value(1)) % Self(PathNodes).Get();
}

BW_SCRIPT(NPC_UpdateDir) {
  const Value zero(0);
  if (Self(vx).Get() > zero) {
    Self(Dir) = 4;
  } else if (Self(vx).Get() < zero) {
    Self(Dir) = 3;
  } else if (Self(vy).Get() > zero) {
    Self(Dir) = 2;
  } else if (Self(vy).Get() < zero) {
    Self(Dir) = 1;
  }
  VariableName* const sprites[] = {&SprUp, &SprDown, &SprLeft, &SprRight};
  const Value dir = Self(Dir).Get();
  for (int32_t d = 1; d <= 4; ++d) {
    if (dir != Value(d)) continue;
    const Value sprite = Self(*sprites[d - 1]).Get();
    if (sprite > Value(-1)) Self(sprite_index) = sprite;
  }
}

// (index): the response line to say
BW_SCRIPT(NPC_SetResponse) {
  Self(ResponseIndex) = Arg(0);
  Self(DB_Init) = true;
  Self(DB_Delay) = true;
  Self(alarm)[0] = Self(DB_Delay_Len).Get();
  Global(Paused) = true;
  for (With w(*this, Value(kHero)); w.Next();) Call(UpdateState, 0, Value());
}

}  // namespace bw::game::npc_walking
