// The `__Dungeon_Draw_FloorObjs` script asset: the template's floor objects turned into floor
// features of the floor level under each: tile patterns in the floor, decor and water layers, lava
// with its light and the room's heat, a floor piece under a wall, and moving floors.

#include <cstdlib>

#include "game/core/routine.h"

namespace bw::game::floor_objects {

// Works through the `FloorObjs` array of one room's template and paints or spawns what each
// entry's gid selects. The upper floor tile under an object's top-left corner gives the level name
// for new instances, and a lookup at the same point gives the floor, decor and water tilemaps. The
// upper floor therefore has to be filled and cut before this runs. Tiles go straight into those
// tilemaps, while moving floors, walls and lava lights become instances. Results also leave
// through shared state: the global `SpawnedMovingFloors` and the room record's `Heat`.
BW_FUNCTION(Prob);
BW_FUNCTION(choose);
BW_FUNCTION(real);
BW_FUNCTION(ObstacleRoomCheck);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(GetTileID);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(FloorObjs);
BW_VAR(Heat);
BW_VAR(SpawnedWater);
BW_VAR(SpawnedMovingFloors);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Lava);
BW_VAR(W);
BW_VAR(H);
BW_VAR(RoomIndex);
BW_VAR(R);
BW_VAR(G);
BW_VAR(B);
BW_VAR(LightStrength);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(gid);
BW_VAR(rotation);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

constexpr int kMovingFloorObject = 231;
constexpr int kLavaLightObject = 52;

// (n mod 2) of a real, as the script's remainder.
int Odd(double v) { return int(v - 2 * double(int64_t(v / 2))); }

}  // namespace

