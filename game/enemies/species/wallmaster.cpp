// `oEnemy_Wallmaster`: the hand that hunts the hero when that challenge is on. It floats above both
// floors and through walls, waits before it fades in, chases the hero, swoops when close, rests,
// and hides while it hovers wholly over hiding rooms. It keeps still while the hero is in a resting
// room, leaves for good when a transition heads into a boss room, and when it dies a fresh one
// starts over where it first appeared.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::wallmaster {

using species_frame::kAttacking;
using species_frame::kDormant;
using species_frame::kWalking;

BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(StartRoomIndex);
BW_VAR(RoomIndex);
BW_VAR(Size);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(IdleFrames);
BW_VAR(IgnoreWalls);
BW_VAR(SpeedMod);
BW_VAR(AttackSpeed);
BW_VAR(AttackDist);
BW_VAR(AttackFrames);
BW_VAR(Dir);
BW_VAR(Dir_Init);
BW_VAR(z_base);
BW_VAR(z);
BW_VAR(z_frame);
BW_VAR(SpawnWait);
BW_VAR(CanHurtTavin);
BW_VAR(Alpha);
BW_VAR(Invisible);
BW_VAR(PreDestroyed);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(InDoor_Full);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(TransitionRoomIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);

BW_FUNCTION(event_inherited);
BW_FUNCTION(min);
BW_FUNCTION(dsin);
BW_FUNCTION(random_range);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oWallmaster = 123;
constexpr double kWhite = 16777215;

bool RestingRoom(RoutineFrame& f, const Value& room) {
  return f.Call(TemplateCheck, room, 8, 0).Truthy() || f.Call(TemplateCheck, room, 8, 2).Truthy();
}
bool HidingRoom(RoutineFrame& f, const Value& room) {
  return RestingRoom(f, room) || f.Call(TemplateCheck, room, 9, 0).Truthy();
}

// Hidden only while every corner of its box lies over a hiding room. The lookups and the box's
// reads have no effects, so the first corner outside one settles it, and each corner's sides are
// read when its turn comes.
bool OverHidingRooms(RoutineFrame& f) {
  for (int corner = 0; corner < 4; ++corner) {
    const Value cx = corner % 2 == 0 ? f.Self(bbox_left).Get() : f.Self(bbox_right).Get();
    const Value cy = corner < 2 ? f.Self(bbox_top).Get() : f.Self(bbox_bottom).Get();
    if (!HidingRoom(f, f.Call(Dungeon_GetRoomIndex, cx, cy))) return false;
  }
  return true;
}

// Steers at a point above the hero, each axis at its own wobbling speed; close enough and seen, it
// swoops, unless the hero stands wholly in a doorway.
void Chase(RoutineFrame& f) {
  const Value hero = asset::oTavin;
  const Value d = f.Call(point_direction, f.Self(x).Get(), f.Self(y).Get(), f.Member(hero, x).Get(),
                         f.Member(hero, y) - 6);
  const Value mod = f.Self(SpeedMod);
  f.Self(vx) = f.Call(lengthdir_x, f.Self(Speed) + f.Call(random_range, -mod.Real(), mod), d);
  f.Self(vy) = f.Call(lengthdir_y, f.Self(Speed) + f.Call(random_range, -mod.Real(), mod), d);
  f.Self(Dir) = f.Self(vx) < 0 ? 1 : -1;
  const Value phase = f.Self(z_frame);
  f.Self(image_index) = (phase >= 180 && phase <= 270) ? 1 : 0;
  if (f.Call(distance_to_object, hero) < f.Self(AttackDist) && !f.Self(Invisible).Truthy())
    f.Call(Enemy_UpdateState, f.Member(hero, InDoor_Full).Truthy() ? kDormant : kAttacking);
}

