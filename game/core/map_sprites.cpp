// The `__Map` script asset, first half: the dungeon map's pictures. Each room gets two pictures
// when the level is built (as on the full map, and as once explored), composed once cell by cell
// from its template's object grids (map_picture.h); the level-wide map and door map are composed from the room
// pictures on one work surface kept for the whole game. One map pixel is one 8 x 8 cell of a room;
// a 256-pixel room grid cell is 32 map pixels; the level map is 256 x 256.

#include "game/core/map_picture.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::map_sprites {

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(sprite_delete);
BW_FUNCTION(array_length);
BW_FUNCTION(round);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(RoomTemplates_Parse_GenerateObjGrids);

BW_FUNCTION(Map_GenerateRoomSprite);
BW_FUNCTION(Map_Init);
BW_FUNCTION(Map_GetCoordinate_Small);
BW_FUNCTION(Map_UpdateExploredRooms);
BW_FUNCTION(Map_Clear);

BW_VAR(MapInst);
BW_VAR(MapHidden);
BW_VAR(MapSurface);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(IsBossLevel);
BW_VAR(Rooms);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(MapW);
BW_VAR(MapH);
BW_VAR(Secret);
BW_VAR(TemplateObjGrid);
BW_VAR(OutOfBounds);
BW_VAR(WallsUpper);
BW_VAR(ExtraCeilings);
BW_VAR(MapSpr);
BW_VAR(MapSpr_Visited);
BW_VAR(MapSpr_Doors);
BW_VAR_AS(Map_GenerateRoomSprite_var, "Map_GenerateRoomSprite");
BW_VAR_AS(Map_Init_var, "Map_Init");
BW_VAR_AS(Map_GetCoordinate_Small_var, "Map_GetCoordinate_Small");
BW_VAR_AS(Map_UpdateExploredRooms_var, "Map_UpdateExploredRooms");
BW_VAR_AS(Map_Clear_var, "Map_Clear");

constexpr int kMapSize = 256;

BW_GLOBAL_SCRIPT(__Map) {
  Global(MapInst) = noone;
  Global(MapHidden) = false;
  // No surface: a value that never names a live one.
  Global(MapSurface) = -1;
  Global(Map_GenerateRoomSprite_var) = FunctionValue(Map_GenerateRoomSprite);
  Global(Map_Init_var) = FunctionValue(Map_Init);
  Global(Map_GetCoordinate_Small_var) = FunctionValue(Map_GetCoordinate_Small);
  Global(Map_UpdateExploredRooms_var) = FunctionValue(Map_UpdateExploredRooms);
  Global(Map_Clear_var) = FunctionValue(Map_Clear);
}

// One of the room's two pictures, cell by cell from its object grids, into a new sprite that
// replaces the one the field held.
struct RoomPicture {
  int clearColour, floorColour, wallColour;
  VariableName& field;
};

BW_SCRIPT(Map_GenerateRoomSprite) {
  const Value room = Arg(0);
  const Value level = Global(Level);
  // A boss room (template class 9, subclass 0) outside a boss level gets no map pictures.
  if (!Member(level, IsBossLevel).Truthy() && Call(TemplateCheck, room, 9, 0).Truthy()) return;
  Call(RoomTemplates_Parse_GenerateObjGrids, room);
  const Value record = Member(level, Rooms).Get()[room.Int()];
  const int mapW = Member(record, MapW).Int(), mapH = Member(record, MapH).Int();
  const Value grids = Member(record, TemplateObjGrid);
  const Value outOfBounds = Member(grids, OutOfBounds), wallsUpper = Member(grids, WallsUpper),
              extraCeilings = Member(grids, ExtraCeilings);
  const Value full = Call(surface_create, mapW, mapH);
  const Value explored = Call(surface_create, mapW, mapH);
  const RoomPicture pictures[] = {{2368548, 0, 4210752, MapSpr}, {3939840, 5913600, 8541440, MapSpr_Visited}};
  const Value surfaces[] = {full, explored};
  for (int p = 0; p < 2; ++p) {
    const RoomPicture& picture = pictures[p];
    const Value& surface = surfaces[p];
    MapPicture pixels(*this, mapW, mapH);
    // The outer two rows and columns keep the clear colour; a wall or extra ceiling covers the
    // floor. Each row is written as runs of one colour, each pixel once.
    pixels.Fill(0, 0, mapW, 2, picture.clearColour, 1);
    pixels.Fill(0, mapH - 2, mapW, 2, picture.clearColour, 1);
    for (int y = 2; y < mapH - 2; ++y) {
      const Value outRow = outOfBounds[y], wallRow = wallsUpper[y], ceilingRow = extraCeilings[y];
      int runStart = 0, runColour = picture.clearColour;
      for (int x = 2; x <= mapW; ++x) {
        int colour = picture.clearColour;
        if (x < mapW - 2) {
          if (!outRow[x].Truthy()) colour = picture.floorColour;
          if (wallRow[x].Truthy() || ceilingRow[x].Truthy()) colour = picture.wallColour;
        }
        if (x < mapW && colour == runColour) continue;
        pixels.Fill(runStart, y, x - runStart, 1, runColour, 1);
        runStart = x;
        runColour = colour;
      }
    }
    const Value old = Member(record, picture.field);
    if (Call(sprite_exists, old).Truthy()) Call(sprite_delete, old);
    Member(record, picture.field) = pixels.MakeSprite(surface, mapW, mapH);
    Call(surface_free, surface);
  }
}

