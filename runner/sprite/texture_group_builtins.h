/*
 * Declares the functions scripts call to query, prefetch, flush, load and unload textures and
 * texture groups. They share one signature: the answer goes into result, and the arguments come as
 * an array with its count. Failures are mostly reported as -1 in the result, together with a
 * console line when a named group is not found.
 */
#pragma once
// The texture group built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

// A forward declaration is enough, since the instances are passed only as pointers.
class CInstance;

namespace bw {
// Reads args[0] without looking at argc, so callers must pass one argument.
void F_texture_is_ready(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texture_prefetch(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texture_flush(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_get_textures(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_get_sprites(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_get_fonts(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_get_tilesets(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_get_names(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_load(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_unload(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_get_status(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texturegroup_set_mode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_texture_debug_messages(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
