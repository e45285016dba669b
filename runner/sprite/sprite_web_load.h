#pragma once
// Sprites loaded from web addresses ("http://", "https://"): the sprite exists, empty, from the
// start; its frames arrive with the HTTP response (runner/io's requests), and the image-loaded
// asynchronous event (subtype 60) tells the game: "filename", "id", "http_status" and "status"
// (0 when data arrived, else -1).

#include <cstdint>

struct HTTP_REQ_CONTEXT;

// What a web load fills in when the response arrives.
struct SpriteLoadRecord {
  int32_t index = -1;
  int32_t frames = 1;
  int32_t xOrigin = 0;
  int32_t yOrigin = 0;
  bool removeBackground = false;
  bool smooth = false;
};

// A new empty sprite (its name registered) and its record; the sprite's index goes to *index.
SpriteLoadRecord* Sprite_CreateForExtension(int32_t* index, int32_t xOrigin, int32_t yOrigin, int32_t frames,
                                            int32_t flags);
// Starts the request for a web address: the new sprite's index.
int32_t Sprite_AddFromWeb(const char* url, int32_t frames, bool removeBackground, bool smooth, int32_t xOrigin,
                          int32_t yOrigin);
// The request's process callback (user data: the record): decodes the image into the sprite when
// the status is 200 and data arrived; returns 60.
int32_t Sprite_OnHttpImageLoaded(HTTP_REQ_CONTEXT* request, void* record, int32_t* asyncLoad);
// The cleanup callback: frees the record.
void SpriteLoadRecord_Free(HTTP_REQ_CONTEXT* request);
