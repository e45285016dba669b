#pragma once
// What a skeleton sprite shares between its instances: the parsed atlas (pages and regions), the
// skeleton data read from the skeleton text, and the clipper used while drawing. Built from the
// sprite's payload in the game data file, or from a ".json" file with its ".atlas" beside it.
// Per-instance pose and animation live in SkeletonState, which borrows this record's data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CSprite;

class SkeletonSpriteData {
 public:
  SkeletonSpriteData();
  ~SkeletonSpriteData();
  SkeletonSpriteData(const SkeletonSpriteData&) = delete;
  SkeletonSpriteData& operator=(const SkeletonSpriteData&) = delete;

  // The single-page payload form: `payload` holds the scrambled skeleton text (jsonLength bytes)
  // then the scrambled atlas text (atlasLength bytes); `available` is how many payload bytes the
  // chunk really holds (a payload whose lengths run past it is refused). The page draws from the
  // given texture index. False when nothing valid was built (the error is in GetError()).
  bool LoadFromChunk(const uint8_t* payload, size_t available, int32_t jsonLength,
                     int32_t atlasLength, int32_t textureIndex, int32_t pageWidth,
                     int32_t pageHeight);
  // The paged form: after the two texts come pageCount records of three little-endian words
  // (width, height, unread); page i draws from the sprite's frame entry i.
  bool LoadFromChunkPaged(const uint8_t* payload, size_t available, int32_t jsonLength,
                          int32_t atlasLength, int32_t pageCount, CSprite* sprite);
  // A ".json" path with its ".atlas" beside it: read now (requestId < 0) or through the sprite
  // image request of that id.
  bool LoadFromFiles(const char* path, int32_t requestId);
  bool LoadFromFilesSync(const std::string& baseName, const std::string& folder);
  bool LoadFromFilesAsync(const std::string& baseName, const std::string& folder,
                          int32_t requestId);

  bool IsValid() const;
  // The kit reader's error text after a failed load (empty when none).
  const char* GetError() const { return error_.c_str(); }

  int32_t GetAtlasPageCount() const;
  int32_t GetAtlasPageTexture(int32_t n) const;
  bool IsPremultiplied() const { return premultiplied_ != 0; }
  std::vector<std::string> GetSlotAttachmentNames(const char* slotName) const;
  void ListAnimationNames(int32_t list) const;
  void ListBoneNames(int32_t list) const;
  void ListSkinNames(int32_t list) const;
  void ListSlotNames(int32_t list) const;
  void ListSlotData(int32_t list) const;

 private:
  std::string error_;
  uint8_t premultiplied_ = 0;
};
