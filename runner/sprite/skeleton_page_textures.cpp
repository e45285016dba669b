// Skeleton atlas page textures (skeleton_page_textures.h): the kit's page hooks, the page table a
// game data payload fills, and page images read from files. A page's SkeletonPageRecord hangs on
// the page (its rendererObject); the dispose hook frees it, and its texture unless the record says
// the texture is not its own, only inside a SkeletonAtlasDisposal scope. Main thread only.
#include "runner/sprite/skeleton_page_textures.h"

#include <cstdlib>
#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/skeleton_kit_atlas.h"
#include "runner/sprite/skeleton_page_requests.h"

namespace bw {
namespace {

std::vector<SkeletonPendingPage> g_table;  // main thread only
size_t g_cursor = 0;
int32_t g_disposing = 0;

uint32_t SkeletonPageTexturesWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace
}  // namespace bw

int32_t bw::Sprite_SkeletonPageTexture(const bw::kit::AtlasPage* page) {
  if (page == nullptr || page->rendererObject == nullptr) return -1;
  const auto* record = static_cast<const SkeletonPageRecord*>(page->rendererObject);
  return record->entry != nullptr ? record->entry->textureIndex : record->texture;
}

namespace bw {

int32_t Sprite_SkeletonPagesTextureFromFile(kit::AtlasPage* page, const uint8_t* bytes, int32_t size) {
  if (bytes == nullptr || size < 4) return -1;
  const uint32_t tag = SkeletonPageTexturesWord(bytes);
  if (tag == 0x5CA1AB13u) {
    // The engine's own raw image: the texture module takes the bytes as they are.
    return GR_Texture_CreateFromData(page->width, page->height, bytes, static_cast<uint32_t>(size),
                                          6);
  }
  CBitmap32 image;
  // A "RAW " block: a 16-byte head (the tag, width, height and a word not read) and the pixels,
  // 4 bytes each, sides at most 16,384 and all of them inside the bytes.
  if (tag == 0x20574152u) {  // "RAW "
    if (size < 16) return -1;
    const uint32_t w = SkeletonPageTexturesWord(bytes + 4), h = SkeletonPageTexturesWord(bytes + 8);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 ||
        uint64_t{w} * h * 4 > static_cast<uint64_t>(size - 16))
      return -1;
    image = CBitmap32(static_cast<int32_t>(w), static_cast<int32_t>(h));
    std::memcpy(image.pixels.data(), bytes + 16, size_t{w} * h * 4);
  } else if (Graphics_ImageDetectFormat(bytes, static_cast<size_t>(size)) == ImageFormat::Unknown ||
             !Graphics_ImageDecode(bytes, static_cast<size_t>(size), &image) || image.Empty()) {
    return -1;
  }
  const int32_t texture = GR_Texture_CreateFromBitmap(&image);
  if (texture < 0) return -1;
  page->width = image.width;
  page->height = image.height;
  return texture;
}

void Sprite_SkeletonPagesSetTable(const std::vector<SkeletonPendingPage>& pages) {
  g_table = pages;
  g_cursor = 0;
}
void Sprite_SkeletonPagesClearTable() {
  g_table.clear();
  g_cursor = 0;
}

SkeletonAtlasDisposal::SkeletonAtlasDisposal() { ++g_disposing; }
SkeletonAtlasDisposal::~SkeletonAtlasDisposal() { --g_disposing; }

void Sprite_SkeletonPagesInstallHooks() {
  // Parse jobs read the hooks on workers: once installed they are never written again.
  const kit::AtlasPageHooks& installed = kit::Atlas_PageHooks();
  if (installed.createTexture == &SkeletonAtlas_CreatePageTexture &&
      installed.disposeTexture == &SkeletonAtlas_DisposePageTexture)
    return;
  kit::AtlasPageHooks hooks;
  hooks.createTexture = &SkeletonAtlas_CreatePageTexture;
  hooks.disposeTexture = &SkeletonAtlas_DisposePageTexture;
  kit::Atlas_SetPageHooks(hooks);
}

}  // namespace bw

void bw::SkeletonAtlas_CreatePageTexture(bw::kit::AtlasPage* page, const char* path) {
  if (page == nullptr) return;
  if (page->atlas != nullptr && page->atlas->rendererObject != nullptr) {
    // Parsing for an image request: only note the page; its texture is made when the sprite is.
    bw::Sprite_SkeletonPagesRecordForRequest(page->atlas->rendererObject, page, path);
    return;
  }
  if (bw::g_table.empty()) {
    int32_t size = 0;
    uint8_t* bytes = bw::Io_LoadSaveReadFile(path != nullptr ? path : "", &size);
    const int32_t texture = bw::Sprite_SkeletonPagesTextureFromFile(page, bytes, size);
    std::free(bytes);
    if (texture >= 0) page->rendererObject = new SkeletonPageRecord{nullptr, texture, 0};
    return;
  }
  const bw::SkeletonPendingPage& p = bw::g_table[bw::g_cursor];
  // The single-page form names its texture directly; it belongs to the game data file.
  page->rendererObject =
      new SkeletonPageRecord{p.entry, p.entry != nullptr ? -1 : p.texture,
                             static_cast<uint8_t>(p.entry != nullptr ? 0 : 1)};
  page->width = p.width;
  page->height = p.height;
  if (bw::g_cursor + 1 < bw::g_table.size()) ++bw::g_cursor;
}

void bw::SkeletonAtlas_DisposePageTexture(bw::kit::AtlasPage* page) {
  if (bw::g_disposing == 0 || page == nullptr) return;
  auto* record = static_cast<SkeletonPageRecord*>(page->rendererObject);
  if (record == nullptr) return;
  if (record->texture != -1 && record->notOwned == 0) bw::GR_Texture_Free(record->texture);
  delete record;
  page->rendererObject = nullptr;
}
