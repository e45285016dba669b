/*
 * Lists the data-structure built-ins once, as a macro that is expanded wherever the whole set is
 * needed. Here it declares the routines at global scope; Ds_RegisterBuiltins expands it again to
 * add each one to the function table under its own name. Besides these general routines, which
 * take an argument array, the header declares quicker ways in: fast grid accessors, direct forms
 * for four list calls, and typed entry points for compiled scripts.
 */
#pragma once
// The data-structure built-ins, in registration order with their registered argument counts
// (-1 variadic). DS_BUILTINS(X) calls X(name, argc) for each.

#include "runner/value/heap/rvalue.h"

#define DS_BUILTINS(X)                                                                            \
  X(ds_set_precision, 1) X(ds_exists, 2)                                                          \
  X(ds_stack_create, 0) X(ds_stack_destroy, 1) X(ds_stack_clear, 1) X(ds_stack_copy, 2)           \
  X(ds_stack_size, 1) X(ds_stack_empty, 1) X(ds_stack_push, -1) X(ds_stack_pop, 1)                \
  X(ds_stack_top, 1) X(ds_stack_write, 1) X(ds_stack_read, 2)                                     \
  X(ds_queue_create, 0) X(ds_queue_destroy, 1) X(ds_queue_clear, 1) X(ds_queue_copy, 2)           \
  X(ds_queue_size, 1) X(ds_queue_empty, 1) X(ds_queue_enqueue, -1) X(ds_queue_dequeue, 1)         \
  X(ds_queue_head, 1) X(ds_queue_tail, 1) X(ds_queue_write, 1) X(ds_queue_read, 2)                \
  X(ds_list_create, 0) X(ds_list_destroy, 1) X(ds_list_clear, 1) X(ds_list_copy, 2)               \
  X(ds_list_size, 1) X(ds_list_empty, 1) X(ds_list_add, -1) X(ds_list_insert, 3)                  \
  X(ds_list_replace, 3) X(ds_list_delete, 2) X(ds_list_find_index, 2) X(ds_list_find_value, 2)    \
  X(ds_list_is_map, 2) X(ds_list_is_list, 2) X(ds_list_mark_as_list, 2)                           \
  X(ds_list_mark_as_map, 2) X(ds_list_sort, 2) X(ds_list_shuffle, 1) X(ds_list_write, 1)          \
  X(ds_list_read, 2) X(ds_list_set, 3) X(ds_list_set_post, 3) X(ds_list_set_pre, 3)               \
  X(ds_map_create, 0) X(ds_map_destroy, 1) X(ds_map_clear, 1) X(ds_map_copy, 2)                   \
  X(ds_map_size, 1) X(ds_map_empty, 1) X(ds_map_add, 3) X(ds_map_set, 3) X(ds_map_set_pre, 3)     \
  X(ds_map_set_post, 3) X(ds_map_add_list, 3) X(ds_map_add_map, 3) X(ds_map_replace, 3)           \
  X(ds_map_replace_list, 3) X(ds_map_replace_map, 3) X(ds_map_delete, 2) X(ds_map_exists, 2)      \
  X(ds_map_keys_to_array, -1) X(ds_map_values_to_array, -1) X(ds_map_find_value, 2)               \
  X(ds_map_is_map, 2) X(ds_map_is_list, 2) X(ds_map_find_previous, 2) X(ds_map_find_next, 2)      \
  X(ds_map_find_first, 1) X(ds_map_find_last, 1) X(ds_map_write, 1) X(ds_map_read, 2)             \
  X(ds_map_secure_save, 2) X(ds_map_secure_load, 1) X(ds_map_secure_load_buffer, 1)               \
  X(ds_map_secure_save_buffer, 2)                                                                 \
  X(ds_priority_create, 0) X(ds_priority_destroy, 1) X(ds_priority_clear, 1)                      \
  X(ds_priority_copy, 2) X(ds_priority_size, 1) X(ds_priority_empty, 1) X(ds_priority_add, 3)     \
  X(ds_priority_change_priority, 3) X(ds_priority_find_priority, 2)                               \
  X(ds_priority_delete_value, 2) X(ds_priority_delete_min, 1) X(ds_priority_find_min, 1)          \
  X(ds_priority_delete_max, 1) X(ds_priority_find_max, 1) X(ds_priority_write, 1)                 \
  X(ds_priority_read, 2)                                                                          \
  X(ds_grid_create, 2) X(ds_grid_destroy, 1) X(ds_grid_copy, 2) X(ds_grid_resize, 3)              \
  X(ds_grid_width, 1) X(ds_grid_height, 1) X(ds_grid_clear, 2) X(ds_grid_set, 4)                  \
  X(ds_grid_set_pre, 4) X(ds_grid_set_post, 4) X(ds_grid_add, 4) X(ds_grid_multiply, 4)           \
  X(ds_grid_set_region, 6) X(ds_grid_add_region, 6) X(ds_grid_multiply_region, 6)                 \
  X(ds_grid_set_disk, 5) X(ds_grid_add_disk, 5) X(ds_grid_multiply_disk, 5)                       \
  X(ds_grid_set_grid_region, 8) X(ds_grid_add_grid_region, 8)                                     \
  X(ds_grid_multiply_grid_region, 8) X(ds_grid_get, 3) X(ds_grid_get_sum, 5)                      \
  X(ds_grid_get_max, 5) X(ds_grid_get_min, 5) X(ds_grid_get_mean, 5) X(ds_grid_get_disk_sum, 4)   \
  X(ds_grid_get_disk_max, 4) X(ds_grid_get_disk_min, 4) X(ds_grid_get_disk_mean, 4)               \
  X(ds_grid_value_exists, 6) X(ds_grid_value_x, 6) X(ds_grid_value_y, 6)                          \
  X(ds_grid_value_disk_exists, 5) X(ds_grid_value_disk_x, 5) X(ds_grid_value_disk_y, 5)           \
  X(ds_grid_shuffle, 1) X(ds_grid_write, 1) X(ds_grid_read, 2) X(ds_grid_sort, 3)                 \
  X(ds_grid_to_mp_grid, -1)

