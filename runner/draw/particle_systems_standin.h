#pragma once
// Stand-in until runner/draw builds the particle emitters and drawing: the live emitter count
// (none until emitters exist) and the particle textures (none made yet).

#include <cstdint>

int32_t PartEmitter_CountLive();
void Particles_CreateTextures();
