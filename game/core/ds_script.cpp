// The `__DS` script asset's global code: the data-structure scripts it defines become callable as
// global functions.

#include "game/core/routine.h"

namespace bw::game::ds_script {

// Running the `__DS` global script puts a function value for each data-structure script into the
// global variable of the same name, so code that reads such a name as a variable gets something it
// can call. The name is therefore declared twice, as a function and as a variable, and the
// script's body joins the two.
BW_FUNCTION(ds_grid_delete_row);
BW_FUNCTION(ds_list_finddelete);
BW_FUNCTION(ds_list_finddelete_all);
BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(array_create_sequence);
BW_FUNCTION(array_create_sequence_shuffled);

// The `_var` suffix keeps these C++ identifiers apart from the functions above; the quoted text
// carries the unsuffixed name.
BW_VAR_AS(ds_grid_delete_row_var, "ds_grid_delete_row");
BW_VAR_AS(ds_list_finddelete_var, "ds_list_finddelete");
BW_VAR_AS(ds_list_finddelete_all_var, "ds_list_finddelete_all");
BW_VAR_AS(ds_list_create_sequence_var, "ds_list_create_sequence");
BW_VAR_AS(ds_list_create_sequence_shuffled_var, "ds_list_create_sequence_shuffled");
BW_VAR_AS(array_create_sequence_var, "array_create_sequence");
BW_VAR_AS(array_create_sequence_shuffled_var, "array_create_sequence_shuffled");

BW_GLOBAL_SCRIPT(__DS) {
  // Both sides must name the same script: a mismatched pair would still compile.
  Global(ds_grid_delete_row_var) = FunctionValue(ds_grid_delete_row);
  Global(ds_list_finddelete_var) = FunctionValue(ds_list_finddelete);
  Global(ds_list_finddelete_all_var) = FunctionValue(ds_list_finddelete_all);
  Global(ds_list_create_sequence_var) = FunctionValue(ds_list_create_sequence);
  Global(ds_list_create_sequence_shuffled_var) = FunctionValue(ds_list_create_sequence_shuffled);
  Global(array_create_sequence_var) = FunctionValue(array_create_sequence);
  Global(array_create_sequence_shuffled_var) = FunctionValue(array_create_sequence_shuffled);
}

}  // namespace bw::game::ds_script