// The routine's parameter is spelled argc_ because argc is the macro's own parameter: a plain argc
// would be replaced by the count and give "int -1" for a variadic entry. The count is not used in
// the declaration.
#define DS_DECLARE_BUILTIN(name, argc) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
// This stands outside namespace bw, so the routines are global functions, unlike the declarations
// below.
DS_BUILTINS(DS_DECLARE_BUILTIN)
#undef DS_DECLARE_BUILTIN

namespace bw {
// The fast forms ds_grid_set and ds_grid_get take while the run-time checks are off.
void DsGrid_SetFast(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Shares the signature of ds_grid_get, so the table entry can switch between the two routines
// while its id stays the same.
void DsGrid_GetFast(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// Direct forms (function_registry.h) of ds_list_size, ds_list_clear, ds_list_find_value and
// ds_list_delete.
bool Builtins_DsListSizeDirect(RValue& result, const RValue* list, const RValue*, const RValue*, const RValue*);
// All direct forms share one signature with four operand pointers. This one is registered for
// calls with 1 argument, so only the list is named.
bool Builtins_DsListClearDirect(RValue& result, const RValue* list, const RValue*, const RValue*, const RValue*);
// Registered for calls with 2 arguments, hence the two named operands.
bool Builtins_DsListFindValueDirect(RValue& result, const RValue* list, const RValue* index, const RValue*,
                            const RValue*);
// Whatever path a call by id takes, it must match ds_list_delete in result, error text and the
// items left behind; the list tests compare the two.
bool Builtins_DsListDeleteDirect(RValue& result, const RValue* list, const RValue* index, const RValue*,
                         const RValue*);

// Typed entry points of compiled scripts.
RValue* Direct_ds_grid_create(RValue* result, int32_t width, int32_t height);
// Handles and coordinates arrive as plain integers, so there is no argument array to build or
// count to check.
RValue* Direct_ds_grid_get(RValue* result, int32_t grid, int32_t x, int32_t y);
// Gives back nothing, so unlike the two above it takes no result slot.
void Direct_ds_grid_set(int32_t grid, int32_t x, int32_t y, const RValue* value);

// Adds the data-structure built-ins to the built-in table.
void Ds_RegisterBuiltins();
}  // namespace bw
