// The texture loader's frame pass and its sprite image requests (texture_load_manager.h). They
// stand with the sprites, above the loader, because a loaded image request is handed to its
// sprite and a skeleton request's pages are read and decoded by the sprites' code: the loader
// itself keeps its lists, its texture and group requests and its lock. Main thread only; the
// worker jobs a request starts report back by id (sprite_image_requests.cpp).
#include "runner/graphics/texture_load_manager.h"

#include <cstdlib>

#include "runner/graphics/texture_load_lock.h"
#include "runner/graphics/texture_request_list.h"
#include "runner/sprite/skeleton_page_requests.h"
#include "runner/sprite/sprite_image_requests.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace tlm = bw::graphics;

// One step of every request, each list under the lock: textures (state 10 done), images (11
// done), groups (4 done); a finished request is unlinked and freed.
void TextureLoadManager::Update() {
  {
    TextureLoadLockGuard hold(this);
    for (TextureRequest* r = textureHead; r != nullptr;) {
      TextureRequest* next = r->next;
      ProcessTextureRequest(r, true);
      if (r->state == 10) {
        tlm::Unlink(textureHead, textureTail, textureCount, r);
        std::free(r->bytes);
        std::free(r->pixels);
        delete r;
      }
      r = next;
    }
  }
  {
    TextureLoadLockGuard hold(this);
    for (SpriteImageRequest* r = imageHead; r != nullptr;) {
      SpriteImageRequest* next = r->next;
      ProcessImageRequest(r, true);
      if (r->state == 11) {
        tlm::Unlink(imageHead, imageTail, imageCount, r);
        delete r;
      }
      r = next;
    }
  }
  TextureLoadLockGuard hold(this);
  for (GroupRequest* r = groupHead; r != nullptr;) {
    GroupRequest* next = r->next;
    ProcessGroupRequest(r, true);
    if (r->state == 4) {
      tlm::Unlink(groupHead, groupTail, groupCount, r);
      delete r;
    }
    r = next;
  }
}

bool TextureLoadManager::ProcessImageRequest(SpriteImageRequest* r, bool asynchronous) {
  switch (r->state.load()) {
    case 0:
      r->state = 1;
      if (asynchronous) {
        TextureLoadLockGuard hold(this);
        tlm::Link(imageHead, imageTail, imageCount, r);
      }
      return true;
    case 2:
      r->state = bw::Sprite_SkeletonLoadReadPages(r);
      return true;
    case 4:
      r->state = bw::Sprite_SkeletonLoadDecodePages(r);
      return true;
    case 6: {
      if (r->spriteDeleted) {
        r->state = 8;
        return true;
      }
      CSprite* sprite = bw::Sprite_Get(r->spriteIndex);
      r->state = sprite == nullptr ? 12 : sprite->ApplyImageRequest(r) ? 7 : 15;
      return true;
    }
    case 7:
    case 8:
      tlm::PostImageLoaded(*r, r->state == 7 ? 0.0 : -2.0);
      r->eventPosted = 1;
      r->state = 11;
      return true;
    case 12:
    case 13:
    case 14:
    case 15:
      tlm::PostImageLoaded(*r, -3.0 - (r->state - 12));
      r->state = 10;
      return false;
    case 10:
      r->state = 11;
      return false;
    default:  // 1, 3, 5: waiting for the sprite code's jobs; 11: done
      return true;
  }
}

void bw::Sprite_TextureLoaderStep() {
  if (TextureLoadManager* m = Graphics_TextureLoaderGet()) m->Update();
}
