// The dungeon script asset: its global code, and the level, room and door records. The level
// record picks its floor plan and sets the level's quotas; the room record copies its room from
// the plan, makes its doors, notes the entrance and boss-adjacent rooms on the level and decides
// the room's template class and subclass (and, for obstacle rooms, the obstacle).

#include <algorithm>
#include <cmath>

#include "game/core/routine.h"

namespace bw::game::dungeon_records {

// Publishes the dungeon scripts as global values and fills the level, room and door records. A
// level record has to be in the global Level before a room record is made: the room reads its plan
// and level number there and writes the entrance and boss-adjacent room indexes back, so the order
// in which rooms are made matters. Each room makes its door records first, because its template
// class can depend on them. Quotas, prices and classes use random draws, so adding, dropping or
// moving a draw changes later results for the same seed.
BW_FUNCTION(Dungeon_LoadTemplates);
BW_FUNCTION(Dungeon_CreateStruct_Level);
BW_FUNCTION(Dungeon_CreateStruct_Room);
BW_FUNCTION(Dungeon_CreateStruct_Door);
BW_FUNCTION(Dungeon_PickClass);
BW_FUNCTION(Dungeon_PickTemplateTransformation);
BW_FUNCTION(Dungeon_PickTemplateIndex);
BW_FUNCTION(Dungeon_InitLevel);
BW_FUNCTION(Dungeon_InitSaveLevel);
BW_FUNCTION(Dungeon_IsSaveLevel);
BW_FUNCTION(Dungeon_IsBossLevel);
BW_FUNCTION(Dungeon_StartDir);
BW_FUNCTION(Dungeon_Clear);
BW_FUNCTION(Dungeon_DestroyLevel);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Dungeon_RoomActivate);
BW_FUNCTION(Dungeon_RoomDeActivate);
BW_FUNCTION(Dungeon_DestroyUnimportantObjs);

BW_FUNCTION(Prob);
BW_FUNCTION(irandom_range);
BW_FUNCTION(random_range);
BW_FUNCTION(choose);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(Array_Create2D);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(RoomTemplates_GetDoorLevel);

// Variable handles for the same script names; the _var suffix only keeps the C++ identifiers apart
// from the function handles above. They let start-up store each function under its own name as a
// global.
BW_VAR_AS(Dungeon_LoadTemplates_var, "Dungeon_LoadTemplates");
BW_VAR_AS(Dungeon_CreateStruct_Level_var, "Dungeon_CreateStruct_Level");
BW_VAR_AS(Dungeon_CreateStruct_Room_var, "Dungeon_CreateStruct_Room");
BW_VAR_AS(Dungeon_CreateStruct_Door_var, "Dungeon_CreateStruct_Door");
BW_VAR_AS(Dungeon_PickClass_var, "Dungeon_PickClass");
BW_VAR_AS(Dungeon_PickTemplateTransformation_var, "Dungeon_PickTemplateTransformation");
BW_VAR_AS(Dungeon_PickTemplateIndex_var, "Dungeon_PickTemplateIndex");
BW_VAR_AS(Dungeon_InitLevel_var, "Dungeon_InitLevel");
BW_VAR_AS(Dungeon_InitSaveLevel_var, "Dungeon_InitSaveLevel");
BW_VAR_AS(Dungeon_IsSaveLevel_var, "Dungeon_IsSaveLevel");
BW_VAR_AS(Dungeon_IsBossLevel_var, "Dungeon_IsBossLevel");
BW_VAR_AS(Dungeon_StartDir_var, "Dungeon_StartDir");
BW_VAR_AS(Dungeon_Clear_var, "Dungeon_Clear");
BW_VAR_AS(Dungeon_DestroyLevel_var, "Dungeon_DestroyLevel");
BW_VAR_AS(Dungeon_GetRoomIndex_var, "Dungeon_GetRoomIndex");
BW_VAR_AS(Dungeon_RoomActivate_var, "Dungeon_RoomActivate");
BW_VAR_AS(Dungeon_RoomDeActivate_var, "Dungeon_RoomDeActivate");
BW_VAR_AS(Dungeon_DestroyUnimportantObjs_var, "Dungeon_DestroyUnimportantObjs");

