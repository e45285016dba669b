/*
 * Keeps the tags of assets: a map from asset key to tag list, and a table that gives each tag text
 * one canonical pointer. Loading fills both from a chunk of the game data, and scripts change them
 * later. The operations first turn the caller's texts into canonical pointers with InternTags,
 * after which tags are compared by address alone. A tag list therefore must hold nothing but
 * canonical pointers, and Reset has to drop names, owned texts and lists together. Texts loaded
 * from the chunk point into the game image, which must stay in memory as long as the tags do.
 */
#include "runner/main/tag_manager.h"

#include <cstdio>
#include <cstring>

#include "runner/main/asset_ids.h"
#include "runner/main/game_data.h"
#include "runner/base/game_data_view.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"

namespace bw {
namespace {

// Asset key -> tag list, open addressing with Robin Hood probing over a power-of-two table (8 at
// first, doubled before an insertion that finds the count above 0.6 of the capacity). The stored
// hash is Hash_Int32 of the key with its top bit cleared; 0 marks an empty slot. Queries over
// every asset walk the slots in order, so that order is the order scripts see.
class AssetTagMap {
 public:
  // The map owns the list, but an entry holds a plain pointer so that entries can be copied and
  // swapped between slots. Clear is where the lists are deleted.
  struct Entry {
    int32_t key = 0;
    int32_t hash = 0;
    TagManager::TagList* list = nullptr;
  };
  AssetTagMap() { Allocate(8); }
  ~AssetTagMap() { Clear(); }
  AssetTagMap(const AssetTagMap&) = delete;
  AssetTagMap& operator=(const AssetTagMap&) = delete;

  static int32_t HashOf(int32_t key) {
    const int32_t h = static_cast<int32_t>(Hash_Int32(key) & 0x7FFFFFFFu);
    return h == 0 ? 1 : h;  // 0 means an empty slot
  }
  // Looks from the key's home slot onwards. It can stop as soon as an entry sits nearer to its own
  // home than the search has come from the key's, because Place would have put the key in that
  // slot. An empty slot ends the search too, and the growth limit keeps some slots empty.
  TagManager::TagList* Find(int32_t key) const {
    const int32_t h = HashOf(key);
    int32_t p = h & mask_;
    for (int32_t d = 0;; ++d) {
      const Entry& e = entries_[p];
      if (e.hash == 0) return nullptr;
      if (d > Distance(e, p)) return nullptr;
      if (e.hash == h && e.key == key) return e.list;
      p = (p + 1) & mask_;
    }
  }
  // The key's list, made empty when absent.
  TagManager::TagList* FindOrAdd(int32_t key) {
    // The list is allocated apart from the table, so its address stays good when the table later
    // grows or entries change slots.
    if (TagManager::TagList* l = Find(key)) return l;
    auto* list = new TagManager::TagList();
    Insert(key, list);
    return list;
  }
  // Gives the key a new list (an old one is deleted).
  void Replace(int32_t key, TagManager::TagList&& list) {
    // A key that is already there keeps its list object and gets new contents, so when the file
    // names an asset twice the later record counts.
    if (TagManager::TagList* l = Find(key)) {
      *l = std::move(list);
      return;
    }
    Insert(key, new TagManager::TagList(std::move(list)));
  }
  void Clear() {
    // The lists go first, while capacity_ still gives the size of the table that holds them;
    // Allocate then sets it back to 8.
    for (int32_t i = 0; i < capacity_; ++i) delete entries_[i].list;
    entries_.reset();
    Allocate(8);
  }
  template <typename Fn>
  void ForEachInSlotOrder(Fn fn) const {
    for (int32_t i = 0; i < capacity_; ++i)
      if (entries_[i].hash != 0) fn(entries_[i].key, *entries_[i].list);
  }

