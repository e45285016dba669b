// The characters and signs of a room template: the old lady, a shopkeeper for a named kind of
// shop, or a villager whose object the template names, with its lines of dialogue and answers;
// and a sign whose text comes from a property.

#include <string_view>

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::villagers_and_signs {

using namespace template_objects;

BW_FUNCTION(GetShopType);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);
BW_FUNCTION(SplitStrToArray);
BW_FUNCTION(array_shuffle);
BW_FUNCTION(array_create);
BW_FUNCTION(object_exists);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(SignCreate);

BW_VAR(ShopType);
BW_VAR_AS(VillagerName, "Name");
BW_VAR(Dialogue);
BW_VAR(Response);
BW_VAR(AddWall);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

constexpr int32_t kOldLady = 235;
constexpr int32_t kShopKeeper = 279;

// (room, pass): gid 209
BW_SCRIPT(ForcedObj_Character) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const bool named = o.ObjName.Text() != nullptr;
  // A piece of furniture is part of the floor that the room's people stand, sit and lie on: on the
  // floor objects' layer it is drawn beneath all of them, whatever order the template lists them
  // in (the old lady lies in her bed, the elder stands on his rug).
  const bool furniture = named && std::string_view(o.ObjName.Text()).rfind("Furniture_", 0) == 0;
  const Value layer = o.Layer(furniture ? "ObjsFloor_" : "Objs_");
  if (o.ObjType == Value("OldLady")) {
    o.Create(o.PosX + 8, o.PosY + 3, layer, kOldLady);
  } else if (o.ObjType == Value("ShopKeeper")) {
    const Value sprite = named ? Call(asset_get_index, Value("sShopKeeper_") + o.ObjName) : Value(-1);
    if (!Call(sprite_exists, sprite).Truthy()) {
      o.Report("no shopkeeper sprite for the name");
      return;
    }
    const Value preset = NewStruct();
    Member(preset, ShopType) = Call(GetShopType, o.ObjName);
    const Value keeper = o.Create(o.PosX, o.PosY, layer, kShopKeeper, preset);
    Member(keeper, sprite_index) = sprite;
    Member(keeper, x) += Call(sprite_get_xoffset, Member(keeper, sprite_index));
    Member(keeper, y) += Call(sprite_get_yoffset, Member(keeper, sprite_index));
  } else {
    const Value object = named ? Call(asset_get_index, Value("o") + o.ObjName) : Value(-1);
    if (!Call(object_exists, object).Truthy()) {
      o.Report("no villager object for the name");
      return;
    }
    // A villager without lines says nothing: the absent property's -1 is not a line.
    auto lines = [&](const char* property) {
      const Value text = o.Property(property);
      return text == -1 ? Call(array_create, 0) : Call(SplitStrToArray, text, "\n");
    };
    const Value preset = NewStruct();
    Member(preset, VillagerName) = o.ObjName;
    Member(preset, Dialogue) = lines("Dialogue");
    Member(preset, Response) = lines("Response");
    Member(preset, AddWall) = !o.Has("NoWall");
    const Value villager = Call(instance_create_layer, o.PosX, o.PosY, layer, object, preset);
    if (o.Has("RandomizeDialogue")) Member(villager, Dialogue) = Call(array_shuffle, Member(villager, Dialogue));
  }
}

// (room, pass): gid 216
BW_SCRIPT(ForcedObj_Sign) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  Call(SignCreate, o.PosX + 8, o.PosY + 16, o.Property("Text"), o.Has("Hidden"));
}

}  // namespace bw::game::villagers_and_signs
