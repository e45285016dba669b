// Sprites loaded from web addresses (sprite_web_load.h): the request's record and the response
// handler. The image kind is told by the body's first bytes (JPEG, GIF, PNG), not by the address;
// a body that decodes to nothing leaves the sprite empty, prints a console line and still posts
// the event.
#include "runner/sprite/sprite_web_load.h"

#include <cstring>

#include "runner/ds/ds_services.h"
#include "runner/async/async_request.h"
#include "runner/async/http_requests.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"

SpriteLoadRecord* bw::Sprite_CreateForExtension(int32_t* index, int32_t xOrigin, int32_t yOrigin,
                                                int32_t frames, int32_t flags) {
  // The braces follow the record's field order, with frames before the origins, which is not the
  // order of this function's parameters. The record keeps the index and no pointer, so a sprite
  // deleted while the request is under way is noticed when the response looks it up.
  auto* record = new SpriteLoadRecord{Sprite_AddNew(), frames, xOrigin, yOrigin, flags};
  if (index != nullptr) *index = record->index;
  return record;
}

int32_t bw::Sprite_OnHttpImageLoaded(HTTP_REQ_CONTEXT* request, void* user, int32_t* asyncLoad) {
  auto* record = static_cast<SpriteLoadRecord*>(user);
  const uint8_t* body = request->m_pData;
  // A null body counts as empty whatever the received count says, which makes the event's status
  // -1.
  const int32_t size = body != nullptr ? request->m_Received : 0;
  const char* address = request->m_pName ? request->m_pName : "";
  *asyncLoad = bw::DsMap_CreateFromTriples(
      4, "filename", 0.0, address, "id", static_cast<double>(record ? record->index : -1), nullptr,
      "http_status", static_cast<double>(request->m_HttpStatus), nullptr, "status",
      size > 0 ? 0.0 : -1.0, nullptr);
  CSprite* sprite = record ? Sprite_Get(record->index) : nullptr;
  // The event map is already filled here, so these exits still report. A 404 with a 500-byte page
  // gives "status" 0 and "http_status" 404 and leaves the sprite alone.
  if (request->m_HttpStatus != 200 || size <= 0 || sprite == nullptr) return 60;
  const int32_t f = record->flags;
  // Flags of 5, for example, mean precise and smooth with the background kept, which also makes
  // raw true.
  const bool precise = (f & 1) != 0, removeBackground = (f & 2) != 0, smooth = (f & 4) != 0;
  const bool raw = !removeBackground;
  const auto begins = [&](const char* sig, int32_t n) {
    // The length is tested first, so a body shorter than the signature is never read past its end.
    return size >= n && std::memcmp(body, sig, size_t(n)) == 0;
  };
  bool ok = false;
  if (begins("\xFF\xD8\xFF", 3))
    ok = sprite->LoadFromJPEG(body, size, record->frames, precise, removeBackground, smooth,
                              record->xOrigin, record->yOrigin, raw);
  // The three signatures differ in their first byte, so at most one decoder runs for a body.
  if (!ok && begins("GIF8", 4))
    ok = sprite->LoadFromGIF(body, size, record->frames, precise, removeBackground, smooth,
                             record->xOrigin, record->yOrigin, raw);
  if (!ok && begins("\x89PNG", 4))
    ok = sprite->LoadFromPNG(body, size, record->frames, precise, removeBackground, smooth,
                             record->xOrigin, record->yOrigin, raw);
  if (!ok) bw::Value_MainConsolePrintf("Failed to decode data in Sprite_Add %s\n", address);
  // Runs after a failed decode too. A freed sprite record has a null name and index 0, and this
  // call sets both again from the slot.
  bw::Sprite_TableRegisterName(record->index);
  Sprite_MarkInstancesDirty(record->index);
  return 60;
}

void bw::SpriteLoadRecord_Free(HTTP_REQ_CONTEXT* request) {
  delete static_cast<SpriteLoadRecord*>(request->m_pUserData);
  // Clearing the pointer turns a second call into a delete of null, which does nothing.
  request->m_pUserData = nullptr;
}
