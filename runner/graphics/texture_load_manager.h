#pragma once
// The texture loading manager: pages of dynamic texture groups live in files of their own and are
// read and made into textures when first needed. Texture requests (one table entry) and group
// requests (every page of a group) advance a state per frame from the update; file reads run on
// the job manager's workers, whose callbacks only store results under "TextureLoadMutex".
// Synchronous requests run the same state machine to its end within the call. Sprite image
// requests carry an image file of a sprite added at run time: the sprite code reads and decodes
// it on workers, the manager builds the sprite on the main thread and posts the image-loaded
// event (asynchronous subtype 60) with the outcome.

#include <atomic>
#include <cstdint>
#include <string>

#include <vector>

#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/mutex.h"

struct TextureEntry;
class SkeletonSpriteData;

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

// Image request states: 0 new; 1 waiting for the sprite code's read and decode; 2 skeleton
// texts parsed; 3 page files being read; 4 page images to decode; 5 page decodes under way;
// 6 ready to build the sprite; 7 built; 8 the sprite was deleted; 10 failure reported; 11 done
// (deleted by the next step); 12 no data or no sprite; 13 the bytes cannot be read or fetched;
// 14 the bytes cannot be decoded; 15 the sprite could not be built.
struct SpriteImageRequest {
  SpriteImageRequest(const char* name, int32_t sprite, int32_t frames, int32_t xOrigin,
                     int32_t yOrigin, bool prefetch);
  ~SpriteImageRequest();
  SpriteImageRequest(const SpriteImageRequest&) = delete;
  SpriteImageRequest& operator=(const SpriteImageRequest&) = delete;

  int32_t id = 0;
  int32_t spriteIndex = -1;
  int32_t frameCount = 0;
  int32_t xOrigin = 0, yOrigin = 0;
  uint8_t prefetch = 0;
  std::string fileName;  // the file name or web address
  uint8_t* bytes = nullptr;  // std::malloc block, owned
  int32_t size = 0;
  uint32_t* pixels = nullptr;  // decoded on a worker (std::malloc block), owned
  int32_t width = 0, height = 0;
  int32_t httpStatus = 200;
  // One trimmed entry per frame, and the union of the frames' opaque boxes within a frame.
  std::vector<TexturePageEntry> frames;
  int32_t boxLeft = 0, boxRight = 0, boxTop = 0, boxBottom = 0;
  // Skeleton sprites: the record being filled, the folder of the ".json" file, the two texts as
  // read (std::malloc blocks, owned), and the atlas pages recorded while parsing with their
  // image paths, file bytes (owned until the sprite takes them) and decoded pixels (owned).
  SkeletonSpriteData* skeleton = nullptr;
  std::string skeletonFolder;
  std::atomic<uint8_t*> atlasText{nullptr};
  std::atomic<int32_t> atlasSize{0};
  std::atomic<uint8_t*> jsonText{nullptr};
  std::atomic<int32_t> jsonSize{0};
  uint8_t decodePages = 0;
  std::atomic<int32_t> pageCount{0};
  std::vector<std::string> pagePaths;
  std::vector<void*> pages;  // the kit's atlas pages
  std::vector<uint8_t*> pageBytes;
  std::vector<int32_t> pageSizes;
  std::vector<uint32_t*> pagePixels;
  std::vector<int32_t> pageWidths, pageHeights;
  std::atomic<int32_t> pending{0};
  std::atomic<int32_t> state{0};
  uint8_t spriteDeleted = 0;
  uint8_t eventPosted = 0;
  SpriteImageRequest* next = nullptr;
  SpriteImageRequest* previous = nullptr;
};

class TextureLoadManager {
 public:
  TextureLoadManager();

  void Init();
  // The frame's pass over every request (textures, sprite images, groups, in that order), and
  // the image requests' own step, stand with the sprites they load into: defined in
  // runner/sprite/texture_loader_images.cpp, called from the frame and the sprites' code, never
  // from this floor.
  void Update();
  bool ProcessTextureRequest(TextureRequest* request, bool asynchronous);
  bool ProcessGroupRequest(GroupRequest* request, bool asynchronous);
  // Image requests only run registered: the first call lists the request, later calls from
  // Update advance it a state at a time.
  bool ProcessImageRequest(SpriteImageRequest* request, bool asynchronous);
  bool LoadGroup(int32_t group, bool prefetch, bool asynchronous);
  bool UnloadGroup(int32_t group);
  TextureRequest* FindTextureRequest(int32_t id);
  SpriteImageRequest* FindImageRequest(int32_t id);
  // Marks every image request of the sprite: it ends with the sprite-deleted status.
  void CancelImageRequests(int32_t sprite);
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
  SpriteImageRequest* imageHead = nullptr;
  SpriteImageRequest* imageTail = nullptr;
  int32_t imageCount = 0;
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
  int32_t NextImageRequestId();
  int32_t nextTextureId = 0;
  int32_t nextGroupId = 0;
  int32_t nextImageId = 0;
};

namespace bw {
void TextureLoadManager_OnFileLoaded(uint8_t* bytes, int32_t size, int32_t requestId);
void TextureLoadManager_OnTextureDecoded(uint32_t* pixels, int32_t width, int32_t height,
                                                 int32_t requestId);
}  // namespace bw

// The sprite image request with that id, found under the loading manager's lock, which stays
// held for this object's life; `request` is null when there is no manager or no such request.
struct HeldImageRequest {
  explicit HeldImageRequest(int32_t id);
  TextureLoadLockGuard guard;
  SpriteImageRequest* request;
};

namespace bw {
// Sprites, a floor above, own the fallback sprite the texture fetch borrows from and what a
// skeleton request holds. runner/sprite fills these as its code is linked in (sprite_table.cpp);
// unfilled, there is no fallback sprite and a request frees only its own bytes.
struct TextureSpriteHooks {
  // The texture of a sprite's first frame in *texture (-1 without frames); false without the sprite.
  bool (*firstFrameTexture)(int32_t sprite, int32_t* texture) = nullptr;
  // What a skeleton request still holds, freed with the request. Null: nothing.
  void (*freeSkeletonRequest)(SpriteImageRequest* request) = nullptr;
};
TextureSpriteHooks& Graphics_TextureSpriteHooks();

void Graphics_TextureLoaderCreate();
// Test support: drops the manager and every request it holds.
void Graphics_TextureLoaderDestroy();
// The one manager, null before start-up makes it.
TextureLoadManager* Graphics_TextureLoaderGet();
}  // namespace bw
