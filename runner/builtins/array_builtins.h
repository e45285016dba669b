#pragma once
// The array built-ins of the math group. ARRAY_BUILTINS(X) calls X(name, argc) for each, in
// registration order with its registered argument count (-1 variadic); each routine is named for
// its built-in. The math group's table (math_group_register.cpp) expands the list in its place.

#include "runner/value/rvalue.h"

#define ARRAY_BUILTINS(X)
