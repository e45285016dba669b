// Stand-in until runner/draw builds the particles (see particle_systems_standin.h).
#include "runner/draw/particle_systems_standin.h"

#include "runner/main/asset_name_table.h"

namespace bw {
AssetNameTable& ParticleSystem_Names() {
  static AssetNameTable names;
  return names;
}
}  // namespace bw

void Particles_ResetDefaults() {}
void Particles_Free() {}
void Particles_CreateTextures() {}

int32_t PartSystem_CountLive(int32_t* highest, int32_t* slots) {
  *highest = -1;
  *slots = 0;
  return 0;
}
int32_t PartType_CountLive(int32_t* highest, int32_t* slots) {
  *highest = -1;
  *slots = 0;
  return 0;
}
int32_t PartEmitter_CountLive() { return 0; }