 private:
  int32_t Distance(const Entry& e, int32_t p) const {
    // How far slot p lies past the entry's home slot, counted round the end of the table. With
    // capacity 8, a hash whose home is 7 and that sits in slot 1 gives (8 + 1 - 7) & 7 = 2.
    return (capacity_ + p - (e.hash & mask_)) & mask_;
  }
  void Allocate(int32_t capacity) {
    capacity_ = capacity;
    mask_ = capacity - 1;
    // For 8 slots this is 4.8 cut to 4. The sixth insertion finds a count of 5, above 4, and
    // doubles the table to 16, where the limit is 9.
    threshold_ = static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
    count_ = 0;
    entries_ = std::make_unique<Entry[]>(static_cast<size_t>(capacity));
  }
  void Grow() {
    std::unique_ptr<Entry[]> old = std::move(entries_);
    const int32_t oldCapacity = capacity_;
    // Allocate sets the count to 0 and Place counts the entries again. The stored hashes are
    // reused, and the lists move over by pointer. Home slots change with the larger mask, so the
    // slot order can change as well.
    Allocate(oldCapacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i)
      if (old[i].hash != 0) Place(old[i]);
  }
  void Insert(int32_t key, TagManager::TagList* list) {
    if (count_ > threshold_) Grow();
    Place(Entry{key, HashOf(key), list});
  }
  // Does not look for the same key, so callers must know that it is absent. The table must also
  // have an empty slot, or the loop would not end.
  void Place(Entry carried) {
    ++count_;
    int32_t p = carried.hash & mask_;
    for (int32_t d = 0;; ++d, p = (p + 1) & mask_) {
      Entry& resident = entries_[p];
      if (resident.hash == 0) {
        resident = carried;
        return;
      }
      const int32_t r = Distance(resident, p);
      // The resident is nearer to its home than the carried entry, so they trade places and the
      // resident is carried on from its own distance. Carried at distance 2 against a resident at
      // 1, the resident moves on and is at distance 2 in the next slot.
      if (r < d) {
        std::swap(resident, carried);
        d = r;
      }
    }
  }

  std::unique_ptr<Entry[]> entries_;
  int32_t capacity_ = 0, mask_ = 0, threshold_ = 0, count_ = 0;
};

struct Tags {
  // Canonical texts by their text; texts from the file point into the image, others are owned.
  std::unordered_map<std::string, const char*> names;
  // Each text has its own allocation, because a short std::string moved by a growing vector would
  // take its characters to a new address and leave the canonical pointers dangling.
  std::vector<std::unique_ptr<std::string>> owned;
  AssetTagMap assets;
};
Tags& TagManagerState() {
  static Tags tags;
  return tags;
}
// Compares addresses, not characters, so the tag must have come through InternTags first.
bool Contains(const TagManager::TagList& l, const char* tag) {
  for (const char* t : l.tags) {
    if (t == tag) return true;
  }
  return false;
}
}  // namespace
}  // namespace bw

void TagManager::Reset() {
  auto& s = bw::TagManagerState();
  s.names.clear();
  s.owned.clear();
  s.assets.Clear();
}

bool TagManager::LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image) {
  return LoadChecked(
      bw::ChunkView(image, g_GameData.size, static_cast<uint32_t>(body - image), length, "TAGS"));
}

bool TagManager::LoadChecked(const bw::ChunkView& c) {
  // The old tags go before the version is checked, so a chunk of another version leaves the store
  // empty.
  Reset();
  auto& s = bw::TagManagerState();
  const int32_t version = c.BodyI32(0);
  if (version != 1) {
    bw::Value_MainConsolePrintf("unknown TAGS_VERSION:%d expected:%d\n", version, 1);
    return false;
  }
  const uint32_t t = c.ListCount(4);
  for (uint32_t i = 0; i < t; ++i) {
    const char* text = c.String(c.ListEntry(i, 4));
    // A repeated text keeps its last address. That is harmless here, as no asset list has taken a
    // pointer yet.
    if (text != nullptr) s.names[text] = text;
  }
  // The second list follows the version, the first count and its entries of 4 bytes: with 3 tags
  // it starts at 8 + 12 = 20.
  const uint32_t entriesAt = 8 + 4 * t;
  const uint32_t a = c.ListCount(entriesAt);
  for (uint32_t i = 0; i < a; ++i) {
    const uint32_t r = c.Record(c.ListEntry(i, entriesAt), 8);
    if (r == 0) continue;
    const int32_t key = c.I32(r);
    const int32_t k = c.I32(uint64_t{r} + 4);
    // The sign is checked before the size is worked out, since the cast to uint64_t would turn -1
    // into an enormous count.
    if (k < 0) c.Fail("an asset's tag count is negative");
    c.NeedList(uint64_t{r} + 8, uint64_t(k) * 4, "an asset's tags");
    TagList list;
    for (int32_t j = 0; j < k; ++j) {
      const char* text = c.String(c.U32(uint64_t{r} + 8 + 4 * j));
      // A tag text the tag table did not list is still canonical for this file.
      if (text != nullptr) list.tags.push_back(s.names.emplace(text, text).first->second);
    }
    s.assets.Replace(key, std::move(list));
  }
  return true;
}