// Globals
BW_VAR(Level);
BW_VAR(Templates_Dungeon);
BW_VAR(RoomSizeIndex);
BW_VAR(MainTemplates_Mine);
BW_VAR(Music_LevelSongIndex);
BW_VAR(SaveLevel);

// Level record
BW_VAR(Index);
BW_VAR(Class);
BW_VAR(Transformation);
BW_VAR(DungeonTemplate_Index);
BW_VAR(DungeonTemplate);
BW_VAR(RoomCount);
BW_VAR(Rooms);
BW_VAR(RoomsVisted);
BW_VAR(RoomsVistedPercent);
BW_VAR(RoomIndex_Entrance);
BW_VAR(RoomIndex_Boss);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(Map_RoomIndex);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(StartDir);
BW_VAR(IsBossLevel);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(MaxBonusTreasures);
BW_VAR(MaxShops);
BW_VAR(BonusTreasureCount);
BW_VAR(ShopCount);
BW_VAR(MaxNoEnemyRooms);
BW_VAR(NoEnemyRoomCount);
BW_VAR(AltarCount);
BW_VAR(RodCharger);
BW_VAR(JailMonumentItem_DeadMale);
BW_VAR(JailMonumentItem_DeadFemale);
BW_VAR(CatacombGrave);
BW_VAR(FairyRoom);
BW_VAR(GemPondRoom);
BW_VAR(LargeTreasureRoom);
BW_VAR(Stars);
BW_VAR(MaxRollingSpikes);
BW_VAR(MaxGuruBars);
BW_VAR(ShopBagSlotsCreated);
BW_VAR(ShopHeartPiecesCreated);
BW_VAR(ShopKeysCreated);
BW_VAR(ShopLargeMagicCreated);
BW_VAR(ShopArrowsCreated);
BW_VAR(ShopBombsCreated);
BW_VAR(ShopOrbsCreated);
BW_VAR(ShopPopsCreated);
BW_VAR(PotStyle);

// Room record
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(TileX);
BW_VAR(TileY);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(Visited);
BW_VAR(Secret);
BW_VAR(FairyOrGemPond);
BW_VAR(Water);
BW_VAR(Sand);
BW_VAR(Heat);
BW_VAR(ForcedTheme);
BW_VAR(ForcedTheme_Floor);
BW_VAR(ForcedTheme_Floor_Upper);
BW_VAR(ForcedTheme_Floor_Lower);
BW_VAR(Section_ID);
BW_VAR(Section_WallType);
BW_VAR(SizeIndex);
BW_VAR(UnusedZone);
BW_VAR(UsedSpace);
BW_VAR(SpecialObject);
BW_VAR(SpecialObject_InSection);
BW_VAR(SpecialObj);
BW_VAR(SpecialObjSection);
BW_VAR(StarEnemyCount);
BW_VAR(BonusTreasure);
BW_VAR(ShopPriceMultiplier);
BW_VAR(WetBandits);
BW_VAR(Switch);
BW_VAR(Inst);
BW_VAR(Action);
BW_VAR(HiddenObjType);
BW_VAR(HiddenObjInst);
BW_VAR(TreasureItemClass);
BW_VAR(Warp_DestRoomIndex);
BW_VAR(WarpDest_WarpRoomIndex);
BW_VAR(WarpDest);
BW_VAR(WarpDest_Created);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_VAR(RoomSongIndex);
BW_VAR(DoorCode);
BW_VAR(DoorCount);
BW_VAR(Doors);
BW_VAR(UpperDoors);
BW_VAR(LowerDoors);
BW_VAR(Lighting);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(Obstacle);
BW_VAR(Template);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateIndex);
BW_VAR(TemplateName);
BW_VAR(MapSpr);
BW_VAR(MapSpr_Visited);
BW_VAR(MapSpr_Doors);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(MapW);
BW_VAR(MapH);
BW_VAR(TemplateObjGrid);
BW_VAR(WallsUpper);
BW_VAR(OutOfBounds);
BW_VAR(ExtraCeilings);

