#pragma once
// debug_get_callstack: the script call stack as an array of texts, innermost first, each the
// routine name and ":" and its line counted from 1 (the name alone for an entry without a
// line), ended by the real 0.

#include "runner/value/heap/rvalue.h"

void debug_get_callstack(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
