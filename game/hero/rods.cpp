// The six rods: their names, the rod charger's sign and each kind's full charge, and the shot: the
// rod shown beside the hero and its projectile, which carries a light of the kind's colour made
// where the hero stands. Charges are the inventory's business, not the shot's.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::rods {

// Turns the equipped rod into two instances, the rod beside the hero and its shot, and gives an
// instance the light of its kind. Rod_Shoot runs on the hero, reads the kind from the inventory,
// creates both at his position and only then shifts them by facing. Facing is 1 up, 2 down, 3
// left, 4 right. The shot's light is made between creation and shift, and its velocity comes from
// the Speed its own Create has set.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_VAR(RodNames);
BW_VAR(RodChargerSignText);
BW_VAR(MaxRodCharge);
BW_VAR(Inventory);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemIndex);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(Index);
BW_VAR(Dir);
BW_VAR(Speed);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(LightIndex);
BW_VAR(CurrentRoomIndex);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Rod_Shoot);
BW_FUNCTION(Rod_SetLightIndex);
BW_VAR_AS(Rod_Shoot_global, "Rod_Shoot");
BW_VAR_AS(Rod_SetLightIndex_global, "Rod_SetLightIndex");

constexpr int32_t kRod = 270;
constexpr int32_t kBeamShot = 271;  // kinds 0-2
constexpr int32_t kCaneShot = 44;   // kinds 3-5

BW_GLOBAL_SCRIPT(__Rods) {
  Global(RodNames) = Array({"Stone", "Ice", "Fire", "Bombs", "Hearts", "Wealth"});
  Global(RodChargerSignText) = "Place a rod into the slot to charge it from your magic meter.";
  // Indexed by rod kind, in the order of RodNames: 20 for Stone, 12 for Hearts and Wealth.
  Global(MaxRodCharge) = Array({20, 16, 16, 16, 12, 12});
  Global(Rod_Shoot_global) = FunctionValue(Rod_Shoot);
  Global(Rod_SetLightIndex_global) = FunctionValue(Rod_SetLightIndex);
}

BW_SCRIPT(Rod_Shoot) {
  const Value inventory = Global(Inventory);
  // A pair of bag number and slot number. That slot must hold a rod, since its ItemIndex is taken
  // as the kind unchecked.
  const Value equipped = Member(inventory, SlotEquiped);
  const Value bag = Member(inventory, Bags)[equipped[0].Int()].Get();
  const Value kind = Member(Member(bag, Slots)[equipped[1].Int()].Get(), ItemIndex);
  const Value floorName = Call(GetFloorLevelString, Self(FloorLevel).Get());
  const Value facing = Self(Facing);
  // Facing up, the rod goes to the doors layer: on floor 1 that is "ObjsDoors_Upper" instead of
  // "ObjsHigher_Upper".
  const Value prefix = facing == 1 ? Value("ObjsDoors_") : Value("ObjsHigher_");

  // Index and Facing go in the init struct so the rod's Create can already choose a sprite from
  // them.
  const Value rodInit = NewStruct();
  Member(rodInit, Index) = kind;
  Member(rodInit, Facing) = facing;
  Member(rodInit, FloorLevel) = Self(FloorLevel).Get();
  const Value rod = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), prefix + floorName, kRod, rodInit);
  const Value shotInit = NewStruct();
  Member(shotInit, FloorLevel) = Self(FloorLevel).Get();
  const Value shot = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Value("ObjsHigher_") + floorName,
                          kind <= 2 ? kBeamShot : kCaneShot, shotInit);
  Member(shot, Index) = kind;
  // Index must be set by now, because it picks the colour. The shot hasn't been shifted yet, so
  // the light starts at the hero's own x and y.
  for (With w(*this, shot); w.Next();) Call(Rod_SetLightIndex);

  // Offsets count from the hero's position: at (200, 200) facing left, the rod goes to (181, 176).
  // Any other facing leaves it where it was created.
  const Value hx = Self(x), hy = Self(y);
  if (facing == 3) {
    Member(rod, x) = hx - Value(19);
    Member(rod, y) = hy - Value(24);
  } else if (facing == 4) {
    Member(rod, x) = hx - Value(2);
    Member(rod, y) = hy - Value(24);
  } else if (facing == 1) {
    Member(rod, x) = hx - Value(10);
    Member(rod, y) = hy - Value(28);
  } else if (facing == 2) {
    Member(rod, x) = hx;
    Member(rod, y) = hy - Value(26);
  }

  Member(shot, Dir) = Member(Value(asset::oTavin), Facing).Get();
  for (With w(*this, shot); w.Next();) {
    const Value dir = Self(Dir);
    if (dir == 3) {
      Self(x) = Self(x).Get() - Value(16);
      // The height changes through ObjSetY on y_base, not by writing y, so the two stay in step.
      // From (200, 200) a shot to the left starts at (184, 195).
      Call(ObjSetY, Self(y_base).Get() - Value(5));
      Self(vx) = Value(0) - Self(Speed).Get();
    } else if (dir == 4) {
      Self(x) = Self(x).Get() + Value(16);
      Call(ObjSetY, Self(y_base).Get() - Value(5));
      Self(vx) = Self(Speed).Get();
    } else if (dir == 1) {
      Self(x) = Self(x).Get() - Value(6);
      Call(ObjSetY, Self(y_base).Get() - Value(24));
      Self(vy) = Value(0) - Self(Speed).Get();
      // Only an upward shot changes layer after creation and arms alarm 11.
      Self(layer) = Call(layer_get_id, Value("ObjsFloor_") + floorName);
      Self(alarm)[11] = 3;
    } else if (dir == 2) {
      Self(x) = Self(x).Get() + Value(4);
      Call(ObjSetY, Self(y_base).Get() + Value(2));
      Self(vy) = Self(Speed).Get();
    }
  }
}

// On the instance that gets the light; its Index is the rod kind.
BW_SCRIPT(Rod_SetLightIndex) {
  static constexpr double kColour[6][3] = {{0.7, 0.7, 0.7}, {0.1, 0.3, 0.8}, {0.8, 0.3, 0.1},
                                           {0.1, 0.3, 0.8}, {0.8, 0.1, 0.2}, {0.1, 0.8, 0.3}};
  const Value kind = Self(Index);
  // Comparing instead of indexing means a kind outside 0 to 5 reads nothing past the table: no
  // light is made and LightIndex keeps its value.
  for (int32_t k = 0; k < 6; ++k) {
    if (kind != k) continue;
    Self(LightIndex) = Call(Lighting_CreateLight, Global(CurrentRoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.55,
                            Array({kColour[k][0], kColour[k][1], kColour[k][2]}));
    return;
  }
}

}  // namespace bw::game::rods
