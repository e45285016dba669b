// The `__Map` script asset, second half: the explored map, re-composed from the visited rooms'
// pictures (never cell by cell) whenever the hero enters a room, with the count of explored rooms
// that the item rules read; and the clean-up of every map sprite of a level.

#include "game/core/routine.h"

namespace bw::game::map_explored {

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(sprite_delete);
BW_FUNCTION(is_struct);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(TemplateCheck);

BW_VAR(MapSurface);
BW_VAR(LargeMapItems);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(RoomsVisted);
BW_VAR(RoomsVistedPercent);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(Visited);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(MapSpr);
BW_VAR(MapSpr_Visited);
BW_VAR(MapSpr_Doors);

constexpr int kMapSize = 256;

BW_SCRIPT(Map_UpdateExploredRooms) {
  if (!Call(surface_exists, Global(MapSurface)).Truthy()) Global(MapSurface) = Call(surface_create, kMapSize, kMapSize);
  const Value surface = Global(MapSurface);
  Call(surface_set_target, surface);
  Call(draw_clear_alpha, 0, 0);
  const Value level = Global(Level);
  const Value rooms = Member(level, Rooms);
  const bool pastLevelZero = Member(level, Index) > 0;
  // Recounted from scratch, never incremented: entering a visited room again changes nothing.
  Member(level, RoomsVisted) = 0;
  for (int i = 0; Value(i) < Member(level, RoomCount); ++i) {
    const Value room = rooms[i];
    if (!Member(room, Visited).Truthy()) continue;
    // Rooms of class 4 or 5, subclass 1, count for nothing past level 0 (RoomCount still holds them).
    if (pastLevelZero && (Call(TemplateCheck, i, 4, 1).Truthy() || Call(TemplateCheck, i, 5, 1).Truthy())) continue;
    // A visited room without a picture draws nothing but is counted.
    const Value sprite = Member(room, MapSpr_Visited);
    if (Call(sprite_exists, sprite).Truthy()) Call(draw_sprite, sprite, 0, Member(room, MapX), Member(room, MapY));
    Member(level, RoomsVisted) += 1;
  }
  Member(level, RoomsVistedPercent) = Member(level, RoomsVisted).Get() / Member(level, RoomCount).Get();
  const Value explored = Member(level, Map_Sprite_Explored);
  if (Call(sprite_exists, explored).Truthy()) Call(sprite_delete, explored);
  Member(level, Map_Sprite_Explored) =
      Call(sprite_create_from_surface, surface, 0, 0, kMapSize, kMapSize, false, false, 0, 0);
  Call(draw_clear_alpha, 0, 0);
  for (int i = 0; Value(i) < Member(level, RoomCount); ++i) {
    const Value room = rooms[i];
    if (!Member(room, Visited).Truthy()) continue;
    const Value doors = Member(room, MapSpr_Doors);
    if (Call(sprite_exists, doors).Truthy()) Call(draw_sprite, doors, 0, Member(room, MapX), Member(room, MapY));
  }
  const Value doorsExplored = Member(level, Map_Sprite_Doors_Explored);
  if (Call(sprite_exists, doorsExplored).Truthy()) Call(sprite_delete, doorsExplored);
  Member(level, Map_Sprite_Doors_Explored) =
      Call(sprite_create_from_surface, surface, 0, 0, kMapSize, kMapSize, false, false, 0, 0);
  Call(surface_reset_target);
}

BW_SCRIPT(Map_Clear) {
  const Value level = Global(Level);
  if (Call(is_struct, level).Truthy()) {
    // The fields keep their handles; sprite handles are never reused, so they name no sprite after.
    auto deleteSprite = [&](const Value& sprite) {
      if (Call(sprite_exists, sprite).Truthy()) Call(sprite_delete, sprite);
    };
    deleteSprite(Member(level, Map_Sprite_All));
    deleteSprite(Member(level, Map_Sprite_Explored));
    deleteSprite(Member(level, Map_Sprite_Doors_All));
    deleteSprite(Member(level, Map_Sprite_Doors_Explored));
    const Value rooms = Member(level, Rooms);
    for (int i = 0; Value(i) < Member(level, RoomCount); ++i) {
      const Value room = rooms[i];
      deleteSprite(Member(room, MapSpr));
      deleteSprite(Member(room, MapSpr_Visited));
      deleteSprite(Member(room, MapSpr_Doors));
    }
  }
  // The work surface is kept for the next level.
  Call(ds_list_clear, Global(LargeMapItems));
}

}  // namespace bw::game::map_explored
