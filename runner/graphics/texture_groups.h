#pragma once
// Texture groups: named sets of texture pages (with the sprites, fonts and tilesets drawn from
// them) loaded and unloaded as a unit. Default groups live in the game data file and are always
// loaded; dynamic groups keep each page in a file of its own, loaded by the loading manager. A
// group's status as scripts read it is texture_group_status.h, included here for the groups' users.

#include <cstdint>
#include <vector>

#include "runner/graphics/texture_group_status.h"

namespace bw {
class ChunkView;
}

struct TextureGroup {
  const char* name = nullptr;
  const char* directory = nullptr;
  const char* extension = nullptr;
  int32_t kind = 0;  // 0 default, 1 dynamic
  uint8_t loaded = 0, fetched = 0, error = 0;
  int32_t textureCount = 0, spriteCount = 0, fontCount = 0, tilesetCount = 0;
  std::vector<int32_t> textures;  // texture indexes once the texture chunk is read
  // Asset indexes, copied out of the file (its words need not be aligned).
  std::vector<int32_t> sprites, fonts, tilesets;
};

namespace bw {
bool TextureGroups_LoadChunk(const bw::ChunkView& chunk);
void TextureGroups_RemapTextures();
void TextureGroups_MarkEntries();
TextureGroup* TextureGroup_Find(const char* name, int32_t* index);
TextureGroup* TextureGroup_FindByTexture(int32_t textureIndex);
void TextureGroup_RefreshStatus(int32_t group);
// Refreshes the status of the group of the texture-table entry.
void GR_Texture_RefreshGroupStatus(int32_t index);

int32_t Graphics_TextureGroupsCount();
TextureGroup* Graphics_TextureGroupsAt(int32_t group);
// Test support: adds a group (its texts must outlive it) and empties the table.
int32_t Graphics_TextureGroupsAdd(TextureGroup group);
void Graphics_TextureGroupsClear();
// True when the group's name marks it internal ("__Vx__...").
bool Graphics_TextureGroupIsInternal(const TextureGroup& group);
}  // namespace bw
