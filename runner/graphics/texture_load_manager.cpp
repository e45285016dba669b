#include "runner/graphics/texture_load_manager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runner/ds/ds_services.h"
#include "runner/graphics/image_decode_jobs.h"
#include "runner/graphics/texture_debug.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_request_list.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/async/async_request.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::graphics {
namespace {

std::unique_ptr<TextureLoadManager>& Manager() {
  static std::unique_ptr<TextureLoadManager> m;
  return m;
}

// The file a page is kept in.
std::string PageFileName(const TextureEntry& e) {
  char name[260];
  const TextureGroup* g = Graphics_TextureGroupsAt(e.textureGroup);
  if (g != nullptr && g->directory != nullptr && g->directory[0] != '\0') {
    std::snprintf(name, sizeof name, "%s/%s_%d%s", g->directory, g->name ? g->name : "",
                  static_cast<int>(e.indexInGroup), g->extension ? g->extension : "");
  } else if (g != nullptr) {
    std::snprintf(name, sizeof name, "%s_%d%s", g->name ? g->name : "",
                  static_cast<int>(e.indexInGroup), g->extension ? g->extension : "");
  } else {
    std::snprintf(name, sizeof name, "texture_%d.vxtex", e.pageIndex);
  }
  return name;
}

void OnDecoded(uint32_t* pixels, int32_t width, int32_t height, void* user) {
  TextureLoadManager_OnTextureDecoded(pixels, width, height,
                                              static_cast<int32_t>(reinterpret_cast<intptr_t>(user)));
}

void OnBundleRead(uint8_t* data, int32_t size, void* context) {
  TextureLoadManager_OnFileLoaded(data, size,
                                          static_cast<int32_t>(reinterpret_cast<intptr_t>(context)));
}

}  // namespace

// The image-loaded event of a request: its file name, sprite, HTTP status and outcome.
void PostImageLoaded(const SpriteImageRequest& r, double status) {
  const int32_t map = DsMap_CreateFromTriples(
      4, "filename", 0.0, r.fileName.c_str(), "id", static_cast<double>(r.spriteIndex), nullptr,
      "http_status", static_cast<double>(r.httpStatus), nullptr, "status", status, nullptr);
  Async_PostEvent(map, 60);
}

namespace {

bool OwnsTexture(const TextureEntry* e) {
  return e != nullptr && e->texture != nullptr && e->borrowed == 0;
}

}  // namespace
}  // namespace bw::graphics

namespace tlm = bw::graphics;

TextureLoadManager::TextureLoadManager() = default;

void TextureLoadManager::Init() { initialised = 1; }

int32_t TextureLoadManager::NextTextureRequestId() {
  const int32_t id = nextTextureId;
  nextTextureId = nextTextureId == INT32_MAX ? 0 : nextTextureId + 1;
  return id;
}
int32_t TextureLoadManager::NextGroupRequestId() {
  const int32_t id = nextGroupId;
  nextGroupId = nextGroupId == INT32_MAX ? 0 : nextGroupId + 1;
  return id;
}

int32_t TextureLoadManager::NextImageRequestId() {
  const int32_t id = nextImageId;
  nextImageId = nextImageId == INT32_MAX ? 0 : nextImageId + 1;
  return id;
}

