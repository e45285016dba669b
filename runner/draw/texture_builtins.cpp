#include "runner/draw/texture_builtins.h"

#include "runner/draw/texture_argument.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {

void F_texture_get_width(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const bw::ResolvedTexture t = Draw_TextureArgumentResolve(args, 0);
  bw::Value_ResultSetReal(result, t.texture >= 0 ? GR_Texture_GetUVWidth(t.texture) : 1.0);
}

void F_texture_get_height(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const bw::ResolvedTexture t = Draw_TextureArgumentResolve(args, 0);
  bw::Value_ResultSetReal(result, t.texture >= 0 ? GR_Texture_GetUVHeight(t.texture) : 1.0);
}

void F_texture_preload(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GR_Texture_Preload(Arg_GetInt32(args, 0));
}

// The scale must stay a power of two: decoders shrink images by whole halvings.
void F_texture_global_scale(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t scale = Arg_GetInt32(args, 0);
  if (scale <= 0 || (scale & (scale - 1)) != 0) {
    Runtime_ReportError("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    return;
  }
  Graphics_TextureSetGlobalScale(scale);
}

// Only a page entry whose page has a texture entry has a region; texture indexes and anything
// else give the whole texture.
void F_texture_get_uvs(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  double uvs[8];
  for (int i = 0; i < 8; ++i) uvs[i] = bw::kWholeTextureUVs[i];
  if (const TexturePageEntry* entry = Draw_TextureArgumentPageEntry(args, 0)) {
    const TexturePageEntry e = Draw_PageEntryRead(entry);
    if (const TextureEntry* page = GR_Texture_GetEntry(e.textureIndex)) Draw_PageEntryUVs(e, *page, uvs);
  }
  ArrayValue_FromReals(result, 8, uvs);
}

// The priority has no effect: the texture is only made ready.
void F_texture_set_priority(RValue&, CInstance*, CInstance*, int, RValue* args) {
  GR_Texture_Get(Arg_GetInt32(args, 0), false, false, false, true);
}

}  // namespace bw

void bw::Draw_TextureBuiltinsRegister() {
  Function_Add("texture_get_width", F_texture_get_width, 1);
  Function_Add("texture_get_height", F_texture_get_height, 1);
  Function_Add("texture_preload", F_texture_preload, 1);
  Function_Add("texture_global_scale", F_texture_global_scale, 1);
  Function_Add("texture_get_uvs", F_texture_get_uvs, 1);
  Function_Add("texture_set_priority", F_texture_set_priority, 2);
}
