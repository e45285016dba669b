// Skeleton sprites loaded through a sprite image request: the two texts are read (file workers),
// parsed (a job) with the atlas pages only recorded, the page images read and decoded when the
// manager asks, and the page textures made on the main thread when the sprite is built. Workers
// find their request again under the manager's lock and free what they hold when it is gone.
//
// The numbers set in `state` are the image request states of texture_load_manager.h (2 texts
// parsed, 4 page images to decode, 6 ready to build, 12 no data, 13 unreadable). `pending`
// counts the reads still outstanding; a job that finds it above 0 submits itself again rather
// than wait, so no worker blocks on another. Jobs and callbacks carry the request's id, never its
// pointer.
#include <cstdlib>
#include <cstring>

#include "runner/graphics/image_decode.h"
#include "runner/graphics/image_decode_jobs.h"
#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/job_manager.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_page_requests.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

struct PageContext {
  int32_t id;
  int32_t page;
};

void* SkeletonFileRequestsIdContext(int32_t id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
int32_t ContextId(void* context) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(context));
}

SpriteImageRequest* Find(int32_t id) {
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  return m != nullptr ? m->FindImageRequest(id) : nullptr;
}

// A job with no task token of its own and nothing to wait for.
bool Submit(JobFunction job, int32_t id) {
  return g_pJobManager != nullptr &&
         g_pJobManager->SubmitJob(job, 0, SkeletonFileRequestsIdContext(id), -1, nullptr, 0, false) >= 0;
}

void StoreText(void* context, uint8_t* data, int32_t size, bool atlas) {
  HeldImageRequest held(ContextId(context));
  SpriteImageRequest* r = held.request;
  if (r == nullptr) {
    std::free(data);
    return;
  }
  if (data != nullptr && size > 0) {
    std::free((atlas ? r->atlasText : r->jsonText).exchange(data));
    (atlas ? r->atlasSize : r->jsonSize).exchange(size);
  } else {
    std::free(data);
  }
  r->pending.fetch_sub(1);
}

void ParseJob(void* context);

void PagesReadJob(void* context) {
  const int32_t id = ContextId(context);
  HeldImageRequest held(id);
  SpriteImageRequest* r = held.request;
  if (r == nullptr) return;
  if (r->pending.load() > 0) {
    if (!Submit(&PagesReadJob, id)) r->state = 13;
    return;
  }
  r->state = r->decodePages != 0 ? 4 : 6;
}

void PagesDecodedJob(void* context) {
  HeldImageRequest held(ContextId(context));
  if (held.request != nullptr) held.request->state = 6;
}

void ParseJob(void* context) {
  const int32_t id = ContextId(context);
  SpriteImageRequest* r;
  {
    HeldImageRequest held(id);
    r = held.request;
    if (r == nullptr) return;
    if (r->pending.load() > 0) {
      if (!Submit(&ParseJob, id)) r->state = 13;
      return;
    }
  }
  uint8_t* atlas = r->atlasText.load();
  uint8_t* json = r->jsonText.load();
  if (atlas == nullptr || json == nullptr) {
    r->state = 13;
    return;
  }
  if (r->skeleton == nullptr) {
    r->state = 12;
    return;
  }
  SkeletonSpriteData* data = r->skeleton;
  // The page hook only records the pages here (no page gets a texture record, so an atlas refused
  // half-way has nothing to give back); the hooks were installed on the main thread.
  data->atlas = kit::Atlas::Create(reinterpret_cast<const char*>(atlas), size_t(r->atlasSize),
                                   r->skeletonFolder.c_str(), r, &data->error);
  if (data->atlas != nullptr) {
    data->json = std::make_unique<kit::SkeletonJson>(data->atlas.get());
    data->skeletonData =
        data->json->ReadSkeletonData(reinterpret_cast<const char*>(json), size_t(r->jsonSize));
    if (data->skeletonData != nullptr) {
      r->state = 2;
      return;
    }
    data->error = data->json->Error();
  }
  Value_MainConsolePrintf("Error: %s\n", data->error.c_str());
  r->state = 13;
}

void ReadText(SpriteImageRequest* r, const std::string& name, bool atlas) {
  int32_t size = 0;
  if (LoadSave_SaveFileExists(name.c_str())) {
    uint8_t* data = LoadSave_ReadSaveFile(name.c_str(), &size);
    StoreText(SkeletonFileRequestsIdContext(r->id), data, size, atlas);
  } else if (!LoadSave_BundleFileExists(name.c_str()) ||
             !LoadSave_ReadBundleFileAsync(
                 name.c_str(), atlas ? &SkeletonLoad_OnAtlasFileRead : &SkeletonLoad_OnJsonFileRead,
                 SkeletonFileRequestsIdContext(r->id))) {
    // In neither place: the parse job finds the text missing and fails the request.
    r->pending.fetch_sub(1);
  }
}

}  // namespace
}  // namespace bw

