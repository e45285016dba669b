// Stand-in until runner/graphics builds the texture records (see textures_standin.h).
#include "runner/graphics/textures_standin.h"

#include <strings.h>

#include <map>
#include <memory>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_debug.h"
#include "runner/value/runtime_hooks.h"

namespace bw::textures_standin_detail {
// Keeps texture groups, entries, device texture records and the load queue in one process-wide
// store that the free functions and the loader's methods share. Entries point at textures owned by
// a separate map, and groups refer to textures by id. Loading only queues a request; a group's
// readiness is worked out from its entries when TextureGroup_RefreshStatus is called, and
// TextureGroup_GetStatus reads the flags that call left behind.
struct Store {
  std::vector<TextureGroup> groups;
  std::map<int32_t, TextureEntry> entries;
  std::map<int32_t, std::unique_ptr<GPUTexture>> textures;
  TextureLoadManager loader;
};
Store& S() {
  // Built on the first call, so code that runs during static initialisation can already use it.
  static Store s;
  return s;
}
bool Ready(const TextureEntry* e) {
  return e != nullptr && e->inUse && !e->borrowedFallback && e->texture != nullptr &&
         (e->texture->state & 0x80) != 0;
}
}  // namespace bw::textures_standin_detail

TextureGroup* TextureGroup_Find(const char* name, int32_t* index) {
  auto& groups = bw::textures_standin_detail::S().groups;
  // A null name skips the loop and gives null. Without a match *index is left as it was, so
  // callers must test the returned pointer. That pointer goes into a vector and is invalid once
  // the table grows.
  for (size_t i = 0; name != nullptr && i < groups.size(); ++i) {
    if (strcasecmp(groups[i].name.c_str(), name) == 0) {
      if (index != nullptr) *index = static_cast<int32_t>(i);
      return &groups[i];
    }
  }
  return nullptr;
}

TextureGroup* TextureGroup_FindByTexture(int32_t textureId) {
  for (TextureGroup& g : bw::textures_standin_detail::S().groups)
    for (int32_t id : g.textures)
      if (id == textureId) return &g;
  return nullptr;
}

int32_t TextureGroup_GetStatus(int32_t groupIndex) {
  auto& s = bw::textures_standin_detail::S();
  if (groupIndex < 0 || groupIndex >= static_cast<int32_t>(s.groups.size())) return -1;
  const TextureGroup& g = s.groups[static_cast<size_t>(groupIndex)];
  // Gives 3 when every texture is fetched, 2 when ready, 1 when not ready but a live request is
  // queued, 0 when neither holds, and -1 for a bad index. The flags are cached, so a change to an
  // entry shows only after a refresh.
  if (g.allFetched) return 3;
  for (const TextureLoadManager::Request& r : s.loader.queue)
    if (r.group == groupIndex && !r.cancelled) return g.allReady ? 2 : 1;
  return g.allReady ? 2 : 0;
}

void TextureGroup_RefreshStatus(int32_t groupIndex) {
  auto& s = bw::textures_standin_detail::S();
  if (groupIndex < 0 || groupIndex >= static_cast<int32_t>(s.groups.size())) return;
  TextureGroup& g = s.groups[static_cast<size_t>(groupIndex)];
  // Both start true and are only ever lowered, so a group without textures ends up ready and
  // fetched, which is status 3.
  bool ready = true, fetched = true;
  for (int32_t id : g.textures) {
    const TextureEntry* e = GR_Texture_GetEntry(id);
    if (e == nullptr || e->borrowedFallback) ready = false;
    if (!bw::textures_standin_detail::Ready(e)) fetched = false;
  }
  g.allReady = ready;
  g.allFetched = ready && fetched;
}

TextureEntry* GR_Texture_Get(int32_t id, bool) { return GR_Texture_GetEntry(id); }

TextureEntry* GR_Texture_GetEntry(int32_t id) {
  auto& entries = bw::textures_standin_detail::S().entries;
  auto it = entries.find(id);
  // A freed entry stays in the map but is treated as absent here, which is what lets its id be
  // given out again.
  return it == entries.end() || !it->second.inUse ? nullptr : &it->second;
}

namespace Graphics {
void PrepareTexture(GPUTexture* texture) {
  if (texture == nullptr || (texture->state & 0x80) != 0) return;
  // Only the state bit is set; a texture that already has it returns above, so it is reported once
  // per preparation.
  texture->state |= 0x80;
  if (bw::TextureDebug_Level() != 0) TextureDebug_ReportUnpacked(texture);
}
void FlushTexture(GPUTexture* texture) {
  if (texture == nullptr) return;
  texture->state &= ~0x80u;
  if (bw::TextureDebug_Level() != 0) TextureDebug_ReportFlushed(texture);
}
}  // namespace Graphics

