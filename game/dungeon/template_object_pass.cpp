// The `__Dungeon_Draw_SpecialObjs_Forced` script asset: the hand-placed objects of a room's
// template turned into the room's content. For each object of the template's "Objs" list, in
// order, the pass works out its place, size, floor level, tilemaps and properties, runs the
// handler of its tile id, then the one handler chosen by its name (a mine-cart action, a mine
// fire).

#include <cmath>

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::template_object_pass {

using namespace template_objects;

BW_FUNCTION(Dungeon_Draw_SpecialObjs_Forced);
BW_VAR_AS(Dungeon_Draw_SpecialObjs_Forced_global, "Dungeon_Draw_SpecialObjs_Forced");
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(irandom);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);

// The handlers, one routine each, called as (room index, the pass's values).
BW_FUNCTION(ForcedObj_Pot);
BW_FUNCTION(ForcedObj_Chest);
BW_FUNCTION(ForcedObj_Instance);
BW_FUNCTION(ForcedObj_Monument);
BW_FUNCTION(ForcedObj_Pedestal);
BW_FUNCTION(ForcedObj_RaisedPlatform);
BW_FUNCTION(ForcedObj_TallPiece);
BW_FUNCTION(ForcedObj_FairyCentrepiece);
BW_FUNCTION(ForcedObj_Shop);
BW_FUNCTION(ForcedObj_Pond);
BW_FUNCTION(ForcedObj_Coins);
BW_FUNCTION(ForcedObj_Character);
BW_FUNCTION(ForcedObj_Sign);
BW_FUNCTION(ForcedObj_SizedHouse);
BW_FUNCTION(ForcedObj_FixedHouse);
BW_FUNCTION(ForcedObj_RailedWalkway);
BW_FUNCTION(ForcedObj_SizeDrivenPiece);
BW_FUNCTION(ForcedObj_HotCoalEnclosure);
BW_FUNCTION(ForcedObj_TileStampPiece);
BW_FUNCTION(ForcedObj_SceneryPiece);
BW_FUNCTION(ForcedObj_TwoLevelPiece);
BW_FUNCTION(ForcedObj_Bridge);
BW_FUNCTION(ForcedObj_Light);
BW_FUNCTION(ForcedObj_Door);
BW_FUNCTION(ForcedObj_MineCartAction);
BW_FUNCTION(ForcedObj_MineFire);
BW_FUNCTION(ForcedObj_Container);
BW_FUNCTION(ForcedObj_CabinetOrJail);

BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Objs);
BW_VAR(width);
BW_VAR(height);
BW_VAR(rotation);
BW_VAR(gid);
BW_VAR(properties);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

constexpr int kLastGid = 317;

struct HandlerRow {
  std::initializer_list<int> gids;
  FunctionName* handler;
};

// The handler of each tile id of the template object tileset, in the order of the handler
// numbers; ids without a row run nothing.
const HandlerRow kHandlerRows[] = {
    {{34}, &ForcedObj_Pot},
    {{41}, &ForcedObj_Monument},
    {{83}, &ForcedObj_Pedestal},
    {{35}, &ForcedObj_Chest},
    {{89}, &ForcedObj_Instance},
    {{42}, &ForcedObj_RaisedPlatform},
    {{85}, &ForcedObj_Shop},
    {{262, 314}, &ForcedObj_Pond},
    {{86, 87, 88}, &ForcedObj_Coins},
    {{60}, &ForcedObj_TallPiece},
    {{92}, &ForcedObj_FairyCentrepiece},
    {{94}, &ForcedObj_SizedHouse},
    {{298}, &ForcedObj_Instance},
    {{214}, &ForcedObj_FixedHouse},
    {{96}, &ForcedObj_RailedWalkway},
    {{97}, &ForcedObj_Instance},
    {{268, 151, 152}, &ForcedObj_SizeDrivenPiece},
    {{182}, &ForcedObj_CabinetOrJail},
    {{217}, &ForcedObj_Instance},
    {{180, 181, 178, 179, 173, 177, 174, 175, 176, 172, 192, 186, 183, 185}, &ForcedObj_TileStampPiece},
    {{209}, &ForcedObj_Character},
    {{216}, &ForcedObj_Sign},
    {{139}, &ForcedObj_TileStampPiece},
    {{208}, &ForcedObj_SizeDrivenPiece},
    {{143}, &ForcedObj_TileStampPiece},
    {{135, 136, 137, 138, 210, 211}, &ForcedObj_SizeDrivenPiece},
    {{204, 205, 197, 198, 203, 206, 202, 199, 200, 201, 153, 154, 140, 155}, &ForcedObj_TileStampPiece},
    {{213, 149, 150, 215, 162, 163, 158, 159, 160, 161, 164, 165, 166, 168, 169, 167, 148, 189, 194, 188},
     &ForcedObj_SceneryPiece},
    {{221}, &ForcedObj_Instance},
    {{156, 170}, &ForcedObj_SceneryPiece},
    {{222}, &ForcedObj_Instance},
    {{191, 195, 196}, &ForcedObj_SceneryPiece},
    {{226, 223, 224, 225}, &ForcedObj_Light},
    {{231, 228, 229, 230, 232, 233, 235}, &ForcedObj_TwoLevelPiece},
    {{236}, &ForcedObj_Instance},
    {{237}, &ForcedObj_Container},
    {{250, 251, 252, 253, 255, 256, 257, 258}, &ForcedObj_TwoLevelPiece},
    {{260, 266}, &ForcedObj_Container},
    {{265}, &ForcedObj_Light},
    {{272, 269, 270, 271}, &ForcedObj_SceneryPiece},
    {{273}, &ForcedObj_HotCoalEnclosure},
    {{4, 1, 2, 3}, &ForcedObj_Door},
    {{280, 295, 296}, &ForcedObj_Instance},
    {{297, 299}, &ForcedObj_SceneryPiece},
    {{300, 301}, &ForcedObj_Bridge},
    {{84}, &ForcedObj_CabinetOrJail},
    {{316, 317}, &ForcedObj_Instance},
};