// Door record
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(Location);
BW_VAR(ConnectedRoomIndex);

BW_VAR(TemplateObjsThatCanRotate);

BW_GLOBAL_SCRIPT(__Dungeon) {
  Global(Level) = 0;
  // The template object layers whose objects turn with their room (stairs, floor objects and the
  // hand-placed ones); every other layer's objects only move.
  Global(TemplateObjsThatCanRotate) = Call(ds_list_create);
  Call(ds_list_add, Global(TemplateObjsThatCanRotate), "Stairs", "FloorObjs", "Objs");
  // From here on each script's name also works as a global variable holding the function, so a
  // script can be passed around or called by value.
  Global(Dungeon_LoadTemplates_var) = FunctionValue(Dungeon_LoadTemplates);
  Global(Dungeon_CreateStruct_Level_var) = FunctionValue(Dungeon_CreateStruct_Level);
  Global(Dungeon_CreateStruct_Room_var) = FunctionValue(Dungeon_CreateStruct_Room);
  Global(Dungeon_CreateStruct_Door_var) = FunctionValue(Dungeon_CreateStruct_Door);
  Global(Dungeon_PickClass_var) = FunctionValue(Dungeon_PickClass);
  Global(Dungeon_PickTemplateTransformation_var) = FunctionValue(Dungeon_PickTemplateTransformation);
  Global(Dungeon_PickTemplateIndex_var) = FunctionValue(Dungeon_PickTemplateIndex);
  Global(Dungeon_InitLevel_var) = FunctionValue(Dungeon_InitLevel);
  Global(Dungeon_InitSaveLevel_var) = FunctionValue(Dungeon_InitSaveLevel);
  Global(Dungeon_IsSaveLevel_var) = FunctionValue(Dungeon_IsSaveLevel);
  Global(Dungeon_IsBossLevel_var) = FunctionValue(Dungeon_IsBossLevel);
  Global(Dungeon_StartDir_var) = FunctionValue(Dungeon_StartDir);
  Global(Dungeon_Clear_var) = FunctionValue(Dungeon_Clear);
  Global(Dungeon_DestroyLevel_var) = FunctionValue(Dungeon_DestroyLevel);
  Global(Dungeon_GetRoomIndex_var) = FunctionValue(Dungeon_GetRoomIndex);
  Global(Dungeon_RoomActivate_var) = FunctionValue(Dungeon_RoomActivate);
  Global(Dungeon_RoomDeActivate_var) = FunctionValue(Dungeon_RoomDeActivate);
  Global(Dungeon_DestroyUnimportantObjs_var) = FunctionValue(Dungeon_DestroyUnimportantObjs);
}

bool IsOneOf(const Value& v, std::initializer_list<int> levels) {
  for (int n : levels)
    if (v == n) return true;
  return false;
}

