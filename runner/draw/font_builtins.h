/*
 * Declares the routines through which scripts add, query, replace and delete fonts. They share one
 * signature, so one routine type can hold them all. The definitions ignore self, other and argc
 * and read args by fixed position, so a caller must supply as many values as the routine reads.
 * Answers go out through result: a number or text from the queries, a font reference from the add
 * routines.
 */
#pragma once
// The font built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

// A forward declaration is enough, as the routines take CInstance only by pointer.
class CInstance;

namespace bw {
void F_font_set_cache_size(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_fontname(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_size(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_bold(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_italic(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_first(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_get_last(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The one routine here that never writes result.
void F_font_add_enable_aa(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_add_get_enable_aa(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_add(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_add_sprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_add_sprite_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_replace_sprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_replace_sprite_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_font_delete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
