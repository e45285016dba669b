#pragma once
// Asking weak references whether their targets still exist. `weak_ref_create` is the value
// runtime's own (runner/value/heap/weak_ref.h).

#include "runner/value/heap/rvalue.h"

void weak_ref_alive(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void weak_ref_any_alive(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
