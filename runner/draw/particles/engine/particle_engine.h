#pragma once
// The particle engine: one step of a system (ageing, death and step spawning, motion with gravity
// and wiggles, growth, colour and alpha over life, the emitters' timers) and drawing a system's
// particles (order, blending, tint, shape images or sprites). Particles live in their emitters,
// which also make them (particle_emitters.h).

#include <cstdint>

struct Particle;

namespace bw {
// The triangle wave from -1 to 1 over t in [0, 4) that shapes every wiggle, in motion and size.
inline float Draw_ParticleWiggle(float t) { return (t > 2 ? 4 - t : t) - 1; }
void PartEmitter_AgeParticles(int32_t system, int32_t emitter);
void PartEmitter_MoveParticles(int32_t system, int32_t emitter);
// One step of the system, whatever its automatic update.
void PartSystem_Update(int32_t system);
// One step of every system whose automatic update is on (the frame's last update phase).
void PartSystem_UpdateAll();
// Draws the system under the current world transform, tinted by colour and alpha.
void PartSystem_Draw(int32_t system, uint32_t colour, float alpha);
// Draws the system now, rotated about its position by its angle (part_system_drawit).
void Draw_PartSystemDrawIt(int32_t system);
}  // namespace bw
