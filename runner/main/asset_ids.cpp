/*
 * Routes questions about an asset to the table that owns its type. Asset_GetName and
 * Main_AssetListIds switch on the type code, while Asset_FindByName has no type to go by and asks
 * one table after another until one answers. Nothing is cached here, so each answer reflects the
 * tables at the time of the call, and sounds drop out of all three while audio is not initialised.
 * Arg_GetStringList stands apart: it turns a script argument into a plain list of texts for the
 * tag queries.
 */
#include "runner/main/asset_ids.h"

#include <cstring>

#include "runner/sequence/anim_curves.h"
#include "runner/tiles/backgrounds.h"
#include "runner/draw/fonts.h"
#include "runner/room/rooms.h"
#include "runner/sequence/sequence_model.h"
#include "runner/main/asset_name_table.h"
#include "runner/instance/timelines.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/shader_table.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/instance/object_types.h"
#include "runner/base/path_asset.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
// Sound names exist only while the audio system is up.
const char* SoundName(int32_t index) {
  return Audio_IsInitialised() ? Audio_AssetName(index) : nullptr;
}
}  // namespace
}  // namespace bw

// Most tables are asked whether the index exists before the name is fetched, so a missing asset
// gives null and not a lookup on an empty slot. Animation curves and particle systems have no such
// check here; whatever their own lookup returns is passed on.
const char* bw::Asset_GetName(int32_t index, int32_t assetType) {
  using namespace bw;  // NOLINT: the type codes
  switch (assetType) {
    case ASSET_OBJECT:
      return ObjectTable_Exists(index) ? ObjectTable_GetName(index) : nullptr;
    case ASSET_SOUND:
      return bw::SoundName(index);
    case ASSET_ROOM:
      return Room_Exists(index) ? Room_GetName(index) : nullptr;
    case ASSET_PATH:
      return Path_Exists(index) ? Path_GetName(index) : nullptr;
    case ASSET_SCRIPT:
      // Scripts are accepted both as an id and as a bare slot: 100000 and 0 name the same script.
      return Script_Exists(index) ? Script_GetName(index) : nullptr;
    case ASSET_TIMELINE:
      return Timeline_Exists(index) ? Timeline_GetName(index) : nullptr;
    case ASSET_TILESET:
      return Tileset_Exists(index) ? Tileset_GetName(index) : nullptr;
    case ASSET_FONT:
      return Font_Exists(index) ? Font_GetName(index) : nullptr;
    case ASSET_ANIMCURVE:
      return bw::AnimCurve_GetName(index);
    case ASSET_SPRITE:
      return Sprite_Exists(index) ? Sprite_GetName(index) : nullptr;
    case ASSET_SEQUENCE:
      return Sequence_Exists(index) ? Sequence_GetName(index) : nullptr;
    case ASSET_SHADER:
      return Shader_Exists(index) ? Shader_GetName(index) : nullptr;
    case ASSET_PARTICLE_SYSTEM:
      return bw::Draw_PartSystemAssetGetName(index);
    default:
      return nullptr;
  }
}

// The order of the searches is part of the behaviour, since names may repeat across types. With
// object 0 and sprite 1 both called "door" the answer is object 0, so moving a line changes what
// scripts get for such names.
int32_t bw::Asset_FindByName(const char* name, int32_t* assetType) {
  using namespace bw;  // NOLINT: the type codes
  if (name == nullptr) return -1;
  // Writes the type only for a real index, which is what leaves the caller's value alone on a
  // miss. It also accepts a null assetType for callers that want just the index.
  auto hit = [assetType](int32_t index, int32_t type) {
    if (index >= 0 && assetType != nullptr) *assetType = type;
    return index >= 0;
  };
  int32_t i;
  if (hit(i = ObjectTable_FindByName(name), ASSET_OBJECT)) return i;
  if (hit(i = Sprite_FindByName(name), ASSET_SPRITE)) return i;
  // The audio test comes first so that Audio_Find is not called while the system is down. A name
  // shared by a sound and a path then resolves to the path.
  if (Audio_IsInitialised() && hit(i = Audio_Find(name), ASSET_SOUND))
    return i;
  if (hit(i = Tileset_FindByName(name), ASSET_TILESET)) return i;
  if (hit(i = Path_Find(name), ASSET_PATH)) return i;
  if (hit(i = Font_Find(name), ASSET_FONT)) return i;
  if (hit(i = Timeline_FindByName(name), ASSET_TIMELINE)) return i;
  if (hit(i = Script_FindByName(name), ASSET_SCRIPT)) return i;  // already the script id
  if (hit(i = Room_FindByName(name), ASSET_ROOM)) return i;
  if (hit(i = Shader_FindByName(name), ASSET_SHADER)) return i;
  if (hit(i = Sequence_FindIndex(name), ASSET_SEQUENCE)) return i;
  if (hit(i = bw::AnimCurve_FindIndex(name), ASSET_ANIMCURVE)) return i;
  if (hit(i = bw::Draw_PartSystemAssetFindByName(name), ASSET_PARTICLE_SYSTEM)) return i;
  return -1;
}

