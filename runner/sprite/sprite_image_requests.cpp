// Sprite image requests (sprite_image_requests.h). The worker callbacks carry only the request's
// id, never a pointer, so a request cancelled meanwhile is simply not found again; everything
// that touches a sprite runs on the main thread when the manager applies the request.
#include "runner/sprite/sprite_image_requests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode_jobs.h"
#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/async/async_request.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/skeleton_page_requests.h"
#include "runner/sprite/skeleton_sprite_bounds.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

void* SpriteImageRequestsIdContext(int32_t id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
int32_t IdOf(void* context) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(context)); }

void OnDecoded(uint32_t* pixels, int32_t width, int32_t height, void* user) {
  Sprite_OnImageDecoded(pixels, width, height, IdOf(user));
}
void OnRead(uint8_t* bytes, int32_t size, void* context) { Sprite_OnRequestFileRead(bytes, size, IdOf(context)); }

// One trimmed entry per frame of the strip and the union of their boxes within a frame. A frame
// with no opaque pixel gets a 1 x 1 entry at its top-left corner and adds nothing to the union;
// with none at all the union is the first pixel. The caller keeps count within 1..width; runs on
// a worker, outside the manager's lock, on pixels no one else holds yet.
void TrimFrames(const uint32_t* pixels, int32_t width, int32_t height, int32_t count,
                std::vector<TexturePageEntry>* frames, int32_t box[4]) {
  const int32_t fw = width / count;
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  for (int32_t i = 0; i < count; ++i) {
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < height; ++y) {
      const uint32_t* row = pixels + static_cast<int64_t>(y) * width + static_cast<int64_t>(i) * fw;
      for (int32_t x = 0; x < fw; ++x) {
        if ((row[x] >> 24) == 0) continue;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    TexturePageEntry e{};
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;
    else left = std::min(left, x0), right = std::max(right, x1), top = std::min(top, y0), bottom = std::max(bottom, y1);
    e.x = static_cast<int16_t>(x0 + i * fw);
    e.y = static_cast<int16_t>(y0);
    e.width = e.targetWidth = static_cast<int16_t>(x1 - x0 + 1);
    e.height = e.targetHeight = static_cast<int16_t>(y1 - y0 + 1);
    e.xOffset = static_cast<int16_t>(x0);
    e.yOffset = static_cast<int16_t>(y0);
    e.boundingWidth = static_cast<int16_t>(fw);
    e.boundingHeight = static_cast<int16_t>(height);
    e.textureIndex = -1;
    frames->push_back(e);
  }
  if (right < 0) left = top = right = bottom = 0;
  box[0] = left, box[1] = right, box[2] = top, box[3] = bottom;
}

}  // namespace
}  // namespace bw

void bw::Sprite_OnRequestFileRead(uint8_t* bytes, int32_t size, int32_t requestId) {
  HeldImageRequest held(requestId);
  SpriteImageRequest* r = held.request;
  if (r == nullptr) {
    std::free(bytes);
    return;
  }
  if (bytes == nullptr || size <= 0) {
    std::free(bytes);
    r->state = 13;
    return;
  }
  std::free(r->bytes);
  r->bytes = bytes;
  r->size = size;
  Sprite_DecodeRequestData(r);
}

// The image kind is told by the first bytes (GIF, PNG, the engine's own packed format, JPEG);
// anything else, or a decode that cannot start, fails the request with state 14.
void bw::Sprite_DecodeRequestData(SpriteImageRequest* r) {
  const uint8_t* b = r->bytes;
  const uint32_t n = static_cast<uint32_t>(r->size);
  void* user = bw::SpriteImageRequestsIdContext(r->id);
  const char* kind = nullptr;
  bool started = false;
  if (b != nullptr && n >= 4 && std::memcmp(b, "GIF8", 4) == 0) {
    kind = "GIF";
    started = bw::GIF_DecodeAsync(b, n, bw::OnDecoded, user, -1, true);
  } else if (b != nullptr && n >= 4 && b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0) {
    kind = "PNG";
    started = bw::PNG_DecodeAsync(b, n, bw::OnDecoded, user, -1, true);
  } else if (b != nullptr && n >= 4 && (std::memcmp(b, "fioq", 4) == 0 || std::memcmp(b, "2zoq", 4) == 0)) {
    kind = "QIOF";
    started = bw::Qoif_DecodeAsync(b, n, bw::OnDecoded, user, -1, true);
  } else if (b != nullptr && n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    kind = "JPEG";
    started = bw::JPEG_DecodeAsync(b, n, bw::OnDecoded, user, -1, true);
  }
  if (started) return;
  if (kind != nullptr) bw::Value_MainConsolePrintf("sprite_add_ext() - couldn't decompress %s\n", kind);
  r->state = 14;
}

