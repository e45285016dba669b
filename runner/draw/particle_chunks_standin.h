#pragma once
// Stand-in until runner/draw builds the particles' loading: the readers of the particle
// emitters (PSEM) and particle systems (PSYS), which note on the main console that the chunk
// was passed over, and the particle shape textures, which are not made yet.

#include <cstdint>

bool ParticleEmitters_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
bool ParticleSystems_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Particles_CreateShapeTextures();
