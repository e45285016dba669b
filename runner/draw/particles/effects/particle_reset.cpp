/*
 * Each function is a fixed run of calls into the particle records; the shutdown makes the reset's
 * three calls in the same order, with emitters freed before them and assets, layers and shape
 * textures dropped after.
 */
#include "runner/draw/particles/effects/particle_reset.h"

#include "runner/draw/particles/effects/effect_presets.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"

void bw::Particles_Reset() {
  PartType_FreeAll();
  PartSystem_DestroyAll();
  bw::Draw_EffectReset();
}

void bw::Particles_Shutdown() {
  bw::Draw_PartSystemsFreeAllEmitters();
  PartType_FreeAll();
  PartSystem_DestroyAll();
  bw::Draw_EffectReset();
  bw::Draw_PartSystemAssetsFree();
  bw::Draw_PartSystemsForgetLayers();
  bw::Draw_ParticlesFreeShapeTextures();
}
