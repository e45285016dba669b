#include "runner/sprite/sprite_web_load.h"

#include "runner/builtins/ds_services.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/io/async_request.h"
#include "runner/io/http_requests.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/runtime_hooks.h"

SpriteLoadRecord* Sprite_CreateForExtension(int32_t* index, int32_t xOrigin, int32_t yOrigin, int32_t frames,
                                            int32_t flags) {
  auto* record = new SpriteLoadRecord();
  record->index = Sprite_AddNew();
  record->frames = frames;
  record->xOrigin = xOrigin;
  record->yOrigin = yOrigin;
  record->removeBackground = (flags & 2) != 0;
  record->smooth = (flags & 4) != 0;
  if (index != nullptr) *index = record->index;
  return record;
}

int32_t Sprite_AddFromWeb(const char* url, int32_t frames, bool removeBackground, bool smooth, int32_t xOrigin,
                          int32_t yOrigin) {
  int32_t index = -1;
  SpriteLoadRecord* record = Sprite_CreateForExtension(&index, xOrigin, yOrigin, frames, 0);
  record->removeBackground = removeBackground;
  record->smooth = smooth;
  bw::Http_MarkUsed();
  LoadSave_HttpGet(url, Sprite_OnHttpImageLoaded, SpriteLoadRecord_Free, record, bw::Http_ConnectTimeout());
  return index;
}

int32_t Sprite_OnHttpImageLoaded(HTTP_REQ_CONTEXT* request, void* user, int32_t* asyncLoad) {
  auto* record = static_cast<SpriteLoadRecord*>(user);
  const bool arrived = request->m_Received > 0 && request->m_pData != nullptr;
  *asyncLoad = DsMap_CreateFromTriples(4, "filename", 0.0, request->m_pName ? request->m_pName : "", "id",
                                       static_cast<double>(record ? record->index : -1), nullptr, "http_status",
                                       static_cast<double>(request->m_HttpStatus), nullptr, "status",
                                       arrived ? 0.0 : -1.0, nullptr);
  CSprite* sprite = record ? Sprite_Get(record->index) : nullptr;
  if (sprite != nullptr && arrived && request->m_HttpStatus == 200) {
    CBitmap32 image;
    if (bw::Image_Decode(request->m_pData, static_cast<size_t>(request->m_Received), &image)) {
      sprite->LoadFromBitmap(image, record->frames, record->removeBackground, record->smooth, record->xOrigin,
                             record->yOrigin, !record->removeBackground);
    } else {
      bw::MainConsole_Printf("Failed to decode data in Sprite_Add %s\n", request->m_pName ? request->m_pName : "");
    }
  }
  return 60;
}

void SpriteLoadRecord_Free(HTTP_REQ_CONTEXT* request) {
  delete static_cast<SpriteLoadRecord*>(request->m_pUserData);
  request->m_pUserData = nullptr;
}
