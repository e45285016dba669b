// The `__Dungeon_Draw_Walls` script asset: a room's outline walls painted on each floor level from
// its template's wall pieces, the floor trims along their feet, and the invisible wall instances
// that make them solid; then the common walls (plain walls, wall lines, block fields) and the walls
// of the section the room asks for.

#include "game/core/routine.h"

namespace bw::game::walls {

// Turns the object lists of a room's template into tiles and wall instances, with each object's
// gid deciding what it becomes. The entry script builds one WallPainter around the room, its
// template and the level, then runs the outline, the common walls and the section walls in that
// order on shared wall tilemaps, so later tiles replace earlier ones in the same cell. Outline
// pieces also send trims through DrawFloorTrim, which tests the floor tilemaps, so the floors have
// to be painted beforehand. Object positions are pixels relative to the room, and tiles are 8
// pixels wide.
BW_FUNCTION(GetTileID);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(DrawTileBlockRotate);
BW_FUNCTION(DrawFloorTrim);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(floor);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Doors);
BW_VAR(Position);
BW_VAR(Template);
BW_VAR(TemplateClass);
BW_VAR(Section_ID);
BW_VAR(Section_WallType);
BW_VAR(ForcedTheme);
BW_VAR(Switch);
BW_VAR(Inst);
BW_VAR(Moved);
BW_VAR(TMID);
BW_VAR(WallsUpper);
BW_VAR(WallsLower);
BW_VAR(WallsCommon);
BW_VAR(SpawnedBlocks);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Walls_Lower);
BW_VAR(gid);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

constexpr int kBlockObject = 287;
constexpr int kSwitchBlockObject = 261;

// An object without a gid becomes -1, which lies outside every gid range tested in the outline, so
// it paints nothing and gets no instance.
int Gid(const Value& g) { return int(g.Kind() == KIND_UNDEFINED ? -1 : g.Real()); }

// (x / 8) mod 2 of a pixel, as the script's real remainder of a whole number.
int Parity(double px) {
  // The cast drops the fraction of the half cell: 280 is cell 35, and 35 - 2 * 17 gives 1, while
  // 288 is cell 36 and gives 0.
  const double cell = px / 8;
  return int(cell - 2 * double(int64_t(cell / 2)));
}

}  // namespace

// (pass, x, y, column, row): a trim tile only over a floor tile; the water under it is emptied.
BW_SCRIPT(DrawFloorTrim) {
  const bool upper = Arg(0) == 0;
  const Value floorMap = upper ? Global(TMID_Floor_Upper) : Global(TMID_Floor_Lower);
  const Value waterMap = upper ? Global(TMID_Water_Upper) : Global(TMID_Water_Lower);
  const Value px = Arg(1), py = Arg(2);
  // Tile 0 means there is no floor here, so trims never spill outside it. A trim already placed is
  // not 0, which lets a later trim replace it; the outline's corner trims depend on this.
  if (Call(tilemap_get_at_pixel, floorMap, px, py) == 0) return;
  Call(tilemap_set_at_pixel, floorMap, Call(GetTileID, Arg(3), Arg(4)), px, py);
  Call(tilemap_set_at_pixel, waterMap, 0, px, py);
}

namespace {

// Built by aggregate initialisation in the entry script, so the order of these members must match
// the initialiser there. r is the room's struct, t its template, and room the index of that struct
// in Rooms.
struct WallPainter {
  RoutineFrame& f;
  Value room, r, t;
  int level;

