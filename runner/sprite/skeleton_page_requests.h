#pragma once
// Skeleton sprites loaded through a sprite image request: the texts are read and parsed on
// workers, the atlas pages are only recorded while parsing, and their textures are made on the
// main thread when the sprite is built.

#include <cstdint>

struct SpriteImageRequest;
namespace bw::kit {
struct AtlasPage;
}

namespace bw {
// The page hook's request mode: `request` is the SpriteImageRequest the atlas is parsed for.
void Sprite_SkeletonPagesRecordForRequest(void* request, kit::AtlasPage* page, const char* path);

// Gives every recorded page of the request its texture (main thread); false when the request
// has no record or its pages were already processed.
bool SkeletonLoad_CreatePageTextures(int32_t requestId);
// Frees the request's skeleton texts, pages and (unless the sprite took it) its record.
void Sprite_SkeletonLoadFreeRequest(SpriteImageRequest* request);
// The manager's skeleton steps: read every recorded page image (state 2), decode them (state 4).
// Each returns the request's next state.
int32_t Sprite_SkeletonLoadReadPages(SpriteImageRequest* request);
int32_t Sprite_SkeletonLoadDecodePages(SpriteImageRequest* request);
void SkeletonLoad_OnAtlasFileRead(uint8_t* data, int32_t size, void* context);
void SkeletonLoad_OnJsonFileRead(uint8_t* data, int32_t size, void* context);
}  // namespace bw