// (level number)
BW_SCRIPT(Dungeon_CreateStruct_Level) {
  // Templates_Dungeon has to be loaded by now, since the floor plan is looked up in it below.
  Self(Index) = Arg(0);
  const Value index = Self(Index);
  Self(Class) = Call(Dungeon_PickClass, index);
  Self(Transformation) = Call(Dungeon_PickTemplateTransformation, index);
  // The pick depends on the class and transformation chosen just before, and all three then index
  // Templates_Dungeon in the order class, transformation, index.
  Self(DungeonTemplate_Index) = Call(Dungeon_PickTemplateIndex, index, Self(Class), Self(Transformation));
  Self(DungeonTemplate) =
      Global(Templates_Dungeon)[Self(Class).Int()][Self(Transformation).Int()][Self(DungeonTemplate_Index).Int()];
  const Value rooms = Call(variable_struct_get, Self(DungeonTemplate), "Rooms");
  Self(RoomCount) = Call(array_length, rooms);
  const double roomCount = Self(RoomCount).Real();
  // Only placeholders: the array gets its full length here, but no room record is made by this
  // constructor.
  Self(Rooms) = Call(array_create, Self(RoomCount), 0);
  Self(RoomsVisted) = 0;
  Self(RoomsVistedPercent) = 0;
  // Room 0 counts as the entrance until a room with an entrance door replaces it. The two boss
  // fields start at -1, which matches no room.
  Self(RoomIndex_Entrance) = 0;
  Self(RoomIndex_Boss) = -1;
  Self(RoomIndex_BossAdjacent) = -1;
  // Room indexes start at 0, so -1 can stand for a map cell without a room.
  Self(Map_RoomIndex) = Call(Array_Create2D, 8, 8, -1);
  Self(Map_Sprite_All) = 0;
  Self(Map_Sprite_Explored) = 0;
  Self(Map_Sprite_Doors_All) = 0;
  Self(Map_Sprite_Doors_Explored) = 0;
  Self(StartDir) = Call(Dungeon_StartDir, index);
  Self(IsBossLevel) = Call(Dungeon_IsBossLevel, index);
  // Colour 0 is the one for which switch crystals show their red light.
  Self(SwitchBlock_ActiveColor) = int64_t{0};
  // One for every 14 rooms or part of them: 14 rooms give 1, 15 give 2. Shops use the same rule.
  Self(MaxBonusTreasures) = std::ceil(roomCount / 14);
  Self(MaxShops) = std::ceil(roomCount / 14);
  Self(BonusTreasureCount) = 0;
  Self(ShopCount) = 0;
  // One for every 8 rooms or part of them, but at least 2: 10 rooms give 2, 17 give 3.
  Self(MaxNoEnemyRooms) = std::max(2.0, std::ceil(roomCount / 8));
  Self(NoEnemyRoomCount) = 0;
  Self(AltarCount) = 0;
  Self(RodCharger) = false;
  Self(JailMonumentItem_DeadMale) = false;
  Self(JailMonumentItem_DeadFemale) = false;
  Self(CatacombGrave) = false;
  Self(FairyRoom) = false;
  Self(GemPondRoom) = false;
  Self(LargeTreasureRoom) = false;
  // The draw comes first, so levels 0 and 1 still consume it.
  Self(Stars) = Call(Prob, 0.8).Truthy() && index > 1;
  const double level = index.Real();
  // Both bounds rise with the level, and low stays below high: level 0 gives 1 to 2, level 5 gives
  // 1 to 3, level 12 gives 3 to 5.
  const int low = int(1 + std::floor(level / 6)), high = int(2 + std::floor(level / 4));
  Self(MaxRollingSpikes) = Call(irandom_range, low, high);
  // A separate draw over the same range, so the two limits can differ within one level.
  Self(MaxGuruBars) = Call(irandom_range, low, high);
  Self(ShopBagSlotsCreated) = 0;
  Self(ShopHeartPiecesCreated) = 0;
  Self(ShopKeysCreated) = 0;
  Self(ShopLargeMagicCreated) = 0;
  Self(ShopArrowsCreated) = 0;
  Self(ShopBombsCreated) = 0;
  Self(ShopOrbsCreated) = 0;
  Self(ShopPopsCreated) = 0;
  Self(PotStyle) = IsOneOf(index, {4, 7, 11, 12}) ? 1 : 0;
}

// Blank door values; the room constructor overwrites all of them from its plan. Level here is the
// door's own field (1 upper, 0 lower), not the global level record of the same name.
BW_SCRIPT(Dungeon_CreateStruct_Door) {
  Self(x) = 0;
  Self(y) = 0;
  Self(Level) = 0;
  Self(Status) = int64_t{0};
  Self(Position) = 0;
  Self(Location) = "";
  Self(ConnectedRoomIndex) = -1;
}

