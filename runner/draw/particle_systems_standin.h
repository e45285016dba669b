#pragma once
// Stand-in until runner/draw builds the particles: particle system names that the owner (or a
// test) fills, and the start-up and shutdown steps, which have nothing to do until particle
// systems exist.

#include <cstdint>

namespace bw {
class AssetNameTable;
AssetNameTable& ParticleSystem_Names();
}  // namespace bw

// Live particle systems and types (with the highest live index, -1 when none, and the table's
// slot count) and live emitters: none until they exist.
int32_t PartSystem_CountLive(int32_t* highest, int32_t* slots);
int32_t PartType_CountLive(int32_t* highest, int32_t* slots);
int32_t PartEmitter_CountLive();

void Particles_ResetDefaults();
void Particles_Free();
void Particles_CreateTextures();
