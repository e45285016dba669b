#pragma once
// Sprite image requests: an image file (or a web address, or a skeleton's ".json") of a sprite
// added at run time. The sprite code reads and decodes it on workers (sprite_image_requests.h,
// skeleton_page_requests.h), whose callbacks only store results; the frame's load step advances
// every listed request a state at a time on the main thread, builds the sprite and posts the
// image-loaded event (asynchronous subtype 60) with the outcome. The list, the ids and every
// request's fields are shared with the workers under the texture loading manager's
// "TextureLoadMutex" (texture_load_lock.h): a request exists only while the manager does.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_table.h"

class SkeletonSpriteData;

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

// The sprite image request with that id, found under the loading manager's lock, which stays
// held for this object's life; `request` is null when there is no manager or no such request.
struct HeldImageRequest {
  explicit HeldImageRequest(int32_t id);
  TextureLoadLockGuard guard;
  SpriteImageRequest* request;
};

namespace bw {
// Requests only run listed: the first call lists the request, later calls from the load step
// advance it a state at a time. The answer: whether the request is still under way.
bool Sprite_ProcessImageRequest(SpriteImageRequest* request, bool asynchronous);
SpriteImageRequest* Sprite_FindImageRequest(int32_t id);
// Marks every image request of the sprite: it ends with the sprite-deleted status.
void Sprite_CancelImageRequests(int32_t sprite);
// The requests listed.
int32_t Sprite_ImageRequestCount();
// A state further for every listed request; a finished one is deleted.
void Sprite_UpdateImageRequests();
// The frame's load step: the texture requests, the sprite image requests and the group requests
// a state further each, in that order.
void Sprite_UpdateLoads();
// Test support: drops every listed request; the next id.
void Sprite_ClearImageRequests();
void Sprite_SetNextImageRequestId(int32_t id);
}  // namespace bw
