#include "runner/graphics/texture_group_status.h"

#include <algorithm>

#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"

int32_t bw::TextureGroup_GetStatus(int32_t group) {
  const TextureGroup* g = bw::Graphics_TextureGroupsAt(group);
  if (g == nullptr) return -1;
  if (g->fetched) return 3;
  TextureLoadManager* m = bw::Graphics_TextureLoaderGet();
  if (m == nullptr) return -1;
  bw::MutexHold hold(&m->lock);
  const int32_t id = m->FindGroupRequest(group, 0);
  if (id >= 0) return m->FindGroupRequestById(id) != nullptr ? (g->loaded ? 2 : 1) : 0;
  return g->loaded ? 2 : 0;
}

namespace bw {
namespace {

// The status word of a group's line: a pending request (found again by its id) reads as loading
// until every page has its texture.
const char* InfoStatus(int32_t group) {
  const TextureGroup* g = Graphics_TextureGroupsAt(group);
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  if (g == nullptr || m == nullptr) return "Unknown";
  if (g->fetched) return "Fetched";
  MutexHold hold(&m->lock);
  const int32_t id = m->FindGroupRequest(group, 0);
  if (id >= 0 && m->FindGroupRequestById(id) != nullptr) return g->loaded ? "Loaded" : "Loading";
  return g->loaded ? "Loaded" : "Unloaded";
}

}  // namespace
void Graphics_TextureGroupInfoTexts(float (*textWidth)(const char*), float h,
                            std::vector<TextureGroupInfoText>* out) {
  const int32_t count = Graphics_TextureGroupsCount();
  float statusX = 200.0f;
  for (int32_t i = 0; i < count; ++i) {
    const TextureGroup& g = *Graphics_TextureGroupsAt(i);
    statusX = std::max(statusX, textWidth(g.name ? g.name : "") + 20.0f);
  }
  statusX += 10.0f;
  out->push_back({10.0f, 100.0f, "Texture Group Info"});
  float y = 2.0f * h + 100.0f;
  out->push_back({10.0f, y, "Name:"});
  out->push_back({statusX, y, "Status:"});
  for (int32_t i = 0; i < count; ++i) {
    const TextureGroup& g = *Graphics_TextureGroupsAt(i);
    if (Graphics_TextureGroupIsInternal(g)) continue;
    y += h;
    out->push_back({10.0f, y, g.name ? g.name : ""});
    out->push_back({statusX, y, InfoStatus(i)});
  }
}
}  // namespace bw
