#pragma once
// Shared pieces of the sprite built-ins: the three ways of reading a sprite argument and the
// results they give.

#include <cstdint>

#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue.h"

struct CSprite;


namespace bw {
// Every instance of the current room showing the sprite gets its bounding box marked dirty and
// is queued for a collision update.
void Sprite_MarkInstancesDirty(int32_t sprite);

// Strict: a bad index is reported; unranged: no range report; silent: no report at all.
int32_t Sprite_ArgStrict(const RValue* args, int index);
int32_t Sprite_ArgUnranged(const RValue* args, int index);
int32_t Sprite_ArgSilent(const RValue* args, int index);

// Result helpers (the old result is released first).
void Sprite_ResultReal(RValue& result, double value);
void Sprite_ResultSpriteRef(RValue& result, int32_t index);

// Vector sprites are kinds 1 and 3.
bool Sprite_IsVector(const CSprite* s);

}  // namespace bw

class CInstance;

// The built-ins of this file that the "Resource.." group registers.
namespace bw {
void F_sprite_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_number(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_width(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_height(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_xoffset(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_yoffset(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_bbox_mode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_bbox_left(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_bbox_right(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_bbox_top(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_bbox_bottom(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_collision_mask(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_cache_size(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_cache_size_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_tpe(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_offset(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_bbox_mode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_bbox(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_alpha_from_sprite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_speed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_speed_type(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_speed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_nineslice(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_set_nineslice(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_nineslice_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