void bw::SkeletonLoad_OnAtlasFileRead(uint8_t* data, int32_t size, void* context) {
  bw::StoreText(context, data, size, true);
}

void bw::SkeletonLoad_OnJsonFileRead(uint8_t* data, int32_t size, void* context) {
  bw::StoreText(context, data, size, false);
}

bool SkeletonSpriteData::LoadFromFilesAsync(const std::string& baseName,
                                            const std::string& folder, int32_t requestId,
                                            const std::string& jsonExtension) {
  SpriteImageRequest* r = bw::Find(requestId);
  if (r == nullptr) return false;
  r->skeletonFolder = folder;
  // A prefetching request has its page images decoded on workers as well.
  r->decodePages = r->prefetch;
  bw::Sprite_SkeletonPagesInstallHooks();
  r->pending.exchange(2);
  bw::ReadText(r, folder + baseName + ".atlas", true);
  bw::ReadText(r, folder + baseName + jsonExtension, false);
  if (!bw::Submit(&bw::ParseJob, requestId)) r->state = 13;
  return true;
}

namespace bw {
void Sprite_SkeletonPagesRecordForRequest(void* request, kit::AtlasPage* page, const char* path) {
  auto* r = static_cast<SpriteImageRequest*>(request);
  const int32_t n = r->pageCount.fetch_add(1);
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  if (m == nullptr) return;
  TextureLoadLockGuard hold(m);
  const size_t need = size_t(n) + 1;
  if (r->pages.size() < need) {
    r->pages.resize(need, nullptr);
    r->pagePaths.resize(need);
  }
  r->pages[size_t(n)] = page;
  r->pagePaths[size_t(n)] = path != nullptr ? path : "";
}
}  // namespace bw

namespace bw {
namespace {

void SkeletonLoad_OnPageFileRead(uint8_t* data, int32_t size, void* context) {
  auto* c = static_cast<bw::PageContext*>(context);
  const int32_t id = c->id, page = c->page;
  delete c;
  HeldImageRequest held(id);
  SpriteImageRequest* r = held.request;
  if (r == nullptr || page < 0 || size_t(page) >= r->pageBytes.size()) {
    std::free(data);
    return;
  }
  if (data != nullptr && size > 0) {
    std::free(r->pageBytes[size_t(page)]);
    r->pageBytes[size_t(page)] = data;
    r->pageSizes[size_t(page)] = size;
  } else {
    std::free(data);
  }
  r->pending.fetch_sub(1);
}

void SkeletonLoad_OnPageDecoded(uint32_t* pixels, int32_t width, int32_t height, void* context) {
  auto* c = static_cast<bw::PageContext*>(context);
  const int32_t id = c->id, page = c->page;
  delete c;
  HeldImageRequest held(id);
  SpriteImageRequest* r = held.request;
  if (r == nullptr || page < 0 || size_t(page) >= r->pagePixels.size()) {
    std::free(pixels);
    return;
  }
  if (pixels == nullptr) return;
  std::free(r->pagePixels[size_t(page)]);
  r->pagePixels[size_t(page)] = pixels;
  r->pageWidths[size_t(page)] = width;
  r->pageHeights[size_t(page)] = height;
}

}  // namespace
}  // namespace bw

int32_t bw::Sprite_SkeletonLoadReadPages(SpriteImageRequest* r) {
  if (r->spriteDeleted) return 8;
  const size_t n = r->pages.size();
  if (r->skeleton == nullptr || n == 0) return 12;
  r->pageBytes.assign(n, nullptr);
  r->pageSizes.assign(n, 0);
  r->pagePixels.assign(n, nullptr);
  r->pageWidths.assign(n, 0);
  r->pageHeights.assign(n, 0);
  r->pending.exchange(static_cast<int32_t>(n));
  bool missing = false;
  for (size_t i = 0; i < n; ++i) {
    auto* context = new bw::PageContext{r->id, static_cast<int32_t>(i)};
    const char* path = r->pagePaths[i].c_str();
    int32_t size = 0;
    if (LoadSave_SaveFileExists(path)) {
      SkeletonLoad_OnPageFileRead(LoadSave_ReadSaveFile(path, &size), size, context);
    } else if (LoadSave_BundleFileExists(path)) {
      if (!LoadSave_ReadBundleFileAsync(path, &SkeletonLoad_OnPageFileRead, context))
        SkeletonLoad_OnPageFileRead(LoadSave_ReadBundleFile(path, &size), size, context);
    } else {
      delete context;
      r->pending.fetch_sub(1);
      missing = true;
    }
  }
  // A page image found nowhere fails the request rather than leaving it to wait; reads still in
  // flight find the request gone and free what they read.
  if (missing || !bw::Submit(&bw::PagesReadJob, r->id)) return 13;
  return 3;
}

