// Stand-in until runner/draw builds the particles (see particle_systems_standin.h).
#include "runner/draw/particle_systems_standin.h"

void Particles_CreateTextures() {}
int32_t PartEmitter_CountLive() { return 0; }