// Rewrites the array in place and returns how many texts were kept, packed at the front; callers
// pass a copy. Nulls are dropped, and so are unknown texts unless create is set. With only "enemy"
// known and create false, {"zzz", null, "enemy"} becomes {"enemy"} and gives 1. Repeated texts
// stay repeated.
int TagManager::InternTags(const char** texts, int count, bool create) {
  auto& s = bw::TagManagerState();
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
  auto& s = bw::TagManagerState();
  // The list is made before the texts are looked at, so a call that adds nothing can still leave
  // an empty list, and ClearTags then answers true for that asset.
  TagList& list = *s.assets.FindOrAdd(Key(index, type));
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, true);
  const size_t before = list.tags.size();
  for (int i = 0; i < n; ++i) {
    // Checking against the growing list also stops a tag given twice in one call from being added
    // twice.
    if (!bw::Contains(list, interned[i])) list.tags.push_back(interned[i]);
  }
  return list.tags.size() > before;
}

bool TagManager::HasTags(int index, int type, const char** texts, int count, bool requireAll) {
  const TagList* list = GetTags(index, type);
  if (list == nullptr) return false;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  // A text that was dropped is carried by no asset, so the demand for all of them fails: "enemy"
  // with an unknown text gives n = 1 against count = 2.
  if (requireAll && n < count) return false;
  // With requireAll this is reached just for an empty request, which holds for an asset that has a
  // list; without it, no known tag means no match.
  if (n == 0) return requireAll;
  for (int i = 0; i < n; ++i) {
    const bool has = bw::Contains(*list, interned[i]);
    if (requireAll && !has) return false;
    if (!requireAll && has) return true;
  }
  return requireAll;
}

bool TagManager::RemoveTags(int index, int type, const char** texts, int count) {
  if (index < 0) return false;
  auto& s = bw::TagManagerState();
  TagList* list = s.assets.Find(Key(index, type));
  if (list == nullptr) return false;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  auto& tags = list->tags;
  bool removed = false;
  for (int i = 0; i < n; ++i) {
    for (size_t j = 0; j < tags.size(); ++j) {
      if (tags[j] == interned[i]) {
        // The last tag fills the gap, which avoids shifting the rest but changes the order that
        // scripts see. The list stays in the map even when its last tag goes.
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
  auto& s = bw::TagManagerState();
  TagList* list = s.assets.Find(Key(index, type));
  if (list == nullptr) return false;
  list->tags.clear();
  return true;
}

const TagManager::TagList* TagManager::GetTags(int index, int type) {
  return bw::TagManagerState().assets.Find(Key(index, type));
}

std::vector<int32_t> TagManager::GetAssetKeysWithTags(const char** texts, int type, int count) {
  std::vector<int32_t> out;
  std::vector<const char*> interned(texts, texts + count);
  const int n = InternTags(interned.data(), count, false);
  if (n == 0) return out;
  bw::TagManagerState().assets.ForEachInSlotOrder([&](int32_t key, const TagList& list) {
    // The type is in the top 8 bits of the key and the index in the low 24: 0x01000003 is type 1,
    // index 3. The unsigned cast matters for type 255, whose key is negative and would otherwise
    // shift to -1. A type of -1 lets all types through.
    if (type != -1 && (static_cast<uint32_t>(key) >> 24) != static_cast<uint32_t>(type)) return;
    for (int i = 0; i < n; ++i) {
      if (bw::Contains(list, interned[i])) {
        out.push_back(key);
        // Leaves the lambda for this asset, so one that carries several of the tags is listed
        // once.
        return;
      }
    }
  });
  return out;
}

std::vector<int> TagManager::GetAssetIdsWithTags(const char** texts, int type, int count) {
  std::vector<int> out;
  // The type is cut off here, so with type -1 two assets of different types can give the same
  // number.
  for (int32_t key : GetAssetKeysWithTags(texts, type, count)) out.push_back(key & 0xFFFFFF);
  return out;
}

std::vector<const char*> TagManager::GetAssetsWithTags(const char** texts, int count) {
  std::vector<const char*> out;
  for (int32_t key : GetAssetKeysWithTags(texts, -1, count)) {
    const char* name = bw::Asset_GetName(key & 0xFFFFFF, static_cast<int32_t>(static_cast<uint32_t>(key) >> 24));
    // Keys for which no name is found are left out, so the result can be shorter than the list of
    // keys.
    if (name != nullptr) out.push_back(name);
  }
  return out;
}

namespace bw {
void Main_TagsLoadChunk(const ChunkView& c) { TagManager::LoadChecked(c); }
}  // namespace bw