bool TextureLoadManager::ProcessTextureRequest(TextureRequest* r, bool asynchronous) {
  for (;;) {
    TextureEntry* e = r->entry;
    switch (r->state.load()) {
      case 0:
        r->entry = bw::GR_Texture_GetEntry(r->textureIndex);
        r->state = r->textureIndex >= 0 && r->textureIndex < bw::Graphics_TextureTableCount() ? 1 : 11;
        if (asynchronous) {
          TextureLoadLockGuard hold(this);
          tlm::Link(textureHead, textureTail, textureCount, r);
          return true;
        }
        break;
      case 1: {
        if (r->cancel) { r->state = 9; break; }
        if (e == nullptr) { r->state = 11; break; }
        if (tlm::OwnsTexture(e)) { r->state = r->prefetch ? 7 : 8; break; }
        r->fileName = tlm::PageFileName(*e);
        int32_t size = 0;
        uint8_t* bytes = nullptr;
        if (bw::LoadSave_SaveFileExists(r->fileName.c_str())) {
          bytes = bw::LoadSave_ReadSaveFile(r->fileName.c_str(), &size);
        } else if (asynchronous) {
          r->state = 2;
          if (!bw::LoadSave_ReadBundleFileAsync(r->fileName.c_str(), tlm::OnBundleRead,
                                                  reinterpret_cast<void*>(intptr_t{r->id}))) {
            e->loadFailed = -1;
            r->state = 12;
          }
          return true;
        } else {
          bytes = bw::LoadSave_ReadBundleFile(r->fileName.c_str(), &size);
        }
        if (bytes != nullptr && size > 0) {
          r->bytes = bytes;
          r->size = size;
          r->state = asynchronous && r->prefetch ? 3 : 5;
        } else {
          std::free(bytes);
          e->loadFailed = -1;
          r->state = 12;
        }
        break;
      }
      case 3: {
        if (r->cancel) { std::free(r->bytes); r->bytes = nullptr; r->state = 9; break; }
        if (e == nullptr) { r->state = 11; break; }
        if (tlm::OwnsTexture(e)) {
          std::free(r->bytes);
          r->bytes = nullptr;
          r->state = r->prefetch ? 7 : 8;
          break;
        }
        if (r->bytes == nullptr) { e->loadFailed = -1; r->state = 12; break; }
        const uint8_t* b = r->bytes;
        const uint32_t n = static_cast<uint32_t>(r->size);
        auto* user = reinterpret_cast<void*>(intptr_t{r->id});
        bool queued = false;
        r->state = 4;
        if (n >= 4 && b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0)
          queued = bw::PNG_DecodeAsync(b, n, tlm::OnDecoded, user, -1, true);
        else if (n >= 4 && (std::memcmp(b, "fioq", 4) == 0 || std::memcmp(b, "2zoq", 4) == 0))
          queued = bw::Qoif_DecodeAsync(b, n, tlm::OnDecoded, user, -1, true);
        else if (n >= 4 && std::memcmp(b, "GIF8", 4) == 0)
          queued = bw::GIF_DecodeAsync(b, n, tlm::OnDecoded, user, -1, true);
        else if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
          queued = bw::JPEG_DecodeAsync(b, n, tlm::OnDecoded, user, -1, true);
        if (queued) return true;  // the worker moves the request on
        r->state = 5;
        break;
      }
      case 5:
      case 6: {
        if (r->cancel || tlm::OwnsTexture(e)) {
          std::free(r->pixels);  // decoded pixels are only kept for a texture still to make
          r->pixels = nullptr;
        }
        if (r->cancel) { std::free(r->bytes); r->bytes = nullptr; r->state = 9; break; }
        if (e == nullptr) { r->state = 11; break; }
        if (tlm::OwnsTexture(e)) {
          std::free(r->bytes);
          r->bytes = nullptr;
          r->state = r->prefetch ? 7 : 8;
          break;
        }
        if (r->bytes == nullptr) { e->loadFailed = -1; r->state = 12; break; }
        if (bw::Graphics_TextureDebugLevel() > 0)
          bw::Console_DebugPrintf("Loaded texture - %s - %d(%08x)\n", r->fileName.c_str(), r->size,
                                       static_cast<unsigned>(reinterpret_cast<uintptr_t>(r->bytes)));
        TextureInfo info;
        GPUTexture* t = bw::Graphics::CreateTextureFromFileData(r->bytes, static_cast<uint32_t>(r->size), &info, false);
        if (t == nullptr) {
          // Bytes of no known image kind: the page keeps drawing with the fallback.
          std::free(r->bytes);
          r->bytes = nullptr;
          r->state = 13;
          break;
        }
        r->bytes = nullptr;  // the texture owns them now
        t->textureIndex = r->textureIndex;
        e->texture = t;
        e->borrowed = 0;
        e->imageWidth = static_cast<int16_t>(info.width);
        e->imageHeight = static_cast<int16_t>(info.height);
        e->textureWidth = static_cast<int16_t>(info.width);
        e->textureHeight = static_cast<int16_t>(info.height);
        e->texelWidth = info.width > 0 ? 1.0f / static_cast<float>(info.width) : 1.0f;
        e->texelHeight = info.height > 0 ? 1.0f / static_cast<float>(info.height) : 1.0f;
        if (r->state == 6 && r->pixels != nullptr) {
          bw::Graphics::PrepareTextureFromPixels(t, r->pixels, r->width, r->height);
          std::free(r->pixels);
          r->pixels = nullptr;
          r->state = 8;
        } else {
          r->state = r->prefetch ? 7 : 8;
        }
        break;
      }
      case 7:
        if (r->cancel) { r->state = 9; break; }
        if (tlm::OwnsTexture(e)) {
          bw::Graphics::PrepareTexture(e->texture);
          // A page that cannot be made on the device does not count as loaded.
        }
        r->state = 8;
        break;
      case 8:
      case 9:
        bw::TextureGroup_RefreshStatus(e != nullptr ? e->textureGroup : -1);
        r->state = 10;
        return e != nullptr;
      case 11:
      case 12:
      case 13:
        bw::TextureGroup_RefreshStatus(e != nullptr ? e->textureGroup : -1);
        r->state = 10;
        return false;
      default:  // 2, 4: waiting for a worker; 10: done
        return true;
    }
    if (asynchronous) return true;
  }
}