Value CreationRecord(RoutineFrame& f, const Value& room) {
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, FloorLevel) = 2;
  RoutineFrame::Member(init, ItemHolding) = -1;
  RoutineFrame::Member(init, SectionID) = 0;
  RoutineFrame::Member(init, RoomIndex) = room;
  RoutineFrame::Member(init, Dir_Init) = f.Self(Dir_Init).Get();
  return init;
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Wallmaster, Create, 0) {
  Call(event_inherited);
  const Value level = Member(Global(Level).Get(), Index);
  Self(StartX) = Self(x).Get();
  Self(StartY) = Self(y).Get();
  Self(StartRoomIndex) = Self(RoomIndex).Get();
  Self(Size) = 3;
  Self(Attack) = Value(0.25) + Value(0.25) * level;
  Self(Speed) = Call(min, Value(0.475) + Value(0.025) * level, 0.75);
  Self(IdleFrames) = Value(41) - level;
  Self(IgnoreWalls) = true;
  Self(SpeedMod) = 0.1;
  Self(AttackSpeed) = 1.5;
  Self(AttackDist) = 32;
  Self(AttackFrames) = 36;
  Self(Dir) = 1;
  Self(z_base) = 24;
  Self(z) = Self(z_base).Get();
  Self(z_frame) = 0;
  Self(layer) = Global(LayerID_ObjsHighest).Get();
  // Resting arms alarm 1 while the spawn wait runs.
  Call(Enemy_UpdateState, kDormant);
  Self(SpawnWait) = true;
  Self(CanHurtTavin) = false;
  Self(Alpha) = 0;
  Self(Invisible) = false;
  Self(alarm)[2] = 200;
}

BW_OBJECT_EVENT(oEnemy_Wallmaster, Alarm, 0) { Call(Enemy_UpdateState, kDormant); }
BW_OBJECT_EVENT(oEnemy_Wallmaster, Alarm, 1) { Call(Enemy_UpdateState, kWalking); }

// The end of the spawn wait: the first drift is straight up or down.
BW_OBJECT_EVENT(oEnemy_Wallmaster, Alarm, 2) {
  Call(Enemy_UpdateState, kWalking);
  Self(SpawnWait) = false;
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Dir_Init).Get());
}

BW_OBJECT_EVENT(oEnemy_Wallmaster, Step, 0) {
  Call(event_inherited);
  if (Self(SpawnWait).Truthy()) return;
  if (Self(PreDestroyed).Truthy()) {
    Call(instance_create_layer, Self(StartX).Get(), Self(StartY).Get(), "Objs_Upper", oWallmaster,
         CreationRecord(*this, Self(StartRoomIndex).Get()));
    return;
  }
  if (Call(TemplateCheck, Global(TransitionRoomIndex).Get(), 9, 0).Truthy()) {
    Call(instance_destroy, Self(id).Get());
    return;
  }
  if (RestingRoom(*this, Member(asset::oTavin, RoomIndex).Get())) {
    Call(Enemy_UpdateState, kDormant);
    return;
  }
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kDormant);
  if (species_frame::HoldStep(*this)) return;
  Self(Invisible) = OverHidingRooms(*this);
  if (Self(State) == kWalking && Self(Alpha) >= 1) Chase(*this);
  Self(z) = Self(z_base) + Call(dsin, Self(z_frame).Get()) * Value(2);
  Self(z_frame) = (Self(z_frame).Int() + 4) % 360;
  if (Self(Alpha) < 1) {
    Self(Alpha) = Self(Alpha) + Value(0.025);
    if (Self(Alpha) >= 1) Self(Alpha) = 1;
  }
  Self(CanHurtTavin) = Self(Alpha) == 1 && !Self(Invisible).Truthy();
}

BW_OBJECT_EVENT(oEnemy_Wallmaster, Draw, 0) {
  if (Self(SpawnWait).Truthy() || Self(Invisible).Truthy()) return;
  const Value alpha = Self(Alpha);
  Call(Enemy_DrawShadow, Value(), alpha);
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), alpha);
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(Dir).Get(), 1, 0, kWhite, 1);
  Call(shader_reset);
}

}  // namespace bw::game::wallmaster
