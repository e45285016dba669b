#pragma once
// The sprite textures built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_sprite_prefetch(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_prefetch_multi(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_flush(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_flush_multi(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
