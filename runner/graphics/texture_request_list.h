#pragma once
// The texture loader's request lists: each kind of request (textures, sprite images, groups) is a
// doubly linked list the loader owns, changed only under its lock (texture_load_lock.h). Shared by
// the loader's own file and the sprites' part of it (runner/sprite/texture_loader_images.cpp),
// which runs the image requests and the frame's pass over all three lists.
#include <cstdint>

struct SpriteImageRequest;

namespace bw::graphics {

// Appends r at the tail; count follows.
template <class R>
void Link(R*& head, R*& tail, int32_t& count, R* r) {
  r->previous = tail;
  r->next = nullptr;
  if (tail != nullptr) tail->next = r;
  else head = r;
  tail = r;
  ++count;
}

template <class R>
void Unlink(R*& head, R*& tail, int32_t& count, R* r) {
  if (r->previous != nullptr) r->previous->next = r->next;
  else head = r->next;
  if (r->next != nullptr) r->next->previous = r->previous;
  else tail = r->previous;
  --count;
}

// The image-loaded event of a request (async event 60): its file name, sprite, HTTP status and
// outcome (0 loaded, -2 its sprite was deleted, -3 and below refused).
void PostImageLoaded(const SpriteImageRequest& r, double status);

}  // namespace bw::graphics
