// Spike floors: the template's spike rectangles drawn as a checkerboard of the
// two spike tiles, their water cleared. A class-6 room whose obstacles include
// spikes gets every rectangle; other rooms get them by chance, more often on
// later levels, away from doors and carpets.

#include <cmath>

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::special_spike_floors {

// Decides once per room whether spikes are allowed, then tests each of the template's rectangles
// and writes the accepted ones straight into the floor tilemap. Because rectangles can be refused
// one by one, a true result does not prove that a tile changed. The SpawnedWater,
// SpawnedMovingFloors and SpawnedCarpets globals are only read here, so whatever sets them has to
// run earlier to have an effect.
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(TemplateClass);
BW_VAR(Section_ID);
BW_VAR(Secret);
BW_VAR(SpecialObject);
BW_VAR(Switch);
BW_VAR(Action);
BW_VAR(Spikes);
BW_VAR(SpikeTileID);
BW_VAR(SpawnedWater);
BW_VAR(SpawnedMovingFloors);
BW_VAR(SpawnedCarpets);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(Prob);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(CornersOnCarpet);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(tilemap_set_at_pixel);

namespace {
constexpr int32_t oDoor = 65;
}  // namespace

// (RoomIndex): false when the room gets no spike floors; true once its
// rectangles were weighed.
BW_SCRIPT(SpawnSpikes) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  const Value levelIndex = Member(level, Index);
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  const Value tmpl = Member(room, Template);
  bool fillAll = false;

  if (Member(room, TemplateClass).Get() == 6) {
    if (!Call(ObstacleClassCheck, roomIndex, 2).Truthy()) {
      Return(false);
      return;
    }
    // Skips the chance, carpet and door tests below; the used-space test still applies to these
    // rooms.
    fillAll = true;
  } else {
    if (!Call(variable_struct_exists, tmpl, "Spikes").Truthy()) {
      Return(false);
      return;
    }
    const int32_t n = levelIndex.Int();
    // The chance grows with the level index: index 6 passes 0.5 + 6/30 = 0.7 to Prob, and index 15
    // reaches 1. The chain stops at the first match, so Prob is not called on the five excluded
    // levels.
    if (n == 1 || n == 2 || n == 3 || n == 5 || n == 9 || !Call(Prob, Value(0.5) + levelIndex / Value(30)).Truthy() ||
        Member(room, Section_ID).Get() != 0 || Member(room, Secret).Get() != -1 ||
        Call(TemplateCheck, roomIndex, 9, 0, Value()).Truthy() || Global(SpawnedWater).Get().Truthy() ||
        Global(SpawnedMovingFloors).Get().Truthy() || Member(room, SpecialObject).Get() == 1 ||
        Member(room, SpecialObject).Get() == 3 || Member(Member(room, Switch).Get(), Action).Get() == 2) {
      Return(false);
      return;
    }
  }

  // A class-6 template without a spike list has nothing to fill.
  const Value spikes = Call(variable_struct_exists, tmpl, "Spikes").Truthy() ? Member(tmpl, Spikes).Get() : Value();
  const int32_t count = Call(array_length, spikes).Int();
  if (count == 0) {
    Return(false);
    return;
  }
  const Value sectionId = Member(room, Section_ID);
  const Value tiles = Global(SpikeTileID);
  // True when an oDoor instance's bounding box touches the rectangle, whose corners are in pixels.
  auto door = [&](const Value &x1, const Value &y1, const Value &x2, const Value &y2) {
    return Call(collision_rectangle, x1, y1, x2, y2, oDoor, false, true) != noone;
  };
  for (int32_t s = 0; s < count; ++s) {
    const Value rect = spikes[s];
    const Value sx = Member(room, x).Get() + Member(rect, x).Get();
    const Value sy = Member(room, y).Get() + Member(rect, y).Get();
    // The far corner is inclusive, hence the minus one: sx 64 with width 32 gives sx2 95, and w is
    // 4 tiles.
    const Value sx2 = sx + Member(rect, width).Get() - Value(1), sy2 = sy + Member(rect, height).Get() - Value(1);
    const int32_t w = (Member(rect, width).Get() / Value(8)).Int(), h = (Member(rect, height).Get() / Value(8)).Int();
    const Value floorTM = Call(GetFloorLevelTMID, "Tiles_Floor", sx, sy);
    const Value inSection = Call(InSectionArea, roomIndex, sx, sy, sectionId, true);
    if (!fillAll) {
      // Drawn anew for each rectangle, so a room may get only some of them; index 6 gives 0.6.
      if (!Call(Prob, Value(0.4) + levelIndex / Value(30)).Truthy()) continue;
      if (Global(SpawnedCarpets).Get().Truthy() && Call(CornersOnCarpet, floorTM, sx, sy, sx2, sy2) > Value(0))
        continue;
      // Looks for doors in a strip 24 pixels, or three tiles, deep along each of the four sides.
      if (door(sx, sy - Value(24), sx2, sy) || door(sx, sy2 + Value(1), sx2, sy2 + Value(24)) ||
          door(sx - Value(24), sy, sx, sy2) || door(sx2 + Value(1), sy, sx2 + Value(24), sy2))
        continue;
    }
    // Must come before the water is cleared, so that a refused rectangle leaves both tilemaps as
    // they were.
    if (Call(UsedSpaceConflict, roomIndex, sx, sy, sx2, sy2, 2, inSection).Truthy()) continue;
    Call(ClearTileBlock, Call(GetFloorLevelTMID, "Tiles_Water", sx, sy), sx, sy, w, h, 0);
    for (int32_t j = 0; j < h; ++j) {
      for (int32_t k = 0; k < w; ++k) {
        const Value tx = sx + Value(k * 8), ty = sy + Value(j * 8);
        // Parity comes from the absolute position, not from j and k, so neighbouring rectangles
        // continue one pattern. At tx 72, ty 64 the columns are 9 and 8, odd and even, giving
        // tiles[1]; at 72, 72 both are odd, giving tiles[0]. This relies on positions being
        // non-negative multiples of 8.
        const bool oddX = std::fmod(tx.Real() / 8, 2) == 1, oddY = std::fmod(ty.Real() / 8, 2) == 1;
        Call(tilemap_set_at_pixel, floorTM, tiles[oddX != oddY ? 1 : 0], tx, ty);
      }
    }
  }
  Return(true);
}

}  // namespace bw::game::special_spike_floors
