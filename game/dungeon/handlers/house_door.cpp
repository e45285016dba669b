// The two steps both house handlers share: finding a house's interior room (the room template of
// the house's "House" id in the handler's template group names its cell of the level's room
// grid), and creating the house door that ties the outside to that room.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::house_door {

using namespace template_objects;

BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(floor);

BW_VAR(Templates_Room);
BW_VAR(Templates_Room_Count);
BW_VAR(Map_RoomIndex);
BW_VAR(House_RoomIndex);
BW_VAR(House_X);
BW_VAR(House_Y);
BW_VAR(PassageArea);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(y);

constexpr int32_t kHouseDoor = 149;

namespace {

bool IsArray(const Value& v) { return v.Kind() == KIND_ARRAY; }
bool IsWholeNumber(const Value& v) {
  const uint32_t k = v.Kind();
  return (k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64) && v.Real() >= 0 && v.Real() == double(int64_t(v.Real()));
}

}  // namespace

// (properties, class, subclass) -> [HouseGridX, HouseGridY, InteriorRoom]; undefined when the
// group has no template of the house's id, the template names no cell, or the cell lies outside
// the level's room grid.
BW_SCRIPT(ForcedObj_HouseInterior) {
  const Value house = Call(GetPropertyValue, Arg(0), "House");
  const int cls = Arg(1).Int(), sub = Arg(2).Int();
  const Value classes = Global(Templates_Room), counts = Global(Templates_Room_Count);
  if (!IsArray(classes) || !IsArray(counts) || cls >= Call(array_length, classes).Int() ||
      cls >= Call(array_length, counts).Int())
    return;
  const Value groups = classes[cls], groupCounts = counts[cls];
  if (!IsArray(groups) || !IsArray(groupCounts) || sub >= Call(array_length, groups).Int() ||
      sub >= Call(array_length, groupCounts).Int())
    return;
  const Value group = groups[sub];
  const int count = Value(groupCounts[sub]).Int();
  Value found;
  for (int k = 0; k < count && k < Call(array_length, group).Int(); ++k) {
    // The template's `id` member, by its name: the word is also an instance built-in variable.
    if (Call(variable_struct_get, group[k], "id") == house) {
      found = group[k];
      break;
    }
  }
  if (found.IsUndefined()) return;
  const Value props = Call(variable_struct_get, found, "properties");
  const Value gx = Call(GetPropertyValue, props, "House_MapGridX");
  const Value gy = Call(GetPropertyValue, props, "House_MapGridY");
  const Value grid = Member(Global(Level), Map_RoomIndex);
  if (!IsWholeNumber(gx) || !IsWholeNumber(gy) || !IsArray(grid) || gy.Int() >= Call(array_length, grid).Int()) return;
  const Value row = grid[gy.Int()];
  if (!IsArray(row) || gx.Int() >= Call(array_length, row).Int()) return;
  Return(Array({gx, gy, row[gx.Int()]}));
}

// (room, pass, x, y, interior, image index or undefined, write the passage's bottom): the door;
// without an interior no door is made and the house is reported.
BW_SCRIPT(ForcedObj_HouseDoor) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value interior = Arg(4), picture = Arg(5);
  if (!IsArray(interior)) {
    o.Report("the house's interior room cannot be found");
    return;
  }
  const Value door = o.Create(Arg(2), Arg(3), o.Layer("Objs_"), kHouseDoor);
  if (!picture.IsUndefined()) Member(door, image_index) = picture;
  Member(door, House_RoomIndex) = interior[2];
  Member(door, House_X) = Value(interior[0]) * 256;
  Member(door, House_Y) = Value(interior[1]) * 256;
  if (Arg(6).Truthy()) Member(door, PassageArea)[3] = Member(door, y).Get();
}

}  // namespace bw::game::house_door
