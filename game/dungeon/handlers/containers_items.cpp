// Items put into a room by hand: the container with the item the template names (or pot contents
// at random), its second look and a blocker that items and projectiles pass; the fixed item on the
// lower level; and the item of two kinds whose index is moved on, in one pass over the room's items
// of its kind, past the indices it meets.

#include "game/core/asset_ids.h"
#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::containers_items {

using placed_objects::Placing;
using placed_objects::PlacedObject;

BW_VAR(Level);
BW_VAR_AS(LevelNumber, "Index");
BW_VAR_AS(ItemIndex, "Index");
BW_VAR(ContentsObj);
BW_VAR(WallObj);
BW_VAR(BlockItems);
BW_VAR(BlockProjectiles);
BW_VAR(From);
BW_VAR(RoomIndex);
BW_VAR(ShadowOffsetY);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(id);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(ItemClassFromObjIndex);
BW_FUNCTION(Probs_RandomItemClass_Pot);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(choose);
BW_FUNCTION(Prob);
BW_FUNCTION(ForcedObj_Container);
BW_FUNCTION(ForcedObj_FixedItem);
BW_FUNCTION(ForcedObj_RandomItem);

constexpr int32_t kContainer = asset::oBush;
constexpr int32_t kFixedItem = 174;  // the food item
constexpr int32_t kGem = asset::oItem_Gem;
constexpr int32_t kVuderedo = 186;  // the vuderedo piece

Value FromPlacement(RoutineFrame& f) {
  (void)f;
  Value preset = RoutineFrame::NewStruct();
  RoutineFrame::Member(preset, From) = int64_t(2);
  return preset;
}

// (room, values)
BW_SCRIPT(ForcedObj_Container) {
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value box = Call(instance_create_layer, o.PosX + 8, o.PosY + 15, Value("ObjsDoors_") + o.FloorStr, kContainer);
  bool settled = false;
  const Value item = p.Property(o.Props, "Item");
  if (item != -1) {
    const Value asset = Call(asset_get_index, item);
    if (asset != -1) {
      Member(box, ContentsObj) = Call(ItemClassFromObjIndex, asset);
      settled = true;
    }
  }
  if (!settled) Member(box, ContentsObj) = Call(Probs_RandomItemClass_Pot, false, true);
  if (p.Has(o.Props, "Purple")) {
    p.Stamp(o.TmWater, 7, 2, 2, 2, o.PosX, o.PosY);
    Member(box, ItemIndex) = 1;
  } else {
    p.Stamp(o.TmWater, 7, 0, 2, 2, o.PosX, o.PosY);
  }
  Member(box, image_index) = Member(box, ItemIndex).Get();
  const Value wall = p.Blocker(Value("ObjsFloor_") + o.FloorStr, o.PosX, o.PosY, 2, 2);
  Member(wall, BlockItems) = false;
  Member(wall, BlockProjectiles) = false;
  Member(box, WallObj) = wall;
}

// (room, values)
BW_SCRIPT(ForcedObj_FixedItem) {
  const PlacedObject o(Arg(1));
  const Value item = Call(instance_create_layer, o.PosX + 8, o.PosY + 16, "Objs_Lower", kFixedItem, FromPlacement(*this));
  for (With w(*this, item); w.Next();) {
    Call(Item_SetIndex, 43);
    Self(ShadowOffsetY) = Self(ShadowOffsetY).Get() - Value(2);
  }
}

// (room, values)
BW_SCRIPT(ForcedObj_RandomItem) {
  const Value room = Arg(0);
  const PlacedObject o(Arg(1));
  const Value kind = Member(Global(Level), LevelNumber).Get() == 10 ? Value(kGem) : Call(choose, kGem, kGem, kVuderedo);
  const Value item = Call(instance_create_layer, o.PosX + 8, o.PosY + 16, o.ObjsLayer(), kind, FromPlacement(*this));
  if (!Call(Prob, 1).Truthy()) return;
  Value k = Member(item, ItemIndex).Get();
  const int m = kind == kGem ? 10 : 4;
  const Value itemId = Member(item, id).Get();
  for (With w(*this, Member(item, object_index).Get()); w.Next();) {
    if (Self(RoomIndex).Get() != room) continue;
    if (Self(id).Get() == itemId) continue;
    if (Self(ItemIndex).Get() == k) k = Value((k.Int() + 1) % m);
  }
  for (With w(*this, item); w.Next();) Call(Item_SetIndex, k);
}

}  // namespace bw::game::containers_items