  void Outline() {
    const Value lv = f.Global(Level);
    // Set-B pieces get wall instances only when the room has a door on the upper floor.
    bool upperDoor = false;
    const Value planDoors = f.Member(f.Member(lv, DungeonTemplate).Get(), Rooms).Get()[room.Int()];
    // The plan supplies the number of doors but the positions come from the room's own list, so
    // that list needs at least as many entries. Positions up to 12 count as upper-floor doors: 3
    // qualifies, 15 does not.
    const int planDoorCount = f.Call(array_length, f.Member(planDoors, Doors).Get()).Int();
    const Value doors = f.Member(r, Doors);
    for (int i = 0; i < planDoorCount; ++i) {
      if (f.Member(doors[i], Position).Get() <= 12) {
        upperDoor = true;
        break;
      }
    }
    const Value cls = f.Member(r, TemplateClass);
    // Decides whether set-A pieces become solid. Class 6 never gets them, and class 7 only from
    // Section_ID 25 up: section 26 has them, section 3 does not. The tiles are painted either way.
    const bool classFlag = !(cls == 6) && !(cls == 7 && f.Member(r, Section_ID).Get() < 25);

    // WallsLower is optional and its absence drops the second pass, whereas WallsUpper is read
    // without a check and must exist.
    const bool lower = f.Call(variable_struct_exists, t, "WallsLower").Truthy();
    for (int pass = 0; pass < (lower ? 2 : 1); ++pass) Pass(pass, upperDoor, classFlag);
  }

