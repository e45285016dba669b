/*
 * Takes sprite image requests through a state machine that ends in an image-loaded event and
 * deletion. A request gets its id when constructed, joins a doubly linked list on its first
 * Sprite_ProcessImageRequest call if `asynchronous` is set, and is then advanced by
 * Sprite_UpdateImageRequests, at most one state per pass. A request in state 1, 3 or 5 is left as
 * it is until other code changes its state. One that reaches 11 is deleted in that same pass, so a
 * pointer to it holds good only under the lock.
 */
#include "runner/sprite/image_request_queue.h"

#include <cstdint>
#include <cstdlib>

#include "runner/ds/ds_services.h"
#include "runner/exchange/async_request.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/sprite/skeleton_page_requests.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::image_request_queue_detail {

// The listed requests in the order they came, under the manager's lock.
struct Queue {
  SpriteImageRequest* head = nullptr;
  SpriteImageRequest* tail = nullptr;
  int32_t count = 0;
  int32_t nextId = 0;
};

Queue& Q() {
  static Queue q;
  return q;
}

void Link(SpriteImageRequest* r) {
  Queue& q = Q();
  r->previous = q.tail;
  r->next = nullptr;
  if (q.tail != nullptr) q.tail->next = r;
  else q.head = r;
  q.tail = r;
  ++q.count;
}

void Unlink(SpriteImageRequest* r) {
  Queue& q = Q();
  if (r->previous != nullptr) r->previous->next = r->next;
  else q.head = r->next;
  if (r->next != nullptr) r->next->previous = r->previous;
  else q.tail = r->previous;
  --q.count;
}

// Ids stay non-negative across the wrap: after 2147483647 comes 0, which avoids signed overflow.
int32_t NextId() {
  Queue& q = Q();
  const int32_t id = q.nextId;
  q.nextId = q.nextId == INT32_MAX ? 0 : q.nextId + 1;
  return id;
}

// The image-loaded event of a request: its file name, sprite, HTTP status and outcome.
void PostImageLoaded(const SpriteImageRequest& r, double status) {
  const int32_t map = DsMap_CreateFromTriples(
      4, "filename", 0.0, r.fileName.c_str(), "id", static_cast<double>(r.spriteIndex), nullptr,
      "http_status", static_cast<double>(r.httpStatus), nullptr, "status", status, nullptr);
  Async_PostEvent(map, 60);
}

// A loaded request's images handed to its sprite: the request's next state (7 taken, 15
// refused, 12 no such sprite).
int32_t ApplyToSprite(SpriteImageRequest* r) {
  CSprite* sprite = Sprite_Get(r->spriteIndex);
  if (sprite == nullptr) return 12;
  return sprite->ApplyImageRequest(r) ? 7 : 15;
}

}  // namespace bw::image_request_queue_detail

namespace irq = bw::image_request_queue_detail;

SpriteImageRequest::SpriteImageRequest(const char* name, int32_t sprite, int32_t frames,
                                       int32_t x, int32_t y, bool keepPixels)
    : spriteIndex(sprite), frameCount(frames > 0 ? frames : 0), xOrigin(x), yOrigin(y),
      prefetch(keepPixels ? 1 : 0), fileName(name != nullptr ? name : "") {
  TextureLoadManager* m = bw::TextureLoader_Get();
  if (m != nullptr) {
    TextureLoadLockGuard hold(m);
    id = irq::NextId();
  }
}

// What a sprite takes over it clears from the request; whatever is still here is the request's,
// also after the event of a deleted sprite.
SpriteImageRequest::~SpriteImageRequest() {
  std::free(pixels);
  std::free(bytes);
  bw::SkeletonLoad_FreeRequest(this);
}

// The guard is declared before `request`, so the lock is already held when the search runs. The
// search locks again on the same thread, so the mutex has to allow nesting.
HeldImageRequest::HeldImageRequest(int32_t id)
    : guard(bw::TextureLoader_Get()),
      request(guard.manager != nullptr ? bw::Sprite_FindImageRequest(id) : nullptr) {}

namespace bw {

bool Sprite_ProcessImageRequest(SpriteImageRequest* r, bool asynchronous) {
  switch (r->state.load()) {
    case 0:
      // Leaving state 0 first means a later call cannot link the request a second time.
      r->state = 1;
      if (asynchronous) {
        TextureLoadLockGuard hold(TextureLoader_Get());
        irq::Link(r);
      }
      return true;
    case 2:
      r->state = SkeletonLoad_ReadPages(r);
      return true;
    case 4:
      r->state = SkeletonLoad_DecodePages(r);
      return true;
    case 6: {
      // A cancelled request is caught only here, after its loading has finished; one that fails
      // earlier reports its failure status instead.
      if (r->spriteDeleted) {
        r->state = 8;
        return true;
      }
      r->state = irq::ApplyToSprite(r);
      return true;
    }
    case 7:
    case 8:
      // The status must be read from the state before 11 overwrites it: 0 for built, -2 for a
      // deleted sprite.
      irq::PostImageLoaded(*r, r->state == 7 ? 0.0 : -2.0);
      r->eventPosted = 1;
      r->state = 11;
      return true;
    case 12:
    case 13:
    case 14:
    case 15:
      // States 12 to 15 map to -3 to -6; a refused sprite (15) gives -3 - 3 = -6. State 10 then
      // keeps the request listed for one more pass.
      irq::PostImageLoaded(*r, -3.0 - (r->state - 12));
      r->state = 10;
      return false;
    case 10:
      r->state = 11;
      return false;
    default:  // 1, 3, 5: waiting for the sprite code's jobs; 11: done
      return true;
  }
}

SpriteImageRequest* Sprite_FindImageRequest(int32_t id) {
  TextureLoadLockGuard hold(TextureLoader_Get());
  for (SpriteImageRequest* r = irq::Q().head; r != nullptr; r = r->next)
    if (r->id == id) return r;
  return nullptr;
}

void Sprite_CancelImageRequests(int32_t sprite) {
  TextureLoadLockGuard hold(TextureLoader_Get());
  // No early exit, since one sprite may have several requests listed.
  for (SpriteImageRequest* r = irq::Q().head; r != nullptr; r = r->next)
    if (r->spriteIndex == sprite) r->spriteDeleted = 1;
}

int32_t Sprite_ImageRequestCount() { return irq::Q().count; }

void Sprite_UpdateImageRequests() {
  TextureLoadLockGuard hold(TextureLoader_Get());
  for (SpriteImageRequest* r = irq::Q().head; r != nullptr;) {
    // Saved first because `r` may be deleted below.
    SpriteImageRequest* next = r->next;
    Sprite_ProcessImageRequest(r, true);
    if (r->state == 11) {
      irq::Unlink(r);
      delete r;
    }
    r = next;
  }
}

void Sprite_UpdateLoads() {
  TextureLoadManager* m = TextureLoader_Get();
  if (m == nullptr) return;
  m->UpdateTextureRequests();
  Sprite_UpdateImageRequests();
  m->UpdateGroupRequests();
}

void Sprite_ClearImageRequests() {
  // Unlink moves the head on, so the loop ends with an empty list.
  while (SpriteImageRequest* r = irq::Q().head) {
    irq::Unlink(r);
    delete r;
  }
}

// Given 2147483647, the next request takes that id and the one after it takes 0.
void Sprite_SetNextImageRequestId(int32_t id) { irq::Q().nextId = id; }

}  // namespace bw
