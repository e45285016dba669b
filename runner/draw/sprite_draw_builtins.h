#pragma once
// The sprite drawing built-ins (draw_sprite and its variants, draw_self) and the typed entry
// points compiled scripts call in place of four of them. Each reads its arguments, settles the
// frame, refuses the sprite kinds it cannot draw and hands the rest to the sprite's draw methods.

#include <cstdint>

struct RValue;
class CInstance;

namespace bw {

void Draw_SpriteDrawBuiltinsRegister();

#define BW_SPRITE_DRAW_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_SPRITE_DRAW_BUILTIN(draw_self);
BW_SPRITE_DRAW_BUILTIN(draw_sprite);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_tiled);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_stretched);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_stretched_ext);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_part);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_tiled_ext);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_ext);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_pos);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_part_ext);
BW_SPRITE_DRAW_BUILTIN(draw_sprite_general);
#undef BW_SPRITE_DRAW_BUILTIN


// draw_self for that instance; nothing for null.
void Direct_draw_self(CInstance* instance);
// A negative subimg takes the instance's image index when `instance` is an instance (compiled
// code passes its self, which may be a struct).
void Direct_draw_sprite(CInstance* instance, int32_t sprite, float subimg, float x, float y);
// The colour is masked to its low 24 bits.
void Direct_draw_sprite_ext(CInstance* instance, int32_t sprite, float subimg, float x, float y,
                            float xscale, float yscale, float rot, int32_t colour, float alpha);
// draw_sprite_part without the sprite-kind checks.
void Direct_draw_sprite_part(CInstance* instance, int32_t sprite, float subimg, float left,
                             float top, float width, float height, float x, float y);
}  // namespace bw
