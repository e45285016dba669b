// The math group's registration: one straight run of Function_Add calls in the group's order,
// each with the argument count the name is registered with. Counts are metadata only; a few are
// below what the routine reads (`angle_difference` reads two).
#include "runner/builtins/math_group_register.h"

#include "runner/builtins/array_builtins.h"
#include "runner/builtins/math_builtins.h"
#include "runner/builtins/method_builtins.h"
#include "runner/builtins/random_builtins.h"
#include "runner/builtins/string_builtins.h"
#include "runner/builtins/type_builtins.h"
#include "runner/builtins/weak_ref_builtins.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/weak_ref_making.h"

// Uses one token both as the registered text and as the routine's name, so the two cannot drift
// apart. The expansion supplies its own semicolon, which is why the lines below have none: is_bool
// becomes Function_Add("is_bool", &is_bool, 1);
#define BW_MATH_REG(name, argc) Function_Add(#name, &name, argc);
// Serves names whose text differs from the routine's identifier, such as "randomise", which
// registers the routine of randomize a second time.
#define BW_MATH_REG_NAMED(text, routine, argc) Function_Add(text, &routine, argc);
// The math built-ins' routines are F_ and their name (math_builtins.h).
#define BW_MATH_REG_F(name, argc) Function_Add(#name, &F_##name, argc);