namespace bw {

void Main_AssetListIds(int32_t assetType, std::vector<int32_t>& out) {
  // Used by the room, timeline and tileset collectors, whose cases break to the insert at the end.
  // The other cases append to out themselves, or add nothing, and return.
  std::vector<int> ints;
  switch (assetType) {
    case ASSET_OBJECT:
      ObjectTable_ListIds(out);
      return;
    case ASSET_SOUND:
      if (Audio_IsInitialised()) Audio_SoundList(out);
      return;
    case ASSET_ROOM:
      Rooms_CollectIndices(ints);
      break;
    case ASSET_PATH:
      Path_ListIndices(out);
      return;
    case ASSET_SCRIPT:
      // Counts slots without asking whether each is filled, so the ids run unbroken from 100000:
      // three slots give 100000, 100001 and 100002.
      for (int32_t n = 0; n < Script_Count(); ++n) out.push_back(100000 + n);
      return;
    case ASSET_TIMELINE:
      Timelines_CollectIndices(ints);
      break;
    case ASSET_TILESET:
      Tilesets_CollectIndices(ints);
      break;
    case ASSET_FONT:
      Font_ListIds(out);
      return;
    case ASSET_ANIMCURVE:
      AnimCurve_ListIndexes(out);
      return;
    case ASSET_SPRITE:
      Sprite_CollectIds(&out);
      return;
    case ASSET_SEQUENCE:
      Sequence_ListIndexes(&out);
      return;
    case ASSET_SHADER:
      Shader_ListIndices(out);
      return;
    case ASSET_PARTICLE_SYSTEM:
      Draw_PartSystemAssetListIds(out);
      return;
    default:
      return;
  }
  // Appends after whatever the caller already had in out, as the cases that write to it directly
  // are meant to do.
  out.insert(out.end(), ints.begin(), ints.end());
}

}  // namespace bw

const char** bw::Arg_GetStringList(const RValue* args, int index, const char* builtinName,
                                       int* count) {
  *count = 0;
  const RValue& v = args[index];
  const uint32_t kind = v.kind & KIND_MASK;
  if (kind == KIND_STRING) {
    auto** list = new const char*[1];
    const char* t = bw::Value_StringText(&v);
    // A string without text becomes "", so users of the list need no null check on its entries.
    list[0] = t != nullptr ? t : "";
    *count = 1;
    return list;
  }
  if (kind != KIND_ARRAY) {
    bw::Console_DebugPrintf("%s: parameter %d should be string or array of strings\n", builtinName,
                                 index + 1);
    return nullptr;
  }
  const ScriptArray* a = v.arr;
  // An array value can lack its storage. That is reported and refused, unlike an array that exists
  // but holds no strings, which gives a list with count 0.
  if (a == nullptr || a->elements == nullptr) {
    bw::Console_DebugPrintf("%s: array parameter %d invalid\n", builtinName, index + 1);
    return nullptr;
  }
  // Sized for the case where every element is a string. The spare slot is not filled in, so the
  // list has no null terminator and must be walked by count.
  auto** list = new const char*[static_cast<size_t>(a->length) + 1];
  int n = 0;
  for (int32_t i = 0; i < a->length; ++i) {
    const RValue& e = a->elements[i];
    // Skipped elements leave no gap because n moves only on a string: "a", a number, "c" gives
    // list[0] "a", list[1] "c" and a count of 2.
    if ((e.kind & KIND_MASK) != KIND_STRING) continue;
    const char* t = bw::Value_StringText(&e);
    list[n++] = t != nullptr ? t : "";
  }
  *count = n;
  return list;
}
