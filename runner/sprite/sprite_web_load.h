#pragma once
// Sprites loaded from web addresses ("http://", "https://") by sprite_add, sprite_replace and
// native extensions: the sprite exists, empty, from the start; its frames arrive with the HTTP
// response (runner/io's requests), and the image-loaded asynchronous event (subtype 60) tells the
// game: "filename", "id", "http_status" and "status" (0 when a body arrived, else -1).

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// The user data of one such request. Flags: bit 0 precise, bit 1 remove background, bit 2
// smooth, bit 3 a replacement (read by nobody).
struct SpriteLoadRecord {
  int32_t index = -1;
  int32_t frames = 1;
  int32_t xOrigin = 0;
  int32_t yOrigin = 0;
  int32_t flags = 0;
};

namespace bw {
// A new empty sprite (its name registered) and its record; the sprite's index goes to *index.
SpriteLoadRecord* Sprite_CreateForExtension(int32_t* index, int32_t xOrigin, int32_t yOrigin,
                                            int32_t frames, int32_t flags);
// The request's process callback (user data: the record): decodes the body into the sprite when
// the status is 200 and a body arrived; returns 60.
int32_t Sprite_OnHttpImageLoaded(HTTP_REQ_CONTEXT* request, void* record, int32_t* asyncLoad);
// The cleanup callback: frees the record.
void SpriteLoadRecord_Free(HTTP_REQ_CONTEXT* request);
}  // namespace bw
