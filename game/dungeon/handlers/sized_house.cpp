// A house whose size follows the object's rectangle: a roof of one of six looks over its upper
// part, a front wall of one of four looks with a door frame in its middle, the house door tied to
// its interior room, and three blockers that leave the way up to the door.

#include "game/core/routine.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::sized_house {

using namespace template_objects;

BW_FUNCTION(ForcedObj_HouseInterior);
BW_FUNCTION(ForcedObj_HouseDoor);
BW_FUNCTION(floor);

BW_VAR(TMID_Tiles_Higher);

// (room, pass): gid 94
BW_SCRIPT(ForcedObj_SizedHouse) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const double tilesW = o.TilesW.Real(), tilesH = o.TilesH.Real();
  Value walls = o.Property("Walls");
  const Value roof = o.Property("Roof");
  // Wall look 1 is kept only at a width of exactly 12 tiles; any other width falls back to look 0.
  // The change must come before the wall branch below, which also passes the look on to the door.
  // A missing property is -1, which matches no branch, so neither front wall nor door is made.
  if (walls == 1 && !(o.TilesW == 12)) walls = 0;

  const Value roofBottomY = o.BottomY - 24, wallY = o.BottomY - 16;
  // Half the width is rounded down to whole tiles, then two tiles are taken off to centre the
  // four-tile frame. At 12 tiles: 8 * 6 - 16 = 32 pixels from the left edge.
  const Value doorFrameX = o.PosX + Value(8) * Call(floor, o.TilesW / 2) - 16;
  const Value doorFrameY = o.BottomY - 32;
  // At 12 tiles the frame starts at tile 4, so this is 12 - 4 - 3 = 5 and the right block is 12 -
  // 5 - 2 = 5. The 2 left between them is the width of the door.
  const Value leftBlockW = o.TilesW - (doorFrameX - o.PosX) / 8 - 3;
  const Value rightBlockW = o.TilesW - leftBlockW - 2;
  const Value higher = Global(TMID_Tiles_Higher);

  if (roof == 0 || roof == 1 || roof == 2 || roof == 6) {
    // The four looks share one layout and differ only in where their tiles start in the tileset,
    // so each stamp below is an offset from rc and rr.
    const int rc = roof == 1 ? 7 : roof == 6 ? 18 : 0;
    const int rr = roof == 2 ? 84 : roof == 6 ? 79 : 76;
    o.Stamp(higher, o.PosX, o.PosY, rc, rr, 3, 1);
    // The left and right edges take three columns each, which leaves tilesW - 6 for the middle.
    // RightX is the left edge of the last column, hence RightX - 16 for a three-wide edge.
    for (int i = 0; i < tilesW - 6; ++i) {
      o.Stamp(higher, o.PosX + 24 + 8 * i, o.PosY, rc + 3, rr);
      o.Stamp(higher, o.PosX + 24 + 8 * i, o.BottomY - 48, rc + 3, rr + 2, 1, 4);
    }
    o.Stamp(higher, o.RightX - 16, o.PosY, rc + 4, rr, 3, 1);
    // Rows 1 to tilesH - 8 repeat; the four rows from BottomY - 48 close the roof. With a height
    // of 10, row 0 is the top, 1 and 2 repeat, 3 to 6 close it, the wall takes 7 and 8, and row 9
    // stays free.
    for (int j = 0; j < tilesH - 8; ++j) {
      o.Stamp(higher, o.PosX, o.PosY + 8 + 8 * j, rc, rr + 1, 3, 1);
      o.Stamp(higher, o.RightX - 16, o.PosY + 8 + 8 * j, rc + 4, rr + 1, 3, 1);
    }
    o.Stamp(higher, o.PosX, o.BottomY - 48, rc, rr + 2, 3, 4);
    o.Stamp(higher, o.RightX - 16, o.BottomY - 48, rc + 4, rr + 2, 3, 4);
    for (int j = 0; j < tilesH - 8; ++j)
      for (int i = 0; i < tilesW - 6; ++i) o.Stamp(higher, o.PosX + 24 + 8 * i, o.PosY + 8 + 8 * j, rc + 3, rr + 1);
    o.Stamp(o.TmDecor, o.PosX + 24, o.PosY + 8, 7, rr + 6);
    o.Stamp(o.TmDecor, o.RightX - 24, o.PosY + 8, 7, rr + 6);
    o.Stamp(o.TmDecor, o.PosX + 24, o.BottomY - 56, 7, rr + 6);
    o.Stamp(o.TmDecor, o.RightX - 24, o.BottomY - 56, 7, rr + 6);
  } else if (roof == 3 || roof == 4) {
    // Both looks use the same one-tile border. Look 3 alternates two middle columns, 8 and 9,
    // where look 4 repeats column 12.
    const bool three = roof == 3;
    o.Stamp(higher, o.PosX, o.PosY, three ? 7 : 11, three ? 84 : 82);
    for (int i = 0; i < tilesW - 2; ++i) {
      o.Stamp(higher, o.PosX + 8 + 8 * i, o.PosY, three ? 8 + i % 2 : 12, three ? 84 : 82);
      o.Stamp(higher, o.PosX + 8 + 8 * i, roofBottomY, three ? 8 + i % 2 : 12, three ? 87 : 84);
    }
    o.Stamp(higher, o.RightX, o.PosY, three ? 10 : 13, three ? 84 : 82);
    for (int j = 0; j < tilesH - 4; ++j) {
      o.Stamp(higher, o.PosX, o.PosY + 8 + 8 * j, three ? 7 : 11, three ? 85 : 83);
      o.Stamp(higher, o.RightX, o.PosY + 8 + 8 * j, three ? 10 : 13, three ? 85 : 83);
    }
    // The side loop above runs one row too far for the edge and also writes this row, so the
    // bottom corners must be stamped after it.
    o.Stamp(higher, o.PosX, roofBottomY, three ? 7 : 11, three ? 87 : 84);
    o.Stamp(higher, o.RightX, roofBottomY, three ? 10 : 13, three ? 87 : 84);
    // Stops one row sooner than the side loop, at row tilesH - 5, so that the fill does not
    // overwrite the bottom edge already stamped at roofBottomY.
    for (int j = 0; j < tilesH - 5; ++j)
      for (int i = 0; i < tilesW - 2; ++i)
        o.Stamp(higher, o.PosX + 8 + 8 * i, o.PosY + 8 + 8 * j, three ? 8 + i % 2 : 12, three ? 85 + j % 2 : 83);
  }

  const int group = Member(Global(Level), Index).Get() == 10 ? 5 : 4;
  const bool hasGroup = Member(Global(Level), Index).Get() == 6 || Member(Global(Level), Index).Get() == 10;
  // Only levels with Index 6 (group 4) and 10 (group 5) ask for an interior. Elsewhere the door
  // receives an empty Value. The 4 that group holds on other levels is never used.
  const Value interior = hasGroup ? Call(ForcedObj_HouseInterior, o.Props, group, 1) : Value();

  // The door is two tiles wide inside the four-tile frame, so it starts one tile in.
  const Value doorX = doorFrameX + 8;
  if (walls == 0 || walls == 1) {
    const int wallRow = walls == 0 ? 76 : 84;
    o.Stamp(o.TmWalls, o.PosX, wallY, 0, wallRow + 6, 1, 2);
    for (int i = 0; i < tilesW - 2; ++i) o.Stamp(o.TmWalls, o.PosX + 8 + 8 * i, wallY, 1 + i % 2, wallRow + 6, 1, 2);
    o.Stamp(o.TmWalls, o.RightX, wallY, 6, wallRow + 6, 1, 2);
    o.Stamp(o.TmDecor, doorFrameX, doorFrameY, 14, wallRow, 4, 5);
    Call(ForcedObj_HouseDoor, o.room, o.pass, doorX, wallY, interior, walls == 0 ? 0 : 1, false);
    o.Stamp(o.TmDecor, doorFrameX - 24, wallY, 8, wallRow + 6, 3, 2);
    o.Stamp(o.TmDecor, doorFrameX + 32, wallY, 8, wallRow + 6, 3, 2);
  } else if (walls == 2) {
    // These fixed offsets fill a front of 12 tiles: 4, 1, 2, 1 and 4 columns. The two-tile piece
    // at 40 then lies at doorX, since 32 + 8 = 40.
    o.Stamp(o.TmWalls, o.PosX, wallY, 7, 88, 4, 2);
    o.Stamp(o.TmWalls, o.PosX + 32, wallY, 10, 88, 1, 2);
    o.Stamp(o.TmWalls, o.PosX + 56, wallY, 7, 88, 1, 2);
    o.Stamp(o.TmWalls, o.PosX + 40, wallY, 11, 87, 2, 2);
    Call(ForcedObj_HouseDoor, o.room, o.pass, doorX, wallY, interior, 0, true);
    o.Stamp(o.TmWalls, o.RightX - 24, wallY, 7, 88, 4, 2);
  } else if (walls == 3) {
    o.Stamp(o.TmWalls, o.PosX, wallY, 11, 85, 1, 2);
    for (int i = 0; i < tilesW - 2; ++i) o.Stamp(o.TmWalls, o.PosX + 8 + 8 * i, wallY, 12, 85, 1, 2);
    o.Stamp(o.TmDecor, doorFrameX, doorFrameY, 14, 76, 4, 5);
    Call(ForcedObj_HouseDoor, o.room, o.pass, doorX, wallY, interior, Value(), false);
    o.Stamp(o.TmWalls, o.RightX, wallY, 13, 85, 1, 2);
    // Counts the columns between the frame and the last one. At 12 tiles: (88 - 32 - 32) / 8 = 3.
    const double run = ((o.RightX - doorFrameX - 32) / 8).Real();
    for (int i = 0; i < run; ++i) o.Stamp(o.TmDecor, doorFrameX + 32 + 8 * i, wallY, 13, 87, 1, 2);
  }

  const Value layer = o.Layer("Objs_");
  // The side blockers cover rows 1 to tilesH - 2, leaving the roof's top row and the bottom row
  // open.
  o.Blocker(layer, o.PosX, o.PosY + 8, leftBlockW, o.TilesH - 2);
  o.Blocker(layer, doorFrameX + 24, o.PosY + 8, rightBlockW, o.TilesH - 2);
  // Closes only rows 1 and 2 of the door's columns, so the way to the door from below stays open.
  o.Blocker(layer, doorX, o.PosY + 8, 2, 2);
}

}  // namespace bw::game::sized_house