// The room's switch: (action, hidden object type, treasure item class).
Value RoomSwitch(int64_t action, int64_t hiddenType, int treasureClass) {
  Value s = RoutineFrame::NewStruct();
  // -4 is GameMaker's noone, so the switch starts with no instance of its own and no hidden
  // object. Crystal_Create fills HiddenObjInst when it places a hidden crystal.
  RoutineFrame::Member(s, Inst) = -4;
  RoutineFrame::Member(s, Action) = action;
  RoutineFrame::Member(s, HiddenObjType) = hiddenType;
  RoutineFrame::Member(s, HiddenObjInst) = -4;
  RoutineFrame::Member(s, TreasureItemClass) = treasureClass;
  return s;
}

// The room's template object grids, each `rows` rows of `columns` cells, all false.
Value RoomObjGrids(RoutineFrame& f, const Value& columns, const Value& rows) {
  Value g = RoutineFrame::NewStruct();
  // Each grid comes from its own call, so marking a cell in one leaves the other two alone.
  RoutineFrame::Member(g, WallsUpper) = f.Call(Array_Create2D, columns, rows, false);
  RoutineFrame::Member(g, OutOfBounds) = f.Call(Array_Create2D, columns, rows, false);
  RoutineFrame::Member(g, ExtraCeilings) = f.Call(Array_Create2D, columns, rows, false);
  return g;
}