// The order of these lines is part of the contract: an entry's position in the built-in table is
// the index by which code such as MethodFromIndex reaches it, so a name inserted in the middle
// shifts the index of those after it. The array and string lists are macros that apply the
// registration macro they are given to their own names, so a change in such a list also moves what
// follows. A count of -1 goes with names that take a varying number of arguments, such as min and
// choose.
void bw::Builtins_MathGroupRegister() {
  BW_MATH_REG(is_bool, 1)
  BW_MATH_REG(is_real, 1)
  BW_MATH_REG(is_numeric, 1)
  BW_MATH_REG(is_string, 1)
  BW_MATH_REG(is_array, 1)
  BW_MATH_REG(is_undefined, 1)
  BW_MATH_REG(is_int32, 1)
  BW_MATH_REG(is_int64, 1)
  BW_MATH_REG(is_ptr, 1)
  BW_MATH_REG(is_struct, 1)
  BW_MATH_REG(is_callable, 1)
  BW_MATH_REG(is_handle, 1)
  BW_MATH_REG(method, 2)
  BW_MATH_REG(method_get_index, 1)
  BW_MATH_REG(method_get_self, 1)
  BW_MATH_REG(method_call, -1)
  BW_MATH_REG(is_method, 1)
  BW_MATH_REG(is_nan, 1)
  BW_MATH_REG(is_infinity, 1)
  BW_MATH_REG_NAMED("typeof", F_typeof, 1)
  BW_MATH_REG(instanceof, 1)
  BW_MATH_REG(is_instanceof, 2)
  ARRAY_BUILTINS(BW_MATH_REG, BW_MATH_REG_NAMED)
  BW_MATH_REG(random, 1)
  BW_MATH_REG(random_range, 2)
  BW_MATH_REG(irandom, 1)
  BW_MATH_REG(irandom_range, 2)
  BW_MATH_REG(random_set_seed, 1)
  BW_MATH_REG(random_get_seed, 0)
  BW_MATH_REG(randomize, 0)
  BW_MATH_REG_NAMED("randomise", randomize, 0)
  BW_MATH_REG_F(abs, 1)
  BW_MATH_REG_F(round, 1)
  BW_MATH_REG_F(floor, 1)
  BW_MATH_REG_F(ceil, 1)
  BW_MATH_REG_F(sign, 1)
  BW_MATH_REG_F(frac, 1)
  BW_MATH_REG_F(sqrt, 1)
  BW_MATH_REG_F(sqr, 1)
  BW_MATH_REG_F(exp, 1)
  BW_MATH_REG_F(ln, 1)
  BW_MATH_REG_F(log2, 1)
  BW_MATH_REG_F(log10, 1)
  BW_MATH_REG_F(sin, 1)
  BW_MATH_REG_F(cos, 1)
  BW_MATH_REG_F(tan, 1)
  BW_MATH_REG_F(arcsin, 1)
  BW_MATH_REG_F(arccos, 1)
  BW_MATH_REG_F(arctan, 1)
  BW_MATH_REG_F(arctan2, 2)
  BW_MATH_REG_F(dsin, 1)
  BW_MATH_REG_F(dcos, 1)
  BW_MATH_REG_F(dtan, 1)
  BW_MATH_REG_F(darcsin, 1)
  BW_MATH_REG_F(darccos, 1)
  BW_MATH_REG_F(darctan, 1)
  BW_MATH_REG_F(darctan2, 2)
  BW_MATH_REG_F(degtorad, 1)
  BW_MATH_REG_F(radtodeg, 1)
  BW_MATH_REG_F(power, 2)
  BW_MATH_REG_F(logn, 2)
  BW_MATH_REG_F(min, -1)
  BW_MATH_REG_F(max, -1)
  BW_MATH_REG_F(mean, -1)
  BW_MATH_REG_F(median, -1)
  BW_MATH_REG(choose, -1)
  BW_MATH_REG_F(clamp, 3)
  BW_MATH_REG_F(lerp, 3)
  BW_MATH_REG(real, 1)
  BW_MATH_REG_NAMED("bool", F_bool, 1)
  STRING_CONVERSION_BUILTINS(BW_MATH_REG, BW_MATH_REG_NAMED)
  BW_MATH_REG(int64, 1)
  BW_MATH_REG(ptr, 1)
  BW_MATH_REG(handle_parse, 1)
  STRING_FORMAT_BUILTINS(BW_MATH_REG)
  BW_MATH_REG(chr, 1)
  BW_MATH_REG(ansi_char, 1)
  BW_MATH_REG(ord, 1)
  STRING_BUILTINS(BW_MATH_REG)
  BW_MATH_REG_F(point_distance, 4)
  BW_MATH_REG_F(point_direction, 4)
  BW_MATH_REG_F(lengthdir_x, 2)
  BW_MATH_REG_F(lengthdir_y, 2)
  BW_MATH_REG_F(point_distance_3d, 6)
  BW_MATH_REG_F(dot_product, 4)
  BW_MATH_REG_F(dot_product_normalised, 4)
  BW_MATH_REG_NAMED("dot_product_normalized", F_dot_product_normalised, 4)
  BW_MATH_REG_F(dot_product_3d, 6)
  BW_MATH_REG_F(dot_product_3d_normalised, 6)
  BW_MATH_REG_NAMED("dot_product_3d_normalized", F_dot_product_3d_normalised, 6)
  BW_MATH_REG_F(math_set_epsilon, 1)
  BW_MATH_REG_F(math_get_epsilon, 0)
  BW_MATH_REG_F(angle_difference, 1)
  BW_MATH_REG(weak_ref_create, 1)
  BW_MATH_REG(weak_ref_alive, 1)
  BW_MATH_REG(weak_ref_any_alive, -1)
  Value_FunctionSetDirectForm("abs", 1, &bw::abs_Direct);
  // Direct forms are attached by name, so these calls stay after the run that adds the names. Each
  // passes the same argument count as the name's registration, and the two need to be changed
  // together.
  Value_FunctionSetDirectForm("is_struct", 1, &bw::is_struct_Direct);
  Value_FunctionSetDirectForm("is_array", 1, &bw::is_array_Direct);
  Value_FunctionSetDirectForm("array_length", 1, &bw::array_length_Direct);
  // Both spellings of the length query get the same direct routine, so a change to
  // array_length_Direct affects the two names alike.
  Value_FunctionSetDirectForm("array_length_1d", 1, &bw::array_length_Direct);
  Value_FunctionSetDirectForm("point_distance", 4, &bw::point_distance_Direct);
  Value_FunctionSetDirectForm("point_direction", 4, &bw::point_direction_Direct);
  // The two lengthdir forms take two arguments, while the point forms above take four; the count
  // has to fit the routine given beside it.
  Value_FunctionSetDirectForm("lengthdir_x", 2, &bw::lengthdir_x_Direct);
  Value_FunctionSetDirectForm("lengthdir_y", 2, &bw::lengthdir_y_Direct);
}