// (room)
BW_SCRIPT(Dungeon_Draw_FloorObjs) {
  const Value room = Arg(0);
  const Value lv = Global(Level);
  const Value r = Member(lv, Rooms).Get()[room.Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "FloorObjs").Truthy()) return;
  const Value level = Member(lv, Index);
  // First row of the level's band of six tile rows: level 1 gives 4, level 2 gives 10. Level 13
  // breaks the pattern with 70, where the formula would give 76.
  const int band = level == 13 ? 70 : 4 + 6 * (level.Int() - 1);
  // Levels 4, 5 and 11 paint nothing for gids 239 and 190, the two cases that test this flag.
  const bool plainLevel = !(level == 4 || level == 5 || level == 11);
  const Value objects = Member(t, FloorObjs);
  const int n = Call(array_length, objects).Int();
  for (int k = 0; k < n; ++k) {
    const Value o = objects[k];
    const Value px = Member(r, x).Get() + Member(o, x).Get(), py = Member(r, y).Get() + Member(o, y).Get();
    // Sizes in cells of 8 pixels, kept as reals. The loops run while the index is below them, so a
    // width of 20 gives 2.5 and still covers three cells.
    const double w = Member(o, width).Real() / 8, h = Member(o, height).Real() / 8;
    // Top-left pixel of the last column and row, not the far edge: an object 32 wide at px has x2
    // = px + 24.
    const Value x2 = px + Member(o, width).Get() - 8, y2 = py + Member(o, height).Get() - 8;
    // Tile 0 means the upper floor is cut away here. Only this one corner is tested, so an object
    // lying across both levels is treated wholly as being on the corner's level.
    const bool upper = Call(tilemap_get_at_pixel, Global(TMID_Floor_Upper).Get(), px, py) > 0.5;
    const Value L = upper ? "Upper" : "Lower";
    const Value FL = Call(GetFloorLevelTMID, "Tiles_Floor", px, py);
    const Value DL = Call(GetFloorLevelTMID, "Tiles_Decor", px, py);
    const Value WL = Call(GetFloorLevelTMID, "Tiles_Water", px, py);
    const Value gidValue = Call(variable_struct_get, o, "gid");
    // An object without a gid gets -1, which matches no case and so paints nothing.
    const int g = gidValue.IsUndefined() ? -1 : gidValue.Int();

    // Fills the object's cells with the tile `tile(i, j, cx, cy)` gives, rows outer.
    auto fill = [&](const Value& layer, auto tile) {
      // The callback runs once per cell, so a callback that draws random numbers picks afresh for
      // each cell, in row order.
      for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
          const Value cx = px + 8 * i, cy = py + 8 * j;
          Call(tilemap_set_at_pixel, layer, tile(i, j, cx, cy), cx, cy);
        }
      }
    };
    auto at = [&](int column, int row) { return Call(GetTileID, column, row); };
    // Stamps one block of 2 x 2 tiles at the object's corner, whatever size the object has.
    auto block = [&](const Value& layer, int column, int row) { Call(DrawTileBlock, layer, px, py, column, row, 2, 2); };

    switch (g) {
      case 48: case 49: case 50: case 51: {
        // `SpawnedWater` is only read here: once something has set it, the room gets no moving
        // floors.
        if (!Call(ObstacleRoomCheck, room, 3).Truthy() || Global(SpawnedWater).Truthy()) break;
        // The size travels in the struct because GameMaker assigns those variables before the
        // Create event runs. The sprite and direction below are set only after creation.
        Value vars = NewStruct();
        Member(vars, W) = Member(o, width).Get();
        Member(vars, H) = Member(o, height).Get();
        const Value floor = Call(instance_create_layer, px, py, Value("ObjsFloor_") + L, kMovingFloorObject, vars);
        static constexpr int kSprites[4] = {539, 540, 541, 542};
        // The case labels keep g between 48 and 51, so the index stays within the four sprites.
        Member(floor, sprite_index) = kSprites[g - 48];
        // Y grows downwards, so 48 moves down, 49 left, 50 right and 51 up. The other axis keeps
        // the value the instance was created with.
        if (g == 48) Member(floor, DirY) = 1;
        if (g == 49) Member(floor, DirX) = -1;
        if (g == 50) Member(floor, DirX) = 1;
        if (g == 51) Member(floor, DirY) = -1;
        Global(SpawnedMovingFloors) = true;
        break;
      }
      case 239:
        if (!plainLevel) break;
        fill(FL, [&](int i, int, const Value&, const Value&) {
          // The first and last columns take the end tile and the rest the middle one. On level 2
          // the band is 10, so an object 32 wide has tile (110, 14) in columns 0 and 3 and (111,
          // 12) in columns 1 and 2. The last column is matched exactly, which needs a width that
          // is a multiple of 8.
          return i == 0 || double(i) == w - 1 ? at(110, band + 4) : at(111, band + 2);
        });
        break;
      case 190: {
        if (!plainLevel) break;
        auto cell = [&](const Value& cx, const Value& cy, int column, int row) {
          Call(DrawTileBlock, FL, cx, cy, column, row, 1, 1);
        };
        // A frame built from the 3 x 3 tiles at columns 15 to 17, rows 0 to 2: corners first, then
        // the edges between them, then the inside. Corner tiles are never stretched or repeated.
        cell(px, py, 15, 0);
        cell(x2, py, 17, 0);
        cell(px, y2, 15, 2);
        cell(x2, y2, 17, 2);
        // The two corner cells are left out of the count, so an object 16 wide has no top or
        // bottom edge pieces at all.
        for (int m = 0; m < w - 2; ++m) {
          cell(px + 8 + 8 * m, py, 16, 0);
          cell(px + 8 + 8 * m, y2, 16, 2);
        }
        for (int m = 0; m < h - 2; ++m) {
          cell(px, py + 8 + 8 * m, 15, 1);
          cell(x2, py + 8 + 8 * m, 17, 1);
        }
        for (int kk = 0; kk < h - 2; ++kk)
          for (int m = 0; m < w - 2; ++m) cell(px + 8 + 8 * m, py + 8 + 8 * kk, 16, 1);
        break;
      }
      // The 2 x 2 pattern is counted from the object's own corner: the cell at i = 3, j = 2 gets
      // tile (31, 80). Two objects side by side each start the pattern anew.
      case 99: fill(FL, [&](int i, int j, const Value&, const Value&) { return at(30 + i % 2, 80 + j % 2); }); break;
      case 100: fill(DL, [&](int, int, const Value&, const Value&) { return at(32, 81); }); break;
      case 109: fill(DL, [&](int i, int j, const Value&, const Value&) { return at(30 + i % 2, 82 + j % 2); }); break;
      case 110: fill(WL, [&](int, int, const Value&, const Value&) { return at(32, 83); }); break;
      case 111: fill(WL, [&](int i, int j, const Value&, const Value&) { return at(33 + i % 2, 80 + j % 2); }); break;
      case 112: fill(WL, [&](int, int, const Value&, const Value&) { return at(32, 82); }); break;
      case 113: fill(WL, [&](int, int, const Value&, const Value&) { return at(32, 84); }); break;
      case 114: fill(WL, [&](int, int, const Value&, const Value&) { return at(32, 85); }); break;
      case 115: fill(DL, [&](int i, int, const Value&, const Value&) { return at(30 + i % 2, 84); }); break;
      case 116: fill(DL, [&](int i, int, const Value&, const Value&) { return at(15 + i % 2, 80); }); break;
      case 101: fill(WL, [&](int, int, const Value&, const Value&) { return at(32, 80); }); break;
      case 117:
        fill(WL, [&](int, int, const Value&, const Value&) {
          // Taking Prob(p) as true with chance p, the tests chain: 30% of cells get the first
          // tile, 63% one of the next four and the remaining 7% one of the last four. The second
          // chance applies only to cells that failed the first.
          if (Call(Prob, 0.3).Truthy()) return at(37, 78);
          if (Call(Prob, 0.9).Truthy()) return Call(choose, at(37, 77), at(36, 78), at(38, 78), at(37, 79));
          return Call(choose, at(35, 76), at(39, 76), at(35, 77), at(39, 77));
        });
        break;
      case 118: case 119: case 120: {
        const Value turn = Member(o, rotation);
        // Base column of the tile set, which sits elsewhere on level 0 and one column further left
        // for gid 120. The table below is built from it: on level 0, gid 119 turned by 90 gives S
        // = 89 and tile (91, 76).
        const int S = g == 120 ? (level == 0 ? 88 : 35) : (level == 0 ? 89 : 36);
        // Tiles by rotation 0, 90, -90, 180; a cell of any other rotation is left as it is.
        const int tiles[3][4][2] = {{{S, 77}, {S + 2, 77}, {S, 79}, {S + 2, 79}},
                                    {{S, 76}, {S + 2, 76}, {S, 80}, {S + 2, 80}},
                                    {{S + 2, 76}, {S + 4, 78}, {S, 78}, {S + 2, 80}}};
        int pick = -1;
        if (turn == 0) pick = 0;
        if (turn == 90) pick = 1;
        if (turn == -90) pick = 2;
        if (turn == 180) pick = 3;
        if (pick < 0) break;
        const auto& tile = tiles[g - 118][pick];
        fill(WL, [&](int, int, const Value&, const Value&) { return at(tile[0], tile[1]); });
        break;
      }
      case 212:
        for (int j = 0; j < h; ++j)
          for (int i = 0; i < w; ++i) {
            // The pattern follows room coordinates instead of the object's corner, so neighbouring
            // objects join without a seam. A cell at x = 264 is cell 33, which is odd, and takes
            // column 43.
            const Value cx = px + 8 * i, cy = py + 8 * j;
            Call(DrawTileBlock, FL, cx, cy, 42 + Odd(cx.Real() / 8), 40 + Odd(cy.Real() / 8), 1, 1);
          }
        break;
      case 157: block(WL, 44, 89); break;
      case 187: {
        // The piece's row from its type; a type that is absent or no number gives the first row.
        const Value typeValue = Call(variable_struct_get, o, "type");
        // The type may arrive as text or as a number. Text "2" parses to 2 and selects row 90,
        // while text that does not start with a number parses to 0.
        const int type = typeValue.Text() != nullptr ? int(std::strtod(typeValue.Text(), nullptr))
                         : typeValue.IsUndefined() ? 0 : typeValue.Int();
        block(FL, 50, 86 + 2 * type);
        Call(WallObj_Create, Value("ObjsFloor_") + L, px, py, 2, 2);
        break;
      }
      case 274:
        // A horizontal strip of pieces one tile wide and two high. Only the width counts; the next
        // case does the same downwards using the height.
        for (int i = 0; i < w; ++i) Call(DrawTileBlock, WL, px + 8 * i, py, 122, 77, 1, 2);
        break;
      case 275:
        for (int j = 0; j < h; ++j) Call(DrawTileBlock, WL, px, py + 8 * j, 122, 76, 2, 1);
        break;
      case 278: block(WL, 124, 76); break;
      case 279: block(WL, 126, 76); break;
      case 276: block(WL, 124, 78); break;
      case 277: block(WL, 126, 78); break;
      case 294: {
        // Lava has a single tilemap for both floor levels, so the level found above matters only
        // for the layer of the light.
        const Value lava = Global(TMID_Lava);
        for (int j = 0; j < h; ++j)
          for (int i = 0; i < w; ++i) {
            const Value cx = px + 8 * i, cy = py + 8 * j;
            Call(DrawTileBlock, lava, cx, cy, 126 + Odd(cx.Real() / 8), 94 + Odd(cy.Real() / 8), 1, 1);
          }
        Value vars = NewStruct();
        Member(vars, RoomIndex) = room;
        Member(vars, R) = 0.7;
        Member(vars, G) = 0.4;
        Member(vars, B) = 0.4;
        // The strength comes from the object's own properties, while the colour is the same for
        // all lava.
        Member(vars, LightStrength) = Call(GetPropertyValue, Call(variable_struct_get, o, "properties"), "LightStrength");
        // Half the size is added so that the light sits at the centre of the lava, not at its
        // corner.
        Call(instance_create_layer, px + Member(o, width).Get() / 2, py + Member(o, height).Get() / 2,
             Value("Objs_") + L, kLavaLightObject, vars);
        // Written on the room record, so it outlasts this call and covers the whole room even if
        // just one object is lava.
        Member(r, Heat) = true;
        break;
      }
      default: break;
    }
  }
}

}  // namespace bw::game::floor_objects
