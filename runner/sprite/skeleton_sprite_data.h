#pragma once
// What a skeleton sprite shares between its instances: the parsed atlas (pages and regions), the
// skeleton data read from the skeleton text, and the clipper used while drawing. Built from the
// sprite's payload in the game data file, or from a ".json" file with its ".atlas" beside it.
// Per-instance pose and animation live in SkeletonState, which borrows this record's data.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw::kit {
class Atlas;
class Skeleton;
class SkeletonClipping;
class SkeletonData;
class SkeletonJson;
}  // namespace bw::kit

class CInstance;
struct CSprite;
class SkeletonState;
struct TexturePageEntry;

namespace bw {
// Whether a path names a skeleton sprite's file: it ends in ".json", in any case.
bool Sprite_SkeletonSpriteNamesFile(const char* path);
// The sprite's texture page entry of atlas page `page` (its frame entry of that index), or null.
const TexturePageEntry* Sprite_SkeletonSpritePageEntry(const CSprite* sprite, int32_t page);
}  // namespace bw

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
  // image request of that id. The skeleton text is read under the path's own extension, so a
  // name written ".JSON" finds its file on a file system that tells case apart.
  bool LoadFromFiles(const char* path, int32_t requestId);
  bool LoadFromFilesSync(const std::string& baseName, const std::string& folder,
                         const std::string& jsonExtension = ".json");
  bool LoadFromFilesAsync(const std::string& baseName, const std::string& folder,
                          int32_t requestId, const std::string& jsonExtension = ".json");

  bool IsValid() const;
  // The kit reader's error text after a failed load (empty when none).
  const char* GetError() const { return error.c_str(); }

  int32_t GetAtlasPageCount() const;
  int32_t GetAtlasPageTexture(int32_t n) const;
  bool IsPremultiplied() const;
  std::vector<std::string> GetSlotAttachmentNames(const char* slotName) const;
  void ListAnimationNames(int32_t list) const;
  void ListBoneNames(int32_t list) const;
  void ListSkinNames(int32_t list) const;
  void ListSlotNames(int32_t list) const;
  void ListSlotData(int32_t list) const;

  // ---- drawing (colour 0xBBGGRR, alpha 0..1, angle in degrees) ----
  void Draw(float frame, float x, float y, float xscale, float yscale, float angle,
            uint32_t colour, float alpha, CSprite* sprite);
  void DrawAnimation(const char* animation, const char* skin, float frame, float x, float y,
                     float xscale, float yscale, float angle, uint32_t colour, float alpha,
                     CInstance* inst, CSprite* sprite);
  void DrawAtTime(const char* animation, const char* skin, float time, float x, float y,
                  float xscale, float yscale, float angle, uint32_t colour, float alpha);
  void DrawInstance(SkeletonState* source, const char* animation, const char* skin, float frame,
                    float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                    float alpha);
  void DrawCollision(const char* animation, float frame, float x, float y, float xscale,
                     float yscale, float angle, uint32_t colour, CSprite* sprite);
  static void RenderSkeleton(SkeletonSpriteData* data, bw::kit::Skeleton* skeleton,
                             uint32_t colour, float alpha, float angle, float pivotX,
                             float pivotY);

  // The names of the slots under (px, py), topmost first, appended to the ds_list.
  void FindSlotsAt(CInstance* inst, const char* animation, const char* skin, float frame, float x,
                   float y, float xscale, float yscale, float angle, float px, float py,
                   int32_t list);

  // ---- the record ----
  std::unique_ptr<bw::kit::SkeletonJson> json;
  std::unique_ptr<bw::kit::SkeletonData> skeletonData;
  std::unique_ptr<bw::kit::Atlas> atlas;
  std::unique_ptr<bw::kit::SkeletonClipping> clipper;  // made by the first clipping attachment
  uint8_t premultiplied = 0;  // never set: skeletons draw with straight alpha
  std::string error;

 private:
  // Parses the two texts already unscrambled; the page hook uses the pending page table.
  bool Build(const char* jsonText, size_t jsonLength, const char* atlasText, size_t atlasLength,
             const char* folder, void* context);
};
