#pragma once
// Stand-in until runner/draw builds the particle assets, emitters and drawing: particle system
// asset names that the owner (or a test) fills, the live emitter count (none until emitters
// exist) and the particle textures (none made yet).

#include <cstdint>

namespace bw {
class AssetNameTable;
AssetNameTable& ParticleSystem_Names();
}  // namespace bw

int32_t PartEmitter_CountLive();
void Particles_CreateTextures();
