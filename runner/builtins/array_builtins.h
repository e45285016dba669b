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

#include "runner/value/rvalue.h"

#define ARRAY_BUILTINS(X, XN)
