// Placing a pot: its floor tiles, the room's floor switch hidden under the first pot of a switch
// room, the pot with its contents and style, and the wall blocker that makes walkers go round it
// while items and projectiles pass.

#include "game/core/routine.h"

namespace bw::game::pots {

BW_VAR(Xmas);
BW_VAR(Switch_Add);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Switch);
BW_VAR(Type);
BW_VAR(Inst);
BW_VAR(Action);
BW_VAR(RoomIndex);
BW_VAR(ContentsObj);
BW_VAR(Index);
BW_VAR(PotStyle);
BW_VAR(FloorLevel);
BW_VAR(InSection);
BW_VAR(WallObj);
BW_VAR(WallInst);
BW_VAR(BlockItems);
BW_VAR(BlockProjectiles);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(choose);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Pot_Create);
BW_VAR_AS(Pot_Create_global, "Pot_Create");

namespace {
constexpr int32_t kFloorSwitch = 141;
constexpr int32_t kPot = 255;
}  // namespace

BW_GLOBAL_SCRIPT(__Pots) { Global(Pot_Create_global) = FunctionValue(Pot_Create); }

// (room index, x, y, contents, section flag); the pot
BW_SCRIPT(Pot_Create) {
  const Value room = Arg(0);
  const Value x = Arg(1), y = Arg(2);
  Value contents = Arg(3);
  const Value inSection = Arg(4).IsUndefined() ? Value(false) : Arg(4);
  const Value floorName = Call(GetFloorLevelString, x, y);
  const Value floor = Call(GetFloorLevelID, floorName);
  const Value water = Call(GetFloorLevelTMID, "Tiles_Water", x, y);
  const Value decor = Call(GetFloorLevelTMID, "Tiles_Decor", x, y);
  const Value doorLayer = Value("ObjsDoors_") + floorName;
  const Value floorLayer = Value("ObjsFloor_") + floorName;
  if (Global(Xmas).Truthy())
    Call(DrawTileBlock, decor, x, y, 9, 2, 2, 2);
  else
    Call(DrawTileBlock, water, x, y, 1, 2, 2, 2);
  if (Global(Switch_Add).Truthy()) {
    const Value record = Member(Member(Global(Level), Rooms)[room.Int()].Get(), Switch);
    const Value type = Member(record, Type);
    if (type == Value(2) || type == Value(3)) {
      const Value floorSwitch = Call(instance_create_layer, x, y, floorLayer, kFloorSwitch);
      Member(record, Inst) = floorSwitch;
      Member(floorSwitch, Action) = Member(record, Action).Get();
      Member(floorSwitch, RoomIndex) = room;
      Global(Switch_Add) = false;
      contents = -1;
    }
  }
  const Value pot = Call(instance_create_layer, x + Value(8), y + Value(12), doorLayer, kPot);
  if (contents != Value(-1)) Member(pot, ContentsObj) = contents;
  Member(pot, Index) = Global(Xmas).Truthy() ? Call(choose, 2, 3) : Member(Global(Level), PotStyle).Get();
  Member(pot, FloorLevel) = floor;
  Member(pot, InSection) = inSection;
  const Value wall = Call(WallObj_Create, floorLayer, x, y, 2, 2);
  Member(wall, FloorLevel) = floor;
  Member(wall, BlockItems) = false;
  Member(wall, BlockProjectiles) = false;
  Member(pot, WallObj) = wall;
  Return(pot);
}

}  // namespace bw::game::pots