struct HandlerTable {
  FunctionName* byGid[kLastGid + 1] = {};
  HandlerTable() {
    for (const HandlerRow& row : kHandlerRows)
      for (int g : row.gids) byGid[g] = row.handler;
  }
};

// The handler of a gid, compared as numbers are (a text never matches); null for none.
FunctionName* HandlerOf(const Value& gidValue) {
  static const HandlerTable table;
  const uint32_t k = gidValue.Kind();
  if (k != KIND_REAL && k != KIND_INT32 && k != KIND_INT64 && k != KIND_BOOL) return nullptr;
  const double g = std::nearbyint(gidValue.Real());
  if (g < 0 || g > kLastGid || !(gidValue == Value(g))) return nullptr;
  return table.byGid[int(g)];
}

}  // namespace

BW_GLOBAL_SCRIPT(__Dungeon_Draw_SpecialObjs_Forced) {
  Global(Dungeon_Draw_SpecialObjs_Forced_global) = FunctionValue(Dungeon_Draw_SpecialObjs_Forced);
}

// (room)
BW_SCRIPT(Dungeon_Draw_SpecialObjs_Forced) {
  const Value room = Value(int32_t(Arg(0).Int()));
  const Value level = Global(Level);
  const Value index = Member(level, Index);
  const Value record = Member(level, Rooms).Get()[room.Int()];
  const Value tmpl = Member(record, Template);
  if (!(index == 0) && !(index == 13) && !Call(variable_struct_exists, tmpl, "Objs").Truthy()) return;

  // Levels 0 and 13 read the list without asking; a template without one has an empty list.
  const Value list = Call(variable_struct_get, tmpl, "Objs");
  const int count = list.Kind() == KIND_ARRAY ? Call(array_length, list).Int() : 0;
  const Value pass = NewStruct();
  Member(pass, MonumentStyleChosen) = false;
  Member(pass, VariantCoin) = Call(irandom, 1);

  const Value roomX = Member(record, x), roomY = Member(record, y);
  for (int i = 0; i < count; ++i) {
    const Value o = list[i];
    const Value px = roomX + Member(o, x).Get(), py = roomY + Member(o, y).Get();
    const Value w = Member(o, width), h = Member(o, height);
    Member(pass, TemplateObject) = o;
    Member(pass, PosX) = px;
    Member(pass, PosY) = py;
    Member(pass, ObjW) = w;
    Member(pass, ObjH) = h;
    Member(pass, TilesW) = w.Real() / 8;
    Member(pass, TilesH) = h.Real() / 8;
    Member(pass, ObjRot) = Member(o, rotation).Get();
    Member(pass, RightX) = px + w - 8;
    Member(pass, BottomY) = py + h - 8;
    // The id is the record's own value, whatever its kind; -1 without one.
    const Value id = Call(variable_struct_exists, o, "gid").Truthy() ? Member(o, gid).Get() : Value(-1);
    Member(pass, Gid) = id;
    Member(pass, TmFloor) = Call(GetFloorLevelTMID, "Tiles_Floor", px, py);
    Member(pass, TmWater) = Call(GetFloorLevelTMID, "Tiles_Water", px, py);
    Member(pass, TmWalls) = Call(GetFloorLevelTMID, "Tiles_Walls", px, py);
    Member(pass, TmDecor) = Call(GetFloorLevelTMID, "Tiles_Decor", px, py);
    const Value floorId = Call(GetFloorLevelID, px, py);
    Member(pass, FloorID) = floorId;
    Member(pass, FloorStr) = Call(GetFloorLevelString, floorId);
    Member(pass, Props) = Member(o, properties).Get();
    const Value name = Call(variable_struct_get, o, "name");
    Member(pass, ObjName) = name;
    Member(pass, ObjType) = Call(variable_struct_get, o, "type");

    if (FunctionName* handler = HandlerOf(id)) Call(*handler, room, pass);
    if (name == Value("MineCartAction")) Call(ForcedObj_MineCartAction, room, pass);
    if (name == Value("MineFire")) Call(ForcedObj_MineFire, room, pass);
  }
}

}  // namespace bw::game::template_object_pass
