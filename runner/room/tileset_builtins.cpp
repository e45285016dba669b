// The tileset built-ins: a tileset described as a struct, its name, its texture and the UVs of
// its region of the texture page.

#include "runner/room/tileset_builtins.h"

#include <cstring>
#include <string>

#include "runner/draw/texture_argument.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/tiles/backgrounds.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

void SetMember(VxObjectBase* s, const char* name, RValue* v) {
  VxObjectBase::SetValue(s, name, v, 0);
  RValue_ReleaseIfRef(v);
}
void SetRealMember(VxObjectBase* s, const char* name, double value) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, value);
  SetMember(s, name, &v);
}
VxObjectBase* NewStruct(RValue* v) {
  v->flags = 0;
  RValue_InitNewStruct(v);
  return v->obj;
}

// The texture page number of the tileset's page entry, or its own texture.
int32_t TextureOf(const TilesetAsset& t) {
  if (t.pageEntry == nullptr) return t.textureId;
  int16_t page;
  std::memcpy(&page, t.pageEntry + 20, sizeof page);
  return page;
}

// One member per animated tile: its frames up to the first 0 (or the frames-per-tile limit). A
// tile is animated when its list is not empty and some frame differs from the tile itself.
void AddFrames(VxObjectBase* frames, const TilesetAsset& t) {
  if (t.frames == nullptr || t.framesPerTile <= 0) return;
  for (int32_t tile = 0; tile < t.tileCount; ++tile) {
    const uint32_t* list = t.frames + static_cast<size_t>(tile) * static_cast<size_t>(t.framesPerTile);
    int32_t n = 0;
    bool animated = false;
    while (n < t.framesPerTile && list[n] != 0) {
      if (list[n] != static_cast<uint32_t>(tile)) animated = true;
      ++n;
    }
    if (!animated) continue;
    RValue arr;
    arr.flags = 0;
    Value_InitUndefined(&arr);  // Value_ResultSetNewArray releases what the value held
    ScriptArray* a = Value_ResultSetNewArray(arr, n);
    for (int32_t j = 0; j < n; ++j) RValue_InitReal(&a->elements[j], list[j]);
    SetMember(frames, std::to_string(tile).c_str(), &arr);
  }
}

// The tileset of that index, or null after reporting that it does not exist.
const TilesetAsset* TextureTileset(const RValue* args) {
  const int32_t index = Arg_GetInt32(args, 0);
  if (!Tileset_Exists(index)) {
    Runtime_ReportError("Trying to get texture from non-existing tileset.");
    return nullptr;
  }
  return Tileset_Get(index);
}

}  // namespace

void F_tileset_get_info(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const TilesetAsset* t = Tileset_Get(Arg_GetInt32(args, 0));
  if (t == nullptr) return;
  RValue info;
  VxObjectBase* s = NewStruct(&info);
  SetRealMember(s, "width", t->width);
  SetRealMember(s, "height", t->height);
  SetRealMember(s, "texture", TextureOf(*t));
  SetRealMember(s, "tile_width", t->tileWidth);
  SetRealMember(s, "tile_height", t->tileHeight);
  SetRealMember(s, "tile_horizontal_separator", t->separatorX);
  SetRealMember(s, "tile_vertical_separator", t->separatorY);
  SetRealMember(s, "tile_columns", t->columns);
  SetRealMember(s, "tile_count", t->tileCount);
  SetRealMember(s, "frame_count", t->framesPerTile);
  SetRealMember(s, "frame_length_ms", static_cast<double>(t->frameLengthMicros) / 1000.0);
  RValue frames;
  AddFrames(NewStruct(&frames), *t);
  SetMember(s, "frames", &frames);
  RValue_ReleaseIfRef(&result);
  result = info;
}

void F_tileset_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Base_ResultSetString(result, Tileset_GetName(Arg_GetInt32(args, 0)));
}

// A pointer value: the tileset's page entry when it has one, else its run-time texture index.
void F_tileset_get_texture(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const TilesetAsset* t = TextureTileset(args);
  if (t == nullptr) return;
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_PTR;
  result.ptr = t->GetTexture();
}

// The UV values of the tileset's page entry; the whole texture when the tileset has no page entry
// or its page has no texture entry.
void F_tileset_get_uvs(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const TilesetAsset* t = TextureTileset(args);
  if (t == nullptr) return;
  double uvs[8];
  for (int i = 0; i < 8; ++i) uvs[i] = kWholeTextureUVs[i];
  if (t->pageEntry != nullptr) {
    const TexturePageEntry e = Draw_PageEntryRead(reinterpret_cast<const TexturePageEntry*>(t->pageEntry));
    if (const TextureEntry* page = GR_Texture_GetEntry(e.textureIndex)) Draw_PageEntryUVs(e, *page, uvs);
  }
  ArrayValue_FromReals(result, 8, uvs);
}

}  // namespace bw
