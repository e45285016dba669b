#pragma once
// The texture built-ins of the graphics group: the used fraction of a texture, the UV rectangle
// of a page entry, the global texture scale, preloading and priority. texture_set_stage and the
// texel sizes are the shader built-ins'; tileset_get_uvs and tileset_get_texture the layer
// built-ins'.

struct RValue;
class CInstance;

namespace bw {
void Draw_TextureBuiltinsRegister();

#define BW_TEXTURE_BUILTIN(name) \
  void F_##name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_TEXTURE_BUILTIN(texture_get_width);
BW_TEXTURE_BUILTIN(texture_get_height);
BW_TEXTURE_BUILTIN(texture_preload);
BW_TEXTURE_BUILTIN(texture_global_scale);
BW_TEXTURE_BUILTIN(texture_get_uvs);
BW_TEXTURE_BUILTIN(texture_set_priority);
#undef BW_TEXTURE_BUILTIN

}  // namespace bw
