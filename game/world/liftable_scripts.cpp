// The scripts every liftable shares: revealing what lies under it, starting a flight, breaking the
// resting ones an explosion catches, carrying its room and light along with the hero, and turning
// a carried item form back into its item.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::liftable_scripts {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(State);
BW_VAR(WallObj);
BW_VAR(ContentsObj);
BW_VAR(ContentsObjX);
BW_VAR(ContentsObjY);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(WallCollided);
BW_VAR(Bounces);
BW_VAR(z);
BW_VAR(vz);
BW_VAR(vz_Init);
BW_VAR(y_base);
BW_VAR(DestroyedByProjectile);
BW_VAR(Hidden);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LightStrength);
BW_VAR(LightR);
BW_VAR(LightG);
BW_VAR(LightB);
BW_VAR(From);
BW_VAR(Index);
BW_VAR(LayerID_ObjsHighest);

BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(Enemy_StopWatchItem_Allowed);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(ObjCollision_Circle_List);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(PickupObj_RevealContents);
BW_FUNCTION(PickupObj_InitThrow);
BW_FUNCTION(PickupObj_CheckExplosions);
BW_FUNCTION(PickupObj_CheckRoomIndex);
BW_FUNCTION(PickupObj_ResetToItem);
// Each script name serves twice, as a callable function and as a global variable, so the variable
// handle takes a second C++ identifier while keeping the script's own name.
BW_VAR_AS(PickupObj_RevealContents_global, "PickupObj_RevealContents");
BW_VAR_AS(PickupObj_InitThrow_global, "PickupObj_InitThrow");
BW_VAR_AS(PickupObj_CheckExplosions_global, "PickupObj_CheckExplosions");
BW_VAR_AS(PickupObj_CheckRoomIndex_global, "PickupObj_CheckRoomIndex");
BW_VAR_AS(PickupObj_ResetToItem_global, "PickupObj_ResetToItem");

using asset::oTavin;

namespace {
constexpr int32_t kStopWatch = 43;
constexpr int32_t kLiftable = 241;
// These are the states the scripts below test or set. Between them, a lift request (1) becomes
// carried (2) and a throw request (3) becomes flying (4).
constexpr int64_t kResting = 0, kFlying = 4, kDestroyed = 5;
}  // namespace

BW_GLOBAL_SCRIPT(__PickupObj) {
  Global(PickupObj_RevealContents_global) = FunctionValue(PickupObj_RevealContents);
  Global(PickupObj_InitThrow_global) = FunctionValue(PickupObj_InitThrow);
  Global(PickupObj_CheckExplosions_global) = FunctionValue(PickupObj_CheckExplosions);
  Global(PickupObj_CheckRoomIndex_global) = FunctionValue(PickupObj_CheckRoomIndex);
  Global(PickupObj_ResetToItem_global) = FunctionValue(PickupObj_ResetToItem);
}

// Runs as the liftable. ContentsObj doubles as the once-only guard: it ends as -1, so a later
// call, such as a break after a lift, brings nothing more out.
BW_SCRIPT(PickupObj_RevealContents) {
  // -4 is the engine's noone, the value of a liftable without a blocker.
  if (Self(WallObj).Get() != Value(-4)) Call(instance_destroy, Self(WallObj).Get());
  if (Self(ContentsObj).Get() == Value(-1)) return;
  if (Self(ContentsObj).Get() == Value(kStopWatch) && !Call(Enemy_StopWatchItem_Allowed).Truthy())
    Self(ContentsObj) = Call(Probs_RandomItemClass_Pot, true, true);
  // Tested a second time because the replacement for a stop watch must also spawn nothing when it
  // is -1.
  if (Self(ContentsObj).Get() != Value(-1)) {
    const Value item = Call(ItemSpawn, Self(ContentsObj).Get(), Self(ContentsObjX).Get(), Self(ContentsObjY).Get(), 0, 1,
                            Self(FloorLevel).Get(), Value());
    Member(item, layer) = Global(LayerID_ObjsHighest).Get();
    Member(item, visible) = true;
  }
  Self(ContentsObj) = -1;
}

// Sets the vertical start and what the flight is allowed; vx and vy stay as they were. With
// vz_Init 0.5 the object starts at height 18 and rises before it falls. Clearing WallCollided
// gives each flight its own wall rebound.
BW_SCRIPT(PickupObj_InitThrow) {
  Self(WallCollided) = false;
  Self(Bounces) = 2;
  Self(z) = 18;
  Self(vz) = Self(vz_Init).Get();
  Self(mask_index) = Self(sprite_index).Get();
  Self(State) = kFlying;
}

// (x, y, floor level, radius, list)
BW_SCRIPT(PickupObj_CheckExplosions) {
  // The list belongs to the caller and can be reused between calls. Clearing it first keeps
  // handles from an earlier search out of the loop.
  const Value list = Arg(4);
  Call(ds_list_clear, list);
  Call(ObjCollision_Circle_List, list, Arg(0), Arg(1), Arg(3), kLiftable, Arg(2));
  const int64_t n = Call(ds_list_size, list).Int();
  for (int64_t i = 0; i < n; ++i) {
    const Value inst = Call(ds_list_find_value, list, i);
    // Changing the state is enough: a pot, for example, breaks in its own end step once it finds
    // state 5. Carried (2) and flying (4) objects fail the state test.
    if (Member(inst, DestroyedByProjectile).Truthy() && Member(inst, State).Get() == Value(kResting) &&
        !Member(inst, Hidden).Truthy())
      Member(inst, State) = kDestroyed;
  }
}

BW_SCRIPT(PickupObj_CheckRoomIndex) {
  if (Member(oTavin, ItemHolding).Get() != Self(id).Get()) return;
  const Value px = Self(x);
  const Value py = Self(y).Get() - Value(5);
  const Value room = Call(Dungeon_GetRoomIndex, px, py);
  if (room == Self(RoomIndex).Get()) return;
  if (Self(LightIndex).Get() != Value(-1)) {
    // A light index has meaning only inside its room, so the old light must go while RoomIndex and
    // LightIndex still name it. Only then may the new index be stored.
    Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
    Self(LightIndex) = Call(Lighting_CreateLight, room, px, py, Self(LightStrength).Get(),
                            Array({Self(LightR).Get(), Self(LightG).Get(), Self(LightB).Get()}), Value());
  }
  Self(RoomIndex) = room;
}

// (item object)
BW_SCRIPT(PickupObj_ResetToItem) {
  const Value values = NewStruct();
  // Passed in the creation struct so that From is already set when the item's Create event runs.
  Member(values, From) = Self(From).Get();
  const Value item = Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(),
                          Value("Objs_") + Self(FloorLevelStr).Get(), Arg(0), values);
  // Read before the With block, where Self means the new item and would give the item's own
  // values.
  const Value floor = Self(FloorLevel);
  const Value index = Self(Index);
  for (With w(*this, item); w.Next();) {
    Self(FloorLevel) = floor;
    Call(Item_SetIndex, index);
  }
  // Outside the block Self is the liftable again. It goes last because the item is built from its
  // variables.
  Call(instance_destroy);
}

}  // namespace bw::game::liftable_scripts
