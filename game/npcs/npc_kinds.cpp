// The two kinds of NPC the characters derive from: `oNPC_Sitting` stays put, turns to the hero
// while he is near and turns back a while after he has gone; `oNPC_Walking` walks a closed path of
// nodes, waiting and looking around at each, and stops to face the hero while he talks to it.
// Both answer the parent's conversation request in their Step event, which lets the box open.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::npc_kinds {

BW_VAR(Name);
BW_VAR(AddWall);
BW_VAR(WallInst);
BW_VAR(MainDir);
BW_VAR(LookDist);
BW_VAR(LookAtTavin);
BW_VAR(Dir);
BW_VAR(SprUp);
BW_VAR(SprDown);
BW_VAR(SprLeft);
BW_VAR(SprRight);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(PathX);
BW_VAR(PathY);
BW_VAR(Path);
BW_VAR(PathNodes);
BW_VAR(PathIndex_From);
BW_VAR(PathIndex_To);
BW_VAR(PathSpeed);
BW_VAR(CanPauseObj);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_VAR(DB_Init_Child);
BW_VAR(DB_InitDone);
BW_VAR(DB_Started_Child);
BW_VAR(DB_Inst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(RandomDir);
BW_FUNCTION(NPC_UpdateDir);
BW_FUNCTION(NPC_UpdateState);
BW_FUNCTION(NPC_SetNextPathIndex);
BW_FUNCTION(ObjPause);
BW_FUNCTION(Prob);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_exists);
BW_FUNCTION(asset_get_index);

namespace {

// The steps an NPC keeps looking after the hero has gone.
constexpr int kLookAfterSteps = 45;

// The wait at a path node, 45 to 75 steps.
Value WaitAtNode(RoutineFrame& f) { return f.Call(irandom_range, 45, 75); }

}  // namespace

BW_OBJECT_EVENT(oNPC_Sitting, Create, 0) {
  Call(event_inherited);
  if (Self(AddWall).Truthy())
    Self(WallInst) = Call(WallObj_Create, Value("Objs_") + Call(GetFloorLevelString, Self(x), Self(y)),
                          Self(bbox_left), Self(bbox_top) + Value(8), 2, 1);
  Self(MainDir) = 2;
  Self(LookDist) = 16;
  Self(LookAtTavin) = false;
}

BW_OBJECT_EVENT(oNPC_Sitting, Step, 0) {
  if (Self(DB_Init_Child).Truthy()) {
    Self(DB_Init_Child) = false;
    Self(DB_InitDone) = true;
    return;
  }
  const bool near = Call(distance_to_object, asset::oTavin) < Self(LookDist).Get();
  // Without an "up" sprite the NPC cannot look up at a hero standing above it.
  const bool canSee = Self(SprUp) != -1 || Self(y).Get() <= Member(asset::oTavin, y).Get() + Value(6);
  if (near && canSee) {
    Self(Dir) = Call(DirFaceTavin);
    Self(LookAtTavin) = true;
    Self(alarm)[1] = -1;
  } else if (Value(Self(alarm)[1]) == -1) {
    if (Self(LookAtTavin).Truthy())
      Self(alarm)[1] = kLookAfterSteps;
    else
      Self(Dir) = Self(MainDir).Get();
  }
  Call(NPC_UpdateDir);
}

BW_OBJECT_EVENT(oNPC_Sitting, Alarm, 1) { Self(LookAtTavin) = false; }

BW_OBJECT_EVENT(oNPC_Walking, Create, 0) {
  Call(event_inherited);
  Self(PathX)[0] = 0;
  Self(PathY)[0] = 0;
  Self(Path) = 0;
  Self(PathIndex_To) = 0;
  Self(PathIndex_From) = 0;
  Self(PathNodes) = 0;
  Self(PathSpeed) = 0.25;
  const Value stem = Value("s") + Self(Name).Get();
  Self(SprUp) = Call(asset_get_index, stem + "_Up");
  Self(SprDown) = Call(asset_get_index, stem + "_Down");
  Self(SprLeft) = Call(asset_get_index, stem + "_Left");
  Self(SprRight) = Call(asset_get_index, stem + "_Right");
}

// Its walk timer: standing at a node, it looks around and waits again, or sets off.
BW_OBJECT_EVENT(oNPC_Walking, Alarm, 0) {
  if (Call(Prob, 0.5).Truthy()) {
    Self(Dir) = Call(RandomDir);
    Call(NPC_UpdateDir);
    Self(alarm)[0] = WaitAtNode(*this);
  } else {
    Call(NPC_UpdateState, 1);
  }
}

BW_OBJECT_EVENT(oNPC_Walking, Step, 0) {
  if (Self(DB_Init_Child).Truthy()) {
    Call(NPC_UpdateState, 0);
    Self(image_index) = 0;
    Self(Dir) = Call(DirFaceTavin);
    Call(NPC_UpdateDir);
    Self(DB_Init_Child) = false;
    Self(DB_Started_Child) = true;
    Self(DB_InitDone) = true;
    return;
  }
  if (Self(DB_Started_Child).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    Self(DB_Started_Child) = false;
    Call(NPC_UpdateState, 0);
    Self(alarm)[0] = WaitAtNode(*this);
  }
  if (Self(CanPauseObj).Truthy()) {
    if (Global(Paused).Truthy()) {
      Call(ObjPause);
      return;
    }
    Self(image_speed) = Self(LastImageSpeed).Get();
  }
  if (Self(State) != 1) return;
  Self(x) += Self(vx).Get();
  Self(y) += Self(vy).Get();
  const int32_t node = Self(Path)[Self(PathIndex_To).Get().Int()].Get().Int();
  const Value tx = Self(PathX)[node].Get(), ty = Self(PathY)[node].Get();
  const Value zero(0), px = Self(x), py = Self(y), mx = Self(vx), my = Self(vy);
  const bool reached = (mx > zero && px >= tx) || (mx < zero && px <= tx) || (my > zero && py >= ty) ||
                       (my < zero && py <= ty);
  if (!reached) return;
  Self(x) = tx;
  Self(y) = ty;
  Call(NPC_SetNextPathIndex);
  Call(NPC_UpdateState, 0);
  Self(alarm)[0] = WaitAtNode(*this);
}

}  // namespace bw::game::npc_kinds