bool TextureLoadManager::ProcessGroupRequest(GroupRequest* r, bool asynchronous) {
  for (;;) {
    TextureGroup* g = bw::Graphics_TextureGroupsAt(r->group);
    switch (r->state.load()) {
      case 0:
        if (g == nullptr) {
          r->state = 5;
        } else {
          for (int32_t index : g->textures) {
            if (index < 0 || index >= bw::Graphics_TextureTableCount()) continue;
            auto* t = new TextureRequest();
            t->id = NextTextureRequestId();
            t->textureIndex = index;
            t->prefetch = r->prefetch;
            ProcessTextureRequest(t, asynchronous);
            if (!asynchronous) {
              std::free(t->bytes);
              delete t;
            }
          }
          r->state = 1;
        }
        if (asynchronous) {
          TextureLoadLockGuard hold(this);
          tlm::Link(groupHead, groupTail, groupCount, r);
          return true;
        }
        break;
      case 1:
        if (r->cancel) r->state = 3;
        else if (g == nullptr) r->state = 5;
        else if (g->error) r->state = 6;
        else if (g->loaded && (!r->prefetch || g->fetched)) r->state = 2;
        // A synchronous load has run every page's request to its end: a page still without its
        // texture (its file could not be decoded) would otherwise keep this loop waiting.
        else if (!asynchronous) r->state = 6;
        else return true;
        break;
      case 2:
      case 3:
        r->state = 4;
        return true;
      case 5:
      case 6:
        r->state = 4;
        return false;
      default:
        return true;
    }
    if (asynchronous) return true;
  }
}

SpriteImageRequest* TextureLoadManager::FindImageRequest(int32_t id) {
  TextureLoadLockGuard hold(this);
  for (SpriteImageRequest* r = imageHead; r != nullptr; r = r->next)
    if (r->id == id) return r;
  return nullptr;
}

HeldImageRequest::HeldImageRequest(int32_t id)
    : guard(bw::Graphics_TextureLoaderGet()),
      request(guard.manager != nullptr ? guard.manager->FindImageRequest(id) : nullptr) {}

void TextureLoadManager::CancelImageRequests(int32_t sprite) {
  TextureLoadLockGuard hold(this);
  for (SpriteImageRequest* r = imageHead; r != nullptr; r = r->next)
    if (r->spriteIndex == sprite) r->spriteDeleted = 1;
}

SpriteImageRequest::SpriteImageRequest(const char* name, int32_t sprite, int32_t frames,
                                       int32_t x, int32_t y, bool keepPixels)
    : spriteIndex(sprite), frameCount(frames > 0 ? frames : 0), xOrigin(x), yOrigin(y),
      prefetch(keepPixels ? 1 : 0), fileName(name != nullptr ? name : "") {
  TextureLoadManager* m = bw::Graphics_TextureLoaderGet();
  if (m != nullptr) {
    TextureLoadLockGuard hold(m);
    id = m->NextImageRequestId();
  }
}

