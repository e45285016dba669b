// Clearing a floor before the next is built (and when the player leaves for the menus): the
// dungeon room's tilemaps are emptied, the instances of the floor's objects destroyed, the map and
// compass leave the inventory, the per-floor lists and counters are reset and the level record is
// released, leaving Level the number 0.

#include "game/core/routine.h"

namespace bw::game::level_clearing {

BW_FUNCTION(tilemap_clear);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(ds_grid_resize);
BW_FUNCTION(Map_Clear);
BW_FUNCTION(ResetUnusedPrisonerList);
BW_FUNCTION(ResetUnusedShopKeeperList);
BW_FUNCTION(Dungeon_DestroyLevel);
BW_FUNCTION(gc_collect);
BW_FUNCTION(array_length);
BW_FUNCTION(is_struct);

BW_VAR(TMID);
BW_VAR(Level);
BW_VAR(NonDuplicatableItemsThatExist);
BW_VAR(TorchGroupIndex);
BW_VAR(TavinDead);
BW_VAR(DrawMap);
BW_VAR(DrawCompass);
BW_VAR(RoomCount);
BW_VAR(Rooms);
BW_VAR(Doors);
BW_VAR(Template);
BW_BUILTIN_VAR(id);

constexpr int oHUD = 150;

// The floor's objects, destroyed in this order (the enemy parent first, the door ninth). Each
// entry takes its children with it: the switch parent (290) takes the floor and arrow switches,
// the torches and the crystal switches, each with the light it keeps in its room. The arcade
// cabinets' ancestor (334) comes last: without it the village's cabinets stood on in the rooms of
// the floor below. So do the props and the furniture only the room templates place (the mine fire
// 229, with its light, the gem rock 236, the tomb skeleton 300, the pool table 304, the book 336,
// the furniture's parent 371): without them each stood on in the rooms of every floor after.
constexpr int kFloorObjects[] = {130, 212, 260, 241, 290, 291, 339, 214, 65,  281, 68,  231, 337, 57,
                                 278, 147, 14,  253, 254, 50,  25,  29,  30,  31,  32,  40,  136, 288,
                                 1,   54,  185, 273, 340, 56,  59,  221, 47,  157, 258, 303, 134, 135,
                                 149, 48,  342, 238, 235, 49,  22,  88,  89,  219, 220, 131, 145, 360,
                                 226, 228, 227, 51,  52,  67,  146, 66,  289, 276, 277, 301, 215, 282,
                                 334, 229, 236, 300, 304, 336, 371};

BW_SCRIPT(Dungeon_Clear) {
  const Value tmid = Global(TMID);
  const int layers = Call(array_length, tmid).Int();
  for (int i = 0; i < layers; ++i) Call(tilemap_clear, tmid[i], 0);
  for (int object : kFloorObjects) {
    for (With w(*this, object); w.Next();) Call(instance_destroy, Self(id));
  }
  Call(Inventory_DeleteItemClass, 28);
  Call(Inventory_DeleteItemClass, 10);
  for (With w(*this, oHUD); w.Next();) {
    Self(DrawMap) = false;
    Self(DrawCompass) = false;
  }
  Call(ds_grid_resize, Global(NonDuplicatableItemsThatExist), 2, 0);
  // Before the level goes: the map finds the rooms' sprites through it.
  Call(Map_Clear);
  Call(ResetUnusedPrisonerList);
  Call(ResetUnusedShopKeeperList);
  Global(TorchGroupIndex) = 0;
  Global(TavinDead) = false;
  Call(Dungeon_DestroyLevel);
  Call(gc_collect);
}

BW_SCRIPT(Dungeon_DestroyLevel) {
  const Value level = Global(Level);
  if (Call(is_struct, level).Truthy()) {
    for (int i = 0; i < Member(level, RoomCount).Int(); ++i) {
      const Value room = Member(level, Rooms)[i];
      const Value doors = Member(room, Doors);
      const int n = Call(array_length, doors).Int();
      // In place: every holder of the same array sees the doors go.
      for (int j = 0; j < n; ++j) Member(room, Doors)[j] = Value();
      Member(room, Template) = Value();
    }
  }
  Global(Level) = 0;
}

}  // namespace bw::game::level_clearing