int32_t bw::Sprite_SkeletonLoadDecodePages(SpriteImageRequest* r) {
  if (r->spriteDeleted) return 8;
  if (r->skeleton == nullptr || r->pages.empty() || g_pJobManager == nullptr) return 12;
  const int32_t token = g_pJobManager->CreateTaskToken();
  for (size_t i = 0; i < r->pageBytes.size(); ++i) {
    const uint8_t* bytes = r->pageBytes[i];
    const uint32_t size = static_cast<uint32_t>(r->pageSizes[i]);
    if (bytes == nullptr || size == 0) continue;
    auto* context = new bw::PageContext{r->id, static_cast<int32_t>(i)};
    bool queued = false;
    switch (Graphics_ImageDetectFormat(bytes, size)) {
      case bw::ImageFormat::Png:
        queued = PNG_DecodeAsync(bytes, size, &SkeletonLoad_OnPageDecoded, context, token, true);
        break;
      case bw::ImageFormat::Qoif:
        queued = Qoif_DecodeAsync(bytes, size, &SkeletonLoad_OnPageDecoded, context, token, true);
        break;
      case bw::ImageFormat::Gif:
        queued = GIF_DecodeAsync(bytes, size, &SkeletonLoad_OnPageDecoded, context, token, true);
        break;
      case bw::ImageFormat::Jpeg:
        queued = JPEG_DecodeAsync(bytes, size, &SkeletonLoad_OnPageDecoded, context, token, true);
        break;
      default:
        break;
    }
    if (!queued) delete context;
  }
  // The closing job waits for the token, which lives until every decode above has run.
  const bool submitted = g_pJobManager->SubmitJob(&bw::PagesDecodedJob, 0, bw::SkeletonFileRequestsIdContext(r->id),
                                                  -1, &token, 1, false) >= 0;
  g_pJobManager->ReleaseTaskToken(token);
  return submitted ? 5 : 14;
}

bool bw::SkeletonLoad_CreatePageTextures(int32_t requestId) {
  SpriteImageRequest* r = bw::Find(requestId);
  if (r == nullptr || r->skeleton == nullptr || r->skeleton->atlas == nullptr ||
      r->skeleton->atlas->rendererObject != r)
    return false;
  for (size_t i = 0; i < r->pages.size(); ++i) {
    auto* page = static_cast<bw::kit::AtlasPage*>(r->pages[i]);
    if (page == nullptr) continue;
    const uint32_t* pixels = i < r->pagePixels.size() ? r->pagePixels[i] : nullptr;
    const int32_t w = pixels != nullptr ? r->pageWidths[i] : 0;
    const int32_t h = pixels != nullptr ? r->pageHeights[i] : 0;
    int32_t texture = -1;
    if (r->decodePages != 0 && pixels != nullptr && w > 0 && h > 0) {
      // Decoded on a worker: the texture is made from those pixels, nothing is decoded here.
      texture = bw::GR_Texture_CreateFromData(w, h, reinterpret_cast<const uint8_t*>(pixels),
                                                   uint32_t(w) * uint32_t(h) * 4, 6);
      if (texture >= 0) {
        page->width = w;
        page->height = h;
      }
    } else {
      const uint8_t* bytes = i < r->pageBytes.size() ? r->pageBytes[i] : nullptr;
      const int32_t size = i < r->pageSizes.size() ? r->pageSizes[i] : 0;
      texture = bw::Sprite_SkeletonPagesTextureFromFile(page, bytes, size);
    }
    if (texture < 0) continue;
    page->rendererObject = new SkeletonPageRecord{nullptr, texture, 0};
  }
  r->skeleton->atlas->rendererObject = nullptr;
  return true;
}

void bw::Sprite_SkeletonLoadFreeRequest(SpriteImageRequest* r) {
  std::free(r->atlasText.exchange(nullptr));
  std::free(r->jsonText.exchange(nullptr));
  for (uint32_t* p : r->pagePixels) std::free(p);
  r->pagePixels.clear();
  for (uint8_t* b : r->pageBytes) std::free(b);
  r->pageBytes.clear();
  // A sprite that takes the record clears it here first; whatever is left is the request's.
  delete r->skeleton;
  r->skeleton = nullptr;
}
