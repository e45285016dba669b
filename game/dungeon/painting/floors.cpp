// The `__Dungeon_Draw_Floors` script asset: a room's two floor levels filled with the floor blocks
// of their themes, floor decoration scattered on some levels, the sand flag of level 7, and the
// template's lower-floor areas cut out of the upper floor so the lower floor shows there.

#include "game/core/routine.h"

namespace bw::game::floors {

// Picks a tile column and row for each of a room's two floors, then covers the whole room with 2 x
// 2 tile blocks on both tilemaps. The choice starts from chance and level, is overridden by the
// room's forced themes, and is finally replaced outright for level 0 and some named rooms. While
// filling, `Dungeon_Draw_FloorDecor` may add pieces, which go into the water tilemaps. The
// lower-floor areas are erased from the upper maps last, because an earlier cut would be painted
// over.
BW_FUNCTION(Prob);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(Dungeon_Draw_FloorDecor);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(TemplateClass);
BW_VAR(TemplateName);
BW_VAR(ForcedTheme_Floor);
BW_VAR(ForcedTheme_Floor_Upper);
BW_VAR(ForcedTheme_Floor_Lower);
BW_VAR(Sand);
BW_VAR(SaveLevel);
BW_VAR(Gore);
BW_VAR(LowerFloor);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// (room)
BW_SCRIPT(Dungeon_Draw_Floors) {
  const Value room = Arg(0);
  const Value r = Member(Global(Level).Get(), Rooms).Get()[room.Int()];
  const Value level = Member(Global(Level).Get(), Index);

  Value upperColumn = 46, lowerColumn = 48;
  // Each theme is two columns wide. The usual pair is 42 and 44, the rarer one 46 and 48, so the
  // two floors look different unless a later step forces them alike.
  if (Call(Prob, 0.85).Truthy()) upperColumn = 42, lowerColumn = 44;
  Value row = Value(6) * (level - 1) + 4;
  // A value of -1 means nothing is forced. The upper or lower theme gives the column, but the row
  // comes from `ForcedTheme_Floor`, counted from 0: upper 1 with floor 2 gives column 44 and row
  // 16, the row of level 3.
  if (!(Member(r, ForcedTheme_Floor_Upper).Get() == -1)) {
    upperColumn = Value(2) * Member(r, ForcedTheme_Floor_Upper).Get() + 42;
    row = Value(6) * Member(r, ForcedTheme_Floor).Get() + 4;
  }
  if (!(Member(r, ForcedTheme_Floor_Lower).Get() == -1)) {
    lowerColumn = Value(2) * Member(r, ForcedTheme_Floor_Lower).Get() + 42;
    row = Value(6) * Member(r, ForcedTheme_Floor).Get() + 4;
  }
  // The row is split per floor only here, so forcing either floor above moves both floors to the
  // forced row.
  Value upperRow = row, lowerRow = row;

  const bool boss = Call(TemplateCheck, room, 9, 0).Truthy();
  // Multiplies the decoration chance per block on the levels that use it: with density 5, a chance
  // of 0.03 becomes 0.15.
  Value density = 1;
  if (boss) {
    density = 5;
  } else if (Call(Prob, 0.1).Truthy()) {
    density = Call(choose, 1.5, 2, 2.5);
  }

  bool decorate = false;
  if (level == 0) {
    decorate = true;
  } else if (level == 3) {
    decorate = Call(Prob, 0.4).Truthy();
  } else if (level == 5) {
    decorate = Call(Prob, 0.3).Truthy();
  } else if (level == 4 || level == 11 || level == 12) {
    decorate = Call(Prob, 0.6).Truthy();
  } else if (level == 7) {
    if (boss) upperColumn = 42;
    // Tested before the named rooms replace the columns below, so the flag follows the theme
    // column: 42 and 44 count as sand, 46 and above do not.
    if (upperColumn < 46) Member(r, Sand) = true;
  }
  if (Member(r, TemplateClass).Get() == 9 || Call(TemplateCheck, room, 9, 2, "TMNT").Truthy() ||
      Global(SaveLevel).Truthy())
    decorate = false;

  // Fixed blocks for the start level and a few named rooms, on both floor levels.
  auto fixed = [&](int column, int fixedRow) {
    // Both floors get the same block, so a cut in the upper floor shows no change of pattern.
    upperColumn = lowerColumn = column;
    upperRow = lowerRow = fixedRow;
  };
  const Value name = Member(r, TemplateName);
  if (level == 0) {
    fixed(94, 86);
  } else if (name == "Arcade") {
    fixed(85, 81);
  } else if (name == "TMNT") {
    fixed(19, 93);
  } else if (name == "FinalBossHall" || name == "FinalBoss") {
    fixed(135, 88);
  }

  const Value rx = Member(r, x), ry = Member(r, y);
  // The room is filled in steps of 16 pixels, the size of one 2 x 2 block; a height of 256 gives
  // 16 rows.
  const double rows = Member(r, height).Real() / 16, columns = Member(r, width).Real() / 16;
  const Value lowerMap = Global(TMID_Floor_Lower), upperMap = Global(TMID_Floor_Upper);
  const bool gore = Global(Gore).Truthy();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const Value px = rx + 16 * j, py = ry + 16 * i;
      Call(DrawTileBlock, lowerMap, px, py, lowerColumn, lowerRow, 2, 2);
      Call(DrawTileBlock, upperMap, px, py, upperColumn, upperRow, 2, 2);
      // `boss` is enough by itself here, so clearing `decorate` above does not stop decoration in
      // a room where it holds.
      if (!(decorate || boss)) continue;
      if (level == 0) {
        if (Call(Prob, 0.16).Truthy()) Call(Dungeon_Draw_FloorDecor, px, py, 4);
      } else if (level == 3) {
        if (gore) {
          // The kind is drawn before the chance test, unlike on levels 11 and 12 below, where it
          // is drawn only after success. Swapping the order changes how many random numbers are
          // used.
          const Value kind = boss ? Call(choose, 0, 0, 2, 1) : Value(0);
          if (Call(Prob, Value(0.03) * density).Truthy()) Call(Dungeon_Draw_FloorDecor, px, py, kind);
        }
      } else if (level == 4) {
        if (Call(Prob, Value(0.05) * density).Truthy()) Call(Dungeon_Draw_FloorDecor, px, py, 2);
      } else if (level == 5) {
        if (Call(Prob, Value(0.0085) * density).Truthy()) Call(Dungeon_Draw_FloorDecor, px, py, 2);
      } else if (level == 11 || level == 12) {
        if (Call(Prob, Value(0.05) * density).Truthy())
          Call(Dungeon_Draw_FloorDecor, px, py, gore ? Call(choose, 0, 0, 2, 1) : Value(2));
      }
    }
  }

  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "LowerFloor").Truthy()) return;
  const Value cuts = Member(t, LowerFloor);
  const int n = Call(array_length, cuts).Int();
  const Value waterMap = Global(TMID_Water_Upper);
  for (int k = 0; k < n; ++k) {
    const Value o = cuts[k];
    const Value ox = rx + Member(o, x).Get(), oy = ry + Member(o, y).Get();
    const double h = Member(o, height).Real() / 8, w = Member(o, width).Real() / 8;
    for (int a = 0; a < h; ++a) {
      for (int b = 0; b < w; ++b) {
        // Tile 0 empties a cell. The upper water map is cleared too, as decoration painted above
        // would otherwise hang over the opening.
        Call(tilemap_set_at_pixel, waterMap, 0, ox + 8 * b, oy + 8 * a);
        Call(tilemap_set_at_pixel, upperMap, 0, ox + 8 * b, oy + 8 * a);
      }
    }
  }
}

