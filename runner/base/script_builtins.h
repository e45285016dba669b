#pragma once
// The script built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_script_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_script_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_script_execute(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_script_execute_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
