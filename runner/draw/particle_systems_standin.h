#pragma once
// Stand-in until runner/draw builds the particles: particle system names that the owner (or a
// test) fills, and the start-up and shutdown steps, which have nothing to do until particle
// systems exist.

namespace bw {
class AssetNameTable;
AssetNameTable& ParticleSystem_Names();
}  // namespace bw

void Particles_ResetDefaults();
void Particles_Free();
void Particles_CreateTextures();