  void Pass(int pass, bool upperDoor, bool classFlag) {
    const Value objects = pass == 0 ? f.Member(t, WallsUpper).Get() : f.Member(t, WallsLower).Get();
    const Value tilemap = pass == 0 ? f.Global(TMID_Walls_Upper).Get() : f.Global(TMID_Walls_Lower).Get();
    const Value layer = pass == 0 ? "Objs_Upper" : "Objs_Lower";
    // Theme origin of the pass.
    int tc = 0, tr = 4 + (level - 1) * 6;
    if (level == 0) tr = 4;
    if (level == 13) tc = 118, tr = 4 + 12 * 6 + 12;
    const Value forced = f.Member(r, ForcedTheme);
    // A forced theme overrides the level's origin, level 13 included, and counts from 0: theme 2
    // gives row 16, the same as level 3. Themes above 11 move to column 101, so 12 gives column
    // 101, row 76.
    if (!(forced == -1)) {
      tc = forced > 11 ? 101 : 0;
      tr = 4 + forced.Int() * 6;
    }
    // Trims follow the level and ignore the forced theme. The first row used is trim + 2, so level
    // 0's base of -2 still lands on row 0. The upper pass uses rows trim + 2 and + 3, the lower
    // pass the two after them.
    const int trim = level == 13 ? 70 : 4 + (level - 1) * 6;
    const int p = 2 * pass;
    const int n = f.Call(array_length, objects).Int();
    const Value rx = f.Member(r, x), ry = f.Member(r, y);

    // The list is walked three times so the result does not depend on the template's order:
    // straight runs first, then corners over them, then the room corners' single trims over
    // whatever trims the runs left in those cells.
    for (int loop = 1; loop <= 3; ++loop) {
      for (int i = 0; i < n; ++i) {
        const Value o = objects[i];
        const int g = Gid(f.Call(variable_struct_get, o, "gid"));
        const double px = (rx + f.Member(o, x).Get()).Real(), py = (ry + f.Member(o, y).Get()).Real();
        int oc = tc, orow = tr;
        // Any LavaPit value except -1 counts, even 0. It replaces the wall origin of this piece
        // only, beating both level and forced theme, while its trims stay with the level.
        if (!(f.Call(GetPropertyValue, f.Call(variable_struct_get, o, "properties"), "LavaPit") == -1)) oc = 84, orow = 94;
        // The lower pass uses the same layout 17 columns further right, so a lava top run there
        // starts at 84 + 17 + 6 = 107.
        const int bc = oc + 17 * pass;
        auto wallInstance = [&](double w, double h, int position) {
          // Gids 17 to 28 are set A, 9 to 16 and 29 to 32 set B. Both sets paint alike and differ
          // only in the condition for becoming solid. The upper-door test holds for set B in the
          // lower pass too.
          const bool setA = g >= 17 && g <= 28, setB = (g >= 9 && g <= 16) || (g >= 29 && g <= 32);
          if ((setA && classFlag) || (setB && upperDoor))
            f.Call(WallObj_Create, layer, px, py, w, h, position, g);
        };
        auto trimAt = [&](double cx, double cy, int column, int row) { f.Call(DrawFloorTrim, pass, cx, cy, column, row); };
        if (loop == 1 && g >= 25 && g <= 32) {
          const double w = f.Member(o, width).Real() / 8, h = f.Member(o, height).Real() / 8;
          // Both run sets fold onto the same four pieces: 28 and 32 each give 3, a top run.
          const int piece = (g - 25) % 4;  // 0 bottom, 1 left, 2 right, 3 top
          if (piece == 3 || piece == 0) {
            for (int k = 0; k < w; ++k) {
              const double cx = px + 8 * k;
              // Alternates two neighbouring tile columns by absolute position, so adjoining runs
              // keep one pattern: x 280 takes the first column and 288, a multiple of 16, the
              // second. This is the reverse of Parity, which gives 1 and 0 there.
              const int sixteen = (int64_t(cx) % 16 == 0) ? 1 : 0;
              if (piece == 3) {
                f.Call(DrawTileBlock, tilemap, cx, py, bc + 6 + sixteen, orow, 1, 3);
                trimAt(cx, py + 24, 44 + Parity(cx), trim + 2 + p);
              } else {
                f.Call(DrawTileBlock, tilemap, cx, py, bc + 9 + sixteen, orow + 2, 1, 3);
                trimAt(cx, py - 8, 44 + Parity(cx), trim + 3 + p);
              }
            }
          } else {
            for (int k = 0; k < h; ++k) {
              const double cy = py + 8 * k;
              const int sixteen = (int64_t(cy) % 16 == 0) ? 1 : 0;
              if (piece == 1) {
                f.Call(DrawTileBlock, tilemap, px, cy, bc + 6, orow + 3 + sixteen, 3, 1);
                // Walls are three tiles thick, so the floor beside a left wall begins 24 pixels
                // in; for a right wall it is the cell just before the piece.
                trimAt(px + 24, cy, 46, trim + 2 + p + Parity(cy));
              } else {
                f.Call(DrawTileBlock, tilemap, px, cy, bc + 8, orow + sixteen, 3, 1);
                trimAt(px - 8, cy, 47, trim + 2 + p + Parity(cy));
              }
            }
          }
          static constexpr int kPositions[4] = {2, 3, 4, 1};
          wallInstance(w, h, kPositions[piece]);
        } else if (loop == 2 && g >= 9 && g <= 24) {
          // Room corners 9-12 and 17-20 by angle; jutting corners 13-16 and 21-24.
          const int m = (g - 9) % 4;  // bottom-left, bottom-right, top-left, top-right
          const bool jutting = (g >= 13 && g <= 16) || (g >= 21 && g <= 24);
          static constexpr int kCornerPositions[4] = {8, 9, 6, 7};
          if (!jutting) {
            static constexpr int kAngles[4] = {90, 180, 0, 270};
            if (kAngles[m] == 0)
              f.Call(DrawTileBlock, tilemap, px, py, bc, orow, 3, 3);
            else
              f.Call(DrawTileBlockRotate, tilemap, px, py, bc, orow, 3, 3, kAngles[m]);
          } else {
            // Floor to the right and above (m 0), left and above (1), right and below (2), left and below (3).
            const bool below = m >= 2, right = m == 0 || m == 2;
            // Jutting corners have four blocks of their own instead of turns. Gid 22, for example,
            // has m 1, with floor to the left and above, and takes columns from bc + 14 and rows
            // from orow + 3.
            f.Call(DrawTileBlock, tilemap, px, py, bc + (right ? 11 : 14), orow + (below ? 0 : 3), 3, 3);
            // (tx, ty) is the floor cell diagonally off the corner. It gets its own trim, then the
            // loop adds three along the horizontal side and three along the vertical one, seven in
            // all.
            const double tx = right ? px + 24 : px - 8, ty = below ? py + 24 : py - 8;
            const int row = trim + (below ? 2 : 3) + p;
            trimAt(tx, ty, right ? 48 : 49, row);
            for (int k = 0; k < 3; ++k) {
              const double cx = px + 8 * k, cy = py + 8 * k;
              trimAt(cx, ty, 44 + Parity(cx), row);
              trimAt(tx, cy, right ? 46 : 47, trim + 2 + p + Parity(cy));
            }
          }
          wallInstance(3, 3, kCornerPositions[m]);
        } else if (loop == 3 && ((g >= 9 && g <= 12) || (g >= 17 && g <= 20))) {
          // The floor lies diagonally inside the corner: below right of the angle-0 corner.
          switch ((g - 9) % 4) {
            case 2: trimAt(px + 24, py + 24, 42, trim + 2 + p); break;  // angle 0
            case 3: trimAt(px - 8, py + 24, 43, trim + 2 + p); break;   // angle 270
            case 0: trimAt(px + 24, py - 8, 42, trim + 3 + p); break;   // angle 90
            case 1: trimAt(px - 8, py - 8, 43, trim + 3 + p); break;    // angle 180
          }
        }
      }
    }
  }

