#pragma once
// The sprite information built-ins: sprite_get_info (a struct describing the sprite),
// sprite_get_uvs (the UV rectangle and trim of one frame) and sprite_get_texture (the frame's
// texture as a pointer value for the texture and primitive built-ins). They change nothing.

#include <cstdint>

struct RValue;
class CInstance;

namespace bw {

void Draw_SpriteInfoBuiltinsRegister();

void F_sprite_get_info(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_uvs(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_sprite_get_texture(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);


// sprite_get_texture for compiled scripts: the same reports, but the pointer is also given for
// vector and skeleton sprites when the reports return.
void Direct_sprite_get_texture(RValue& result, int32_t sprite, int32_t frame);
}  // namespace bw
