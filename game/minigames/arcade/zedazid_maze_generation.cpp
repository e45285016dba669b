// The maze of a maze-shooter level: a randomised depth-first search over the 3 x 3 sections that
// carves passages into the level grid (each cell the OR of the passage bits 2^d of the directions
// it opens to), so that every section is reached once through one passage and the nine are joined
// by eight passages with no loop. The level build turns the grid into wall statuses.

#include "game/core/routine.h"

namespace bw::game::zedazid_maze_generation {

BW_VAR(GridDirX);
BW_VAR(GridDirY);
BW_VAR(GridDirOpposite);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(power);
BW_FUNCTION(Zedazid_Level_Create);

namespace {

// `a |= b` on reals: both taken as 64-bit integers, the result stored as a real.
Value Or(const Value& a, const Value& b) { return Value(double(int64_t(a.Real()) | int64_t(b.Real()))); }

}  // namespace

BW_SCRIPT(Zedazid_Level_Create) {
  const Value cx = Arg(0), cy = Arg(1), grid = Arg(2);
  const Value dirs = Call(ds_list_create);
  Call(ds_list_add, dirs, 0, 1, 2, 3);
  Call(ds_list_shuffle, dirs);
  const Value dirX = Global(GridDirX), dirY = Global(GridDirY), opposite = Global(GridDirOpposite);
  for (int i = 0; i < 4; ++i) {
    const Value d = Call(ds_list_find_value, dirs, i);
    const Value nx = cx + dirX[d.Int()];
    const Value ny = cy + dirY[d.Int()];
    if (!(nx >= 0 && nx < 3 && ny >= 0 && ny < 3 && grid[ny.Int()][nx.Int()] == 0)) continue;
    Value row = grid[cy.Int()];
    row.Set(cx.Int(), Or(row[cx.Int()], Call(power, 2, d)));
    Value next = grid[ny.Int()];
    next.Set(nx.Int(), Or(next[nx.Int()], Call(power, 2, opposite[d.Int()])));
    Call(Zedazid_Level_Create, nx, ny, grid);
  }
  Call(ds_list_destroy, dirs);
}

}  // namespace bw::game::zedazid_maze_generation
