#pragma once
// The font built-ins of the graphics group: glyph positions, texture and texture coordinates,
// signed-distance-field and effect settings, and the whole font as a struct.

struct RValue;
class CInstance;

namespace bw {
void Draw_FontGraphicsBuiltinsRegister();

#define BW_FONT_GRAPHICS_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_FONT_GRAPHICS_BUILTIN(font_cache_glyph);
BW_FONT_GRAPHICS_BUILTIN(font_enable_effects);
BW_FONT_GRAPHICS_BUILTIN(font_enable_sdf);
BW_FONT_GRAPHICS_BUILTIN(font_get_uvs);
BW_FONT_GRAPHICS_BUILTIN(font_get_info);
BW_FONT_GRAPHICS_BUILTIN(font_get_sdf_enabled);
BW_FONT_GRAPHICS_BUILTIN(font_get_sdf_spread);
BW_FONT_GRAPHICS_BUILTIN(font_get_texture);
BW_FONT_GRAPHICS_BUILTIN(font_sdf_spread);
#undef BW_FONT_GRAPHICS_BUILTIN
}  // namespace bw