BW_SCRIPT(Map_Init) {
  if (!Call(surface_exists, Global(MapSurface)).Truthy()) Global(MapSurface) = Call(surface_create, kMapSize, kMapSize);
  const Value surface = Global(MapSurface);
  Call(surface_set_target, surface);
  Call(draw_clear_alpha, 0, 0);
  const Value level = Global(Level);
  const Value rooms = Member(level, Rooms);
  const int n = Call(array_length, rooms).Int();
  const bool bossLevel = Member(level, IsBossLevel).Truthy();
  const bool mine = Member(level, Index) == 10;
  // Rooms of class 4 or 5, subclass 1, and boss rooms outside a boss level, are never on the map;
  // the mine's lower rows and one of its upper rooms are left off the picture but keep their doors.
  auto excludedEverywhere = [&](int i) {
    return Call(TemplateCheck, i, 4, 1).Truthy() || Call(TemplateCheck, i, 5, 1).Truthy() ||
           (!bossLevel && Call(TemplateCheck, i, 9, 0).Truthy());
  };
  for (int i = 0; i < n; ++i) {
    const Value room = rooms[i];
    const Value gridX = Member(room, GridX), gridY = Member(room, GridY);
    const bool hiddenMineRoom =
        mine && (gridY >= 5 || (gridY == 4 && gridX != 4 && gridX != 5) || (gridX == 5 && gridY == 1));
    if (Member(room, Secret) == -1 && !excludedEverywhere(i) && !hiddenMineRoom) {
      const Value sprite = Member(room, MapSpr);
      if (Call(sprite_exists, sprite).Truthy()) Call(draw_sprite, sprite, 0, Member(room, MapX), Member(room, MapY));
    }
  }
  const Value all = Member(level, Map_Sprite_All);
  if (Call(sprite_exists, all).Truthy()) Call(sprite_delete, all);
  Member(level, Map_Sprite_All) = Call(sprite_create_from_surface, surface, 0, 0, kMapSize, kMapSize, false, false, 0, 0);
  Call(draw_clear_alpha, 0, 0);
  // Door marks: secret rooms and the hidden mine rooms keep theirs.
  for (int i = 0; i < n; ++i) {
    if (excludedEverywhere(i)) continue;
    const Value room = rooms[i];
    const Value doors = Member(room, MapSpr_Doors);
    if (Call(sprite_exists, doors).Truthy()) Call(draw_sprite, doors, 0, Member(room, MapX), Member(room, MapY));
  }
  const Value doorsAll = Member(level, Map_Sprite_Doors_All);
  if (Call(sprite_exists, doorsAll).Truthy()) Call(sprite_delete, doorsAll);
  Member(level, Map_Sprite_Doors_All) =
      Call(sprite_create_from_surface, surface, 0, 0, kMapSize, kMapSize, false, false, 0, 0);
  // The work surface stays for later builds and the explored map.
  Call(surface_reset_target);
}

// Level pixels to the HUD's quarter-size map (one small-map pixel per 32 level pixels).
BW_SCRIPT(Map_GetCoordinate_Small) { Return(Call(round, Arg(0) / 32)); }

}  // namespace bw::game::map_sprites