  // Plain walls, wall lines and block fields of the template's common wall layer.
  void Common() {
    if (!f.Call(variable_struct_exists, t, "WallsCommon").Truthy()) return;
    const Value objects = f.Member(t, WallsCommon);
    const int n = f.Call(array_length, objects).Int();
    const Value forced = f.Member(r, ForcedTheme);
    // A forced theme counts from 0 and a level from 1, so theme 0 and level 1 both give row 4.
    const int row = forced == -1 ? 4 + (level - 1) * 6 : 4 + forced.Int() * 6;
    for (int i = 0; i < n; ++i) {
      const Value o = objects[i];
      const Value px = f.Member(r, x).Get() + f.Member(o, x).Get(), py = f.Member(r, y).Get() + f.Member(o, y).Get();
      const Value w = f.Member(o, width).Get() / 8, h = f.Member(o, height).Get() / 8;
      const Value props = f.Call(variable_struct_get, o, "properties");
      auto has = [&](const char* name) { return !(f.Call(GetPropertyValue, props, name) == -1); };
      // A FloorLevel property on the object wins over the floor found at its top-left pixel. The
      // result picks both the tilemap and the instance layer, keeping tiles and wall on the same
      // level.
      const Value fl = has("FloorLevel") ? f.Call(GetPropertyValue, props, "FloorLevel") : f.Call(GetFloorLevelID, px, py);
      const Value floorText = f.Call(GetFloorLevelString, fl);
      const Value tilemap = fl == 1 ? f.Global(TMID_Walls_Upper).Get() : f.Global(TMID_Walls_Lower).Get();
      const Value layer = Value("Objs_") + floorText;
      // An object without a gid is a bare solid wall: it paints no tiles and keeps the blocking
      // flags WallObj_Create gave it.
      if (!f.Call(variable_struct_exists, o, "gid").Truthy()) {
        f.Call(WallObj_Create, layer, px, py, w, h);
        continue;
      }
      const Value g = f.Member(o, gid);
      if (g == 33) {
        const Value end = f.Call(GetTileID, 113, row), vertical = f.Call(GetTileID, 113, row + 1),
                    horizontal = f.Call(GetTileID, 113, row + 2);
        f.Call(tilemap_set_at_pixel, tilemap, end, px, py);
        f.Call(tilemap_set_at_pixel, tilemap, end, px + Value(8) * w - 8, py + Value(8) * h - 8);
        if (w > 1) {
          const double last = (has("NoEnd_R") ? w : w - 1).Real();
          for (int k = has("NoEnd_L") ? 0 : 1; k < last; ++k) f.Call(tilemap_set_at_pixel, tilemap, horizontal, px + 8 * k, py);
        }
        if (h > 1) {
          const double last = (has("NoEnd_B") ? h : h - 1).Real();
          for (int k = has("NoEnd_T") ? 0 : 1; k < last; ++k) f.Call(tilemap_set_at_pixel, tilemap, vertical, px, py + 8 * k);
        }
        const Value wall = f.Call(WallObj_Create, layer, px, py, w, h);
        f.Member(wall, BlockProjectiles) = false;
        f.Member(wall, BlockItems) = false;
      } else if (g == 43 || g == 44) {
        const bool obstacle = f.Call(ObstacleClassCheck, room, 4).Truthy() || level == 13;
        // Gid 44 fields exist only as obstacles, while gid 43 fields fall back to painted blocks
        // when the room has none.
        if (g == 44 && !obstacle) continue;
        const bool isSwitch = has("Switch");
        // Blocks are 2 x 2 tiles and only whole ones are placed: a field of 5 x 2 tiles gets two
        // blocks in one row, and its fifth column stays bare.
        const double rows = f.Call(floor, h / 2).Real(), columns = f.Call(floor, w / 2).Real();
        for (int j = 0; j < rows; ++j) {
          for (int c = 0; c < columns; ++c) {
            const Value cx = px + 16 * c, cy = py + 16 * j;
            // Obstacles take precedence over the switch property: each block is then an instance
            // of its own, with no tiles painted.
            if (obstacle) {
              const Value block = f.Call(instance_create_layer, cx, cy, layer, kBlockObject);
              f.Member(block, BlockProjectiles) = false;
              f.Member(block, BlockItems) = false;
            } else {
              f.Call(DrawTileBlock, tilemap, cx, cy, 1, 0, 2, 2);
              if (isSwitch) {
                const Value sw = f.Member(r, Switch);
                f.Member(sw, Inst) = f.Call(instance_create_layer, cx, cy, layer, kSwitchBlockObject);
                const Value inst = f.Member(sw, Inst);
                f.Member(inst, Moved) = true;
                f.Member(inst, TMID) = tilemap;
              }
            }
          }
        }
        // Obstacle and switch fields already have one instance per block, so only a plain field
        // gets a single wall over its whole area, and only then is SpawnedBlocks raised.
        if (!isSwitch && !obstacle) {
          const Value wall = f.Call(WallObj_Create, layer, px, py, w, h);
          f.Member(wall, BlockProjectiles) = false;
          f.Member(wall, BlockItems) = false;
          f.Global(SpawnedBlocks) = true;
        }
      }
    }
  }

