#pragma once
// The sprite side of sprite image requests: reading the file (or taking a web response), starting
// the decode by the data's first bytes, and cutting the decoded strip into trimmed frames. The
// read and decode callbacks run on workers; they find their request again under
// "TextureLoadMutex" and touch nothing else.

#include <cstdint>

struct HTTP_REQ_CONTEXT;
struct SpriteImageRequest;

namespace bw {
void Sprite_OnRequestFileRead(uint8_t* bytes, int32_t size, int32_t requestId);
void Sprite_OnImageDecoded(uint32_t* pixels, int32_t width, int32_t height, int32_t requestId);
// Starts the decode of the request's bytes: state 14 when it cannot start.
void Sprite_DecodeRequestData(SpriteImageRequest* request);
// The web response of a sprite_add_ext request (the user data holds the request's id): no event
// of its own, the loading manager posts it.
int32_t Sprite_OnHttpImageRequest(HTTP_REQ_CONTEXT* record, void* userData, int32_t* map);
void SpriteRequestId_Free(HTTP_REQ_CONTEXT* record);

// Before the draw: one step of every texture loader request (TextureLoadManager::Update).
void Sprite_TextureLoaderStep();
}  // namespace bw
