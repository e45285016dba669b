#pragma once
// The textures of skeleton atlas pages. The kit asks its host for a page's texture while it reads
// an atlas text and gives it back when the atlas goes; each page keeps a renderer record saying
// which texture it draws with and whether that texture is the atlas's to free.

#include <cstdint>
#include <vector>

struct TexturePageEntry;
namespace bw::kit {
struct AtlasPage;
}

struct SkeletonPageRecord {
  const TexturePageEntry* entry = nullptr;  // a page entry of the sprite, or null
  int32_t texture = -1;                     // used when there is no entry
  uint8_t notOwned = 0;                     // 1: someone else frees the texture
};

namespace bw {
// The texture index a page draws with: its entry's texture page, else its record's texture;
// -1 for a page without a record.
int32_t Sprite_SkeletonPageTexture(const bw::kit::AtlasPage* page);

// The kit's page hooks (installed by Sprite_SkeletonPagesInstallHooks).
void SkeletonAtlas_CreatePageTexture(bw::kit::AtlasPage* page, const char* path);
void SkeletonAtlas_DisposePageTexture(bw::kit::AtlasPage* page);

void Sprite_SkeletonPagesInstallHooks();

// The pending page table, used on the main thread while a skeleton payload of the game data
// file is read: one entry per page; pages past the last entry reuse it. Count 0: page images
// come from files.
struct SkeletonPendingPage {
  int32_t width = 0, height = 0;
  const TexturePageEntry* entry = nullptr;
  int32_t texture = -1;
};
void Sprite_SkeletonPagesSetTable(const std::vector<SkeletonPendingPage>& pages);
void Sprite_SkeletonPagesClearTable();

// Raised while a skeleton record disposes its own atlas: only then are owned textures freed.
class SkeletonAtlasDisposal {
 public:
  SkeletonAtlasDisposal();
  ~SkeletonAtlasDisposal();
  SkeletonAtlasDisposal(const SkeletonAtlasDisposal&) = delete;
  SkeletonAtlasDisposal& operator=(const SkeletonAtlasDisposal&) = delete;
};

// A page texture from an image file's bytes by their first four bytes ("RAW ", PNG, qoif, GIF,
// JPEG); -1 when they are none of these or do not decode. The page takes the decoded size.
int32_t Sprite_SkeletonPagesTextureFromFile(bw::kit::AtlasPage* page, const uint8_t* bytes,
                                      int32_t size);

}  // namespace bw