  // The static walls of the section the room asks for, on the upper floor.
  void Section() {
    if (!(f.Member(r, Section_WallType).Get() == 0)) return;
    const Value id = f.Member(r, Section_ID);
    if (id == 0) return;
    // A template without that section (one that supplies its section built in) has no walls for it.
    const Value sections = f.Call(variable_struct_get, t, "Sections");
    // The id indexes Sections directly, so it must be below the length; id 0 was already taken to
    // mean no section.
    if (!(f.Call(array_length, sections) > id)) return;
    const Value walls = f.Call(variable_struct_get, sections[id.Int()], "SectionWalls");
    const int n = f.Call(array_length, walls).Int();
    if (n == 0) return;
    // The first wall's gid sets the style for the whole section, so mixed gids in one list are all
    // drawn as the first.
    const Value kind = f.Call(variable_struct_get, walls[0], "gid");
    const int repeats = kind == 33 ? 1 : 2;
    // The level alone picks the row here; unlike the common walls, ForcedTheme is not consulted.
    const int row = 4 + (level - 1) * 6;
    const Value tilemap = f.Global(TMID_Walls_Upper);
    const Value end = f.Call(GetTileID, 113, row), vertical = f.Call(GetTileID, 113, row + 1),
                horizontal = f.Call(GetTileID, 113, row + 2);
    // Styles other than gid 33 go round twice: end pieces and instances first, middles once all
    // the ends are down, so a middle wins where walls share cells.
    for (int q = 0; q < repeats; ++q) {
      for (int i = 0; i < n; ++i) {
        const Value o = walls[i];
        double px = (f.Member(r, x).Get() + f.Member(o, x).Get()).Real();
        const double py = (f.Member(r, y).Get() + f.Member(o, y).Get()).Real();
        const double wpx = f.Member(o, width).Real(), hpx = f.Member(o, height).Real();
        double w = wpx / 8;
        const double h = hpx / 8;
        if (kind == 33) {
          // A width of 24 is w = 3: ends at px and px + 16, one middle at px + 8. A line of a
          // single cell paints nothing here but still gets its instance below.
          if (w > 1) {
            f.Call(tilemap_set_at_pixel, tilemap, end, px, py);
            for (int k = 1; k <= w - 2; ++k) f.Call(tilemap_set_at_pixel, tilemap, horizontal, px + 8 * k, py);
            f.Call(tilemap_set_at_pixel, tilemap, end, px + 8 * (w - 1), py);
          }
          if (h > 1) {
            f.Call(tilemap_set_at_pixel, tilemap, end, px, py);
            for (int k = 1; k <= h - 2; ++k) f.Call(tilemap_set_at_pixel, tilemap, vertical, px, py + 8 * k);
            f.Call(tilemap_set_at_pixel, tilemap, end, px, py + 8 * (h - 1));
          }
        } else if (kind == 82) {
          const Value sb = f.Call(GetPropertyValue, f.Call(variable_struct_get, o, "properties"), "SB");
          if (w > 3) {
            if (q == 0) {
              f.Call(DrawTileBlock, tilemap, px, py, 114, row + 3, 2, 3);
              f.Call(DrawTileBlock, tilemap, px + wpx - 16, py, 114, row + 3, 2, 3);
            } else {
              // The ends take two columns each, leaving cells 2 to w - 3: with w = 6, k is 0 and
              // 1, filling cells 2 and 3.
              for (int k = 0; k <= w - 5; ++k) f.Call(DrawTileBlock, tilemap, px + 16 + 8 * k, py, 113, row + 3, 1, 3);
            }
          } else {
            // A narrow piece is an upright wall two tiles wide whatever its object's width. Width
            // and the one-tile shift for "R" are set before the instance is created, so the solid
            // area matches the tiles.
            w = 2;
            if (sb == "R") px += 8;
            if (q == 0) {
              f.Call(DrawTileBlock, tilemap, px, py, 114, row + 3, 2, 2);
              f.Call(DrawTileBlock, tilemap, px, py + hpx - 24, 114, row + 3, 2, 3);
            } else {
              // The top end covers two rows and the bottom one three, so the middle fills rows 2
              // to h - 4: with h = 8 that is rows 2, 3 and 4.
              for (int k = 0; k <= h - 6; ++k) f.Call(DrawTileBlock, tilemap, px, py + 16 + 8 * k, 114, row + 2, 2, 1);
            }
          }
        }
        // Instances belong to the first round only; otherwise two-round styles would get two walls
        // in the same place.
        if (q == 0) {
          const Value wall = f.Call(WallObj_Create, "Objs_Upper", px, py, w, h);
          if (kind == 33) {
            f.Member(wall, BlockProjectiles) = false;
            f.Member(wall, BlockItems) = false;
          }
        }
      }
    }
  }
};

}  // namespace

// (room)
BW_SCRIPT(Dungeon_Draw_Walls) {
  const Value room = Arg(0);
  const Value r = Member(Global(Level).Get(), Rooms).Get()[room.Int()];
  WallPainter painter{*this, room, r, Member(r, Template), Member(Global(Level).Get(), Index).Int()};
  painter.Outline();
  painter.Common();
  painter.Section();
}

}  // namespace bw::game::walls
