// A house of one fixed shape, laid out for an object 10 tiles wide and high: an outer roof, a
// middle part reaching further down with walls on both sides, the house door with picture 2 at
// the bottom middle tied to its interior room, and five blockers.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::fixed_house {

using namespace template_objects;

BW_FUNCTION(ForcedObj_HouseInterior);
BW_FUNCTION(ForcedObj_HouseDoor);

BW_VAR(TMID_Tiles_Highest);

// (room, pass): gid 214
BW_SCRIPT(ForcedObj_FixedHouse) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value H = Global(TMID_Tiles_Highest), W = o.TmWalls;
  const Value px = o.PosX, py = o.PosY, rx = o.RightX, by = o.BottomY;
  o.Stamp(H, px, py, 18, 89);
  for (int i = 0; i <= 7; ++i) o.Stamp(H, px + 8 + 8 * i, py, 19, 89);
  o.Stamp(H, rx, py, 20, 89);
  for (int j = 0; j <= 2; ++j) {
    o.Stamp(H, px, py + 8 + 8 * j, 18, 90);
    o.Stamp(H, rx, py + 8 + 8 * j, 20, 90);
  }
  o.Stamp(W, px + 16, by - 32, 18, 90);
  o.Stamp(W, rx - 16, by - 32, 20, 90);
  o.Stamp(W, px, py + 32, 18, 91);
  o.Stamp(W, px + 16, by - 24, 18, 91);
  o.Stamp(W, rx, py + 32, 20, 91);
  o.Stamp(W, rx - 16, by - 24, 20, 91);
  for (int i = 0; i <= 3; ++i) o.Stamp(H, px + 24 + 8 * i, by - 24, 19, 91);
  o.Stamp(W, px + 8, py + 32, 19, 91);
  o.Stamp(W, px + 16, py + 32, 17, 90);
  o.Stamp(W, rx - 8, py + 32, 19, 91);
  o.Stamp(W, rx - 16, py + 32, 17, 89);
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 7; ++i) o.Stamp(H, px + 8 + 8 * i, py + 8 + 8 * j, 19, 90);
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 3; ++i) o.Stamp(H, px + 24 + 8 * i, py + 32 + 8 * j, 19, 90);
  o.Stamp(W, px, by - 32, 15, 89, 2, 3);
  o.Stamp(W, rx - 8, by - 32, 15, 89, 2, 3);
  o.Stamp(W, px + 16, by - 16, 15, 89, 2, 3);
  o.Stamp(W, rx - 24, by - 16, 15, 89, 2, 3);
  o.Stamp(W, px + 32, by - 16, 15, 86, 2, 1);
  o.Stamp(W, px + 32, by - 8, 17, 91);
  o.Stamp(W, px + 40, by - 8, 17, 91);

  const Value interior = Call(ForcedObj_HouseInterior, o.Props, 4, 1);
  Call(ForcedObj_HouseDoor, o.room, o.pass, px + 32, by - 16, interior, 2, true);

  const Value layer = o.Layer("Objs_");
  o.Blocker(layer, px, py + 8, 4, o.TilesH - 3);
  o.Blocker(layer, rx - 24, py + 8, 4, o.TilesH - 3);
  o.Blocker(layer, px + 32, py + 8, 2, 2);
  o.Blocker(layer, px + 16, by - 8, 2, 2);
  o.Blocker(layer, rx - 24, by - 8, 2, 2);
}

}  // namespace bw::game::fixed_house
