#pragma once
// Asset tags: every known tag text once (its canonical text), and per asset (key: type << 24 |
// index & 0xFFFFFF) the list of its tags. Tags in a list are canonical texts, compared by
// pointer.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bw {
class ChunkView;
}

class TagManager {
 public:
  struct TagList {
    std::vector<const char*> tags;
  };

  static bool LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
  static bool LoadChecked(const bw::ChunkView& c);
  // Replaces texts[0..count) in place by the canonical texts of known tags, dropping unknown
  // ones (with create, a non-empty unknown text becomes a new tag). Returns the number kept.
  static int InternTags(const char** texts, int count, bool create);
  static bool AddTags(int index, int type, const char** texts, int count);
  static bool HasTags(int index, int type, const char** texts, int count, bool requireAll);
  static bool RemoveTags(int index, int type, const char** texts, int count);
  static bool ClearTags(int index, int type);
  static const TagList* GetTags(int index, int type);
  static std::vector<const char*> GetAssetsWithTags(const char** texts, int count);
  static std::vector<int> GetAssetIdsWithTags(const char** texts, int type, int count);
  // The asset keys (type << 24 | index) of the assets carrying any of the tags, restricted to
  // one type unless it is -1, in the order of the asset tag table.
  static std::vector<int32_t> GetAssetKeysWithTags(const char** texts, int type, int count);
  static void Reset();

 private:
  static int32_t Key(int index, int type) {
    return static_cast<int32_t>((static_cast<uint32_t>(type) << 24) |
                                (static_cast<uint32_t>(index) & 0xFFFFFF));
  }
};

namespace bw {
void Main_TagsLoadChunk(const ChunkView& c);
}