void bw::Sprite_OnImageDecoded(uint32_t* pixels, int32_t width, int32_t height, int32_t requestId) {
  int32_t count = 1;
  {
    HeldImageRequest held(requestId);
    SpriteImageRequest* r = held.request;
    if (r == nullptr) {
      std::free(pixels);
      return;
    }
    if (pixels == nullptr || width <= 0 || height <= 0) {
      std::free(pixels);
      r->state = 14;
      return;
    }
    count = std::max(r->frameCount, 1);
  }
  // The strip is scanned outside the lock; only the request's fields need it.
  std::vector<TexturePageEntry> frames;
  int32_t box[4];
  bw::TrimFrames(pixels, width, height, std::min(count, width), &frames, box);
  HeldImageRequest held(requestId);
  SpriteImageRequest* r = held.request;
  if (r == nullptr) {
    std::free(pixels);
    return;
  }
  // Kept on the request (box order left, right, top, bottom); ApplyImageRequest builds the
  // sprite from the whole pixels and does not read them.
  r->frames = std::move(frames);
  r->boxLeft = box[0], r->boxRight = box[1], r->boxTop = box[2], r->boxBottom = box[3];
  std::free(r->pixels);
  r->pixels = pixels;
  r->width = width;
  r->height = height;
  r->state = 6;
}

int32_t bw::Sprite_OnHttpImageRequest(HTTP_REQ_CONTEXT* record, void* userData, int32_t* map) {
  if (userData == nullptr) return -1;
  HeldImageRequest held(*static_cast<int32_t*>(userData));
  SpriteImageRequest* r = held.request;
  if (r == nullptr) return -1;
  const int32_t size = record->m_Received;
  if (record->m_HttpStatus != 200 || record->m_pData == nullptr || size <= 0 || !Sprite_Exists(r->spriteIndex)) {
    r->httpStatus = record->m_HttpStatus;
    r->state = 13;
    return -1;
  }
  auto* body = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  if (body == nullptr) {
    r->state = 13;
    return -1;
  }
  std::memcpy(body, record->m_pData, static_cast<size_t>(size));
  std::free(r->bytes);
  r->bytes = body;
  r->size = size;
  r->httpStatus = record->m_HttpStatus;
  if (map != nullptr) *map = -1;
  Sprite_DecodeRequestData(r);
  return -1;
}

void bw::SpriteRequestId_Free(HTTP_REQ_CONTEXT* record) {
  delete static_cast<int32_t*>(record->m_pUserData);
  record->m_pUserData = nullptr;
}

bool CSprite::LoadFromFileAsync(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                                bool prefetch, bool fromGameFiles) {
  TextureLoadManager* m = bw::Graphics_TextureLoaderGet();
  auto* r = new SpriteImageRequest(name, index, frames, xOrigin, yOrigin, prefetch);
  if (m == nullptr) {
    delete r;
    return false;
  }
  m->ProcessImageRequest(r, true);
  const int32_t id = r->id;
  if (bw::Sprite_SkeletonSpriteNamesFile(name)) {
    // The texts and page images are read from wherever each is found, so the flag is not used.
    r->skeleton = new SkeletonSpriteData();
    r->skeleton->LoadFromFiles(name, id);
    return true;
  }
  if (fromGameFiles && bw::LoadSave_ReadBundleFileAsync(name, bw::OnRead, bw::SpriteImageRequestsIdContext(id))) return true;
  // The save area is read at once, and so are the game's files when no worker can read them.
  int32_t size = 0;
  uint8_t* bytes = fromGameFiles ? bw::LoadSave_ReadBundleFile(name, &size) : bw::LoadSave_ReadSaveFile(name, &size);
  bw::Sprite_OnRequestFileRead(bytes, size, id);
  return true;
}

// On the main thread, when the manager hands over a finished request: the sprite is refilled in
// place (its index and name kept) and takes the request's skeleton record or pixels, which the
// request then no longer holds. False leaves the sprite empty (a skeleton that is not valid) or
// as it was (no pixels).
bool CSprite::ApplyImageRequest(SpriteImageRequest* r) {
  if (r->skeleton != nullptr) {
    const int32_t keepIndex = index;
    const char* keepName = name;
    Free();
    index = keepIndex;
    name = keepName;
    bw::SkeletonLoad_CreatePageTextures(r->id);
    if (!r->skeleton->IsValid()) return false;
    // The sprite owns the record from now on; the request no longer frees it.
    bw::Sprite_SkeletonSpriteAdopt(this, std::exchange(r->skeleton, nullptr));
    bw::Sprite_MarkInstancesDirty(index);
    return true;
  }
  if (r->pixels == nullptr || r->width <= 0 || r->height <= 0) return false;
  const int32_t keepIndex = index;
  const char* keepName = name;
  LoadFromPixels(r->pixels, r->width, r->height, std::min(std::max(r->frameCount, 1), r->width),
                 false, false, false, r->xOrigin, r->yOrigin, true);
  index = keepIndex;
  name = keepName;
  // The bitmaps are the sprite's pixels from now on: the request's copies go.
  std::free(r->pixels);
  r->pixels = nullptr;
  std::free(r->bytes);
  r->bytes = nullptr;
  r->size = 0;
  bw::Sprite_MarkInstancesDirty(index);
  return true;
}
