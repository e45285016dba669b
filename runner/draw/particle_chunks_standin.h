#pragma once
// Stand-in until runner/draw builds the particles' loading: the readers of the particle
// emitters (PSEM) and particle systems (PSYS), which note on the main console that the chunk
// was passed over. With no reader no particle system asset exists, so none is ever instantiated.

#include <cstdint>

bool ParticleEmitters_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
bool ParticleSystems_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
bool PartSystemAsset_Exists(int32_t asset);
// A live system built from the asset (on the layer, -1: at depth 0); its index, or -1.
int32_t PartSystemAsset_Instantiate(int32_t asset, int32_t layerId, bool persistent);
