// Items put into a room by hand: the container with the item the template names (or pot contents
// at random), its second look and a blocker that items and projectiles pass; the fixed item on the
// lower level; and the item of two kinds whose index is moved on, in one pass over the room's items
// of its kind, past the indices it meets.

#include "game/core/asset_ids.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::containers_items {

using template_objects::ObjectValues;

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

constexpr int32_t kContainer = asset::oBush;
constexpr int32_t kFixedItem = 174;  // the food item
constexpr int32_t kGem = asset::oItem_Gem;
constexpr int32_t kVuderedo = 186;  // the vuderedo piece

// The preset of a placed item: it came from the room's template (`From` 2, a 64-bit integer, as the
// items compare it).
Value FromPlacement() {
  Value preset = RoutineFrame::NewStruct();
  RoutineFrame::Member(preset, From) = int64_t(2);
  return preset;
}

void Container(RoutineFrame& f, const ObjectValues& o) {
  const Value box = f.Call(instance_create_layer, o.PosX.Real() + 8, o.PosY.Real() + 15,
                           Value("ObjsDoors_") + o.FloorStr, kContainer);
  bool settled = false;
  const Value item = o.Property("Item");
  if (item != -1) {
    const Value asset = f.Call(asset_get_index, item);
    if (asset != -1) {
      f.Member(box, ContentsObj) = f.Call(ItemClassFromObjIndex, asset);
      settled = true;
    }
  }
  if (!settled) f.Member(box, ContentsObj) = f.Call(Probs_RandomItemClass_Pot, false, true);
  if (o.Has("Purple")) {
    o.StampBare(o.TmWater, o.PosX.Real(), o.PosY.Real(), 7, 2, 2, 2);
    f.Member(box, ItemIndex) = 1;
  } else {
    o.StampBare(o.TmWater, o.PosX.Real(), o.PosY.Real(), 7, 0, 2, 2);
  }
  f.Member(box, image_index) = f.Member(box, ItemIndex).Get();
  const Value wall = o.Blocker(Value("ObjsFloor_") + o.FloorStr, o.PosX.Real(), o.PosY.Real(), 2, 2);
  f.Member(wall, BlockItems) = false;
  f.Member(wall, BlockProjectiles) = false;
  f.Member(box, WallObj) = wall;
}

void FixedItem(RoutineFrame& f, const ObjectValues& o) {
  const Value item =
      f.Call(instance_create_layer, o.PosX.Real() + 8, o.PosY.Real() + 16, "Objs_Lower", kFixedItem, FromPlacement());
  for (With w(f, item); w.Next();) {
    f.Call(Item_SetIndex, 43);
    f.Self(ShadowOffsetY) = f.Self(ShadowOffsetY).Get() - Value(2);
  }
}

void RandomItem(RoutineFrame& f, const Value& room, const ObjectValues& o) {
  const Value kind =
      f.Member(f.Global(Level), LevelNumber).Get() == 10 ? Value(kGem) : f.Call(choose, kGem, kGem, kVuderedo);
  const Value item =
      f.Call(instance_create_layer, o.PosX.Real() + 8, o.PosY.Real() + 16, o.Layer("Objs_"), kind, FromPlacement());
  if (!f.Call(Prob, 1).Truthy()) return;
  // One pass in instance order, not a search for a free index: an item met before k reached its
  // index is not looked at again.
  Value k = f.Member(item, ItemIndex).Get();
  const int m = kind == kGem ? 10 : 4;
  const Value itemId = f.Member(item, id).Get();
  for (With w(f, f.Member(item, object_index).Get()); w.Next();) {
    if (f.Self(RoomIndex).Get() != room) continue;
    if (f.Self(id).Get() == itemId) continue;
    if (f.Self(ItemIndex).Get() == k) k = Value((k.Int() + 1) % m);
  }
  for (With w(f, item); w.Next();) f.Call(Item_SetIndex, k);
}

// (room, values); gid 237 is the container, 260 the fixed item, 266 the item of two kinds.
BW_SCRIPT(ForcedObj_Container) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  if (o.Gid == 237)
    Container(*this, o);
  else if (o.Gid == 260)
    FixedItem(*this, o);
  else if (o.Gid == 266)
    RandomItem(*this, Arg(0), o);
}

}  // namespace bw::game::containers_items
