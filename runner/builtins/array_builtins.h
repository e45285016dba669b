#pragma once
// The array built-ins of the math group. ARRAY_BUILTINS(X, XN) lists them in registration order
// with their registered argument counts (-1 variadic); the math group's table
// (math_group_register.cpp) expands the list in its place:
//   X(name, argc)              a built-in whose routine is named for it;
//   XN(text, routine, argc)    a built-in registered under `text` with another routine: a name that
//                              shares a routine, or an internal name that is no C++ identifier.
// A registrar that lists everything the same way can pass one macro for both, e.g.
//   #define REG(name, argc) Function_Add(#name, &name, argc);
//   #define REG_NAMED(text, routine, argc) Function_Add(text, &routine, argc);
//   ARRAY_BUILTINS(REG, REG_NAMED)

#include <cstdint>

#include "runner/value/heap/rvalue.h"

#define ARRAY_BUILTINS(X, XN)                                                                     \
  X(array_length, 1) XN("array_length_1d", array_length, 1) X(array_length_2d, 2)                 \
  X(array_height_2d, 1) X(array_get, 2) X(array_set, 3) X(array_set_pre, 3) X(array_set_post, 3)  \
  X(array_get_2D, 2) X(array_set_2D, 3) X(array_set_2D_pre, 3) X(array_set_2D_post, 3)            \
  X(array_equals, 2) X(array_create, -1) X(array_copy, 5) X(array_resize, 2) X(array_push, -1)    \
  X(array_pop, 1) X(array_shift, 1) X(array_insert, -1) X(array_delete, 3) X(array_sort, 2)       \
  X(array_shuffle, -1) X(array_shuffle_ext, -1) X(array_first, 1) X(array_last, 1)                \
  X(array_create_ext, 2) X(array_find_index, -1) X(array_get_index, -1) X(array_contains, -1)     \
  X(array_contains_ext, -1) X(array_any, -1) X(array_all, -1) X(array_foreach, -1)                \
  X(array_reduce, -1) X(array_filter, -1) X(array_filter_ext, -1) X(array_map, -1)                \
  X(array_map_ext, -1) X(array_copy_while, -1) X(array_unique, -1) X(array_unique_ext, -1)        \
  X(array_reverse, -1) X(array_reverse_ext, -1) X(array_concat, -1) X(array_union, -1)            \
  X(array_intersection, -1) XN("@@array_set_owner@@", F_array_set_owner, 1)

#define ARRAY_DECLARE_BUILTIN(name, argc) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
#define ARRAY_DECLARE_NAMED_BUILTIN(text, routine, argc)
ARRAY_BUILTINS(ARRAY_DECLARE_BUILTIN, ARRAY_DECLARE_NAMED_BUILTIN)
#undef ARRAY_DECLARE_BUILTIN
#undef ARRAY_DECLARE_NAMED_BUILTIN

namespace bw {
// `@@array_set_owner@@`: the current owner stamp becomes the argument read as a 64-bit integer.
void F_array_set_owner(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The direct form (function_registry.h) of array_length: the routine's answer from the caller's
// own value.
bool array_length_Direct(RValue& result, const RValue* v, const RValue*, const RValue*, const RValue*);

// Typed entry points of compiled scripts. `array` is an array value or a pointer value to one.
// Direct_array_get answers undefined without a message for a value that is not an array (or an
// array value without a record); otherwise as array_get.
RValue* Direct_array_get(RValue* result, RValue* array, int32_t index, bool byReference);
void Direct_array_set(RValue* array, int32_t index, const RValue* value);
}  // namespace bw
