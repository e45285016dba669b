// The per-step layer update: layers scroll by their speeds, backgrounds and sprite elements
// advance their image index by their speed, wrapped once into the sprite's frames, and tilemaps
// advance their tileset's animation.
#include "runner/room/room_layer_update.h"

#include <cmath>

#include "runner/base/instance.h"
#include "runner/tiles/backgrounds.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {

// Brought back into [0, frames) once, as a step moves it by less than a whole cycle.
void WrapOnce(float* index, int32_t frames) {
  const float n = static_cast<float>(frames);
  if (*index >= n)
    *index -= n;
  else if (*index < 0)
    *index += n;
}

}  // namespace
}  // namespace bw

void bw::Room_UpdateLayers(CRoom* room) {
  using bw::WrapOnce;
  const float fps = static_cast<float>(bw::Base_FrameTime().rate);
  for (RoomLayer* layer = room->firstLayer; layer != nullptr; layer = layer->next) {
    layer->xoffset += layer->hspeed;
    layer->yoffset += layer->vspeed;
    for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
      if (e->kind == kElementBackground) {
        BackgroundData* d = static_cast<BackgroundElement*>(e)->data;
        if (d == nullptr) continue;
        if (d->speedType == 1)
          d->imageIndex += d->imageSpeed;
        else if (fps != 0)
          d->imageIndex += d->imageSpeed / fps;
        WrapOnce(&d->imageIndex, Sprite_GetFrameCount(d->sprite));
      } else if (e->kind == kElementSprite) {
        auto* s = static_cast<SpriteElement*>(e);
        const CSprite* sprite = Sprite_Get(s->sprite);
        if (sprite == nullptr || fps == 0) continue;
        const float rate = sprite->speedType == 1 ? 1.0f : fps;
        s->imageIndex += sprite->playbackSpeed / rate * s->imageSpeed;
        WrapOnce(&s->imageIndex, Sprite_GetFrameCount(s->sprite));
      } else if (e->kind == kElementTilemap) {
        // A tileset without a frame length or frames (a damaged file) does not animate.
        auto* t = static_cast<TilemapElement*>(e);
        const TilesetAsset* tileset = Tileset_Get(t->tileset);
        if (tileset == nullptr || tileset->frameLengthMicros == 0 || tileset->framesPerTile <= 0 ||
            fps == 0)
          continue;
        const double perSecond = 1000000.0 / static_cast<double>(tileset->frameLengthMicros);
        t->frame = static_cast<float>(std::fmod(t->frame + perSecond / fps, tileset->framesPerTile));
      } else if (e->kind == kElementInstance) {
        // Deactivated instances' elements sit at the end of the list: the walk ends there.
        const CInstance* inst = static_cast<InstanceElement*>(e)->instance;
        if (inst != nullptr && (inst->instanceFlags & bw::INSTANCE_DEACTIVATED) != 0) break;
      }
    }
  }
}