bool TextureLoadManager::LoadGroup(int32_t group, bool prefetch, bool) {
  auto& groups = bw::textures_standin_detail::S().groups;
  if (group < 0 || group >= static_cast<int32_t>(groups.size())) {
    bw::MainConsole_Printf(
        "TextureLoadManager::LoadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  const TextureGroup& g = groups[static_cast<size_t>(group)];
  if (!g.dynamic) {
    bw::MainConsole_Printf(
        "TextureLoadManager::LoadGroup(): Only dynamic groups can be loaded with "
        "texturegroup_load() - \"%s\" is of type Default\n",
        g.name.c_str());
    return true;
  }
  // A ready group still needs a request when prefetch is asked for and its textures are not all
  // fetched; without prefetch, ready is enough.
  if (g.allReady && (!prefetch || g.allFetched)) return true;
  for (const Request& r : queue)
    if (r.group == group && !r.cancelled) return false;
  // Reached only when no live request for the group waits, so a group has at most one; a cancelled
  // request does not block a new one.
  queue.push_back({nextRequestId++, group, prefetch, false});
  return true;
}

bool TextureLoadManager::UnloadGroup(int32_t group) {
  auto& groups = bw::textures_standin_detail::S().groups;
  if (group < 0 || group >= static_cast<int32_t>(groups.size())) return false;
  TextureGroup& g = groups[static_cast<size_t>(group)];
  if (!g.dynamic) {
    bw::MainConsole_Printf(
        "TextureLoadManager::UnloadGroup(): Texture group %s is in WAD and can't be unloaded\n",
        g.name.c_str());
    return false;
  }
  // Cancelled first, as a request left live would make the unloaded group report status 1 instead
  // of 0.
  CancelGroupLoads(group);
  for (int32_t id : g.textures) {
    if (TextureEntry* e = GR_Texture_GetEntry(id); e != nullptr && !e->borrowedFallback)
      Graphics::FlushTexture(e->texture);
  }
  g.allReady = g.allFetched = false;
  return true;
}

void TextureLoadManager::CancelGroupLoads(int32_t group) {
  // Requests are marked, not erased, so they stay in the queue and readers must test the flag.
  for (Request& r : queue)
    if (r.group == group) r.cancelled = true;
  auto& groups = bw::textures_standin_detail::S().groups;
  if (group >= 0 && group < static_cast<int32_t>(groups.size()))
    for (int32_t id : groups[static_cast<size_t>(group)].textures) cancelledTextures.push_back(id);
}

// Requests are per group, so cancelling for one texture cancels the load of its whole group,
// though only this id is added to the cancelled list. The id is added even when it has no entry.
void TextureLoadManager::CancelTextureLoads(int32_t textureId) {
  cancelledTextures.push_back(textureId);
  if (const TextureEntry* e = GR_Texture_GetEntry(textureId))
    for (Request& r : queue)
      if (r.group == e->group) r.cancelled = true;
}

int32_t GR_Texture_CreateFromBitmap(const CBitmap32& bitmap) {
  int32_t id = 0;
  while (GR_Texture_GetEntry(id) != nullptr) ++id;
  // Takes the lowest id not in use: with 0, 1 and 2 taken and 1 freed, the next bitmap becomes 1.
  // Group -1 means it belongs to none.
  bw::TextureSeam_AddTexture(id, bitmap.width, bitmap.height, -1, false);
  return id;
}

void GR_Texture_Free(int32_t id) {
  if (TextureEntry* e = GR_Texture_GetEntry(id)) e->inUse = false;
}

void TexturePages_Free() {}

TextureLoadManager* TextureLoader_Get() { return &bw::textures_standin_detail::S().loader; }

namespace bw {

std::vector<TextureGroup>& TextureGroups_Table() { return textures_standin_detail::S().groups; }

TextureEntry* TextureSeam_AddTexture(int32_t id, int32_t width, int32_t height, int32_t group,
                                     bool ready) {
  auto& s = textures_standin_detail::S();
  auto& tex = s.textures[id];
  // Replacing the pointer destroys any earlier texture of this id, so GPUTexture pointers kept
  // from before are invalid. The entry is overwritten in place and keeps its address.
  tex = std::make_unique<GPUTexture>();
  tex->id = id;
  tex->width = width;
  tex->height = height;
  tex->state = ready ? 0x80u : 0u;
  TextureEntry& e = s.entries[id];
  e = TextureEntry{};
  e.inUse = true;
  e.texture = tex.get();
  e.group = group;
  return &e;
}

void TextureSeam_Reset() {
  auto& s = textures_standin_detail::S();
  s.groups.clear();
  s.entries.clear();
  s.textures.clear();
  // The loader is assigned over, not recreated, so pointers from TextureLoader_Get stay valid
  // while request ids start again at 1.
  s.loader = TextureLoadManager{};
}

}  // namespace bw

namespace bw {
void Tileset_CreateTexture(TilesetAsset&) {}
}  // namespace bw
