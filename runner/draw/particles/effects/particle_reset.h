#pragma once
// All of particles at once: the reset of a game start (types, systems and the effect presets'
// systems gone) and the shutdown at game end, which also frees the emitters, the systems the game
// data made, the remembered layers and the shape images.

namespace bw {
void Particles_Reset();
void Particles_Shutdown();
}  // namespace bw