// (room index)
BW_SCRIPT(Dungeon_CreateStruct_Room) {
  // The index picks the room within the current level's plan and is also what gets noted on the
  // level as entrance or boss-adjacent room.
  const Value r = Arg(0);
  const Value level = Global(Level);
  const Value levelIndex = Member(level, Index);
  const Value t = Member(Member(level, DungeonTemplate), Rooms)[r.Int()];
  // Sets class and subclass together. Later rules may call it again, and the last call wins.
  auto setClass = [&](int64_t cls, int64_t sub) {
    Self(TemplateClass) = cls;
    Self(TemplateSubClass) = sub;
  };

  Self(x) = Member(t, x);
  Self(y) = Member(t, y);
  Self(width) = Member(t, width);
  Self(height) = Member(t, height);
  // x2 and y2 are the last pixels inside the room, not the first ones beyond it: x 256 with width
  // 256 gives 511.
  Self(x2) = Self(x) + Self(width) - 1;
  Self(y2) = Self(y) + Self(height) - 1;
  // Tiles are 8 pixels wide and high, so a room 256 pixels wide is 32 tiles wide.
  Self(TileX) = Self(x) / 8;
  Self(TileY) = Self(y) / 8;
  Self(TileW) = Self(width) / 8;
  Self(TileH) = Self(height) / 8;
  Self(GridX) = Member(t, GridX);
  Self(GridY) = Member(t, GridY);
  Self(GridW) = Member(t, GridW);
  Self(GridH) = Member(t, GridH);
  Self(Visited) = false;
  Self(Secret) = -1;
  Self(FairyOrGemPond) = false;
  Self(Water) = false;
  Self(Sand) = false;
  Self(Heat) = false;
  Self(ForcedTheme) = -1;
  Self(ForcedTheme_Floor) = -1;
  Self(ForcedTheme_Floor_Upper) = -1;
  Self(ForcedTheme_Floor_Lower) = -1;
  // May be missing from the plan: then undefined, which is no section.
  Self(Section_ID) = Call(variable_struct_get, t, "Section_ID");
  Self(Section_WallType) = Member(t, Section_WallType);
  // Looked up by grid width, then height. With the table as start-up makes it, 1 x 1 gives 0, 1 x
  // 2 gives 1, 2 x 1 gives 2 and 2 x 2 gives 3.
  Self(SizeIndex) = Global(RoomSizeIndex)[Self(GridW).Int()][Self(GridH).Int()];
  Self(UnusedZone) = -1;
  Self(UsedSpace) = Array({});
  Self(SpecialObject) = Member(t, SpecialObj);
  Self(SpecialObject_InSection) = Member(t, SpecialObjSection) > 0;
  Self(StarEnemyCount) = 0;
  // Drawn for every room; a room that ends up with obstacle 0 draws again at 0.9 and drops this
  // result.
  Self(BonusTreasure) = Call(Prob, 0.72);
  // The top of the range rises by 0.1 a level and stops at 2.0: level 0 draws from 1 to 1.4, level
  // 4 from 1 to 1.8, level 6 and above from 1 to 2.
  Self(ShopPriceMultiplier) = Call(random_range, 1, std::min(1.4 + 0.1 * levelIndex.Real(), 2.0));
  Self(WetBandits) = false;
  Self(Switch) = RoomSwitch(0, 0, -1);
  Self(Warp_DestRoomIndex) = Member(t, Warp_DestRoomIndex);
  Self(WarpDest_WarpRoomIndex) = Member(t, WarpDest_WarpRoomIndex);
  // True when some warp room leads here. The obstacle pick uses it to hold back certain obstacles.
  Self(WarpDest) = Self(WarpDest_WarpRoomIndex) != -1;
  Self(WarpDest_Created) = false;
  Self(WarpDest_X) = 0;
  Self(WarpDest_Y) = 0;
  Self(RoomSongIndex) = Global(Music_LevelSongIndex)[levelIndex.Int()];
  Self(DoorCode) = 0;

  // Doors, in the plan's order.
  const Value planDoors = Member(t, Doors);
  Self(DoorCount) = Call(array_length, planDoors);
  const int doorCount = Self(DoorCount).Int();
  Self(Doors) = Call(array_create, doorCount);
  Self(UpperDoors) = false;
  Self(LowerDoors) = false;
  for (int i = 0; i < doorCount; ++i) {
    const Value d = planDoors[i];
    Self(Doors)[i] = New(Dungeon_CreateStruct_Door);
    // This refers to the record just stored in the array, so the writes below fill that entry.
    const Value door = Self(Doors)[i];
    Member(door, Position) = Member(d, Position);
    Member(door, Location) = Member(d, Location);
    Member(door, ConnectedRoomIndex) = Member(d, ConnectedRoomIndex);
    // A boss room keeps only its way to the boss-adjacent room, known when that room came first.
    if (Self(SpecialObject) == 6 && Member(door, ConnectedRoomIndex) != Member(level, RoomIndex_BossAdjacent))
      Member(door, ConnectedRoomIndex) = -1;
    Member(door, x) = Member(d, x);
    Member(door, y) = Member(d, y);
    // Needs the door's x and y, so it comes after they are copied.
    Member(door, Level) = Call(RoomTemplates_GetDoorLevel, Member(door, x), Member(door, y));
    // A room can have both flags set. A door whose level is neither 0 nor 1 sets neither.
    if (Member(door, Level) == 1) Self(UpperDoors) = true;
    if (Member(door, Level) == 0) Self(LowerDoors) = true;
    Member(door, Status) = Member(d, Status);
    // Status 3 marks the entrance and 4 the way to the boss. Both are written to the shared level
    // record, so rooms made later see them and, if several rooms have such a door, the last one
    // made wins.
    if (Member(door, Status) == 3) Member(level, RoomIndex_Entrance) = r;
    if (Member(door, Status) == 4) Member(level, RoomIndex_BossAdjacent) = r;
  }

  Self(Lighting) = false;
  Self(Lights_Pos) = Call(array_create, 144, 0);
  Self(Lights_RGB) = Call(array_create, 144, 0);
  Self(Lights_RGBOld) = Call(array_create, 144, 0);
  Self(Lights_UnusedIndexes) = Array({});
  Self(Lights_LastIndex) = -1;
  Self(Obstacle) = -1;
  Self(Template) = -1;
  // -1 means no class yet; the shape and door rules further down run only while it is still -1.
  Self(TemplateClass) = -1;
  Self(TemplateSubClass) = -1;
  Self(TemplateIndex) = 0;
  Self(TemplateName) = "";
  Self(MapSpr) = 0;
  Self(MapSpr_Visited) = 0;
  Self(MapSpr_Doors) = 0;
  // One grid cell is 32 map cells, so GridX 2 gives MapX 64.
  Self(MapX) = Self(GridX) * 32;
  Self(MapY) = Self(GridY) * 32;
  Self(MapW) = Self(GridW) * 32;
  Self(MapH) = Self(GridH) * 32;
  // Needs MapW and MapH from above: a 1 x 1 room gets 32 x 32 grids, a 2 x 1 room gets 64 columns
  // by 32 rows.
  Self(TemplateObjGrid) = RoomObjGrids(*this, Self(MapW), Self(MapH));

  // Level presets.
  const Value gx = Self(GridX), gy = Self(GridY);
  auto at = [&](int cx, int cy) { return gx == cx && gy == cy; };
  if (levelIndex == 0) {
    setClass(9, 1);
  } else if (levelIndex == 6) {
    // The first six rooms get a general class, which the table below replaces for particular grid
    // cells. Rooms matched by neither go on to the later rules.
    if (r >= 0 && r <= 5) setClass(4, 0);
    // Grid cell, subclass and template name. The cells are all different, so at most one entry
    // matches a room and their order does not matter.
    static constexpr struct {
      int cx, cy;
      int64_t sub;
      const char* name;
    } kVillage[] = {{0, 0, 2, "0"}, {2, 0, 2, "1"}, {2, 1, 2, "2"}, {0, 2, 2, "3"}, {0, 4, 2, "4"}, {7, 2, 3, "Exit"}};
    for (const auto& cell : kVillage) {
      if (!at(cell.cx, cell.cy)) continue;
      setClass(4, cell.sub);
      Self(TemplateName) = cell.name;
    }
  } else if (levelIndex == 10) {
    // This table is indexed by row first, then column. A cell holding -1 gets no preset, and its
    // room goes on to the later rules.
    if (Global(MainTemplates_Mine)[gy.Int()][gx.Int()] != -1) setClass(5, 0);
  } else if (levelIndex == 13) {
    setClass(9, 2);
    if (at(3, 4)) Self(TemplateName) = "FinalBossHall";
    if (at(3, 3)) Self(TemplateName) = "FinalBoss";
  }
  // Replaces any class preset above, but the special object rules below can still replace this
  // one. TemplateName is left as it was.
  if (Global(SaveLevel).Truthy()) setClass(9, 3);

  // By the special object.
  const Value special = Self(SpecialObject);
  // These rules run after the presets on purpose: what the room holds takes precedence over which
  // level it is in.
  if (special == 5) {
    if (levelIndex == 6 && at(3, 0)) {
      setClass(9, 2);
      Self(TemplateName) = "TreasureRoom";
    } else if (levelIndex == 10 && at(3, 0)) {
      setClass(9, 2);
      Self(TemplateName) = "WishRoom";
    } else {
      // Only the class is set; the subclass keeps a preset's value, or -1 if there was none.
      Self(TemplateClass) = int64_t{8};
    }
  } else if (special == 8 || special == 9) {
    Self(TemplateClass) = int64_t{3};
    Self(TemplateSubClass) = Global(RoomSizeIndex)[Self(GridW).Int()][Self(GridH).Int()];
  } else if (special == 7) {
    // Special object 7 only matters on levels 6 and 10. Elsewhere the room keeps its preset or
    // falls through to the shape and door rules.
    if (levelIndex == 6) setClass(4, 1);
    if (levelIndex == 10) setClass(5, 1);
  } else if (special == 6) {
    setClass(9, 0);
  }

  // A room classed above is finished here, so it never gets an obstacle.
  if (Self(TemplateClass) != -1) return;

  // The class from the room's shape and doors; the first rule that holds wins.
  const Value section = Self(Section_ID);
  const Value sizeIndex = Self(SizeIndex);
  const bool upper = Self(UpperDoors).Truthy(), lower = Self(LowerDoors).Truthy();
  int64_t cls = -1;
  bool decided = false;
  // Only rooms of size index 0 can become class 7: always for sections above 20, and one time in
  // five for sections 1 to 20 with wall type 0. The draw comes last in its condition, so other
  // rooms do not consume it.
  if (sizeIndex == 0) {
    if (section > 20) {
      cls = 7;
      decided = true;
    } else if (section > 0 && section <= 20 && Self(Section_WallType) == 0 && Call(Prob, 0.2).Truthy()) {
      cls = 7;
      decided = true;
    }
  }
  if (!decided) {
    if (upper && !lower) {
      cls = 0;
      // An obstacle room has size index 0, section 0 and only upper doors, and is neither the
      // entrance nor the boss-adjacent room as far as known by now; this room's own doors have
      // already been counted. The chance grows with the level: about 0.23 on level 3 and 0.47 on
      // level 12.
      if (section == 0 && sizeIndex == 0 && r != Member(level, RoomIndex_BossAdjacent) &&
          r != Member(level, RoomIndex_Entrance) && Call(Prob, 0.15 + levelIndex.Real() / 38).Truthy())
        cls = 6;
    } else if (!upper && lower) {
      cls = 1;
    } else if (upper && lower) {
      cls = 2;
    }
  }
  // No upper or lower door was found, so the class stays -1 and only the size is recorded.
  if (cls == -1) {
    Self(TemplateSubClass) = Global(RoomSizeIndex)[Self(GridW).Int()][Self(GridH).Int()];
    return;
  }
  Self(TemplateClass) = cls;
  if (cls == 0 || cls == 1) {
    // Classes 0 and 1 only tell a single-cell room (0) from any larger one (1), unlike the size
    // index the other classes use.
    Self(TemplateSubClass) = int64_t{(Self(GridW) == 1 && Self(GridH) == 1) ? 0 : 1};
    return;
  }
  if (cls != 6) {
    Self(TemplateSubClass) = Global(RoomSizeIndex)[Self(GridW).Int()][Self(GridH).Int()];
    return;
  }

  // Obstacle pick, by the level.
  const bool plain = Self(SpecialObject) == 0 && !Self(WarpDest).Truthy();
  // A kind's chance is its share of the list, so repeats act as weights. On level 5, obstacle 0
  // has 2 entries of 9 and obstacle 1 has 7.
  const Value list = Call(ds_list_create);
  auto add = [&](std::initializer_list<int> kinds) {
    for (int k : kinds) Call(ds_list_add, list, int64_t{k});
  };
  if (levelIndex == 3) {
    add({0});
  } else if (levelIndex == 4) {
    add({0, 1, 2});
  } else if (levelIndex == 5) {
    add({0, 0, 1, 1, 1, 1, 1, 1, 1});
  } else if (levelIndex == 7) {
    add({0, 2, 6});
  } else if (levelIndex == 8) {
    add({0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2});
  } else if (levelIndex == 9) {
    add({0, 1});
    // Shifts the odds strongly: obstacle 3 then holds 3 of 5 entries, where 0 and 1 would
    // otherwise be even.
    if (plain) add({3, 3, 3});
  } else if (levelIndex == 11) {
    add({0, 0, 1, 1, 2, 2, 6, 6, 6});
    if (plain) add({3, 4, 5});
  } else if (levelIndex == 12) {
    add({0, 0, 0, 0, 0, 1, 2, 6, 6});
    // Makes 12 entries in all, so obstacles 3, 4 and 5 each have a chance of 1 in 12.
    if (plain) add({3, 4, 5});
  } else {
    // Covers the levels not named above and keeps the list from being empty, so the read of entry
    // 0 below always finds a value.
    add({1});
  }
  Call(ds_list_shuffle, list);
  Self(Obstacle) = Call(ds_list_find_value, list, 0);
  // Lists are not garbage collected, so this one has to be freed by hand, after the pick has been
  // read from it.
  Call(ds_list_destroy, list);
  const Value obstacle = Self(Obstacle);
  if (obstacle == 0) {
    Self(TemplateSubClass) = int64_t{0};
    Self(BonusTreasure) = Call(Prob, 0.9);
  } else if (obstacle == 6) {
    // Obstacle 6 has three subclasses with equal chances.
    Self(TemplateSubClass) = Call(choose, int64_t{0}, int64_t{1}, int64_t{2});
  } else {
    // Obstacles 1 to 5 share this subclass, so only the Obstacle field tells them apart.
    Self(TemplateSubClass) = int64_t{1};
  }
}

}  // namespace bw::game::dungeon_records