// What a sprite takes over it clears from the request; whatever is still here is the request's,
// also after the event of a deleted sprite.
SpriteImageRequest::~SpriteImageRequest() {
  std::free(pixels);
  std::free(bytes);
  const bw::TextureSpriteHooks& h = bw::Graphics_TextureSpriteHooks();
  if (h.freeSkeletonRequest != nullptr) h.freeSkeletonRequest(this);
}

bool TextureLoadManager::LoadGroup(int32_t group, bool prefetch, bool asynchronous) {
  TextureGroup* g = bw::Graphics_TextureGroupsAt(group);
  if (g == nullptr) {
    bw::Value_MainConsolePrintf(
        "TextureLoadManager::LoadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  if (g->kind == 0) {
    bw::Value_MainConsolePrintf(
        "TextureLoadManager::LoadGroup(): Only dynamic groups can be loaded with "
        "texturegroup_load() - \"%s\" is of type Default\n",
        g->name ? g->name : "");
    return true;
  }
  if (g->loaded && (!prefetch || g->fetched)) return true;
  if (FindGroupRequest(group, prefetch ? 1 : 2) >= 0) return false;
  auto* r = new GroupRequest();
  r->id = NextGroupRequestId();
  r->group = group;
  r->prefetch = prefetch ? 1 : 0;
  const bool result = ProcessGroupRequest(r, asynchronous);
  if (asynchronous) return result;
  delete r;
  return g->loaded && (!prefetch || g->fetched);
}

bool TextureLoadManager::UnloadGroup(int32_t group) {
  TextureGroup* g = bw::Graphics_TextureGroupsAt(group);
  if (g == nullptr) {
    bw::Value_MainConsolePrintf(
        "TextureLoadManager::UnloadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  if (g->kind == 0) {
    bw::Value_MainConsolePrintf(
        "TextureLoadManager::UnloadGroup(): Texture group %s is in WAD and can't be unloaded\n",
        g->name ? g->name : "");
    return false;
  }
  {
    TextureLoadLockGuard hold(this);
    for (GroupRequest* r = groupHead; r != nullptr; r = r->next)
      if (r->group == group) CancelGroupRequest(r, true);
  }
  bw::Graphics::FlushBatch();
  for (int32_t index : g->textures) {
    const TextureEntry* e = bw::GR_Texture_GetEntry(index);
    if (e == nullptr) continue;
    const int32_t page = bw::Graphics_TextureTablePageTexture(e->pageIndex);
    bw::GR_Texture_Free(page >= 0 ? page : index);
  }
  bw::TextureGroup_RefreshStatus(group);
  return true;
}

TextureRequest* TextureLoadManager::FindTextureRequest(int32_t id) {
  TextureLoadLockGuard hold(this);
  for (TextureRequest* r = textureHead; r != nullptr; r = r->next)
    if (r->id == id) return r;
  return nullptr;
}

TextureRequest* TextureLoadManager::FindPrefetchTextureRequest(int32_t textureIndex) {
  TextureLoadLockGuard hold(this);
  for (TextureRequest* r = textureHead; r != nullptr; r = r->next)
    if (r->textureIndex == textureIndex && r->prefetch) return r;
  return nullptr;
}

// Prefetch filter: 0 any, 1 only with prefetch, 2 only without.
int32_t TextureLoadManager::FindGroupRequest(int32_t group, uint8_t prefetch) {
  TextureLoadLockGuard hold(this);
  for (GroupRequest* r = groupHead; r != nullptr; r = r->next) {
    if (r->group != group) continue;
    if (prefetch == 0 || (prefetch == 1) == (r->prefetch != 0)) return r->id;
  }
  return -1;
}

GroupRequest* TextureLoadManager::FindGroupRequestById(int32_t id) {
  TextureLoadLockGuard hold(this);
  for (GroupRequest* r = groupHead; r != nullptr; r = r->next)
    if (r->id == id) return r;
  return nullptr;
}

void TextureLoadManager::CancelGroupRequest(GroupRequest* request, bool alsoTextures) {
  TextureLoadLockGuard hold(this);
  request->cancel = 1;
  if (!alsoTextures) return;
  const TextureGroup* g = bw::Graphics_TextureGroupsAt(request->group);
  if (g == nullptr) return;
  for (TextureRequest* t = textureHead; t != nullptr; t = t->next)
    for (int32_t index : g->textures)
      if (t->textureIndex == index) t->cancel = 1;
}

void TextureLoadManager::CancelGroup(int32_t group, bool alsoTextures) {
  TextureLoadLockGuard hold(this);
  for (GroupRequest* r = groupHead; r != nullptr; r = r->next)
    if (r->group == group) CancelGroupRequest(r, alsoTextures);
}

void TextureLoadManager::CancelTexture(int32_t textureIndex, bool alsoGroup) {
  TextureLoadLockGuard hold(this);
  for (TextureRequest* t = textureHead; t != nullptr; t = t->next)
    if (t->textureIndex == textureIndex) t->cancel = 1;
  if (!alsoGroup) return;
  const TextureEntry* e = bw::GR_Texture_GetEntry(textureIndex);
  if (e == nullptr) return;
  for (GroupRequest* r = groupHead; r != nullptr; r = r->next)
    if (r->group == e->textureGroup) r->cancel = 1;
}

void bw::TextureLoadManager_OnFileLoaded(uint8_t* bytes, int32_t size, int32_t requestId) {
  TextureLoadManager* m = bw::Graphics_TextureLoaderGet();
  if (m == nullptr) {
    std::free(bytes);
    return;
  }
  TextureLoadLockGuard hold(m);
  TextureRequest* r = m->FindTextureRequest(requestId);
  if (r == nullptr) {
    std::free(bytes);  // the request is gone: nobody else takes the bytes
    return;
  }
  if (bytes != nullptr && size > 0) {
    r->bytes = bytes;
    r->size = size;
    r->state = r->prefetch ? 3 : 5;
  } else {
    std::free(bytes);
    if (r->entry != nullptr) r->entry->loadFailed = -1;
    r->state = 12;
  }
}

void bw::TextureLoadManager_OnTextureDecoded(uint32_t* pixels, int32_t width, int32_t height,
                                                     int32_t requestId) {
  TextureLoadManager* m = bw::Graphics_TextureLoaderGet();
  if (m == nullptr) {
    std::free(pixels);
    return;
  }
  TextureLoadLockGuard hold(m);
  TextureRequest* r = m->FindTextureRequest(requestId);
  if (r == nullptr) {
    std::free(pixels);
    return;
  }
  if (pixels != nullptr) {
    r->pixels = pixels;
    r->width = width;
    r->height = height;
    r->state = 6;
  } else {
    r->state = 13;
  }
}

namespace bw {

TextureLoadManager* Graphics_TextureLoaderGet() { return tlm::Manager().get(); }

TextureSpriteHooks& Graphics_TextureSpriteHooks() {
  static TextureSpriteHooks hooks;
  return hooks;
}

void Graphics_TextureLoaderCreate() {
  if (tlm::Manager() == nullptr) {
    tlm::Manager() = std::make_unique<TextureLoadManager>();
    tlm::Manager()->Init();
  }
}
void Graphics_TextureLoaderDestroy() {
  TextureLoadManager* m = tlm::Manager().get();
  if (m == nullptr) return;
  while (TextureRequest* r = m->textureHead) {
    tlm::Unlink(m->textureHead, m->textureTail, m->textureCount, r);
    std::free(r->bytes);
    std::free(r->pixels);
    delete r;
  }
  while (GroupRequest* r = m->groupHead) {
    tlm::Unlink(m->groupHead, m->groupTail, m->groupCount, r);
    delete r;
  }
  while (SpriteImageRequest* r = m->imageHead) {
    tlm::Unlink(m->imageHead, m->imageTail, m->imageCount, r);
    delete r;
  }
  tlm::Manager().reset();
}
}  // namespace bw
