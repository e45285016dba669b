// The hand-placed objects that place one thing and draw no tiles: a pot with random contents, a
// chest whose contents the template may name, and single instances, some with a preset and some
// with a blocker beside them.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::simple_placements {

using template_objects::ObjectValues;

BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(Pot_Create);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(ItemClassFromObjIndex);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(irandom);

BW_FUNCTION(variable_struct_set);
BW_VAR(W);
BW_VAR(H);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(Dir);
BW_VAR(Flip);
BW_VAR(BlockProjectiles);

// (room, pass): gid 34
BW_SCRIPT(ForcedObj_Pot) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  // Contents are drawn before the pot exists, since Pot_Create takes them as an argument. Each pot
  // in the template makes its own call, so two pots need not match.
  const Value contents = Call(Probs_RandomItemClass_Pot, false);
  Call(Pot_Create, o.room, o.PosX, o.PosY, contents);
}

// (room, pass): gid 35
BW_SCRIPT(ForcedObj_Chest) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  // -99 stays in place when the template names no item or when the name matches no asset; the
  // chest then has no preset contents. A known asset that is not an item behaves differently: the
  // -1 from ItemClassFromObjIndex replaces -99 and reaches Treasure_Create.
  Value contents = -99;
  const Value item = o.Property("Item");
  // Property answers -1 for a property the template does not set, so that value must be ruled out
  // before the name is looked up as an asset.
  if (!(item == -1)) {
    const Value index = Call(asset_get_index, item);
    if (!(index == -1)) contents = Call(ItemClassFromObjIndex, index);
  }
  Call(Treasure_Create, o.room, o.PosX, o.PosY, contents, true);
}

// (room, pass): the single instances, by gid.
BW_SCRIPT(ForcedObj_Instance) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  // Gives Objs_Lower or Objs_Upper by the floor under the object's corner. Cases that pass a
  // literal layer name instead stay on that layer whatever the floor is.
  const Value own = o.Layer("Objs_");
  const int gid = o.Gid.Int();
  switch (gid) {
    case 89:
      o.Create(o.PosX, o.PosY, own, 303);
      break;
    case 298: {
      const Value preset = NewStruct();
      // There is no default here: an object without Index hands -1 to image_index.
      Call(variable_struct_set, preset, "image_index", o.Property("Index"));
      o.Create(o.PosX, o.PosY, "ObjsHigher_Upper", 289, preset);
      break;
    }
    case 97: {
      const Value preset = NewStruct();
      Member(preset, W) = o.ObjW;
      Member(preset, H) = o.ObjH;
      o.Create(o.PosX, o.PosY, "ObjsHigher_Upper", 342, preset);
      break;
    }
    case 217: {
      o.Create(o.PosX, o.PosY, "Objs_Upper", asset::oPlacedUpper);
      const Value wall = o.Blocker("Objs_Upper", o.PosX, o.PosY, o.TilesW, o.TilesH);
      // Blocker returns the wall it made, so the flag can be changed only after the call.
      Member(wall, BlockProjectiles) = false;
      break;
    }
    case 221: {
      const Value preset = NewStruct();
      // The level is looked up at the object's corner, giving 0 on the lower floor and 1 on the
      // upper, and so agrees with the layer in own.
      Member(preset, FloorLevel) = Call(GetFloorLevelID, o.PosX, o.PosY);
      Member(preset, ItemHolding) = -1;
      Member(preset, SectionID) = 0;
      Member(preset, RoomIndex) = o.room;
      o.Create(o.PosX, o.PosY, own, 77, preset);
      break;
    }
    case 222:
      o.Create(o.PosX, o.PosY, own, asset::oPlacedDecor);
      break;
    case 236:
      o.Create(o.PosX, o.PosY, "ObjsDoors_Upper", 48);
      break;
    case 280: {
      const Value preset = NewStruct();
      Member(preset, Dir) = o.Property("Dir");
      o.Create(o.PosX, o.PosY, own, 226, preset);
      break;
    }
    case 295: {
      const Value preset = NewStruct();
      // Only the presence of the property counts, not its value: Flip set to false or 0 still
      // gives true. Dir above is read by value instead.
      Member(preset, Flip) = o.Has("Flip");
      o.Create(o.PosX, o.PosY, own, 67, preset);
      break;
    }
    case 296: {
      const Value preset = NewStruct();
      // irandom includes its upper bound, so this gives 0 to 9. One draw is used per object, in
      // template order, and an added or moved draw would change the results for a given seed.
      Call(variable_struct_set, preset, "image_index", Call(irandom, 9));
      o.Create(o.PosX + 8, o.PosY + 16, o.Layer("ObjsFloor_"), asset::oFrameDecor, preset);
      break;
    }
    case 316:
      o.Create(o.PosX, o.PosY, own, 276);
      // The blocker starts one tile below the corner and is 4 by 3 tiles whatever the object's
      // size, unlike the next case, whose width follows the object.
      o.Blocker(own, o.PosX, o.PosY + 8, 4, 3);
      break;
    case 317:
      o.Create(o.PosX, o.PosY, own, asset::oSimonFrogs);
      o.Blocker(own, o.PosX, o.PosY, o.TilesW, 1);
      break;
    default:
      break;
  }
}

}  // namespace bw::game::simple_placements
