// The record of non-duplicatable items (catalogue Types 1, 2 and 4) that exist in the level: one
// grid row (class, variant) per item put into the world, in the order added, duplicates kept;
// the row leaves when the hero takes the item, and the level clear empties the grid.

#include "game/core/routine.h"

namespace bw::game::non_duplicatable_items {

BW_FUNCTION(ds_grid_height);
BW_FUNCTION(ds_grid_resize);
BW_FUNCTION(ds_grid_add);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_delete_row);
BW_FUNCTION(Item_NonDuplicatableList_Find);

BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(NonDuplicatableItemsThatExist);

BW_SCRIPT(Item_IsNonDuplicatableClassType) {
  const Value type = Member(Global(ItemData)[Arg(0).Int()].Get(), Type);
  Return(type == Value(1) || type == Value(2) || type == Value(4));
}

BW_SCRIPT(Item_NonDuplicatableList_Add) {
  const Value grid = Global(NonDuplicatableItemsThatExist);
  const Value h = Call(ds_grid_height, grid);
  Call(ds_grid_resize, grid, 2, h + Value(1));
  Call(ds_grid_add, grid, 0, h, Arg(0));
  Call(ds_grid_add, grid, 1, h, Arg(1));
}

BW_SCRIPT(Item_NonDuplicatableList_Remove) {
  const Value r = Call(Item_NonDuplicatableList_Find, Arg(0), Arg(1));
  if (r != Value(-1)) Call(ds_grid_delete_row, Global(NonDuplicatableItemsThatExist), r);
}

BW_SCRIPT(Item_NonDuplicatableList_Find) {
  const Value k = Arg(0);
  const Value i = Arg(1, -1);
  const Value grid = Global(NonDuplicatableItemsThatExist);
  const int32_t rows = Call(ds_grid_height, grid).Int();
  const bool anyIndex = i == Value(-1);
  for (int32_t r = 0; r < rows; ++r) {
    if (Call(ds_grid_get, grid, 0, r) != k) continue;
    if (anyIndex || Call(ds_grid_get, grid, 1, r) == i) return Return(r);
  }
  Return(-1);
}

}  // namespace bw::game::non_duplicatable_items