// (x, y, kind): one decoration piece, a variant of the kind mirrored or not, on both floor levels.
BW_SCRIPT(Dungeon_Draw_FloorDecor) {
  // Each row holds the tile position of the first variant and the number of variants, which lie
  // side by side, two columns apart.
  static constexpr struct {
    int kind, column, row, variants;
  } kKinds[] = {{0, 104, 0, 3}, {1, 110, 0, 3}, {2, 104, 2, 4}, {4, 112, 2, 4}};
  const Value kind = Arg(2);
  for (const auto& k : kKinds) {
    if (!(kind == k.kind)) continue;
    // The upper bound of irandom is inclusive, hence the minus one: kind 2 has four variants and
    // reaches column 104 + 2 * 3 = 110 at most. Column and mirroring are drawn once, so both
    // floors show the same piece.
    const Value column = Value(k.column) + Value(2) * Call(irandom, k.variants - 1);
    const Value mirror = Call(FlipCoin_Bool);
    Call(DrawTileBlock, Global(TMID_Water_Lower).Get(), Arg(0), Arg(1), column, k.row, 2, 2, mirror);
    Call(DrawTileBlock, Global(TMID_Water_Upper).Get(), Arg(0), Arg(1), column, k.row, 2, 2, mirror);
    return;
  }
  // No other kind is ever asked for: nothing is painted.
}

}  // namespace bw::game::floors
