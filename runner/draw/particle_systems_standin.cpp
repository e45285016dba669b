// Stand-in until runner/draw builds the particles (see particle_systems_standin.h).
#include "runner/draw/particle_systems_standin.h"

#include "runner/main/asset_name_table.h"

namespace bw {
AssetNameTable& ParticleSystem_Names() {
  static AssetNameTable names;
  return names;
}
}  // namespace bw
