#include "runner/graphics/texture_groups.h"

#include <strings.h>

#include <cstring>

#include <algorithm>

#include "runner/graphics/texture_table.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {

std::vector<TextureGroup>& Groups() {
  static std::vector<TextureGroup> g;
  return g;
}

// A list in the file: a count, then that many 32-bit ids; reference 0 is an empty list.
std::vector<int32_t> ReadList(const ChunkView& c, uint32_t at) {
  std::vector<int32_t> out;
  if (at == 0) return out;
  const uint32_t n = c.U32(at);
  c.NeedList(uint64_t{at} + 4, uint64_t{n} * 4, "a texture group list");
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) out.push_back(c.I32(uint64_t{at} + 4 + 4ull * i));
  return out;
}

}  // namespace
}  // namespace bw

bool bw::TextureGroups_LoadChunk(const bw::ChunkView& c) {
  if (c.BodyI32(0) > 1) return false;
  const uint32_t n = c.ListCount(4);
  std::vector<TextureGroup> groups;
  groups.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t r = c.Record(c.ListEntry(i, 4), 32);
    TextureGroup g;
    if (r != 0) {
      g.name = c.String(c.U32(r));
      g.directory = c.String(c.U32(uint64_t{r} + 4));
      g.extension = c.String(c.U32(uint64_t{r} + 8));
      g.kind = c.I32(uint64_t{r} + 12);
      g.textures = bw::ReadList(c, c.U32(uint64_t{r} + 16));
      g.sprites = bw::ReadList(c, c.U32(uint64_t{r} + 20));
      g.fonts = bw::ReadList(c, c.U32(uint64_t{r} + 24));
      g.tilesets = bw::ReadList(c, c.U32(uint64_t{r} + 28));
    }
    g.loaded = g.kind == 0 ? 1 : 0;
    g.textureCount = static_cast<int32_t>(g.textures.size());
    g.spriteCount = static_cast<int32_t>(g.sprites.size());
    g.fontCount = static_cast<int32_t>(g.fonts.size());
    g.tilesetCount = static_cast<int32_t>(g.tilesets.size());
    groups.push_back(std::move(g));
  }
  bw::Groups() = std::move(groups);
  return true;
}

void bw::TextureGroups_RemapTextures() {
  for (TextureGroup& g : bw::Groups())
    for (int32_t& id : g.textures) {
      const int32_t t = bw::Graphics_TextureTablePageTexture(id);
      if (t >= 0) id = t;
    }
}

void bw::TextureGroups_MarkEntries() {
  auto& groups = bw::Groups();
  for (size_t i = 0; i < groups.size(); ++i)
    for (int32_t t : groups[i].textures) {
      if (t < 0 || t >= bw::Graphics_TextureTableCount()) continue;
      if (TextureEntry* e = GR_Texture_GetEntry(t)) {
        e->textureGroup = static_cast<int32_t>(i);
        e->internalGroup = bw::Graphics_TextureGroupIsInternal(groups[i]) ? 1 : 0;
      }
    }
}

TextureGroup* bw::TextureGroup_Find(const char* name, int32_t* index) {
  auto& groups = bw::Groups();
  for (size_t i = 0; name != nullptr && i < groups.size(); ++i)
    if (groups[i].name != nullptr && strcasecmp(groups[i].name, name) == 0) {
      if (index != nullptr) *index = static_cast<int32_t>(i);
      return &groups[i];
    }
  return nullptr;
}

TextureGroup* bw::TextureGroup_FindByTexture(int32_t textureIndex) {
  for (TextureGroup& g : bw::Groups())
    for (int32_t t : g.textures)
      if (t == textureIndex) return &g;
  return nullptr;
}

void bw::TextureGroup_RefreshStatus(int32_t group) {
  TextureGroup* g = bw::Graphics_TextureGroupsAt(group);
  if (g == nullptr) return;
  g->loaded = 1;
  g->fetched = 1;
  g->error = 0;
  for (int32_t t : g->textures) {
    const TextureEntry* e = GR_Texture_GetEntry(t);
    if (e == nullptr) {
      g->loaded = g->fetched = 0;
      return;
    }
    if (e->loadFailed) g->error = 1;
    if (e->texture == nullptr || e->borrowed) {
      g->loaded = g->fetched = 0;
      return;
    }
    if (!(e->texture->flags & 0x80u)) g->fetched = 0;
  }
}

void bw::GR_Texture_RefreshGroupStatus(int32_t index) {
  if (const TextureEntry* e = GR_Texture_GetEntry(index)) TextureGroup_RefreshStatus(e->textureGroup);
}


namespace bw {
int32_t Graphics_TextureGroupsCount() { return static_cast<int32_t>(Groups().size()); }
TextureGroup* Graphics_TextureGroupsAt(int32_t group) {
  auto& groups = Groups();
  return group >= 0 && static_cast<size_t>(group) < groups.size() ? &groups[static_cast<size_t>(group)] : nullptr;
}
int32_t Graphics_TextureGroupsAdd(TextureGroup group) {
  Groups().push_back(std::move(group));
  return static_cast<int32_t>(Groups().size() - 1);
}
void Graphics_TextureGroupsClear() { Groups().clear(); }
bool Graphics_TextureGroupIsInternal(const TextureGroup& g) {
  return g.name != nullptr && std::strncmp(g.name, "__Vx__", 6) == 0;
}

namespace {
// An entry of a group let go of its texture: the group is no longer loaded (texture_table.h).
void EntryFreed(int32_t group) {
  if (TextureGroup* g = Graphics_TextureGroupsAt(group)) g->loaded = 0;
}

[[maybe_unused]] const bool g_tableHooksFilled = [] {
  Graphics_TextureTableHooks().entryFreed = &EntryFreed;
  return true;
}();
}  // namespace
}  // namespace bw
