#include "runner/main/tag_manager.h"

#include <cstdio>
#include <cstring>

#include "runner/main/asset_ids.h"
#include "runner/main/game_data.h"
#include "runner/main/game_data_view.h"
#include "runner/main/seams_data.h"

namespace bw::tag_manager_detail {
struct Tags {
  // Canonical texts by their text; texts from the file point into the image, others are owned.
  std::unordered_map<std::string, const char*> names;
  std::vector<std::unique_ptr<std::string>> owned;
  // Ordered by key so that queries over every asset give a stable order.
  std::map<int32_t, TagManager::TagList> assets;
};
Tags& State() {
  static Tags tags;
  return tags;
}
bool Contains(const TagManager::TagList& l, const char* tag) {
  for (const char* t : l.tags) {
    if (t == tag) return true;
  }
  return false;
}
}  // namespace bw::tag_manager_detail

void TagManager::Reset() {
  auto& s = bw::tag_manager_detail::State();
  s.names.clear();
  s.owned.clear();
  s.assets.clear();
}

bool TagManager::LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image) {
  return LoadChecked(
      bw::ChunkView(image, g_GameData.size, static_cast<uint32_t>(body - image), length, "TAGS"));
}

bool TagManager::LoadChecked(const bw::ChunkView& c) {
  Reset();
  auto& s = bw::tag_manager_detail::State();
  const int32_t version = c.BodyI32(0);
  if (version != 1) {
    bw::MainConsole_Printf("unknown TAGS_VERSION:%d expected:%d\n", version, 1);
    return false;
  }
  const uint32_t t = c.ListCount(4);
  for (uint32_t i = 0; i < t; ++i) {
    const char* text = c.String(c.ListEntry(i, 4));
    if (text != nullptr) s.names[text] = text;
  }
  const uint32_t entriesAt = 8 + 4 * t;
  const uint32_t a = c.ListCount(entriesAt);
  for (uint32_t i = 0; i < a; ++i) {
    const uint32_t r = c.Record(c.ListEntry(i, entriesAt), 8);
    if (r == 0) continue;
    const int32_t key = c.I32(r);
    const int32_t k = c.I32(uint64_t{r} + 4);
    if (k < 0) c.Fail("an asset's tag count is negative");
    c.Need(uint64_t{r} + 8, uint64_t(k) * 4, "an asset's tags");
    TagList list;
    for (int32_t j = 0; j < k; ++j) {
      const char* text = c.String(c.U32(uint64_t{r} + 8 + 4 * j));
      // A tag text the tag table did not list is still canonical for this file.
      if (text != nullptr) list.tags.push_back(s.names.emplace(text, text).first->second);
    }
    s.assets[key] = std::move(list);
  }
  return true;
}

int TagManager::InternTags(const char** texts, int count, bool create) {
  auto& s = bw::tag_manager_detail::State();
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const char* text = texts[i];
    if (text == nullptr) continue;
    auto it = s.names.find(text);
    if (it != s.names.end()) {
      texts[kept++] = it->second;
    } else if (create && text[0] != 0) {
      s.owned.push_back(std::make_unique<std::string>(text));
      const char* canonical = s.owned.back()->c_str();
      s.names.emplace(canonical, canonical);
      texts[kept++] = canonical;
    }
  }
  return kept;
}

bool TagManager::AddTags(int index, int type, const char** texts, int count) {
  if (index < 0) return false;
  auto& s = bw::tag_manager_detail::State();
  TagList& list = s.assets[Key(index, type)];
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, true);
  const size_t before = list.tags.size();
  for (int i = 0; i < n; ++i) {
    if (!bw::tag_manager_detail::Contains(list, interned[i])) list.tags.push_back(interned[i]);
  }
  return list.tags.size() > before;
}

bool TagManager::HasTags(int index, int type, const char** texts, int count, bool requireAll) {
  const TagList* list = GetTags(index, type);
  if (list == nullptr) return false;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  if (requireAll && n < count) return false;
  if (n == 0) return requireAll;
  for (int i = 0; i < n; ++i) {
    const bool has = bw::tag_manager_detail::Contains(*list, interned[i]);
    if (requireAll && !has) return false;
    if (!requireAll && has) return true;
  }
  return requireAll;
}

bool TagManager::RemoveTags(int index, int type, const char** texts, int count) {
  if (index < 0) return false;
  auto& s = bw::tag_manager_detail::State();
  auto it = s.assets.find(Key(index, type));
  if (it == s.assets.end()) return false;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  auto& tags = it->second.tags;
  bool removed = false;
  for (int i = 0; i < n; ++i) {
    for (size_t j = 0; j < tags.size(); ++j) {
      if (tags[j] == interned[i]) {
        tags[j] = tags.back();
        tags.pop_back();
        removed = true;
        break;
      }
    }
  }
  return removed;
}

bool TagManager::ClearTags(int index, int type) {
  if (index < 0) return false;
  auto& s = bw::tag_manager_detail::State();
  auto it = s.assets.find(Key(index, type));
  if (it == s.assets.end()) return false;
  it->second.tags.clear();
  return true;
}

const TagManager::TagList* TagManager::GetTags(int index, int type) {
  auto& s = bw::tag_manager_detail::State();
  auto it = s.assets.find(Key(index, type));
  return it == s.assets.end() ? nullptr : &it->second;
}

std::vector<int> TagManager::GetAssetIdsWithTags(const char** texts, int type, int count) {
  std::vector<int> out;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  if (n == 0) return out;
  for (const auto& [key, list] : bw::tag_manager_detail::State().assets) {
    if (type != -1 && ((static_cast<uint32_t>(key) >> 24) != static_cast<uint32_t>(type))) continue;
    for (int i = 0; i < n; ++i) {
      if (bw::tag_manager_detail::Contains(list, interned[i])) {
        out.push_back(key & 0xFFFFFF);
        break;
      }
    }
  }
  return out;
}

std::vector<const char*> TagManager::GetAssetsWithTags(const char** texts, int count) {
  std::vector<const char*> out;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  if (n == 0) return out;
  for (const auto& [key, list] : bw::tag_manager_detail::State().assets) {
    for (int i = 0; i < n; ++i) {
      if (bw::tag_manager_detail::Contains(list, interned[i])) {
        const char* name = Asset_GetName(key & 0xFFFFFF, static_cast<uint32_t>(key) >> 24);
        if (name != nullptr) out.push_back(name);
        break;
      }
    }
  }
  return out;
}

namespace bw {
void Tags_LoadChecked(const ChunkView& c) { TagManager::LoadChecked(c); }
}  // namespace bw
