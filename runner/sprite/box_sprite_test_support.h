#pragma once
// Test support: a sprite with no pixels whose collision mask is its whole w x h box, put in the
// sprite table at `index` and kept alive by `owned`. For tests and benchmarks that need sizes,
// origins, frame counts and box collisions, but no pictures.

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

inline CSprite* Sprite_PutTestBox(std::vector<std::unique_ptr<CSprite>>& owned, int32_t index, int32_t w,
                                  int32_t h, int32_t xOrigin = 0, int32_t yOrigin = 0, int32_t frames = 1) {
  auto s = std::make_unique<CSprite>();
  s->width = w;
  s->height = h;
  s->xOrigin = xOrigin;
  s->yOrigin = yOrigin;
  s->frameCount = frames;
  s->bbox[0] = 0;
  s->bbox[1] = 0;
  s->bbox[2] = float(w - 1);
  s->bbox[3] = float(h - 1);
  s->collisionKind = 0;
  bw::SpriteTable_Put(index, s.get());
  owned.push_back(std::move(s));
  return owned.back().get();
}
