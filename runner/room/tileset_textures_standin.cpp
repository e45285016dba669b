// Stand-in until runner/room builds the tileset textures (see tileset_textures_standin.h).
#include "runner/room/tileset_textures_standin.h"

namespace bw {
void Tileset_CreateTexture(TilesetAsset&) {}
}  // namespace bw
