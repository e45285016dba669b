// The `__DS` script asset's functions: what the runner's data-structure built-ins lack (deleting a
// grid row, deleting list elements by value, lists and arrays of consecutive numbers). They are
// called like built-ins, by name, from all over the game.

#include "game/core/routine.h"

namespace bw::game::ds_utilities {

BW_FUNCTION(ds_grid_width);
BW_FUNCTION(ds_grid_height);
BW_FUNCTION(ds_grid_set_grid_region);
BW_FUNCTION(ds_grid_resize);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(array_create);
BW_FUNCTION(array_shuffle_ext);
BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(array_create_sequence);

BW_SCRIPT(ds_grid_delete_row) {
  const Value grid = Arg(0), row = Arg(1);
  const Value w = Call(ds_grid_width, grid);
  const Value h = Call(ds_grid_height, grid);
  if (h <= 1) {
    Call(ds_grid_resize, grid, w, 0);
    return;
  }
  // The built-in copies overlapping regions of one grid correctly: every row below moves up one.
  Call(ds_grid_set_grid_region, grid, grid, 0, row + 1, w - 1, h - 1, 0, row);
  Call(ds_grid_resize, grid, w, h - 1);
}

BW_SCRIPT(ds_list_finddelete) {
  const Value list = Arg(0);
  // An absent value gives position -1, which ds_list_delete ignores.
  Call(ds_list_delete, list, Call(ds_list_find_index, list, Arg(1)));
}

BW_SCRIPT(ds_list_finddelete_all) {
  const Value list = Arg(0), value = Arg(1);
  for (;;) {
    const Value p = Call(ds_list_find_index, list, value);
    if (p == -1) break;
    Call(ds_list_delete, list, p);
  }
}

BW_SCRIPT(ds_list_create_sequence) {
  const Value to = Arg(1);
  const Value list = Call(ds_list_create);
  // i++ keeps the kind of `from`; a `to` that does not compare (undefined) ends the loop at once.
  for (Value i = Arg(0); i <= to; ++i) Call(ds_list_add, list, i);
  Return(list);
}

BW_SCRIPT(ds_list_create_sequence_shuffled) {
  const Value list = Call(ds_list_create_sequence, Arg(0), Arg(1));
  Call(ds_list_shuffle, list);
  Return(list);
}

BW_SCRIPT(array_create_sequence) {
  const Value from = Arg(0), to = Arg(1);
  Value a = Call(array_create, to - from + 1);
  for (Value i = from; i <= to; ++i) {
    a.Set((i - from).Int(), i);
  }
  Return(a);
}

BW_SCRIPT(array_create_sequence_shuffled) {
  const Value a = Call(array_create_sequence, Arg(0), Arg(1));
  Call(array_shuffle_ext, a);
  Return(a);
}

}  // namespace bw::game::ds_utilities
