// Stand-in until runner/draw builds the particle drawing (see particle_chunks_standin.h).
#include "runner/draw/particle_chunks_standin.h"

void Particles_CreateShapeTextures() {}
