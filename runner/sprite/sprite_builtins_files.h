/*
 * Declares eleven sprite routines with one shared signature, so a caller can hold any of them
 * through one function pointer type. A routine gives its answer through `result` and takes its
 * parameters from `args`, with `argc` as their number. Changing one signature alone would break
 * that common shape.
 */
#pragma once
// The sprite files built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

// Stays outside `bw`: declared inside, it would name a separate type, `bw::CInstance`, and the
// signatures would no longer match.
class CInstance;

namespace bw {
void F_sprite_add(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_add_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_create_from_surface(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_add_from_surface(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_replace(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_save_strip(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_delete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_duplicate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_assign(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_merge(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_save(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
