#pragma once
// The texture loading manager: pages of dynamic texture groups live in files of their own and are
// read and made into textures when first needed. Texture requests (one table entry) and group
// requests (every page of a group) advance a state per frame from the update; file reads run on
// the job manager's workers, whose callbacks only store results under "TextureLoadMutex".
// Synchronous requests run the same state machine to its end within the call. The sprite image
// requests, which build sprites, are the sprites' (runner/sprite/image_request_queue.h), under the
// same lock.

#include <atomic>
#include <cstdint>
#include <string>

#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/mutex.h"

struct TextureEntry;

struct TextureRequest {
  int32_t id = 0;
  int32_t textureIndex = -1;
  uint8_t prefetch = 0;
  std::string fileName;
  uint8_t* bytes = nullptr;  // std::malloc block
  int32_t size = 0;
  uint32_t* pixels = nullptr;  // decoded on a worker (std::malloc block)
  int32_t width = 0, height = 0;
  std::atomic<int32_t> state{0};
  uint8_t cancel = 0;
  TextureEntry* entry = nullptr;
  TextureRequest* next = nullptr;
  TextureRequest* previous = nullptr;
};

struct GroupRequest {
  int32_t id = 0;
  int32_t group = -1;
  uint8_t prefetch = 0;
  std::atomic<int32_t> state{0};
  uint8_t cancel = 0;
  GroupRequest* next = nullptr;
  GroupRequest* previous = nullptr;
};

class TextureLoadManager {
 public:
  TextureLoadManager();

  void Init();
  // A state further for every texture request, resp. group request (the frame's load step,
  // Sprite_UpdateLoads, runs the sprite image requests between them).
  void UpdateTextureRequests();
  void UpdateGroupRequests();
  bool ProcessTextureRequest(TextureRequest* request, bool asynchronous);
  bool ProcessGroupRequest(GroupRequest* request, bool asynchronous);
  bool LoadGroup(int32_t group, bool prefetch, bool asynchronous);
  bool UnloadGroup(int32_t group);
  TextureRequest* FindTextureRequest(int32_t id);
  // The id of a group request for the group (with the prefetch filter unless it is 0), or -1.
  int32_t FindGroupRequest(int32_t group, uint8_t prefetch);
  GroupRequest* FindGroupRequestById(int32_t id);
  // A texture request for the index with the prefetch flag, or none.
  TextureRequest* FindPrefetchTextureRequest(int32_t textureIndex);
  void CancelGroupRequest(GroupRequest* request, bool alsoTextures);
  void CancelGroup(int32_t group, bool alsoTextures);
  void CancelTexture(int32_t textureIndex, bool alsoGroup);

  TextureRequest* textureHead = nullptr;
  TextureRequest* textureTail = nullptr;
  int32_t textureCount = 0;
  GroupRequest* groupHead = nullptr;
  GroupRequest* groupTail = nullptr;
  int32_t groupCount = 0;
  uint8_t automaticLoading = 1;
  uint8_t debug = 0;
  uint8_t asynchronousDefault = 1;
  int32_t fallbackSprite = -1;
  Mutex lock{"TextureLoadMutex"};
  uint8_t initialised = 0;

  int32_t NextTextureRequestId();
  int32_t NextGroupRequestId();
  int32_t nextTextureId = 0;
  int32_t nextGroupId = 0;
};

void TextureLoadManager_OnFileLoaded(uint8_t* bytes, int32_t size, int32_t requestId);
void TextureLoadManager_OnTextureDecoded(uint32_t* pixels, int32_t width, int32_t height,
                                         int32_t requestId);

namespace bw {
// The fallback sprite (texture_set_fallback_sprite) is a sprite's, a floor above, and its frames
// may change after it is named: the texture fetch asks runner/sprite for its first frame's
// texture now. Filled as the sprites' code is linked in (sprite_table.cpp); unfilled there is no
// fallback sprite.
struct TextureSpriteHooks {
  // The texture of a sprite's first frame in *texture (-1 without frames); false without the sprite.
  bool (*firstFrameTexture)(int32_t sprite, int32_t* texture) = nullptr;
};
TextureSpriteHooks& Texture_SpriteHooks();

void TextureLoader_Create();
// Test support: drops the manager and every request it holds.
void TextureLoader_Destroy();
// The one manager, null before start-up makes it.
TextureLoadManager* TextureLoader_Get();
}  // namespace bw
