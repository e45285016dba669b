#pragma once
// Assets by number and by name: the asset type codes, the name of an asset of any type, the
// lookup of any asset by name, and the tag-argument reader the asset built-ins share.

#include <cstdint>
#include <vector>

#include "runner/value/heap/rvalue.h"

namespace bw {
// Asset type codes; an asset reference's handle type is 0x1000000 + the code.
enum AssetType : int32_t {
  ASSET_OBJECT = 0,
  ASSET_SPRITE = 1,
  ASSET_SOUND = 2,
  ASSET_ROOM = 3,
  ASSET_PATH = 4,
  ASSET_SCRIPT = 5,
  ASSET_FONT = 6,
  ASSET_TIMELINE = 7,
  ASSET_SHADER = 8,
  ASSET_SEQUENCE = 9,
  ASSET_ANIMCURVE = 10,
  ASSET_PARTICLE_SYSTEM = 11,
  ASSET_TILEMAP = 12,  // no assets carry this code
  ASSET_TILESET = 13,
};

// Appends the index of every existing asset of the type in table order (objects in the object
// table's order without the internal ones; scripts as ids 100000 + every slot; sounds only while
// audio is initialised); nothing for code 12 or codes outside 0..13.
void Main_AssetListIds(int32_t assetType, std::vector<int32_t>& out);

// The index of the first asset named exactly `name`, searching object, sprite, sound, tileset,
// path, font, timeline, script (its id, 100000 + index), room, shader, sequence, animation curve,
// particle system; the type code goes to *assetType. -1 when none (*assetType untouched).
int32_t Asset_FindByName(const char* name, int32_t* assetType);
// The name of an existing asset, null when it does not exist or the type has no assets.
const char* Asset_GetName(int32_t index, int32_t assetType);

// A tag argument: a string gives one text; an array the texts of its string elements in order.
// Other kinds print a debug-console line and give null. The block is new[]-allocated (the caller
// delete[]s it); its texts point into the argument's strings.
const char** Arg_GetStringList(const RValue* args, int index, const char* builtinName,
                                   int* count);
}  // namespace bw
