#pragma once
// Stand-in until runner/room builds the tileset textures made when the graphics start: none is
// made yet.

struct TilesetAsset;
namespace bw {
void Tileset_CreateTexture(TilesetAsset& tileset);
}  // namespace bw
