#pragma once
// Stand-in until runner/draw builds the particle drawing: the particle shape textures, which are
// not made yet.

void Particles_CreateShapeTextures();
