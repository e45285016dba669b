#include "runner/draw/particles/effects/particle_reset.h"

#include "runner/draw/particles/effects/effect_presets.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"

void Particles_Reset() {
  PartType_FreeAll();
  PartSystem_DestroyAll();
  bw::Effect_Reset();
}

void Particles_Shutdown() {
  bw::PartSystems_FreeAllEmitters();
  PartType_FreeAll();
  PartSystem_DestroyAll();
  bw::Effect_Reset();
  bw::PartSystemAssets_Free();
  bw::PartSystems_ForgetLayers();
  bw::Particles_FreeShapeTextures();
}
