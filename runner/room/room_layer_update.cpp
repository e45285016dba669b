// The per-step layer update: layers scroll by their speeds, backgrounds and sprite elements
// advance their image index by their speed, wrapped once into the sprite's frames, and tilemaps
// advance their tileset's animation.
#include <cmath>

#include "runner/instance/instance.h"
#include "runner/instance/instance_id_map.h"
#include "runner/main/main_loop.h"
#include "runner/room/backgrounds.h"
#include "runner/room/layers_standin.h"
#include "runner/room/room.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::room_layer_update_detail {

// Brought back into [0, frames) once, as a step moves it by less than a whole cycle.
void WrapOnce(float* index, int32_t frames) {
  const float n = static_cast<float>(frames);
  if (*index >= n)
    *index -= n;
  else if (*index < 0)
    *index += n;
}

}  // namespace bw::room_layer_update_detail

void CRoom::UpdateLayers() {
  using bw::room_layer_update_detail::WrapOnce;
  for (RoomLayer* layer = firstLayer; layer != nullptr; layer = layer->next) {
    const float fps = static_cast<float>(bw::GameSpeed_GetFPS());
    layer->xoffset += layer->hspeed;
    layer->yoffset += layer->vspeed;
    for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
      if (e->kind == 1) {
        if (e->speedType == 1)
          e->imageIndex += e->imageSpeed;
        else if (fps != 0)
          e->imageIndex += e->imageSpeed / fps;
        WrapOnce(&e->imageIndex, Sprite_GetFrameCount(e->asset));
      } else if (e->kind == 4) {
        const CSprite* sprite = Sprite_Get(e->asset);
        if (sprite == nullptr || fps == 0) continue;
        const float rate = sprite->playbackSpeedType == 1 ? 1.0f : fps;
        e->imageIndex += sprite->playbackSpeed / rate * e->imageSpeed;
        WrapOnce(&e->imageIndex, Sprite_GetFrameCount(e->asset));
      } else if (e->kind == 5) {
        // A tileset without a frame length or frames (a damaged file) does not animate.
        const TilesetAsset* tileset = Tileset_Get(e->asset);
        if (tileset == nullptr || tileset->frameLengthMicros == 0 || tileset->framesPerTile <= 0 ||
            fps == 0)
          continue;
        const double perSecond = 1000000.0 / static_cast<double>(tileset->frameLengthMicros);
        e->animationFrame = static_cast<float>(
            std::fmod(e->animationFrame + perSecond / fps, tileset->framesPerTile));
      } else if (e->kind == 2) {
        // Deactivated instances' elements sit at the end of the list: the walk ends there.
        const CInstance* inst = InstanceIdMap_Find(e->asset);
        if (inst != nullptr && (inst->instanceFlags & bw::INSTANCE_DEACTIVATED) != 0) break;
      }
    }
  }
}
